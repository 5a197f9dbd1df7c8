// The main window: controls, layout, menus and the document commands.

#include "editor/mainwindow.h"

#include "uicommon/documentfiles.h"
#include "editor/filedrop.h"
#include "editor/accessiblenames.h"
#include "uicommon/selectorkeys.h"
#include "editor/commandtablearea.h"
#include "editor/grid/commandgrid.h"
#include "editor/history/listinghistory.h"
#include "editor/jumpgutter.h"
#include "editor/programchecker.h"
#include "editor/listingview.h"
#include "uicommon/glyphs.h"
#include "uicommon/messages.h"
#include "uicommon/owncolours.h"
#include "uicommon/placement.h"
#include "uicommon/screenroom.h"
#include "editor/portselector.h"
#include "editor/recentmenu.h"
#include "extras/aboutwindow.h"
#include "extras/examplesmenu.h"
#include "extras/worksheet.h"
#include "extras/helpwindow.h"
#include "extras/manual.h"
#include "core/programmingrun.h"
#include "logic/common.h"
#include "core/filenames.h"
#include "logic/instructionset.h"
#include "core/programfile.h"
#include "core/breakpoints.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <algorithm>

namespace qeb {

namespace {

// The document name standing for no file; the file name label shows it translated.
constexpr const char *kUnnamed = QT_TRANSLATE_NOOP("qeb::TForm1", "Unnamed");

const QColor kHintTextColour(0x80, 0x80, 0x80);

// Client-area geometry in pixels at the default font (FontScale fits it to the window's font).
// The top part is anchored to the top edge, the editor and
// the button rows to the bottom edge; the listing stretches in between.
constexpr int kLeft = 8;
constexpr int kFileButtonSize = 26;
constexpr int kFileButtonTop = 4;
constexpr int kSideButtonSize = 23;
constexpr int kSideButtonLeft = 290;
constexpr int kListingTop = 82;
constexpr int kListingWidth = 280;
// Room for the three buttons beside the listing and the help button under them.
constexpr int kMinListingHeight = 4 * kSideButtonSize + 8;
constexpr int kRowLabelHeight = 14;
// The listing's bottom edge lies this far above the client area's bottom, help text hidden.
constexpr int kListingBottomGap = 138;
constexpr int kHelpTextTopGap = 189; // Memo1's top above the bottom edge
constexpr int kHelpTextWidth = 305;
constexpr int kHelpTextHeight = 63;
constexpr int kInputBoxTopGap = 122;
constexpr int kInputBoxWidth = 305;
constexpr int kInputBoxHeight = 56;
constexpr int kInputRowTop = 24; // below the group's caption
constexpr int kButtonRowHeight = 26;
constexpr int kUpperButtonRowGap = 62; // top of Simulate, Push List, Start Programing
constexpr int kLowerButtonRowGap = 32; // top of Reset, S1, S2, Exit
constexpr int kExitButtonWidth = 82;
constexpr int kExitButtonRightGap = 6;
// StayOnTopBtn keeps this distance to the right edge: inside the wide window only.
constexpr int kStayOnTopWidth = 32;
constexpr int kStayOnTopHeight = 24;
constexpr int kStayOnTopRightGap = 675;
// The command table, right of the listing.
constexpr int kGridLeft = 320;
constexpr int kGridTop = 2;
constexpr int kGridHeight = 444;
constexpr int kGridRightGap = 4;
constexpr int kInitialOuterHeight = 540;
// Places of the controls that do not follow the window's size.
constexpr QRect kPortLabelPlace(124, 2, 150, 13);
constexpr QRect kPortSelectorPlace(124, 16, 72, 22);
constexpr QRect kStartPlace(200, 15, 60, 24);
constexpr QRect kSpeedLabelPlace(kLeft, 46, 86, 13);
constexpr QRect kSpeedSelectorPlace(96, 42, 192, 22);
constexpr QRect kFileNamePlace(kLeft, 67, kListingWidth, 13);
constexpr QRect kPanelPlace(kLeft, kListingTop, kListingWidth, 136);
constexpr QRect kHeadlinePlace(8, 6, 264, 16);
constexpr QRect kProgressPlace(8, 26, 264, 16);
constexpr QRect kCommandCaptionPlace(8, 52, 100, 14);
constexpr QRect kCommandDigitPlace(110, 52, 24, 14);
constexpr QRect kValueCaptionPlace(8, 70, 100, 14);
constexpr QRect kValueDigitPlace(110, 70, 24, 14);
constexpr QRect kWaitPlace(200, 52, 72, 14);
constexpr QRect kCompletedPlace(100, 98, 80, 26);
constexpr QRect kCommandSelectorPlace(6, kInputRowTop, 98, 22);
constexpr QRect kValueSelectorPlace(108, kInputRowTop, 118, 22);
constexpr int kBitBoxLeft = 160;
constexpr QSize kBitBoxSize(16, 18);
constexpr int kInputButtonLeft = 230;
constexpr QRect kUpdateLinePlace(kGridLeft + 2, kGridTop + kGridHeight + 4, 400, 17);
constexpr QRect kAddLinePlace(kGridLeft + 2, kGridTop + kGridHeight + 22, 400, 17);
constexpr QRect kHintOptionPlace(740, kGridTop + kGridHeight + 4, 140, 17);
// The button rows at the bottom: left edge and width; the rows' tops are the gaps above.
constexpr int kSimLeft = kLeft, kSimWidth = 84;
constexpr int kPushListLeft = 94, kPushListWidth = 86;
constexpr int kProgramLeft = 182, kProgramWidth = 131;
constexpr int kResetLeft = kLeft, kResetWidth = 72;
constexpr int kS1Left = 82, kS2Left = 140, kStepWidth = 56;

int innerWidth(int outerWidth)
{
    return outerWidth - 2 * kFrameWidth;
}

int innerHeight(int outerHeight)
{
    return outerHeight - 2 * kFrameWidth - kCaptionHeight;
}


template <typename W> W *named(W *widget, const char *objectName)
{
    widget->setObjectName(QLatin1String(objectName));
    return widget;
}

QToolButton *pictureButton(QWidget *parent, const char *objectName, const char *iconName,
                           const char *hint, bool flat)
{
    auto *button = named(new QToolButton(parent), objectName);
    button->setIcon(glyphIcon(iconName));
    button->setToolTip(TForm1::tr(hint));
    button->setAutoRaise(flat);
    return button;
}

QPushButton *captionButton(QWidget *parent, const char *objectName, const char *iconName,
                           const char *caption)
{
    auto *button = named(new QPushButton(glyphIcon(iconName), TForm1::tr(caption), parent), objectName);
    return button;
}

QLabel *label(QWidget *parent, const char *objectName, const char *text)
{
    return named(new QLabel(TForm1::tr(text), parent), objectName);
}

void makeSmallGrey(QLabel *label, bool bold)
{
    QFont font = FontScale::smaller(label->font());
    font.setBold(bold);
    label->setFont(font);
    setOwnTextColour(label, QPalette::WindowText, kHintTextColour);
}

void makeBold(QWidget *widget)
{
    QFont font = widget->font();
    font.setBold(true);
    widget->setFont(font);
}

QString nameOf(const QString &path)
{
    return decodeFileName(fileNamePart(encodeFileName(path)));
}

// The name the user sees: the file's name, or "Unnamed" in the user's language.
QString shownName(const QString &path)
{
    return path == QLatin1String(kUnnamed) ? TForm1::tr(kUnnamed) : nameOf(path);
}

// The key first, so every desktop shows and takes it, then what the platform adds.
QList<QKeySequence> keysWith(QKeyCombination key, QKeySequence::StandardKey standard)
{
    QList<QKeySequence> keys{QKeySequence(key)};
    for (const QKeySequence &platform : QKeySequence::keyBindings(standard)) {
        if (!keys.contains(platform))
            keys << platform;
    }
    return keys;
}

// A button's shortcut, shown in its tooltip as the caption and the key.
void giveShortcut(QPushButton *button, QKeyCombination key)
{
    button->setShortcut(QKeySequence(key));
    button->setToolTip(QStringLiteral("%1 (%2)").arg(
        button->text().trimmed(), button->shortcut().toString(QKeySequence::NativeText)));
}

} // namespace

TForm1::TForm1(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromLatin1(kAppTitle));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    createControls();
    nameControlsForScreenReaders(*this);
    openListsWithAltArrows(*this);
    m_history = new ListingHistory(
        m_document, [this] { return m_currentLine; },
        [this](int selected) { restoreSelection(selected); }, this);
    createMenus();
    placeControls();
    connectHandlers();
    FormCreate();

