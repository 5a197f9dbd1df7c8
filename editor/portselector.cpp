/*
 * Keeps the port selector's items in step with a device watch and builds the context menu that
 * binds entries to devices. A row number in the combo box is also the entry index in the watch, so
 * both must keep the same order. showEntries stores the device text under an item role, and the
 * delegate reads it back when the open list is measured and painted. Menu actions change the watch
 * alone; the items follow when its changed signal, connected by the window, runs showEntries.
 */
#include "editor/portselector.h"

#include "core/portdevicewatch.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QAbstractItemView>
#include <QMenu>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <memory>

namespace qeb {

namespace {

// The device text of an entry, shown beside its name in the open list.
constexpr int kDeviceRole = Qt::UserRole + 1;
// Room between an entry's name and its device, in average character widths.
constexpr int kDeviceGap = 3;

// Draws an entry of the open list as its name followed by its device; the closed selector
// shows the name alone, so its text and the stored choice stay "COMn".
class EntryDelegate final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        // The base call fills option->text from the item, so the device has to be appended after
        // it.
        QStyledItemDelegate::initStyleOption(option, index);
        const QString device = index.data(kDeviceRole).toString();
        if (!device.isEmpty())
            option->text += QString(kDeviceGap, QLatin1Char(' ')) + device;
    }
};

constexpr const char *kFreeItem = "FreeEntryItem";
constexpr const char *kUseItem = "UseDeviceItem";
constexpr const char *kNoDeviceItem = "NoDeviceItem";

} // namespace

// The pointer is kept, so the watch must outlive its use here. The items are filled at once
// instead of waiting for the first change.
void PortSelector::setWatch(PortDeviceWatch *watch)
{
    m_watch = watch;
    setItemDelegate(new EntryDelegate(this));
    showEntries();
}

void PortSelector::showEntries()
{
    if (!m_watch)
        return;
    for (int i = 0; i < count(); ++i) {
        const PortEntry entry = m_watch->entry(i);
        const QString tip = portEntryToolTip(i, entry);
        setItemData(i, tip, Qt::ToolTipRole);
        setItemData(i, tip, Qt::AccessibleTextRole);
        setItemData(i, portEntryLabel(entry), kDeviceRole);
    }
}

QMenu *PortSelector::entryMenu(QWidget *parent)
{
    const int index = currentIndex();
    // Null tells contextMenuEvent to fall back to the standard handling.
    if (!m_watch || index < 0 || platformPortNaming() != PortNaming::ByBinding)
        return nullptr;
    const QString name = portEntryName(index);
    auto *menu = new QMenu(parent);

    QAction *free = menu->addAction(
        QCoreApplication::translate("qeb::PortSelector", "Free %1 for another device").arg(name));
    free->setObjectName(QString::fromLatin1(kFreeItem));
    free->setEnabled(m_watch->entry(index).state == EntryState::Unplugged);
    connect(free, &QAction::triggered, this, [this, index] { m_watch->free(index); });

    menu->addSeparator();
    if (m_watch->devices().empty()) {
        QAction *none = menu->addAction(
            QCoreApplication::translate("qeb::PortSelector", "No serial device found"));
        none->setObjectName(QString::fromLatin1(kNoDeviceItem));
        none->setEnabled(false);
    }
    for (const SerialDevice &device : m_watch->devices()) {
        // A negative owner means no entry holds the device. With index 2 and owner 4 the item is
        // unchecked and names entry 4 as the present holder; choosing it assigns the device to
        // entry 2.
        const int owner = m_watch->entryOf(device.path);
        QString text =
            QCoreApplication::translate("qeb::PortSelector", "Use %1").arg(deviceText(device));
        if (owner >= 0 && owner != index)
            text += QCoreApplication::translate("qeb::PortSelector", " (now %1)")
                        .arg(portEntryName(owner));
        QAction *use = menu->addAction(text);
        use->setObjectName(QString::fromLatin1(kUseItem));
        use->setCheckable(true);
        use->setChecked(owner == index);
        // The action outlives this loop pass, so it captures its own copy of the path, not the
        // loop's reference.
        const QString path = device.path;
        connect(use, &QAction::triggered, this,
                [this, index, path] { m_watch->assign(index, path); });
    }
    return menu;
}

void PortSelector::showPopup()
{
    // Runs before the width is measured, because a refresh can change the device texts that decide
    // it.
    if (m_beforePopup)
        m_beforePopup();
    // Wide enough for the devices beside the names.
    view()->setMinimumWidth(view()->sizeHintForColumn(0) + 2 * view()->frameWidth() +
                            view()->verticalScrollBar()->sizeHint().width());
    QComboBox::showPopup();
}

void PortSelector::contextMenuEvent(QContextMenuEvent *event)
{
    if (m_beforePopup)
        m_beforePopup();
    // Owned here so each menu goes when exec returns, rather than piling up as a child of the
    // selector.
    const std::unique_ptr<QMenu> menu(entryMenu(this));
    if (!menu)
        return QComboBox::contextMenuEvent(event);
    menu->exec(event->globalPos());
}

} // namespace qeb
