#include "app/commandwords.h"
#include "app/qeb-programmer/commandline.h"
#include "app/qeb-programmer/selftest.h"
#include "editor/mainwindow.h"
#include "extras/aboutwindow.h"
#include "extras/appidentity.h"
#include "extras/pushlistwindow.h"
#include "model/common.h"
#include "sim/simwindow.h"
#include "uicommon/interfacelanguage.h"

#include <QApplication>

#include <csignal>

int main(int argc, char **argv)
{
    QStringList arguments;
    for (const std::string &word : qeb::commandWords(argc, argv)) {
#ifdef Q_OS_WIN
        arguments << QString::fromStdString(word);
#else
        arguments << QString::fromLocal8Bit(word.data(), qsizetype(word.size()));
#endif
    }
    const qeb::DesktopCommandLine commandLine = qeb::readDesktopCommandLine(arguments);
    if (commandLine.exitStatus)
        return *commandLine.exitStatus;

    QApplication app(argc, argv);
    // Under a file size limit (ulimit -f) a save beyond it must fail and be reported, with
    // the old file kept, instead of killing the program.
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    qeb::applyApplicationIdentity();
    // Before the first window: every caption is translated as it is made.
    qeb::installInterfaceLanguage(app);

    // Every window exists for the whole run and is only shown and hidden.
    qeb::TForm1 form1;
    qeb::TFormAbout about(&form1);
    qeb::TFormPushList pushList(&form1);
    form1.setAboutWindow(&about);
    form1.setPushListWindow(&pushList);
    qeb::TFormSim sim(&form1, form1.simListing());
    form1.setSimWindow(&sim);
    form1.setFileToOpen(commandLine.fileToOpen);

    QApplication::setApplicationName(QString::fromLatin1(qeb::kAppTitle));
    if (!commandLine.selfTestReport.isEmpty())
        qeb::startSelfTest(form1, commandLine.selfTestReport);
    form1.show();
    return QApplication::exec();
}
