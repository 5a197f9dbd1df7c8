// The desktop program's start-up loader under the locale the ctest entry sets: German
// captions on the main window and Qt's own "Ja"/"Nein" in a real question box under a German
// locale, the exact English texts under any other.

#include "editor/mainwindow.h"
#include "tests/support/real_message_box.h"
#include "uicommon/interfacelanguage.h"
#include "uicommon/messages.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <map>

namespace qeb {
namespace {

struct Captions
{
    const char *language;
    std::map<QString, QString> buttons; // object name -> caption
    QStringList menus;
    QStringList questionButtons;
};

const Captions kGerman{"de",
                       {{QStringLiteral("SimBtn"), QStringLiteral("Simulieren")},
                        {QStringLiteral("TextBtn"), QStringLiteral("Tastenliste")},
                        {QStringLiteral("ProgBtn"), QStringLiteral(" Programmieren")},
                        {QStringLiteral("ExitBtn"), QStringLiteral("   Beenden")}},
                       {QStringLiteral("&Datei"), QStringLiteral("&Bearbeiten"),
                        QStringLiteral("&Ansicht"), QStringLiteral("&Programm"),
                        QStringLiteral("&Hilfe")},
                       {QStringLiteral("&Ja"), QStringLiteral("&Nein")}};

const Captions kEnglish{"en",
                        {{QStringLiteral("SimBtn"), QStringLiteral("Simulate")},
                         {QStringLiteral("TextBtn"), QStringLiteral("Push List")},
                         {QStringLiteral("ProgBtn"), QStringLiteral(" Start Programing")},
                         {QStringLiteral("ExitBtn"), QStringLiteral("   Exit")}},
                        {QStringLiteral("&File"), QStringLiteral("&Edit"), QStringLiteral("&View"),
                         QStringLiteral("&Program"), QStringLiteral("&Help")},
                        {QStringLiteral("&Yes"), QStringLiteral("&No")}};

// Which set the ctest entry expects with the locale it sets.
const Captions &expected()
{
    return qgetenv("QEB_EXPECTED_LANGUAGE") == "de" ? kGerman : kEnglish;
}

TEST(StartUpLanguage, MainWindowAndQuestionBoxFollowTheLocale)
{
    const Captions &captions = expected();
    ASSERT_EQ(installInterfaceLanguage(*QCoreApplication::instance()),
              QString::fromLatin1(captions.language));

    TForm1 form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    for (const auto &[name, caption] : captions.buttons) {
        const auto *button = form.findChild<QPushButton *>(name);
        ASSERT_NE(button, nullptr) << name.toStdString();
        EXPECT_EQ(button->text(), caption);
    }
    QStringList menus;
    for (const QAction *menu : form.menuBar()->actions())
        menus << menu->text();
    EXPECT_EQ(menus, captions.menus);

    // The seam's real box, read while it is open and answered with its second button.
    setUserDialogs(nullptr);
    QStringList shown;
    const test::WhenMessageBoxOpens question([&shown](QMessageBox &box) {
        for (const QAbstractButton *button : box.buttons())
            shown << button->text();
        box.button(QMessageBox::No)->click();
    });
    const int answer = ShowSoundMessage(QStringLiteral("?"), QStringLiteral("QEB Programmer"),
                                        MsgKind::Confirmation, MbYes | MbNo);
    EXPECT_EQ(answer, kResultNo);
    shown.sort();
    QStringList wanted = captions.questionButtons;
    wanted.sort();
    EXPECT_EQ(shown, wanted);
}

} // namespace
} // namespace qeb