    m_document.load(initialListing());
    DoRowInfo();
    // A large desktop font on a small screen: the window keeps to the room its screen has.
    m_room = new ScreenRoom(this, QMargins(kFrameWidth, kFrameWidth + kCaptionHeight, kFrameWidth,
                                           kFrameWidth));
    connect(m_room, &ScreenRoom::changed, this, [this] { applyWindowWidth(m_wide); });
    applyWindowWidth(false);
    resize(width(), std::min(m_scale.px(innerHeight(kInitialOuterHeight)), m_room->room().height()));
    setupPort();
    setupCommandTable();
    setupSession();
    setupSimulator();
    setupSeries();
    // After the breakpoint margin: the check's marks stand left of it.
    m_checker = new ProgramChecker(ListBox1, this);
    Edit1->addSeparator();
    Edit1->addAction(m_checker->action());
    // A program file dropped on the window opens as Open does; a programming run refuses it.
    new FileDrop(
        this, [this] { return !isProgrammingRunActive(); },
        [this](const QString &path) { openProgram(path); });
}

TForm1::~TForm1()
{
    // What observes the document goes before it, which is a member and so outlives none of
    // the window's children.
    delete m_checker;
    delete m_history;
    delete m_breakpoints;
    delete ListBox1;
}

void TForm1::createControls()
{
    m_client = new QWidget(this);
    setCentralWidget(m_client);
    m_client->installEventFilter(this);
    QWidget *c = m_client;

    LoadBtn = pictureButton(c, "LoadBtn", "open", QT_TR_NOOP("Open programm"), true);
    NewBtn = pictureButton(c, "NewBtn", "new", QT_TR_NOOP("New programm"), true);
    SaveBtn = pictureButton(c, "SaveBtn", "save", QT_TR_NOOP("Save"), true);
    SaveAsBtn = pictureButton(c, "SaveAsBtn", "saveas", QT_TR_NOOP("Save as..."), true);
    SaveBtn->setEnabled(false);
    StayOnTopBtn =
        pictureButton(c, "StayOnTopBtn", "pin0", QT_TR_NOOP("Keep RA QEB-Programmer on top"), true);

    Label5 = label(c, "Label5", QT_TR_NOOP("Communication Device"));
    CBCOMPort = named(new PortSelector(c), "CBCOMPort");
    for (int port = 1; port <= 9; ++port)
        CBCOMPort->addItem(QStringLiteral("COM%1").arg(port));
    CBCOMPort->setCurrentIndex(1);
    StartBtn = named(new QPushButton(tr("Start"), c), "StartBtn");
    makeBold(StartBtn);

    Label4 = label(c, "Label4", QT_TR_NOOP("Transfer Speed"));
    CBTransSpeed = named(new QComboBox(c), "CBTransSpeed");
    for (const char *speed : kTransferSpeedItems)
        CBTransSpeed->addItem(QCoreApplication::translate("qeb::TransferSpeed", speed));
    CBTransSpeed->setCurrentIndex(0);

    LFileName = label(c, "LFileName", "");
    makeSmallGrey(LFileName, false);

    ListBox1 = named(new ListingView(m_document, c), "ListBox1");
    new JumpGutter(ListBox1);
    LRowInfo = label(c, "LRowInfo", "");
    makeSmallGrey(LRowInfo, false);
    RemoveBtn =
        pictureButton(c, "RemoveBtn", "remove", QT_TR_NOOP("Remove selected code line"), false);
    UpBtn = pictureButton(c, "UpBtn", "up", QT_TR_NOOP("Move code line up"), false);
    DownBtn = pictureButton(c, "DownBtn", "down", QT_TR_NOOP("Move code line down"), false);
    for (QToolButton *button : {RemoveBtn, UpBtn, DownBtn})
        button->setEnabled(false);
    ComInfoBtn =
        pictureButton(c, "ComInfoBtn", "help", QT_TR_NOOP("Show command info (German)"), false);

    Memo1 = named(new QPlainTextEdit(c), "Memo1");
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->hide();

    Panel1 = named(new QWidget(c), "Panel1");
    Panel1->setAutoFillBackground(true);
    // The information background, also after a change of the desktop's theme.
    OwnColours::of(Panel1).set(QPalette::Window, [](const QWidget &) {
        return QApplication::palette().color(QPalette::ToolTipBase);
    });
    // Dark themes often keep light tooltips: their text colour goes with their background.
    OwnColours::of(Panel1).set(QPalette::WindowText, [](const QWidget &) {
        const QPalette theme = QApplication::palette();
        return theme.color(isDarkPalette(theme) ? QPalette::ToolTipText : QPalette::WindowText);
    });
    Label3 = label(Panel1, "Label3", QT_TR_NOOP("Programing..."));
    makeBold(Label3);
    ProgressBar = named(new QProgressBar(Panel1), "ProgressBar");
    ProgressBar->setTextVisible(false);
    Label1 = label(Panel1, "Label1", QT_TR_NOOP("Write command:"));
    LC = label(Panel1, "LC", "-");
    Label2 = label(Panel1, "Label2", QT_TR_NOOP("Write value:"));
    LV = label(Panel1, "LV", "-");
    LWait = label(Panel1, "LWait", QT_TR_NOOP("Wait..."));
    for (QLabel *small : {Label1, LC, Label2, LV, LWait})
        makeSmallGrey(small, true);
    CompletedBtn = named(new QPushButton(tr("OK"), Panel1), "CompletedBtn");
    Panel1->hide();

    InputBox = named(new QGroupBox(tr(" Programming Inputs "), c), "InputBox");
    CommandBox = named(new QComboBox(InputBox), "CommandBox");
    for (const std::string &item : commandSelectorItems())
        CommandBox->addItem(QString::fromLatin1(item.data(), static_cast<qsizetype>(item.size())));
    CommandBox->setCurrentIndex(-1);
    ValueBox = named(new QComboBox(InputBox), "ValueBox");
    makeBold(CommandBox);
    makeBold(ValueBox);
    CB1 = named(new QCheckBox(InputBox), "CB1");
    CB2 = named(new QCheckBox(InputBox), "CB2");
    CB3 = named(new QCheckBox(InputBox), "CB3");
    CB4 = named(new QCheckBox(InputBox), "CB4");
    for (QCheckBox *box : {CB1, CB2, CB3, CB4})
        box->hide();
    ReplaceBtn = pictureButton(InputBox, "ReplaceBtn", "replace",
                               QT_TR_NOOP("Write/Replace current code line"), false);
    AddBtn = pictureButton(InputBox, "AddBtn", "add",
                           QT_TR_NOOP("Add new code line with selected command"), false);
    CommandGridBtn =
        pictureButton(InputBox, "CommandGridBtn", "grid", QT_TR_NOOP("Show command table"), false);
    ReplaceBtn->setEnabled(false);
    AddBtn->setEnabled(false);

    SimBtn = captionButton(c, "SimBtn", "simulate", QT_TR_NOOP("Simulate"));
    TextBtn = captionButton(c, "TextBtn", "pushlist", QT_TR_NOOP("Push List"));
    ProgBtn = captionButton(c, "ProgBtn", "program", QT_TR_NOOP(" Start Programing"));
    ResetBtn = captionButton(c, "ResetBtn", "reset", QT_TR_NOOP("  Reset"));
    S1Btn = captionButton(c, "S1Btn", "s1", "  S1");
    S2Btn = captionButton(c, "S2Btn", "s2", "  S2");
    ExitBtn = captionButton(c, "ExitBtn", "exit", QT_TR_NOOP("   Exit"));

    auto *grid = named(new CommandGrid, "StringGrid1");
    StringGrid1 = grid;
    m_tableArea = new CommandTableArea(grid, c);
    RBUpdateLine = named(
        new QRadioButton(tr("Update current line on double click in command grid"), c),
        "RBUpdateLine");
    RBAddLine =
        named(new QRadioButton(tr("Add new line (see also right mouse button)"), c),
              "RBAddLine");
    CBHint = named(new QCheckBox(tr("Don't show hint"), c), "CBHint");
}

