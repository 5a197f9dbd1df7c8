/*
 * Turns a program listing into an HTML sheet held in a QTextDocument and sends it to a print
 * preview or a PDF file. Both menu actions take a fresh WorksheetSource from the stored callback
 * and build the sheet through documentOrReport, which ends the action with an error box when a
 * line does not decode. The sheet's title travels in the document's meta information, where the
 * preview finds it again. Preview and PDF each print a clone, so the caller keeps its own document
 * and may drop it at once.
 */
#include "extras/worksheet.h"

#include "extras/pushlistwindow.h"
#include "model/helptexts.h"
#include "model/instructionset.h"
#include "model/programcheck.h"
#include "uicommon/documentfiles.h"
#include "uicommon/fixedpitch.h"
#include "uicommon/messages.h"

#include <QAction>
#include <QBuffer>
#include <QFileInfo>
#include <QMenu>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTextDocument>

#include <set>

namespace qeb {
namespace {

// Only marked for translation here; tr(kPdfFilter) looks it up at run time, so the context must
// stay that of WorksheetMenu.
constexpr const char *kPdfFilter = QT_TRANSLATE_NOOP("qeb::WorksheetMenu", "PDF File|*.pdf");
// Room around the text on paper, in millimetres.
constexpr qreal kPageMarginMm = 15;
constexpr int kPdfResolution = 300;

QString preformatted(const Lines &lines)
{
    // Every line is escaped, so a < or & in the listing prints as itself instead of being read as
    // markup. The pre block keeps the spaces and line ends.
    QString text;
    for (const std::string &line : lines)
        text += QString::fromStdString(line).toHtmlEscaped() + QLatin1Char('\n');
    return QStringLiteral("<pre>%1</pre>").arg(text);
}

// Same page, margins and fixed-pitch face wherever the sheet goes: preview, printer or PDF.
void prepare(QTextDocument &document)
{
    QFont fixed = fixedPitchFont();
    fixed.setPointSizeF(10);
    // Must run before setHtml: a default style sheet only affects HTML that is set after it.
    document.setDefaultStyleSheet(
        QStringLiteral("pre { font-family: '%1'; font-size: 10pt; } h1 { font-size: 16pt; } "
                       "h2 { font-size: 12pt; margin-top: 14px; }")
            .arg(fixed.family()));
}

} // namespace

std::unique_ptr<QTextDocument> worksheetDocument(const WorksheetSource &source, QString &error)
{
    // Made first because it also checks the listing: the help section below decodes the same lines
    // again without looking for errors.
    const PushList list = shownPushList(source.listing);
    if (!list.ok()) {
        error = QString::fromStdString(findingText(list.errorLine, list.error));
        return nullptr;
    }
    QString html = QStringLiteral("<h1>%1</h1>").arg(source.title.toHtmlEscaped());
    html += QStringLiteral("<h2>%1</h2>").arg(WorksheetMenu::tr("Program")) +
            preformatted(source.listing);
    html +=
        QStringLiteral("<h2>%1</h2>").arg(WorksheetMenu::tr("Push list")) + preformatted(list.text);
    if (source.withHelp) {
        // Each command once, in the order the program first uses it.
        html += QStringLiteral("<h2>%1</h2>").arg(WorksheetMenu::tr("The commands it uses"));
        // Commands already met. A program using commands 3, 7 and 3 gets two paragraphs, 3 and
        // then 7.
        std::set<int> shown;
        for (const std::string &line : source.listing) {
            const int command = decodeLine(line).command;
            // Help texts are numbered one above the command, so command 5 reads text 6.
            const std::string help = LoadResourceText(command + 1);
            // The insert stands first so that a command is recorded even when it has no name or
            // help and is left out.
            if (!shown.insert(command).second || commandText(command).empty() || help.empty())
                continue;
            // Both values go into one arg call, so a %1 or %2 inside a help text is not taken for
            // a placeholder.
            html += QStringLiteral("<p><b>%1</b>: %2</p>")
                        .arg(QString::fromStdString(commandText(command)).toHtmlEscaped(),
                             QString::fromStdString(help).toHtmlEscaped());
        }
    }
    auto document = std::make_unique<QTextDocument>();
    prepare(*document);
    document->setHtml(html);
    // openPrintPreview reads this back for the window title and the name of the print job.
    document->setMetaInformation(QTextDocument::DocumentTitle, source.title);
    return document;
}

std::unique_ptr<QTextDocument> plainTextDocument(const QString &title, const Lines &lines)
{
    auto document = std::make_unique<QTextDocument>();
    prepare(*document);
    // No heading is printed; the title goes only into the meta information.
    document->setHtml(preformatted(lines));
    document->setMetaInformation(QTextDocument::DocumentTitle, title);
    return document;
}

std::string pdfBytes(const QTextDocument &document, const QString &title)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The writer lives in a block of its own, so it is finished with the buffer before the
        // bytes are read out.
        QPdfWriter writer(&buffer);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("QEB Programmer"));
        writer.setResolution(kPdfResolution);
        // The margins are given in millimetres; on A4, 210 by 297 mm, they leave 180 by 267 mm.
        writer.setPageLayout(
            QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                        QMarginsF(kPageMarginMm, kPageMarginMm, kPageMarginMm, kPageMarginMm),
                        QPageLayout::Millimeter));
        std::unique_ptr<QTextDocument> copy(document.clone());
        copy->print(&writer);
    }
    return buffer.data().toStdString();
}

