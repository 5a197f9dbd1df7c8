#include "editor/settings/session.h"

#include "link/portdevices.h"
#include "link/programmingrun.h"
#include "model/settingsstore.h"
#include "model/common.h"
#include "model/filenames.h"
#include "model/helptexts.h"
#include "model/programfile.h"

#include <algorithm>
#include <iterator>
#include <limits>

namespace qeb {
namespace {

QString key()
{
    return QString::fromLatin1(kSettingsKey);
}

// Read as the default of Height, Left and Top to tell a stored value from none: no screen
// lies there.
constexpr int kNotStored = std::numeric_limits<int>::min();

// Places and sizes beyond any desktop, yet so near zero that no sum of a place and a size
// overflows: a stored value outside reads as missing.
constexpr int kFarthest = 1 << 20;

// Squared distance between two rectangles; 0 when they touch or overlap.
long long distance2(const QRect &a, const QRect &b)
{
    const long long dx =
        std::max({0, b.left() - (a.left() + a.width()), a.left() - (b.left() + b.width())});
    const long long dy =
        std::max({0, b.top() - (a.top() + a.height()), a.top() - (b.top() + b.height())});
    return dx * dx + dy * dy;
}

// The start within [areaStart, areaStart + areaLength) that keeps length visible.
int clampInto(int start, int length, int areaStart, int areaLength)
{
    if (length >= areaLength)
        return areaStart;
    return std::clamp(start, areaStart, areaStart + areaLength - length);
}

// The screen the frame lies on, or the one nearest to it; none when no screen is known.
const QRect *screenOf(const QRect &frame, const QList<QRect> &screens)
{
    const QRect *nearest = nullptr;
    long long best = std::numeric_limits<long long>::max();
    for (const QRect &screen : screens) {
        if (screen.intersects(frame))
            return &screen;
        const long long d = distance2(frame, screen);
        if (d < best) {
            best = d;
            nearest = &screen;
        }
    }
    return nearest;
}

} // namespace

QPoint placeOnScreens(const QRect &frame, const QList<QRect> &screens)
{
    const QRect *nearest = screenOf(frame, screens);
    if (!nearest || nearest->intersects(frame))
        return frame.topLeft();
    return {clampInto(frame.left(), frame.width(), nearest->left(), nearest->width()),
            clampInto(frame.top(), frame.height(), nearest->top(), nearest->height())};
}

void runStartUp(SessionWindow &window, const QString &fileToOpen)
{
    using namespace setting;
    window.setWindowTitle(QString::fromLatin1(kAppTitle) + QString::fromLatin1(kTitleGap) +
                          QString::fromStdString(versionText()));
    window.setHelpText(QString::fromStdString(LoadResourceText(kIntroductionHelpText)));
    window.showWideValueSelector();

    const QRect current = window.frameGeometry();
    // A place never stored is left to the window manager, as for any new window.
    const int left = RegReadIntegerIn(key(), kLeft, -kFarthest, kFarthest, kNotStored);
    const int top = RegReadIntegerIn(key(), kTop, -kFarthest, kFarthest, kNotStored);
    const bool placeStored = left != kNotStored || top != kNotStored;
    const QPoint place(left != kNotStored ? left : current.left(),
                       top != kNotStored ? top : current.top());
    const int height = RegReadIntegerIn(key(), kHeight, 1, kFarthest, current.height());
    // Taller than its screen would put the lower buttons below the edge: a height stored on a
    // larger screen, or the first start's at a large desktop font.
    const QList<QRect> screens = window.screenAreas();
    const QRect *screen = screenOf(QRect(place, QSize(current.width(), height)), screens);
    window.setOuterHeight(screen ? std::min(height, screen->height()) : height);
    if (placeStored) {
        QRect frame(place, window.frameGeometry().size());
        // A coordinate not stored is where the window stands before anything placed it, its
        // frame maybe past the screen's edge: it is brought within the screen.
        if (const QRect *on = screenOf(frame, screens)) {
            if (left == kNotStored)
                frame.moveLeft(clampInto(frame.left(), frame.width(), on->left(), on->width()));
            if (top == kNotStored)
                frame.moveTop(clampInto(frame.top(), frame.height(), on->top(), on->height()));
        }
        window.moveOuterTo(placeOnScreens(frame, screens));
    }

    // -1 stands for no port chosen.
    window.setComPortIndex(
        RegReadIntegerIn(key(), kComPort, -1, kPortEntryCount - 1, kComPortDefault));
    if (RegReadBool(key(), kShowCommandInfo, kShowCommandInfoDefault))
        window.ComInfoBtnClick();

    // Update first: when both are stored as selected, Add wins.
    window.setUpdateLine(RegReadBool(key(), kUpdateLine, kUpdateLineDefault));
    window.setAddLine(RegReadBool(key(), kAddLine, kAddLineDefault));
    RegWriteBool(key(), kAddLine, window.addLine());

    window.setTransferSpeedIndex(RegReadIntegerIn(key(), kTransferSpeed, 0,
                                                  int(std::size(kTransferSpeedItems)) - 1,
                                                  kTransferSpeedDefault));

    window.setStayOnTopState(!RegReadBool(key(), kStayOnTop, kStayOnTopDefault));
    window.StayOnTopBtnClick();

    window.setCommandTableState(!RegReadBool(key(), kShowCommandTable, kShowCommandTableDefault));
    window.setHint(RegReadBool(key(), kHint, kHintDefault));
    window.buildCommandTable();
    window.CommandGridBtnClick();

    window.readMoreSettings();
    if (!fileToOpen.isEmpty() && window.loadProgram(fileToOpen)) {
        window.selectLastLine();
        return;
    }
    const QString file =
        RegReadFileName(key(), kLoadedFile, QString::fromLatin1(kLoadedFileDefault));
    window.setDocumentFileName(file);
    // "Unnamed" stands for no file, also where a file of that name lies in the working folder.
    if (file != QLatin1String(kLoadedFileDefault) && isRegularFile(encodeFileName(file)))
        window.loadProgram(file);
    window.selectLastLine();
}

void runShutDown(SessionWindow &window)
{
    using namespace setting;
    const QRect frame = window.frameGeometry();
    RegWriteInteger(key(), kHeight, frame.height());
    RegWriteInteger(key(), kTop, frame.top());
    RegWriteInteger(key(), kLeft, frame.left());
    RegWriteBool(key(), kStayOnTop, window.stayOnTop());
    RegWriteBool(key(), kShowCommandTable, window.commandTableShown());
    RegWriteInteger(key(), kComPort, window.comPortIndex());
    RegWriteBool(key(), kShowCommandInfo, window.commandInfoShown());
    RegWriteBool(key(), kUpdateLine, window.updateLine());
    RegWriteBool(key(), kAddLine, window.addLine());
    RegWriteInteger(key(), kTransferSpeed, window.transferSpeedIndex());
    RegWriteFileName(key(), kLoadedFile, window.documentFileName());
    RegWriteBool(key(), kHint, window.hint());
    window.writeMoreSettings();
    if (window.portOpen())
        window.closePort();
}

} // namespace qeb
