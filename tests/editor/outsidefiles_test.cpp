// Program files that reach the main window from outside: named on the command line, or
// dropped on the window.

#include "tests/editor/form_fixture.h"

#include "core/settingsstore.h"
#include "core/recordingportlines.h"
#include "logic/common.h"
#include "logic/timing.h"
#include "editor/recentmenu.h"
#include "tests/support/nonregular_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QTimer>
#include <QDropEvent>
#include <QMimeData>
#include <QToolButton>
#include <QUrl>

namespace qeb::test {
namespace {

// The two programs differ in length as well as content, so a last selected line of 1 or 2 also
// tells which of them the window has loaded.
const std::vector<std::string> kRemembered = {"00  13  Port 3", "01  30  Jump END"};
const std::vector<std::string> kNamed = {"00  21  Wait 2 ms", "01  1f  Port 15",
                                         "02  30  Jump END"};

// Every line gets a CR LF ending, the last one included. The local QFile closes when the function
// returns, so the text is on disk before a window reads it. A file that cannot be opened fails the
// test, but the path is still returned.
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

// The members, m_form among them, are built before the constructor body runs. The remembered file
// is therefore stored after the window was constructed but before it is shown, and the tests rely
// on the window reading the setting no earlier than that.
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
        // The name has to be set before show(), because showing is what makes the window load its
        // first document here.
        m_form.setFileToOpen(file);
        m_form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_form));
    }

    // Declared ahead of the window, so the scripted answers are in place while it is built and are
    // destroyed after it.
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
    // Loading selects the last line: index 2 of the three in kNamed.
    EXPECT_EQ(m_form.selectedLine(), 2);
    EXPECT_FALSE(m_form.isModified());
}

TEST_F(StartFile, AnUnreadableFileIsReportedAndTheProgramStartsAsWithoutIt)
{
    const QString missing = m_dir.filePath("missing.qeb");
    startWith(missing);
    ASSERT_EQ(m_dialogs.messages.size(), 1u);
    // The start of the message is compared and the cause after the name is left open.
    EXPECT_TRUE(m_dialogs.messages[0].text.startsWith("Cannot open file \"" + missing))
        << m_dialogs.messages[0].text.toStdString();
    EXPECT_EQ(m_dialogs.messages[0].caption, kAppTitle);
    // After the message the start goes on with the remembered file, its last line (index 1 of two)
    // selected, just as if no name had been given.
    EXPECT_EQ(m_form.documentFileName(), m_remembered);
    EXPECT_EQ(m_form.lines(), kRemembered);
    EXPECT_EQ(m_form.selectedLine(), 1);
}

// The port and clock are made before the window and outlive it.
struct PortRig
{
    // The port is built from the clock, and members are initialised in the order they are
    // declared, so the clock has to stay first.
    VirtualScheduler clock;
    RecordingPortLines port{clock};
};

// Base classes are constructed in the order listed and destroyed in reverse. PortRig must stay
// ahead of FormTest, or the window would outlive the port and clock it was given.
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
        // Cleared first, so that a true result can come only from a handler that accepted the
        // drag.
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

    // The drag and drop events hold a bare pointer to the data, so the caller has to keep the
    // returned object alive until the last event is sent.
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
    // Removing a line is what makes the unnamed document modified; without a change there would be
    // nothing to ask about.
    form.selectLastLine();
    click(form.RemoveBtn);
    ASSERT_TRUE(form.isModified());
    const auto data = files({named});
    ASSERT_TRUE(dragOver(*data));

    // Cancel comes first, since it must leave document and name as they were for the second drop
    // to start from the same state. The single message also shows that dragging over the window
    // asks nothing.
    dialogs.answers = {kResultCancel};
    drop(*data);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "Save changes to \"Unnamed\"");
    EXPECT_EQ(dialogs.messages[0].caption, kSaveQuestionCaption);
    EXPECT_TRUE(form.isModified());
    EXPECT_EQ(form.documentFileName(), "Unnamed");

    // Emptying the record makes the next count of one mean the second question alone.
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
    // The text file holds the same valid lines as the program, so it has to be refused for its
    // name and not for its content.
    const QString text = writeFile("list.txt", kNamed);
    const QString program = writeFile("other.qeb", kNamed);
    std::vector<std::unique_ptr<QMimeData>> drags;
    drags.push_back(files({text}));
    drags.push_back(files({program, program}));
    drags.push_back(std::make_unique<QMimeData>());
    // A web address ending in .qeb is no local file, and the next entry carries a correct path as
    // plain text instead of as a URL.
    drags.back()->setUrls({QUrl(QStringLiteral("https://localhost/blink.qeb"))});
    drags.push_back(std::make_unique<QMimeData>());
    drags.back()->setText(program);
    for (const auto &data : drags) {
        EXPECT_FALSE(dragOver(*data)) << data->text().toStdString();
        drop(*data);
    }
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(form.documentFileName(), "Unnamed");
    // Each file dragged here holds kNamed, so those lines in the window would show that one of
    // them was opened.
    EXPECT_NE(form.lines(), kNamed);
}

