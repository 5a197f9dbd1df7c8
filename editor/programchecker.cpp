#include "editor/programchecker.h"

#include "editor/listingview.h"
#include "model/common.h"
#include "model/programcheck.h"
#include "uicommon/messages.h"
#include "uicommon/owncolours.h"

#include <QAction>
#include <QEvent>
#include <QHelpEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <QWidget>

namespace qeb {

namespace {

constexpr QColor kMarginColour(240, 240, 240);
constexpr QColor kMarkColour(230, 120, 0);
// A finding quotes the line; a line may be as long as the file.
constexpr int kMaxFindingLength = 160;

QString findingLine(int row, const std::string &message)
{
    QString text = QString::fromStdString(findingText(row, message));
    if (text.size() > kMaxFindingLength)
        text = text.left(kMaxFindingLength - 1) + QChar(0x2026);
    return text;
}

} // namespace

// A thin strip at the outer edge of the listing's left margin: a bar beside every row the
// check marked, its tip the row's findings. Shown only while some row is marked, so a clean
// program's listing looks as it always did.
class CheckMarks final : public QWidget
{
public:
    CheckMarks(ListingView *view, const ProgramChecker &checker)
        : QWidget(view), m_view(view), m_checker(checker)
    {
        setObjectName(QStringLiteral("CheckMarks"));
        m_view->installEventFilter(this);
        connect(m_view->verticalScrollBar(), &QScrollBar::valueChanged, this,
                qOverload<>(&QWidget::update));
        hide();
    }

    // Makes room for the strip while rows are marked, gives it back when none is.
    void follow(bool marked)
    {
        if (marked != isVisible()) {
            m_view->setLeftMargin(leftMargin() + (marked ? kCheckMarkWidth : -kCheckMarkWidth));
            setVisible(marked);
            place();
        }
        update();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_view && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
            place();
        return QWidget::eventFilter(watched, event);
    }

    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::ToolTip) {
            auto *help = static_cast<QHelpEvent *>(event);
            const int row = rowAt(help->pos().y());
            const QString text = row >= 0 ? m_checker.rowText(row) : QString();
            if (text.isEmpty())
                QToolTip::hideText();
            else
                QToolTip::showText(help->globalPos(), text, this);
            return true;
        }
        return QWidget::event(event);
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QColor margin = ownBackground(kMarginColour, m_view->palette().color(QPalette::Text));
        painter.fillRect(rect(), margin);
        const QColor mark = ownTextColour(kMarkColour, margin, kShapeContrast);
        // Only the rows in sight: a paint costs the strip's height, not the program's length.
        const int first = std::max(0, rowAt(0));
        const int last = rowAt(height() - 1) >= 0 ? rowAt(height() - 1) : m_view->count() - 1;
        for (int row = first; row <= last; ++row) {
            if (!m_checker.marks().contains(row))
                continue;
            const QRect rowRect = m_view->visualRect(m_view->model()->index(row, 0));
            painter.fillRect(QRect(0, rowRect.top(), width(), rowRect.height()), mark);
        }
    }

private:
    int rowAt(int y) const { return m_view->indexAt(QPoint(1, y)).row(); }
    // The room left of the rows, the breakpoint margin's and this strip's.
    int leftMargin() const { return m_view->viewport()->geometry().left() - m_view->frameWidth(); }

    void place()
    {
        const QRect viewport = m_view->viewport()->geometry();
        setGeometry(viewport.left() - leftMargin(), viewport.top(), kCheckMarkWidth,
                    viewport.height());
        raise();
    }

    ListingView *m_view;
    const ProgramChecker &m_checker;
};

ProgramChecker::ProgramChecker(ListingView *view, std::function<const Lines &()> lines,
                               QObject *parent)
    : QObject(parent), m_view(view), m_lines(std::move(lines)),
      m_margin(new CheckMarks(view, *this)), m_action(new QAction(tr("Check program"), this))
{
    m_action->setObjectName(QStringLiteral("CheckProgram1"));
    m_action->setShortcut(QKeySequence(Qt::Key_F7));
    connect(m_action, &QAction::triggered, this, &ProgramChecker::checkNow);

    const QAbstractItemModel *model = view->model();
    m_marks.follow(model);
    // After the marks have moved with the rows.
    connect(model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &, int first, int last) { markNew(first, last); });
    connect(model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &top, const QModelIndex &bottom) {
                recheck(top.row(), bottom.row());
            });
    connect(&m_marks, &BreakpointSet::changed, m_margin,
            [this] { m_margin->follow(!m_marks.empty()); });
}

QString ProgramChecker::rowText(int row) const
{
    const Lines &lines = m_lines();
    if (row < 0 || static_cast<std::size_t>(row) >= lines.size())
        return {};
    QStringList texts;
    for (const std::string &message : rowProblems(lines, row))
        texts << findingLine(row, message);
    return texts.join(QLatin1Char('\n'));
}

void ProgramChecker::checkNow()
{
    const std::vector<CheckFinding> findings = checkProgram(m_lines());
    mark(findings);
    if (findings.empty())
        ShowSoundMessage(tr("The program check found no problems."), QString::fromLatin1(kAppTitle),
                         MsgKind::Information, MbOK);
    else
        report(findings);
}

void ProgramChecker::checkOpened()
{
    const std::vector<CheckFinding> findings = checkProgram(m_lines());
    mark(findings);
    if (!findings.empty())
        report(findings);
}

void ProgramChecker::mark(const std::vector<CheckFinding> &findings)
{
    m_marks.clear();
    for (const CheckFinding &finding : findings) {
        if (!m_marks.contains(finding.line))
            m_marks.toggle(finding.line);
    }
}

void ProgramChecker::report(const std::vector<CheckFinding> &findings)
{
    QStringList text{tr("The program check found these problems; the lines are marked beside "
                        "the listing (Edit \u203a Check program checks again):")};
    const std::size_t shown = std::min(findings.size(), static_cast<std::size_t>(kShownFindings));
    for (std::size_t i = 0; i < shown; ++i)
        text << findingLine(findings[i].line, findings[i].message);
    if (findings.size() > shown)
        text << tr("and %1 more").arg(findings.size() - shown);
    ShowSoundMessage(text.join(QLatin1Char('\n')), QString::fromLatin1(kAppTitle), MsgKind::Warning,
                     MbOK);
}

void ProgramChecker::recheck(int first, int last)
{
    const Lines &lines = m_lines();
    const std::vector<CheckFinding> findings = rowsProblems(lines, first, last);
    auto finding = findings.begin();
    for (int row = std::max(first, 0); row <= last; ++row) {
        while (finding != findings.end() && finding->line < row)
            ++finding;
        const bool found = finding != findings.end() && finding->line == row;
        if (m_marks.contains(row) != found)
            m_marks.toggle(row);
    }
}

void ProgramChecker::markNew(int first, int last)
{
    // The rows in one pass: a load of a whole program is one insert.
    for (const CheckFinding &finding : rowsProblems(m_lines(), first, last)) {
        if (!m_marks.contains(finding.line))
            m_marks.toggle(finding.line);
    }
}

} // namespace qeb
