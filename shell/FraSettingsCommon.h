// The "Common" tab of the view settings: the values every chart viewer shares, taken from
// the environment and the main viewer into a working copy, edited on five pages (a column of
// tiles) and written back on OK only. The chosen tile is remembered at once. GUI thread.
#pragma once

#include "base/kvlib/KvLib.h"
#include "shell/CommonViewSettings.h"
#include "shell/SettingsTiles.h"

#include <KvLibNav6/KvGraphics.h>
#include <KvLibNav6/KvNavEnv.h>

#include <QString>
#include <array>
#include <cstdint>

class TFrameViewer;
class TMarivoNavEnv;

enum class TCommonSettingsCategory : uint8_t { Colors, Routes, Scale, Screen, Tracks, WWNetwork };

class TFrameSettingsCommon : public TSettingsTileFrame {
    Q_OBJECT
public:
    // viewer: the main viewer (may be nullptr: the viewer values keep their defaults).
    TFrameSettingsCommon(QWidget *parent, TMarivoNavEnv &env, TFrameViewer *viewer);

    static const std::array<float, 7> CursorScales;
    static int32_t CursorScaleToIndex(float scale);
    static TCommonSettingsCategory NameToCategory(const QString &name);
    static QString CategoryToName(TCommonSettingsCategory category);
    // The slow interval as the dialog holds it.
    static float ClampRefreshInterval(float seconds);

    TCommonViewSettings &Settings() { return FSettings; }
    void ApplyToEnvironment();
    // nullptr does nothing.
    void ApplyToViewer(TFrameViewer *viewer);
    void BuildCategoryTree();

private:
    void LoadFromEnvironment(TFrameViewer *viewer);
    void SetLanguage();

    TMarivoNavEnv &FEnv;
    TCommonViewSettings FSettings;
};
