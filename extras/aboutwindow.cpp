#include "extras/aboutwindow.h"
#include "uicommon/owncolours.h"

#include "uicommon/fontscale.h"

#include "uicommon/messages.h"
#include "extras/manual.h"
#include "uicommon/placement.h"
#include "model/common.h"

#include <QDesktopServices>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>

namespace qeb {
namespace {

constexpr const char *kCaption = QT_TRANSLATE_NOOP("qeb::TFormAbout", "About...");
constexpr const char *kProductName = "RA QEB-Programmer   (Jan/2015)";
constexpr const char *kLinkText =
    QT_TRANSLATE_NOOP("qeb::TFormAbout", "Instruction reference (user manual)");
// Opens with which build this is (the version from the build, %1) and its licence.
constexpr const char *kNotice = QT_TRANSLATE_NOOP(
    "qeb::TFormAbout",
    "QEB Programmer %1 is free software under the GNU General Public License, version 3 or (at "
    "your option) any later version (GPL-3.0-or-later), and comes with no warranty: "
    "https://www.gnu.org/licenses/gpl-3.0.html\n\n"
    "QEB Programmer writes, simulates and transfers programs for the QEB controller.\n\n"
    "Check the wiring before a transfer: the serial port's lines must reach the controller's "
    "buttons only through a suitable interface, never directly. Programming is at your own "
    "risk.\n\n"
    "The simulator is a teaching aid; it does not model every detail of the controller and "
    "traps no errors.\n\n"
    "Click the logo to open the user manual, or the link below it for the instruction "
    "reference.");

constexpr QSize kClientSize(576, 288);
// The panel leaves 8 pixels at each side of the client area: 8 + 560 + 8 = 576. The OK button is
// centred in the same width, (576 - 75) / 2 = 250, and the constructor repeats that sum when the
// window has to grow.
constexpr QRect kPanelPlace(8, 8, 560, 233);
constexpr QRect kOkPlace(250, 251, 75, 25);
// Places on the panel: name and version across its top, so a wide font never runs them into
// the notice below them on the right.
constexpr QPoint kProductNamePos(16, 16);
constexpr QPoint kVersionCaptionPos(16, 44);
constexpr int kVersionGap = 6;
constexpr QPoint kLogoPos(16, 96);
constexpr QPoint kLinkPos(16, 160);
// Measured from the panel's corner, not the window's. The right edge is 288 + 260 = 548 and the
// bottom 72 + 149 = 221, so 12 pixels stay free on both sides of the 560 by 233 panel.
constexpr QRect kMemoPlace(288, 72, 260, 149);

constexpr QSize kLogoSize(250, 46);
constexpr QColor kLogoTop(0x1c, 0x3d, 0x6e);
constexpr QColor kLogoBottom(0x2f, 0x6d, 0xb5);
constexpr QColor kLogoText(0xff, 0xff, 0xff);
constexpr QColor kLogoSubtitle(0xb8, 0xd4, 0xf5);
constexpr QColor kChipBody(0x20, 0x20, 0x20);
constexpr QColor kChipPins(0xc8, 0xc8, 0xc8);
constexpr QColor kLinkColour(0x00, 0x00, 0xff);
constexpr int kChipPinsPerSide = 4;

// The program's logo: a chip with its pins and the product's name on a blue plate. It is a
// picture drawn in design pixels, enlarged as a whole with the window.
QPixmap paintLogo(const QSize &size)
{
    QPixmap logo(size);
    logo.fill(Qt::transparent);
    QPainter p(&logo);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(double(logo.width()) / kLogoSize.width(), double(logo.height()) / kLogoSize.height());

    QLinearGradient plate(0, 0, 0, kLogoSize.height());
    plate.setColorAt(0, kLogoTop);
    plate.setColorAt(1, kLogoBottom);
    QPainterPath outline;
    outline.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(kLogoSize)), 6, 6);
    p.fillPath(outline, plate);

    const QRectF chip(14, 11, 30, 24);
    p.setPen(Qt::NoPen);
    p.setBrush(kChipPins);
    for (int i = 0; i < kChipPinsPerSide; ++i) {
        const qreal y = chip.top() + 3 + i * 5.5;
        p.drawRect(QRectF(chip.left() - 5, y, 5, 2.5));
        p.drawRect(QRectF(chip.right(), y, 5, 2.5));
    }
    p.setBrush(kChipBody);
    p.drawRoundedRect(chip, 2, 2);
    p.setPen(kLogoText);
    QFont small = p.font();
    small.setPixelSize(9);
    small.setBold(true);
    p.setFont(small);
    p.drawText(chip, Qt::AlignCenter, QStringLiteral("QEB"));

    QFont title = p.font();
    title.setPixelSize(18);
    p.setFont(title);
    p.drawText(QRectF(60, 3, 186, 26), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("QEB Programmer"));
    QFont subtitle = p.font();
    subtitle.setPixelSize(11);
    subtitle.setBold(false);
    p.setFont(subtitle);
    p.setPen(kLogoSubtitle);
    p.drawText(QRectF(60, 27, 186, 16), Qt::AlignLeft | Qt::AlignVCenter,
               TFormAbout::tr("user manual \u203a"));
    return logo;
}

