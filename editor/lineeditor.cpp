// The line editor of the main window: command and value selectors, bit boxes, and the
// operations that write the editor's line into the listing.

#include "editor/history/listinghistory.h"
#include "editor/listingview.h"
#include "logic/listing.h"
#include "logic/listmoves.h"
#include "editor/mainwindow.h"
#include "uicommon/messages.h"
#include "logic/common.h"
#include "logic/helptexts.h"
#include "logic/instructionset.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolButton>

namespace qeb {

namespace {

// Widths of the value selector: narrow beside the bit boxes (Port), wide over them.
constexpr int kValueBoxNarrow = 49;
constexpr int kValueBoxWide = 118;

// Help text of the command selector's index; -1 (no command) gives the introduction.
int helpTextId(int commandIndex)
{
    // No command gives text 1, and the first command, index 0, gives text 2.
    return commandIndex + 2;
}

} // namespace

bool TForm1::hasPendingEdit() const
{
    // The button's enabled state is itself the record of a pending edit. Enabling or disabling it
    // anywhere changes what ListBox1Click writes into the listing.
    return ReplaceBtn->isEnabled();
}

void TForm1::setPendingEdit(bool pending)
{
    ReplaceBtn->setEnabled(pending);
    Replace1->setEnabled(pending);
}

void TForm1::offerPendingEdit()
{
    if (!hasPendingEdit())
        return;
    const QString line = QString::number(m_currentLine).rightJustified(2, QLatin1Char('0'));
    // The question names the line the editor is bound to, with 7 shown as "07". Any answer but Yes
    // leaves the edit pending.
    const int answer =
        ShowSoundMessage(tr("Apply changes of line \"%1\" ?").arg(line),
                         QString::fromLatin1(kAppTitle), MsgKind::Information, MbYes | MbNo);
    if (answer == kResultYes)
        ReplaceBtnClick();
}

void TForm1::DoSelect()
{
    if (m_doSelect)
        m_doSelect();
}

void TForm1::showHelpText(int id)
{
    Memo1->setPlainText(QString::fromStdString(LoadResourceText(id)));
}

bool TForm1::listingFull() const
{
    return m_document.count() >= kMaxLines;
}

std::string TForm1::composedLine(bool forReplace) const
{
    // Selector index 0 is command 1, so an empty selection gives command 0; an empty value
    // selection is passed on as -1.
    const int command = CommandBox->currentIndex() + 1;
    const int value = ValueBox->currentIndex();
    return composeLine(command, value, forReplace ? EditOp::Replace : EditOp::Add);
}

void TForm1::setBitBoxesShown(bool shown)
{
    ValueBox->resize(m_scale.px(shown ? kValueBoxNarrow : kValueBoxWide), ValueBox->height());
    for (QCheckBox *box : {CB1, CB2, CB3, CB4})
        box->setVisible(shown);
}

void TForm1::CommandBoxChange(ChangeOrigin origin)
{
    if (!listingFull())
        AddBtn->setEnabled(true);
    // Before the value list is rebuilt, so the table moves to the new command in the row of
    // the value chosen before.
    if (origin != ChangeOrigin::Table)
        DoSelect();
    const int index = CommandBox->currentIndex();
    showHelpText(helpTextId(index));

    ValueBox->clear();
    const int command = index + 1;
    const bool port = command == kCmdPort;
    setBitBoxesShown(port);
    if (port) {
        for (QCheckBox *box : {CB1, CB2, CB3, CB4})
            box->setChecked(false);
    }
    for (const std::string &item : valueItems(command))
        ValueBox->addItem(QString::fromLatin1(item.data(), static_cast<qsizetype>(item.size())));
    // Qt makes the first item added to an empty combo box current, so the choice is cleared for
    // the user to pick a value.
    ValueBox->setCurrentIndex(-1);

    // Without a selected line there is nothing a Replace would change.
    if (selectedLine() >= 0)
        setPendingEdit(true);
}

void TForm1::ValueBoxChange(ChangeOrigin origin)
{
    if (origin != ChangeOrigin::Table)
        DoSelect();
    if (CommandBox->currentIndex() + 1 == kCmdPort) {
        const int value = ValueBox->currentIndex();
        QCheckBox *const bits[] = {CB1, CB2, CB3, CB4};
        // CB1 is the lowest bit: value 10 is binary 1010 and checks CB2 and CB4. With no value
        // chosen all four are cleared.
        for (int bit = 0; bit < 4; ++bit)
            bits[bit]->setChecked(value >= 0 && ((value >> bit) & 1) != 0);
    }
    if (selectedLine() >= 0)
        setPendingEdit(true);
}

void TForm1::CB1MouseUp()
{
    // The reverse of the split in ValueBoxChange: CB1 and CB3 checked give 1 + 4 = 5.
    const int value = (CB1->isChecked() ? 1 : 0) + (CB2->isChecked() ? 2 : 0) +
                      (CB3->isChecked() ? 4 : 0) + (CB4->isChecked() ? 8 : 0);
    ValueBox->setCurrentIndex(value);
    setPendingEdit(true);
    DoSelect();
}

void TForm1::clearEditor()
{
    CommandBox->setCurrentIndex(-1);
    ValueBox->clear();
    setBitBoxesShown(false);
    showHelpText(helpTextId(-1));
    DoSelect();
}

// Binds the editor to the selected line. A pending edit is written first, while m_currentLine
// still names the line it was made for; only then is the selected line decoded, so it is read with
// that edit in place.
void TForm1::ListBox1Click()
{
    // A pending edit written here is a Replace of its own.
    const ListingHistory::Step step(*m_history, "Replace");
    if (hasPendingEdit())
        ReplaceBtnClick();

    const int selected = selectedLine();
    const bool any = selected >= 0;
    if (any) {
        const LineCode code = decodeLine(m_document.line(selected));
        if (code.ok()) {
            // Commands 0 and 15 have no selector item.
            const bool offered = code.command >= 1 && code.command <= CommandBox->count();
            // The order matters: CommandBoxChange empties and refills ValueBox, so the value can
            // be chosen only afterwards. A value beyond the command's list leaves the selector
            // without a choice.
            CommandBox->setCurrentIndex(offered ? code.command - 1 : -1);
            CommandBoxChange(ChangeOrigin::Editor);
            ValueBox->setCurrentIndex(code.value < ValueBox->count() ? code.value : -1);
            ValueBoxChange(ChangeOrigin::Editor);
        } else {
            // The editor shows nothing it could write back, and it is bound to the line the
            // user sees selected, so no later edit lands on the line that was current before.
            clearEditor();
            ShowErrorBox(QString::fromStdString(code.error));
        }
    }
    for (QToolButton *button : {RemoveBtn, UpBtn, DownBtn})
        button->setEnabled(any);
    for (QAction *item : {Remove1, Up1, Down1, Add1})
        item->setEnabled(any);

    // The change handlers above marked an edit as pending, although the editor now only shows what
    // the line holds. Left set, the next click would write the line back.
    setPendingEdit(false);

    // Covers both the first line and no selection.
    if (selected <= 0)
        UpBtn->setEnabled(false);
    Up1->setEnabled(UpBtn->isEnabled());
    if (selected == m_document.count() - 1 || m_document.empty())
        DownBtn->setEnabled(false);
    Down1->setEnabled(DownBtn->isEnabled());

    // From here on Replace writes to this line; -1 makes it append.
    m_currentLine = selected;
    DoRowInfo();

    // Comes last because the loop above enabled Add1 without regard to the line limit.
    if (listingFull()) {
        AddBtn->setEnabled(false);
        Add1->setEnabled(false);
    } else {
        AddBtn->setEnabled(true);
    }
}

void TForm1::AddBtnClick()
{
    if (listingFull())
        return;
    // The Step opened by ListBox1Click below nests in this one, so an edit written there is undone
    // together with the added line.
    const ListingHistory::Step step(*m_history, "Add");
    const int selected = selectedLine();
    const int last = m_document.count() - 1;
    // With five lines, selecting index 2 inserts the editor's line at 3, while selecting index 4
    // or nothing appends kAddEndLine at 5. In an empty document last is -1 and the line goes to 0.
    if (selected < 0 || selected == last) {
        m_document.insert(last + 1, kAddEndLine);
        selectLine(last + 1);
    } else {
        m_document.insert(selected + 1, composedLine(false));
        selectLine(selected + 1);
    }
    // ListBox1Click writes a pending edit to m_currentLine, so that must name the new line by
    // then.
    m_currentLine = selectedLine();
    DoRecount();
    DoRowInfo();
    ListBox1Click();
}

void TForm1::ReplaceBtnClick()
{
    // Without a current line Replace appends, and the controller holds no more lines.
    if (m_currentLine < 0 && listingFull())
        return;
    const ListingHistory::Step step(*m_history, "Replace");
    const std::string line = composedLine(true);
    if (m_currentLine < 0) {
        m_document.insert(m_document.count(), line);
    } else if (m_currentLine < m_document.count()) {
        m_document.replace(m_currentLine, line);
    } else {
        // This way out leaves the edit pending and the document unchanged.
        ShowErrorBox(tr("List index out of bounds (%1)").arg(m_currentLine));
        return;
    }
    DoRecount();
    setPendingEdit(false);
}

void TForm1::RemoveBtnClick()
{
    // Dropped before anything else, or ListBox1Click would write the edit over the line that moves
    // into the removed one's place.
    setPendingEdit(false);
    int selected = selectedLine();
    if (selected < 0)
        return;
    const ListingHistory::Step step(*m_history, "Remove");
    m_document.remove(selected);
    // Removing index 4 of five lines leaves four, so the selection steps back to 3; otherwise the
    // following line takes over the index.
    if (selected == m_document.count())
        --selected;
    selectLine(m_document.empty() ? -1 : selected);
    DoRecount();
    ListBox1Click();
}

void TForm1::UpBtnClick()
{
    const ListingHistory::Step step(*m_history, "Move up");
    int selected = selectedLine();
    MoveItemUp(m_document, selected);
    selectLine(selected);
    DoRecount();
    // The binding follows the selection before ListBox1Click runs, so a pending edit is written to
    // the line selected after the move.
    m_currentLine = selectedLine();
    ListBox1Click();
}

void TForm1::DownBtnClick()
{
    const ListingHistory::Step step(*m_history, "Move down");
    int selected = selectedLine();
    MoveItemDown(m_document, selected);
    selectLine(selected);
    DoRecount();
    // Rebound before ListBox1Click for the same reason as in UpBtnClick.
    m_currentLine = selectedLine();
    ListBox1Click();
}

void TForm1::DoRecount()
{
    // Inserting, removing or moving lines leaves their numbers out of order, so each operation
    // calls this after its change.
    m_document.renumber();
    setModified(true);
}

void TForm1::DoRowInfo()
{
    // Also runs without a selection, so rowInfoCaption has to accept a negative line.
    LRowInfo->setText(QString::fromStdString(rowInfoCaption(selectedLine())));
}

} // namespace qeb
