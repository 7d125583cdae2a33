// What both programs the start-up bench starts (the chart plotter and the bare Qt window) use
// to measure themselves: the time since the kernel started the process, the resident memory,
// and under X a watch on the windows the process maps.
#pragma once

#include <QRect>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

namespace startupbench {

// Milliseconds since the kernel started this process: loading the libraries counts too.
// Safe from any thread.
double SinceProcessStartMs();
double ResidentMB();
// "<tag> <value>" on a line of its own, as the measuring half reads it.
void Print(const char *tag, double value);

// Under X, a thread with a connection of its own looks at this process's windows every few
// milliseconds, whatever the program's own thread is doing: when a window becomes viewable
// and how long the part of it in the user's sight stays mostly black, which is what the user
// sees of a window mapped before it was painted. Does nothing without an X display.
class TUnpaintedWatch {
public:
    struct TWindow {
        QString Name;
        QString Class;  // WM_CLASS: instance and class
        QRect Geometry;  // on the screen, the window manager's frame not included
        int Depth = 0;
        double MappedMs = 0;
        // First in the user's sight (not all covered by windows above it); NAN: never.
        double SeenMs = NAN;
        double UnpaintedMs = 0;  // from in sight to first seen painted, or to unmapped
        int FirstBlackPercent = -1;  // of the pixels read at the first look; -1: unreadable
    };

    TUnpaintedWatch();
    ~TUnpaintedWatch();
    TUnpaintedWatch(const TUnpaintedWatch &) = delete;
    TUnpaintedWatch &operator=(const TUnpaintedWatch &) = delete;

    bool Running() const { return FThread.joinable(); }
    // Ends the watch; the windows seen, in the order they were mapped.
    std::vector<TWindow> Stop();
    // The figures the measuring half reads: windows mapped, those left unpainted longer
    // than a glance, the longest time unpainted, and one line per window for the record.
    static void PrintFigures(const std::vector<TWindow> &windows);

private:
    void Run(void *connection);
    std::thread FThread;
    std::atomic<bool> FStop{false};
    std::vector<TWindow> FDone;
};

// A window unpainted for longer than this is seen by the user as a black window.
inline constexpr double UnpaintedGlanceMs = 200.0;

inline constexpr const char *MappedWindowsTag = "startup-bench: windows mapped";
inline constexpr const char *UnpaintedWindowsTag = "startup-bench: windows mapped unpainted";
inline constexpr const char *LongestUnpaintedTag = "startup-bench: longest unpainted ms";

}  // namespace startupbench
