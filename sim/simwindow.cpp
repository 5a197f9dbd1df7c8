/*
 * Drives a simulator dialog: it lays out lamps, variable labels, input boxes and run controls, and
 * passes the user's actions to a SimRun that works on the dialog's machine. Inputs are read back
 * from the dialog through inputLow, buttonPressed and analogValue. The run answers by signals, on
 * which the dialog refreshes the lamps, the pause mark, the status bar and the timeline. The
 * window has a fixed size that placeBottom recomputes when the read-out or the timeline opens, and
 * m_placing and m_placedAt tell its own moves from the user's, which alone are stored.
 */
#include "sim/simwindow.h"

#include "uicommon/messages.h"
#include "uicommon/owncolours.h"
#include "model/settingsstore.h"
#include "uicommon/placement.h"
#include "uicommon/standardicons.h"
#include "uicommon/screenroom.h"
#include "uicommon/selectorkeys.h"
#include "model/listing.h"
#include "sim/simrun.h"
#include "sim/simtimeline.h"
#include "sim/vcd.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QTimer>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QWindow>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>

#include <QKeySequence>
#include <QScreen>
#include <QShortcut>

#include <algorithm>

namespace qeb {
namespace {

// A push button that holds its box checked while any mouse button holds it down.
class HoldButton final : public QPushButton
{
public:
    HoldButton(QCheckBox *box, QWidget *parent) : QPushButton(parent), m_box(box) {}

protected:
    void mousePressEvent(QMouseEvent *) override
    {
        // The base class is not called: it would react to the left button only, so the pressed
        // look is set by hand.
        setDown(true);
        m_box->setChecked(true);
    }
    // Qt delivers the second press of a quick pair as a double click; it has to hold the box as
    // well.
    void mouseDoubleClickEvent(QMouseEvent *event) override { mousePressEvent(event); }
    void mouseReleaseEvent(QMouseEvent *) override
    {
        setDown(false);
        m_box->setChecked(false);
    }

private:
    // Not owned: the dialog is the parent of both the box and this button.
    QCheckBox *m_box;
};

constexpr const char *kCaption =
    QT_TRANSLATE_NOOP("qeb::TFormSim", "Simulate - experimental, no error trapping!");
// Size at the design font with nothing opened below. The last 20 of the 173 belong to the status
// bar, so the controls have the room down to 153; the lowest of them, the Timeline button, ends at
// 129 + 22 = 151.
constexpr QSize kClientSize(417, 173);
constexpr int kStatusBarHeight = 20;
constexpr int kStatusGap = 8;

constexpr QColor kHeadingColour(192, 192, 192);
constexpr QColor kSmallLabelColour(128, 128, 128);
constexpr QColor kLampRim(64, 64, 64);

// Places of the controls in the client area.
constexpr QRect kPwmHeading(6, 4, 40, 16);
constexpr QRect kPwmLamp(10, 26, 32, 32);
constexpr QRect kPwmLabel(6, 60, 40, 14);
constexpr QRect kOutputHeading(52, 4, 108, 16);
constexpr int kOutputLeft = 56;
// With four outputs Out3 stands at x = 56 and Out0 at 56 + 3 * 26 = 134, which ends at 156, within
// the heading's right edge at 160.
constexpr int kOutputPitch = 26;
constexpr int kOutputCaptionTop = 22;
constexpr int kOutputLampTop = 38;
constexpr int kOutputLampSize = 22;
constexpr QRect kVariableHeading(52, 68, 108, 16);
constexpr int kVariableLeft = 56;
constexpr int kVariablePitchX = 54;
constexpr int kVariableTop = 88;
constexpr int kVariablePitchY = 22;
constexpr int kVariableCaptionWidth = 26;
constexpr int kVariableValueWidth = 26;
constexpr QRect kInputHeading(166, 4, 144, 16);
constexpr QRect kInValue(262, 4, 44, 16);
constexpr int kInputLeft = 170;
constexpr int kInputPitchX = 70;
constexpr int kInputTop = 24;
constexpr int kInputPitchY = 22;
constexpr int kBoxWidth = 32;
constexpr QSize kHoldButtonSize(20, 18);
constexpr int kButtonsTop = 72;
constexpr int kAnalogLeft = 240;
constexpr int kAnalogSpinLeft = 268;
constexpr QSize kAnalogSpinSize(40, 20);
constexpr QRect kStartPlace(318, 4, 93, 26);
constexpr QRect kStopPlace(318, 34, 93, 26);
constexpr QRect kLineByLinePlace(318, 66, 93, 18);
constexpr QRect kNextPlace(318, 86, 50, 20);
constexpr QRect kClosePlace(318, 122, 93, 26);
// The debugging controls take the free places beside Next and below the inputs; the speed
// selector reaches left below the variables, so its widest entry fits at the design font.
constexpr QRect kBackPlace(370, 86, 41, 20);
// Fills the gap between its neighbours with 4 to spare on both sides: Registers ends at 56 + 86 =
// 142 and Timeline begins at 254, so a wider selector needs one of them moved.
constexpr QRect kSpeedPlace(146, 129, 104, 22);
constexpr QRect kTimelineButtonPlace(254, 129, 58, 22);
constexpr int kTimelineHeight = 196;
// Where the screen is short, the timeline gives way down to this part of its height.
constexpr int kTimelineLeastPercent = 50;
constexpr QRect kHiddenButtonPlace(56, 130, 86, 20);
constexpr int kReadoutHeight = 20;
// Real milliseconds between two refreshes of the strip and the clock while a wait passes.
constexpr int kTimelineTickMs = 100;
// Keys of the debugging controls, as debuggers have them.
constexpr QKeyCombination kStartKey(Qt::Key_F5);
constexpr QKeyCombination kNextKey(Qt::Key_F10);
constexpr QKeyCombination kBackKey(Qt::SHIFT | Qt::Key_F10);
constexpr QKeyCombination kStopKey(Qt::SHIFT | Qt::Key_F5);
constexpr QKeyCombination kBreakpointKey(Qt::Key_F9);
// A stored place further out than this is no place on any desktop.
constexpr int kFarthestPlace = 100000;
constexpr const char *kVcdFilter = "Value Change Dump|*.vcd";

// "What it does (F10)": a tooltip, its %1 the key.
QString withKey(const QString &tip, QKeyCombination key)
{
    // The tip, in each translation too, must hold %1, or the key has nowhere to go.
    return tip.arg(QKeySequence(key).toString(QKeySequence::NativeText));
}

QFont smallFont(const QWidget *widget)
{
    return FontScale::smaller(widget->font());
}

QLabel *label(QWidget *parent, const QString &text, const QRect &place,
              Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    // The parent owns the label. Its place is in design units, which the constructor fits to the
    // font once all controls exist.
    auto *result = new QLabel(text, parent);
    result->setGeometry(place);
    result->setAlignment(align);
    return result;
}

QLabel *heading(QWidget *parent, const char *text, const QRect &place)
{
    // Callers mark the text with QT_TR_NOOP, since tr on a variable gives the translation tools
    // nothing to collect.
    QLabel *result = label(parent, TFormSim::tr(text), place, Qt::AlignCenter);
    // A label does not paint its Window colour by itself; without this the band would not show.
    result->setAutoFillBackground(true);
    // A silver band; on a dark theme a dark one under the theme's own text.
    OwnColours::of(result).set(QPalette::Window, [](const QWidget &) {
        return ownBackground(kHeadingColour,
                             QApplication::palette().color(QPalette::WindowText));
    });
    return result;
}

} // namespace

Lamp::Lamp(QWidget *parent) : QWidget(parent), m_colour(QColor::fromRgb(kLampOffColour)) {}

void Lamp::setColour(const QColor &colour)
{
    // showMachine sets all lamps after each step, so an unchanged colour must not cost a repaint.
    if (colour == m_colour)
        return;
    m_colour = colour;
    update();
}

void Lamp::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The rim is worked out against the background at each paint, so it follows a change of
    // palette.
    painter.setPen(
        QPen(ownTextColour(kLampRim, palette().color(QPalette::Window), kShapeContrast), 1));
    painter.setBrush(m_colour);
    // Half a pixel inwards on each side keeps the rim, 1 wide and centred on the outline, from
    // being cut off at the widget's edge.
    painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

TFormSim::TFormSim(QWidget *mainWindow, SimListing &listing, Scheduler *scheduler)
    : QDialog(mainWindow, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::MSWindowsFixedSizeDialogHint),
      m_listing(listing)
{
    // Null makes the dialog create and own a QtScheduler; one passed in stays the caller's.
    if (!scheduler) {
        m_ownScheduler = std::make_unique<QtScheduler>();
        scheduler = m_ownScheduler.get();
    }
    // The run is given the dialog as its source of inputs before the boxes exist, so no input may
    // be asked for until they are made further down.
    m_run = new SimRun(m_machine, *this, *scheduler, this);

    setObjectName(QStringLiteral("FormSim"));
    setWindowTitle(tr(kCaption));
    label(this, QStringLiteral("PWM"), kPwmHeading, Qt::AlignCenter);
    m_pwmOut = new Lamp(this);
    m_pwmOut->setObjectName(QStringLiteral("PWMOut"));
    m_pwmOut->setGeometry(kPwmLamp);
    m_pwmLabel = label(this, QStringLiteral("0"), kPwmLabel, Qt::AlignCenter);
    m_pwmLabel->setObjectName(QStringLiteral("LPWM"));
    m_pwmLabel->setFont(smallFont(this));
    setOwnTextColour(m_pwmLabel, QPalette::WindowText, kSmallLabelColour);

    heading(this, QT_TR_NOOP("Output"), kOutputHeading);
    for (int k = 0; k < kOutputCount; ++k) {
        // Out3 on the left, Out0 on the right: the bits as they are written.
        const int x = kOutputLeft + (kOutputCount - 1 - k) * kOutputPitch;
        label(this, QString::number(k), QRect(x, kOutputCaptionTop, kOutputLampSize, 14),
              Qt::AlignCenter);
        Lamp *lamp = new Lamp(this);
        lamp->setObjectName(QStringLiteral("Out%1").arg(k));
        lamp->setGeometry(x, kOutputLampTop, kOutputLampSize, kOutputLampSize);
        m_outputs[static_cast<std::size_t>(k)] = lamp;
    }

    heading(this, QT_TR_NOOP("Variable"), kVariableHeading);
    for (int v = 0; v < 4; ++v) {
        const QChar name = QChar(u'A' + v);
        // A and B share the upper row, C and D the lower one: v = 3 gives x = 56 + 54 = 110 and y
        // = 88 + 22 = 110.
        const int x = kVariableLeft + (v % 2) * kVariablePitchX;
        const int y = kVariableTop + (v / 2) * kVariablePitchY;
        label(this, QString(name) + QStringLiteral(" ="), QRect(x, y, kVariableCaptionWidth, 18));
        QLabel *value = label(this, QStringLiteral("0"),
                              QRect(x + kVariableCaptionWidth, y, kVariableValueWidth, 18));
        value->setObjectName(QStringLiteral("LVar") + name);
        m_vars[static_cast<std::size_t>(v)] = value;
    }

    heading(this, QT_TR_NOOP("Input A"), kInputHeading);
    // Lies over the right end of the heading's band, so it has to be created after it: later
    // siblings are stacked on top.
    m_inValue = label(this, QStringLiteral("15"), kInValue, Qt::AlignRight | Qt::AlignVCenter);
    m_inValue->setObjectName(QStringLiteral("LInValue"));
    const auto holdButton = [this](const QString &name, const QPoint &at, QCheckBox *box) {
        auto *button = new HoldButton(box, this);
        button->setObjectName(name);
        button->setGeometry(QRect(at, kHoldButtonSize));
        // Holding the button must not take the keyboard focus away from the control that has it.
        button->setFocusPolicy(Qt::NoFocus);
        button->setToolTip(tr("Hold down to check %1").arg(box->text()));
    };
    for (int k = 0; k < kInputCount; ++k) {
        const QPoint at(kInputLeft + (k % 2) * kInputPitchX, kInputTop + (k / 2) * kInputPitchY);
        auto *box = new QCheckBox(QString::number(k), this);
        box->setObjectName(QStringLiteral("In%1").arg(k));
        box->setGeometry(QRect(at, QSize(kBoxWidth, kHoldButtonSize.height())));
        // All In boxes share this slot, as the heading shows one value for them together. S1 and
        // S2 below need none: their state is read when it is asked for.
        connect(box, &QCheckBox::toggled, this, &TFormSim::In0Click);
        m_inputs[static_cast<std::size_t>(k)] = box;
        holdButton(QStringLiteral("In%1Btn").arg(k), at + QPoint(kBoxWidth, 0), box);
    }
    for (int k = 0; k < 2; ++k) {
        const int y = kButtonsTop + k * kInputPitchY;
        auto *box = new QCheckBox(QStringLiteral("S%1").arg(k + 1), this);
        box->setObjectName(box->text());
        // 8 wider than an In box for the longer caption; the hold button beside it moves right by
        // the same 8.
        box->setGeometry(kInputLeft, y, kBoxWidth + 8, kHoldButtonSize.height());
        m_buttons[static_cast<std::size_t>(k)] = box;
        holdButton(box->text() + QStringLiteral("Btn"), QPoint(kInputLeft + kBoxWidth + 8, y), box);

        const QString name = QStringLiteral("AD%1").arg(k + 1);
        label(this, name, QRect(kAnalogLeft, y, kAnalogSpinLeft - kAnalogLeft, 18));
        auto *spin = new QSpinBox(this);
        spin->setObjectName(name);
        spin->setRange(0, kMaxLevel);
        // One up, so that the spin box, 20 high, sits centred on a row of 18.
        spin->setGeometry(QRect(QPoint(kAnalogSpinLeft, y - 1), kAnalogSpinSize));
        m_analog[static_cast<std::size_t>(k)] = spin;
    }

    m_start = new QPushButton(standardIconWhenDrawn(this, QStyle::SP_MediaPlay), tr(" Start"), this);
    m_start->setObjectName(QStringLiteral("StartSimBtn"));
    m_start->setGeometry(kStartPlace);
    m_stop = new QPushButton(standardIconWhenDrawn(this, QStyle::SP_MediaStop), tr(" Stop"), this);
    m_stop->setObjectName(QStringLiteral("StopBtn"));
    m_stop->setGeometry(kStopPlace);
    m_stop->setEnabled(false);
    m_lineByLine = new QCheckBox(tr("Line by line"), this);
    m_lineByLine->setObjectName(QStringLiteral("CBLine"));
    m_lineByLine->setGeometry(kLineByLinePlace);
    m_next = new QPushButton(tr("Next"), this);
    m_next->setObjectName(QStringLiteral("NextBtn"));
    m_next->setGeometry(kNextPlace);
    m_next->setFont(smallFont(this));
    m_next->setEnabled(false);
    m_close =
        new QPushButton(standardIconWhenDrawn(this, QStyle::SP_DialogCloseButton), tr("  Close"), this);
    m_close->setObjectName(QStringLiteral("CloseBtn"));
    m_close->setGeometry(kClosePlace);
    m_back = new QPushButton(tr("Back"), this);
    m_back->setObjectName(QStringLiteral("BackBtn"));
    m_back->setGeometry(kBackPlace);
    m_back->setFont(smallFont(this));
    m_back->setEnabled(false);
    m_back->setToolTip(withKey(tr("Take the last executed line back (%1)"), kBackKey));
    m_start->setToolTip(withKey(tr("Start the run, or let a paused run go on (%1)"), kStartKey));
    m_next->setToolTip(withKey(tr("Execute the next line (%1)"), kNextKey));
    m_stop->setToolTip(withKey(tr("End the run (%1)"), kStopKey));
    // In a dialog push buttons are auto-default, and Enter pressed in a spin box would click one
    // of them.
    for (QPushButton *button : {m_start, m_stop, m_next, m_close, m_back})
        button->setAutoDefault(false);

    m_speed = new QComboBox(this);
    m_speed->setObjectName(QStringLiteral("SpeedBox"));
    m_speed->setGeometry(kSpeedPlace);
    m_speed->setToolTip(tr("How fast Wait lines pass"));
    // Entries are added in the order of SimSpeed, so an entry's index is the speed's value;
    // SpeedBoxChange and the stored setting rely on it.
    for (int i = 0; i < kSimSpeedCount; ++i)
        m_speed->addItem(speedText(static_cast<SimSpeed>(i)));
    const int speed = RegReadInteger(QString::fromLatin1(kSettingsKey),
                                     QString::fromLatin1(kSimSpeedSetting), 0);
    // The stored number may be anything, for example an index past the last entry; outside 0 to
    // kSimSpeedCount - 1 the first entry is taken.
    m_speed->setCurrentIndex(speed >= 0 && speed < kSimSpeedCount ? speed : 0);
    // Setting the index in code does not emit activated, the signal connected below, so the run
    // has to be told here.
    m_run->setSpeed(static_cast<SimSpeed>(m_speed->currentIndex()));

    m_timelineButton = new QPushButton(tr("Timeline"), this);
    m_timelineButton->setObjectName(QStringLiteral("TimelineBtn"));
    m_timelineButton->setGeometry(kTimelineButtonPlace);
    m_timelineButton->setCheckable(true);
    m_timelineButton->setAutoDefault(false);
    m_timelineButton->setToolTip(tr("Show the outputs and inputs over time"));
    m_timeline = new SimTimeline(this);
    m_timeline->hide();
    m_timeline->setTrace(&m_run->trace());
    m_hiddenButton = new QPushButton(tr("Registers"), this);
    m_hiddenButton->setObjectName(QStringLiteral("HiddenBtn"));
    m_hiddenButton->setGeometry(kHiddenButtonPlace);
    m_hiddenButton->setCheckable(true);
    m_hiddenButton->setAutoDefault(false);
    m_hiddenButton->setFont(smallFont(this));
    m_hiddenButton->setToolTip(
        tr("Show the loop counters of C* and D*, the page and the line Return goes back to"));
    m_hidden = new QLabel(this);
    m_hidden->setObjectName(QStringLiteral("LHidden"));
    m_hidden->setAlignment(Qt::AlignCenter);
    m_hidden->hide();
    m_timelineTick = new QTimer(this);
    m_timelineTick->setInterval(kTimelineTickMs);

    m_statusBar = new QStatusBar(this);
    m_statusBar->setObjectName(QStringLiteral("StatusBar1"));
    m_statusBar->setSizeGripEnabled(false);
    m_status = new QLabel(m_statusBar);
    m_status->setObjectName(QStringLiteral("StatusText"));
    m_statusBar->addWidget(m_status, 1);
    m_paused = new QLabel(m_statusBar);
    m_paused->setObjectName(QStringLiteral("LPaused"));
    // Apart from the simulated time beside it.
    m_paused->setContentsMargins(0, 0, kStatusGap, 0);
    m_statusBar->addPermanentWidget(m_paused);
    m_simTime = new QLabel(m_statusBar);
    m_simTime->setObjectName(QStringLiteral("LSimTime"));
    m_statusBar->addPermanentWidget(m_simTime);

    // Every control above was put at its place for the default font; the font may need more.
    m_scale.scaleIcons(this);
    // The three named here have had no place set so far: placeBottom gives them one, as it depends
    // on what is open.
    m_scale.fitAndPlace(FontScale::presentPlaces(this, {m_timeline, m_statusBar, m_hidden}));
    m_room = new ScreenRoom(this, QMargins());
    // Needs the fitted m_scale and m_room, so it cannot come any earlier.
    placeBottom();
    openListsWithAltArrows(*this);

    connect(m_start, &QPushButton::clicked, this, &TFormSim::StartSimBtnClick);
    connect(m_stop, &QPushButton::clicked, this, &TFormSim::StopBtnClick);
    connect(m_next, &QPushButton::clicked, this, &TFormSim::NextBtnClick);
    connect(m_close, &QPushButton::clicked, this, &TFormSim::CloseBtnClick);
    // The box acts on the run directly; stepOneLine overrides that for one line and endStep gives
    // the box its say again.
    connect(m_lineByLine, &QCheckBox::toggled, m_run, &SimRun::setLineByLine);
    connect(m_back, &QPushButton::clicked, this, &TFormSim::BackBtnClick);
    connect(m_speed, &QComboBox::activated, this, &TFormSim::SpeedBoxChange);
    connect(m_timelineButton, &QPushButton::toggled, this, &TFormSim::TimelineBtnClick);
    connect(m_hiddenButton, &QPushButton::toggled, this, &TFormSim::HiddenBtnClick);
    const auto key = [this](QKeyCombination combination, auto handler) {
        auto *shortcut = new QShortcut(QKeySequence(combination), this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, handler);
    };
    key(kStartKey, &TFormSim::startOrContinue);
    key(kNextKey, &TFormSim::stepOneLine);
    key(kBackKey, &TFormSim::BackBtnClick);
    // A shortcut does not pass through the button, so the button's state is checked here: with no
    // run going the key does nothing.
    key(kStopKey, [this] {
        if (m_stop->isEnabled())
            StopBtnClick();
    });
    key(kBreakpointKey, &TFormSim::toggleBreakpointShown);
    connect(m_timeline, &SimTimeline::saveAsVcd, this, &TFormSim::SaveVcdClick);
    connect(m_timelineTick, &QTimer::timeout, this, &TFormSim::showProgress);
    // The listing is asked at the time of the call, so a breakpoint toggled during a run is seen
    // without telling the run.
    m_run->setBreakpoints([this](int index) { return m_listing.isBreakpoint(index); });

    connect(m_run, &SimRun::executing, this, &TFormSim::highlight);
    connect(m_run, &SimRun::stepped, this, [this] {
        // Ends a single step first, so that the run's mode is the box's again before the display
        // is refreshed.
        endStep();
        showMachine();
        showPause();
        // A line that began a wait starts the tick, which moves the clock and the strip until
        // showProgress finds the wait over.
        if (m_timeline->isVisible() && m_run->inWait())
            m_timelineTick->start();
    });
    connect(m_run, &SimRun::runningChanged, this, &TFormSim::showRunning);
    connect(m_run, &SimRun::nextArmedChanged, this, &TFormSim::showNextArmed);
    connect(m_run, &SimRun::breakpointReached, this, [this](int index) {
        // A breakpoint can come before the line of a single step has run; the step is over then
        // too.
        endStep();
        highlight(index);
        showProgress();
        showPause();
    });
    connect(m_run, &SimRun::wentBack, this, [this](int index) {
        highlight(index);
        showMachine();
        showPause();
    });
    connect(m_run, &SimRun::statusChanged, m_status, &QLabel::setText);
    connect(m_run, &SimRun::ended, this, [this](RunEnd how, const QString &fault) {
        endStep();
        // The strip is told of the end before showMachine, whose showProgress passes it the time
        // once more.
        m_timeline->runEnded(m_run->simulatedNow());
        showMachine();
        showPause();
        // Last, so that the window already shows the final state when the message appears.
        if (how == RunEnd::Fault)
            ShowErrorBox(fault);
    });
    // A screen too short for the grown window, or one it moved to: fit it again.
    connect(m_room, &ScreenRoom::changed, this, [this] {
        // While hidden there is nothing to fit: FormShow calls placeBottom at the next showing.
        if (!isVisible())
            return;
        placeBottom();
        keepWithinScreen();
    });

    showMachine();
}

TFormSim::~TFormSim() = default;

// The function is asked at each showModal, so a changed choice counts from the next showing.
// Without one the window gets no stay-on-top flag.
void TFormSim::setStayOnTopSource(std::function<bool()> stayOnTop)
{
    m_stayOnTop = std::move(stayOnTop);
}

void TFormSim::showModal()
{
    // The flag is set while hidden: changing it on a shown window would hide it again.
    if (m_stayOnTop && m_stayOnTop())
        setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // Modal to the application, yet show returns at once, unlike exec: the caller goes on while
    // the dialog is open.
    setWindowModality(Qt::ApplicationModal);
    show();
}

bool TFormSim::running() const
{
    return m_run->isRunning();
}

void TFormSim::showEvent(QShowEvent *event)
{
    // Restoring from minimized is no new showing: a run going on must keep its state. The
    // window is placed before the dialog's own showing, which centres only a window that was
    // not placed: that centring is no move of the user's.
    if (!event->spontaneous())
        FormShow();
    // Moves made while m_placing is set are the window's own: followFrame and keepWithinScreen's
    // call in resizeEvent are held off.
    m_placing = true;
    QDialog::showEvent(event);
    m_placing = false;
    // The reference for rememberUserPlace: a later place that differs from this one counts as the
    // user's.
    m_placedAt = outerGeometry(this).topLeft();
    // The window manager frames the window when it maps it, which tells the window nothing
    // else: its native window's exposure does.
    if (!m_handleWatched && windowHandle()) {
        // The native window exists only once the dialog is first shown, and one filter on it is
        // enough for later showings.
        m_handleWatched = true;
        windowHandle()->installEventFilter(this);
    }
}

bool TFormSim::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == windowHandle() && event->type() == QEvent::Expose)
        followFrame();
    return QDialog::eventFilter(watched, event);
}

