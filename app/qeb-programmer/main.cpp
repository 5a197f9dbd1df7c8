#include "app/commandwords.h"
#include "app/qeb-programmer/commandline.h"
#include "app/qeb-programmer/selftest.h"
#include "editor/mainwindow.h"
#include "extras/aboutwindow.h"
#include "extras/appidentity.h"
#include "extras/pushlistwindow.h"
#include "link/stopsignals.h"
#include "model/common.h"
#include "sim/simwindow.h"
#include "uicommon/interfacelanguage.h"
#include "uicommon/messages.h"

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

    // Ended from outside (kill, a terminal or session that hangs up, Ctrl+C, Ctrl+\, a console
    // closed, a logoff): the shut-down runs as at Exit, without questions nobody may be there
    // to answer, so a programming run is cut short with the controller reset and the port
    // closed; then the program ends with the status a shell shows for that signal.
    const qeb::StopSignals stopSignals;
    QObject::connect(&stopSignals, &qeb::StopSignals::stopRequested, &form1, [&form1](int signal) {
        qeb::answerUnattended();
        form1.FormClose();
        QApplication::exit(qeb::signalExitStatus(signal));
    });
    // A session that ends (a logoff, a shut-down) ends the program without closing its window:
    // the shut-down runs when the session asks for the data to be kept. Whatever else quits
    // the program lets go of the port the same way.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &form1,
                     [&form1] { form1.FormClose(); });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &form1, [&form1] { form1.closePort(); });

    QApplication::setApplicationName(QString::fromLatin1(qeb::kAppTitle));
    if (!commandLine.selfTestReport.isEmpty())
        qeb::startSelfTest(form1, commandLine.selfTestReport);
    form1.show();
    return QApplication::exec();
}
