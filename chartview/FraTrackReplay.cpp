/*
 * Lists recorded tracks that carry times and replays them at a chosen moment, reporting that
 * moment to chart viewers. The selected track (FTrack) and the replay time (FTime), which is
 * always clamped to the axis FAxis, are the shared state. Every way of changing the time ends in
 * FTime, the OnReplayTimeChange callback, and fresh row values and time labels: the slider, drags
 * in the list's time column, the buttons and timer ticks. The slider and list selection are set
 * with their signals blocked, so setting them from code does not loop back as a user change.
 * FillTrackList must set FAxis before the time is clamped to it, and the tracking menu hands the
 * selected track and time to a viewer.
 */
#include "chartview/FraTrackReplay.h"

#include "base/graphics/KvNightScreen.h"
#include "base/strings/KvFormatSettings.h"
#include "base/texts/KvLanguage.h"
#include "base/units/KvUnitsTime.h"
#include "chartview/NavViewerControl.h"
#include "navenv/MarivoNavEnv.h"

#include <KvLibNav6/KvGraphics.h>
#include <KvLibNav6/KvTracks.h>
#include <KvLibNav6/KvUnits.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace TrackReplayRules;

namespace {

// The button names the chart viewer that is to replay the selected track: the recorded track
// (a noun), not the verb "to track".
const TLanguageStrings TextTrackIn = {"Track in",           "Track afspelen in",  "Track abspielen in",
                                      "Rejouer la trace dans", "Reproducir track en", "Riproduci traccia in",
                                      "Afspil spor i",      "Spela upp sp\u00E5r i"};
// Caption of the check box whose change is reported through OnDrawCompleteChange.
const TLanguageStrings TextComplete = {"Complete tracks", "Volledige tracks", "Vollst\u00E4ndige Tracks",
                                       "Traces compl\u00E8tes", "Tracks completos", "Tracce complete",
                                       "Komplette spor", "Kompletta sp\u00E5r"};
const TLanguageStrings TextTime = {"Time", "Tijd", "Zeit", "Heure", "Hora", "Ora", "Tid", "Tid"};
const TLanguageStrings TextDate = {"Date", "Datum", "Datum", "Date", "Fecha", "Data", "Dato", "Datum"};
const TLanguageStrings TextViewers[3] = {
    {"Main chart viewer", "Hoofdkaartvenster", "Hauptkartenfenster", "Visualiseur principal",
     "Visor de cartas principal", "Visualizzatore principale", "Hovedkortvindue", "Huvudkortf\u00F6nster"},
    {"Additional chart viewer 1", "Extra kaartvenster 1", "Zus\u00E4tzliches Kartenfenster 1",
     "Visualiseur suppl\u00E9mentaire 1", "Visor adicional 1", "Visualizzatore aggiuntivo 1", "Ekstra kortvindue 1",
     "Extra kortf\u00F6nster 1"},
    {"Additional chart viewer 2", "Extra kaartvenster 2", "Zus\u00E4tzliches Kartenfenster 2",
     "Visualiseur suppl\u00E9mentaire 2", "Visor adicional 2", "Visualizzatore aggiuntivo 2", "Ekstra kortvindue 2",
     "Extra kortf\u00F6nster 2"}};
// Short mark shown by the list delegate for the main viewer; only its first follow label is set
// here.
const TLanguageStrings TextMain = {"M", "H", "H", "P", "P", "P", "H", "H"};

// Label and factor of one replay speed. The factor is the number of replay seconds that pass per
// real second, as TimerTick computes its step.
struct TSpeed {
    const char *Text;
    double Factor;
};
const TSpeed Speeds[] = {{"1s/0.25s", 0.25}, {"1s/0.5s", 0.5}, {"1s/1s", 1},      {"1s/5s", 5},
                         {"1s/10s", 10},     {"1s/30s", 30},   {"1s/1m", 60},     {"1s/5m", 300},
                         {"1s/10m", 600},    {"1s/30m", 1800}, {"1s/1h", 3600},   {"1s/2h", 7200},
                         {"1s/8h", 28800},   {"1s/16h", 57600}, {"1s/24h", 86400}, {"1s/48h", 172800},
                         {"1s/72h", 259200}};

// Unit code passed to UnitConvert as the unit of the speed that GetMotionAt returns.
constexpr int32_t UnitMetresPerSecond = 0x7800B;

}  // namespace