// Opens the window at the stored place, or centred on its owner if there is none. It needs the
// final size, so placeBottom must have run before.
void TFormSim::placeWindow()
{
    const auto stored =
        RegReadPointIn(QString::fromLatin1(kSettingsKey), QString::fromLatin1(kSimPlaceSetting),
                       -kFarthestPlace, kFarthestPlace);
    m_placing = true;
    if (stored) {
        // Null if the point lies on no screen, as after a monitor was unplugged; the owner's
        // screen stands in for it, then the dialog's own.
        const QScreen *screen = QGuiApplication::screenAt(*stored);
        if (!screen && parentWidget())
            screen = parentWidget()->screen();
        if (!screen)
            screen = this->screen();
        // The whole frame, also before the window manager has put one around the window.
        const QSize size = outerGeometry(this).size();
        moveFrameTo(this,
                    keptOnScreen(*stored, size, screen ? screen->availableGeometry() : QRect()));
    } else {
        centreOnParent(this);
    }
    m_placing = false;
    m_placedAt = outerGeometry(this).topLeft();
    // The frame this placement reckoned with; followFrame places again if the real one turns out
    // different.
    m_placedFrame = frameMargins(this);
}

// Called on moves, resizes and exposures. Equal frameGeometry and geometry mean that no frame has
// come yet. Once placeWindow has run with the real frame, m_placedFrame matches and further calls
// do nothing; m_placing stops the move events of that placement from starting another.
void TFormSim::followFrame()
{
    // Placed with its owner's frame until it had its own: a frame of another size places it
    // again, moments after showing, before any user can have moved it.
    if (!isVisible() || m_placing || !sizeSettled() || frameGeometry() == geometry() ||
        frameMargins(this) == m_placedFrame)
        return;
    placeWindow();
}

