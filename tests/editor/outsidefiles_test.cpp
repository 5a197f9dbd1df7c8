// Program files that reach the main window from outside: named on the command line, or
// dropped on the window.

#include "tests/editor/form_fixture.h"

#include "model/settingsstore.h"
#include "link/recordingportlines.h"
#include "model/common.h"
#include "model/timing.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QToolButton>
#include <QUrl>

namespace qeb::test {
namespace {

const std::vector<std::string> kRemembered = {"00  13  Port 3", "01  30  Jump END"};
const std::vector<std::string> kNamed = {"00  21  Wait 2 ms", "01  1f  Port 15",
                                         "02  30  Jump END"};

QString writeProgram(const QTemporaryDir &dir, const QString &name,
                     const std::vector<std::string> &lines)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    for (const std::string &line : lines)
        file.write((line + "\r\n").c_str());
    return path;
}

class StartFile : public ::testing::Test
{
protected:
    StartFile()
    {
        m_remembered = writeProgram(m_dir, "remembered.qeb", kRemembered);
        RegWriteString(QString::fromLatin1(kSettingsKey), QString::fromLatin1(setting::kLoadedFile),
                       m_remembered);
    }
    // Starts the window as the desktop program does with FILE on its command line.
    void startWith(const QString &file)
    {
        m_form.setFileToOpen(file);
        m_form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_form));
    }

    ScriptedDialogs m_dialogs;
    QTemporaryDir m_dir;
    QString m_remembered;
    TForm1 m_form;
};

TEST_F(StartFile, ANamedFileIsTheDocumentInPlaceOfTheRememberedOne)
{
    const QString named = writeProgram(m_dir, "named.qeb", kNamed);
    startWith(named);
    EXPECT_TRUE(m_dialogs.messages.empty()) << m_dialogs.texts().join(" | ").toStdString();
    EXPECT_EQ(m_form.documentFileName(), named);
    EXPECT_EQ(m_form.LFileName->text(), "named.qeb");
    EXPECT_EQ(m_form.lines(), kNamed);
    EXPECT_EQ(m_form.selectedLine(), 2);
    EXPECT_FALSE(m_form.isModified());
}

TEST_F(StartFile, AnUnreadableFileIsReportedAndTheProgramStartsAsWithoutIt)
{
    const QString missing = m_dir.filePath("missing.qeb");
    startWith(missing);
    ASSERT_EQ(m_dialogs.messages.size(), 1u);
    EXPECT_TRUE(m_dialogs.messages[0].text.startsWith("Cannot open file \"" + missing))
        << m_dialogs.messages[0].text.toStdString();
    EXPECT_EQ(m_dialogs.messages[0].caption, kAppTitle);
    EXPECT_EQ(m_form.documentFileName(), m_remembered);
    EXPECT_EQ(m_form.lines(), kRemembered);
    EXPECT_EQ(m_form.selectedLine(), 1);
}

// The port and clock are made before the window and outlive it.
struct PortRig
{
    VirtualScheduler clock;
    RecordingPortLines port{clock};
};

class FileDropTest : public PortRig, public FormTest
{
public:
    FileDropTest() { form.setPortForTesting(&port, &clock); }

    // Drags data over the listing, where the user lets go; true when the window offers to
    // take it.
    bool dragOver(const QMimeData &data)
    {
        QWidget *listing = form.ListBox1->viewport();
        const QPoint at = listing->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        enter.setAccepted(false);
        QApplication::sendEvent(listing, &enter);
        return enter.isAccepted();
    }

    // Drags data over the window and lets go, then lets what the drop started run. Qt hands
    // the drop to the widget that took the drag, so a refused drag drops nothing.
    void drop(const QMimeData &data)
    {
        dragOver(data);
        QDropEvent event(form.rect().center(), Qt::CopyAction, &data, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&form, &event);
        QCoreApplication::processEvents();
    }

    static std::unique_ptr<QMimeData> files(const QStringList &paths)
    {
        auto data = std::make_unique<QMimeData>();
        QList<QUrl> urls;
        for (const QString &path : paths)
            urls << QUrl::fromLocalFile(path);
        data->setUrls(urls);
        return data;
    }
};

TEST_F(FileDropTest, ADroppedProgramOpensAsOpenDoesWithTheSaveQuestion)
{
    const QString named = writeFile("named.qeb", kNamed);
    form.selectLastLine();
    click(form.RemoveBtn);
    ASSERT_TRUE(form.isModified());
    const auto data = files({named});
    ASSERT_TRUE(dragOver(*data));

    dialogs.answers = {kResultCancel};
    drop(*data);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "Save changes to \"Unnamed\"");
    EXPECT_EQ(dialogs.messages[0].caption, kSaveQuestionCaption);
    EXPECT_TRUE(form.isModified());
    EXPECT_EQ(form.documentFileName(), "Unnamed");

    dialogs.clear();
    dialogs.answers = {kResultNo};
    drop(*data);
    EXPECT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(form.lines(), kNamed);
    EXPECT_EQ(form.documentFileName(), named);
    EXPECT_EQ(form.LFileName->text(), "named.qeb");
    EXPECT_FALSE(form.isModified());
    EXPECT_EQ(form.selectedLine(), 2);
    EXPECT_TRUE(dialogs.dialogs.empty());
}

TEST_F(FileDropTest, AnythingButOneProgramFileIsRefused)
{
    const QString text = writeFile("list.txt", kNamed);
    const QString program = writeFile("other.qeb", kNamed);
    std::vector<std::unique_ptr<QMimeData>> drags;
    drags.push_back(files({text}));
    drags.push_back(files({program, program}));
    drags.push_back(std::make_unique<QMimeData>());
    drags.back()->setUrls({QUrl(QStringLiteral("https://localhost/blink.qeb"))});
    drags.push_back(std::make_unique<QMimeData>());
    drags.back()->setText(program);
    for (const auto &data : drags) {
        EXPECT_FALSE(dragOver(*data)) << data->text().toStdString();
        drop(*data);
    }
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(form.documentFileName(), "Unnamed");
    EXPECT_NE(form.lines(), kNamed);
}

TEST_F(FileDropTest, NoDropIsTakenDuringAProgrammingRun)
{
    const QString named = writeFile("named.qeb", kNamed);
    const auto data = files({named});
    click(form.StartBtn);
    ASSERT_TRUE(port.isOpen());
    click(form.ProgBtn);
    ASSERT_TRUE(form.isProgrammingRunActive());

    EXPECT_FALSE(dragOver(*data));
    drop(*data);
    EXPECT_EQ(form.documentFileName(), "Unnamed");

    clock.runUntil();
    click(form.CompletedBtn);
    ASSERT_FALSE(form.isProgrammingRunActive());
    EXPECT_TRUE(dragOver(*data));
}

} // namespace
} // namespace qeb::test