void TForm1::placeControls()
{
    using Slot = FontScale::Slot;
    FontScale &scale = m_scale;
    // The command table's cells may need more than the font alone; the window scales with them.
    auto *grid = static_cast<CommandGrid *>(StringGrid1);
    scale.atLeast(grid->scale());
    grid->setScale(scale.factor());
    scale.scaleIcons(m_client);

    int x = kLeft;
    for (QToolButton *button : {LoadBtn, NewBtn, SaveBtn, SaveAsBtn}) {
        scale.place(button, QRect(x, kFileButtonTop, kFileButtonSize, kFileButtonSize));
        x += kFileButtonSize + 2;
    }
    // The narrow part's rows end this far left of its right edge, at the default font.
    const int narrowEnd = innerWidth(kNarrowOuterWidth) - kExitButtonRightGap;
    const auto beyond = [&scale](int rowEnd, int designEnd) {
        return std::max(0, rowEnd - scale.px(designEnd));
    };
    int grown = beyond(scale.placeRow({{Label5, kPortLabelPlace}}), narrowEnd);
    grown = std::max(grown, beyond(scale.placeRow({{CBCOMPort, kPortSelectorPlace},
                                                   {StartBtn, kStartPlace}}),
                                   narrowEnd));
    grown = std::max(grown, beyond(scale.placeRow({{Label4, kSpeedLabelPlace},
                                                   {CBTransSpeed, kSpeedSelectorPlace, true}}),
                                   narrowEnd));
    scale.place(LFileName, kFileNamePlace);

    // The progress panel lies over the listing: where its texts widen it, the listing and the
    // buttons beside it make room.
    const int panelEnd = kListingWidth - kHeadlinePlace.left();
    m_listingGrowth = 0;
    for (const std::vector<Slot> &row : std::vector<std::vector<Slot>>{
             {{Label3, kHeadlinePlace}},
             {{ProgressBar, kProgressPlace}},
             {{Label1, kCommandCaptionPlace}, {LC, kCommandDigitPlace}, {LWait, kWaitPlace}},
             {{Label2, kValueCaptionPlace}, {LV, kValueDigitPlace}},
             {{CompletedBtn, kCompletedPlace}}})
        m_listingGrowth = std::max(m_listingGrowth, beyond(scale.placeRow(row), panelEnd));
    QRect panel = scale.rect(kPanelPlace);
    panel.setWidth(panel.width() + m_listingGrowth);
    Panel1->setGeometry(panel);
    int y = kListingTop;
    for (QToolButton *button : {RemoveBtn, UpBtn, DownBtn}) {
        scale.place(button, QRect(kSideButtonLeft, y, kSideButtonSize, kSideButtonSize));
        button->move(button->x() + m_listingGrowth, button->y());
        y += kSideButtonSize + 1;
    }
    ComInfoBtn->resize(scale.size(QSize(kSideButtonSize, kSideButtonSize)));
    grown = std::max(grown, m_listingGrowth);

    m_inputGrowth = beyond(
        scale.placeRow({{InputBox, QRect(kLeft, 0, kInputBoxWidth, kInputBoxHeight)}}),
        kLeft + kInputBoxWidth);
    grown = std::max(grown, m_inputGrowth);
    scale.place(CommandBox, kCommandSelectorPlace);
    scale.place(ValueBox, kValueSelectorPlace);
    x = kBitBoxLeft;
    for (QCheckBox *box : {CB1, CB2, CB3, CB4}) {
        scale.place(box, QRect(QPoint(x, kInputRowTop + 2), kBitBoxSize));
        x += kBitBoxSize.width();
    }
    x = kInputButtonLeft;
    for (QToolButton *button : {ReplaceBtn, AddBtn, CommandGridBtn}) {
        scale.place(button, QRect(x, kInputRowTop - 1, kSideButtonSize, kSideButtonSize));
        x += kSideButtonSize + 1;
    }

    // The button rows at the bottom; Exit keeps to the right edge, right of S2.
    m_bottomPlaces.clear();
    const auto bottomRow = [&](const std::vector<Slot> &items, int gap) {
        const std::vector<QRect> places = scale.row(items);
        for (std::size_t i = 0; i < items.size(); ++i) {
            QRect place = places[i];
            place.moveTop(scale.px(gap));
            m_bottomPlaces.push_back({items[i].control, place});
        }
        return FontScale::end(places);
    };
    const int programEnd =
        bottomRow({{SimBtn, QRect(kSimLeft, 0, kSimWidth, kButtonRowHeight)},
                   {TextBtn, QRect(kPushListLeft, 0, kPushListWidth, kButtonRowHeight)},
                   {ProgBtn, QRect(kProgramLeft, 0, kProgramWidth, kButtonRowHeight)}},
                  kUpperButtonRowGap);
    grown = std::max(grown, beyond(programEnd, narrowEnd));
    const int stepsEnd =
        bottomRow({{ResetBtn, QRect(kResetLeft, 0, kResetWidth, kButtonRowHeight)},
                   {S1Btn, QRect(kS1Left, 0, kStepWidth, kButtonRowHeight)},
                   {S2Btn, QRect(kS2Left, 0, kStepWidth, kButtonRowHeight)}},
                  kLowerButtonRowGap);
    m_exitWidth = std::max(scale.px(kExitButtonWidth), FontScale::textRoom(ExitBtn).width());
    const int exitLeft = scale.px(narrowEnd) - m_exitWidth;
    grown = std::max(grown, stepsEnd + scale.px(kS2Left - kS1Left - kStepWidth) - exitLeft);
    m_narrowGrowth = grown;

    // Right of the narrow part: the command table and its options.
    m_tableArea->move(scale.px(kGridLeft) + grown, scale.px(kGridTop));
    // The options lie beside Exit at the window's least height: they end left of it, and where
    // a longer text needs more, the wide window grows.
    const int optionsEnd = scale.px(innerWidth(kWideOuterWidth) - kExitButtonRightGap) -
                           m_exitWidth - scale.px(kGridRightGap);
    m_wideGrowth = 0;
    m_optionPlaces.clear();
    for (const std::vector<Slot> &row : std::vector<std::vector<Slot>>{
             {{RBUpdateLine, kUpdateLinePlace}, {CBHint, kHintOptionPlace}},
             {{RBAddLine, kAddLinePlace}}}) {
        m_wideGrowth = std::max(m_wideGrowth, scale.placeRow(row) - optionsEnd);
        for (const Slot &slot : row) {
            slot.control->move(slot.control->x() + grown, slot.control->y());
            m_optionPlaces.push_back({slot.control, slot.control->geometry()});
        }
    }
}

