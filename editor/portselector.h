#pragma once

#include <QComboBox>

#include <functional>
#include <utility>

class QMenu;

namespace qeb {

class PortDeviceWatch;

// The port selector: its entries keep their names "COM1".."COM9"; the open list shows beside
// each name the device it stands for, as do the entries' tips and what a screen reader reads, and its context menu lets the user free an entry whose adapter is gone or
// give the entry another of the present devices.
class PortSelector final : public QComboBox
{
public:
    using QComboBox::QComboBox;

    // Runs before the list opens: devices come and go.
    void setBeforePopup(std::function<void()> hook) { m_beforePopup = std::move(hook); }
    // The binding the tips and the open list show and the menu changes; without one there is
    // no menu.
    void setWatch(PortDeviceWatch *watch);

    // Every entry's tip from the binding.
    void showEntries();
    // The context menu for the chosen entry, made afresh; null when it would offer nothing.
    // The caller owns it.
    QMenu *entryMenu(QWidget *parent);

    void showPopup() override;

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    std::function<void()> m_beforePopup;
    PortDeviceWatch *m_watch = nullptr;
};

} // namespace qeb
