#include "base/forms/RefillHold.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>
#include <QTest>

#include <memory>

// A window's refill runs at once while none of its actions is under way; asked for during one
// (however often, in nested actions too), it runs once, from the event loop after the last has
// ended, not inside the code that started the action.
TEST(RefillHold, ARefillAskedForDuringAnActionRunsOnceFromTheEventLoopAfterTheLastEnds) {
    QObject window;
    int refills = 0;
    TRefillHold hold(&window, [&refills] { ++refills; });
    hold.Request();
    EXPECT_EQ(refills, 1) << "nothing under way: at once";
    {
        const TRefillHold::TAction outer(hold);
        hold.Request();
        {
            const TRefillHold::TAction inner(hold);
            hold.Request();
        }
        EXPECT_TRUE(hold.Waiting());
        QCoreApplication::processEvents();
        EXPECT_EQ(refills, 1) << "the outer action is still under way";
    }
    EXPECT_EQ(refills, 1) << "not inside the code that started the action";
    EXPECT_TRUE(QTest::qWaitFor([&] { return refills == 2; }));
    EXPECT_FALSE(hold.Waiting());
    QCoreApplication::processEvents();
    EXPECT_EQ(refills, 2) << "once";
}

// An action that begins before the waiting refill has run (a second question shown from the
// same event) holds it again; a window gone meanwhile is not refilled.
TEST(RefillHold, ARefillWaitsAgainForAnActionBegunBeforeItRanAndDiesWithItsWindow) {
    auto window = std::make_unique<QObject>();
    int refills = 0;
    TRefillHold hold(window.get(), [&refills] { ++refills; });
    {
        const TRefillHold::TAction first(hold);
        hold.Request();
    }
    {
        const TRefillHold::TAction second(hold);
        QCoreApplication::processEvents();
        EXPECT_EQ(refills, 0) << "the second action holds it";
        EXPECT_TRUE(hold.Waiting());
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return refills == 1; }));

    {
        const TRefillHold::TAction last(hold);
        hold.Request();
        window.reset();
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(refills, 1) << "the window is gone";
}
