#pragma once

// The user manual and the instruction reference inside the program: the installed pages in a
// browser of the program's own, so help opens on any desktop, with or without a web browser.
// It shows only what ManualReader lets it read, and hands only web addresses to the desktop.

#include "extras/manualreader.h"

#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <functional>

class QPushButton;
class QTextBrowser;

namespace qeb {

// A window of its own beside the main window; it stays open while the user works.
class HelpWindow final : public QWidget
{
    Q_OBJECT
public:
    // Hands a page to the desktop's browser; returns whether it could.
    using UrlOpener = std::function<bool(const QUrl &)>;

    explicit HelpWindow(QWidget *mainWindow = nullptr);

    void setUrlOpener(UrlOpener opener) { m_open = std::move(opener); }
    // Where the manual may lie (manualFolders of this program unless set).
    void setManualFolders(const QStringList &folders) { m_folders = folders; }

    // Shows a page of the manual (kManualStartPage, kManualInstructionPage) in the windows'
    // language, brings the window to the front; reports a manual that cannot be found.
    void showPage(const char *page);
    // The page shown, a local file; empty before the first.
    QUrl page() const;

    // Opens the page shown in the desktop's browser.
    void openInBrowser();

private:
    // Shows a page of the manual; false after telling the user why it cannot be shown.
    bool openPage(const QUrl &url);
    void followLink(const QUrl &link);
    // The desktop's browser shows url; a desktop without one is reported.
    void handToBrowser(const QUrl &url);
    void updateButtons();

    QStringList m_folders;
    ManualReader m_reader;
    QTextBrowser *m_browser;
    QPushButton *m_back;
    QPushButton *m_forward;
    QPushButton *m_contents;
    QPushButton *m_inBrowser;
    UrlOpener m_open;
};

} // namespace qeb
