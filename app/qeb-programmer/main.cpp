#include "editor/mainwindow.h"
#include "extras/aboutwindow.h"
#include "extras/pushlistwindow.h"
#include "model/common.h"
#include "sim/simwindow.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);

    // Every window exists for the whole run and is only shown and hidden.
    qeb::TForm1 form1;
    qeb::TFormAbout about(&form1);
    qeb::TFormPushList pushList(&form1);
    form1.setAboutWindow(&about);
    form1.setPushListWindow(&pushList);
    qeb::TFormSim sim(&form1, form1.simListing());
    form1.setSimWindow(&sim);

    QApplication::setApplicationName(QString::fromLatin1(qeb::kAppTitle));
    form1.show();
    return QApplication::exec();
}