TEST_F(FileDropTest, NoDropIsTakenDuringAProgrammingRun)
{
    const QString named = writeFile("named.qeb", kNamed);
    const auto data = files({named});
    // A run needs an open port, so Start is clicked before the programming button.
    click(form.StartBtn);
    ASSERT_TRUE(port.isOpen());
    click(form.ProgBtn);
    ASSERT_TRUE(form.isProgrammingRunActive());

    EXPECT_FALSE(dragOver(*data));
    drop(*data);
    EXPECT_EQ(form.documentFileName(), "Unnamed");

    // Without an argument the clock runs the transfer to its end. The click that follows dismisses
    // the panel, and after it the same drag is accepted again.
    clock.runUntil();
    click(form.CompletedBtn);
    ASSERT_FALSE(form.isProgrammingRunActive());
    EXPECT_TRUE(dragOver(*data));
}

// Every way a name reaches the window.
enum class Entry { Drop, Recent, CommandLine, Remembered, OpenDialog };

// The texts become part of the test names, so they have to be distinct and made of letters, digits
// or underscores.
const char *entryText(Entry entry)
{
    switch (entry) {
    case Entry::Drop:
        return "Drop";
    case Entry::Recent:
        return "Recent";
    case Entry::CommandLine:
        return "CommandLine";
    case Entry::Remembered:
        return "Remembered";
    case Entry::OpenDialog:
        return "OpenDialog";
    }
    return "";
}

using SpecialOpen = std::tuple<Entry, NonRegular>;

class NonRegularOpen : public ::testing::TestWithParam<SpecialOpen>
{
};

