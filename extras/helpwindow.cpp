/*
 * Shows the manual's pages in a text browser and keeps its reading behind one ManualReader.
 * showPage finds the page, points the reader at the manual's folder and only then opens it,
 * because a reader without a folder refuses every file. Clicked links come to followLink, which
 * sends web addresses to the desktop and the rest to openPage, where the reader accepts or refuses
 * them. The view holds a reference to the window's reader, so both work on the same folder.
 */
#include "extras/helpwindow.h"

#include "extras/manual.h"
#include "uicommon/messages.h"
#include "uicommon/placement.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QImage>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <algorithm>

namespace qeb {
namespace {

// Room for a page of text at the default font: about 80 characters a line; a larger font
// makes it larger, the screen's free area smaller.
constexpr QSize kDesignSize(760, 600);
constexpr int kDesignTextHeight = 14;

// A font 21 pixels high gives the factor 1.5 and so 1140 x 900; on a free area of 1280 x 800 that
// is cut to nine tenths of the screen, 1140 x 720. A smaller font never shrinks the design size,
// and an empty screen rectangle sets no bound, as it would otherwise cut the window to nothing.
QSize sizeFor(const QFontMetrics &metrics, const QRect &screen)
{
    const double factor = std::max(1.0, double(metrics.height()) / kDesignTextHeight);
    QSize size(int(kDesignSize.width() * factor), int(kDesignSize.height() * factor));
    if (!screen.isEmpty())
        size = size.boundedTo(screen.size() * 9 / 10);
    return size;
}

// The pages' browser: every page, picture and style sheet a page names comes through the
// reader, never straight from the file system.
class ManualView final : public QTextBrowser
{
public:
    ManualView(const ManualReader &reader, QWidget *parent) : QTextBrowser(parent), m_reader(reader)
    {
    }

protected:
    void doSetSource(const QUrl &url, QTextDocument::ResourceType type) override
    {
        // Set before the base class runs, because it calls loadResource during this call and the
        // names there are resolved against m_loading.
        m_loading = url;
        QTextBrowser::doSetSource(url, type);
    }

    QVariant loadResource(int type, const QUrl &name) override
    {
        // Names in a page are relative to it.
        const QUrl url = m_loading.resolved(name);
        const bool page = type == QTextDocument::HtmlResource;
        const ManualReader::Read read = page ? m_reader.page(url) : m_reader.part(url);
        // Returned as decoded text, so the browser does not have to guess the encoding from the
        // bytes.
        if (type == QTextDocument::HtmlResource || type == QTextDocument::StyleSheetResource)
            return QString::fromUtf8(read.bytes);
        if (read.ok())
            return read.bytes;
        // Something, never nothing: the document would read the name itself.
        if (type == QTextDocument::ImageResource) {
            QImage none(1, 1, QImage::Format_ARGB32);
            none.fill(Qt::transparent);
            return none;
        }
        return QByteArray(" ");
    }

private:
    const ManualReader &m_reader;
    QUrl m_loading;
};

// A mailto: or ftp: link counts as no web address, so followLink passes it to openPage, which
// reports it as no file of the manual.
bool isWebAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

} // namespace

HelpWindow::HelpWindow(QWidget *mainWindow)
    : QWidget(mainWindow, Qt::Window),
      m_folders(manualFolders(QCoreApplication::applicationDirPath())),
      m_browser(new ManualView(m_reader, this)), m_back(new QPushButton(tr("Back"), this)),
      m_forward(new QPushButton(tr("Forward"), this)),
      m_contents(new QPushButton(tr("Contents"), this)),
      m_inBrowser(new QPushButton(tr("Open in browser"), this)),
      m_open([](const QUrl &url) { return QDesktopServices::openUrl(url); })
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(tr("QEB Programmer Help"));
    m_browser->setObjectName(QStringLiteral("HelpBrowser"));
    m_back->setObjectName(QStringLiteral("HelpBackBtn"));
    m_forward->setObjectName(QStringLiteral("HelpForwardBtn"));
    m_contents->setObjectName(QStringLiteral("HelpContentsBtn"));
    m_inBrowser->setObjectName(QStringLiteral("OpenInBrowserBtn"));
    // Links to other pages of the manual stay here; pages elsewhere go to the browser.
    m_browser->setOpenLinks(false);

    auto *buttons = new QHBoxLayout;
    for (QPushButton *button : {m_back, m_forward, m_contents})
        buttons->addWidget(button);
    buttons->addStretch(1);
    buttons->addWidget(m_inBrowser);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_browser, 1);

    connect(m_back, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
    connect(m_forward, &QPushButton::clicked, m_browser, &QTextBrowser::forward);
    connect(m_contents, &QPushButton::clicked, this, [this] { showPage(kManualStartPage); });
    connect(m_inBrowser, &QPushButton::clicked, this, &HelpWindow::openInBrowser);
    connect(m_browser, &QTextBrowser::anchorClicked, this, &HelpWindow::followLink);
    connect(m_browser, &QTextBrowser::historyChanged, this, &HelpWindow::updateButtons);
    connect(m_browser, &QTextBrowser::sourceChanged, this, [this] {
        setWindowTitle(tr("QEB Programmer Help") + QStringLiteral(" \u2013 ") +
                       m_browser->documentTitle());
    });
    // No history signal has come yet, so this first call disables Back and Forward.
    updateButtons();
}

void HelpWindow::showPage(const char *page)
{
    const QString path = manualPathOrReport(m_folders, page);
    if (path.isEmpty())
        return;
    m_reader = ManualReader(manualFolder(m_folders));
    if (!openPage(QUrl::fromLocalFile(path)))
        return;
    // Only a hidden window is sized and centred; one already open keeps the place and size the
    // user gave it.
    if (!isVisible()) {
        const QScreen *screen = parentWidget() ? parentWidget()->screen() : this->screen();
        resize(sizeFor(fontMetrics(), screen ? screen->availableGeometry() : QRect()));
        show();
        // Comes after show(), as centring goes by the outer frame and a window has none before it
        // is shown.
        centreOnParent(this);
    }
    raise();
    activateWindow();
}

QUrl HelpWindow::page() const
{
    return m_browser->source();
}

void HelpWindow::openInBrowser()
{
    const QUrl shown = page();
    if (shown.isEmpty())
        return;
    handToBrowser(shown);
}

void HelpWindow::handToBrowser(const QUrl &url)
{
    if (!m_open(url))
        ShowErrorBox(tr("Cannot open \"%1\" in a web browser: the desktop names no program for "
                        "web pages")
                         .arg(url.isLocalFile() ? url.toLocalFile() : url.toString()));
}

bool HelpWindow::openPage(const QUrl &url)
{
    // Read once here to tell the user why not; the view reads it again as it shows it.
    const ManualReader::Read read = m_reader.page(url);
    // On failure the page shown before stays, and the history gains no entry.
    if (!read.ok()) {
        ShowErrorBox(read.failure);
        return false;
    }
    m_browser->setSource(url);
    return true;
}

void HelpWindow::followLink(const QUrl &link)
{
    // On de/index.html the link instructions.html becomes de/instructions.html, so the user stays
    // in that language; a bare #section stays on the page shown.
    const QUrl target = page().resolved(link);
    if (isWebAddress(target))
        handToBrowser(target);
    else
        openPage(target);
}

void HelpWindow::updateButtons()
{
    m_back->setEnabled(m_browser->isBackwardAvailable());
    m_forward->setEnabled(m_browser->isForwardAvailable());
}

} // namespace qeb