// The viewers are stored before BuildLayout, and the menu items are added after it, because
// AddTrackingViewer needs the popup menu that BuildLayout creates. The tracking button is hidden
// when no viewer was given. ApplySettings and UpdateTexts run last, once the list, labels and menu
// exist.
TFrameTrackReplay::TFrameTrackReplay(QDockWidget *panel, TMarivoNavEnv &env, TNavViewerControl *main,
                                     TNavViewerControl *extra1, TNavViewerControl *extra2)
    : TFrameScaled(panel), Env(env) {
    setObjectName(QStringLiteral("FrameTrackReplay"));
    FViewers[0] = main;
    FViewers[1] = extra1;
    FViewers[2] = extra2;
    FDayPalette = palette();
    BuildLayout();
    for (TNavViewerControl *v : {main, extra1, extra2})
        if (v) AddTrackingViewer(v);
    ButtonTracking->setVisible(!PopupMenuTracking->actions().isEmpty());
    // ChooseSpeed is already connected, so adding the first item to the empty combo makes it
    // current and sets FFactor. Index 2 then selects the "1s/1s" entry, factor 1.
    for (const TSpeed &s : Speeds) ComboBoxSpeed->addItem(QString::fromLatin1(s.Text), s.Factor);
    ComboBoxSpeed->setMaxVisibleItems(int(std::size(Speeds)));
    ComboBoxSpeed->setCurrentIndex(2);
    FillTrackList(nullptr);
    UpdateEnabled();
    ApplySettings();
    UpdateTexts();
}

