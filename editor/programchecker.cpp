#include "editor/programchecker.h"

#include "editor/listingmodel.h"
#include "editor/listingstrip.h"
#include "editor/listingview.h"
#include "logic/common.h"
#include "logic/instructionset.h"
#include "logic/jumps.h"
#include "logic/programcheck.h"
#include "uicommon/messages.h"
#include "uicommon/owncolours.h"

#include <QAction>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace qeb {

namespace {

constexpr QColor kMarginColour(240, 240, 240);
constexpr QColor kMarkColour(230, 120, 0);
// A finding quotes the line; a line may be as long as the file.
constexpr int kMaxFindingLength = 160;

// A text of 200 characters is cut to 159 plus the ellipsis, which makes 160 in all.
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
class CheckMarks final : public ListingStrip
{
public:
    CheckMarks(ListingView *view, const ProgramChecker &checker)
        : ListingStrip(view), m_checker(checker)
    {
        setObjectName(QStringLiteral("CheckMarks"));
        paintsRole(ListingModel::FindingRole);
        showsRowTips();
        hide();
    }

    // Makes room for the strip while rows are marked, gives it back when none is.
    void follow(bool marked)
    {
        if (marked != isVisible()) {
            view()->setLeftMargin(leftMargin() + (marked ? kCheckMarkWidth : -kCheckMarkWidth));
            setVisible(marked);
            replace();
        }
    }

protected:
    QString tipAt(int row) const override { return m_checker.rowText(row); }

    QRect place(const QRect &rows) const override
    {
        return QRect(rows.left() - leftMargin(), rows.top(), kCheckMarkWidth, rows.height());
    }

    void replace() override
    {
        ListingStrip::replace();
        raise();
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QColor margin = ownBackground(kMarginColour, view()->palette().color(QPalette::Text));
        painter.fillRect(rect(), margin);
        const QColor mark = ownTextColour(kMarkColour, margin, kShapeContrast);
        // Only the rows in sight: a paint costs the strip's height, not the program's length.
        const auto [first, last] = rowsInSight();
        for (int row = first; row <= last; ++row) {
            if (model()->index(row).data(ListingModel::FindingRole).toBool())
                painter.fillRect(rowBand(row), mark);
        }
    }

private:
    // The room left of the rows, the breakpoint margin's and this strip's.
    int leftMargin() const { return view()->viewport()->geometry().left() - view()->frameWidth(); }

    const ProgramChecker &m_checker;
};

ProgramChecker::ProgramChecker(ListingView *view, QObject *parent)
    : QObject(parent), m_document(view->listingModel()->document()),
      m_margin(new CheckMarks(view, *this)), m_action(new QAction(tr("Check program"), this))
{
    m_action->setObjectName(QStringLiteral("CheckProgram1"));
    m_action->setShortcut(QKeySequence(Qt::Key_F7));
    connect(m_action, &QAction::triggered, this, &ProgramChecker::checkNow);

    // The marks move with their rows in the document; new and changed rows are checked. Undo
    // and redo bring back the marks each step left, so they are not checked meanwhile.
    const ListingModel *model = view->listingModel();
    connect(model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &, int first, int last) {
                if (m_document.replaying()) {
                    m_margin->follow(m_document.markCount(kFindingMark) > 0);
                    return;
                }
                markNew(first, last);
                if (hasPageLine(first, last))
                    recheckRows(last + 1, nextPageLine(last + 1) - 1);
            });
    connect(model, &QAbstractItemModel::modelReset, this,
            [this] { markNew(0, m_document.count() - 1); });
    connect(model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &top, const QModelIndex &bottom, const QList<int> &roles) {
                if (m_document.replaying())
                    m_margin->follow(m_document.markCount(kFindingMark) > 0);
                else if (roles.isEmpty() || roles.contains(ListingModel::JumpCodeRole))
                    recheckRows(top.row(), bottom.row());
                else if (roles.contains(Qt::DisplayRole))
                    recheckRenumbered(top.row(), bottom.row());
                else
                    m_margin->follow(m_document.markCount(kFindingMark) > 0);
            });
    // A Page line that comes or goes gives the lines below it, up to the next one, another
    // page; a moved line and the ones it passed stand elsewhere.
    connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex &, int first, int last) {
                m_pageRemoved = !m_document.replaying() && hasPageLine(first, last);
            });
    connect(model, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex &, int first, int) {
                if (std::exchange(m_pageRemoved, false))
                    recheckRows(first, nextPageLine(first) - 1);
                m_margin->follow(m_document.markCount(kFindingMark) > 0);
            });
    connect(model, &QAbstractItemModel::rowsMoved, this,
            [this](const QModelIndex &, int first, int last, const QModelIndex &, int to) {
                if (!m_document.replaying())
                    recheckRows(std::min(first, to), std::max(last, to - 1));
            });
}

bool ProgramChecker::hasPageLine(int first, int last) const
{
    for (int row = std::max(first, 0); row <= last && row < m_document.count(); ++row) {
        if (jumpCode(m_document.line(row)) >> 4 == kCmdPage)
            return true;
    }
    return false;
}

