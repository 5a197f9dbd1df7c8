/*
 * Installs one shared event filter on the drop-down selectors below a widget, which opens a
 * selector's list on Alt with an arrow key and swallows that key press.
 */
#include "uicommon/selectorkeys.h"

#include <QComboBox>
#include <QKeyEvent>

namespace qeb {

namespace {

class AltArrowOpener final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if ((key->key() == Qt::Key_Down || key->key() == Qt::Key_Up) &&
                key->modifiers() == Qt::AltModifier) {
                // The cast is unchecked: install this filter on combo boxes only.
                static_cast<QComboBox *>(watched)->showPopup();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void openListsWithAltArrows(QWidget &root)
{
    // Owned by root; selectors added later are not covered.
    auto *opener = new AltArrowOpener(&root);
    for (QComboBox *selector : root.findChildren<QComboBox *>())
        selector->installEventFilter(opener);
}

} // namespace qeb