void TFrameTrackReplay::BuildLayout() {
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(5, 5, 5, 5);
    FModel = new TTrackReplayModel(this);
    ListView = new QTreeView(this);
    ListView->setObjectName(QStringLiteral("ListView"));
    ListView->setRootIsDecorated(false);
    ListView->setUniformRowHeights(true);
    ListView->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView->setModel(FModel);
    FDelegate = new TTrackReplayDelegate(ListView, FAxis, FTime);
    ListView->setItemDelegate(FDelegate);
    QHeaderView *h = ListView->header();
    h->setStretchLastSection(false);
    // One width per column: the loop indexes this array up to ColCount, so it needs that many
    // entries. The time column then stretches to take the rest.
    const int widths[] = {150, 175, 55, 55, 60};
    for (int c = 0; c < TTrackReplayModel::ColCount; ++c) h->resizeSection(c, widths[c]);
    h->setSectionResizeMode(TTrackReplayModel::ColTime, QHeaderView::Stretch);
    // The viewport's mouse events drive the time picked in the time column; see eventFilter.
    ListView->viewport()->installEventFilter(this);
    // The selection keeps its colour while the list has no focus.
    QPalette pal = ListView->palette();
    for (auto role : {QPalette::Highlight, QPalette::HighlightedText})
        pal.setColor(QPalette::Inactive, role, pal.color(QPalette::Active, role));
    ListView->setPalette(pal);
    outer->addWidget(ListView, 1);
    // A new selection selects its track. If the replay time lies outside that track, it jumps to
    // the track's start, except while FillTrackList is filling or when the press was in the time
    // column.
    connect(ListView->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        const QModelIndexList rows = ListView->selectionModel()->selectedRows();
        const TTrackReplayNodeData *row = rows.isEmpty() ? nullptr : FModel->Row(rows.first().row());
        SelectTrack(row ? row->Track.get() : nullptr);
        // A press in the time column chose its own time.
        if (!FFilling && !FTimePressed) ReplaySelectedTrack();
    });

    // The check box and the replay's date and time share a line while it is wide enough for
    // both; in a narrower panel, or a language of longer words, the date and time take a line
    // of their own rather than being cut off.
    StateLine = new QGridLayout;
    // Column 1 stretches, so the date and time sit at the right edge when on the first row.
    StateLine->setColumnStretch(1, 1);
    CheckBoxDrawComplete = new QCheckBox(this);
    CheckBoxDrawComplete->setObjectName(QStringLiteral("CheckBoxDrawComplete"));
    CheckBoxDrawComplete->setChecked(true);
    connect(CheckBoxDrawComplete, &QCheckBox::clicked, this, [this] {
        if (OnDrawCompleteChange) OnDrawCompleteChange(this);
    });
    StateLine->addWidget(CheckBoxDrawComplete, 0, 0);
    PanelTimes = new QWidget(this);
    auto *times = new QHBoxLayout(PanelTimes);
    times->setContentsMargins(0, 0, 0, 0);
    LabelDate = new QLabel(PanelTimes);
    LabelDateValue = new QLabel(PanelTimes);
    LabelTime = new QLabel(PanelTimes);
    LabelTimeValue = new QLabel(PanelTimes);
    LabelDateValue->setObjectName(QStringLiteral("LabelDateValue"));
    LabelTimeValue->setObjectName(QStringLiteral("LabelTimeValue"));
    for (QLabel *l : {LabelDate, LabelDateValue, LabelTime, LabelTimeValue}) times->addWidget(l);
    StateLine->addWidget(PanelTimes, 0, 1, Qt::AlignRight);
    outer->addLayout(StateLine);

    // The slider covers 0 to SliderMax across FAxis. Code that moves it blocks its signals, so
    // only user moves reach TimeChangedByUser.
    TrackBarTime = new QSlider(Qt::Horizontal, this);
    TrackBarTime->setObjectName(QStringLiteral("TrackBarTime"));
    TrackBarTime->setRange(0, SliderMax);
    TrackBarTime->setPageStep(1);
    TrackBarTime->setTickPosition(QSlider::NoTicks);
    TrackBarTime->installEventFilter(this);
    connect(TrackBarTime, &QSlider::valueChanged, this,
            [this](int position) { TimeChangedByUser(SliderTime(FAxis, position)); });
    outer->addWidget(TrackBarTime);

    auto *buttons = new QHBoxLayout;
    const char *glyphs[] = {"|\u25C0", "\u25C0", "\u275A\u275A", "\u25B6", "\u25B6|"};
    const char *names[] = {"ButtonBegin", "ButtonBack", "ButtonPause", "ButtonForward", "ButtonEnd"};
    QPushButton **targets[] = {&ButtonBegin, &ButtonBack, &ButtonPause, &ButtonForward, &ButtonEnd};
    // The glyph, name and target arrays must stay in the same order, because the same index builds
    // each button.
    for (int i = 0; i < 5; ++i) {
        *targets[i] = new QPushButton(QString::fromUtf8(glyphs[i]), this);
        (*targets[i])->setObjectName(QString::fromLatin1(names[i]));
        (*targets[i])->setFixedSize(25, 25);
        buttons->addWidget(*targets[i]);
    }
    connect(ButtonBegin, &QPushButton::clicked, this, &TFrameTrackReplay::Begin);
    connect(ButtonBack, &QPushButton::clicked, this, &TFrameTrackReplay::Back);
    connect(ButtonPause, &QPushButton::clicked, this, &TFrameTrackReplay::Pause);
    connect(ButtonForward, &QPushButton::clicked, this, &TFrameTrackReplay::Forward);
    connect(ButtonEnd, &QPushButton::clicked, this, &TFrameTrackReplay::End);
    ComboBoxSpeed = new QComboBox(this);
    ComboBoxSpeed->setObjectName(QStringLiteral("ComboBoxSpeed"));
    connect(ComboBoxSpeed, &QComboBox::currentIndexChanged, this, &TFrameTrackReplay::ChooseSpeed);
    buttons->addWidget(ComboBoxSpeed);
    buttons->addStretch();
    ButtonTracking = new QToolButton(this);
    ButtonTracking->setObjectName(QStringLiteral("ButtonTracking"));
    ButtonTracking->setEnabled(false);
    PopupMenuTracking = new QMenu(this);
    // The check marks are refreshed from the viewers just before the menu opens below the button.
    connect(ButtonTracking, &QToolButton::clicked, this, [this] {
        CheckTrackingItems();
        PopupMenuTracking->popup(ButtonTracking->mapToGlobal(QPoint(0, ButtonTracking->height())));
    });
    buttons->addWidget(ButtonTracking);
    outer->addLayout(buttons);

    // Each tick advances the replay by a step derived from the interval and FFactor; see
    // TimerTick.
    Timer = new QTimer(this);
    Timer->setInterval(TimerInterval);
    connect(Timer, &QTimer::timeout, this, &TFrameTrackReplay::TimerTick);
}

