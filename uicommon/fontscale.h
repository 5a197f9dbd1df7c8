#pragma once

// Fits windows laid out in pixels for the default desktop font to the font they really get.

#include <QFont>
#include <QRect>

#include <vector>

class QWidget;

namespace qeb {

// Height of a label's text line in the face the windows' pixel geometry was laid out for: the
// desktop's default 9-point sans face at 96 dots per inch.
inline constexpr int kDesignTextHeight = 14;

// A window's design geometry fitted to its font. Every length scales by one factor: 1 at the
// default font and never less, as much more as the font's text line is taller. On top of that a
// control whose text still does not fit its scaled place grows (rows), and the controls right
// of it in its row move along so none overlaps, the row's end telling the window whether it has
// to be wider; a place grows upwards where a text line needs more height.
class FontScale
{
public:
    explicit FontScale(const QFont &font);

    double factor() const { return m_factor; }
    // Makes the factor at least this one (a part of the window sized on its own).
    void atLeast(double factor);
    // Grows the factor until the control's text fits its scaled design place: for windows
    // whose controls stand in too many relations for rows, which grow as a whole.
    void fit(const QWidget *control, const QRect &designPlace);

    // Design lengths in pixels; exact at factor 1. Rectangles scale their edges, so places that
    // touch stay touching and places that do not never meet.
    int px(int designPixels) const;
    QPoint point(const QPoint &design) const;
    QSize size(const QSize &design) const;
    QRect rect(const QRect &design) const;
    // The scaled place, taller (upwards) where the control's text needs it.
    QRect fitted(const QWidget *control, const QRect &designPlace) const;
    void place(QWidget *control, const QRect &designPlace) const;

    // One control of a row: its design place, and whether it may give up width for the controls
    // left of it (a selector with room to spare), down to what it needs itself.
    struct Slot
    {
        QWidget *control;
        QRect design;
        bool yields = false;
    };
    // The places of controls side by side, in the order given (left to right): each fitted and
    // as wide as its text needs, moved right where the one before it grew into it.
    std::vector<QRect> row(const std::vector<Slot> &items) const;
    // Puts a row's controls at their places; returns the row's end, the first pixel right of it.
    int placeRow(const std::vector<Slot> &items) const;
    static int end(const std::vector<QRect> &places);

    // The places a window's code gave its controls: the parent's children, and theirs inside
    // plain containers, at their present geometry; the ones in except stay out.
    static std::vector<Slot> presentPlaces(const QWidget *parent,
                                           const std::vector<const QWidget *> &except = {});
    // Fits the factor to every control's text, then puts each at its fitted place.
    void fitAndPlace(const std::vector<Slot> &places);

    // The room a control's text needs, its icon, indicator and the style's margins included;
    // an empty size for controls without text of their own to fit.
    static QSize textRoom(const QWidget *control);
    // A face for secondary text, smaller in the same proportion at every desktop size.
    static QFont smaller(const QFont &font);
    // The pictures on the window's buttons, drawn at 16 pixels for the default font, as much
    // larger as the text beside them.
    void scaleIcons(QWidget *window) const;

private:
    double m_factor;
};

} // namespace qeb
