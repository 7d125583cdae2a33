/*
 * Fills the GPS block of the navigation panel. The block is a collapsible header over three rows:
 * the current waterway section with its VHF sector and report channels, the COG/SOG/DOG values,
 * and the satellite fix data. UpdateValues drives every refresh. It first picks a TSource: the
 * explored route's schedule at the predicted time when in route-explore mode with a positive time
 * offset, otherwise the live boat. It then hands that source to UpdateChannels, UpdateWaterwayRows
 * and UpdateMotion, and finally calls UpdateSatellites. The two channel boxes are plain widgets
 * painted in eventFilter from FSectorChannel, FReportChannel and FReportHold, so those fields must
 * be set before the boxes repaint. Collapsing or editing the DOG total reports back to the owner
 * through OnHeightChanged or OnDistanceChanged.
 */
#include "chartview/FraNavInfoGPSStatus.h"

#include "base/controls/KvControls.h"
#include "base/graphics/KvImageList.h"
#include "base/graphics/KvNightScreen.h"
#include "base/math/KvMath.h"
#include "base/registry/KvRegistry.h"
#include "base/settings/KvRegBoat.h"
#include "base/strings/KvFormatSettings.h"
#include "base/texts/KvStr.h"
#include "base/units/KvAngles.h"
#include "base/units/KvUnitsTime.h"
#include "chartview/FraNavInfoTexts.h"
#include "chartview/NavValuePanel.h"
#include "chartview/FraNavInfoWWLine.h"
#include "chartview/FrmNavEdit.h"
#include "chartview/NavPlanningTime.h"
#include "navenv/KvWWNetwork.h"
#include "navenv/MarivoColors.h"
#include "navenv/MarivoNavEnv.h"

#include <KvLibNav6/KvGeodesy.h>
#include <KvLibNav6/KvPlanner.h>
#include <KvLibNav6/KvUnits.h>
#include <KvLibNav6/KvWWNetwork.h>
#include <KvLibNav6/KvWaypoints.h>

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>
#include <climits>
#include <cmath>
#include <initializer_list>

namespace {

// Registry key shared with the owning panel; the expanded state is stored under it as
// "GPSStatusVisible".
const QString RegKey = QStringLiteral("Desktop\\NavInfo");
const QString Dashes = QStringLiteral("---");
const QString NoPosition = QStringLiteral("- --- \u00B0  --.---'");
// Sentinel that GetSpeedLimit returns for a section without a limit. It is compared exactly, so
// the Vmax label is hidden only for this value.
constexpr float NoSpeedLimit = 1E37f;

// Only TNavColourPanel widgets take a colour. Any other widget passed in is left unchanged without
// complaint.
void Fill(QWidget *w, const TColor &c) {
    if (auto *panel = qobject_cast<TNavColourPanel *>(w)) panel->SetColour(&c);
}

// Skips setText when the text is already equal. A tick that changes nothing therefore neither
// relayouts nor repaints the label.
void SetTextIfChanged(QLabel *l, const QString &text) {
    if (l->text() != text) l->setText(text);
}

// Green bars for a fix, grey for a differential-less fix, red for none: one per quality 0-3.
QImage FixSymbol(int quality) {
    // A 17x13 image matching the size of ImageListGPSFix. List index q holds the symbol for
    // quality q, so UpdateSatellites can index the list directly by fix quality.
    QImage img(17, 13, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    const QColor colours[] = {QColor(0xD0, 0x20, 0x20), QColor(0x20, 0x90, 0x30), QColor(0x20, 0x70, 0xC0),
                              QColor(0x70, 0x40, 0xB0)};
    // Four bars, 4, 7, 10 and 13 pixels high, standing on the bottom edge at x 1, 5, 9 and 13.
    // Bars 0..quality take the colour of that quality and the rest are light grey. For example,
    // quality 2 paints bars 0 to 2 in the third colour and bar 3 grey.
    for (int bar = 0; bar < 4; ++bar) {
        const int h = 4 + bar * 3;
        p.fillRect(bar * 4 + 1, 13 - h, 3, h, bar <= std::max(quality, 0) ? colours[quality] : QColor(Qt::lightGray));
    }
    return img;
}

// The report-interval symbol: the channel background with a bar across, for a stretch in
// which the ship has to keep reporting on the last channel.
QImage ReportHoldSymbol(const QImage &background) {
    // Draws on a copy of the VHF background. When that background failed to load, a 48x48 green
    // square stands in so the hold symbol is still visible.
    QImage img = background.isNull() ? QImage(48, 48, QImage::Format_ARGB32_Premultiplied) : background;
    if (background.isNull()) img.fill(QColor(0x1E, 0x6B, 0x2E));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xFF, 0xD0, 0x40), 4));
    // One yellow diagonal, 4 pixels wide, from the lower left to the upper right of the 48-pixel
    // box.
    p.drawLine(8, 40, 40, 8);
    return img;
}

