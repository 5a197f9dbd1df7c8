// Every window under a German locale (the ctest entry sets LANGUAGE and LANG): each text the
// user sees, from captions and tooltips to menu entries and selector items, is a text of the
// German catalogue or one that stays as it is (program content, numbers, file names, product
// names, the German command help). A text that never went through tr() shows up here in
// English.

#include "tests/editor/form_fixture.h"
#include "tests/i18n/catalogue.h"
#include "tests/support/real_message_box.h"

#include "editor/grid/commandgrid.h"
#include "extras/aboutwindow.h"
#include "extras/pushlistwindow.h"
#include "link/recordingportlines.h"
#include "model/commandtable.h"
#include "model/examplesindex.h"
#include "model/common.h"
#include "model/instructionset.h"
#include "model/programfile.h"
#include "model/timing.h"
#include "sim/simwindow.h"
#include "uicommon/interfacelanguage.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSet>

#include <set>

namespace qeb::test {
namespace {

// Installs the catalogues the desktop program would install for this process's locale.
class LocaleCatalogues final : public ::testing::Environment
{
public:
    void SetUp() override { language = installInterfaceLanguage(*QCoreApplication::instance()); }
    static inline QString language;
};
// Set up once, after the test main has made the application and before any window.
const auto *const g_localeCatalogues = ::testing::AddGlobalTestEnvironment(new LocaleCatalogues);

const std::vector<std::string> kExample = {"00  13  Port 3", "01  28  Wait 500 ms",
                                           "02  1c  Port 12", "03  28  Wait 500 ms",
                                           "04  34  Jump -4"};

// The texts a German window may show.
class GermanTexts
{
public:
    GermanTexts()
    {
        const Catalogue german =
            readCatalogue(QStringLiteral(QEB_SOURCE_DIR "/translations/qeb_de.ts"));
        EXPECT_TRUE(german.error.isEmpty()) << german.error.toStdString();
        for (const CatalogueEntry &entry : german.entries) {
            // Texts with placeholders are shown filled in; tooltips break lines at '\n'.
            QString pattern = QRegularExpression::escape(entry.translation);
            pattern.replace(QRegularExpression(QStringLiteral("\\\\?%[1-9]")),
                            QStringLiteral(".*"));
            pattern.replace(QStringLiteral("\\\r"), QStringLiteral("[\r\n ]"));
            pattern.replace(QStringLiteral("\r"), QStringLiteral("[\r\n ]"));
            m_patterns << QRegularExpression(QStringLiteral("\\A(?:%1)\\z").arg(pattern),
                                             QRegularExpression::DotMatchesEverythingOption);
        }
        // Qt's own buttons, as qtbase_de.qm words them.
        for (const char *button : {"&Yes", "&No", "Cancel", "OK"})
            m_exact << QCoreApplication::translate("QPlatformTheme", button);

        // Program content: command and value names, the command table.
        for (const std::string &item : commandSelectorItems())
            m_exact << QString::fromStdString(item);
        for (int command = 0; command < 16; ++command)
            for (const std::string &item : valueItems(command))
                m_exact << QString::fromStdString(item);
        for (int row = 0; row < kGridRowCount; ++row)
            for (int column = 0; column < kGridColumnCount; ++column)
                m_exact << QString::fromStdString(cellText(column, row));
        // The examples' German titles, kept in their index beside them.
        std::string index;
        EXPECT_FALSE(readRegularFile(QEB_SOURCE_DIR "/examples/examples.ini", index));
        for (const ExampleEntry &entry : parseExamplesIndex(index))
            if (const auto texts = entry.texts.find("de"); texts != entry.texts.end())
                m_exact << QString::fromStdString(texts->second.title);
        // Names of the program, of ports, lines and signals.
        m_exact << QString::fromLatin1(kAppTitle) << QString::fromLatin1(kSaveQuestionCaption)
                << QStringLiteral("RA QEB-Programmer   (Jan/2015)")
                << QString::fromLatin1(kAppTitle) + QStringLiteral("   ") +
                       QString::fromStdString(versionText());
        for (int port = 1; port <= 9; ++port)
            m_exact << QStringLiteral("COM%1").arg(port);
        for (const char *name : {"PWM", "S1", "S2", "  S1", "  S2", "AD1", "AD2",
                                 "A =", "B =", "C =", "D =", "\u00d710", "\u00d7100", "-"})
            m_exact << QString::fromUtf8(name);
    }