void TForm1::createMenus()
{
    const auto action = [this](QMenu *menu, const char *objectName, const char *text) {
        QAction *item = menu->addAction(tr(text));
        item->setObjectName(QLatin1String(objectName));
        return item;
    };
    // The ampersands give the menus access keys (Alt+F, E, V, H); they are not shown.
    File1 = named(menuBar()->addMenu(tr("&File")), "File1");
    Open1 = action(File1, "Open1", QT_TR_NOOP("Open..."));
    New1 = action(File1, "New1", QT_TR_NOOP("New"));
    Save1 = action(File1, "Save1", QT_TR_NOOP("Save"));
    Saveas1 = action(File1, "Saveas1", QT_TR_NOOP("Save as..."));
    File1->addSeparator();
    m_recent = new RecentProgramsMenu(File1);
    File1->addMenu(m_recent);
    m_examples = new ExamplesMenu(File1);
    File1->addMenu(m_examples);
    File1->addSeparator();
    Exit1 = action(File1, "Exit1", QT_TR_NOOP("Exit"));
    m_worksheet = new WorksheetMenu(File1, Exit1, [this] {
        return WorksheetSource{LFileName->text(), programPath(), lines()};
    }, this);
    Open1->setShortcut(QKeySequence::Open);
    New1->setShortcut(QKeySequence::New);
    Save1->setShortcut(QKeySequence::Save);
    Saveas1->setShortcuts(keysWith(Qt::CTRL | Qt::SHIFT | Qt::Key_S, QKeySequence::SaveAs));
    Exit1->setShortcuts(keysWith(Qt::CTRL | Qt::Key_Q, QKeySequence::Quit));
    Save1->setEnabled(false);

    Edit1 = named(menuBar()->addMenu(tr("&Edit")), "Edit1");
    Edit1->addAction(m_history->undoAction());
    Edit1->addAction(m_history->redoAction());
    Edit1->addSeparator();
    Add1 = action(Edit1, "Add1", QT_TR_NOOP("Add selected command"));
    Replace1 = action(Edit1, "Replace1", QT_TR_NOOP("Replace code line"));
    Remove1 = action(Edit1, "Remove1", QT_TR_NOOP("Remove code line"));
    Edit1->addSeparator();
    Up1 = action(Edit1, "Up1", QT_TR_NOOP("Move line up"));
    Down1 = action(Edit1, "Down1", QT_TR_NOOP("Move line down"));
    Add1->setShortcut(QKeySequence(Qt::Key_Insert));
    Replace1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    Remove1->setShortcut(QKeySequence(Qt::Key_Delete));
    // Delete belongs to the listing: in any other control the key does what it does there, and
    // a line must never vanish from a listing the user is not looking at.
    Remove1->setShortcutContext(Qt::WidgetShortcut);
    ListBox1->addAction(Remove1);
    Up1->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Up));
    Down1->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Down));
    // Alt+Up and Alt+Down open a focused selector's list; lines move only in the listing.
    for (QAction *move : {Up1, Down1}) {
        move->setShortcutContext(Qt::WidgetShortcut);
        ListBox1->addAction(move);
    }
    m_history->redoAction()->setShortcuts(keysWith(Qt::CTRL | Qt::Key_Y, QKeySequence::Redo));
    for (QAction *item : {Add1, Replace1, Remove1, Up1, Down1})
        item->setEnabled(false);

    View1 = named(menuBar()->addMenu(tr("&View")), "View1");
    Info1 = action(View1, "Info1", QT_TR_NOOP("Show command info"));
    Showcommandtable1 = action(View1, "Showcommandtable1", QT_TR_NOOP("Show command table"));
    About1 = action(View1, "About1", QT_TR_NOOP("About..."));
    Info1->setCheckable(true);
    Showcommandtable1->setCheckable(true);

    Help1 = named(menuBar()->addMenu(tr("&Help")), "Help1");
    Manual1 = action(Help1, "Manual1", QT_TR_NOOP("User manual"));
    Reference1 = action(Help1, "Reference1", QT_TR_NOOP("Instruction reference"));
    Help1->addSeparator();
    About2 = action(Help1, "About2", QT_TR_NOOP("About..."));
    Manual1->setShortcuts(keysWith(Qt::Key_F1, QKeySequence::HelpContents));

    giveShortcut(SimBtn, Qt::Key_F5);
    giveShortcut(ProgBtn, Qt::CTRL | Qt::Key_U);
}