// The ship sails in the section's own direction (course within half a turn of it).
bool SailsAlong(IWWSection *section, double position, IGeodeticCalibration *calibration, float course) {
    // Asks the section for its direction vector at this position. The vector's own angle minus the
    // calibration's angle for it gives a value that can be compared with the boat's course.
    TFloat2 v{0.0f, 0.0f};
    section->GetDirection(position, calibration, v);
    const float along = ReduceAngle0F(float(Float2Angle(v)) - calibration->GetVectorAngle(TDouble2{v.X, v.Y}));
    // The answer feeds the report-channel lookup as direction 1 (along) or 0 (against).
    return ReduceAngle0F(course - along) < float(M_PI);
}

// Priority is the route being edited, then the selected route, then the active one. The result can
// be null, so callers check it before use.
IWptRoute *ExploredRoute(TMarivoNavEnv &env) {
    if (env.EditedRoute) return env.EditedRoute;
    if (env.SelectedRoute) return env.SelectedRoute;
    return env.GetActiveRoute();
}

}  // namespace

// Returns the id of a notice interval that is open at the first object ahead, or 0. The search
// walks back from that object to find an Opens edge, then looks forward from the same index for a
// Closes edge with the same id. For example, with objects 0: opens 7, 1: waypoint, 2: closes 7 and
// FirstObjectAhead 1, the result is 7. With FirstObjectAhead 3, the close lies behind, so the
// result is 0.
int32_t FindReportHold(const TNavRouteData &data) {
    IWptRouteObjectList *list = data.Objects;
    if (!list || data.FirstObjectAhead < 0) return 0;
    const int32_t count = list->GetCount();
    // Clamps an index past the end to the last object, so a route already finished still checks
    // its final open intervals.
    const int32_t current = std::min(data.FirstObjectAhead, count - 1);
    // Walking backwards makes the most recently opened interval win when several are open at once.
    for (int32_t i = current; i >= 0; --i) {
        IWptRouteObject *open = list->GetItem(i);
        if (!open || open->GetKind() != WptRouteObjectKind::NoticeInterval ||
            open->GetIntervalEdge() != WptIntervalEdge::Opens)
            continue;
        const int32_t id = open->GetIntervalId();
        for (int32_t k = current; k < count; ++k) {
            IWptRouteObject *close = list->GetItem(k);
            if (close && close->GetKind() == WptRouteObjectKind::NoticeInterval &&
                close->GetIntervalEdge() == WptIntervalEdge::Closes && close->GetIntervalId() == id)
                return id;
        }
    }
    return 0;
}

QString DistanceMarkText(double markM) {
    // A negative mark means the section has none; the empty text then hides the label in
    // UpdateWaterwayRows.
    if (markM < 0) return {};
    // Always kilometres, and the decimal cut, never rounded: the signs on the bank show
    // the mark you have passed.
    const double km = UnitConvert(markM, KvUnit::Metre, KvUnit::Kilometre);
    // Works in whole tenths. The tiny epsilon keeps a value that is exactly on a tenth from
    // dropping one tenth through binary rounding. For example, 12 345 m becomes 12.345 km, then
    // 123 tenths, shown as "km 12" plus the locale separator plus "3".
    const int64_t tenths = int64_t(std::floor(km * 10.0 + 1e-9));
    return QStringLiteral("km ") + QString::number(tenths / 10) + LocaleFormatSettings().DecimalSeparator +
           QString::number(tenths % 10);
}