// placeBottom's setFixedSize sets the minimum size to the wanted one, which makes it the measure
// of whether the window has got there.
bool TFormSim::sizeSettled() const
{
    // The window has a fixed size; on the way there the window system reports others (a
    // native window begins as a pixel), by which nothing can be placed.
    return size() == minimumSize();
}

void TFormSim::keepWithinScreen()
{
    const QScreen *screen = this->screen();
    if (!screen || !sizeSettled())
        return;
    const QRect frame = outerGeometry(this);
    const QPoint kept = keptOnScreen(frame.topLeft(), frame.size(), screen->availableGeometry());
    if (kept == frame.topLeft())
        return;
    // Where the user took it, before the window brings itself back.
    rememberUserPlace();
    m_placing = true;
    moveFrameTo(this, kept);
    m_placing = false;
    // The corrected place becomes the reference, so rememberUserPlace does not take it for one the
    // user chose.
    m_placedAt = outerGeometry(this).topLeft();
}

// Stores the place only if it differs from where the window put itself. A hidden window is
// skipped, so done has to call this before QDialog::done hides the dialog.
void TFormSim::rememberUserPlace()
{
    const QPoint at = outerGeometry(this).topLeft();
    if (!isVisible() || !sizeSettled() || at == m_placedAt)
        return;
    m_placedAt = at;
    RegWritePoint(QString::fromLatin1(kSettingsKey), QString::fromLatin1(kSimPlaceSetting), at);
}

