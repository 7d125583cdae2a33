// Panel, toolbar and window placements against the real settings store.
#include "SettingsDoubles.h"

#include "base/registry/KvRegistry.h"
#include "base/settings/KvRegDesktop.h"

using namespace settingstest;

namespace {

constexpr int32_t Root = AppRegRoot::Product;
const QString Key = QStringLiteral("Desktop\\ToolWindowTest");
const QStringList Docks = {QStringLiteral("DockTop"), QStringLiteral("DockBottom"),
                           QStringLiteral("DockLeft"), QStringLiteral("MultiDockLeft"),
                           QStringLiteral("MultiDockRight")};
const TDesktopGeometry Screen{QRect(0, 0, 1200, 760), QSize(1280, 800)};

class DesktopLayout : public SettingsStoreTest {
protected:
    // Writes one integer under Key and stops the test at once if the store reports an error.
    void Int(const char16_t *name, int v) {
        int32_t err = 0;
        RegWriteInteger(GetAppReg(), Root, Key, Named(name), v, err);
        ASSERT_EQ(err, 0);
    }
    // Writes one boolean under Key; the store's error code is not checked here.
    void Bool(const char16_t *name, bool v) {
        int32_t err = 0;
        RegWriteBool(GetAppReg(), Root, Key, Named(name), v, err);
    }
    // Writes one string under Key; the store's error code is not checked here.
    void Str(const char16_t *name, const QString &v) {
        int32_t err = 0;
        RegWriteString(GetAppReg(), Root, Key, Named(name), v, err);
    }
    // A value counts as present when any one of the string, integer or boolean reads succeeds, so
    // the check does not depend on the type the value was stored with.
    bool Exists(const char16_t *name) {
        int32_t err = 0;
        QString out;
        RegReadString(GetAppReg(), Root, Key, Named(name), err, out);
        int32_t err2 = 0;
        RegReadInteger(GetAppReg(), Root, Key, Named(name), err2);
        int32_t err3 = 0;
        RegReadBool(GetAppReg(), Root, Key, Named(name), err3);
        return err == 0 || err2 == 0 || err3 == 0;
    }
    // Presets the floating size and the minimum client sizes, so values that are not stored come
    // back as these; topDefault is passed on as the default top and "MultiDockLeft" as the default
    // dock site.
    TDockableLayout Read(uint32_t flags, int topDefault = 0) {
        TDockableLayout l;
        l.FloatWidth = 300;
        l.FloatHeight = 250;
        l.MinClientHeight = 150;
        l.MinClientWidth = 300;
        ReadDockablePanelLayout(l, Key, Docks, topDefault, flags, QStringLiteral("MultiDockLeft"),
                                Screen);
        return l;
    }
};

}  // namespace

// Against the Screen geometry, edges are clamped to the 1280x800 screen with a 20-pixel margin
// (1280-300-20 = 960, 800-200-20 = 580). The origin (0,0) is centred in the 1200x760 work area:
// (1200-300)/2 = 450 and (760-200)/2 = 280. A window only partly off the left edge is left where
// it is.
TEST(Placement, CheckPlacementTable) {
    struct Case { const char *name; QPoint p; int h, w; bool centre; QPoint expected; };
    const Case cases[] = {
        {"on screen stays", {100, 50}, 200, 300, false, {100, 50}},
        {"left off screen", {-500, 50}, 200, 300, false, {20, 50}},
        {"partly left stays", {-100, 50}, 200, 300, false, {-100, 50}},
        {"origin centres in the work area", {0, 0}, 200, 300, false, {450, 280}},
        {"beyond the right edge", {1500, 50}, 200, 300, false, {1280 - 300 - 20, 50}},
        {"above the top", {100, -300}, 200, 300, false, {100, 20}},
        {"below the bottom", {100, 900}, 200, 300, false, {100, 800 - 200 - 20}},
        {"centred horizontally", {100, 50}, 200, 300, true, {450, 50}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CheckPlacement(c.p, c.h, c.w, c.centre, Screen), c.expected);
    }
}