// Each menu item carries its viewer pointer as data, read back by UpdateTexts and
// CheckTrackingItems. Its text is set in UpdateTexts.
void TFrameTrackReplay::AddTrackingViewer(TNavViewerControl *viewer) {
    QAction *item = PopupMenuTracking->addAction(QString());
    item->setCheckable(true);
    item->setData(QVariant::fromValue<void *>(viewer));
    connect(item, &QAction::triggered, this, [this, viewer] { TrackingItemClick(viewer); });
}

// Callers in this file pass only 0 to 2, the three viewers stored by the constructor.
TNavViewerControl *TFrameTrackReplay::Viewer(int i) const { return FViewers[i].data(); }

// Gives the buttons in order Begin, Back, Pause, Forward, End for 0 to 4, and null for any other
// index.
QPushButton *TFrameTrackReplay::Button(int i) const {
    QPushButton *const all[] = {ButtonBegin, ButtonBack, ButtonPause, ButtonForward, ButtonEnd};
    return i >= 0 && i < 5 ? all[i] : nullptr;
}

bool TFrameTrackReplay::Running() const { return Timer->isActive(); }

bool TFrameTrackReplay::GetDrawComplete() const { return CheckBoxDrawComplete->isChecked(); }

// The check box is set with its signals blocked. The callback then runs once, also when the state
// did not change.
void TFrameTrackReplay::SetDrawComplete(bool complete) {
    {
        const QSignalBlocker block(CheckBoxDrawComplete);
        CheckBoxDrawComplete->setChecked(complete);
    }
    if (OnDrawCompleteChange) OnDrawCompleteChange(this);
}

// The viewer index is clamped to 0..2 to pick the menu text, and an item with no viewer gets the
// main viewer's name. The state line is refitted last, because the new texts change its widths.
void TFrameTrackReplay::UpdateTexts() {
    ButtonTracking->setText(LanguageText(TextTrackIn));
    CheckBoxDrawComplete->setText(LanguageText(TextComplete));
    LabelTime->setText(QStringLiteral("  ") + LanguageText(TextTime) + QStringLiteral(":  "));
    LabelDate->setText(LanguageText(TextDate) + QStringLiteral(":  "));
    for (QAction *item : PopupMenuTracking->actions()) {
        auto *viewer = static_cast<TNavViewerControl *>(item->data().value<void *>());
        const int index = viewer ? std::clamp(int(viewer->GetViewerIndex()), 0, 2) : 0;
        item->setText(LanguageText(TextViewers[index]));
    }
    FDelegate->FollowLabels[0] = LanguageText(TextMain);
    FModel->LanguageChanged();
    ListView->viewport()->update();
    FitStateLine();
}