TFrameNavInfoGPSStatus::TFrameNavInfoGPSStatus(QWidget *panel, TMarivoNavEnv &env)
    : TFrameScaled(panel), Env(env), Boat(env.Boat), FPanel(panel), LastFixQuality(INT_MAX),
      ImageListGPSFix(new TImageList(17, 13, this)), ImageList48(new TImageList(48, 48, this)) {
    // The host panel may come without a layout. A margin-free vertical layout is added so this
    // frame fills it.
    if (!panel->layout()) {
        auto *fill = new QVBoxLayout(panel);
        fill->setContentsMargins(0, 0, 0, 0);
    }
    panel->layout()->addWidget(this);
    // Fix symbols for qualities 0 to 3, in that order.
    for (int q = 0; q < 4; ++q) ImageListGPSFix->Add(FixSymbol(q));
    const QImage vhf = NavInfoWWVHFPicture(Env.ImagesFolder);
    // Index 0 of the 48-pixel list is a placeholder that PaintChannel never uses. Index 1 is the
    // VHF picture and index 2 the hold symbol; PaintChannel depends on these positions.
    ImageList48->Add(QImage(48, 48, QImage::Format_ARGB32_Premultiplied));
    ImageList48->Add(vhf);
    ImageList48->Add(ReportHoldSymbol(vhf));
    // Defaults to expanded when the registry has no value yet.
    FExpanded = RegReadBoolDef(GetAppReg(), AppRegRoot::Product, RegKey, RegName(u"GPSStatusVisible"), true);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    BuildHeader(this);
    outer->addWidget(PanelGPSStatusHeader);
    PanelGPSStatus = new TNavColourPanel(this);
    PanelGPSStatus->setFixedHeight(StatusHeight);
    auto *status = new QVBoxLayout(PanelGPSStatus);
    status->setContentsMargins(0, 0, 0, 0);
    status->setSpacing(0);
    ShapeLine01 = new TNavColourPanel(PanelGPSStatus);
    ShapeLine01->setFixedHeight(1);
    status->addWidget(ShapeLine01);
    BuildNetworkRow(PanelGPSStatus);
    status->addWidget(PanelNetwork);
    BuildValuesRow(PanelGPSStatus);
    status->addWidget(PanelValues);
    BuildSatRow(PanelGPSStatus);
    status->addWidget(PanelSAT);
    outer->addWidget(PanelGPSStatus);
    // The stretch keeps the header and rows at the top while the host panel is taller than the
    // content.
    outer->addStretch(1);

    // Registers both image lists with the night screen so their images follow the night palette.
    // The Changed connections below repaint the channel boxes and re-set the fix pixmap when that
    // happens.
    NightScreenAddImageList(NightScreen(), ImageListGPSFix);
    NightScreenAddImageList(NightScreen(), ImageList48);
    connect(ImageList48, &TImageList::Changed, this, [this] {
        PaintBoxVHFSector->update();
        PaintBoxVHFReport->update();
    });
    // Forces the pixmap to be re-set with the last known quality, because the quality itself has
    // not changed.
    connect(ImageListGPSFix, &TImageList::Changed, this, [this] { UpdateSatellites(LastFixQuality, true); });
    // Runs the initial fill only after every widget exists. ApplyExpanded also sets the host
    // panel's height and writes the registry here.
    ScaleToScreen();
    UpdateTexts();
    ApplyExpanded();
    ApplyUnitSettings();
    ApplyColors();
    UpdateButtons();
}

TFrameNavInfoGPSStatus::~TFrameNavInfoGPSStatus() {
    // Unregisters before the destructor finishes, while both lists still exist; as child objects
    // they are deleted later by the QObject destructor.
    NightScreenRemoveImageList(NightScreen(), ImageListGPSFix);
    NightScreenRemoveImageList(NightScreen(), ImageList48);
}

void TFrameNavInfoGPSStatus::BuildHeader(QWidget *parent) {
    QHBoxLayout *l = nullptr;
    PanelGPSStatusHeader = MakeNavRow(parent, HeaderHeight, l);
    l->setContentsMargins(2, 0, 2, 0);
    auto arrow = [this](Qt::ArrowType type) {
        auto *b = new QToolButton(PanelGPSStatusHeader);
        b->setArrowType(type);
        b->setAutoRaise(true);
        b->setFixedSize(13, 11);
        return b;
    };
    // Up collapses and down expands. ApplyExpanded shows only the one that applies to the current
    // state.
    ButtonGPSStatusUp = arrow(Qt::UpArrow);
    ButtonGPSStatusDown = arrow(Qt::DownArrow);
    ButtonSwitchPosition = arrow(Qt::RightArrow);
    LabelGPSStatusHeader = new TNavHeaderLabel(PanelGPSStatusHeader, 9);
    l->addWidget(ButtonGPSStatusUp);
    l->addWidget(ButtonGPSStatusDown);
    l->addSpacing(3);
    l->addWidget(LabelGPSStatusHeader, 1);
    l->addWidget(ButtonSwitchPosition);
    connect(ButtonGPSStatusUp, &QToolButton::clicked, this, [this] { SetExpanded(false); });
    connect(ButtonGPSStatusDown, &QToolButton::clicked, this, [this] { SetExpanded(true); });
    connect(ButtonSwitchPosition, &QToolButton::clicked, this, [this] {
        if (OnSwitchPosition) OnSwitchPosition(this);
    });
}

