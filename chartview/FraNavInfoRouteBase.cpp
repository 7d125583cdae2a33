/*
 * Builds the frame that the navigation-info route blocks share. The constructor docks the frame
 * into the host panel and stacks a colour panel inside it; derived blocks add their sections to
 * that panel's vertical layout. Subscription goes through a static callback that casts the data
 * pointer back to the block and hands each notification to HandleNotification. SetBlockHeight
 * turns the content height into a DPI-scaled panel height and tells the host through
 * OnHeightChanged.
 */
#include "chartview/FraNavInfoRouteBase.h"

#include "base/kvlib/KvExceptions.h"
#include "base/strings/KvStrUtils.h"
#include "base/waypoints/KvWaypoints.h"
#include "chartview/FraNavInfoTexts.h"
#include "chartview/NavPlanningTime.h"
#include "navenv/MarivoColors.h"
#include "navenv/MarivoNavEnv.h"

#include <KvLibNav6/KvPlanner.h>
#include <KvLibNav6/KvWaypoints.h>

#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

QString NavRouteText::Duration(int64_t seconds, int32_t parts) {
    return DurationToStr(seconds, parts, false, QStringLiteral("d"), QStringLiteral("h"), QStringLiteral("m"),
                         QStringLiteral("s"));
}

QString NavRouteText::PointText(IWptRoutePoint *point) {
    QString name = WptRoutePointGetDisplayName(point);
    if (name.isEmpty()) name = LanguageText(NavInfoText::NoName);
    // The index is zero-based, so one is added: index 0 with the name "Lock" gives "1: Lock".
    return QString::number(point->GetIndex() + 1) + QStringLiteral(": ") + name;
}

TFrameNavInfoRouteBase::TFrameNavInfoRouteBase(QWidget *panel, TMarivoNavEnv &env)
    : TFrameScaled(panel), Env(env), FPanel(panel) {
    // A host panel may arrive without a layout; one is made here so that the next addWidget has
    // somewhere to go.
    if (!panel->layout()) {
        auto *fill = new QVBoxLayout(panel);
        fill->setContentsMargins(0, 0, 0, 0);
    }
    panel->layout()->addWidget(this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(Border, Border, Border, Border);
    outer->setSpacing(0);
    PanelContents = new TNavColourPanel(this);
    Contents = new QVBoxLayout(PanelContents);
    Contents->setContentsMargins(0, 0, 0, 0);
    Contents->setSpacing(0);
    outer->addWidget(PanelContents);
    // The stretch below the colour panel keeps the sections pinned to the top when the panel is
    // taller than they are.
    outer->addStretch(1);
}

TFrameNavInfoRouteBase::~TFrameNavInfoRouteBase() {
    // Subscribe returns early when CoreEnv is null, so unsubscribing is guarded by the flag it
    // sets.
    if (FSubscribed) Env.CoreEnv->GetDispatcher()->Unsubscribe(&TFrameNavInfoRouteBase::NotificationProc, this);
}

void TFrameNavInfoRouteBase::Subscribe() {
    if (!Env.CoreEnv) return;
    Env.CoreEnv->GetDispatcher()->Subscribe(&TFrameNavInfoRouteBase::NotificationProc, this);
    FSubscribed = true;
}

void TFrameNavInfoRouteBase::NotificationProc(void *data, TNavNotification *n) {
    try {
        // The catch keeps any exception from the block's handler from leaving through the
        // dispatcher's callback.
        static_cast<TFrameNavInfoRouteBase *>(data)->HandleNotification(*n);
    } catch (...) {
        ReportCurrentException();
    }
}

void TFrameNavInfoRouteBase::ApplyUnitSettings() {
    UnitDistanceLarge = Env.UnitDistanceLarge;
    UnitDistanceSmall = Env.UnitDistanceSmall;
    UnitSpeed = Env.UnitSpeed;
    UnitVolume = Env.UnitVolume;
    UpdateValues();
}

void TFrameNavInfoRouteBase::ApplyColors() { PanelContents->SetColour(&NavPanelHeaderColor); }

QWidget *TFrameNavInfoRouteBase::MakeHeader(TNavHeaderLabel *&caption, QToolButton *&collapse,
                                            QHBoxLayout *&layout) {
    auto *header = new QWidget(PanelContents);
    header->setFixedHeight(HeaderHeight);
    layout = new QHBoxLayout(header);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->setSpacing(4);
    collapse = new QToolButton(header);
    collapse->setAutoRaise(true);
    collapse->setFixedSize(15, 15);
    caption = new TNavHeaderLabel(header, 9);
    layout->addWidget(collapse);
    layout->addWidget(caption);
    return header;
}

int TFrameNavInfoRouteBase::ApplySection(QWidget *section, QToolButton *collapse, bool visible) {
    collapse->setArrowType(visible ? Qt::UpArrow : Qt::DownArrow);
    section->setVisible(visible);
    return visible ? section->maximumHeight() : 0;
}

void TFrameNavInfoRouteBase::SetBlockHeight(int contentHeight) {
    // The content height is measured at 96 dpi and scaled with integer arithmetic. For example,
    // content 124 with Border 1 gives 126 at 96 dpi and 126 * 144 / 96 = 189 at 144 dpi.
    const int height = (contentHeight + 2 * Border) * ScreenDpi() / 96;
    FPanel->setFixedHeight(height);
    if (OnHeightChanged) OnHeightChanged(this);
}

const TNavRouteData *TFrameNavInfoRouteBase::FillAtPlanningTime(IWptRoute *route) {
    IWptRouteSchedule *schedule = route ? route->GetSchedule() : nullptr;
    if (!schedule || !Env.PredictedTime) return nullptr;
    // The record is reset before every fill, and a failed fill returns nullptr, so callers never
    // read figures from an earlier moment.
    NavData = TNavRouteData{};
    return schedule->FillNavData(NavData, Env.PredictedTime->GetTime()) ? &NavData : nullptr;
}

// Following means only that the environment has an active route.
bool TFrameNavInfoRouteBase::Following() const { return Env.GetActiveRoute() != nullptr; }
