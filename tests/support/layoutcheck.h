#pragma once

// Looks at a shown window the way a reader does: is every text whole, and does any control
// cover another? Judged by the font's metrics and the style's own margins, so it holds for any
// font size and any language.

#include "editor/grid/commandgrid.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>

#include <functional>

namespace qeb::test {

// A control that lies over others on purpose (the progress panel over the listing).
struct Overlay
{
    const QWidget *over;
    QList<const QWidget *> under;
};

namespace layoutcheck {

// Between a push button's icon and caption: QPushButton and the common style use this spacing
// without a style metric for it.
constexpr int kButtonIconSpacing = 4;

inline QString nameOf(const QWidget *widget)
{
    const QString name = widget->objectName();
    return name.isEmpty() ? QString::fromLatin1(widget->metaObject()->className()) : name;
}

inline QString tooSmall(const QWidget *widget, const QString &what, QSize needed, QSize room)
{
    return QStringLiteral("%1: %2 needs %3x%4, has %5x%6")
        .arg(nameOf(widget), what)
        .arg(needed.width())
        .arg(needed.height())
        .arg(room.width())
        .arg(room.height());
}

inline bool fits(QSize needed, QSize room)
{
    return needed.width() <= room.width() && needed.height() <= room.height();
}

// The part of a button the style leaves for its icon and caption.
inline QRect buttonContents(const QAbstractButton *button, QStyle::SubElement element)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    if (const auto *push = qobject_cast<const QPushButton *>(button)) {
        if (push->autoDefault())
            option.features |= QStyleOptionButton::AutoDefaultButton;
        if (push->isDefault())
            option.features |= QStyleOptionButton::DefaultButton;
    }
    return button->style()->subElementRect(element, &option, button);
}

inline void checkText(const QWidget *widget, QStringList &problems)
{
    const QFontMetrics metrics = widget->fontMetrics();
    if (const auto *button = qobject_cast<const QPushButton *>(widget)) {
        if (button->text().isEmpty())
            return;
        const QRect room = buttonContents(button, QStyle::SE_PushButtonContents);
        QSize needed(metrics.horizontalAdvance(button->text()), metrics.height());
        if (!button->icon().isNull())
            needed.rwidth() += button->iconSize().width() + kButtonIconSpacing;
        if (!fits(needed, room.size()))
            problems << tooSmall(widget, button->text(), needed, room.size());
    } else if (qobject_cast<const QCheckBox *>(widget) ||
               qobject_cast<const QRadioButton *>(widget)) {
        const auto *box = static_cast<const QAbstractButton *>(widget);
        if (box->text().isEmpty())
            return;
        const QRect room = buttonContents(box, qobject_cast<const QCheckBox *>(widget)
                                                   ? QStyle::SE_CheckBoxContents
                                                   : QStyle::SE_RadioButtonContents);
        const QSize needed(metrics.horizontalAdvance(box->text()), metrics.height());
        if (!fits(needed, room.size()) || room.right() >= box->width())
            problems << tooSmall(widget, box->text(), needed, room.size());
    } else if (const auto *label = qobject_cast<const QLabel *>(widget)) {
        if (label->text().isEmpty())
            return;
        // The label's own measure of its text, margins and indent included.
        const QSize needed = label->wordWrap() ? QSize(label->minimumSizeHint().width(),
                                                       label->heightForWidth(label->width()))
                                               : label->sizeHint();
        if (!fits(needed, label->size()))
            problems << tooSmall(widget, label->text(), needed, label->size());
    } else if (const auto *group = qobject_cast<const QGroupBox *>(widget)) {
        if (group->title().isEmpty())
            return;
        QStyleOptionGroupBox option;
        option.initFrom(group);
        option.text = group->title();
        option.textAlignment = group->alignment();
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        option.lineWidth = 1;
        const QRect room = group->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                          QStyle::SC_GroupBoxLabel, group);
        // Measured as the style measures the title, which it draws with its blanks.
        const QSize needed = metrics.boundingRect(group->title()).size();
        if (!fits(needed, room.size()) || !group->rect().contains(room))
            problems << tooSmall(widget, group->title(), needed, room.size());
    } else if (const auto *combo = qobject_cast<const QComboBox *>(widget)) {
        // Each entry is shown whole in the closed field once it is chosen.
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = combo->isEditable();
        const QRect room = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                          QStyle::SC_ComboBoxEditField, combo);
        for (int i = 0; i < combo->count(); ++i) {
            const QString text = combo->itemText(i);
            QSize needed(metrics.horizontalAdvance(text), metrics.height());
            if (!combo->itemIcon(i).isNull())
                needed.rwidth() += combo->iconSize().width() + kButtonIconSpacing;
            if (!fits(needed, room.size()))
                problems << tooSmall(widget, text, needed, room.size());
        }
    } else if (const auto *grid = qobject_cast<const CommandGrid *>(widget)) {
        QFont bold = grid->cellFont();
        bold.setBold(true);
        for (int row = 0; row < kGridRowCount; ++row) {
            for (int column = 0; column < kGridColumnCount; ++column) {
                const QString text = QString::fromStdString(cellText(column, row));
                const QFontMetrics cellMetrics(row == 1 && column > 0 ? bold : grid->cellFont());
                const QRect cell = grid->cellRect(column, row);
                const QSize needed(cellMetrics.horizontalAdvance(text), cellMetrics.height());
                if (!fits(needed, cell.size()))
                    problems << tooSmall(widget, text, needed, cell.size());
            }
        }
    }
}

