#pragma once

#include <QComboBox>

#include <functional>
#include <utility>

namespace qeb {

// The port selector: serial devices come and go, so the window lists them afresh every time
// the user opens the list.
class PortSelector final : public QComboBox
{
public:
    using QComboBox::QComboBox;

    void setBeforePopup(std::function<void()> hook) { m_beforePopup = std::move(hook); }

    void showPopup() override
    {
        if (m_beforePopup)
            m_beforePopup();
        QComboBox::showPopup();
    }

private:
    std::function<void()> m_beforePopup;
};

} // namespace qeb
