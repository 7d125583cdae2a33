#pragma once

// What the environment asks of a chart viewer registered with it. The viewers are widgets of
// the chart view, which lies above the environment: they register themselves, and the
// environment reaches them only through this interface.

#include <KvLibNav6/KvViewer.h>

#include <cstdint>

class IGeodeticCalibration;
class INavNotificationCenter;
class IS3DChartDataCache;
class IWWNetwork;
class IWptDatabase;
class IWptRoute;
class NavObject;

class IRegisteredViewer {
public:
    virtual int32_t GetViewerIndex() = 0;
    virtual void SetChartSelection(const int32_t *items, int32_t count) = 0;
    virtual void SetCharts(NavObject **charts, int32_t count, int32_t &err) = 0;
    virtual void BeginUpdate() = 0;
    virtual void EndUpdate() = 0;
    virtual void ReleaseCharts() = 0;
    virtual void CancelChartLoading() = 0;
    virtual void SetChartDataCache(IS3DChartDataCache *cache) = 0;
    virtual IGeodeticCalibration *GetCalibration() = 0;

    // The navigation viewer's part: a viewer that shows charts only ignores it.
    virtual void SetViewerColours(uint32_t clearArgb, uint32_t gpsFixArgb, uint32_t gpsNoFixArgb) {}
    virtual void SetNotificationCenter(INavNotificationCenter *centre) {}
    virtual void SetWaterwayNetwork(IWWNetwork *network) {}
    // The user database a click in waypoint or zone editing adds to, each time the
    // environment opens one (the viewer lets go of the old one when it is closed).
    virtual void SetUserDatabase(IWptDatabase *database) {}
    virtual void UpdateObjects() {}
    // A route gone from every list while it is still whole (the own ship's route, whose free
    // waits for an open dialog or menu): nothing of it stays selected or edited on the chart.
    virtual void ForgetRoute(IWptRoute *route) {}

protected:
    ~IRegisteredViewer() = default;
};