void TForm1::connectHandlers()
{
    const auto onClick = [this](auto *source, void (TForm1::*handler)()) {
        if constexpr (std::is_same_v<std::remove_pointer_t<decltype(source)>, QAction>)
            connect(source, &QAction::triggered, this, handler);
        else
            connect(source, &QAbstractButton::clicked, this, handler);
    };
    onClick(LoadBtn, &TForm1::LoadBtnClick);
    onClick(Open1, &TForm1::LoadBtnClick);
    onClick(NewBtn, &TForm1::NewBtnClick);
    onClick(New1, &TForm1::NewBtnClick);
    onClick(SaveBtn, &TForm1::SaveBtnClick);
    onClick(Save1, &TForm1::SaveBtnClick);
    onClick(SaveAsBtn, &TForm1::SaveAsBtnClick);
    onClick(Saveas1, &TForm1::SaveAsBtnClick);
    onClick(ExitBtn, &TForm1::ExitBtnClick);
    onClick(Exit1, &TForm1::ExitBtnClick);

    onClick(AddBtn, &TForm1::AddBtnClick);
    onClick(Add1, &TForm1::AddBtnClick);
    onClick(ReplaceBtn, &TForm1::ReplaceBtnClick);
    onClick(Replace1, &TForm1::ReplaceBtnClick);
    onClick(RemoveBtn, &TForm1::RemoveBtnClick);
    onClick(Remove1, &TForm1::RemoveBtnClick);
    onClick(UpBtn, &TForm1::UpBtnClick);
    onClick(Up1, &TForm1::UpBtnClick);
    onClick(DownBtn, &TForm1::DownBtnClick);
    onClick(Down1, &TForm1::DownBtnClick);
    for (QCheckBox *box : {CB1, CB2, CB3, CB4})
        onClick(box, &TForm1::CB1MouseUp);

    connect(CommandBox, &QComboBox::activated, this,
            [this] { CommandBoxChange(ChangeOrigin::Editor); });
    connect(ValueBox, &QComboBox::activated, this,
            [this] { ValueBoxChange(ChangeOrigin::Editor); });
    connect(ListBox1, &ListingView::userSelected, this, &TForm1::ListBox1Click);
    connect(m_history, &ListingHistory::savedStateChanged, this,
            [this](bool saved) { setModified(!saved); });
    connect(m_recent, &RecentProgramsMenu::programChosen, this, &TForm1::openProgram);
    connect(m_examples, &ExamplesMenu::exampleChosen, this, &TForm1::openExample);
    m_help = new HelpWindow(this);
    connect(Manual1, &QAction::triggered, m_help, [this] { m_help->showPage(kManualStartPage); });
    connect(Reference1, &QAction::triggered, m_help,
            [this] { m_help->showPage(kManualInstructionPage); });
}

