/*
 * Reads and writes the saved layout of dockable panels, toolbars and forms in the application
 * registry under the product root. Each call's flags choose which values are stored. A value not
 * chosen comes from the structure's current contents or from a flag bit. The write functions take
 * the same flags, so what a set of flags writes is what those flags read back. Floating and form
 * positions pass through CheckPlacement against the desktop geometry, which pulls a window lying
 * wholly off the desktop back onto it.
 */
#include "base/settings/KvRegDesktop.h"

#include "base/registry/KvRegistry.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace {

constexpr int32_t Root = AppRegRoot::Product;

bool Has(uint32_t flags, uint32_t bits) {
    return (flags & bits) != 0;
}

bool ReadBool(const QString &key, const char16_t *name, bool def) {
    return RegReadBoolDef(GetAppReg(), Root, key, RegName(QString::fromUtf16(name)), def);
}

int ReadInt(const QString &key, const char16_t *name, int def) {
    return RegReadIntegerDef(GetAppReg(), Root, key, RegName(QString::fromUtf16(name)), def);
}

void WriteBool(const QString &key, const char16_t *name, bool value) {
    int32_t err = 0;
    RegWriteBool(GetAppReg(), Root, key, RegName(QString::fromUtf16(name)), value, err);
}

void WriteInt(const QString &key, const char16_t *name, int value) {
    int32_t err = 0;
    RegWriteInteger(GetAppReg(), Root, key, RegName(QString::fromUtf16(name)), value, err);
}

// A maximum of zero or less means no limit: Limited(900, 600) gives 600, and Limited(900, 0) gives
// 900.
int Limited(int value, int maximum) {
    return maximum > 0 ? std::min(value, maximum) : value;
}

void ReadVisibleAndFloating(TDockableLayout &l, const QString &key, uint32_t flags) {
    using namespace LayoutFlag;
    // Without the Visible flag the registry is not read and the ShownUnread bit alone decides.
    // Floating works the same way with FloatsUnread.
    l.Visible = Has(flags, Visible) ? ReadBool(key, u"Visible", Has(flags, VisibleDefault))
                                    : Has(flags, ShownUnread);
    l.Floating = Has(flags, Floating) ? ReadBool(key, u"Floating", Has(flags, FloatingDefault))
                                      : Has(flags, FloatsUnread);
}

void ReadFloatPos(TDockableLayout &l, const QString &key, uint32_t flags, int topDefault,
                  bool centring, const TDesktopGeometry &desktop) {
    QPoint p;
    // Without FloatPos the point stays (0,0), which CheckPlacement centres in the work area.
    if (Has(flags, LayoutFlag::FloatPos))
        p = QPoint(ReadInt(key, u"FloatLeft", 0), ReadInt(key, u"FloatTop", topDefault));
    // Centring across applies only when enabled and the top read equals a nonzero default, that
    // is, when no top is stored or the stored one equals that default.
    const bool centre = centring && topDefault != 0 && p.y() == topDefault;
    l.FloatPos = CheckPlacement(p, l.FloatHeight, l.FloatWidth, centre, desktop);
}

void ReadDockSite(TDockableLayout &l, const QString &key, const QStringList &docks,
                  uint32_t flags, const QString &defaultDock) {
    if (Has(flags, LayoutFlag::DockPosRow)) {
        l.DockPos = ReadInt(key, u"DockPos", l.DockPos);
        l.DockRow = ReadInt(key, u"DockRow", l.DockRow);
    }
    // A docked panel, or one with no site, starts from the default dock; a floating one keeps its
    // site. The stored name replaces it only when it is one of docks, so an unknown name falls
    // back.
    if (!l.Floating || l.DockSite.isEmpty()) l.DockSite = defaultDock;
    QString site;
    RegReadStringDef(GetAppReg(), Root, key, RegName(u"DockSite"), l.DockSite, site);
    if (docks.contains(site)) l.DockSite = site;
}

void WriteCommon(const TDockableLayout &l, const QString &key, uint32_t flags) {
    using namespace LayoutFlag;
    if (Has(flags, Visible)) WriteBool(key, u"Visible", l.Visible);
    if (Has(flags, Floating)) WriteBool(key, u"Floating", l.Floating);
}

