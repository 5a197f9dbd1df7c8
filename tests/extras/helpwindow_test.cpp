// The help window against manuals whose pages name anything: FIFOs, devices, files the kernel
// makes up, huge files, pages nested without end and links out of the manual. Each is refused
// at once, with a message where the user asked for it, and nothing but a web address ever
// reaches the desktop's browser.

#include "extras/helpwindow.h"

#include "extras/manual.h"
#include "extras/manualreader.h"
#include "tests/support/scripted_dialogs.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextBrowser>

#include <gtest/gtest.h>

#include <functional>

namespace qeb {
namespace {

QByteArray repeated(const QByteArray &piece, int times)
{
    QByteArray text;
    text.reserve(piece.size() * times);
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

const QByteArray kDeepTables = repeated("<table><tr><td>", 20000) + "deep";
const QByteArray kDeepLists = repeated("<ul><li>", 100000) + "deep";

class HelpWindowTest : public ::testing::Test
{
protected:
    HelpWindowTest()
    {
        m_manual = QDir(m_dir.path()).filePath("manual");
        QDir().mkpath(m_manual);
        write("other.html", "<html><body><p>The other page</p></body></html>");
        m_window.setManualFolders({m_manual});
        m_window.setUrlOpener([this](const QUrl &url) {
            m_opened << url;
            return true;
        });
    }

    QString path(const QString &name) const { return QDir(m_manual).filePath(name); }
    void write(const QString &name, const QByteArray &bytes) const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    void startPage(const QByteArray &body)
    {
        write(kManualStartPage, "<html><body><p>The start page</p>" + body + "</body></html>");
    }
    QTextBrowser *browser() { return m_window.findChild<QTextBrowser *>("HelpBrowser"); }
    // Shows the start page and lays it out, pictures and all.
    void show()
    {
        m_window.showPage(kManualStartPage);
        QCoreApplication::processEvents();
        browser()->document()->size();
        browser()->viewport()->repaint();
    }
    QString messages() const
    {
        QStringList texts;
        for (const auto &message : m_dialogs.messages)
            texts << message.text;
        return texts.join('\n');
    }

    test::ScriptedDialogs m_dialogs;
    QTemporaryDir m_dir;
    QString m_manual;
    HelpWindow m_window;
    QList<QUrl> m_opened;
};

// Makes a name in the manual's folder; false when this machine does not let us.
using Make = std::function<bool(const QString &path)>;

bool makeFifo(const QString &path)
{
    return ::mkfifo(QFile::encodeName(path), 0644) == 0;
}
bool linkTo(const char *target, const QString &path)
{
    return ::symlink(target, QFile::encodeName(path)) == 0;
}
bool makeFolder(const QString &path)
{
    return QDir().mkdir(path);
}
bool makeHuge(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.resize(20 * 1024 * 1024);
}
Make fileWith(const QByteArray &bytes)
{
    return [bytes](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
}
bool makeDeviceNode(const QString &path)
{
    return ::mknod(QFile::encodeName(path), S_IFCHR | 0666, makedev(1, 5)) == 0; // /dev/zero
}

struct PictureCase
{
    const char *name;
    const char *source; // the picture as the page names it
    Make make;          // what stands under that name in the folder, if anything
};

// A page names pictures that are no pictures of the manual: the page is shown, the pictures
// are left out, and nothing waits for ever, reads without end or leaves the folder.
TEST_F(HelpWindowTest, PicturesThatAreNoFilesOfTheManualAreLeftOut)
{
    const PictureCase cases[] = {
        {"FIFO", "fifo.png", makeFifo},
        {"device node", "zero.png", makeDeviceNode},
        {"link to a device", "zero-link.png",
         [](const QString &p) { return linkTo("/dev/zero", p); }},
        {"link to /proc", "kmsg.png", [](const QString &p) { return linkTo("/proc/kmsg", p); }},
        {"/proc file", "file:///proc/kmsg", nullptr},
        {"device outside", "/dev/zero", nullptr},
        {"huge file", "huge.png", makeHuge},
        {"folder", "folder.png", makeFolder},
    };
    QByteArray body;
    for (const PictureCase &c : cases) {
        if (c.make && !c.make(path(c.source))) {
            ADD_FAILURE() << c.name << ": cannot make " << c.source << " here";
            continue;
        }
        body += QByteArray("<p>") + c.name + ": <img src=\"" + c.source + "\"></p>";
    }
    startPage(body);
    show();
    EXPECT_TRUE(m_window.isVisible());
    EXPECT_TRUE(browser()->toPlainText().contains("The start page"));
    EXPECT_EQ(messages(), "");
    EXPECT_TRUE(m_opened.isEmpty());
}

struct PageCase
{
    const char *name;
    Make make;           // makes index.html
    const char *message; // a part of what the user is told
};

// A start page that cannot be shown is not shown: the user is told why, the window stays shut.
TEST_F(HelpWindowTest, AStartPageThatCannotBeShownIsRefusedWithAMessage)
{
    const PageCase cases[] = {
        {"FIFO", makeFifo, "Cannot find the user manual page \"index.html\""},
        {"link to a device", [](const QString &p) { return linkTo("/dev/zero", p); },
         "Cannot find the user manual page \"index.html\""},
        {"link to /proc", [](const QString &p) { return linkTo("/proc/self/status", p); },
         "is none of them"},
        {"huge file", makeHuge, "is larger than 1024 KiB"},
        {"just too large", fileWith(QByteArray(kMaxManualPageBytes + 1, 'x')),
         "is larger than 1024 KiB"},
        {"nested tables", fileWith(kDeepTables), "nests its parts more than 64 levels deep"},
        {"nested lists", fileWith(kDeepLists), "nests its parts more than 64 levels deep"},
    };
    for (const PageCase &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path(kManualStartPage));
        ASSERT_TRUE(c.make(path(kManualStartPage)));
        m_dialogs.messages.clear();
        show();
        EXPECT_FALSE(m_window.isVisible());
        EXPECT_TRUE(messages().contains(c.message)) << messages().toStdString();
        EXPECT_TRUE(m_opened.isEmpty());
    }
}

struct LinkCase
{
    const char *name;
    const char *link;
    Make make; // what the link leads to in the folder, if anything
    const char *message;
};

// Links of a shown page: pages of the manual are shown, web addresses go to the browser, and
// everything else is refused with a message, the page staying as it was.
TEST_F(HelpWindowTest, LinksLeaveTheManualOnlyForTheWeb)
{
    QFile outside(QDir(m_dir.path()).filePath("outside.html"));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.write("<html><body>outside</body></html>");
    outside.close();
    const LinkCase cases[] = {
        {"FIFO named .html", "fifo.html", makeFifo, "Not a regular file"},
        {"page outside the folder", "../outside.html", nullptr, "is none of them"},
        {"link out of the folder", "away.html",
         [this](const QString &p) {
             const QByteArray target =
                 QFile::encodeName(QDir(m_dir.path()).filePath("outside.html"));
             return linkTo(target.constData(), p);
         },
         "is none of them"},
        {"javascript:", "javascript:alert(1)", nullptr, "is none of them"},
        {"file: elsewhere", "file:///etc/passwd", nullptr, "is none of them"},
        {"program file", "blink.qeb", fileWith("00  13  Port 3\r\n"), "is none of them"},
        {"folder", "sub", makeFolder, "is none of them"},
        {"folder named .html", "dir.html", makeFolder, "Not a regular file"},
        {"nested page", "deep.html", fileWith(kDeepTables), "nests its parts"},
        {"mail address", "mailto:someone@example.org", nullptr, "is none of them"},
        {"web address without a host", "http:index.html", nullptr, "is none of them"},
    };
    startPage("<p><a href=\"other.html\">other</a></p>");
    show();
    ASSERT_TRUE(m_window.isVisible());
    const QUrl start = m_window.page();
    for (const LinkCase &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.make) {
            ASSERT_TRUE(c.make(path(c.link)));
        }
        m_dialogs.messages.clear();
        emit browser()->anchorClicked(QUrl(c.link));
        EXPECT_TRUE(messages().contains(c.message)) << messages().toStdString();
        EXPECT_EQ(m_window.page(), start);
        EXPECT_TRUE(m_opened.isEmpty());
    }

    m_dialogs.messages.clear();
    emit browser()->anchorClicked(QUrl("https://example.org/qeb"));
    EXPECT_EQ(m_opened, QList<QUrl>{QUrl("https://example.org/qeb")});
    emit browser()->anchorClicked(QUrl("other.html"));
    EXPECT_TRUE(browser()->toPlainText().contains("The other page"));
    EXPECT_EQ(messages(), "");
}

// Without a manual in any of the folders, F1 says so and shows nothing.
TEST_F(HelpWindowTest, NoManualIsSaidSo)
{
    m_window.setManualFolders({QDir(m_dir.path()).filePath("nowhere")});
    show();
    EXPECT_FALSE(m_window.isVisible());
    EXPECT_TRUE(messages().startsWith("Cannot find the user manual page \"index.html\""))
        << messages().toStdString();
}

// How deep a page nests, as its layout will go through it.
TEST(HtmlDepth, CountsNestingAsTheLayoutMeetsIt)
{
    const std::pair<const char *, int> cases[] = {
        {"plain text", 0},
        {"<p>a<p>b<p>c", 1},
        {"<ul><li>a<li>b</ul><ul><li>c</ul>", 2},
        {"<ul><li>a<ul><li>b<li>c</ul><li>d</ul>", 4},
        {"<ul><li><p>a<li><p>b</ul>", 3},
        {"<table><tr><td>a<td>b<tr><td>c</table>", 3},
        {"<table></b><table></b><table>", 3},
        {"<div><!-- <div><div><div> --></div>", 1},
        {"<br><img src=\"x.png\"><hr/><div/>", 0},
        {"<a><b><c></a><d>", 3},
        {"<DIV><Div><div></DIV>", 3},
        {"<div", 0},
    };
    for (const auto &[html, depth] : cases)
        EXPECT_EQ(htmlDepth(html, 100), depth) << html;
    EXPECT_EQ(htmlDepth(kDeepLists, 64), 65);
}

} // namespace
} // namespace qeb