    bool allowed(const QString &text) const
    {
        static const QRegularExpression numberOrFile(
            QStringLiteral("\\A\\s*(?:[-+]?[0-9]+(?:\\.[0-9]+)?|\\S+\\.qeb)\\s*\\z"));
        if (text.trimmed().isEmpty() || m_exact.contains(text) ||
            numberOrFile.match(text).hasMatch())
            return true;
        for (const QRegularExpression &pattern : m_patterns)
            if (pattern.match(text).hasMatch())
                return true;
        return false;
    }

private:
    QList<QRegularExpression> m_patterns;
    QSet<QString> m_exact;
};

// Collects what a window shows and reports the texts that are neither German nor exempt.
class TextWalk
{
public:
    explicit TextWalk(const GermanTexts &german) : m_german(german) {}

    // Widgets whose content is exempt as a whole: command help, a file's text.
    std::set<const QWidget *> exempt;

    void window(QWidget *window)
    {
        ASSERT_TRUE(window->isVisible()) << window->objectName().toStdString();
        check(window, QStringLiteral("window title"), window->windowTitle());
        widget(window);
        for (QWidget *child : window->findChildren<QWidget *>())
            if (child->isVisible() && !exempt.count(child))
                widget(child);
        if (auto *main = qobject_cast<QMainWindow *>(window))
            for (QAction *action : main->menuBar()->actions())
                this->action(main, action);
        // Context menus are hidden until asked for.
        for (QMenu *menu : window->findChildren<QMenu *>())
            if (!menu->isVisible())
                widget(menu);
    }

    QStringList wrong;
    QStringList seen;

private:
    void check(const QObject *owner, const QString &what, const QString &text)
    {
        seen << text;
        if (!m_german.allowed(text))
            wrong << QStringLiteral("  %1 (%2): \"%3\"").arg(owner->objectName(), what, text);
    }

    void widget(QWidget *w)
    {
        QString tip = w->toolTip();
        if (auto *button = qobject_cast<QAbstractButton *>(w)) {
            check(w, QStringLiteral("caption"), button->text());
            // "Simulieren (F5)": the caption, checked here, and its key.
            const QString captionAndKey = QStringLiteral("%1 (%2)").arg(
                button->text().trimmed(), button->shortcut().toString(QKeySequence::NativeText));
            if (!button->shortcut().isEmpty() && tip == captionAndKey)
                tip.clear();
        }
        if (auto *label = qobject_cast<QLabel *>(w))
            check(w, QStringLiteral("label"), label->text());
        if (auto *group = qobject_cast<QGroupBox *>(w))
            check(w, QStringLiteral("group title"), group->title());
        if (auto *edit = qobject_cast<QPlainTextEdit *>(w))
            check(w, QStringLiteral("text"), edit->toPlainText());
        if (auto *box = qobject_cast<QComboBox *>(w))
            for (int i = 0; i < box->count(); ++i)
                check(w, QStringLiteral("item %1").arg(i), box->itemText(i));
        check(w, QStringLiteral("tooltip"), tip);
        check(w, QStringLiteral("accessible name"), w->accessibleName());
        for (QAction *action : w->actions())
            this->action(w, action);
        if (auto *menu = qobject_cast<QMenu *>(w))
            check(w, QStringLiteral("menu title"), menu->title());
    }

    void action(QObject *owner, QAction *action)
    {
        if (action->isSeparator())
            return;
        check(owner, QStringLiteral("action %1").arg(action->objectName()), action->text());
        if (QMenu *menu = action->menu())
            for (QAction *item : menu->actions())
                this->action(menu, item);
    }

    const GermanTexts &m_german;
};

struct PortRig
{
    VirtualScheduler clock;
    RecordingPortLines port{clock};
};

class GermanWindows : public PortRig, public FormTest
{
public:
    GermanWindows()
    {
        form.setPortForTesting(&port, &clock);
        form.setAboutWindow(&about);
        form.setPushListWindow(&pushList);
        form.setSimWindow(&sim);
        walk.exempt.insert(form.Memo1);
    }

    void expectAllGerman(QWidget *window, const char *state)
    {
        walk.window(window);
        EXPECT_TRUE(walk.wrong.isEmpty()) << state << ": texts neither German nor exempt:\n"
                                          << walk.wrong.join(QLatin1Char('\n')).toStdString();
        walk.wrong.clear();
    }