void TForm1::FormCreate()
{
    m_fileName = QString::fromLatin1(kUnnamed);
    m_modified = false;
    LFileName->setText(tr(kUnnamed));
    m_listingBottomGap = m_scale.px(kListingBottomGap);
}

void TForm1::applyWindowWidth(bool commandTableShown)
{
    m_wide = commandTableShown;
    const int narrow = m_scale.px(innerWidth(kNarrowOuterWidth)) + m_narrowGrowth;
    // The wide window holds the command table, whose cells may have grown beyond the factor.
    const int wide = std::max(narrow - m_scale.px(innerWidth(kNarrowOuterWidth)) +
                                  m_scale.px(innerWidth(kWideOuterWidth)) + m_wideGrowth,
                              m_tableArea->x() + StringGrid1->sizeHint().width() +
                                  m_scale.px(kGridRightGap));
    // On a screen narrower than that the table scrolls inside the window.
    const int before = width();
    setFixedWidth(commandTableShown ? std::max(narrow, std::min(wide, m_room->room().width()))
                                    : narrow);
    updateMinimumHeight();
    // Grown wider near the screen's right edge, the window moves left to stay whole; a window
    // the user is dragging to another screen is left to the user.
    if (isVisible() && width() > before)
        keepOnScreen(this);
}

int TForm1::listingNeeds() const
{
    return menuBar()->sizeHint().height() + m_scale.px(kListingTop + kMinListingHeight) +
           m_listingBottomGap;
}

int TForm1::helpCanGive() const
{
    if (!commandInfoShown())
        return 0;
    const int twoLines = 2 * Memo1->fontMetrics().lineSpacing() + 2 * Memo1->frameWidth() +
                         2 * static_cast<int>(Memo1->document()->documentMargin());
    return std::max(0, m_scale.px(kHelpTextHeight) - twoLines);
}

int TForm1::designLeastHeight() const
{
    // The narrow window with the help text shown would squeeze the listing below its buttons.
    return std::max(m_scale.px(innerHeight(m_wide ? kWideMinOuterHeight : kNarrowMinOuterHeight)),
                    listingNeeds());
}