// Work area from y 30 to 1000. Client top 40 puts the frame top at 16, so it moves to 30+24 = 54
// and the height shrinks to 1000-54-4 = 942. Beyond the right and bottom edges: x = 1600-4-800 =
// 796 and y = 1000-4-600 = 396.
TEST(Placement, ClientInsideWorkAreaKeepsTheFrameOnScreen) {
    // A work area below a 30-pixel desktop bar; a frame of a 24-pixel title bar and 4-pixel
    // borders.
    const QRect work(0, 30, 1600, 970);
    const QMargins frame(4, 24, 4, 4);
    struct Case { const char *name; QRect client, expected; };
    const Case cases[] = {
        {"inside stays", {100, 100, 800, 600}, {100, 100, 800, 600}},
        {"the first start's default: title bar above the work area",
         {10, 40, 1580, 950}, {10, 54, 1580, 942}},
        {"at the top edge moves down by the title bar", {200, 30, 800, 600}, {200, 54, 800, 600}},
        {"beyond the right and bottom edges", {1000, 700, 800, 600}, {796, 396, 800, 600}},
        {"left of the screen", {-300, 200, 800, 600}, {4, 200, 800, 600}},
        {"larger than the work area shrinks to it", {0, 0, 2000, 1200}, {4, 54, 1592, 942}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QRect r = ClientInsideWorkArea(c.client, frame, work);
        EXPECT_EQ(r, c.expected);
        // Whatever the case, the client plus its frame must fit inside the work area.
        EXPECT_TRUE(work.contains(r.marginsAdded(frame)));
    }
    // With zero margins only the work area's top of 30 moves the window.
    EXPECT_EQ(ClientInsideWorkArea(QRect(10, 0, 800, 600), QMargins(), work), QRect(10, 30, 800, 600))
        << "a window with no frame known yet still goes below the desktop bar";
}

TEST_F(DesktopLayout, FlagsDecideWhatIsReadAndItsDefaults) {
    // Nothing stored: the defaults of each flag set.
    struct Case { const char *name; uint32_t flags; bool visible, floating; };
    // The store is empty here, so only the flag value decides visibility and floating; the
    // expected values are the defaults of ReadDockablePanelLayout for each flag set.
    const Case empty[] = {
        {"144: hidden, floats", 144, false, true},
        {"307: hidden, docked", 307, false, false},
        {"2355: hidden by default", 2355, false, false},
        {"6515: shown and floating by default", 6515, true, true},
        {"1168: hidden, floats", 1168, false, true},
    };
    for (const Case &c : empty) {
        SCOPED_TRACE(c.name);
        const TDockableLayout l = Read(c.flags);
        EXPECT_EQ(l.Visible, c.visible);
        EXPECT_EQ(l.Floating, c.floating);
        // With no stored site, every flag set yields the default dock that Read passes in.
        EXPECT_EQ(l.DockSite, QStringLiteral("MultiDockLeft"));
    }
    // Once "Visible" is stored as true, 307 still reads hidden while 2355 picks the stored value
    // up.
    Bool(u"Visible", true);
    EXPECT_FALSE(Read(307).Visible) << "307 reads no \"Visible\": always starts hidden";
    EXPECT_TRUE(Read(2355).Visible);
    Int(u"FloatHeight", 900);
    Int(u"DockHeight", 50);
    // A fresh layout with a maximum client height: the stored float height of 900 comes back
    // clamped to 400, while the stored dock height of 50 is read as it stands.
    TDockableLayout limited;
    limited.MaxClientHeight = 400;
    ReadDockablePanelLayout(limited, Key, Docks, 0, 2355, QStringLiteral("DockBottom"), Screen);
    EXPECT_EQ(limited.FloatHeight, 400) << "limited to the maximum client height";
    EXPECT_EQ(limited.DockHeight, 50);
}

// A stored left of -500 is pulled back to the 20-pixel margin, as in CheckPlacementTable.
TEST_F(DesktopLayout, FloatingPositionIsPulledBackAndCentred) {
    Int(u"FloatLeft", -500);
    Int(u"FloatTop", 100);
    Int(u"FloatWidth", 300);
    EXPECT_EQ(Read(2355).FloatPos, QPoint(20, 100));
    // Top at its default: centred horizontally.
    Int(u"FloatLeft", 40);
    Int(u"FloatTop", 650);
    EXPECT_EQ(Read(1168, 650).FloatPos, QPoint((1200 - 300) / 2, 650));
    EXPECT_EQ(Read(1168, 0).FloatPos, QPoint(40, 650)) << "top default 0 never centres";
}

// A site listed in Docks is taken together with its stored row and position.
TEST_F(DesktopLayout, DockSiteRowAndPosition) {
    Str(u"DockSite", QStringLiteral("MultiDockRight"));
    Int(u"DockRow", 2);
    Int(u"DockPos", 40);
    TDockableLayout l = Read(2355);
    EXPECT_EQ(l.DockSite, QStringLiteral("MultiDockRight"));
    EXPECT_EQ(l.DockRow, 2);
    EXPECT_EQ(l.DockPos, 40);
    // A site name that is not in Docks falls back to the default dock given to the reader.
    Str(u"DockSite", QStringLiteral("NoSuchDock"));
    EXPECT_EQ(Read(2355).DockSite, QStringLiteral("MultiDockLeft")) << "unknown site: default dock";
    // A non-numeric string stored under the integer "DockRow" reads as the default of 0.
    Str(u"DockSite", QStringLiteral("garbage"));
    Str(u"DockRow", QStringLiteral("x; drop table"));
    l = Read(2355);
    EXPECT_EQ(l.DockRow, 0) << "garbage reads as the default";
}

// Flag set 2419 stores and restores every field, the floating and docked values alike.
TEST_F(DesktopLayout, WriteThenReadGivesTheSameLayout) {
    TDockableLayout out;
    out.Visible = true;
    out.Floating = true;
    out.FloatPos = QPoint(120, 80);
    out.FloatWidth = 333;
    out.FloatHeight = 222;
    out.DockWidth = 310;
    out.DockHeight = 160;
    out.DockRow = 1;
    out.DockPos = 7;
    out.DockSite = QStringLiteral("MultiDockRight");
    WriteDockablePanelLayout(out, Key, 2419);
    QString site;
    // While the panel floats, the writer stores DockSiteNone as the site; the docked sizes, row
    // and position still round-trip.
    RegReadStringDef(GetAppReg(), Root, Key, Named(u"DockSite"), QString(), site);
    EXPECT_EQ(site, DockSiteNone) << "while floating";
    TDockableLayout in;
    ReadDockablePanelLayout(in, Key, Docks, 0, 2419, QStringLiteral("MultiDockLeft"), Screen);
    EXPECT_TRUE(in.Visible);
    EXPECT_TRUE(in.Floating);
    EXPECT_EQ(in.FloatPos, out.FloatPos);
    EXPECT_EQ(in.FloatWidth, 333);
    EXPECT_EQ(in.FloatHeight, 222);
    EXPECT_EQ(in.DockWidth, 310);
    EXPECT_EQ(in.DockHeight, 160);
    EXPECT_EQ(in.DockRow, 1);
    EXPECT_EQ(in.DockPos, 7);

    // 144 stores the floating position and the site, but neither "Floating" nor "Visible".
    const QString other = Key + QStringLiteral("2");
    WriteDockablePanelLayout(out, other, 144);
    int32_t err = 0;
    EXPECT_EQ(RegReadInteger(GetAppReg(), Root, other, Named(u"FloatLeft"), err), 120);
    EXPECT_EQ(err, 0);
    // A non-zero error means the value was never written.
    RegReadBool(GetAppReg(), Root, other, Named(u"Floating"), err);
    EXPECT_NE(err, 0);
    err = 0;
    RegReadBool(GetAppReg(), Root, other, Named(u"Visible"), err);
    EXPECT_NE(err, 0);
}

// With 307, the toolbar writer stores neither height, even though FloatHeight is set to 999. The
// reader restores only the site, row and position.
TEST_F(DesktopLayout, ToolbarsKeepNoSizes) {
    TDockableLayout bar;
    bar.Visible = true;
    bar.DockSite = QStringLiteral("DockLeft");
    bar.DockRow = 3;
    bar.DockPos = 12;
    bar.FloatHeight = 999;
    WriteToolbarLayout(bar, Key, 307);
    EXPECT_FALSE(Exists(u"FloatHeight"));
    EXPECT_FALSE(Exists(u"DockHeight"));
    TDockableLayout in;
    ReadToolbarLayout(in, Key, Docks, 307, QStringLiteral("DockTop"), Screen);
    EXPECT_FALSE(in.Visible) << "307 never reads \"Visible\"";
    EXPECT_EQ(in.DockSite, QStringLiteral("DockLeft"));
    EXPECT_EQ(in.DockRow, 3);
    EXPECT_EQ(in.DockPos, 12);
}

TEST_F(DesktopLayout, FormPlacement) {
    const QString key = QStringLiteral("Window");
    TFormPlacement f;
    // With nothing stored, the left, top, width and height passed in come back unchanged, with
    // state 0.
    ReadFormPlacement(f, key, 0x4C000, 10, 10, 1180, 740, Screen);
    EXPECT_EQ(f.Bounds, QRect(10, 10, 1180, 740)) << "defaults";
    EXPECT_EQ(f.State, 0);

    // A left far off the screen and a height of 0 are written, so the read has to repair both.
    f.Bounds = QRect(-900, 30, 640, 0);
    f.State = 2;
    WriteFormPlacement(f, key, 0x4C000);
    ReadFormPlacement(f, key, 0x4C000, 10, 10, 1180, 740, Screen);
    // The expected height is the work area's 760 less 100.
    EXPECT_EQ(f.Bounds.height(), 760 - 100) << "stored height 0";
    EXPECT_EQ(f.Bounds.x(), 20) << "off the screen: pulled back";
    EXPECT_EQ(f.State, 2);
    // Only the state is overwritten. A stored 1 (minimised) is expected to read back as 0.
    WriteFormState(1, key);  // minimised
    ReadFormPlacement(f, key, 0x4C000, 10, 10, 1180, 740, Screen);
    EXPECT_EQ(f.State, 0) << "a minimised window comes back normal";
    // With flags 0x0C000 the stored state is not read, and State is expected to be 0.
    ReadFormPlacement(f, key, 0x0C000, 10, 10, 1180, 740, Screen);
    EXPECT_EQ(f.State, 0) << "state not read";
}