// Opening the read-out or the timeline makes the window taller. If the size had not settled when
// the button's slot called keepWithinScreen, that call did nothing, and this one makes up for it.
void TFormSim::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    followFrame();
    if (isVisible() && !m_placing)
        keepWithinScreen();
}

// Unlike a resize, a move does not bring the window back, so the user can drag it partly off the
// screen.
void TFormSim::moveEvent(QMoveEvent *event)
{
    QDialog::moveEvent(event);
    followFrame();
}

void TFormSim::highlight(int index)
{
    // An index outside the listing leaves the earlier highlight, and with it the line
    // toggleBreakpointShown acts on.
    if (index < 0 || index >= m_listing.count())
        return;
    m_highlighted = index;
    m_listing.highlight(index);
}

void TFormSim::stepOneLine()
{
    if (m_run->isRunning() && !m_run->nextArmed() && m_lineByLine->isChecked())
        return; // between two lines of line-by-line mode: it pauses after this one anyway
    // Line-by-line mode for one line: the run pauses after it, whatever the box says.
    m_stepping = true;
    // Switched on before start or next, so that it already holds for the line they run. A run that
    // is going on freely needs neither call: the mode alone makes it pause.
    m_run->setLineByLine(true);
    if (!m_run->isRunning())
        StartSimBtnClick();
    else if (m_run->nextArmed())
        NextBtnClick();
}