void WriteDockPlace(const TDockableLayout &l, const QString &key, uint32_t flags) {
    if (Has(flags, LayoutFlag::DockPosRow)) {
        WriteInt(key, u"DockPos", l.DockPos);
        WriteInt(key, u"DockRow", l.DockRow);
    }
    int32_t err = 0;
    // A floating layout stores DockSiteNone in place of its site.
    RegWriteString(GetAppReg(), Root, key, RegName(u"DockSite"),
                   l.Floating ? DockSiteNone : l.DockSite, err);
}

}  // namespace

TDesktopGeometry CurrentDesktopGeometry() {
    TDesktopGeometry g;
    const QScreen *screen = QGuiApplication::primaryScreen();
    // With no screen, a 1024 by 768 desktop is assumed.
    if (!screen) {
        g.WorkArea = QRect(0, 0, 1024, 768);
        g.Desktop = QSize(1024, 768);
        return g;
    }
    g.WorkArea = screen->availableGeometry();
    g.Desktop = screen->virtualSize();
    return g;
}

// A position of exactly (0,0) counts as unset and is centred in the work area; centre re-centres
// only across. The off-desktop tests look at the position given, not the centred one. For a width
// of 300 on a desktop 1920 wide, x = -400 becomes 20 and x = 2000 becomes 1600. Heights work the
// same way.
QPoint CheckPlacement(const QPoint &position, int height, int width, bool centre,
                      const TDesktopGeometry &desktop) {
    QPoint r = position;
    if (position.isNull()) {
        r.setX((desktop.WorkArea.width() - width) / 2);
        r.setY((desktop.WorkArea.height() - height) / 2);
    }
    if (centre) r.setX((desktop.WorkArea.width() - width) / 2);
    if (position.x() + width < 0)
        r.setX(20);
    else if (position.x() > desktop.Desktop.width())
        r.setX(desktop.Desktop.width() - width - 20);
    if (position.y() + height < 0)
        r.setY(20);
    else if (position.y() > desktop.Desktop.height())
        r.setY(desktop.Desktop.height() - height - 20);
    return r;
}

// The client is shrunk to fit the work area less the frame, then moved inside it. right() + 1 is
// used because a QRect's right edge is inclusive. With room from 0 to 1919 and a client 500 wide
// at 1800, the left edge becomes 1420. A frame that leaves no room returns the client unchanged.
QRect ClientInsideWorkArea(const QRect &client, const QMargins &frame, const QRect &workArea) {
    const QRect room = workArea.marginsRemoved(frame);
    if (room.isEmpty()) return client;
    QRect r(client.topLeft(), client.size().boundedTo(room.size()));
    r.moveLeft(std::clamp(r.left(), room.left(), room.right() + 1 - r.width()));
    r.moveTop(std::clamp(r.top(), room.top(), room.bottom() + 1 - r.height()));
    return r;
}

void ReadDockablePanelLayout(TDockableLayout &panel, const QString &key,
                             const QStringList &docks, int topDefault, uint32_t flags,
                             const QString &defaultDock, const TDesktopGeometry &desktop) {
    using namespace LayoutFlag;
    ReadVisibleAndFloating(panel, key, flags);
    // Either the flag for this side or FloatSize reads the value; the current value is the default
    // and MaxClientHeight caps it.
    if (Has(flags, FloatHeight | FloatSize))
        panel.FloatHeight =
            Limited(ReadInt(key, u"FloatHeight", panel.FloatHeight), panel.MaxClientHeight);
    if (Has(flags, FloatWidth | FloatSize))
        panel.FloatWidth =
            Limited(ReadInt(key, u"FloatWidth", panel.FloatWidth), panel.MaxClientWidth);
    ReadFloatPos(panel, key, flags, topDefault, true, desktop);
    // A panel that cannot dock always floats, and none of its dock values are read.
    if (!panel.CanDock) {
        panel.Floating = true;
        return;
    }
    // The dock size defaults to the minimum client size, not to the current value.
    if (Has(flags, DockHeight | DockSize))
        panel.DockHeight =
            Limited(ReadInt(key, u"DockHeight", panel.MinClientHeight), panel.MaxClientHeight);
    if (Has(flags, DockWidth | DockSize))
        panel.DockWidth =
            Limited(ReadInt(key, u"DockWidth", panel.MinClientWidth), panel.MaxClientWidth);
    ReadDockSite(panel, key, docks, flags, defaultDock);
}

