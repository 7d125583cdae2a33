// The IS3DChartViewer operations over TChartViewerCore, shared by the plain and the
// navigation viewer (Base is the interface the viewer implements).
#pragma once

#include "charts/ChartObjects.h"
#include "viewer/Viewer.h"

#include "KvLibNav6/KvErrorCodes.h"

#include <exception>

namespace kv::render {

template <class Base>
class TChartViewerFace : public Base, protected TViewerHooks {
public:
    // The core is given this object as its TViewerHooks, so the overlays and mouse hooks a derived
    // viewer overrides are the ones the core calls; the window, index, loader and cache go to the
    // core unchanged.
    TChartViewerFace(WindowHandle wnd, int32_t viewerIndex, IS57ChartLoader *loader, IS3DChartDataCache *cache)
        : FCore(this, wnd, viewerIndex, loader, cache) {}

    void SetCharts(NavObject **charts, int32_t count, int32_t &err) override { FCore.SetCharts(charts, count, err); }
    // BeginUpdate only counts FUpdating up; each call needs a matching EndUpdate, whose handling
    // is the core's.
    void BeginUpdate() override { FCore.BeginUpdate(); }
    void ReleaseCharts() override { FCore.ReleaseCharts(); }
    void EndUpdate() override { FCore.EndUpdate(); }
    // Only stores the cache pointer: nothing is reloaded or redrawn here, unlike the setters below
    // that end in RefreshCharts.
    void SetChartDataCache(IS3DChartDataCache *cache) override { FCore.FCache = cache; }
    IGeodeticCalibration *GetCalibration() override { return FCore.GetCalibration(); }
    // These getters hand out pointers into the core's own fields, so the values they point to
    // follow later pans, zooms and mouse moves rather than being a snapshot.
    const TGeoPoint *GetCenterPosition() override { return &FCore.FCenterPos; }
    const TDouble2 *GetCenterPoint() override { return &FCore.FCenterPoint; }
    // The focus chart is the first raster chart RasterChartsAt lists at the view's centre pixel,
    // in the order that call gives; nullptr when no chart covers the centre.
    IRasterChart *GetFocusChart() override {
        const auto at = FCore.RasterChartsAt(FCore.View().CenterPixel());
        return at.empty() ? nullptr : at.front();
    }
    const TGeoPoint *GetMousePosition() override { return &FCore.FMousePos; }
    const TPoint *GetMousePoint() override { return &FCore.FMousePoint; }
    IChart *GetFocusS57Chart() override {
        const auto at = FCore.S57ChartsAt(FCore.View().CenterPixel());
        return at.empty() ? nullptr : at.front();
    }
    // An index outside 0..count-1 gives nullptr rather than failing; with five cells under the
    // mouse, index 5 or -1 returns nullptr.
    IChart *GetS57ChartAtMouse(int32_t index) override {
        const auto at = FCore.S57ChartsAt(FCore.MousePixel());
        return index >= 0 && size_t(index) < at.size() ? at[size_t(index)] : nullptr;
    }
    // The count is 0 whenever the mouse is outside the control, so a caller looping up to this
    // count asks for no chart then.
    int32_t GetS57ChartAtMouseCount() override {
        return FCore.FMouseInside ? int32_t(FCore.S57ChartsAt(FCore.MousePixel()).size()) : 0;
    }
    int32_t GetViewerIndex() override { return FCore.FViewerIndex; }
    // Refreshes first, so the repaint that follows draws the current chart state.
    void UpdateView() override {
        FCore.RefreshCharts();
        FCore.Repaint();
    }
    void CancelChartLoading() override { FCore.CancelChartLoading(); }
    bool IsLoadingCharts() override { return FCore.IsLoadingCharts(); }
    void SetWindow(WindowHandle wnd) override { FCore.SetWindow(wnd); }
    // The callback and its data pointer are stored as a pair; the core keeps both for its later
    // invalidate calls.
    void SetInvalidateCallback(DataProc cb, void *data) override {
        FCore.FInvalidateCb = cb;
        FCore.FInvalidateData = data;
    }
    void SetRepaintCallback(DataProc cb, void *data) override {
        FCore.FRepaintCb = cb;
        FCore.FRepaintData = data;
    }
    void Render(IBmp32 *target) override { FCore.Render(target); }
    void SetViewRect(int32_t left, int32_t top, int32_t width, int32_t height) override {
        FCore.SetViewRect(left, top, width, height);
    }
    // A failure inside the mouse handling (a route or database refusing a change) comes
    // back as the error value the control raises.
    void MouseDown(int32_t button, uint32_t shift, int32_t x, int32_t y, int32_t &err) override {
        // Guard turns any exception thrown by the core or a hook into KvErr::Failed in err;
        // KvErr::Ok when the handler returned normally.
        err = Guard([&] { FCore.MouseDown(button, shift, x, y); });
    }
    void MouseUp(int32_t button, uint32_t shift, int32_t x, int32_t y, int32_t &err) override {
        err = Guard([&] { FCore.MouseUp(button, shift, x, y); });
    }
    void MouseMove(uint32_t shift, int32_t x, int32_t y, int32_t &err) override {
        err = Guard([&] { FCore.MouseMove(shift, x, y); });
    }
    // MouseLeave has no error value, so nothing here catches an exception from it.
    void MouseLeave() override { FCore.MouseLeave(); }
    void HandleChartLoaded(intptr_t value) override { FCore.HandleChartLoaded(value); }
    void SetChartSelection(const int32_t *items, int32_t count) override { FCore.SetChartSelection(items, count); }
    void SetS57ChartSelection(const TS57Sel *items, int32_t count, int32_t &err) override {
        FCore.SetS57ChartSelection(items, count, err);
    }
    // Changing the presentation library changes how cells are drawn, so the charts are refreshed
    // at once.
    void SetS52PresentationLib(IS52PresentationLib *lib) override {
        FCore.FS52 = lib;
        FCore.RefreshCharts();
    }
    void RefreshCharts() override { FCore.RefreshCharts(); }
    // Indexes the core's full raster list, whether or not a chart is shown; out of range gives
    // nullptr.
    IRasterChart *GetChart(int32_t i) override {
        return i >= 0 && size_t(i) < FCore.FRaster.size() ? FCore.FRaster[size_t(i)] : nullptr;
    }
    int32_t GetChartCount() override { return int32_t(FCore.FRaster.size()); }
    IChart *GetS57Chart(int32_t i) override {
        return i >= 0 && size_t(i) < FCore.FCells.size() ? FCore.FCells[size_t(i)] : nullptr;
    }
    int32_t GetS57ChartCount() override { return int32_t(FCore.FCells.size()); }
    // ViewCharts builds a new list on every call, so looping over GetViewChart with
    // GetViewChartCount builds it once per call.
    IRasterChart *GetViewChart(int32_t i) override {
        const auto v = FCore.ViewCharts();
        return i >= 0 && size_t(i) < v.size() ? v[size_t(i)] : nullptr;
    }
    int32_t GetViewChartCount() override { return int32_t(FCore.ViewCharts().size()); }
    // DrawnCount(true) counts raster charts, false S-57 cells.
    int32_t GetDrawnChartCount() override { return FCore.DrawnCount(true); }
    int32_t GetDrawnS57ChartCount() override { return FCore.DrawnCount(false); }
    IRasterChart *GetChartAtMouse(int32_t i) override {
        const auto at = FCore.RasterChartsAt(FCore.MousePixel());
        return i >= 0 && size_t(i) < at.size() ? at[size_t(i)] : nullptr;
    }
    int32_t GetChartAtMouseCount() override {
        return FCore.FMouseInside ? int32_t(FCore.RasterChartsAt(FCore.MousePixel()).size()) : 0;
    }
    IRasterChart *GetBackChart() override { return FCore.FBackChart; }
    // Setting the back or front chart refreshes the charts, since it changes which charts make up
    // the picture.
    void SetBackChart(IRasterChart *chart) override {
        FCore.FBackChart = chart;
        FCore.RefreshCharts();
    }
    IRasterChart *GetFrontChart() override { return FCore.FFrontChart; }
    void SetFrontChart(IRasterChart *chart) override {
        FCore.FFrontChart = chart;
        FCore.RefreshCharts();
    }
    bool GetShowChartBounds() override { return FCore.FShowChartBounds; }
    void SetShowChartBounds(bool on) override {
        FCore.FShowChartBounds = on;
        FCore.RefreshCharts();
    }
    bool GetS57BoundsOnly() override { return FCore.FS57BoundsOnly; }
    void SetS57BoundsOnly(bool on) override {
        FCore.FS57BoundsOnly = on;
        FCore.RefreshCharts();
    }
    bool GetHighlightChartAtMouse() override { return FCore.FHighlightChartAtMouse; }
    // These setters only store the flag or option; no refresh is asked for here.
    void SetHighlightChartAtMouse(bool on) override { FCore.FHighlightChartAtMouse = on; }
    bool GetOSMLayerEnabled() override { return FCore.FOSMLayerEnabled; }
    void SetOSMLayerEnabled(bool on) override { FCore.FOSMLayerEnabled = on; }
    void SetBackgroundMapOption(int32_t option) override { FCore.FBackgroundMapOption = option; }
    // Reads four floats. The first three are clamped to 0..4 and a non-finite one becomes 1; the
    // fourth is clamped to 0..1 and a non-finite one becomes 0. For {2.5, NaN, 9, 1.5} the factors
    // become {2.5, 1, 4, 1}. A null pointer leaves them unchanged.
    void SetChartColorFactors(const float *f) override {
        if (!f) return;
        for (size_t i = 0; i < 3; ++i) FCore.FColourFactors[i] = std::isfinite(f[i]) ? std::clamp(f[i], 0.0f, 4.0f) : 1.0f;
        FCore.FColourFactors[3] = std::isfinite(f[3]) ? std::clamp(f[3], 0.0f, 1.0f) : 0.0f;
        FCore.RefreshCharts();
    }
    bool GetWidthMonitorAuto() override { return FCore.FWidthMonitorAuto; }
    void SetWidthMonitorAuto(bool on) override { FCore.FWidthMonitorAuto = on; }
    int32_t GetWidthMonitorMM() override { return FCore.FWidthMonitorMM; }
    // A negative width is stored as 0.
    void SetWidthMonitorMM(int32_t mm) override { FCore.FWidthMonitorMM = std::max(0, mm); }
    void SetCalibration(IGeodeticCalibration *cal) override { FCore.SetCalibration(cal); }
    double GetScale() override { return FCore.GetScale(); }
    void Pan(int32_t dx, int32_t dy) override { FCore.Pan(dx, dy); }
    // A null point zooms about the view's centre pixel.
    void ZoomAt(double factor, const TDouble2 *point) override {
        const QPointF p = point ? QPointF(point->X, point->Y) : FCore.View().CenterPixel();
        FCore.ZoomAt(factor, p);
    }
    // A null position does nothing; a null point uses the centre pixel.
    void Zoom100At(const TGeoPoint *pos, const TDouble2 *point) override {
        if (!pos) return;
        const QPointF p = point ? QPointF(point->X, point->Y) : FCore.View().CenterPixel();
        FCore.Zoom100At(*pos, p);
    }
    void ZoomToChart(IRasterChart *chart) override { FCore.ZoomToChart(chart); }
    void ZoomToS57Chart(IChart *chart) override { FCore.ZoomToS57Chart(chart); }
    void ZoomToBackgroundMap() override { FCore.ZoomToBackgroundMap(); }
    void SetViewRotation(double angle) override { FCore.SetViewRotation(angle); }
    void SetCalibrationChangeHandler(DataProc cb, void *data) override {
        FCore.FCalChangeCb = cb;
        FCore.FCalChangeData = data;
    }
    void PrintTile(IGeodeticCalibration *tileCal, IBmp32 *bitmap, double resolution) override {
        FCore.PrintTile(tileCal, bitmap, resolution);
    }

protected:
    // Catches every exception type, so the reason for the failure is not passed on; only Ok or
    // Failed comes back.
    template <class F>
    static int32_t Guard(F &&f) {
        try {
            f();
            return KvErr::Ok;
        } catch (...) {
            return KvErr::Failed;
        }
    }

    // The core holds all viewer state; this class adds none of its own.
    TChartViewerCore FCore;
};

}  // namespace kv::render
