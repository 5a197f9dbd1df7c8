// The main window's start-up and shut-down around the settings store, the stay-on-top option,
// and the buttons that open the push list and About windows.

#include "editor/mainwindow.h"
#include "editor/recentmenu.h"
#include "editor/settings/session.h"
#include "extras/aboutwindow.h"
#include "extras/pushlistwindow.h"
#include "uicommon/glyphs.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShowEvent>
#include <QToolButton>
#include <QWindow>

#include <optional>

namespace qeb {

namespace {

constexpr const char *kPinOff = "pin0";
constexpr const char *kPinOn = "pin1";


// Outer sizes in the window's own measure (mainwindow.h): the frame the window manager adds
// is not known before the window is first mapped, and a stored height has to come back the
// same whether it is known or not.
int outerHeightOf(const QWidget &window)
{
    return window.height() + 2 * kFrameWidth + kCaptionHeight;
}

int innerHeightOf(int outerHeight)
{
    return outerHeight - 2 * kFrameWidth - kCaptionHeight;
}

// Puts the window's outer top left corner (its frame's, as the settings' Left and Top mean it)
// at topLeft. Before the window is mapped the frame is unknown and a plain move would place the
// client area there, one title bar lower than the frame: the window would climb at every start.
// Asking the native window to place its frame lets the window manager do it right.
void moveFrameTo(QWidget &window, const QPoint &topLeft)
{
    window.move(topLeft);
    if (QWindow *native = window.windowHandle())
        native->setFramePosition(topLeft);
}

// Checking one radio button of the group clears the other; clearing one leaves the other.
void setRadio(QRadioButton *button, bool on)
{
    if (on) {
        button->setChecked(true);
        return;
    }
    // An exclusive group refuses to clear its checked button.
    button->setAutoExclusive(false);
    button->setChecked(false);
    button->setAutoExclusive(true);
}

// The main window as the two sequences see it.
class FormSession final : public SessionWindow
{
public:
    explicit FormSession(TForm1 &form) : m_form(form) {}

    void setWindowTitle(const QString &title) override { m_form.setWindowTitle(title); }
    void setHelpText(const QString &text) override
    {
        m_form.Memo1->setPlainText(text);
        m_form.Memo1->setReadOnly(true);
    }
    void showWideValueSelector() override { m_form.setBitBoxesShown(false); }

    QRect frameGeometry() const override
    {
        return {m_form.frameGeometry().topLeft(),
                QSize(m_form.width() + 2 * kFrameWidth, outerHeightOf(m_form))};
    }
    QList<QRect> screenAreas() const override
    {
        QList<QRect> areas;
        for (const QScreen *screen : QGuiApplication::screens())
            areas << screen->availableGeometry();
        return areas;
    }
    void setOuterHeight(int height) override
    {
        m_form.resize(m_form.width(), innerHeightOf(height));
    }
    void moveOuterTo(const QPoint &topLeft) override
    {
        moveFrameTo(m_form, topLeft);
        m_placedAt = topLeft;
    }
    // Where moveOuterTo put the frame, if it did.
    std::optional<QPoint> placedAt() const { return m_placedAt; }

    // A selector given an index outside its items selects nothing.
    int comPortIndex() const override { return m_form.CBCOMPort->currentIndex(); }
    void setComPortIndex(int index) override { m_form.CBCOMPort->setCurrentIndex(index); }
    int transferSpeedIndex() const override { return m_form.CBTransSpeed->currentIndex(); }
    void setTransferSpeedIndex(int index) override { m_form.CBTransSpeed->setCurrentIndex(index); }

    bool commandInfoShown() const override { return m_form.commandInfoShown(); }
    void ComInfoBtnClick() override { m_form.ComInfoBtnClick(); }

    bool updateLine() const override { return m_form.RBUpdateLine->isChecked(); }
    void setUpdateLine(bool on) override { setRadio(m_form.RBUpdateLine, on); }
    bool addLine() const override { return m_form.RBAddLine->isChecked(); }
    void setAddLine(bool on) override { setRadio(m_form.RBAddLine, on); }

    bool stayOnTop() const override { return m_form.stayOnTop(); }
    void setStayOnTopState(bool on) override { m_form.setStayOnTopState(on); }
    void StayOnTopBtnClick() override { m_form.StayOnTopBtnClick(); }

    bool commandTableShown() const override { return m_form.commandTableShown(); }
    void setCommandTableState(bool shown) override { m_form.setCommandTableState(shown); }
    void buildCommandTable() override { m_form.buildCommandTable(); }
    void CommandGridBtnClick() override { m_form.CommandGridBtnClick(); }

    bool hint() const override { return m_form.CBHint->isChecked(); }
    void setHint(bool on) override { m_form.CBHint->setChecked(on); }

    QString documentFileName() const override { return m_form.documentFileName(); }
    void setDocumentFileName(const QString &path) override { m_form.setDocumentFileName(path); }
    bool loadProgram(const QString &path) override { return m_form.openDocument(path); }
    void selectLastLine() override { m_form.selectLastLine(); }

    bool portOpen() const override { return m_form.isPortOpen(); }
    void closePort() override { m_form.closePort(); }

    void readMoreSettings() override { m_form.recentPrograms().read(); }
    void writeMoreSettings() override { m_form.recentPrograms().write(); }

private:
    TForm1 &m_form;
    std::optional<QPoint> m_placedAt;
};

} // namespace

void TForm1::setupSession()
{
    connect(StayOnTopBtn, &QToolButton::clicked, this, &TForm1::StayOnTopBtnClick);
    connect(TextBtn, &QPushButton::clicked, this, &TForm1::TextBtnClick);
    connect(About1, &QAction::triggered, this, &TForm1::About1Click);
    connect(About2, &QAction::triggered, this, &TForm1::About1Click);
}

void TForm1::setPushListWindow(TFormPushList *pushList)
{
    m_pushList = pushList;
    if (m_pushList)
        m_pushList->setStayOnTopSource([this] { return stayOnTop(); });
}

void TForm1::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Only the first showing starts up; changing the stay-on-top style shows the window again.
    if (m_startedUp)
        return;
    m_startedUp = true;
    FormShow();
}

void TForm1::FormShow()
{
    FormSession session(*this);
    runStartUp(session, m_fileToOpen);
    // Later steps change the size, which the native window takes as a place for its client
    // area while its frame is not known: put the frame where the stored place says once more.
    if (const auto place = session.placedAt())
        moveFrameTo(*this, *place);
}

void TForm1::FormClose()
{
    FormSession session(*this);
    runShutDown(session);
}

void TForm1::StayOnTopBtnClick()
{
    m_stayOnTop = !m_stayOnTop;
    // A native window takes the new style as it stands: recreating it would hide it and, while
    // its frame is not known yet, show it again one title bar away from where it was.
    const Qt::WindowFlags flags = m_stayOnTop ? windowFlags() | Qt::WindowStaysOnTopHint
                                              : windowFlags() & ~Qt::WindowStaysOnTopHint;
    if (QWindow *native = windowHandle()) {
        overrideWindowFlags(flags);
        native->setFlags(flags);
    } else {
        setWindowFlags(flags);
    }
    StayOnTopBtn->setIcon(glyphIcon(m_stayOnTop ? kPinOn : kPinOff));
    StayOnTopBtn->update();
}

void TForm1::TextBtnClick()
{
    if (m_pushList)
        m_pushList->showFor(lines(), programPath());
}

void TForm1::About1Click()
{
    if (m_about)
        m_about->showModal();
}

} // namespace qeb
