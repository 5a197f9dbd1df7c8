#pragma once

// A dark desktop theme as many users run it: dark grey windows, light text, and a bright blue
// highlight under white text.

#include <QPalette>

#include <initializer_list>
#include <utility>

namespace qeb::test {

// Dark themes differ in their tooltips: some keep them light.
inline QPalette darkPalette(bool lightTooltips)
{
    QPalette p;
    const QColor window(53, 53, 53);
    const QColor base(35, 35, 35);
    for (auto [role, colour] : std::initializer_list<std::pair<QPalette::ColorRole, QColor>>{
             {QPalette::Window, window},
             {QPalette::WindowText, QColor(238, 238, 238)},
             {QPalette::Base, base},
             {QPalette::AlternateBase, QColor(45, 45, 45)},
             {QPalette::Text, QColor(238, 238, 238)},
             {QPalette::Button, window},
             {QPalette::ButtonText, QColor(238, 238, 238)},
             {QPalette::BrightText, Qt::red},
             {QPalette::Light, QColor(80, 80, 80)},
             {QPalette::Midlight, QColor(66, 66, 66)},
             {QPalette::Mid, QColor(40, 40, 40)},
             {QPalette::Dark, QColor(25, 25, 25)},
             {QPalette::Shadow, Qt::black},
             // A bright highlight under white text: the common dark theme that reads badly.
             {QPalette::Highlight, QColor(42, 130, 218)},
             {QPalette::HighlightedText, Qt::white},
             {QPalette::Link, QColor(42, 130, 218)},
             {QPalette::ToolTipBase, lightTooltips ? QColor(255, 255, 220) : window},
             {QPalette::ToolTipText, lightTooltips ? Qt::black : QColor(238, 238, 238)},
         })
        p.setColor(role, colour);
    return p;
}

} // namespace qeb::test
