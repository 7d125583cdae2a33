// gmock fakes of the chart engine's and the online clients' objects, for the wrappers and
// the settings store. Texts handed out by the fakes live in a TTexts pool owned by the test.
#pragma once

#include "ChartCheckFake.h"

#include <KvLibNav6/KvCharts.h>
#include <KvLibNav6/KvWebServices.h>

#include <gmock/gmock.h>

#include <QString>
#include <deque>
#include <string>

namespace chartfakes {

// Keeps the characters of records returned by fakes alive for the test.
class TTexts {
public:
    // Copies the text as UTF-16 into the pool, builds a record whose Length counts UTF-16 code
    // units and whose Text points at the stored copy, and returns the record's address. For
    // QString("Dover") that is Length 5 over the pooled u"Dover"; a character outside the Basic
    // Multilingual Plane counts 2. Both stay valid until the TTexts is destroyed, so the pool must
    // outlive every fake that returns them.
    const TStrWRec *Rec(const QString &text) {
        FTexts.push_back(text.toStdU16String());
        FRecs.push_back(TStrWRec{int32_t(FTexts.back().size()), FTexts.back().c_str()});
        return &FRecs.back();
    }

private:
    // A deque and not a vector: push_back on a deque keeps earlier elements where they are, while
    // a moved std::u16string may carry short text inside itself, and moving it would leave an
    // earlier record pointing at freed characters.
    std::deque<std::u16string> FTexts;
    // A deque for the same reason: each pointer Rec handed out keeps pointing at its own record
    // while later calls add more.
    std::deque<TStrWRec> FRecs;
};

// Copies exactly Length code units from Text, so the characters need no terminating null; a record
// of Length 0 gives an empty QString. The record and its characters only have to live through the
// call.
inline QString ToQ(const TStrWRec &rec) { return QString::fromUtf16(rec.Text, rec.Length); }

// Like every fake here, a naked gmock mock: an uninteresting call returns its type's default and
// gmock warns; a test that wants strict or silent calls wraps it in testing::StrictMock or
// testing::NiceMock.
class MockChartManager : public IChartManager {
public:
    MOCK_METHOD(void, AddS57Folder, (const TStrWRec &, bool, IS57RegistrarManager *, IS52PresentationLib *), (override));
    MOCK_METHOD(int32_t, GetProblemCount, (), (override));
    // Problems come back through two IStrW out-parameters; an action that fills them goes through
    // SetFakeText, since library strings have no setter of their own, and returns true, while the
    // default false leaves both untouched.
    MOCK_METHOD(bool, GetProblem, (int32_t, IStrW *, IStrW *), (override));
    MOCK_METHOD(bool, IsRefusedFileProblem, (int32_t), (override));
    MOCK_METHOD(void, SetViewerChartSet, (int32_t, ISortedGUIDArray *), (override));
    MOCK_METHOD(bool, FindChart, (const TStrWRec &, int32_t &), (override));
    MOCK_METHOD(bool, HasS57Folder, (const TStrWRec &, int32_t &), (override));
    MOCK_METHOD(int32_t, GetCatalogueCount, (), (override));
    MOCK_METHOD(IChartCatalogueEntry *, GetCatalogueEntry, (int32_t), (override));
    MOCK_METHOD(int32_t, GetChartCount, (), (override));
    MOCK_METHOD(IChart *, GetChart, (int32_t), (override));
    // Two strings and two bools come back through out-parameters: the bool references are set with
    // SetArgReferee<2> and SetArgReferee<4>, the strings with SetFakeText from an Invoke.
    MOCK_METHOD(void, GetS57Folder, (int32_t, IStrW *, bool &, IStrW *, bool &), (override));
    MOCK_METHOD(void, GetS57FolderInfo, (int32_t, IStrW *, IStrW *, IStrW *), (override));
    MOCK_METHOD(void, GetSelectedCharts, (ISortedGUIDArray *, int32_t), (override));
    MOCK_METHOD(bool, LoadS57ChartInfo, (TProgressEx *, int32_t, int32_t, int32_t, int32_t &), (override));
    MOCK_METHOD(void, CommitSelection, (), (override));
    MOCK_METHOD(void, RemoveS57Folder, (const TStrWRec &), (override));
    MOCK_METHOD(void, SaveS57BaseData, (const TStrWRec &, int32_t &), (override));
    MOCK_METHOD(void, RegisterViewer, (int32_t), (override));
    MOCK_METHOD(void, UnregisterViewer, (int32_t), (override));
    MOCK_METHOD(int32_t, GetProductCount, (), (override));
    MOCK_METHOD(IChartProduct *, GetProduct, (int32_t), (override));
    MOCK_METHOD(bool, FindChartByGUID, (const TGUID &, int32_t &), (override));
    MOCK_METHOD(int32_t, GetRasterChartCount, (), (override));
    MOCK_METHOD(int32_t, GetS57FolderCount, (), (override));
    MOCK_METHOD(void, DeselectCharts, (ISortedGUIDArray *, int32_t), (override));
    MOCK_METHOD(void, SetSelectedCharts, (int32_t, ISortedGUIDArray *), (override));
    MOCK_METHOD(void, SetNewlySelectedCharts, (int32_t, ISortedGUIDArray *), (override));
    MOCK_METHOD(void, InstallChartSet, (IMRCChartSetRecord *, const TStrWRec &, int32_t &), (override));
    MOCK_METHOD(void, RemoveChartSet, (IMRCChartSetRecord *), (override));
};

class MockChartProduct : public IChartProduct {
public:
    MOCK_METHOD(IChartProductInfo *, GetInfo, (), (override));
    MOCK_METHOD(int32_t, GetChartSetCount, (), (override));
    MOCK_METHOD(IChartSet *, GetChartSet, (int32_t), (override));
};

// Getters returning const TStrWRec * need a pointer that outlives the call; a test returns one
// from TTexts::Rec, because the default nullptr hands a caller no record at all.
class MockChartProductInfo : public IChartProductInfo {
public:
    MOCK_METHOD(uint32_t, GetProductNumber, (), (override));
    MOCK_METHOD(const TStrWRec *, GetTitle, (), (override));
    MOCK_METHOD(const TStrWRec *, GetCode, (), (override));
};

class MockChartSet : public IChartSet {
public:
    MOCK_METHOD(void, ApplySelection, (), (override));
    MOCK_METHOD(bool, IsUsable, (), (override));
    MOCK_METHOD(int32_t, GetEntryCount, (), (override));
    MOCK_METHOD(IChartCatalogueEntry *, GetEntry, (int32_t), (override));
    MOCK_METHOD(IChartSetInfo *, GetInfo, (), (override));
    MOCK_METHOD(int32_t, GetColor, (), (override));
    MOCK_METHOD(bool, GetEnabled, (), (override));
    MOCK_METHOD(void, SetColor, (int32_t), (override));
    MOCK_METHOD(void, SetEnabled, (bool), (override));
    MOCK_METHOD(bool, IsActive, (), (override));
};

class MockChartSetInfo : public IChartSetInfo {
public:
    MOCK_METHOD(int32_t, GetDataFileCount, (), (override));
    MOCK_METHOD(IChartDataFile *, GetDataFile, (int32_t), (override));
    MOCK_METHOD(int32_t, GetKind, (), (override));
    MOCK_METHOD(const TStrWRec *, GetTitle, (), (override));
    MOCK_METHOD(const TStrWRec *, GetCode, (), (override));
    MOCK_METHOD(const TStrWRec *, GetFolder, (), (override));
    MOCK_METHOD(int32_t, GetChartSetNumber, (), (override));
    MOCK_METHOD(int32_t, GetChartCount, (), (override));
    MOCK_METHOD(bool, IsOwnInstallation, (), (override));
};

class MockChart : public IChart {
public:
    MOCK_METHOD(IS57Object *, GetPickObject, (), (override));
    MOCK_METHOD(bool, IsHiddenInManager, (), (override));
    MOCK_METHOD(const TStrWRec *, GetEdition, (), (override));
    MOCK_METHOD(bool, IsVisibleIn, (uint32_t), (override));
    MOCK_METHOD(int32_t, GetVisibility, (), (override));
    MOCK_METHOD(const TStrWRec *, GetFileName, (), (override));
    MOCK_METHOD(const TStrWRec *, GetFolder, (), (override));
    MOCK_METHOD(const TStrWRec *, GetProductEdition, (), (override));
    MOCK_METHOD(int32_t, GetScale, (), (override));
    MOCK_METHOD(TDateTime, GetIssueDate, (), (override));
    MOCK_METHOD(const TGUID *, GetGUID, (), (override));
    MOCK_METHOD(void, SetVisibleInViewer, (int32_t, bool), (override));
    MOCK_METHOD(bool, IsIENC, (), (override));
    MOCK_METHOD(bool, IsBENC, (), (override));
    MOCK_METHOD(int32_t, GetSoundingDatum, (), (override));
    MOCK_METHOD(int32_t, GetVerticalDatum, (), (override));
    MOCK_METHOD(int32_t, GetNavigationalPurpose, (), (override));
    MOCK_METHOD(IS57ChartSettings *, GetSettings, (), (override));
};

// Getters and setters are separate mocks: a Set call stores nothing that the matching Get then
// returns, so a test of a value's round trip sets the getter's result itself or checks the
// setter's argument.
class MockS52PresentationLib : public IS52PresentationLib {
public:
    MOCK_METHOD(int32_t, GetBoundaryStyle, (), (override));
    MOCK_METHOD(bool, GetCheckFeatureTime, (), (override));
    MOCK_METHOD(float, GetDepthDeep, (), (override));
    MOCK_METHOD(float, GetDepthSafe, (), (override));
    MOCK_METHOD(float, GetDepthShallow, (), (override));
    MOCK_METHOD(int32_t, GetDisplayCategory, (int32_t), (override));
    MOCK_METHOD(uint32_t, GetDisplayFlags, (int32_t), (override));
    MOCK_METHOD(int32_t, GetMaxBuoyScamin, (), (override));
    MOCK_METHOD(int32_t, GetSymbolStyle, (), (override));
    MOCK_METHOD(float, GetTextScale, (), (override));
    MOCK_METHOD(void, SetBoundaryStyle, (int32_t), (override));
    MOCK_METHOD(void, SetCheckFeatureTime, (bool), (override));
    MOCK_METHOD(void, SetDepthDeep, (float), (override));
    MOCK_METHOD(void, SetDepthSafe, (float), (override));
    MOCK_METHOD(void, SetDepthShallow, (float), (override));
    MOCK_METHOD(void, SetDisplayCategory, (int32_t, int32_t), (override));
    MOCK_METHOD(void, SetDisplayFlags, (uint32_t, int32_t), (override));
    MOCK_METHOD(void, SetMaxBuoyScamin, (int32_t), (override));
    MOCK_METHOD(void, SetPredictedTime, (INavPredictedTime *), (override));
    MOCK_METHOD(void, SetSymbolStyle, (int32_t), (override));
    MOCK_METHOD(void, SetTextScale, (float), (override));
    MOCK_METHOD(void, Commit, (), (override));
    MOCK_METHOD(int32_t, GetColorScheme, (), (override));
    MOCK_METHOD(void, SetColorScheme, (int32_t), (override));
    MOCK_METHOD(void, SetWaterLevelOffset, (int32_t, float), (override));
    MOCK_METHOD(int32_t, GetSaveError, (IStrW *), (override));
};

class MockRasterChartInfo : public IRasterChartInfo {
public:
    MOCK_METHOD(const TStrWRec *, GetName, (), (override));
    MOCK_METHOD(const TStrWRec *, GetNumber, (), (override));
    MOCK_METHOD(const TStrWRec *, GetDigitizedBy, (), (override));
    MOCK_METHOD(uint16_t, GetEditionNumber, (), (override));
    MOCK_METHOD(const TGUID *, GetGUID, (), (override));
    MOCK_METHOD(const TStrWRec *, GetLegendFileName, (), (override));
    MOCK_METHOD(const TStrWRec *, GetTermsText, (), (override));
    MOCK_METHOD(const TStrWRec *, GetDisclaimer, (), (override));
    MOCK_METHOD(bool, GetInfoFile, (int32_t, int32_t, IStrW *, IStrW *), (override));
    MOCK_METHOD(int32_t, GetChartSetKind, (), (override));
    MOCK_METHOD(const TStrWRec *, GetChartSetName, (), (override));
    MOCK_METHOD(const TStrWRec *, GetProductCode, (), (override));
    MOCK_METHOD(const TStrWRec *, GetRevisionDate, (), (override));
    MOCK_METHOD(const TStrWRec *, GetOriginalScale, (), (override));
    MOCK_METHOD(const TStrWRec *, GetSourceChartName, (), (override));
    MOCK_METHOD(const TStrWRec *, GetSourceNotice, (), (override));
    MOCK_METHOD(const TStrWRec *, GetSourcePublisher, (), (override));
    MOCK_METHOD(const TStrWRec *, GetDepthUnits, (), (override));
    MOCK_METHOD(const TStrWRec *, GetHeightUnits, (), (override));
    MOCK_METHOD(int32_t, GetInfoFileCount, (), (override));
    // The datum comes back by reference into the caller's struct; a test fills it with
    // SetArgReferee<0>, and a bare call leaves the struct as it was.
    MOCK_METHOD(void, GetDatum, (TRasterChartDatum &), (override));
    MOCK_METHOD(void, GetMagneticVariation, (TMagneticVariation &), (override));
};

class MockUserDataAPI : public IUserDataAPI {
public:
    // One ship per index: the name comes through IStrW, and four floats through references that
    // stay unwritten unless an action sets them; the count comes from GetShipCount, which defaults
    // to 0.
    MOCK_METHOD(void, GetShip, (int32_t, IStrW *, float &, float &, float &, float &), (override));
    MOCK_METHOD(void, UploadShip, (const TStrWRec &, float, float, float, float, int32_t &), (override));
    MOCK_METHOD(void, DeleteShip, (const TStrWRec &, int32_t &), (override));
    MOCK_METHOD(void, SendReport, (const TStrWRec &, const TStrWRec &, const TStrWRec &, const TStrWRec &, const TStrWRec &, const TStrWRec &, const TStrWRec &, const TStrWRec &, const TStrWRec &, bool, int32_t &), (override));
    MOCK_METHOD(void, RequestUserData, (int32_t &), (override));
    MOCK_METHOD(int32_t, GetLastResult, (), (override));
    MOCK_METHOD(int32_t, GetShipCount, (), (override));
};

// FindChartSet and GetChartSet default to nullptr and GetChartSetCount to 0, so a bare fake
// describes a service that knows no chart sets.
class MockS57ChartCheck : public IS57ChartCheck {
public:
    MOCK_METHOD(IS57ChartSet *, FindChartSet, (const TStrWRec &, const TStrWRec &, const TStrWRec &), (override));
    MOCK_METHOD(bool, GetCommonFileInfo, (IStrW *, int32_t &, int64_t &), (override));
    MOCK_METHOD(void, DownloadChartSetFile, (IS57ChartSet *, int32_t, const TStrWRec &, int32_t &), (override));
    MOCK_METHOD(void, RequestChartSet, (const TStrWRec &, const TStrWRec &, const TStrWRec &, int32_t &), (override));
    MOCK_METHOD(void, DownloadCommonFile, (const TStrWRec &, int32_t &), (override));
    MOCK_METHOD(void, RequestChartSetList, (int32_t &), (override));
    MOCK_METHOD(int32_t, GetChartSetCount, (), (override));
    MOCK_METHOD(IS57ChartSet *, GetChartSet, (int32_t), (override));
    MOCK_METHOD(IS57ChartSetList *, GetSelectionList, (), (override));
    MOCK_METHOD(void, RequestChartSets, (IS57ChartSetList *, int32_t &), (override));
    MOCK_METHOD(int32_t, GetLastResult, (), (override));
};

}  // namespace chartfakes

#include <KvLibNav6/KvAppReg.h>

namespace chartfakes {

// Fills a library string the way the library's own objects do. IStrW has no setter in the
// public face; a default read of a value that is never stored hands the text back through
// the library itself.
inline void SetFakeText(IStrW *out, const QString &text) {
    // Static arrays keep their characters alive for the library call; std::size counts the
    // terminating null, so one is taken off: the four letters of u"none" sit in an array of 5 and
    // give Length 4.
    static const char16_t noKey[] = u"Tests\\NeverWritten";
    static const char16_t noValue[] = u"none";
    // The text reaches out only as the default of a read, so this works while nothing is stored
    // under that key and value name; a stored value would reach out in its place. Length comes
    // from text.size(), the UTF-16 code units that utf16() points at, and that pointer stays valid
    // because text outlives the call.
    GetAppReg()->ReadStringDef(AppRegRoot::Product, TStrWRec{int32_t(std::size(noKey) - 1), noKey},
                               ValueName(TStrWRec{int32_t(std::size(noValue) - 1), noValue}),
                               TStrWRec{int32_t(text.size()), reinterpret_cast<const char16_t *>(text.utf16())},
                               out);
}

}  // namespace chartfakes