// For example, with digits 7 px wide, ". km/h" 35 px and a focus margin of 2, the speed column
// gets 28 + 35 + 6 = 69 px. Neither column drops below its design width of 55.
void TFrameTrackReplay::ApplySettings() {
    FUTCOffset = Env.GetUTCOffset();
    FUnitSpeed = Env.UnitSpeed;
    // The design widths hold a speed and a course in the design's narrow font; the value is
    // centred, so in a wider font its leading digit would be cut and 48.3 read as 8.3.
    const QFontMetrics fm(ListView->font());
    int digit = 0;
    for (char d = '0'; d <= '9'; ++d) digit = std::max(digit, fm.horizontalAdvance(QLatin1Char(d)));
    const int pad = 2 * ListView->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, ListView) + 2;
    QHeaderView *h = ListView->header();
    const int speed = 4 * digit + fm.horizontalAdvance(QStringLiteral(". ") + UnitToStr(FUnitSpeed)) + pad;
    const int course = 4 * digit + fm.horizontalAdvance(QStringLiteral(".\u00B0")) + pad;
    h->resizeSection(TTrackReplayModel::ColSOG, std::max(55, speed));
    h->resizeSection(TTrackReplayModel::ColCOG, std::max(55, course));
    UpdateRowValues();
    UpdateTimeLabels();
}

// The night palette is always derived from the day palette saved in the constructor, so switching
// back and forth never converts already converted colours.
void TFrameTrackReplay::NightChanged() {
    const bool night = NightScreen() && NightScreen()->IsActive();
    setPalette(night ? NightScreenPalette(NightScreen(), FDayPalette) : FDayPalette);
    FDelegate->NightChanged();
    ListView->viewport()->update();
}

// A non-null list is refilled. A null one only empties the rows with the selection signals
// blocked, so the selection handler does not run on rows about to vanish.
void TFrameTrackReplay::SetTrackList(INavTrackList *list) {
    if (list) {
        FillTrackList(list);
        return;
    }
    // Only the tracks are let go of (their owner may free them next); the axis and the time
    // stay for the list that comes after.
    FTrack = nullptr;
    {
        const QSignalBlocker block(ListView->selectionModel());
        FModel->SetRows({});
    }
    UpdateEnabled();
}

// The list is read from its last item to its first, so the rows are in reverse order, and tracks
// without times are left out. FFilling keeps the selection handler, triggered by selecting row 0,
// from moving the time. The explicit row update and slider set are needed because ApplyReplayTime
// returns early when the time did not change.
void TFrameTrackReplay::FillTrackList(INavTrackList *list) {
    FTrack = nullptr;
    std::vector<TTrackReplayNodeData> rows;
    for (int32_t i = list ? list->GetCount() - 1 : -1; i >= 0; --i)
        if (auto *track = dynamic_cast<INavTrack *>(list->GetItem(i)); track && track->HasTimes())
            rows.emplace_back().Track = track;
    {
        const QSignalBlocker block(ListView->selectionModel());
        FModel->SetRows(std::move(rows));
    }
    FFilling = true;
    if (FModel->rowCount() > 0)
        ListView->setCurrentIndex(FModel->index(0, 0));
    else
        SelectTrack(nullptr);
    FFilling = false;
    FAxis = AxisOf(list, NowUTC());
    // The time the panel was made at lies before every track recorded since; the axis would
    // put it at the earliest track while the newest one is selected.
    ApplyReplayTime(Clamp(FAxis, !FTimeChosen && FTrack ? FTrack->GetStartTime() : FTime));
    // The new rows have no speed and course yet, also where the time stayed.
    UpdateRowValues();
    {
        // The slider follows the new axis also when the time stayed.
        const QSignalBlocker block(TrackBarTime);
        TrackBarTime->setValue(SliderPosition(FAxis, FTime));
    }
    UpdateEnabled();
    UpdateFollowFlags();
}

