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
    form.CommandBox->setAccessibleName(QStringLiteral("Command"));
    form.ValueBox->setAccessibleName(QStringLiteral("Value"));
    form.CBCOMPort->setAccessibleName(QStringLiteral("COM port"));
    form.CBTransSpeed->setAccessibleName(QStringLiteral("Transfer speed"));
    int bit = 0;
    for (QCheckBox *box : {form.CB1, form.CB2, form.CB3, form.CB4})
        box->setAccessibleName(QStringLiteral("Output %1").arg(bit++));
    form.ListBox1->setAccessibleName(QStringLiteral("Program listing"));
    form.StringGrid1->setAccessibleName(QStringLiteral("Command table"));
    form.Memo1->setAccessibleName(QStringLiteral("Command info"));
    form.ProgressBar->setAccessibleName(QStringLiteral("Programming progress"));
}

} // namespace qeb
