#include "extras/pushlistwindow.h"

#include "uicommon/documentfiles.h"
#include "uicommon/fixedpitch.h"
#include "uicommon/fontscale.h"
#include "uicommon/messages.h"
#include "uicommon/placement.h"
#include "uicommon/screenroom.h"
#include "uicommon/standardicons.h"
#include "model/programcheck.h"
#include "model/pushlist.h"
#include "model/translated.h"
#include "extras/worksheet.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <QWindow>

namespace qeb {
namespace {

constexpr const char *kCaption = QT_TRANSLATE_NOOP("qeb::TFormPushList", "Button Push List");
// The description is translated; the pattern stays.
constexpr const char *kTextFileFilter = QT_TRANSLATE_NOOP("qeb::TFormPushList", "Text File|*.txt");

// The window's outer width may move between these two; Qt limits the client area, so the
// two sizing borders come off.
constexpr int kMinOuterWidth = 462;
constexpr int kMaxOuterWidth = 470;
constexpr int kSizingBorders = 8;
constexpr QSize kDesignSize(454, 445);

QString joined(const Lines &lines)
{
    QStringList text;
    for (const std::string &line : lines)
        text << QString::fromStdString(line);
    return text.join('\n');
}

} // namespace

PushList shownPushList(const Lines &listing)
{
    PushList list = buildPushList(listing);
    for (std::size_t i = 0; i < pushListHeader().size() && i < list.text.size(); ++i)
        if (!list.text[i].empty())
            list.text[i] = translated("qeb::PushList", list.text[i].c_str());
    return list;
}

TFormPushList::TFormPushList(QWidget *mainWindow)
    : QDialog(mainWindow), m_memo(new QPlainTextEdit(this)),
      m_save(new QPushButton(standardIconWhenDrawn(this, QStyle::SP_DialogSaveButton),
                             tr("SaveBtn"), this)),
      m_close(new QPushButton(standardIconWhenDrawn(this, QStyle::SP_DialogCloseButton),
                              tr("CloseBtn"), this)),
      m_print(new QAction(tr("Print..."), this))
{
    setObjectName(QStringLiteral("FormPushList"));
    setWindowTitle(tr(kCaption));
    m_memo->setObjectName(QStringLiteral("Memo1"));
    m_save->setObjectName(QStringLiteral("SaveBtn"));
    m_close->setObjectName(QStringLiteral("CloseBtn"));

    m_memo->setReadOnly(true);
    // The columns only line up in a face whose letters all advance alike.
    m_memo->setFont(fixedPitchFont());
    m_memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_save->setAutoDefault(false);
    m_close->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_save);
    buttons->addWidget(m_close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_memo);
    layout->addLayout(buttons);

    // Wider and taller as the window's or the list's font is taller than the default.
    FontScale scale(font());
    scale.scaleIcons(this);
    scale.atLeast(FontScale(m_memo->font()).factor());
    setMinimumWidth(scale.px(kMinOuterWidth - kSizingBorders));
    setMaximumWidth(scale.px(kMaxOuterWidth - kSizingBorders));
    resize(scale.size(kDesignSize));

    // Print has no button of its own, so the window keeps its two.
    m_print->setObjectName(QStringLiteral("Print1"));
    m_print->setShortcut(QKeySequence::Print);
    addAction(m_print);
    m_memo->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_memo, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        QMenu *menu = m_memo->createStandardContextMenu(at);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->addSeparator();
        menu->addAction(m_print);
        menu->popup(m_memo->viewport()->mapToGlobal(at));
    });
    connect(m_print, &QAction::triggered, this, &TFormPushList::PrintClick);

    // No frame assumed: the room changes, and the window is fitted, as soon as it is framed.
    m_room = new ScreenRoom(this, QMargins());
    connect(m_room, &ScreenRoom::changed, this, &TFormPushList::fitToScreen);

    connect(m_save, &QPushButton::clicked, this, &TFormPushList::SaveBtnClick);
    connect(m_close, &QPushButton::clicked, this, &TFormPushList::CloseBtnClick);
}

void TFormPushList::setStayOnTopSource(std::function<bool()> stayOnTop)
{
    m_stayOnTop = std::move(stayOnTop);
}

bool TFormPushList::showFor(const Lines &listing, const QString &program)
{
    PushList list = shownPushList(listing);
    if (!list.ok()) {
        ShowErrorBox(QString::fromStdString(findingText(list.errorLine, list.error)));
        return false;
    }
    // The whole text is replaced, so rows of an earlier showing never stay behind.
    m_text = std::move(list.text);
    m_program = program;
    m_memo->setPlainText(joined(m_text));
    // Showing only ever turns stay-on-top on; the window's own Close button turns it off.
    if (m_stayOnTop && m_stayOnTop())
        setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setWindowModality(Qt::ApplicationModal);
    show();
    return true;
}

void TFormPushList::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TFormPushList::FormShow()
{
    m_memo->setReadOnly(true);
    // At a large desktop font the design size may be taller than a small screen.
    resize(size().boundedTo(roomOnScreen(this)));
    centreOnParent(this);
    m_placing = !isFramed(this);
}

void TFormPushList::fitToScreen()
{
    if (!isVisible())
        return;
    resize(size().boundedTo(m_room->room()));
    // The window manager may frame it elsewhere than asked and so push it past the screen's
    // edge; where the user moves it later is the user's to choose.
    if (m_placing && isFramed(this) && screen() && windowHandle()) {
        m_placing = false;
        const QRect frame = outerGeometry(this);
        const QPoint kept = keptOnScreen(frame.topLeft(), frame.size(), screen()->availableGeometry());
        if (kept != frame.topLeft())
            windowHandle()->setFramePosition(kept);
    }
}

void TFormPushList::SaveBtnClick()
{
    const QString name = userDialogs().saveFileName(this, tr(kTextFileFilter),
                                                    besideProgram(m_program, QStringLiteral("txt")));
    if (name.isEmpty())
        return;
    writeTextFileOrReport(name, m_text);
}

void TFormPushList::PrintClick()
{
    openPrintPreview(this, *plainTextDocument(windowTitle(), m_text));
}

void TFormPushList::CloseBtnClick()
{
    setWindowFlag(Qt::WindowStaysOnTopHint, false);
    close();
}

} // namespace qeb
