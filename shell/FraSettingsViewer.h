// A chart viewer's tab of the view settings: its display options (own-ship cursor,
// waypoints, routes, tracks, charts) taken from the viewer frame into a working copy, edited
// on five pages (a column of tiles) and written back to that frame on OK only. The chosen
// tile is remembered under the viewer's key at once. GUI thread.
#pragma once

#include "shell/ChartViewerSettings.h"
#include "shell/SettingsTiles.h"

#include <cstdint>

class TFrameViewer;
class TMarivoNavEnv;

enum class TViewerSettingsCategory : uint8_t {
    AIS, Charts, GPSCursor, GRIB, Routes, Tides, Tracks, Waypoints
};

class TFrameSettingsViewer : public TSettingsTileFrame {
    Q_OBJECT
public:
    // parent: the tab (nullptr for a page kept without a tab).
    TFrameSettingsViewer(QWidget *parent, TFrameViewer &viewer, TMarivoNavEnv &env);

    // Unknown, empty, GRIB, AIS and tides give the GPS cursor: no tile of theirs exists.
    static TViewerSettingsCategory NameToCategory(const QString &name);
    static QString CategoryToName(TViewerSettingsCategory category);

    TChartViewerSettings &Settings() { return FSettings; }
    TFrameViewer &ViewerFrame() const { return FViewer; }
    void ApplyToViewer();
    void BuildCategoryTree();

private:
    void LoadFromViewer();

    TFrameViewer &FViewer;
    TMarivoNavEnv &FEnv;
    TChartViewerSettings FSettings;
};