    GermanTexts german;
    TextWalk walk{german};
    TFormAbout about{&form};
    TFormPushList pushList{&form};
    VirtualScheduler simClock;
    TFormSim sim{&form, form.simListing(), &simClock};
};

TEST_F(GermanWindows, MainWindowNarrowAndWideWithItsHelpPanel)
{
    ASSERT_EQ(LocaleCatalogues::language, QStringLiteral("de"));
    loadLines(kExample);
    expectAllGerman(&form, "narrow");
    form.Showcommandtable1->trigger();
    form.Info1->trigger();
    ASSERT_TRUE(form.StringGrid1->isVisible());
    ASSERT_TRUE(form.Memo1->isVisible());
    expectAllGerman(&form, "wide with help");
    form.NewBtnClick();
    expectAllGerman(&form, "a new program");
    // The walk reads the translated captions, not some other widgets.
    EXPECT_TRUE(walk.seen.contains(QStringLiteral("Simulieren")));
    EXPECT_TRUE(walk.seen.contains(QStringLiteral("&Datei")));
    EXPECT_TRUE(walk.seen.contains(QStringLiteral("Unbenannt")));
}

TEST_F(GermanWindows, ProgressPanelDuringAndAfterARun)
{
    loadLines(kExample);
    click(form.StartBtn);
    ASSERT_TRUE(port.isOpen());
    click(form.ProgBtn);
    ASSERT_TRUE(form.Panel1->isVisible());
    clock.advanceBy(2315);
    expectAllGerman(&form, "programming");
    EXPECT_TRUE(walk.seen.contains(QStringLiteral("Programmiere...")));
    clock.runUntil();
    expectAllGerman(&form, "programming completed");
    EXPECT_TRUE(walk.seen.contains(QStringLiteral("Programmierung abgeschlossen")));
}

TEST_F(GermanWindows, SimulatorDuringAndAfterARun)
{
    loadLines(kExample);
    dialogs.answers = {kResultNo};
    click(form.SimBtn);
    ASSERT_TRUE(sim.isVisible());
    auto *timeline = sim.findChild<QPushButton *>(QStringLiteral("TimelineBtn"));
    ASSERT_NE(timeline, nullptr);
    click(timeline);
    click(sim.findChild<QPushButton *>(QStringLiteral("StartSimBtn")));
    simClock.advanceBy(700);
    expectAllGerman(&sim, "simulating");
    EXPECT_TRUE(walk.seen.contains(QStringLiteral("Simulation l\u00e4uft...")));
    click(sim.findChild<QPushButton *>(QStringLiteral("StopBtn")));
    expectAllGerman(&sim, "simulation stopped");
    EXPECT_TRUE(walk.seen.contains(QStringLiteral("Simulation abgebrochen")));
}

TEST_F(GermanWindows, PushListAndAboutWindows)
{
    loadLines(kExample);
    form.TextBtnClick();
    ASSERT_TRUE(pushList.isVisible());
    // The list is a file's content and stays as the file has it.
    walk.exempt.insert(pushList.findChild<QPlainTextEdit *>(QStringLiteral("Memo1")));
    expectAllGerman(&pushList, "push list");
    pushList.close();
    form.About1Click();
    ASSERT_TRUE(about.isVisible());
    expectAllGerman(&about, "about");
    EXPECT_TRUE(walk.seen.contains(QStringLiteral("Befehlsreferenz (Benutzerhandbuch)")));
}

// The real message box of the seam, read while it is open and then cancelled.
TEST_F(GermanWindows, QuestionBox)
{
    loadLines(kExample);
    form.setModified(true);
    setUserDialogs(nullptr);
    const WhenMessageBoxOpens question([this](QMessageBox &box) {
        expectAllGerman(&box, "question box");
        box.reject();
    });
    form.NewBtnClick();
    setUserDialogs(&dialogs);
    EXPECT_TRUE(question.opened());
    EXPECT_TRUE(walk.seen.contains(QStringLiteral("&Ja")));
    EXPECT_TRUE(walk.seen.contains(QStringLiteral("\u00c4nderungen an \"loaded.qeb\" speichern?")));
    EXPECT_TRUE(form.isModified()) << "the question was cancelled";
}

} // namespace
} // namespace qeb::test
