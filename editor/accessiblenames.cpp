#include "editor/accessiblenames.h"

#include "editor/listingview.h"
#include "editor/mainwindow.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>

#include <utility>

namespace qeb {

void nameControlsForScreenReaders(TForm1 &form)
{
    for (QAbstractButton *button : form.findChildren<QAbstractButton *>()) {
        if (button->text().trimmed().isEmpty() && !button->toolTip().isEmpty())
            button->setAccessibleName(button->toolTip());
    }
    form.CommandBox->setAccessibleName(TForm1::tr("Command"));
    form.ValueBox->setAccessibleName(TForm1::tr("Value"));
    form.CBCOMPort->setAccessibleName(TForm1::tr("COM port"));
    form.CBTransSpeed->setAccessibleName(TForm1::tr("Transfer speed"));
    // Where a selector's name is its current item (Qt on Linux), a label tells its role: the
    // captions above the port and speed selectors, and for the line editor's two selectors,
    // which have none on screen, labels the screen reader alone finds.
    form.Label5->setBuddy(form.CBCOMPort);
    form.Label4->setBuddy(form.CBTransSpeed);
    const std::pair<QComboBox *, const char *> unlabelled[] = {
        {form.CommandBox, "CommandBoxLabel"},
        {form.ValueBox, "ValueBoxLabel"},
    };
    for (const auto &[selector, name] : unlabelled) {
        auto *label = new QLabel(selector->accessibleName(), selector->parentWidget());
        label->setObjectName(QLatin1String(name));
        label->setBuddy(selector);
        label->hide();
    }
    int bit = 0;
    for (QCheckBox *box : {form.CB1, form.CB2, form.CB3, form.CB4})
        box->setAccessibleName(TForm1::tr("Output %1").arg(bit++));
    form.ListBox1->setAccessibleName(TForm1::tr("Program listing"));
    form.StringGrid1->setAccessibleName(TForm1::tr("Command table"));
    form.Memo1->setAccessibleName(TForm1::tr("Command info"));
    form.ProgressBar->setAccessibleName(TForm1::tr("Programming progress"));
}

} // namespace qeb
