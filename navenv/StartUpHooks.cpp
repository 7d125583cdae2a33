#include "navenv/StartUpHooks.h"

#include "base/files/KvFiles.h"

#include <utility>

namespace {

TStartUpReport &Report() {
    static TStartUpReport report;
    return report;
}

std::function<void()> &Termination() {
    static std::function<void()> terminate;
    return terminate;
}

}  // namespace

void SetStartUpReport(TStartUpReport report) { Report() = std::move(report); }

void ReportStartUp(const QString &text, const QString &detail) {
    if (Report().Text) Report().Text(text, detail);
}

TSplashProgressCallback StartUpProgressCallback() {
    return Report().Progress ? Report().Progress() : TSplashProgressCallback{};
}

void SetProgramTermination(std::function<void()> terminate) { Termination() = std::move(terminate); }

void TerminateProgram() {
    if (Termination())
        Termination()();
    else
        SetApplicationTerminated(true);
}