void TFrameNavInfoGPSStatus::BuildNetworkRow(QWidget *parent) {
    PanelNetwork = new TNavColourPanel(parent);
    // Rows are 65 pixels high. Each 48x48 channel box is centred vertically at y = (65 - 48) / 2 =
    // 8 inside a 48-pixel-wide column.
    PanelNetwork->setFixedHeight(65);
    auto *l = new QHBoxLayout(PanelNetwork);
    l->setContentsMargins(2, 0, 2, 0);
    l->setSpacing(2);
    auto channelBox = [this](QWidget *&panel, QWidget *&box) {
        panel = new QWidget(PanelNetwork);
        panel->setFixedWidth(48);
        box = new QWidget(panel);
        box->setGeometry(0, (65 - 48) / 2, 48, 48);
        // The boxes paint nothing themselves; their paint events reach eventFilter through this
        // filter.
        box->installEventFilter(this);
    };
    channelBox(PanelVHFSector, PaintBoxVHFSector);
    channelBox(PanelVHFReport, PaintBoxVHFReport);
    auto *column = new QWidget(PanelNetwork);
    auto *rows = new QVBoxLayout(column);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    QHBoxLayout *r = nullptr;
    // The middle column has three rows: section name with distance mark, latitude and longitude,
    // and VHF sector name with Vmax. UpdateWaterwayRows hides the first and third rows through
    // their parent widgets.
    QWidget *posNetwork = MakeNavRow(column, 28, r);
    r->setContentsMargins(0, 0, 0, 0);
    LabelNetwork = MakeNavLabel(posNetwork, 16, true);
    LabelNetwork->setMinimumWidth(10);
    LabelDistanceMark = MakeNavLabel(posNetwork, 13, true);
    r->addWidget(LabelNetwork, 1);
    r->addSpacing(10);
    r->addWidget(LabelDistanceMark);
    QWidget *posSmall = MakeNavRow(column, 20, r);
    LabelPOSLatSmall = MakeNavLabel(posSmall, 13, true);
    LabelPOSLongSmall = MakeNavLabel(posSmall, 13, true);
    r->addWidget(LabelPOSLatSmall);
    r->addStretch(1);
    r->addWidget(LabelPOSLongSmall);
    QWidget *info = MakeNavRow(column, 20, r);
    r->setContentsMargins(0, 0, 0, 0);
    LabelVHFSectorName = MakeNavLabel(info, 13, true);
    LabelVMax = MakeNavLabel(info, 13, true);
    r->addWidget(LabelVHFSectorName, 1);
    r->addWidget(LabelVMax);
    rows->addWidget(posNetwork);
    rows->addWidget(posSmall);
    rows->addWidget(info);
    l->addWidget(PanelVHFSector);
    l->addWidget(column, 1);
    l->addWidget(PanelVHFReport);
}

void TFrameNavInfoGPSStatus::BuildValuesRow(QWidget *parent) {
    PanelValues = new TNavColourPanel(parent);
    PanelValues->setFixedHeight(50);
    auto *l = new QHBoxLayout(PanelValues);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(1);
    // Each value panel places its labels by fixed geometry rather than a layout: the value at
    // (0,2) 60x24, the unit at (60,4) 30x12 and an optional caption. The panel is filtered so its
    // resize events can reposition the caption.
    auto make = [this, l](TValuePanel &v, QLabel *&value, QLabel *&unit, const QString &caption) {
        v.Panel = new TNavColourPanel(PanelValues);
        v.Panel->setMinimumWidth(90);
        value = MakeNavLabel(v.Panel, 19, true, Dashes);
        value->setGeometry(0, 2, 60, 24);
        unit = MakeNavLabel(v.Panel, 9, false);
        unit->setAlignment(Qt::AlignTop);
        unit->setGeometry(60, 4, 30, 12);
        v.Value = value;
        v.Unit = unit;
        if (!caption.isEmpty()) {
            v.Caption = MakeNavLabel(v.Panel, 17, false, caption);
            v.Caption->setAlignment(Qt::AlignCenter);
        }
        l->addWidget(v.Panel, 1);
        v.Panel->installEventFilter(this);
    };
    make(PanelSOG, LabelSOGValue, LabelSOGUnit, QStringLiteral("SOG"));
    // DOG gets no caption. Its button takes the caption's place and is placed in eventFilter.
    make(PanelDOG, LabelDOGValue, LabelDOGUnit, {});
    make(PanelCOG, LabelCOGValue, LabelCOGUnit, QStringLiteral("COG"));
    LabelCOGUnit->setText(QStringLiteral("\u00B0"));
    ButtonDOG = new QToolButton(PanelDOG.Panel);
    ButtonDOG->setText(QStringLiteral("DOG"));
    QFont f = ButtonDOG->font();
    f.setPixelSize(13);
    f.setBold(true);
    ButtonDOG->setFont(f);
    connect(ButtonDOG, &QToolButton::clicked, this, [this] { CorrectDistance(); });
}

