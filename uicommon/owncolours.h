#pragma once

// Colours the program picks itself (warning reds, the running blue, grey hints, headings)
// were chosen for a light window. On a dark palette each is adapted so its text still reads,
// keeping its hue: a red stays a red, a grey stays a grey.

#include <QColor>
#include <QObject>
#include <QPalette>

#include <functional>
#include <map>

class QWidget;

namespace qeb {

// The least contrast for text, and for lines and frames that must stay visible.
constexpr double kTextContrast = 4.5;
constexpr double kShapeContrast = 3.0;

// Contrast ratio of two colours, 1 (same luminance) to 21 (black on white).
double contrastRatio(const QColor &a, const QColor &b);

// A palette whose window is darker than its text.
bool isDarkPalette(const QPalette &palette);
// The application's palette is a dark one.
bool darkTheme();

// `colour` made lighter or darker (same hue and saturation), as little as it takes to reach
// `ratio` against `background`; unchanged when it already does.
QColor withContrast(const QColor &colour, const QColor &background, double ratio);

// A colour of the program's own for text (or a shape) drawn on `background`: exactly `light`
// on a light theme, readable on a dark one.
QColor ownTextColour(const QColor &light, const QColor &background,
                     double ratio = kTextContrast);
// A background of the program's own under text in `text`: exactly `light` on a light theme; on
// a dark one its lightness is mirrored (a silver band becomes a dark grey one) and, where
// needed, moved further from the text's.
QColor ownBackground(const QColor &light, const QColor &text, double ratio = kTextContrast);
// A background of the palette's own (the highlight, a header's button face) kept under text in
// `text`: unchanged on a light theme, moved away from the text's lightness on a dark one.
QColor readableBackground(const QColor &background, const QColor &text,
                          double ratio = kTextContrast);

// Keeps roles of one widget's palette in colours of the program's own. Each role's rule is
// applied at once and again whenever the application's or the parent's palette changes, so a
// switch between a light and a dark desktop theme reaches the open windows too.
class OwnColours final : public QObject
{
    Q_OBJECT
public:
    using Rule = std::function<QColor(const QWidget &)>;

    // The widget's keeper, made on first use.
    static OwnColours &of(QWidget *widget);

    void set(QPalette::ColorRole role, Rule rule);
    // The role follows the palette again.
    void clear(QPalette::ColorRole role);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit OwnColours(QWidget *widget);
    void apply();

    QWidget *m_widget;
    std::map<QPalette::ColorRole, Rule> m_rules;
    bool m_applying = false;
};

// Text in `light` (on a light theme) for `textRole`, readable against the colour behind it:
// the widget's Window for WindowText, Button for ButtonText, Base for Text.
void setOwnTextColour(QWidget *widget, QPalette::ColorRole textRole, const QColor &light);

} // namespace qeb