// A name that is no regular file is answered at once with the open message (the remembered
// file, as one that is gone, silently), and the window keeps its document and goes on.
TEST_P(NonRegularOpen, IsRefusedAndTheWindowGoesOn)
{
    const auto [entry, kind] = GetParam();
    const NonRegularFile name(kind);
    const QString path = QString::fromStdString(name.path);
    ScriptedDialogs dialogs;
    QTemporaryDir dir;
    const QString remembered = writeProgram(dir, "remembered.qeb", kRemembered);
    const QString key = QString::fromLatin1(kSettingsKey);
    // For Remembered the setting itself names the special file. The other entries get a regular
    // one, so that there is a document to keep when the special name is refused.
    RegWriteString(key, QString::fromLatin1(setting::kLoadedFile),
                   entry == Entry::Remembered ? path : remembered);

    TForm1 form;
    if (entry == Entry::CommandLine)
        form.setFileToOpen(path);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    auto *recent = form.findChild<RecentProgramsMenu *>(QStringLiteral("RecentPrograms1"));
    ASSERT_NE(recent, nullptr);
    switch (entry) {
    case Entry::Drop: {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        QWidget *listing = form.ListBox1->viewport();
        QDragEnterEvent enter(listing->rect().center(), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(listing, &enter);
        // The drag is accepted even for a special file; the refusal comes as a message once the
        // drop tries to open it.
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(form.rect().center(), Qt::CopyAction, &data, Qt::LeftButton,
                        Qt::NoModifier);
        QApplication::sendEvent(&form, &drop);
        QCoreApplication::processEvents();
        break;
    }
    case Entry::Recent:
        recent->add(path);
        for (QAction *action : recent->actions()) {
            // The entry is recognised by the full path in its tool tip.
            if (action->toolTip() == path)
                action->trigger();
        }
        break;
    case Entry::OpenDialog:
        dialogs.fileNames = {path};
        QTest::mouseClick(form.LoadBtn, Qt::LeftButton);
        break;
    case Entry::CommandLine:
    case Entry::Remembered:
        break;
    }

    // A remembered name gives no message and stays the document's name, while the window shows its
    // five starting lines instead of a file's content.
    if (entry == Entry::Remembered) {
        EXPECT_TRUE(dialogs.messages.empty()) << dialogs.texts().join(" | ").toStdString();
        EXPECT_EQ(form.documentFileName(), path);
        EXPECT_EQ(form.lines().size(), 5u) << "the lines a new window starts with";
    } else {
        EXPECT_EQ(dialogs.texts(), QStringList{QString::fromStdString(name.message())});
        EXPECT_EQ(form.documentFileName(), remembered);
        EXPECT_EQ(form.lines(), kRemembered);
    }
    EXPECT_FALSE(form.isModified());
    // A zero timer fires when the event loop turns, so a tick within ten seconds shows that
    // nothing holds up the window's thread.
    bool ticked = false;
    QTimer::singleShot(0, &form, [&ticked] { ticked = true; });
    EXPECT_TRUE(QTest::qWaitFor([&ticked] { return ticked; }, 10000)) << "the window answers";
}

// Each entry is combined with each kind of special file, and the name joins both texts, "Drop"
// followed by that of the kind.
INSTANTIATE_TEST_SUITE_P(
    EveryEntry, NonRegularOpen,
    ::testing::Combine(::testing::Values(Entry::Drop, Entry::Recent, Entry::CommandLine,
                                         Entry::Remembered, Entry::OpenDialog),
                       ::testing::ValuesIn(kNonRegularKinds)),
    [](const ::testing::TestParamInfo<SpecialOpen> &row) {
        return std::string(entryText(std::get<0>(row.param))) +
               nonRegularText(std::get<1>(row.param));
    });

// Runs the test's own process as another user for a while: root writes any file, and the
// window's save has to be tried as the user who protected it.
class EffectiveUser
{
public:
    // Nothing changes unless the process starts as root. seteuid leaves the saved user alone,
    // which is what lets the destructor go back to 0.
    explicit EffectiveUser(uid_t uid) : m_root(::geteuid() == 0)
    {
        if (m_root)
            m_changed = ::seteuid(uid) == 0;
    }
    ~EffectiveUser()
    {
        if (m_changed)
            ::seteuid(0);
    }
    // A copy would restore root a second time, possibly while the first object still counts on the
    // other user.
    EffectiveUser(const EffectiveUser &) = delete;
    EffectiveUser &operator=(const EffectiveUser &) = delete;
    // False only when root failed to switch; an ordinary user is ready as it is.
    bool ready() const { return !m_root || m_changed; }

private:
    bool m_root;
    bool m_changed = false;
};

using ReadOnlyTarget = FormTest;

// Save and Save as leave a file of mode 444 as it is, in a folder that would let it be
// replaced, and keep the document unsaved.
TEST_F(ReadOnlyTarget, SavingOverItIsRefused)
{
    QTemporaryDir open;
    // A temporary folder admits its owner alone. Without this the other user would be stopped by
    // the folder, and the mode of the file would go untested.
    ASSERT_EQ(::chmod(QFile::encodeName(open.path()).constData(), 0777), 0);
    const QString target = open.filePath("protected.qeb");
    const std::string old = "00  13  Port 3\r\n";
    {
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(old.c_str());
    }
    ASSERT_TRUE(form.loadDocument(target));
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0444), 0);
    form.selectLastLine();
    click(form.AddBtn);
    ASSERT_TRUE(form.isModified());

    dialogs.clear();
    dialogs.fileNames = {target};
    {
        // The block ends the switch before the file is read back and the folder removed, also when
        // the assertion below leaves the test early.
        const EffectiveUser nobody(65534);
        ASSERT_TRUE(nobody.ready());
        click(form.SaveBtn);
        click(form.SaveAsBtn);
    }
    const QString refused = "Cannot create file \"" + target + "\". Permission denied.";
    EXPECT_EQ(dialogs.texts(), (QStringList{refused, refused}));
    EXPECT_TRUE(form.isModified());
    EXPECT_EQ(readBytes(target), old);
    // Hidden and system entries are listed too, so a temporary file left beside the target by a
    // refused save would be found.
    EXPECT_EQ(QDir(open.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList{"protected.qeb"});
}

} // namespace
} // namespace qeb::test
