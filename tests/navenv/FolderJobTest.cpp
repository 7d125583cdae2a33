// Work on a folder that may hang, off the window's thread (TFolderJob): the window never waits
// for it longer than it says, takes its result once it ended, begins no second piece while one
// hangs, and gets what the work threw on its own thread. The work here waits at a gate the
// test holds, as a stat or a write in a folder that does not answer would.
#include "navenv/FolderLooks.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>

#include <atomic>
#include <memory>
#include <stdexcept>

namespace {

// A folder that does not answer until the test lets it; shared with the work, which may
// outlive the test's scope should a check fail.
struct TGate {
    std::mutex Lock;
    std::condition_variable Opened;
    bool Open = false;
    std::atomic<int> Entered{0};
    void Pass() {
        ++Entered;
        std::unique_lock<std::mutex> hold(Lock);
        Opened.wait(hold, [this] { return Open; });
    }
    void Let() {
        {
            std::lock_guard<std::mutex> hold(Lock);
            Open = true;
        }
        Opened.notify_all();
    }
};

}  // namespace

TEST(FolderJob, TheWindowWaitsNoLongerThanItsBoundAndTakesTheResultOnceTheWorkEnded) {
    auto gate = std::make_shared<TGate>();
    TFolderJob<int> job;
    EXPECT_FALSE(job.UnderWay());
    EXPECT_FALSE(job.Take().has_value()) << "nothing begun, nothing to take";
    job.Begin([gate] {
        gate->Pass();
        return 42;
    });
    ASSERT_TRUE(job.UnderWay());
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate->Entered == 1; }, 10000)) << "the work runs on its own thread";

    EXPECT_FALSE(job.Take().has_value()) << "taken while the folder hangs";
    QElapsedTimer waited;
    waited.start();
    EXPECT_FALSE(job.Wait(200).has_value());
    // The bound is the wait's own: a hung folder must not stretch it (generous against a
    // loaded machine, far below the hang).
    EXPECT_LT(waited.elapsed(), 5000);
    EXPECT_TRUE(job.UnderWay()) << "still under way after a wait that ended at its bound";

    // A second piece while the first hangs would hold a second thread: it is not begun.
    job.Begin([gate] {
        gate->Pass();
        return 7;
    });
    gate->Let();
    std::optional<int> result;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (result = job.Take()).has_value(); }, 10000));
    EXPECT_EQ(*result, 42);
    EXPECT_EQ(gate->Entered, 1) << "only the first piece ran";
    EXPECT_FALSE(job.UnderWay()) << "free for the next once taken";
    EXPECT_FALSE(job.Take().has_value()) << "a result is taken once";

    job.Begin([] { return 5; });
    EXPECT_EQ(job.Wait(10000), std::optional<int>(5)) << "the next piece, waited for within its bound";
}

TEST(FolderJob, WhatTheWorkThrowsIsThrownOnTheWindowsThreadAndTheJobIsFreeAgain) {
    TFolderJob<int> job;
    job.Begin([]() -> int { throw std::runtime_error("the folder's disk failed"); });
    try {
        job.Wait(10000);
        ADD_FAILURE() << "nothing thrown";
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "the folder's disk failed");
    }
    EXPECT_FALSE(job.UnderWay());
    job.Begin([] { return 1; });
    EXPECT_EQ(job.Wait(10000), std::optional<int>(1));
}
