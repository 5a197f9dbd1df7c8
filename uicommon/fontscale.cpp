#include "uicommon/fontscale.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetricsF>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>

#include <algorithm>
#include <cmath>
#include <limits>

namespace qeb {
namespace {

// Secondary text was laid out 10 pixels high beside the default face's 12 pixels.
constexpr double kSmallerTextRatio = 10.0 / 12.0;
// Between a push button's icon and caption; the common style draws it so and has no metric.
constexpr int kButtonIconSpacing = 4;
constexpr QSize kDesignIconSize(16, 16);
// The narrowest gap kept between controls of a row when one grows into the next, design pixels.
constexpr int kRowGap = 2;

// Where a style margin around a push button's caption comes from: the whole button less the
// part the style leaves for icon and caption.
QSize pushButtonRoom(const QPushButton *button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    if (button->autoDefault())
        option.features |= QStyleOptionButton::AutoDefaultButton;
    if (button->isDefault())
        option.features |= QStyleOptionButton::DefaultButton;
    if (button->isFlat())
        option.features |= QStyleOptionButton::Flat;
    option.rect = QRect(0, 0, 1000, 1000);
    const QRect contents =
        button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    const QSize margins = option.rect.size() - contents.size();

    const QFontMetrics metrics = button->fontMetrics();
    int width = metrics.horizontalAdvance(button->text());
    int height = metrics.height();
    if (!button->icon().isNull()) {
        width += button->iconSize().width() + kButtonIconSpacing;
        height = std::max(height, button->iconSize().height());
    }
    return QSize(width, height) + margins;
}

// A check or radio box: the indicator and the gap after it are what the style leaves out of
// the contents; the indicator may be taller than the text.
QSize indicatorButtonRoom(const QAbstractButton *button, QStyle::SubElement contentsElement,
                          QStyle::PixelMetric indicatorHeight)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.rect = QRect(0, 0, 1000, 1000);
    const QRect contents = button->style()->subElementRect(contentsElement, &option, button);
    const QFontMetrics metrics = button->fontMetrics();
    return QSize(
        option.rect.width() - contents.width() + metrics.horizontalAdvance(button->text()),
        std::max(metrics.height(), button->style()->pixelMetric(indicatorHeight, &option, button)));
}

// The height a line of text takes in a label, rounded up as the widgets round it.
int lineHeight(const QFont &font)
{
    return QFontMetrics(font)
        .boundingRect(QRect(0, 0, 1000, 1000), Qt::AlignLeft | Qt::AlignVCenter,
                      QStringLiteral("Xg"))
        .height();
}

// A selector shows its chosen entry in its closed field: wide enough for the widest entry,
// with the style's frame and arrow around the field.
QSize comboRoom(const QComboBox *combo)
{
    if (combo->count() == 0)
        return QSize();
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    option.rect = QRect(0, 0, 1000, std::max(combo->height(), combo->sizeHint().height()));
    const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                       QStyle::SC_ComboBoxEditField, combo);
    const QFontMetrics metrics = combo->fontMetrics();
    int widest = 0;
    for (int i = 0; i < combo->count(); ++i) {
        int width = metrics.horizontalAdvance(combo->itemText(i));
        if (!combo->itemIcon(i).isNull())
            width += combo->iconSize().width() + kButtonIconSpacing;
        widest = std::max(widest, width);
    }
    return QSize(widest + option.rect.width() - field.width(), 0);
}

} // namespace

FontScale::FontScale(const QFont &font)
    : m_factor(std::max(1.0, double(lineHeight(font)) / kDesignTextHeight))
{
}

void FontScale::atLeast(double factor)
{
    m_factor = std::max(m_factor, factor);
}

void FontScale::fit(const QWidget *control, const QRect &designPlace)
{
    const int needed = textRoom(control).width();
    // One pixel over, so rounding the scaled edges never takes the last one away again.
    if (designPlace.width() > 0 && needed > px(designPlace.width()))
        atLeast(double(needed + 1) / designPlace.width());
}

int FontScale::px(int designPixels) const
{
    return int(std::lround(designPixels * m_factor));
}

QPoint FontScale::point(const QPoint &design) const
{
    return QPoint(px(design.x()), px(design.y()));
}

QSize FontScale::size(const QSize &design) const
{
    return QSize(px(design.width()), px(design.height()));
}

QRect FontScale::rect(const QRect &design) const
{
    const QPoint topLeft = point(design.topLeft());
    const QPoint beyond = point(design.topLeft() + QPoint(design.width(), design.height()));
    return QRect(topLeft, QSize(beyond.x() - topLeft.x(), beyond.y() - topLeft.y()));
}