// The list's current row is synced with selection signals blocked, so the selection handler is not
// re-entered. The follow flags are refreshed even when the track did not change.
void TFrameTrackReplay::SelectTrack(INavTrack *track) {
    if (track != FTrack) {
        FTrack = track;
        const int row = FModel->RowOf(track);
        if (row >= 0 && ListView->currentIndex().row() != row) {
            const QSignalBlocker block(ListView->selectionModel());
            ListView->setCurrentIndex(FModel->index(row, 0));
        }
        UpdateTimeLabels();
    }
    UpdateFollowFlags();
}

// Marks the time as chosen, so a later FillTrackList keeps it instead of moving to the selected
// track's start.
void TFrameTrackReplay::SetReplayTime(TDateTime time) {
    FTimeChosen = true;
    ApplyReplayTime(time);
}

// Jumps to the track's start only when the replay time lies outside the track. For a track from
// 10:00 to 12:00, a time of 09:00 becomes 10:00, while 11:00 stays.
void TFrameTrackReplay::ReplaySelectedTrack() {
    if (FTrack && FTrack->HasTimes() && (FTime < FTrack->GetStartTime() || FTime > FTrack->GetEndTime()))
        SetReplayTime(FTrack->GetStartTime());
}

// An unchanged time refreshes only the labels and fires no callback. Otherwise the time is clamped
// to the axis, and the slider follows with its signals blocked so that TimeChangedByUser does not
// fire again.
void TFrameTrackReplay::ApplyReplayTime(TDateTime time) {
    if (time == FTime) {
        UpdateTimeLabels();
        return;
    }
    FTime = Clamp(FAxis, time);
    {
        const QSignalBlocker block(TrackBarTime);
        TrackBarTime->setValue(SliderPosition(FAxis, FTime));
    }
    if (OnReplayTimeChange) OnReplayTimeChange(this);
    UpdateRowValues();
    UpdateTimeLabels();
}

// The slider already stands where the user put it, so it is not set back.
void TFrameTrackReplay::TimeChangedByUser(TDateTime time) {
    FTimeChosen = true;
    FTime = Clamp(FAxis, time);
    if (OnReplayTimeChange) OnReplayTimeChange(this);
    UpdateRowValues();
    UpdateTimeLabels();
}

void TFrameTrackReplay::Begin() { SetReplayTime(FAxis.Start); }
void TFrameTrackReplay::End() { SetReplayTime(FAxis.End); }

// QTimer::start restarts a running timer, so switching direction keeps the replay running.
void TFrameTrackReplay::Forward() {
    FDirection = 1.0;
    Timer->start();
}

void TFrameTrackReplay::Back() {
    FDirection = -1.0;
    Timer->start();
}

// The callback runs once more on stop, so listeners see the final paused time.
void TFrameTrackReplay::Pause() {
    if (Timer->isActive()) {
        Timer->stop();
        if (OnReplayTimeChange) OnReplayTimeChange(this);
    } else {
        Timer->start();
    }
}

// The step in days equals FFactor seconds per real second spread over the ticks in a second. With
// a 250 ms interval and factor 60, each tick adds 60 / (4 * 86400) day, which is 15 s. At an end,
// the clamped time stays put; the timer keeps ticking, and each tick reports the same time.
void TFrameTrackReplay::TimerTick() {
    const double step = FDirection * FFactor / ((1000.0 / Timer->interval()) * 86400.0);
    const TDateTime next = FTime + step;
    // At either end the clock keeps running and keeps reporting the end.
    if (Clamp(FAxis, next) == FTime) {
        if (OnReplayTimeChange) OnReplayTimeChange(this);
        UpdateTimeLabels();
        return;
    }
    SetReplayTime(next);
}

// An index of -1 comes from an emptied combo and leaves the factor unchanged.
void TFrameTrackReplay::ChooseSpeed(int index) {
    if (index >= 0) FFactor = ComboBoxSpeed->itemData(index).toDouble();
}