// Undoes stepOneLine's override. Without it one step would leave the run pausing after each line
// although the box is unchecked. It may be called with no step under way, as done does.
void TFormSim::endStep()
{
    if (!m_stepping)
        return;
    m_stepping = false;
    m_run->setLineByLine(m_lineByLine->isChecked());
}

void TFormSim::showPause()
{
    // The machine's pc can lie outside the listing; it is checked as 64 bits wide before it is
    // narrowed to int below.
    const std::int64_t pc = m_machine.pc();
    const bool paused = m_run->isRunning() && m_run->nextArmed() && pc >= 0 &&
                        pc < m_listing.count();
    const int next = paused ? static_cast<int>(pc) : -1;
    // Runs after each step, so the listing is told only when the mark moves; -1 takes it away.
    if (next != m_markedNext) {
        m_markedNext = next;
        m_listing.markNextLine(next);
    }
    m_paused->setText(paused ? tr("Paused at %1").arg(QString::fromStdString(addressText(next)))
                             : QString());
}

void TFormSim::startOrContinue()
{
    if (!m_run->isRunning()) {
        StartSimBtnClick();
    } else if (m_run->nextArmed()) {
        // Unchecking emits toggled, which turns the run's line-by-line mode off before next, so
        // the run goes on instead of pausing after one line. A run that is not paused is left
        // alone.
        m_lineByLine->setChecked(false);
        NextBtnClick();
    }
}

