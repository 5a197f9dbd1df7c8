// The main window's Simulate button, and the listing as the simulator window reads and
// highlights it.

#include "editor/breakpointmargin.h"
#include "editor/listingview.h"
#include "editor/mainwindow.h"
#include "editor/programmenu.h"
#include "core/breakpoints.h"
#include "sim/simwindow.h"

#include <QMenuBar>
#include <QPushButton>

namespace qeb {

// The listing's lines as they are held, and its selection as the run's highlight.
class TForm1::SimListingAdapter final : public SimListing
{
public:
    explicit SimListingAdapter(TForm1 &form) : m_form(form) {}

    int count() const override { return static_cast<int>(m_form.lines().size()); }
    std::string line(int index) const override
    {
        return m_form.lines().at(static_cast<std::size_t>(index));
    }
    // Silent: the line editor stays bound to its own line.
    void highlight(int index) override { m_form.selectLine(index); }
    bool isBreakpoint(int index) const override { return m_form.breakpoints().contains(index); }
    void toggleBreakpoint(int index) override { m_form.breakpoints().toggle(index); }
    void markNextLine(int index) override
    {
        if (m_margin)
            m_margin->setNextLine(index);
    }
    void setMargin(BreakpointMargin *margin) { m_margin = margin; }

private:
    TForm1 &m_form;
    BreakpointMargin *m_margin = nullptr;
};

void TForm1::SimListingDeleter::operator()(SimListingAdapter *adapter) const
{
    delete adapter;
}

void TForm1::setupSimulator()
{
    m_simListing.reset(new SimListingAdapter(*this));
    // Breakpoints follow the listing's rows through every edit.
    m_breakpoints = new BreakpointSet(m_document, this);
    auto *margin = new BreakpointMargin(ListBox1, *m_breakpoints);
    m_simListing->setMargin(margin);
    new ProgramMenu(menuBar(), Help1->menuAction(), SimBtn, ProgBtn,
                    [margin] { margin->toggleSelected(); });
    connect(SimBtn, &QPushButton::clicked, this, &TForm1::SimBtnClick);
}

SimListing &TForm1::simListing()
{
    return *m_simListing;
}

void TForm1::setSimWindow(TFormSim *sim)
{
    m_sim = sim;
    m_sim->setStayOnTopSource([this] { return stayOnTop(); });
    // The run moved the selection line by line; the user gets back the line chosen before.
    connect(m_sim, &QDialog::finished, this, [this] { selectLine(m_lineBeforeSim); });
}

void TForm1::SimBtnClick()
{
    if (!m_sim)
        return;
    offerPendingEdit();
    m_lineBeforeSim = selectedLine();
    m_sim->showModal();
}

} // namespace qeb
