/*
 * Applies the application identity, builds the main form and three further windows on it, and
 * compares their icons with the application's. The comparison goes through 48 pixel images because
 * QIcon has no equality operator.
 */
#include "extras/appidentity.h"

#include "editor/mainwindow.h"
#include "extras/aboutwindow.h"
#include "extras/pushlistwindow.h"
#include "sim/simwindow.h"

#include <QGuiApplication>
#include <QImage>

#include <gtest/gtest.h>

namespace qeb {
namespace {

TEST(AppIdentity, EveryWindowShowsTheApplicationIconAndTheDesktopKnowsTheId)
{
    applyApplicationIdentity();
    TForm1 form;
    TFormAbout about(&form);
    TFormPushList pushList(&form);
    TFormSim sim(&form, form.simListing());

    const QImage icon = applicationIcon().pixmap(48).toImage();
    ASSERT_FALSE(icon.isNull());
    // An image can be valid and still fully transparent. Sampling the centre keeps a blank icon
    // from matching equally blank window icons.
    EXPECT_GT(icon.pixelColor(24, 24).alpha(), 0);
    for (const QWidget *window : {static_cast<QWidget *>(&form), static_cast<QWidget *>(&about),
                                  static_cast<QWidget *>(&pushList), static_cast<QWidget *>(&sim)})
        EXPECT_EQ(window->windowIcon().pixmap(48).toImage(), icon)
            << window->objectName().toStdString();
    EXPECT_EQ(QGuiApplication::desktopFileName(), applicationId());
    EXPECT_EQ(applicationId(), QStringLiteral("org.qebprogrammer.QEBProgrammer"));
}

} // namespace
} // namespace qeb