void TFrameNavInfoGPSStatus::BuildSatRow(QWidget *parent) {
    QHBoxLayout *l = nullptr;
    PanelSAT = MakeNavRow(parent, 16, l);
    PanelSAT->setObjectName(QStringLiteral("PanelSAT"));
    ImageStatusGPSFix = new QLabel(PanelSAT);
    ImageStatusGPSFix->setFixedSize(22, 16);
    LabelSatStatus = MakeNavLabel(PanelSAT, 11, true, QStringLiteral("SAT "));
    LabelSatStatusInUseValue = MakeNavLabel(PanelSAT, 11, true, Dashes);
    LabelSatStatusInUse = MakeNavLabel(PanelSAT, 11, false);
    LabelSatStatusInViewValue = MakeNavLabel(PanelSAT, 11, true, Dashes);
    LabelSatStatusInView = MakeNavLabel(PanelSAT, 11, false);
    LabelSatStatusHDOP = MakeNavLabel(PanelSAT, 11, true);
    LabelSatStatusHDOPUnit = MakeNavLabel(PanelSAT, 11, false, QStringLiteral(" m "));
    for (QWidget *w : {static_cast<QWidget *>(ImageStatusGPSFix), static_cast<QWidget *>(LabelSatStatus),
                       static_cast<QWidget *>(LabelSatStatusInUseValue), static_cast<QWidget *>(LabelSatStatusInUse),
                       static_cast<QWidget *>(LabelSatStatusInViewValue), static_cast<QWidget *>(LabelSatStatusInView)})
        l->addWidget(w);
    l->addStretch(1);
    l->addWidget(LabelSatStatusHDOP);
    l->addWidget(LabelSatStatusHDOPUnit);
}

// Moves the frame to another host panel, giving that panel a margin-free layout first if it has
// none.
void TFrameNavInfoGPSStatus::SetPanel(QWidget *panel) {
    if (panel == FPanel) return;
    FPanel = panel;
    if (!panel->layout()) {
        auto *fill = new QVBoxLayout(panel);
        fill->setContentsMargins(0, 0, 0, 0);
    }
    setParent(panel);
    panel->layout()->addWidget(this);
    // Re-parenting hides a Qt widget, so the frame is shown again explicitly.
    show();
}

void TFrameNavInfoGPSStatus::UpdateTexts() {
    LabelGPSStatusHeader->SetCaption(LanguageText(NavInfoText::GPSHeader));
    ButtonSwitchPosition->setToolTip(LanguageText(NavInfoText::SwitchHint));
    for (QWidget *w : std::initializer_list<QWidget *>{ButtonDOG, LabelDOGValue, LabelDOGUnit})
        w->setToolTip(LanguageText(NavInfoText::TotalDOGHint));
    // Refreshes the values so that translated compass letters and satellite captions appear at
    // once.
    UpdateValues(false, nullptr);
}

void TFrameNavInfoGPSStatus::ApplyUnitSettings() {
    // Copies the environment's units. Values are stored in SI units, such as m/s, and converted to
    // these only when displayed.
    UnitDepth = Env.UnitDepth;
    UnitDistanceLarge = Env.UnitDistanceLarge;
    UnitDistanceSmall = Env.UnitDistanceSmall;
    UnitSpeed = Env.UnitSpeed;
    UpdateValues(false, nullptr);
}

void TFrameNavInfoGPSStatus::ApplyColors() {
    Fill(PanelGPSStatus, NavPanelHeaderColor);
    Fill(PanelGPSStatusHeader, NavPanelHeaderColor);
    for (QWidget *w : {PanelNetwork, PanelSAT}) Fill(w, NavPanelInfoColor);
    for (QWidget *w : {PanelValues, PanelCOG.Panel, PanelDOG.Panel, PanelSOG.Panel}) Fill(w, NavPanelColor);
    Fill(ShapeLine01, NavPanelLineColor);
}

void TFrameNavInfoGPSStatus::UpdateButtons() {
    // DOG can only be edited with a boat. The switch button is always shown.
    ButtonDOG->setVisible(Boat != nullptr);
    ButtonSwitchPosition->setVisible(true);
}

void TFrameNavInfoGPSStatus::SetExpanded(bool expanded) {
    FExpanded = expanded;
    ApplyExpanded();
}

void TFrameNavInfoGPSStatus::ApplyExpanded() {
    ButtonGPSStatusDown->setVisible(!FExpanded);
    ButtonGPSStatusUp->setVisible(FExpanded);
    PanelGPSStatus->setVisible(FExpanded);
    // Heights are in 96-dpi units and scaled to the screen. At 144 dpi a height of 100 becomes 150
    // pixels.
    const int height = HeaderHeight + (FExpanded ? StatusHeight : 0);
    FPanel->setFixedHeight(height * ScreenDpi() / 96);
    int32_t error = 0;
    // Writes on every call, including from the constructor. A write error is ignored.
    RegWriteBool(GetAppReg(), AppRegRoot::Product, RegKey, RegName(u"GPSStatusVisible"), FExpanded, error);
    // Lets the owner restack its blocks now that this panel's height has changed.
    if (OnHeightChanged) OnHeightChanged(this);
}

