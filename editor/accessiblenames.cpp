#include "editor/accessiblenames.h"

#include "editor/listingview.h"
#include "editor/mainwindow.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QProgressBar>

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
    int bit = 0;
    for (QCheckBox *box : {form.CB1, form.CB2, form.CB3, form.CB4})
        box->setAccessibleName(TForm1::tr("Output %1").arg(bit++));
    form.ListBox1->setAccessibleName(TForm1::tr("Program listing"));
    form.StringGrid1->setAccessibleName(TForm1::tr("Command table"));
    form.Memo1->setAccessibleName(TForm1::tr("Command info"));
    form.ProgressBar->setAccessibleName(TForm1::tr("Programming progress"));
}

} // namespace qeb
