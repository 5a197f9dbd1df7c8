#include "editor/portselector.h"

#include "link/portdevicewatch.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMenu>

#include <memory>

namespace qeb {

namespace {

constexpr const char *kFreeItem = "FreeEntryItem";
constexpr const char *kUseItem = "UseDeviceItem";
constexpr const char *kNoDeviceItem = "NoDeviceItem";

} // namespace

void PortSelector::showEntries()
{
    if (!m_watch)
        return;
    for (int i = 0; i < count(); ++i)
        setItemData(i, portEntryToolTip(i, m_watch->entry(i)), Qt::ToolTipRole);
}

QMenu *PortSelector::entryMenu(QWidget *parent)
{
    const int index = currentIndex();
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
        const QString path = device.path;
        connect(use, &QAction::triggered, this,
                [this, index, path] { m_watch->assign(index, path); });
    }
    return menu;
}

void PortSelector::showPopup()
{
    if (m_beforePopup)
        m_beforePopup();
    QComboBox::showPopup();
}

void PortSelector::contextMenuEvent(QContextMenuEvent *event)
{
    if (m_beforePopup)
        m_beforePopup();
    const std::unique_ptr<QMenu> menu(entryMenu(this));
    if (!menu)
        return QComboBox::contextMenuEvent(event);
    menu->exec(event->globalPos());
}

} // namespace qeb