TFrameNavInfoGPSStatus::TSource TFrameNavInfoGPSStatus::PredictedSource() {
    TSource s;
    s.Predicted = true;
    // Only called from UpdateValues after it has checked that an explored route exists, so the
    // result is not null here.
    IWptRouteSchedule *schedule = ExploredRoute(Env)->GetSchedule();
    const TDateTime at = Env.PredictedTime->GetTime();
    // Prediction is a member field, so FindReportHold below reads the data this call just filled.
    if (!schedule || !schedule->FillNavData(Prediction, at)) {
        // No plan at that time: no section at all, motion and fix live.
        s.Predicted = false;
        return s;
    }
    if (Prediction.NetworkPosition) s.Section = Prediction.NetworkPosition->GetSection();
    s.Position = Prediction.SectionPosition;
    // Direction is true when the section position grows from the "from" point to the "to" point.
    // Without both points, it keeps the TSource default.
    if (Prediction.DirectionFrom && Prediction.DirectionTo)
        s.Direction = Prediction.DirectionFrom->GetPosition() < Prediction.DirectionTo->GetPosition();
    TMotion motion;
    // Course and speed come from the schedule's motion at the same predicted time.
    schedule->FillMotionData(motion, 0, 0, nullptr, 0, at, 1);
    s.Course = motion.CourseRad;
    s.Speed = motion.SpeedMS;
    FReportHold = FindReportHold(Prediction);
    return s;
}

TFrameNavInfoGPSStatus::TSource TFrameNavInfoGPSStatus::LiveSource() {
    TSource s;
    // A hold applies only in predicted mode. Clearing it here stops a stale hold from keeping the
    // report box visible.
    FReportHold = 0;
    s.Section = Boat->GetWaterwayObject();
    s.Position = Boat->GetWaterwayObjectPosition();
    // The last calibration passed in, not only this call's: a refresh without one (a
    // language switch, the own ship's callback) must not flip the report channel.
    INavBoatState *state = Boat->GetState();
    if (FCalibration && s.Section && state)
        s.Direction = SailsAlong(s.Section, s.Position, FCalibration, state->GetVAbsAngle());
    return s;
}

void TFrameNavInfoGPSStatus::UpdateValues(bool force, IGeodeticCalibration *calibration) {
    // Keeps the last non-null calibration for LiveSource, so calls without one reuse it.
    if (calibration) FCalibration = calibration;
    if (!Boat) return;
    TSource s;
    // Prediction applies only in explore mode, with a route that has points, a predicted-time
    // object, and a time offset ahead of now. Otherwise the live boat is used.
    IWptRoute *explored = Env.RouteExploreMode ? ExploredRoute(Env) : nullptr;
    if (explored && explored->GetPointCount() > 0 && Env.PredictedTime &&
        Env.PredictedTime->GetTimeOffset() > 0)
        s = PredictedSource();
    else
        s = LiveSource();
    UpdateChannels(s);
    UpdateWaterwayRows(s);
    int32_t quality = 0;
    INavBoatGPS *gps = Boat->GetGPS();
    // Without a GPS or a readable fix in live mode, quality is 0, which shows the no-fix colour
    // and the quality-0 symbol.
    if (!(gps && gps->GetFixQuality(quality)) && !s.Predicted) quality = 0;
    const QColor text = TColorToColor(quality != 0 ? NavTextFixColor : NavTextNoFixColor);
    for (QLabel *l : {LabelPOSLatSmall, LabelPOSLongSmall, LabelNetwork, LabelDistanceMark, LabelVMax,
                      LabelVHFSectorName})
        SetNavTextColour(l, text);
    TGeoPoint p;
    QString lat = NoPosition, lon = NoPosition;
    // Latitude and longitude always come from the boat, even when course, speed and section are
    // predicted. Without a position, dashed placeholders are shown.
    if (Boat->GetPosition(p)) {
        const int decimals = DefAngleDecimalsFor(Env.PositionFormat);
        // Uses the first character of the localized compass text, or a null character when the
        // translation is empty.
        auto letter = [](const TLanguageStrings &t) {
            const QString s = LanguageText(t);
            return s.isEmpty() ? QChar() : s.at(0);
        };
        AngleToStr1(decimals, letter(KvStr::CompassPointN), letter(KvStr::CompassPointS), p.Lat,
                    Env.PositionFormat, 1, 1, lat);
        AngleToStr1(decimals, letter(KvStr::CompassPointE), letter(KvStr::CompassPointW), p.Lon,
                    Env.PositionFormat, 2, 1, lon);
    }
    SetTextIfChanged(LabelPOSLatSmall, lat);
    SetTextIfChanged(LabelPOSLongSmall, lon);
    UpdateMotion(s);
    UpdateSatellites(quality, force);
}