void TFormSim::toggleBreakpointShown()
{
    // Checked again because the listing may have become shorter since the line was highlighted.
    // After FormShow's reset to -1 the key does nothing until a line is highlighted.
    if (m_highlighted >= 0 && m_highlighted < m_listing.count())
        m_listing.toggleBreakpoint(m_highlighted);
}

// Resets the display for a new showing. The size comes first, since placeWindow positions the
// whole frame by it.
void TFormSim::FormShow()
{
    // The room may have changed since the last showing.
    placeBottom();
    placeWindow();
    m_highlighted = -1;
    m_run->prepareShow();
    // An empty text tells showProgress that no run has been shown yet, so the time stays blank
    // until one starts.
    m_simTime->clear();
    showRunning(m_run->isRunning());
    showMachine();
    showPause();
}

void TFormSim::StartSimBtnClick()
{
    if (m_run->isRunning())
        return;
    // The strip goes back to the user's span before the run can record anything.
    m_timeline->runStarted();
    m_run->start(m_listing);
}

void TFormSim::StopBtnClick()
{
    m_run->stop();
}

void TFormSim::NextBtnClick()
{
    m_run->next();
}

void TFormSim::CloseBtnClick()
{
    // close ends in done by way of the dialog's reject, so this button and Esc share the clean-up
    // there.
    close();
}

