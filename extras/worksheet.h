#pragma once

// Worksheets for a class that enters a program by hand: the listing with its mnemonics, the
// push list and, on request, the help text of each command the program uses; shown in a print
// preview (from which it prints) or exported as a PDF file.

#include "model/listing.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <string>

class QAction;
class QMenu;
class QTextDocument;
class QWidget;

namespace qeb {

struct WorksheetSource
{
    QString title;   // what the program is called: its file name or example title
    QString program; // the program file's full path; empty for a program without a file
    Lines listing;
    bool withHelp = false;
};

// The sheet in the windows' language. Nothing where a line of the listing does not decode;
// error then holds the push list's message for it.
std::unique_ptr<QTextDocument> worksheetDocument(const WorksheetSource &source, QString &error);

// A document of fixed-pitch lines, as the push list window shows them.
std::unique_ptr<QTextDocument> plainTextDocument(const QString &title, const Lines &lines);

// The document as the bytes of a PDF file of A4 pages.
std::string pdfBytes(const QTextDocument &document, const QString &title);

// Opens the print preview of document, window-modal over parent and without blocking; the
// preview prints it. The preview owns a copy, so document may go.
void openPrintPreview(QWidget *parent, const QTextDocument &document);

// The File menu's worksheet entries, inserted before `before`: "Print worksheet...",
// "Export worksheet as PDF..." and whether the sheet takes the command help.
class WorksheetMenu final : public QObject
{
    Q_OBJECT
public:
    using Source = std::function<WorksheetSource()>;
    WorksheetMenu(QMenu *file, QAction *before, Source source, QWidget *window);

    QAction *printAction() const { return m_print; }
    QAction *exportAction() const { return m_export; }
    QAction *helpAction() const { return m_help; }

    void printWorksheet();
    // Asks for the name through the dialog seam (NAME.pdf beside the program is offered).
    void exportWorksheet();

private:
    WorksheetSource source() const;
    // The sheet, or nothing after telling the user which line does not decode.
    static std::unique_ptr<QTextDocument> documentOrReport(const WorksheetSource &sheet);

    QAction *m_print;
    QAction *m_export;
    QAction *m_help;
    Source m_source;
    QWidget *m_window;
};

} // namespace qeb
