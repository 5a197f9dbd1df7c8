// The main window's Save, alone, for bench/save_kill.sh: opens FILE, removes its last line
// and saves it with the Save button, as a user does. Prints "saving" just before the save so
// the script can time its kills, and "saved" once the file is written.
//
//   qeb_desktop_save FILE      (QT_QPA_PLATFORM=offscreen needs no display)

#include "editor/mainwindow.h"

#include <QApplication>
#include <QToolButton>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: qeb_desktop_save FILE\n");
        return 2;
    }
    qeb::TForm1 form;
    if (!form.loadDocument(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "cannot open %s\n", argv[1]);
        return 1;
    }
    form.selectLastLine();
    form.RemoveBtnClick();
    std::printf("saving\n");
    std::fflush(stdout);
    form.SaveBtn->click();
    if (form.isModified()) {
        std::fprintf(stderr, "the save failed\n");
        return 1;
    }
    std::printf("saved\n");
    return 0;
}