void TFrameTrackReplay::UpdateEnabled() {
    const bool rows = FModel->rowCount() > 0;
    for (QWidget *w : std::initializer_list<QWidget *>{LabelDate, LabelDateValue, LabelTime, LabelTimeValue,
                                                       TrackBarTime, ButtonBegin, ButtonBack, ButtonPause,
                                                       ButtonForward, ButtonEnd, ListView})
        w->setEnabled(rows);
}

// Speed and course are filled only for tracks whose span contains the replay time; the others show
// dashes. The course is turned from radians to degrees, so 1.5708 reads as 90.0°.
void TFrameTrackReplay::UpdateRowValues() {
    const QString unit = UnitToStr(FUnitSpeed);
    for (TTrackReplayNodeData &row : FModel->Rows()) {
        INavTrack *t = row.Track;
        if (t && t->GetStartTime() <= FTime && FTime <= t->GetEndTime()) {
            float speed = 0.0f, course = 0.0f;
            t->GetMotionAt(FTime, speed, course);
            const double shown = UnitConvert(speed, UnitMetresPerSecond, FUnitSpeed);
            row.Speed = FloatToStrFixed(shown, 15, 1, LocaleFormatSettings()) + QLatin1Char(' ') + unit;
            row.Course = FloatToStrFixed(ReduceAngle0F(course) * 180.0 / std::numbers::pi, 15, 1,
                                         LocaleFormatSettings()) +
                         QStringLiteral("\u00B0");
        } else {
            row.Speed = QStringLiteral("--- ") + unit;
            row.Course = QStringLiteral("---\u00B0");
        }
    }
    FModel->RowsChanged();
    ListView->viewport()->update();
}

// The time and date show only for a selected track with at least two points. FUTCOffset counts
// minutes, so 120 adds 120/1440 of a day, two hours. The tracking button is enabled under the same
// condition.
void TFrameTrackReplay::UpdateTimeLabels() {
    const bool shown = FTrack && FTrack->GetPointCount() > 1;
    if (shown) {
        const TDateTime local = FTime + FUTCOffset / 1440.0;
        LabelTimeValue->setText(FormatDateTime(QStringLiteral("tt"), 1, local) + QStringLiteral(" (UTC") +
                                OffsetText(FUTCOffset) + QLatin1Char(')'));
        LabelDateValue->setText(FormatDateTime(QStringLiteral("dddddd"), 1, local));
    } else {
        LabelTimeValue->setText(QStringLiteral("---"));
        LabelDateValue->setText(QStringLiteral("---"));
    }
    ButtonTracking->setEnabled(shown);
    FitStateLine();
}

// The date and time stay on row 0 when the check box, a 12 px gap and the date and time fit within
// the margins. Otherwise they go to row 1 across both columns. PanelTimes is moved only when its
// row differs from the wanted placement.
void TFrameTrackReplay::FitStateLine() {
    constexpr int Gap = 12;
    const QMargins margins = layout()->contentsMargins();
    const int room = width() - margins.left() - margins.right();
    const bool oneLine = CheckBoxDrawComplete->sizeHint().width() + Gap + PanelTimes->sizeHint().width() <= room;
    int row = 0, column = 0, rows = 0, columns = 0;
    StateLine->getItemPosition(StateLine->indexOf(PanelTimes), &row, &column, &rows, &columns);
    if ((row == 0) == oneLine) return;
    StateLine->removeWidget(PanelTimes);
    if (oneLine)
        StateLine->addWidget(PanelTimes, 0, 1, Qt::AlignRight);
    else
        StateLine->addWidget(PanelTimes, 1, 0, 1, 2, Qt::AlignRight);
}

// A new width may change whether the state line fits on one row.
void TFrameTrackReplay::resizeEvent(QResizeEvent *event) {
    TFrameScaled::resizeEvent(event);
    FitStateLine();
}

QString TFrameTrackReplay::DateText() const { return LabelDateValue->text(); }
QString TFrameTrackReplay::TimeText() const { return LabelTimeValue->text(); }

