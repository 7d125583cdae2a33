// A thread of a recording's own that does its file work in the order it is handed: the
// recording's folder (a network share, a removable disk) may stop answering, and a stat, a
// write or a sync there then does not return for as long as it hangs. The recording's thread
// (the window's, through the navigation tick) hands work over and never waits on it unbounded:
// a wait ends once the work is done, once the work under way has run longer than StuckMs (the
// folder is then taken for one that does not answer, and later waits end at once), or at its
// own bound. The queue and the work's state are shared with the thread, so a worker stuck in a
// call that hangs outlives its owner: released, it is let go (detached) and ends on its own
// once the call returns, touching nothing but what its work holds.
#pragma once

#include "kernel/TestApi.h"
#include "platform/HungFiles.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

namespace kv::trk {

class TTrackWorker {
public:
    // A job that runs longer than this is taken for one whose folder does not answer (the
    // premise is kv::HungCallMs's, for the longest track a file holds: NavTrackMaxPoints).
    static constexpr int64_t StuckMs = kv::HungCallMs;
    // A worker that goes on ending its jobs (a backlog on a slow disk) is waited for this long
    // at most: only a job that hangs ends a wait early.
    static constexpr int64_t WaitBoundMs = 60000;

    // idle runs on the worker every idleMs while no job waits (retries, syncs that are due);
    // folder is the one its work is in, for the test's gate (SetTrackWorkerGate).
    TTrackWorker(std::function<void()> idle, int idleMs);
    TTrackWorker(const TTrackWorker &) = delete;
    TTrackWorker &operator=(const TTrackWorker &) = delete;
    // Ends the worker after the jobs handed to it, waited for while it ends them (up to
    // WaitBoundMs); a worker stuck in a job is let go.
    ~TTrackWorker();

    // Hands a job over; its number for Wait. The job runs on the worker, after those before.
    int64_t Post(std::function<void()> job);
    // Until job number `job` (and all before it) ended: true; false when boundMs passed first
    // or, with giveUpWhenStuck, the worker is stuck (then at once).
    bool Wait(int64_t job, int64_t boundMs, bool giveUpWhenStuck = true);
    // A job has run longer than StuckMs and not ended.
    bool Stuck() const;
    // The folder the work is in, for the gate; set from any thread.
    void SetFolder(const QString &folder);
    // The same for the worker's own jobs, which may outlive this object.
    std::function<void(const QString &)> FolderSetter() const;
    // The file system of that folder (st_dev) as a job found it: the worker's calls are marked
    // with it (kv::TFileSystemCall), so that the library's end lets go of files on it should
    // one of them hang.
    std::function<void(quint64)> DeviceSetter() const;

    struct TShared;

private:
    std::shared_ptr<TShared> F;
    std::thread FThread;
};

// Before each job of a recording's worker the gate is passed with the folder its work is in:
// a test holds it to stand for a folder that stops answering (the job waits as a hung stat or
// write would). Returns the gate it replaces; an empty one lets every job through.
KVLIB_TEST_API std::function<void(const QString &folder)> SetTrackWorkerGate(std::function<void(const QString &)> gate);

}  // namespace kv::trk
