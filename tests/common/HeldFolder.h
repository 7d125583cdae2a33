// A recording's folder that stops answering, for tests: held at the recording workers' gate
// (kv::trk::SetTrackWorkerGate), every job of a worker in that folder waits while it is held, as
// a stat, a write or a sync there would.
#pragma once

#include "TestSupport.h"
#include "tracks/TrackWorker.h"

#include <QFileInfo>
#include <QString>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace testsupport {

// A gate held longer than PatientWaitMs lets go by itself and says so (a recording that
// waited on it would otherwise hang the test).
class THeldFolder {
public:
    explicit THeldFolder(const QString &folder)
        : FFolder(QFileInfo(folder).absoluteFilePath()),
          FPrevious(kv::trk::SetTrackWorkerGate([this](const QString &at) { Pass(at); })) {}
    // Lets every job go, and waits until none is in the gate: a worker let go by its track
    // may still be in it.
    ~THeldFolder() {
        kv::trk::SetTrackWorkerGate(std::move(FPrevious));
        Answer();
        std::unique_lock<std::mutex> hold(FLock);
        FAnswered.wait_for(hold, std::chrono::milliseconds(PatientWaitMs), [this] { return FWaiting == 0; });
    }
    THeldFolder(const THeldFolder &) = delete;
    THeldFolder &operator=(const THeldFolder &) = delete;
    void Hang() {
        std::lock_guard<std::mutex> hold(FLock);
        FHung = true;
    }
    void Answer() {
        {
            std::lock_guard<std::mutex> hold(FLock);
            FHung = false;
        }
        FAnswered.notify_all();
    }
    // Jobs waiting at the gate now.
    int Waiting() {
        std::lock_guard<std::mutex> hold(FLock);
        return FWaiting;
    }
    bool LetGoByItself() {
        std::lock_guard<std::mutex> hold(FLock);
        return FLetGo;
    }

private:
    void Pass(const QString &at) {
        if (at != FFolder) return;
        std::unique_lock<std::mutex> hold(FLock);
        ++FWaiting;
        if (!FAnswered.wait_for(hold, std::chrono::milliseconds(PatientWaitMs), [this] { return !FHung; }))
            FLetGo = true;
        --FWaiting;
        FAnswered.notify_all();
    }

    QString FFolder;
    std::mutex FLock;
    std::condition_variable FAnswered;
    bool FHung = false, FLetGo = false;
    int FWaiting = 0;
    std::function<void(const QString &)> FPrevious;
};

}  // namespace testsupport
