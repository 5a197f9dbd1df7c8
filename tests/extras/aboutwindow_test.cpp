/*
 * Checks the about window: its texts, that Enter closes it, and which manual pages its links open.
 * The fixture replaces the URL opener with one that records each URL and answers with m_openWorks,
 * so a click reaches no browser and a test can play a desktop that fails. Message boxes land in
 * m_dialogs, where a test reads what the user would have been told.
 */
#include "extras/aboutwindow.h"

#include "extras/manual.h"
#include "tests/support/scripted_dialogs.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace qeb {
namespace {

class AboutWindow : public ::testing::Test
{
protected:
    AboutWindow()
    {
        // The answer is read at the time of the click, so a test may still clear m_openWorks after
        // the window is built.
        m_window.setUrlOpener([this](const QUrl &url) {
            m_opened.push_back(url);
            return m_openWorks;
        });
    }
    void clickOn(const char *name)
    {
        QTest::mouseClick(m_window.findChild<QLabel *>(name), Qt::LeftButton);
    }

    test::ScriptedDialogs m_dialogs;
    TFormAbout m_window;
    std::vector<QUrl> m_opened;
    bool m_openWorks = true;
};

TEST_F(AboutWindow, ShowsTheVersionBeforeItIsFirstShown)
{
    EXPECT_EQ(m_window.findChild<QLabel *>("LVersion")->text(),
              "Old OS Version - out of update loop!");
    EXPECT_EQ(m_window.findChild<QLabel *>("ProductName")->text(),
              "RA QEB-Programmer   (Jan/2015)");
    EXPECT_FALSE(m_window.isVisible());
}

// The version label keeps its fixed text; the notice says which build this is and its licence.
TEST_F(AboutWindow, TheNoticeNamesTheBuildsVersionAndTheLicence)
{
    const QString notice = m_window.findChild<QPlainTextEdit *>("Memo1")->toPlainText();
    EXPECT_TRUE(notice.startsWith("QEB Programmer " QEB_VERSION " is free software under the GNU "
                                  "General Public License, version 3 or (at your option) any "
                                  "later version (GPL-3.0-or-later)"))
        << notice.toStdString();
    EXPECT_TRUE(notice.contains("\n\nQEB Programmer writes, simulates and transfers programs"));
}

// Also while the notice has the focus: OK is the default button, not only the focused one.
TEST_F(AboutWindow, EnterClosesIt)
{
    m_window.showModal();
    // Focus is real only in an active window; without the wait focusWidget() could still be null
    // when it is compared with the notice.
    QApplication::setActiveWindow(&m_window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window));
    auto *notice = m_window.findChild<QPlainTextEdit *>("Memo1");
    notice->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), notice);
    QTest::keyClick(notice, Qt::Key_Return);
    EXPECT_FALSE(m_window.isVisible());
    // Accepted tells the default button's work from a plain close or Escape, which would hide the
    // dialog too but leave Rejected.
    EXPECT_EQ(m_window.result(), QDialog::Accepted);
}

TEST_F(AboutWindow, TheLinksOpenTheManualPages)
{
    clickOn("Image1");
    clickOn("Label2");
    // The whole list is compared, so a wrong order or a link that opens twice fails as well.
    const std::vector<QUrl> expected = {QUrl::fromLocalFile(manualPath("index.html")),
                                        QUrl::fromLocalFile(manualPath("instructions.html"))};
    EXPECT_EQ(m_opened, expected);
    EXPECT_TRUE(m_dialogs.messages.empty());
}

TEST_F(AboutWindow, APageTheDesktopCannotOpenIsReported)
{
    m_openWorks = false;
    clickOn("Label2");
    ASSERT_EQ(m_dialogs.messages.size(), 1u);
    EXPECT_EQ(m_dialogs.messages[0].text.toStdString(),
              ("Cannot open \"" + manualPath("instructions.html") + "\"").toStdString());
}

} // namespace
} // namespace qeb