void TForm1::updateMinimumHeight()
{
    const int design = designLeastHeight();
    // On a screen with less room the command table scrolls and the help text gives up lines,
    // down to the narrow part's own least height and two lines of help.
    const int least = std::max(m_scale.px(innerHeight(kNarrowMinOuterHeight)),
                               listingNeeds() - helpCanGive());
    setMinimumHeight(design <= m_room->room().height() ? design : std::min(design, least));
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_client && event->type() == QEvent::Resize)
        FormResize();
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::FormResize()
{
    const int w = m_client->width();
    const int h = m_client->height();
    const int listingTop = m_scale.px(kListingTop);
    // Below its least height the window is on a small screen: the help text gives up lines.
    const int helpShort = std::clamp(listingNeeds() - height(), 0, helpCanGive());
    const QRect listing = m_scale.rect(QRect(kLeft, kListingTop, kListingWidth, 0));
    ListBox1->setGeometry(listing.left(), listingTop, listing.width() + m_listingGrowth,
                          std::max(0, h - m_listingBottomGap + helpShort - listingTop));
    QRect help = m_scale.rect(QRect(kLeft, 0, kHelpTextWidth, kHelpTextHeight));
    help.setWidth(help.width() + m_inputGrowth);
    help.moveTop(h - m_scale.px(kHelpTextTopGap));
    help.setTop(help.top() + helpShort);
    Memo1->setGeometry(help);
    InputBox->move(m_scale.px(kLeft), h - m_scale.px(kInputBoxTopGap));

    for (const BottomPlace &bottom : m_bottomPlaces)
        bottom.control->setGeometry(QRect(QPoint(bottom.place.left(), h - bottom.place.top()),
                                          bottom.place.size()));
    ExitBtn->setGeometry(w - m_scale.px(kExitButtonRightGap) - m_exitWidth,
                         h - m_scale.px(kLowerButtonRowGap), m_exitWidth,
                         m_scale.px(kButtonRowHeight));

    // The pin belongs to the wide window, left of the command table; the narrow one ends
    // before it.
    const QSize pin = m_scale.size(QSize(kStayOnTopWidth, kStayOnTopHeight));
    const int pinGap = kGridLeft - (innerWidth(kWideOuterWidth) - kStayOnTopRightGap);
    const int pinRight = m_wide ? m_tableArea->x() - m_scale.px(pinGap)
                                : w - m_scale.px(kStayOnTopRightGap);
    StayOnTopBtn->setGeometry(pinRight - pin.width(), m_scale.px(kFileButtonTop), pin.width(),
                              pin.height());
    // The narrow window ends left of the table, which is then left without width; the wide
    // one on a small screen shows what room it has, its options moving up with the table.
    // Where the window is narrower than the table, the options' first row would reach under
    // Exit: "Don't show hint" goes to a row of its own.
    const QRect &update = m_optionPlaces.front().place;
    const QRect &add = m_optionPlaces.back().place;
    const int optionsRight = std::max_element(m_optionPlaces.begin(), m_optionPlaces.end(),
                                              [](const BottomPlace &a, const BottomPlace &b) {
                                                  return a.place.right() < b.place.right();
                                              })->place.right();
    const bool stacked = m_wide && optionsRight >= ExitBtn->x() - m_scale.px(kGridRightGap);
    const int rowPitch = add.top() - update.top();
    const int tableShort =
        m_wide ? std::max(0, m_scale.px(innerHeight(kWideMinOuterHeight)) +
                                 (stacked ? rowPitch : 0) - height())
               : 0;
    m_tableArea->fit(m_tableArea->pos(),
                     QSize(w - m_tableArea->x() - m_scale.px(kGridRightGap),
                           StringGrid1->sizeHint().height() - tableShort));
    for (const BottomPlace &option : m_optionPlaces) {
        QRect place = option.place;
        if (stacked && option.control == CBHint)
            place.moveTopLeft(QPoint(update.left(), add.top() + rowPitch));
        place.translate(0, -tableShort);
        // Beside Exit an option ends left of it; a row above Exit may reach the window's edge.
        if (stacked) {
            const bool besideExit = place.bottom() >= ExitBtn->y();
            place.setRight(std::min(place.right(), (besideExit ? ExitBtn->x() : w) -
                                                       m_scale.px(kGridRightGap) - 1));
        }
        option.control->setGeometry(place);
    }
    DoRowPos();
}

void TForm1::changeListingHeight(int delta)
{
    m_listingBottomGap -= delta;
    updateMinimumHeight();
    FormResize();
}

void TForm1::DoRowPos()
{
    const QRect list = ListBox1->geometry();
    LRowInfo->setGeometry(list.left(), list.top() + list.height(), list.width(),
                          std::max(m_scale.px(kRowLabelHeight), LRowInfo->fontMetrics().height()));
    ComInfoBtn->move(m_scale.px(kSideButtonLeft) + m_listingGrowth,
                     list.top() + list.height() - ComInfoBtn->height() + 1);
}

void TForm1::restoreSelection(int selected)
{
    // The editor's unwritten change belonged to the state just left, as with Remove.
    setPendingEdit(false);
    selectLine(selected);
    ListBox1Click();
}

int TForm1::selectedLine() const
{
    return ListBox1->selectedRow();
}

void TForm1::selectLine(int index)
{
    ListBox1->selectRow(index);
}

void TForm1::selectLastLine()
{
    m_currentLine = m_document.count() - 1;
    selectLine(m_currentLine);
    ListBox1Click();
}

void TForm1::setModified(bool modified)
{
    m_modified = modified;
    SaveBtn->setEnabled(modified && m_documentCommandsEnabled);
    Save1->setEnabled(SaveBtn->isEnabled());
}