void openPrintPreview(QWidget *parent, const QTextDocument &document)
{
    auto *preview = new QPrintPreviewDialog(parent);
    preview->setObjectName(QStringLiteral("PrintPreview"));
    // Nobody keeps a pointer to the preview: it deletes itself when closed, and the clone, being
    // its child, goes with it.
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->setWindowTitle(document.metaInformation(QTextDocument::DocumentTitle));
    QTextDocument *copy = document.clone(preview);
    // The signal comes again whenever the pages are needed anew, for instance after a change of
    // page setup, and long after this function has returned. The lambda may therefore use only the
    // clone, never the document parameter.
    QObject::connect(preview, &QPrintPreviewDialog::paintRequested, copy,
                     [copy](QPrinter *printer) {
                         printer->setDocName(copy->metaInformation(QTextDocument::DocumentTitle));
                         copy->print(printer);
                     });
    preview->open();
}

WorksheetMenu::WorksheetMenu(QMenu *file, QAction *before, Source source, QWidget *window)
    : QObject(file), m_print(new QAction(tr("Print worksheet..."), file)),
      m_export(new QAction(tr("Export worksheet as PDF..."), file)),
      m_help(new QAction(tr("Worksheet with command help (German)"), file)),
      m_source(std::move(source)), m_window(window)
{
    m_print->setObjectName(QStringLiteral("PrintWorksheet1"));
    m_export->setObjectName(QStringLiteral("ExportWorksheet1"));
    m_help->setObjectName(QStringLiteral("WorksheetHelp1"));
    m_print->setShortcut(QKeySequence::Print);
    m_help->setCheckable(true);
    // The separator goes in after the actions but also before the same entry, which gives print,
    // export, help, separator, before. The help entry has no slot, since its check mark is read
    // when a sheet is made.
    file->insertActions(before, {m_print, m_export, m_help});
    file->insertSeparator(before);
    connect(m_print, &QAction::triggered, this, &WorksheetMenu::printWorksheet);
    connect(m_export, &QAction::triggered, this, &WorksheetMenu::exportWorksheet);
}

WorksheetSource WorksheetMenu::source() const
{
    WorksheetSource sheet = m_source();
    // The check mark decides, whatever the callback put into withHelp.
    sheet.withHelp = m_help->isChecked();
    return sheet;
}

std::unique_ptr<QTextDocument> WorksheetMenu::documentOrReport(const WorksheetSource &sheet)
{
    QString error;
    auto document = worksheetDocument(sheet, error);
    if (!document)
        ShowErrorBox(error);
    return document;
}

void WorksheetMenu::printWorksheet()
{
    // The document is destroyed on return while the preview is still open, which works because the
    // preview prints its clone.
    if (const auto document = documentOrReport(source()))
        openPrintPreview(m_window, *document);
}

void WorksheetMenu::exportWorksheet()
{
    // Fetched once, so that the listing, the title and the suggested file name belong to the same
    // program.
    const WorksheetSource sheet = source();
    const auto document = documentOrReport(sheet);
    if (!document)
        return;
    // Asked only once the sheet exists, so a listing that does not decode never gets as far as the
    // file dialog.
    const QString name = userDialogs().saveFileName(
        m_window, tr(kPdfFilter), besideProgram(sheet.program, QStringLiteral("pdf")));
    // An empty name means that no file was chosen, and nothing is written.
    if (!name.isEmpty())
        writeFileBytesOrReport(name, pdfBytes(*document, sheet.title));
}

} // namespace qeb