QRect FontScale::fitted(const QWidget *control, const QRect &designPlace) const
{
    QRect r = rect(designPlace);
    // Captions sit above their controls, so a taller text line grows upwards.
    const int taller = textRoom(control).height() - r.height();
    if (taller > 0)
        r.setTop(r.top() - taller);
    return r;
}

void FontScale::place(QWidget *control, const QRect &designPlace) const
{
    control->setGeometry(fitted(control, designPlace));
}

std::vector<QRect> FontScale::row(const std::vector<Slot> &items) const
{
    std::vector<QRect> places;
    int previousRight = std::numeric_limits<int>::min();
    int previousDesignRight = 0;
    for (const Slot &slot : items) {
        QRect r = fitted(slot.control, slot.design);
        if (!places.empty()) {
            // A wide design gap takes up growth; a narrow one is kept.
            const int gap = px(std::min(kRowGap, slot.design.left() - previousDesignRight));
            const int pushed = previousRight + gap - r.left();
            if (pushed > 0) {
                const int spare =
                    slot.yields ? std::max(0, r.width() - slot.control->minimumSizeHint().width())
                                : 0;
                r.setLeft(r.left() + pushed);
                r.setRight(r.right() + pushed - std::min(pushed, spare));
            }
        }
        r.setWidth(std::max(r.width(), textRoom(slot.control).width()));
        places.push_back(r);
        previousRight = r.left() + r.width();
        previousDesignRight = slot.design.left() + slot.design.width();
    }
    return places;
}

int FontScale::end(const std::vector<QRect> &places)
{
    int end = 0;
    for (const QRect &place : places)
        end = std::max(end, place.left() + place.width());
    return end;
}

int FontScale::placeRow(const std::vector<Slot> &items) const
{
    const std::vector<QRect> places = row(items);
    for (std::size_t i = 0; i < items.size(); ++i)
        items[i].control->setGeometry(places[i]);
    return end(places);
}

std::vector<FontScale::Slot> FontScale::presentPlaces(const QWidget *parent,
                                                      const std::vector<const QWidget *> &except)
{
    std::vector<Slot> places;
    for (QWidget *child : parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (child->isWindow() || std::find(except.begin(), except.end(), child) != except.end())
            continue;
        places.push_back({child, child->geometry()});
        // Composite controls lay out their own parts.
        const QMetaObject *kind = child->metaObject();
        if (kind == &QWidget::staticMetaObject || kind == &QFrame::staticMetaObject) {
            const std::vector<Slot> inner = presentPlaces(child, except);
            places.insert(places.end(), inner.begin(), inner.end());
        }
    }
    return places;
}

void FontScale::fitAndPlace(const std::vector<Slot> &places)
{
    for (const Slot &place : places)
        fit(place.control, place.design);
    for (const Slot &place : places)
        this->place(place.control, place.design);
}

QSize FontScale::textRoom(const QWidget *control)
{
    if (const auto *button = qobject_cast<const QPushButton *>(control))
        return button->text().isEmpty() ? QSize() : pushButtonRoom(button);
    if (const auto *box = qobject_cast<const QCheckBox *>(control))
        return box->text().isEmpty() ? QSize()
                                     : indicatorButtonRoom(box, QStyle::SE_CheckBoxContents,
                                                           QStyle::PM_IndicatorHeight);
    if (const auto *radio = qobject_cast<const QRadioButton *>(control))
        return radio->text().isEmpty() ? QSize()
                                       : indicatorButtonRoom(radio, QStyle::SE_RadioButtonContents,
                                                             QStyle::PM_ExclusiveIndicatorHeight);
    if (const auto *label = qobject_cast<const QLabel *>(control))
        return label->text().isEmpty() ? QSize() : label->sizeHint();
    if (const auto *group = qobject_cast<const QGroupBox *>(control))
        return group->title().isEmpty() ? QSize() : QSize(group->minimumSizeHint().width(), 0);
    if (const auto *combo = qobject_cast<const QComboBox *>(control))
        return comboRoom(combo);
    return QSize();
}

QFont FontScale::smaller(const QFont &font)
{
    QFont result = font;
    if (font.pointSizeF() > 0)
        result.setPointSizeF(font.pointSizeF() * kSmallerTextRatio);
    else
        result.setPixelSize(std::max(1, int(std::lround(font.pixelSize() * kSmallerTextRatio))));
    return result;
}

void FontScale::scaleIcons(QWidget *window) const
{
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        if (!button->icon().isNull())
            button->setIconSize(size(kDesignIconSize));
    }
}

} // namespace qeb