void TFrameNavInfoGPSStatus::UpdateChannels(const TSource &s) {
    int32_t channel = -1;
    QString callSign;
    // The sector channel depends only on section and position. On failure, both the box and the
    // sector name are cleared and hidden.
    if (s.Section && WWSectionGetVHFSectorChannel(s.Section, channel, callSign, s.Position)) {
        FSectorChannel = channel;
        FSectorCallSign = callSign;
        PanelVHFSector->show();
        PaintBoxVHFSector->setToolTip(callSign);
        SetTextIfChanged(LabelVHFSectorName, QStringLiteral("VHF ") + callSign);
    } else {
        FSectorChannel = -1;
        FSectorCallSign.clear();
        PaintBoxVHFSector->setToolTip({});
        PanelVHFSector->hide();
        LabelVHFSectorName->clear();
    }
    channel = -1;
    callSign.clear();
    // The report channel also depends on the direction of travel, passed as 1 for along the
    // section and 0 for against it.
    if (s.Section && WWSectionGetVHFReportChannel(s.Section, s.Direction ? 1 : 0, channel, callSign, s.Position)) {
        FReportChannel = channel;
        FReportCallSign = callSign;
        PanelVHFReport->show();
        PaintBoxVHFReport->setToolTip(callSign);
    } else {
        FReportChannel = -1;
        FReportCallSign.clear();
        // With an open notice interval, the report box stays visible and is painted with the hold
        // symbol instead of a channel.
        if (FReportHold == 0) {
            PaintBoxVHFReport->setToolTip({});
            PanelVHFReport->hide();
        }
    }
    // Both boxes are repainted because eventFilter paints them from the fields just set.
    PaintBoxVHFSector->update();
    PaintBoxVHFReport->update();
}

void TFrameNavInfoGPSStatus::UpdateWaterwayRows(const TSource &s) {
    if (!s.Section) {
        LabelNetwork->parentWidget()->hide();
        LabelVHFSectorName->parentWidget()->hide();
        return;
    }
    LabelNetwork->parentWidget()->show();
    LabelVHFSectorName->parentWidget()->show();
    // The speed limit is read at the section position in m/s. For example, 5 m/s with km/h as the
    // speed unit shows "Vmax: 18" followed by the unit text, with no decimals.
    const float vmax = s.Section->GetSpeedLimit(s.Position);
    LabelVMax->setVisible(vmax != NoSpeedLimit);
    if (vmax != NoSpeedLimit)
        SetTextIfChanged(LabelVMax, QStringLiteral("Vmax: ") +
                                        QString::number(UnitConvert(vmax, KvUnit::MetrePerSecond, UnitSpeed), 'f', 0) +
                                        UnitToStr(UnitSpeed));
    const QString name = WWSectionGetName(s.Section);
    SetTextIfChanged(LabelNetwork, name);
    LabelNetwork->setToolTip(name);
    const QString mark = DistanceMarkText(s.Section->GetDistanceMark(s.Position));
    LabelDistanceMark->setVisible(!mark.isEmpty());
    SetTextIfChanged(LabelDistanceMark, mark);
}

void TFrameNavInfoGPSStatus::UpdateMotion(const TSource &s) {
    float course = s.Course, speed = s.Speed;
    // Predicted course and speed are always treated as valid. In live mode without a boat state,
    // validity stays false and dashes are shown.
    bool valid = s.Predicted;
    INavBoatState *state = Boat->GetState();
    if (!s.Predicted && state) {
        valid = Boat->IsValueValid(NavBoat::ValueCourseAndSpeed);
        course = state->GetVAbsAngle();
        speed = state->GetVAbsLength();
    }
    QString cog = Dashes, sog = Dashes;
    if (valid) {
        AngleToStr2(0, 3, 1, course, cog);
        sog = FloatToStrFixed(UnitConvert(speed, KvUnit::MetrePerSecond, UnitSpeed), 15, 1, LocaleFormatSettings());
    }
    LabelCOGValue->setText(cog);
    LabelSOGValue->setText(sog);
    LabelSOGUnit->setText(UnitToStr(UnitSpeed));
    QString value, unit;
    // The DOG total always comes from the boat and is shown even when COG and SOG are invalid.
    FormatDistanceA(UnitDistanceLarge, UnitDistanceSmall, value, unit, Boat->GetDistanceOverGround());
    LabelDOGValue->setText(value);
    LabelDOGUnit->setText(unit);
    // These labels are placed by geometry, so each one is widened to its text while keeping its
    // height.
    for (QLabel *l : {LabelSOGValue, LabelSOGUnit, LabelCOGValue, LabelCOGUnit, LabelDOGValue, LabelDOGUnit})
        l->resize(l->sizeHint().width(), l->height());
    PanelDOG.Button = nullptr;
    LayoutValuePanel(PanelSOG, false, valid, 0);
    LayoutValuePanel(PanelCOG, false, valid, 0);
    LayoutValuePanel(PanelDOG, false, true, 0);
}