void TFormSim::done(int result)
{
    // Only the user moves the window anywhere but where it put itself: the place it is left
    // at is the one to open at next time.
    rememberUserPlace();
    // Ends the run without waiting for it to finish. The step mode and the pause mark are then
    // reset here, whatever the run signals on an abort.
    m_run->abort();
    endStep();
    showPause();
    QDialog::done(result);
    // Cleared once the dialog is hidden, as changing a window flag hides a shown window; showModal
    // sets it again if it is wanted.
    setWindowFlag(Qt::WindowStaysOnTopHint, false);
}

// Refreshes the value in the heading on each toggle, also while no run is going or a run is
// paused.
void TFormSim::In0Click()
{
    m_machine.refreshInputValue(*this);
    m_inValue->setText(QString::fromStdString(m_machine.inputValueText()));
}

void TFormSim::BackBtnClick()
{
    m_run->back();
}

void TFormSim::SpeedBoxChange(int index)
{
    m_run->setSpeed(static_cast<SimSpeed>(index));
    RegWriteInteger(QString::fromLatin1(kSettingsKey), QString::fromLatin1(kSimSpeedSetting),
                    index);
}

void TFormSim::TimelineBtnClick(bool open)
{
    // Before placeBottom, which decides by the strip's visibility whether to make room for it.
    m_timeline->setVisible(open);
    placeBottom();
    // What opens below may reach past the screen's lower edge.
    if (isVisible())
        keepWithinScreen();
    // Keeps the button in step if the slot is called by other code. setChecked then calls the slot
    // once more, which finds both equal and goes no deeper.
    if (m_timelineButton->isChecked() != open)
        m_timelineButton->setChecked(open);
    // Opened in the middle of a wait, the strip needs the tick started and the current time, as
    // showProgress passes it none while it is hidden; closed, it needs the tick stopped.
    showRunning(m_run->isRunning());
}

void TFormSim::HiddenBtnClick(bool open)
{
    m_hidden->setVisible(open);
    placeBottom();
    if (isVisible())
        keepWithinScreen();
    if (m_hiddenButton->isChecked() != open)
        m_hiddenButton->setChecked(open);
    // The read-out's text is set only while it is visible, so it has to be filled on opening.
    showMachine();
}

