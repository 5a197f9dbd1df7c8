// The main window's port controls and programming run: choosing and opening the port, the
// buttons that press Reset, S1 and S2 by hand, and the run with its progress panel.

#include "editor/history/listinghistory.h"
#include "editor/listingview.h"
#include "editor/mainwindow.h"
#include "uicommon/afterfirstframe.h"
#include "uicommon/fontscale.h"
#include "uicommon/messages.h"
#include "uicommon/owncolours.h"
#include "editor/portselector.h"
#include "editor/seriescontrol.h"
#include "core/portdevicewatch.h"
#include "core/programmingrun.h"
#include "core/serialportlines.h"
#include "logic/common.h"
#include "core/qtscheduler.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>

#include <initializer_list>
#include <utility>

namespace qeb {

namespace {

constexpr const char *kStartCaption = QT_TRANSLATE_NOOP("qeb::TForm1", "Start");
constexpr const char *kStopCaption = QT_TRANSLATE_NOOP("qeb::TForm1", "Stop");

const QColor kOpenPortColour(0, 0, 255);  // StartBtn while the port is open
const QColor kHighlightColour(255, 0, 0); // the panel's active labels and running headline
const QColor kCompletedColour(0, 0, 255); // the headline after a completed run
const QColor kQuietLabelColour(128, 128, 128);
const QColor kRunListingColour(192, 192, 192); // the listing while it is being transferred

// Why ResetBtn, S1Btn and S2Btn take no press while the progress panel is shown.
constexpr const char *kManualLockedTip = QT_TRANSLATE_NOOP(
    "qeb::TForm1",
    "Locked while programming: a press by hand would change the program being transferred. "
    "Free again after OK or Cancel on the progress panel.");

// The device label sits left of the selector, under the file buttons.
constexpr QRect kDeviceLabelGeometry(8, 30, 112, 12);

struct ManualButton
{
    const char *objectName;
    ButtonLine line;
};
constexpr ManualButton kManualButtons[] = {
    {"ResetBtn", ButtonLine::Reset},
    {"S1Btn", ButtonLine::S1},
    {"S2Btn", ButtonLine::S2},
};

} // namespace

// Owns the port, the run's clock and the run, watches the port and the three manual buttons,
// and passes what the run shows to the window.
class TForm1::PortControl final : public QObject, public ProgrammingRunObserver
{
public:
    explicit PortControl(TForm1 &form) : m_form(form) { use(&serialPort, &clock); }

    ~PortControl() override
    {
        // The window is half gone: nothing may reach it any more.
        QObject::disconnect(m_closedWatch);
        run.reset();
    }

    void use(PortLines *newPort, Scheduler *newScheduler)
    {
        QObject::disconnect(m_closedWatch);
        run.reset();
        port = newPort;
        // Connected before any run connects at its start, so the window has settled the port
        // state when a run learns of the close.
        m_closedWatch =
            QObject::connect(port, &PortLines::closed, this,
                             [this](const QString &reason) { m_form.portClosed(reason); });
        run = std::make_unique<ProgrammingRun>(*port, *newScheduler);
        run->setObserver(this);
    }

    PortEntry entry(int index) const { return watch.entry(index); }

    void progressChanged(const ProgressView &view) override
    {
        m_form.showRunProgress(view);
        if (m_form.m_series)
            m_form.m_series->progressChanged(view);
    }
    void runFailed(const QString &message) override
    {
        // A series says in its own window which controller failed and why.
        if (!m_form.m_series || !m_form.m_series->takeFailure(message))
            ShowErrorBox(message);
    }

    // Any mouse button on ResetBtn, S1Btn or S2Btn. A press that holds no line is kept from
    // the button, so it never looks held while nothing is.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A disabled button still passes its mouse events through here.
        if (!static_cast<QWidget *>(watched)->isEnabled())
            return QObject::eventFilter(watched, event);
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            return !m_form.ResetBtnMouseDown(watched);
        case QEvent::MouseButtonRelease:
            m_form.ResetBtnMouseUp();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

