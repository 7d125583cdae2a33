// The gmock fake of a raster chart's check, alone: the chart status panel's tests need no other
// fake of the chart engine, and each costs a test file's compilation dearly.
#pragma once

#include <KvLibNav6/KvCharts.h>
#include <KvLibNav6/KvWebServices.h>

#include <gmock/gmock.h>

namespace chartfakes {

// Each IMRCChartCheck method is a gmock MOCK_METHOD marked override, so a signature that drifts
// from the interface stops the build. Without an expectation a call returns its type's default
// (false, 0 or nullptr) and leaves every reference out-parameter as the caller set it.
class MockMRCChartCheck : public IMRCChartCheck {
public:
    // The int32_t & is written only by an action the test gives, such as
    // testing::SetArgReferee<2>(value); arguments count from zero, so the reference here is
    // argument 2.
    MOCK_METHOD(bool, GetNewEditionState, (uint32_t, uint32_t, int32_t &), (override));
    MOCK_METHOD(bool, HasRemoteFile, (const TStrWRec &, int32_t &), (override));
    MOCK_METHOD(bool, GetStoredLogin, (IStrW *), (override));
    MOCK_METHOD(void, StartFileDownload, (IMRCChartSetRecord *, int32_t, const TStrWRec &, const TStrWRec &, int32_t &), (override));
    MOCK_METHOD(void, FetchNews, (const TStrWRec &, int32_t, int32_t &), (override));
    MOCK_METHOD(void, SetLogin, (const TStrWRec &, bool, int32_t &), (override));
    MOCK_METHOD(void, SetLoginEmail, (const TStrWRec &, bool, int32_t &), (override));
    MOCK_METHOD(void, SetLoginPassword, (const TStrWRec &, bool, int32_t &), (override));
    MOCK_METHOD(int32_t, GetLastResult, (), (override));
    MOCK_METHOD(bool, IsBusy, (), (override));
    MOCK_METHOD(void, SetNewsPending, (bool), (override));
    // Counts and the getters by index go together: left at their defaults, 0 and nullptr, they
    // describe an empty list, so a test that raises a count also has to return an object for each
    // index below it.
    MOCK_METHOD(int32_t, GetRemoteFileCount, (), (override));
    MOCK_METHOD(IMRCRemoteFile *, GetRemoteFile, (int32_t), (override));
    MOCK_METHOD(int32_t, GetVersionCount, (), (override));
    MOCK_METHOD(IMRCVersionEntry *, GetVersion, (int32_t), (override));
    MOCK_METHOD(int32_t, GetNewsCount, (), (override));
    MOCK_METHOD(IMRCNewsMessage *, GetNews, (int32_t), (override));
    MOCK_METHOD(int32_t, GetAvailableChartSetCount, (), (override));
    MOCK_METHOD(IMRCAvailableChartSet *, GetAvailableChartSet, (int32_t), (override));
    MOCK_METHOD(IMRCChartSetRecord *, FindChartSetRecord, (uint32_t, uint32_t), (override));
    MOCK_METHOD(IMRCAvailableChartSet *, FindAvailableChartSet, (uint32_t, uint32_t), (override));
    MOCK_METHOD(bool, HasNewerEditions, (), (override));
    MOCK_METHOD(IMRCRequestList *, NewRequestList, (), (override));
    MOCK_METHOD(IMRCRequestItem *, NewRequestItem, (), (override));
    MOCK_METHOD(void, RequestDownload, (IMRCRequestList *, int32_t &), (override));
    MOCK_METHOD(int32_t, GetDownloadCount, (), (override));
    MOCK_METHOD(IMRCChartSetRecord *, GetDownload, (int32_t), (override));
    MOCK_METHOD(void, ReportRemoval, (IMRCRequestList *, int32_t &), (override));
};

}  // namespace chartfakes
