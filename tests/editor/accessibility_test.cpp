// What a screen reader finds in the main window.

#include "tests/editor/grid_fixture.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>

#include <map>

namespace qeb::test {
namespace {

class Accessibility : public GridFormTest
{
public:
    // On Linux Qt reports a selector's current item as its name; a screen reader learns its
    // role from the first label related to it.
    static QString nameOf(QAccessibleInterface *iface)
    {
        if (iface->role() == QAccessible::ComboBox) {
            const auto labels = iface->relations(QAccessible::Label);
            return labels.isEmpty() ? QString() : labels.first().first->text(QAccessible::Name);
        }
        return iface->text(QAccessible::Name);
    }

    // Names of the buttons, selectors and check boxes below iface, by the control's objectName.
    static void collect(QAccessibleInterface *iface, std::multimap<QString, QString> &names)
    {
        static const QAccessible::Role kControls[] = {QAccessible::Button, QAccessible::CheckBox,
                                                      QAccessible::RadioButton,
                                                      QAccessible::ComboBox};
        if (std::find(std::begin(kControls), std::end(kControls), iface->role()) !=
            std::end(kControls))
            names.emplace(nameOf(iface), iface->object()->objectName());
        for (int i = 0; i < iface->childCount(); ++i) {
            if (QAccessibleInterface *child = iface->child(i))
                collect(child, names);
        }
    }

    static QString nameOf(QWidget *widget)
    {
        return nameOf(QAccessible::queryAccessibleInterface(widget));
    }
};

TEST_F(Accessibility, EveryControlHasANameOfItsOwn)
{
    std::multimap<QString, QString> names;
    collect(QAccessible::queryAccessibleInterface(&form), names);
    ASSERT_GE(names.size(), 30u);
    for (const auto &[name, control] : names) {
        EXPECT_FALSE(name.trimmed().isEmpty()) << control.toStdString();
        EXPECT_EQ(names.count(name), 1u)
            << name.toStdString() << " (" << control.toStdString() << ")";
    }
}

TEST_F(Accessibility, ControlsAreNamedByWhatTheyDo)
{
    EXPECT_EQ(nameOf(form.RemoveBtn), "Remove selected code line");
    EXPECT_EQ(nameOf(form.StayOnTopBtn), "Keep RA QEB-Programmer on top");
    EXPECT_EQ(nameOf(form.CommandBox), "Command");
    EXPECT_EQ(nameOf(form.ValueBox), "Value");
    EXPECT_EQ(nameOf(form.CBCOMPort), "Communication Device");
    EXPECT_EQ(nameOf(form.CBTransSpeed), "Transfer Speed");
    EXPECT_EQ(nameOf(form.CB1), "Output 0");
    EXPECT_EQ(nameOf(form.CB4), "Output 3");
    EXPECT_EQ(nameOf(form.ListBox1), "Program listing");
}

// What the selectors tell a screen reader with an item chosen: the item as their name (Qt on
// Linux) and their role through the label related to them.
TEST_F(Accessibility, SelectorsTellTheirRoleBesideTheirItem)
{
    clickLine(0);
    const struct
    {
        QComboBox *selector;
        QString role;
    } cases[] = {{form.CommandBox, "Command"},
                 {form.ValueBox, "Value"},
                 {form.CBCOMPort, "Communication Device"},
                 {form.CBTransSpeed, "Transfer Speed"}};
    for (const auto &c : cases) {
        ASSERT_GE(c.selector->currentIndex(), 0);
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(c.selector);
        EXPECT_EQ(iface->text(QAccessible::Value), c.selector->currentText());
        QStringList labels;
        for (const auto &[label, relation] : iface->relations(QAccessible::Label))
            labels << label->text(QAccessible::Name).trimmed();
        EXPECT_TRUE(labels.contains(c.role))
            << c.selector->objectName().toStdString() << ": " << labels.join('|').toStdString();
    }
}

TEST_F(Accessibility, TheCommandTableDescribesTheSelectedCell)
{
    clickCell(3, 10); // Wait 500 ms
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(grid());
    EXPECT_EQ(table->text(QAccessible::Description),
              "Command Wait, value 500\u00a0ms: Program pause for 500\u00a0ms");
    clickCell(8, 11); // A= A Xor B, whose hint has two lines
    EXPECT_EQ(table->text(QAccessible::Description),
              "Command A= ..., value A= A Xor B: Logical connection of variable A and B (binary) "
              "e.g. 10 (1010) XOR 3 (0011) = 9 (1001)");
}

} // namespace
} // namespace qeb::test
