/*
 * Waits until the window is on the screen, then saves a plain text report of what it shows and
 * closes it. A timer owned by the window polls for this; the tick that finds the window exposed,
 * or that uses up the patience, does all the rest. The report is read from the live widgets, found
 * by object name, so renaming one of them changes the report.
 */
#include "app/qeb-programmer/selftest.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QSaveFile>
#include <QStyle>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace qeb {
namespace {

// How often and how long the report waits for the window to be on the screen.
constexpr int kPollMs = 50;
// At 50 ms a look this makes 1200 looks; then the report is written anyway, with "exposed no".
constexpr int kPatienceMs = 60000;

// Draws the icon at the button's own icon size and looks for one pixel that is not fully
// transparent. An icon that is not null can still draw nothing; an empty image has no pixels to
// visit and gives false.
bool hasPicture(const QAbstractButton &button)
{
    const QImage image = button.icon().pixmap(button.iconSize()).toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).alpha() > 0)
                return true;
    return false;
}

QString report(const QWidget &window, bool exposed)
{
    QString text;
    text += QStringLiteral("platform %1\n").arg(QGuiApplication::platformName());
    text += QStringLiteral("style %1\n").arg(QApplication::style()->name());
    text += QStringLiteral("exposed %1\n").arg(exposed ? "yes" : "no");
    // One of Qt's own texts and one of the program's, in the language they came out in. Named
    // through variables, so lupdate does not take Qt's text for one of ours.
    const char *const qtContext = "QPlatformTheme";
    const char *const qtText = "&Yes";
    text += QStringLiteral("qt-text %1\n").arg(QCoreApplication::translate(qtContext, qtText));
    // Here and below, a widget that is not found leaves its line out of the report.
    if (const auto *simulate = window.findChild<QAbstractButton *>(QStringLiteral("SimBtn")))
        text += QStringLiteral("program-text %1\n").arg(simulate->text());
    if (const auto *label = window.findChild<QLabel *>(QStringLiteral("LFileName")))
        text += QStringLiteral("file %1\n").arg(label->text());
    if (const auto *listing = window.findChild<QAbstractItemView *>(QStringLiteral("ListBox1")))
        text += QStringLiteral("lines %1\n").arg(listing->model()->rowCount());
    if (const auto *ports = window.findChild<QComboBox *>(QStringLiteral("CBCOMPort"))) {
        QStringList entries;
        for (int i = 0; i < ports->count(); ++i)
            entries << ports->itemText(i);
        text += QStringLiteral("ports %1\n").arg(entries.join(QLatin1Char(' ')));
    }
    QList<QAbstractButton *> buttons = window.findChildren<QAbstractButton *>();
    // Sorted by name, so the order of the lines does not depend on the order in which the window
    // creates its buttons.
    std::sort(buttons.begin(), buttons.end(),
              [](const QAbstractButton *a, const QAbstractButton *b) {
                  return a->objectName() < b->objectName();
              });
    for (const QAbstractButton *button : buttons) {
        // The main window's own buttons, not those of the windows it owns or Qt's.
        if (button->window() != &window || button->icon().isNull() ||
            button->objectName().isEmpty() || button->objectName().startsWith("qt_"))
            continue;
        text += QStringLiteral("picture %1 %2\n")
                    .arg(button->objectName(), hasPicture(*button) ? "drawn" : "empty");
    }
    return text;
}

} // namespace

void startSelfTest(QWidget &window, const QString &reportPath)
{
    auto *poll = new QTimer(&window);
    poll->setInterval(kPollMs);
    // waited lives in the lambda and grows from tick to tick, hence mutable. The path is copied,
    // because the ticks come after this function has returned.
    QObject::connect(
        poll, &QTimer::timeout, &window, [poll, &window, reportPath, waited = 0]() mutable {
            waited += kPollMs;
            // The window is armed before it is shown, so it may have no handle yet.
            const bool exposed = window.windowHandle() && window.windowHandle()->isExposed();
            if (!exposed && waited < kPatienceMs)
                return;
            // Stopped before close(), so that no further tick can write a second report should
            // closing run an event loop.
            poll->stop();
            QSaveFile file(reportPath);
            if (file.open(QIODevice::WriteOnly))
                file.write(report(window, exposed).toUtf8());
            file.commit();
            window.close();
        });
    poll->start();
}

} // namespace qeb
