#pragma once

// What the environment reaches above itself while the program starts: the splash screen
// that shows what it reads, and the end of the program when it cannot go on. The start-up
// code of the program hands these in; until then reports go nowhere and an end only marks
// the program as terminated.

#include <KvLibNav6/KvCallbacks.h>

#include <QString>
#include <functional>

// A load-progress procedure of the core library with the data it is called with.
struct TSplashProgressCallback {
    LoadProgressProc Proc = nullptr;
    void *Data = nullptr;
};

struct TStartUpReport {
    std::function<void(const QString &text, const QString &detail)> Text;
    std::function<TSplashProgressCallback()> Progress;
};

void SetStartUpReport(TStartUpReport report);
void ReportStartUp(const QString &text, const QString &detail = QString());
TSplashProgressCallback StartUpProgressCallback();

// An empty function restores the default.
void SetProgramTermination(std::function<void()> terminate);
void TerminateProgram();