void ReadToolbarLayout(TDockableLayout &bar, const QString &key, const QStringList &docks,
                       uint32_t flags, const QString &defaultDock,
                       const TDesktopGeometry &desktop) {
    ReadVisibleAndFloating(bar, key, flags);
    // Toolbars read no size and are never centred; a topDefault of 0 also turns centring off.
    ReadFloatPos(bar, key, flags, 0, false, desktop);
    ReadDockSite(bar, key, docks, flags, defaultDock);
}

void WriteDockablePanelLayout(const TDockableLayout &panel, const QString &key, uint32_t flags) {
    using namespace LayoutFlag;
    WriteCommon(panel, key, flags);
    if (Has(flags, FloatHeight | FloatSize)) WriteInt(key, u"FloatHeight", panel.FloatHeight);
    if (Has(flags, FloatWidth | FloatSize)) WriteInt(key, u"FloatWidth", panel.FloatWidth);
    if (Has(flags, FloatPos)) {
        WriteInt(key, u"FloatLeft", panel.FloatPos.x());
        WriteInt(key, u"FloatTop", panel.FloatPos.y());
    }
    // Dock size and site are written only for a panel that can dock, matching the read.
    if (!panel.CanDock) return;
    if (Has(flags, DockHeight | DockSize)) WriteInt(key, u"DockHeight", panel.DockHeight);
    if (Has(flags, DockWidth | DockSize)) WriteInt(key, u"DockWidth", panel.DockWidth);
    WriteDockPlace(panel, key, flags);
}

void WriteToolbarLayout(const TDockableLayout &bar, const QString &key, uint32_t flags) {
    using namespace LayoutFlag;
    WriteCommon(bar, key, flags);
    if (Has(flags, FloatWidth | FloatSize)) WriteInt(key, u"FloatWidth", bar.FloatWidth);
    if (Has(flags, FloatPos)) {
        WriteInt(key, u"FloatLeft", bar.FloatPos.x());
        WriteInt(key, u"FloatTop", bar.FloatPos.y());
    }
    WriteDockPlace(bar, key, flags);
}

void ReadFormPlacement(TFormPlacement &form, const QString &key, uint32_t flags, int leftDefault,
                       int topDefault, int widthDefault, int heightDefault,
                       const TDesktopGeometry &desktop) {
    using namespace LayoutFlag;
    int height = Has(flags, FormHeight | FormSize) ? ReadInt(key, u"Height", heightDefault)
                                                   : form.Bounds.height();
    // A stored or default height of 0 means the work area's height less 100; the width works
    // likewise.
    if (height == 0) height = desktop.WorkArea.height() - 100;
    int width = Has(flags, FormWidth | FormSize) ? ReadInt(key, u"Width", widthDefault)
                                                 : form.Bounds.width();
    if (width == 0) width = desktop.WorkArea.width() - 100;
    QPoint p;
    if (Has(flags, FormPos))
        p = QPoint(ReadInt(key, u"Left", leftDefault), ReadInt(key, u"Top", topDefault));
    // Forms are never centred across; only an unset (0,0) position is centred.
    p = CheckPlacement(p, height, width, false, desktop);
    form.Bounds = QRect(p, QSize(width, height));
    // Only 2 survives as a state; any other stored value reads as 0.
    form.State = Has(flags, FormState) && ReadInt(key, u"State", 0) == 2 ? 2 : 0;
}

void WriteFormPlacement(const TFormPlacement &form, const QString &key, uint32_t flags) {
    using namespace LayoutFlag;
    if (Has(flags, FormHeight | FormSize)) WriteInt(key, u"Height", form.Bounds.height());
    if (Has(flags, FormWidth | FormSize)) WriteInt(key, u"Width", form.Bounds.width());
    if (Has(flags, FormPos)) {
        WriteInt(key, u"Left", form.Bounds.x());
        WriteInt(key, u"Top", form.Bounds.y());
    }
    if (Has(flags, FormState)) WriteInt(key, u"State", form.State == 2 ? 2 : 0);
}

// Writes the state as given, unlike WriteFormPlacement, which stores only 2 or 0.
void WriteFormState(int state, const QString &key) {
    WriteInt(key, u"State", state);
}
