// Work a window's first frame does not show: done right after that frame, or before the first
// input that could reach it.

#include "uicommon/afterfirstframe.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace qeb {
namespace {

struct Window
{
    QWidget window;
    int runs = 0;
    AfterFirstFrame *after = new AfterFirstFrame(&window, [this] { ++runs; });
};

TEST(AfterFirstFrame, RunsOnceWhenTheLoopRunsAfterTheFirstPaint)
{
    Window w;
    QCoreApplication::processEvents();
    EXPECT_EQ(w.runs, 0) << "nothing painted yet";
    w.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.window));
    QTRY_COMPARE(w.runs, 1);
    EXPECT_TRUE(w.after->done());

    w.window.repaint();
    w.window.hide();
    w.window.show();
    QCoreApplication::processEvents();
    w.after->now();
    EXPECT_EQ(w.runs, 1);
}

// Input reaching any widget before the first frame finds the work done.
TEST(AfterFirstFrame, RunsBeforeTheFirstInputThatComesSooner)
{
    struct Field : QLineEdit
    {
        const Window *owner = nullptr;
        int runsSeen = -1;
        void keyPressEvent(QKeyEvent *event) override
        {
            runsSeen = owner->runs;
            QLineEdit::keyPressEvent(event);
        }
    };
    Window w;
    QWidget other;
    auto *field = new Field;
    field->owner = &w;
    (new QVBoxLayout(&other))->addWidget(field);
    QTest::keyClick(field, Qt::Key_A);
    EXPECT_EQ(field->runsSeen, 1);
    EXPECT_EQ(field->text(), "a");
    EXPECT_EQ(w.runs, 1);
}

// A window gone before its first frame takes its work with it.
TEST(AfterFirstFrame, AWindowGoneFirstRunsNothing)
{
    int runs = 0;
    {
        QWidget window;
        new AfterFirstFrame(&window, [&runs] { ++runs; });
        window.show();
    }
    QLineEdit field;
    QTest::keyClick(&field, Qt::Key_A);
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 0);
}

} // namespace
} // namespace qeb