// Stacks read-out, timeline and status bar below the controls and fixes the window's size to fit.
// At the design font, with size hints that ask for no more, the stack starts at 173 - 20 = 153.
// The read-out moves that to 173, a full timeline to 369, and the bar makes the window 389 high;
// with both closed it is 173.
void TFormSim::placeBottom()
{
    const QSize client = m_scale.size(kClientSize);
    const int bar = std::max(m_scale.px(kStatusBarHeight), m_statusBar->sizeHint().height());
    // The status bar's top edge stays where the design has it; a taller bar makes the window so.
    int top = client.height() - m_scale.px(kStatusBarHeight);
    // The read-out and the timeline open below the controls, each growing the window.
    const int readout = std::max(m_scale.px(kReadoutHeight), m_hidden->sizeHint().height());
    m_hidden->setGeometry(0, top, client.width(), readout);
    // isVisibleTo rather than isVisible: this also runs before the dialog itself is shown, when
    // isVisible is false for all its children.
    top += m_hidden->isVisibleTo(this) ? readout : 0;
    // The timeline takes the room the screen leaves below the rest, down to its least height.
    const int timeline = m_scale.px(kTimelineHeight);
    const int room = m_room->room().height() - top - bar;
    // At the design font the height lies between 98 and 196. With the read-out open and a room 300
    // high, 300 - 173 - 20 = 107 is left and taken; on a still shorter screen it stays 98 and the
    // window reaches past the room.
    const int timelineHeight =
        std::clamp(room, timeline * kTimelineLeastPercent / 100, timeline);
    m_timeline->setGeometry(0, top, client.width(), timelineHeight);
    top += m_timeline->isVisibleTo(this) ? timelineHeight : 0;
    m_statusBar->setGeometry(0, top, client.width(), bar);
    setFixedSize(client.width(), top + bar);
}

void TFormSim::SaveVcdClick()
{
    const QString path = userDialogs().saveFileName(this, QString::fromLatin1(kVcdFilter), QString());
    if (path.isEmpty())
        return;
    const SimTrace &trace = m_run->trace();
    // The result holds the error's text; without one the code goes on to tell about a shortened
    // trace.
    if (const auto error = writeVcd(path.toStdString(), trace)) {
        ShowErrorBox(QString::fromStdString(*error));
        return;
    }
    if (trace.dropped() > 0 && !trace.empty())
        ShowSoundMessage(tr("The run was longer than the simulator keeps: the file holds it from "
                            "%1 s on.")
                             .arg(secondsNumber(trace.front().time)),
                         tr(kCaption), MsgKind::Information, MbOK);
}

// The common end of showMachine, showRunning and showNextArmed, so the Back button, the clock and
// the strip are refreshed on each change of state as well as by the tick.
void TFormSim::showProgress()
{
    // The strip follows the clock only through a wait: paused, nothing ticks.
    if (!m_run->inWait())
        m_timelineTick->stop();
    m_back->setEnabled(m_run->canGoBack());
    // After a run has ended the text is not empty and still gets the final time; after FormShow
    // cleared it, it stays blank until a run is going.
    if (m_run->isRunning() || !m_simTime->text().isEmpty())
        m_simTime->setText(simulatedTimeText(m_run->simulatedTime()));
    if (m_timeline->isVisible())
        m_timeline->setNow(m_run->simulatedNow(), m_run->isRunning() && m_run->nextArmed());
}

void TFormSim::showMachine()
{
    for (int k = 0; k < kOutputCount; ++k)
        m_outputs[static_cast<std::size_t>(k)]->setColour(
            QColor::fromRgb(m_machine.output(k) ? kLampOnColour : kLampOffColour));
    // The label shows the level as it is, also one below 0, which the trace records as 0.
    const int level = m_machine.pwmLevel();
    m_pwmOut->setColour(QColor::fromRgb(pwmColour(level)));
    m_pwmLabel->setText(QString::number(level));
    // The machine's constants serve as indices into m_vars, which the constructor filled in the
    // order A, B, C, D.
    for (auto v : {SimMachine::A, SimMachine::B, SimMachine::C, SimMachine::D})
        m_vars[v]->setText(QString::fromStdString(m_machine.variable(v).shown));
    m_inValue->setText(QString::fromStdString(m_machine.inputValueText()));
    if (m_hidden->isVisible())
        m_hidden->setText(hiddenStateText(m_machine.cLoopCounter(), m_machine.dLoopCounter(),
                                          m_machine.page(), m_machine.returnIndex()));
    showProgress();
}

void TFormSim::showRunning(bool isRunning)
{
    m_start->setEnabled(!isRunning);
    m_stop->setEnabled(isRunning);
    // Outside a wait the stepped signal brings the changes, so the tick runs only for a visible
    // strip in a wait. Starting a timer that is already running restarts its interval.
    if (isRunning && m_timeline->isVisible() && m_run->inWait())
        m_timelineTick->start();
    else
        m_timelineTick->stop();
    showProgress();
}

// The button is enabled, and bold, exactly while the run waits for next. showProgress then passes
// the paused state on to the strip.
void TFormSim::showNextArmed(bool armed)
{
    m_next->setEnabled(armed);
    QFont font = m_next->font();
    font.setBold(armed);
    m_next->setFont(font);
    showProgress();
}

// A checked box means a low input. The box is read at each call, so a change made during a run
// counts from the next read; a k outside the array throws.
bool TFormSim::inputLow(int k) const
{
    return m_inputs.at(static_cast<std::size_t>(k))->isChecked();
}

// The hold buttons act through the same boxes, so a held button and a checked box read alike.
bool TFormSim::buttonPressed(int k) const
{
    return m_buttons.at(static_cast<std::size_t>(k))->isChecked();
}

// The spin box keeps the value within 0 to kMaxLevel, so no further check is made here.
int TFormSim::analogValue(int k) const
{
    return m_analog.at(static_cast<std::size_t>(k))->value();
}

} // namespace qeb