// Parts of composite widgets are laid out by Qt itself; only the program's own places count.
inline bool placedByProgram(const QWidget *parent)
{
    return !qobject_cast<const QAbstractScrollArea *>(parent) &&
           !qobject_cast<const QComboBox *>(parent) &&
           !qobject_cast<const QAbstractSpinBox *>(parent) &&
           !(parent->parentWidget() &&
             qobject_cast<const QAbstractScrollArea *>(parent->parentWidget()));
}

// A heading bar (a label with a background of its own) may hold a value at its end, wholly
// inside it and with room left for its own text.
inline bool insideHeading(const QWidget *inner, const QWidget *heading)
{
    const auto *bar = qobject_cast<const QLabel *>(heading);
    if (!bar || !bar->autoFillBackground() || !bar->geometry().contains(inner->geometry()))
        return false;
    // Where a label draws its text, in its parent's coordinates.
    const auto textPlace = [](const QLabel *label) {
        const QFontMetrics metrics(label->font());
        return QStyle::alignedRect(label->layoutDirection(), label->alignment(),
                                   QSize(metrics.horizontalAdvance(label->text()),
                                         metrics.height()),
                                   label->contentsRect())
            .translated(label->pos());
    };
    const auto *value = qobject_cast<const QLabel *>(inner);
    return !textPlace(bar).intersects(value ? textPlace(value) : inner->geometry());
}

inline bool mayOverlap(const QWidget *a, const QWidget *b, const QList<Overlay> &overlays)
{
    if (insideHeading(a, b) || insideHeading(b, a))
        return true;
    for (const Overlay &overlay : overlays) {
        if ((overlay.over == a && overlay.under.contains(b)) ||
            (overlay.over == b && overlay.under.contains(a)))
            return true;
    }
    return false;
}

} // namespace layoutcheck

// Every problem found in the window and the controls shown in it: a text that does not fit its
// control (labels, buttons, check and radio boxes, group titles, selector entries, command
// table cells), a control
// partly cut off by its parent's edge (wholly beyond it is a part the window hides), and two
// sibling controls that overlap unless one lies over the other on purpose.
inline QStringList layoutProblems(QWidget *window, const QList<Overlay> &overlays = {})
{
    using namespace layoutcheck;
    QStringList problems;
    QList<QWidget *> parents{window};
    parents << window->findChildren<QWidget *>();
    for (QWidget *parent : parents) {
        if (!parent->isVisibleTo(window) && parent != window)
            continue;
        const QRect area = parent->rect();
        QList<QWidget *> shown;
        for (QWidget *child : parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (child->isWindow() || !child->isVisibleTo(window))
                continue;
            const QRect r = child->geometry();
            if (!area.intersects(r))
                continue;
            if (placedByProgram(parent) && !area.contains(r))
                problems << QStringLiteral("%1: cut off by the edge of %2")
                                .arg(nameOf(child), nameOf(parent));
            checkText(child, problems);
            if (placedByProgram(parent)) {
                for (QWidget *other : shown) {
                    if (other->geometry().intersects(r) && !mayOverlap(child, other, overlays))
                        problems
                            << QStringLiteral("%1 overlaps %2").arg(nameOf(child), nameOf(other));
                }
            }
            shown << child;
        }
    }
    return problems;
}

} // namespace qeb::test