// Checks exactly the viewers that are replaying the selected track.
void TFrameTrackReplay::CheckTrackingItems() {
    for (QAction *item : PopupMenuTracking->actions()) {
        auto *viewer = static_cast<TNavViewerControl *>(item->data().value<void *>());
        item->setChecked(viewer && FTrack && viewer->GetReplayTrack() == FTrack);
    }
}

// The time is handed to the viewer before the track, and the follow marks are then recomputed.
void TFrameTrackReplay::TrackingItemClick(TNavViewerControl *viewer) {
    if (!viewer) return;
    viewer->SetReplayTime(FTime);
    viewer->SetReplayTrack(FTrack);
    UpdateFollowFlags();
}

// Bit i is set for viewer i when tracking is enabled and it replays this row's track. The main
// viewer and the second extra viewer give 0b101, which is 5.
void TFrameTrackReplay::UpdateFollowFlags() {
    for (TTrackReplayNodeData &row : FModel->Rows()) {
        row.Follow = 0;
        for (int i = 0; i < 3; ++i) {
            TNavViewerControl *v = Viewer(i);
            if (row.Track && v && v->GetTrackingEnabled() && v->GetReplayTrack() == row.Track)
                row.Follow |= uint16_t(1u << i);
        }
    }
    FModel->RowsChanged();
    ListView->viewport()->update();
}

// The time column's rectangle in viewport coordinates, full viewport height.
QRect TFrameTrackReplay::TimeColumn() const {
    const QHeaderView *h = ListView->header();
    return QRect(h->sectionViewportPosition(TTrackReplayModel::ColTime), 0, h->sectionSize(TTrackReplayModel::ColTime),
                 ListView->viewport()->height());
}

// ColumnTime maps the x position inside the time column to a time on the axis. Outside the column
// it fails, and the replay time stays.
bool TFrameTrackReplay::MouseInList(QEvent *event) {
    auto *m = static_cast<QMouseEvent *>(event);
    const QRect column = TimeColumn();
    TDateTime t = 0.0;
    if (!ColumnTime(FAxis, int(m->position().x()), column.left(), column.width(), t)) return false;
    SetReplayTime(t);
    return true;
}

// A slider click maps the x position over the slider's full width straight to a value. The event
// still goes on to the base class. In the list viewport, a plain left press pauses the timer for
// the drag and remembers whether it ran, and the release restarts it. FTimePressed tells the
// selection handler that the press already chose a time. All events are passed on, so list
// selection still works.
bool TFrameTrackReplay::eventFilter(QObject *watched, QEvent *event) {
    if (watched == TrackBarTime && event->type() == QEvent::MouseButtonPress) {
        // A click puts the slider where it was clicked, not one page further.
        auto *m = static_cast<QMouseEvent *>(event);
        if (m->button() == Qt::LeftButton && TrackBarTime->isEnabled()) {
            const int span = TrackBarTime->width();
            TrackBarTime->setValue(QStyle::sliderValueFromPosition(0, SliderMax, int(m->position().x()), span));
        }
    }
    const QEvent::Type type = event->type();
    if (watched != ListView->viewport() ||
        (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease))
        return TFrameScaled::eventFilter(watched, event);
    auto *m = static_cast<QMouseEvent *>(event);
    switch (type) {
    case QEvent::MouseButtonPress:
        if (m->button() == Qt::LeftButton && m->buttons() == Qt::LeftButton && m->modifiers() == Qt::NoModifier) {
            FSavedTimer = Timer->isActive();
            FDragging = true;
            Timer->stop();
            FTimePressed = MouseInList(event);
        }
        break;
    case QEvent::MouseMove:
        if (FDragging && m->buttons() == Qt::LeftButton) MouseInList(event);
        break;
    case QEvent::MouseButtonRelease:
        if (FDragging && m->button() == Qt::LeftButton) {
            FDragging = false;
            FTimePressed = false;
            if (FSavedTimer) Timer->start();
        }
        break;
    default: break;
    }
    return TFrameScaled::eventFilter(watched, event);
}
