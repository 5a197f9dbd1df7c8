#include "editor/mainwindow.h"
#include "model/common.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(qeb::kAppTitle));

    qeb::TForm1 form1;
    form1.show();
    return QApplication::exec();
}