void TForm1::setDocumentCommandsEnabled(bool enabled)
{
    m_documentCommandsEnabled = enabled;
    for (QToolButton *button : {LoadBtn, NewBtn, SaveAsBtn})
        button->setEnabled(enabled);
    for (QAction *item : {Open1, New1, Saveas1, m_recent->menuAction()})
        item->setEnabled(enabled);
    setModified(m_modified);
}

void TForm1::setDocumentName(const QString &path)
{
    m_fileName = path;
    LFileName->setText(shownName(path));
}

bool TForm1::loadDocument(const QString &path)
{
    Lines read;
    if (!readProgramFileOrReport(path, read))
        return false;
    adoptProgram(std::move(read), path);
    return true;
}

void TForm1::adoptProgram(Lines lines, const QString &path)
{
    // Dropped before the refresh below, which would write it into the new listing.
    setPendingEdit(false);
    // A new listing: no breakpoints either.
    m_document.load(std::move(lines));
    setDocumentName(path);
    setModified(false);
    selectLastLine();
    m_history->startFresh();
}

bool TForm1::openDocument(const QString &path)
{
    if (!loadDocument(path))
        return false;
    m_checker->checkOpened();
    return true;
}

bool TForm1::askToSaveChanges()
{
    if (!m_modified)
        return true;
    const int answer = ShowSoundMessage(tr("Save changes to \"%1\"").arg(shownName(m_fileName)),
                                        QString::fromLatin1(kSaveQuestionCaption),
                                        MsgKind::Information, MbYes | MbNo | MbCancel);
    if (answer == kResultNo)
        return true;
    if (answer != kResultYes)
        return false;
    // A cancelled Save as dialog abandons the command too: the changes are still unsaved.
    return save() == SaveResult::Saved;
}

bool TForm1::writeDocument(const QString &path)
{
    return writeTextFileOrReport(path, m_document.lines());
}

TForm1::SaveResult TForm1::save()
{
    if (m_fileName != QLatin1String(kUnnamed) && isRegularFile(encodeFileName(m_fileName))) {
        if (!writeDocument(m_fileName))
            return SaveResult::Failed;
        setModified(false);
        m_history->markSaved();
        m_recent->add(m_fileName);
        return SaveResult::Saved;
    }
    return saveAs();
}

TForm1::SaveResult TForm1::saveAs()
{
    const QString chosen = userDialogs().saveFileName(
        this, QString::fromLatin1(kProgramFileFilter), documentFolder());
    if (chosen.isEmpty())
        return SaveResult::Cancelled;
    const QString path = decodeFileName(saveAsFinalName(encodeFileName(chosen)));
    // The dialog asked about the name as typed; the extension may have changed since.
    if (path != chosen && fileExists(encodeFileName(path))) {
        const int answer =
            ShowSoundMessage(tr("%1 already exists.\nDo you want to replace it?").arg(nameOf(path)),
                             QString::fromLatin1(kAppTitle), MsgKind::Information, MbYes | MbNo);
        if (answer != kResultYes)
            return SaveResult::Cancelled;
    }
    if (!writeDocument(path))
        return SaveResult::Failed;
    setDocumentName(path);
    setModified(false);
    m_history->markSaved();
    m_recent->add(path);
    return SaveResult::Saved;
}

void TForm1::NewBtnClick()
{
    if (!askToSaveChanges())
        return;
    setPendingEdit(false);
    setModified(false);
    setDocumentName(QString::fromLatin1(kUnnamed));
    m_document.load({});
    CommandBox->setCurrentIndex(-1);
    ValueBox->setCurrentIndex(-1);
    // With no command the bit boxes are out of reach.
    setBitBoxesShown(false);
    ListBox1Click();
    m_history->startFresh();
}

void TForm1::LoadBtnClick()
{
    if (!askToSaveChanges())
        return;
    const QString path =
        userDialogs().openFileName(this, QString::fromLatin1(kProgramFileFilter), documentFolder());
    if (path.isEmpty())
        return;
    if (openDocument(path))
        m_recent->add(path);
}

void TForm1::openProgram(const QString &path)
{
    if (!askToSaveChanges())
        return;
    if (openDocument(path))
        m_recent->add(path);
    else if (!isRegularFile(encodeFileName(path)))
        m_recent->remove(path);
}

void TForm1::openExample(const QString &path, const QString &title)
{
    if (!askToSaveChanges() || !loadDocument(path))
        return;
    setDocumentName(QString::fromLatin1(kUnnamed));
    // Still no file of the user's, but which example it started from.
    LFileName->setText(tr("%1 – example: %2").arg(shownName(m_fileName), title));
}

QString TForm1::programPath() const
{
    return m_fileName == QLatin1String(kUnnamed) ? QString() : m_fileName;
}

QString TForm1::documentFolder() const
{
    if (m_fileName == QLatin1String(kUnnamed))
        return {};
    const QFileInfo file(m_fileName);
    return file.absoluteDir().exists() ? file.absolutePath() : QString();
}

void TForm1::SaveBtnClick()
{
    save();
}

void TForm1::SaveAsBtnClick()
{
    saveAs();
}

void TForm1::ExitBtnClick()
{
    close();
}

bool TForm1::FormCloseQuery()
{
    return askToSaveChanges();
}

void TForm1::closeEvent(QCloseEvent *event)
{
    if (FormCloseQuery()) {
        FormClose();
        event->accept();
    } else {
        event->ignore();
    }
}

} // namespace qeb