void TFrameNavInfoGPSStatus::UpdateSatellites(int32_t quality, bool force) {
    // The pixmap is set only when the quality changes or a refresh is forced, and only for 0 to 3,
    // the indices the image list holds. LastFixQuality is stored in every case.
    if ((quality != LastFixQuality || force) && quality >= 0 && quality <= 3) {
        FFixImage = quality;
        ImageStatusGPSFix->setPixmap(ImageListGPSFix->Pixmap(quality));
    }
    LastFixQuality = quality;
    INavBoatGPS *gps = Boat ? Boat->GetGPS() : nullptr;
    int32_t used = 0, inView = 0;
    float hdop = 0.0f;
    // Captions are re-read on every call, so a language switch needs no separate path.
    LabelSatStatusInUse->setText(u' ' + LanguageText(NavInfoText::Used) + u' ');
    LabelSatStatusInView->setText(u' ' + LanguageText(NavInfoText::InView) + u' ');
    LabelSatStatusInUseValue->setText(gps && gps->GetSatsUsed(used) ? QString::number(used) : Dashes);
    LabelSatStatusInViewValue->setText(gps && gps->GetSatsInView(inView) ? QString::number(inView) : Dashes);
    LabelSatStatusHDOP->setText(QStringLiteral("hdop ") +
                                (gps && gps->GetHDOP(hdop) ? FloatToStrFixed(hdop, 15, 1, LocaleFormatSettings()) : Dashes));
}

void TFrameNavInfoGPSStatus::CorrectDistance() {
    if (!Boat) return;
    double distance = Boat->GetDistanceOverGround();
    const double before = distance;
    float angle = 0.0f, speed = 0.0f;
    // A cancelled dialog changes nothing and notifies no one.
    if (!TFormNavEdit::Execute(QStringLiteral("DOG"), angle, TFormNavEdit::FlagDistance, UnitDistanceLarge,
                               UnitSpeed, distance, speed))
        return;
    // A plain OK must not touch a large total: write only what the user changed.
    if (distance != before) {
        Boat->SetDistanceOverGround(distance);
        RegWriteDOGTotal(Boat->GetDistanceOverGround());
    }
    // Raised after any confirmed dialog, even when the distance did not change.
    if (OnDistanceChanged) OnDistanceChanged(this);
    UpdateValues(false, nullptr);
}

void TFrameNavInfoGPSStatus::PaintChannel(QWidget *box, int channel, bool hold) {
    QPainter p(box);
    // Chooses image 1 for a known channel and image 2 for a hold. With neither, nothing is
    // painted.
    const int index = channel >= 0 ? 1 : (hold ? 2 : -1);
    if (index < 0) return;
    const QImage image = ImageList48->Image(index);
    const QRect area((box->width() - image.width()) / 2, (box->height() - image.height()) / 2, image.width(),
                     image.height());
    p.drawImage(area.topLeft(), image);
    if (channel < 0) return;
    const QString number = QString::number(channel);
    p.setFont(QFont(QStringLiteral("Arial")));
    const int vhf = FontSizeToFit(p, QStringLiteral("VHF"), 30);
    // Uses the smaller of the sizes FontSizeToFit returns for "VHF" and for the number. Both lines
    // then share one font, and a long channel number shrinks "VHF" with it.
    const int size = std::min(vhf, FontSizeToFit(p, number, 30));
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(size);
    p.setFont(font);
    p.setPen(Qt::black);
    const int textHeight = QFontMetrics(font, box).height();
    // The two-line text block is centred vertically within the image area, with each line centred
    // horizontally.
    p.drawText(QRect(area.left(), area.top() + (area.height() - 2 * textHeight) / 2, area.width(), 2 * textHeight),
               Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("VHF\n") + number);
}

bool TFrameNavInfoGPSStatus::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::Paint) {
        if (watched == PaintBoxVHFSector) {
            // The paint event is consumed even with no sector channel, so the box stays empty.
            // UpdateChannels hides it in that case.
            if (FSectorChannel >= 0) PaintChannel(PaintBoxVHFSector, FSectorChannel, false);
            return true;
        }
        if (watched == PaintBoxVHFReport) {
            // Always painted, because PaintChannel itself decides between channel, hold and
            // nothing.
            PaintChannel(PaintBoxVHFReport, FReportChannel, FReportHold != 0);
            return true;
        }
    }
    if (event->type() == QEvent::Resize) {
        // The DOG button sits under the value, where the other panels have their caption.
        for (TValuePanel *v : {&PanelSOG, &PanelDOG, &PanelCOG})
            if (watched == v->Panel) {
                const int w = v->Panel->width();
                if (v->Caption) v->Caption->setGeometry(0, 28, w, 20);
                // The 60-pixel button is centred horizontally; a panel 100 wide puts it at x 20, y
                // 28.
                if (v == &PanelDOG) ButtonDOG->setGeometry((w - 60) / 2, 28, 60, 19);
                // Validity is inferred from whether the SOG label shows dashes, since a resize has
                // no source to consult. DOG is always laid out as valid.
                LayoutValuePanel(*v, false, v == &PanelDOG || LabelSOGValue->text() != Dashes, 0);
            }
    }
    return TFrameScaled::eventFilter(watched, event);
}
