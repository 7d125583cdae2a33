// What the start-up bench's halves say to each other: the measuring half starts the
// program's half (and the bare Qt window beside it) once per run and reads the figures from
// the lines they print.
#pragma once

namespace startupbench {

// The command-line switch that makes the bench the program's half: --scenario <data folder>.
inline constexpr const char *ScenarioSwitch = "--scenario";
// The program's half prints one line per figure: "<tag> <value>"; times in ms since the
// kernel started the process.
inline constexpr const char *SplashShownTag = "startup-bench: splash shown ms";
inline constexpr const char *MappedTag = "startup-bench: main window mapped ms";
inline constexpr const char *PaintedTag = "startup-bench: main window painted ms";
inline constexpr const char *SplashClosedTag = "startup-bench: splash closed ms";
inline constexpr const char *FirstPaintTag = "startup-bench: first chart paint ms";
inline constexpr const char *ChartsTag = "startup-bench: charts drawn ms";
inline constexpr const char *RssTag = "startup-bench: resident MB";

// The program's half: the program started as its main() starts it, on the data folder named,
// the first start answered at once, then a route planned and followed with the simulator.
int RunScenario(int argc, char **argv);

}  // namespace startupbench