int ProgramChecker::nextPageLine(int from) const
{
    int row = std::max(from, 0);
    while (row < m_document.count() && jumpCode(m_document.line(row)) >> 4 != kCmdPage)
        ++row;
    return row;
}

QString ProgramChecker::rowText(int row) const
{
    const Lines &lines = m_document.lines();
    if (row < 0 || static_cast<std::size_t>(row) >= lines.size())
        return {};
    QStringList texts;
    for (const std::string &message : rowProblems(lines, row))
        texts << findingLine(row, message);
    return texts.join(QLatin1Char('\n'));
}

void ProgramChecker::checkNow()
{
    const std::vector<CheckFinding> findings = checkProgram(m_document.lines());
    mark(findings);
    if (findings.empty())
        ShowSoundMessage(tr("The program check found no problems."), QString::fromLatin1(kAppTitle),
                         MsgKind::Information, MbOK);
    else
        report(findings);
}

void ProgramChecker::checkOpened()
{
    const std::vector<CheckFinding> findings = checkProgram(m_document.lines());
    mark(findings);
    if (!findings.empty())
        report(findings);
}

void ProgramChecker::mark(const std::vector<CheckFinding> &findings)
{
    m_document.clearMarks(kFindingMark);
    markRows(findings);
    m_margin->follow(m_document.markCount(kFindingMark) > 0);
}

void ProgramChecker::report(const std::vector<CheckFinding> &findings)
{
    QStringList text{tr("The program check found these problems; the lines are marked beside "
                        "the listing (Edit \u203a Check program checks again):")};
    const std::size_t shown = std::min(findings.size(), static_cast<std::size_t>(kShownFindings));
    for (std::size_t i = 0; i < shown; ++i)
        text << findingLine(findings[i].line, findings[i].message);
    // The rest is only counted: three findings over the limit end the message with "and 3 more".
    if (findings.size() > shown)
        text << tr("and %1 more").arg(findings.size() - shown);
    ShowSoundMessage(text.join(QLatin1Char('\n')), QString::fromLatin1(kAppTitle), MsgKind::Warning,
                     MbOK);
}

void ProgramChecker::recheckRows(int first, int last)
{
    std::vector<int> rows;
    for (int row = std::max(first, 0); row <= last && row < m_document.count(); ++row)
        rows.push_back(row);
    recheck(rows);
}

void ProgramChecker::recheck(const std::vector<int> &rows)
{
    if (rows.empty())
        return;
    // Rows far apart are checked one by one; many are checked in one pass over their stretch,
    // which finds each one's page once.
    constexpr std::size_t kOneByOne = 8;
    const Lines &lines = m_document.lines();
    std::vector<CheckFinding> findings;
    if (rows.size() <= kOneByOne) {
        for (const int row : rows) {
            std::vector<CheckFinding> found = rowsProblems(lines, row, row);
            findings.insert(findings.end(), found.begin(), found.end());
        }
    } else {
        findings = rowsProblems(lines, rows.front(), rows.back());
    }
    m_rowsChecked += static_cast<long long>(rows.size());
    std::vector<int> marked;
    std::vector<int> mended;
    auto finding = findings.begin();
    for (const int row : rows) {
        while (finding != findings.end() && finding->line < row)
            ++finding;
        const bool found = finding != findings.end() && finding->line == row;
        (found ? marked : mended).push_back(row);
    }
    m_document.setMarks(mended, kFindingMark, false);
    m_document.setMarks(marked, kFindingMark, true);
    m_margin->follow(m_document.markCount(kFindingMark) > 0);
}

void ProgramChecker::recheckRenumbered(int first, int last)
{
    // A new address field mends the address and changes nothing else a line is checked for,
    // but where the line stands: a jump back from the first page may now lead outside, and the
    // line past the controller's room says the program is too long. Those rows and the marked
    // ones are checked again; every other row had no finding and still has none.
    std::vector<int> rows;
    for (int row = std::max(first, 0); row <= std::min(last, kPageSize - 1); ++row)
        rows.push_back(row);
    for (const int row : m_document.markedRows(kFindingMark, std::max(first, kPageSize), last))
        rows.push_back(row);
    if (first <= kMaxLines && kMaxLines <= last && !m_document.hasMark(kMaxLines, kFindingMark))
        rows.insert(std::lower_bound(rows.begin(), rows.end(), kMaxLines), kMaxLines);
    recheck(rows);
}

void ProgramChecker::markRows(const std::vector<CheckFinding> &findings)
{
    std::vector<int> rows;
    rows.reserve(findings.size());
    for (const CheckFinding &finding : findings)
        rows.push_back(finding.line);
    m_document.addMarks(rows, kFindingMark);
}

void ProgramChecker::markNew(int first, int last)
{
    // The rows in one pass: a load of a whole program is one change.
    m_rowsChecked += std::max(0, last - first + 1);
    markRows(rowsProblems(m_document.lines(), first, last));
    m_margin->follow(m_document.markCount(kFindingMark) > 0);
}

} // namespace qeb