// The parent owns the label. Its size is taken from the text in the font it has now, so a caller
// that changes the font must call adjustSize again.
QLabel *label(const QString &text, QWidget *parent, const char *name, QPoint pos)
{
    auto *l = new QLabel(text, parent);
    if (name)
        l->setObjectName(QString::fromLatin1(name));
    l->move(pos);
    l->adjustSize();
    return l;
}

} // namespace

TFormAbout::TFormAbout(QWidget *mainWindow)
    : QDialog(mainWindow, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                              Qt::MSWindowsFixedSizeDialogHint),
      m_panel(new QFrame(this)), m_logo(nullptr), m_link(nullptr),
      m_memo(new QPlainTextEdit(m_panel)), m_ok(new QPushButton(QStringLiteral("OK"), this)),
      m_open([](const QUrl &url) { return QDesktopServices::openUrl(url); })
{
    setWindowTitle(tr(kCaption));
    m_panel->setObjectName(QStringLiteral("Panel1"));
    m_panel->setGeometry(kPanelPlace);
    // A sunken box of one line draws the lowered outer and raised inner bevel.
    m_panel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    m_panel->setLineWidth(1);
    m_panel->setMidLineWidth(0);

    QLabel *product =
        label(QString::fromLatin1(kProductName), m_panel, "ProductName", kProductNamePos);
    QFont bold = product->font();
    bold.setBold(true);
    product->setFont(bold);
    product->adjustSize();
    QLabel *caption = label(tr("Version:"), m_panel, "Label1", kVersionCaptionPos);
    // Set here, so the version is there before the window is first shown.
    QLabel *version = label(QString::fromStdString(versionText()), m_panel, "LVersion",
          QPoint(caption->geometry().right() + kVersionGap, kVersionCaptionPos.y()));

    m_logo = label(QString(), m_panel, "Image1", kLogoPos);
    m_logo->resize(kLogoSize);
    m_logo->setCursor(Qt::PointingHandCursor);
    m_logo->installEventFilter(this);

    m_link = label(tr(kLinkText), m_panel, "Label2", kLinkPos);
    QFont underlined = m_link->font();
    underlined.setUnderline(true);
    m_link->setFont(underlined);
    setOwnTextColour(m_link, QPalette::WindowText, kLinkColour);
    m_link->adjustSize();
    m_link->setCursor(Qt::PointingHandCursor);
    m_link->installEventFilter(this);

    m_memo->setObjectName(QStringLiteral("Memo1"));
    m_memo->setGeometry(kMemoPlace);
    m_memo->setReadOnly(true);
    m_memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_memo->setPlainText(tr(kNotice).arg(QLatin1String(QEB_VERSION)));

    m_ok->setObjectName(QStringLiteral("OKButton"));
    m_ok->setGeometry(kOkPlace);
    m_ok->setDefault(true);
    // OK first: Enter goes to it from the start.
    setTabOrder(m_ok, m_memo);
    connect(m_ok, &QPushButton::clicked, this, &TFormAbout::OKButtonClick);

    // Everything above sits where the default font wants it; the window's font may need more.
    FontScale scale(font());
    scale.fitAndPlace(FontScale::presentPlaces(this));
    // Drawn when the window is first shown: its texts are faces to load, which the start of the
    // program need not wait for.
    m_logoSize = scale.size(kLogoSize);
    m_logo->setFixedSize(m_logo->size());
    // The texts take the width they need at the real font, not a scaled one.
    for (QLabel *text : {product, caption, version, m_link})
        text->adjustSize();
    version->move(caption->geometry().right() + scale.px(kVersionGap), version->y());
    // A link text longer than its room pushes the notice right, and the window grows with it.
    const int overflow =
        std::max(0, m_link->geometry().right() + scale.px(kVersionGap) - m_memo->x() + 1);
    m_memo->move(m_memo->x() + overflow, m_memo->y());
    m_panel->resize(m_panel->width() + overflow, m_panel->height());
    const QSize client = scale.size(kClientSize) + QSize(overflow, 0);
    if (overflow > 0)
        m_ok->move((client.width() - m_ok->width()) / 2, m_ok->y());
    setFixedSize(client);
}

// The opener must hold a callable, because openManualPage calls it without a check.
void TFormAbout::setUrlOpener(UrlOpener opener)
{
    m_open = std::move(opener);
}

void TFormAbout::showModal()
{
    // Qt applies a change of modality when a window is shown, so it is set before show(). Unlike
    // exec(), show() returns at once.
    setWindowModality(Qt::ApplicationModal);
    show();
}

void TFormAbout::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The base class may place the dialog itself, so centring comes after it.
    centreOnParent(this);
    m_ok->setFocus();
}

bool TFormAbout::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_logo && event->type() == QEvent::Polish && m_logo->pixmap().isNull())
        m_logo->setPixmap(paintLogo(m_logoSize));
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        if (watched == m_logo) {
            Image1Click();
            return true;
        }
        if (watched == m_link) {
            Label2Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFormAbout::Image1Click()
{
    openManualPage(kManualStartPage);
}

void TFormAbout::Label2Click()
{
    openManualPage(kManualInstructionPage);
}

void TFormAbout::OKButtonClick()
{
    accept();
}

void TFormAbout::openManualPage(const char *page)
{
    // An empty path means the user has already been told, so the method returns without a second
    // message.
    const QString path = manualPathOrReport(page);
    if (path.isEmpty())
        return;
    if (!m_open(QUrl::fromLocalFile(path)))
        ShowErrorBox(tr("Cannot open \"%1\"").arg(path));
}

} // namespace qeb