    SerialPortLines serialPort;
    QtScheduler clock{nullptr, QtScheduler::Precision::SubMillisecond};
    PortLines *port = nullptr;
    // The run's clock: the series times its transfers with it.
    const Scheduler *runClock = &clock;
    std::unique_ptr<ProgrammingRun> run;
    QtScheduler deviceClock;
    PortDeviceWatch watch{availableSerialDevices, deviceClock, systemDeviceEvents()};
    // Listing the devices takes a while and the first frame shows none of them.
    AfterFirstFrame *firstListing = nullptr;

private:
    TForm1 &m_form;
    QMetaObject::Connection m_closedWatch;
};

void TForm1::PortControlDeleter::operator()(PortControl *control) const
{
    delete control;
}

void TForm1::setupPort()
{
    m_portControl.reset(new PortControl(*this));
    PortControl &pc = *m_portControl;
    pc.firstListing = new AfterFirstFrame(this, [&pc] {
        // An open port keeps the list as it is until it closes.
        if (!pc.port->isOpen())
            pc.watch.setWatching(true);
    });

    LPortDevice = new QLabel(m_client);
    LPortDevice->setObjectName(QStringLiteral("LPortDevice"));
    LPortDevice->setFont(FontScale::smaller(LPortDevice->font()));
    setOwnTextColour(LPortDevice, QPalette::WindowText, kQuietLabelColour);
    LPortDevice->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LPortDevice->setGeometry(m_scale.rect(kDeviceLabelGeometry));

    // The window creates the selector as a PortSelector.
    auto *selector = static_cast<PortSelector *>(CBCOMPort);
    selector->setWatch(&pc.watch);
    selector->setBeforePopup([this] { refreshPortDevices(); });
    connect(&pc.watch, &PortDeviceWatch::changed, selector, &PortSelector::showEntries);
    connect(&pc.watch, &PortDeviceWatch::changed, this, &TForm1::showPortDevice);
    connect(CBCOMPort, &QComboBox::currentIndexChanged, this, &TForm1::showPortDevice);
    connect(CBCOMPort, &QComboBox::activated, this, &TForm1::CBCOMPortChange);
    connect(StartBtn, &QAbstractButton::clicked, this, &TForm1::StartBtnClick);
    connect(ProgBtn, &QAbstractButton::clicked, this, &TForm1::ProgBtnClick);
    connect(CompletedBtn, &QAbstractButton::clicked, this, &TForm1::CompletedBtnClick);
    for (QPushButton *button : {ResetBtn, S1Btn, S2Btn})
        button->installEventFilter(&pc);
}

void TForm1::setPortForTesting(PortLines *port, Scheduler *scheduler)
{
    m_portControl->use(port, scheduler);
    m_portControl->runClock = scheduler;
}

void TForm1::setupSeries()
{
    auto *programMenu = menuBar()->findChild<QMenu *>(QStringLiteral("Program1"));
    auto *startProgram = programMenu->findChild<QAction *>(QStringLiteral("StartProgram1"));
    const QList<QAction *> items = programMenu->actions();
    const int after = static_cast<int>(items.indexOf(startProgram)) + 1;
    auto *series = new QAction(tr("Program series..."), programMenu);
    series->setObjectName(QStringLiteral("ProgramSeries1"));
    programMenu->insertAction(after < items.size() ? items[after] : nullptr, series);
    connect(series, &QAction::triggered, this, &TForm1::ProgramSeriesClick);
}

void TForm1::ProgramSeriesClick()
{
    if (isProgrammingRunActive())
        return;
    if (!m_series) {
        PortControl &pc = *m_portControl;
        SeriesControl::Hooks hooks;
        hooks.startTransfer = [this]() -> QString {
            if (!isPortOpen()) {
                const QString failure = openChosenPort();
                if (!failure.isEmpty())
                    return failure;
            }
            const StartResult result = startTransfer();
            if (result.status == StartResult::Status::PortNotStarted)
                return runText(kPortNotStartedMessage);
            return result.message;
        };
        hooks.cutShort = [this] { m_portControl->run->stop(); };
        hooks.dismiss = [this] { CompletedBtnClick(); };
        hooks.adapterPresent = [this] {
            return m_portControl->entry(CBCOMPort->currentIndex()).state == EntryState::Present;
        };
        m_series = new SeriesControl(*pc.runClock, pc.watch, std::move(hooks), this);
    }
    // The program goes into every controller as it is now.
    offerPendingEdit();
    m_series->open();
}

void TForm1::setSerialDevicesForTesting(std::function<std::vector<SerialDevice>()> devices,
                                        Scheduler *scheduler)
{
    PortControl &pc = *m_portControl;
    pc.watch.use(std::move(devices), scheduler ? *scheduler : pc.deviceClock);
    // The made-up list is the one to follow from now on, as after the first frame.
    pc.firstListing->now();
}

void TForm1::refreshPortDevices()
{
    PortControl &pc = *m_portControl;
    if (pc.firstListing->done())
        pc.watch.refresh();
    else
        pc.firstListing->now();
}

void TForm1::showPortDevice()
{
    // Until the devices are listed the label knows nothing to say.
    if (!m_portControl->firstListing->done()) {
        LPortDevice->clear();
        LPortDevice->setToolTip({});
        return;
    }
    const QString text = portEntryLabel(m_portControl->entry(CBCOMPort->currentIndex()));
    LPortDevice->setToolTip(text);
    LPortDevice->setText(
        LPortDevice->fontMetrics().elidedText(text, Qt::ElideRight, LPortDevice->width()));
}

bool TForm1::isPortOpen() const
{
    return m_portControl->port->isOpen();
}

void TForm1::closePort()
{
    // A run is never left half-way: it lets go of the port with the controller reset.
    if (m_portControl->run->isRunning())
        m_portControl->run->stop();
    else
        m_portControl->port->close();
}

bool TForm1::isProgrammingRunActive() const
{
    return m_portControl->run->state() != RunState::Idle;
}

void TForm1::portClosed(const QString &reason)
{
    StartBtn->setText(tr(kStartCaption));
    OwnColours::of(StartBtn).clear(QPalette::ButtonText);
    // After a run the selector waits for the panel to be dismissed.
    CBCOMPort->setEnabled(!isProgrammingRunActive());
    m_portControl->watch.setWatching(true);
    // During a run the run reports the failure itself.
    if (!reason.isEmpty() && !m_portControl->run->isRunning())
        ShowErrorBox(reason);
}

void TForm1::StartBtnClick()
{
    if (m_portControl->port->isOpen()) {
        closePort();
        return;
    }
    const QString failure = openChosenPort();
    if (!failure.isEmpty())
        ShowErrorBox(failure);
}

QString TForm1::openChosenPort()
{
    PortLines &port = *m_portControl->port;
    // Devices may have come or gone since the list was last opened.
    refreshPortDevices();
    const int index = CBCOMPort->currentIndex();
    const PortEntry entry = m_portControl->entry(index);
    if (entry.state == EntryState::Unplugged)
        return portEntryOpenFailure(index, entry);
    // The selector's text names the port; it is empty when no entry is chosen.
    if (!port.openReleased(entry.target, CBCOMPort->currentText()))
        return port.errorText();
    m_portControl->watch.setWatching(false);
    CBCOMPort->setEnabled(false);
    StartBtn->setText(tr(kStopCaption));
    setOwnTextColour(StartBtn, QPalette::ButtonText, kOpenPortColour);
    return {};
}

void TForm1::CBCOMPortChange()
{
    closePort();
    StartBtn->setText(tr(kStartCaption));
}

void TForm1::showPortNotStarted()
{
    ShowSoundMessage(runText(kPortNotStartedMessage), QString::fromLatin1(kAppTitle),
                     MsgKind::Information, MbOK);
}

bool TForm1::ResetBtnMouseDown(const QObject *button)
{
    // The run owns the lines until its panel is dismissed.
    if (isProgrammingRunActive())
        return false;
    if (!isPortOpen()) {
        showPortNotStarted();
        return false;
    }
    for (const ManualButton &manual : kManualButtons) {
        if (button->objectName() != QLatin1String(manual.objectName))
            continue;
        PortLines &port = *m_portControl->port;
        if (port.press(manual.line))
            return true;
        ShowErrorBox(port.errorText());
        return false;
    }
    return false;
}

void TForm1::ResetBtnMouseUp()
{
    PortLines &port = *m_portControl->port;
    if (port.isOpen() && !isProgrammingRunActive())
        port.releaseAll();
}

void TForm1::ProgBtnClick()
{
    if (!isPortOpen()) {
        showPortNotStarted();
        return;
    }
    offerPendingEdit();
    const StartResult result = startTransfer();
    switch (result.status) {
    case StartResult::Status::Started:
    case StartResult::Status::Busy:
        return;
    case StartResult::Status::PortNotStarted:
        showPortNotStarted();
        return;
    case StartResult::Status::InvalidListing:
        ShowErrorBox(result.message);
        return;
    }
}

StartResult TForm1::startTransfer()
{
    const StartResult result = m_portControl->run->start(m_document.lines(), CBTransSpeed->currentIndex());
    if (!result.started())
        return result;

    // The run has its own copy; the listing is kept still so it goes on showing exactly what
    // the controller receives.
    setOwnTextColour(ListBox1, QPalette::Text, kRunListingColour);
    ListBox1->setSelectionMode(QAbstractItemView::NoSelection);
    selectLine(-1);
    m_currentLine = -1;
    DoRowInfo();
    CommandBox->setCurrentIndex(-1);
    ValueBox->setCurrentIndex(-1);
    setRunControlsEnabled(false);
    return result;
}

void TForm1::showRunProgress(const ProgressView &view)
{
    Panel1->setVisible(view.visible);
    Label3->setText(view.headline);
    setOwnTextColour(Label3, QPalette::WindowText,
              view.state == RunState::Completed ? kCompletedColour : kHighlightColour);
    ProgressBar->setMaximum(view.maximum);
    ProgressBar->setValue(view.position);
    const std::pair<QLabel *, Highlight> highlighted[] = {
        {LWait, Highlight::Wait},   {Label1, Highlight::Command}, {LC, Highlight::Command},
        {Label2, Highlight::Value}, {LV, Highlight::Value},
    };
    for (const auto &[label, when] : highlighted)
        setOwnTextColour(label, QPalette::WindowText,
                  view.highlight == when ? kHighlightColour : kQuietLabelColour);
    LC->setText(view.commandDigit);
    LV->setText(view.valueDigit);
    CompletedBtn->setText(view.buttonCaption);
}

void TForm1::setRunControlsEnabled(bool enabled)
{
    for (QWidget *control : std::initializer_list<QWidget *>{
             ProgBtn, ExitBtn, TextBtn, StringGrid1, CBTransSpeed, CommandBox, ValueBox, CB1, CB2,
             CB3, CB4, AddBtn, RemoveBtn, UpBtn, DownBtn})
        control->setEnabled(enabled);
    for (QAction *item : {Add1, Remove1, Up1, Down1})
        item->setEnabled(enabled);
    const QString manualTip = enabled ? QString() : tr(kManualLockedTip);
    for (QPushButton *button : {ResetBtn, S1Btn, S2Btn}) {
        button->setEnabled(enabled);
        button->setToolTip(manualTip);
    }
    m_history->setEditingEnabled(enabled);
    CBCOMPort->setEnabled(enabled && !isPortOpen());
    // Replace stays off after the run too: a pending edit was applied or dropped at its start.
    setPendingEdit(false);
    setDocumentCommandsEnabled(enabled);
}

void TForm1::CompletedBtnClick()
{
    if (!isProgrammingRunActive())
        return;
    m_portControl->run->dismiss();
    OwnColours::of(ListBox1).clear(QPalette::Text);
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    setRunControlsEnabled(true);
    ListBox1Click();
}

} // namespace qeb
