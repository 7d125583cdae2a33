/*
 * Builds and drives the start-up splash. A fixed picture is painted once into a core-library
 * 32-bit surface, together with the version and notice labels. The background under the status
 * line is saved, so each Redraw can restore it before drawing the new status text and the progress
 * bar over it. ShowSplash creates the single instance kept in GSplash, registers the text and
 * progress routines with SetStartUpReport, and pumps events until the window is exposed.
 * CloseSplash waits out the minimum display time and deletes the splash, and the destructor clears
 * GSplash. Time and waiting go through replaceable hooks, and an application-wide event filter
 * hides the splash while dialogs are shown.
 */
#include "shell/FrmSplash.h"

#include "base/graphics/KvGraphics.h"
#include "base/kvlib/KvExceptions.h"
#include "base/kvlib/KvProgInfo.h"
#include "base/strings/KvStrUtils.h"
#include "base/texts/KvLanguage.h"

#include <KvLibNav6/KvLib.h>

#include <QDate>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr int SplashWidth = 450, SplashHeight = 300;
constexpr uint32_t TrackColour = 0xFFC0C0C0u;
constexpr uint32_t FillColour = 0xFF5F7596u;
constexpr uint32_t TextColour = 0xFFFFFFFFu;
// Upper bound for ShowSplash's wait for the window to be exposed; after it the splash is repainted
// whether mapped or not.
constexpr int ExposeWaitMs = 1000;

const TLanguageStrings SNotice = {
    "\u00A9 %1 Korvane Software. All rights reserved.",
    /*nl*/ "\u00A9 %1 Korvane Software. Alle rechten voorbehouden.",
    /*de*/ "\u00A9 %1 Korvane Software. Alle Rechte vorbehalten.",
    /*fr*/ "\u00A9 %1 Korvane Software. Tous droits r\u00E9serv\u00E9s.",
    /*es*/ "",
    /*it*/ "\u00A9 %1 Korvane Software. Tutti i diritti riservati.",
    /*da*/ "\u00A9 %1 Korvane Software. Alle rettigheder forbeholdes.",
    /*sv*/ "\u00A9 %1 Korvane Software. Alla r\u00E4ttigheter f\u00F6rbeh\u00E5llna."};

// The one live splash; the progress procedure compares its data against it, so a call arriving
// after CloseSplash finds nullptr and does nothing.
TFormSplash *GSplash = nullptr;

// Function-local statics, so the hooks exist on first use whatever the order of static
// initialisation.
TSplashClock &Clock() {
    static TSplashClock clock;
    return clock;
}

TSplashWait &Wait() {
    static TSplashWait wait;
    return wait;
}

// A test clock wins when set; otherwise a monotonic timer started on the first call, so values are
// only meaningful as differences between calls.
int64_t NowMs() {
    if (Clock()) return Clock()();
    static QElapsedTimer timer;
    if (!timer.isValid()) timer.start();
    return timer.elapsed();
}

// The event loop runs while waiting: the splash, the main window and the signal
// notifiers all keep being served.
void WaitWithEvents(int ms) {
    // A test wait replaces the nested event loop entirely.
    if (Wait()) {
        Wait()(ms);
        return;
    }
    QEventLoop loop;
    // The single-shot timer quits the local loop after ms, and exec() dispatches events until
    // then.
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// QRect's right and bottom are inclusive, while TRect is used as exclusive (DrawLabel loops y <
// Bottom), e.g. a label at left 20, width 414 gives Left 20, Right 434.
TRect ToRect(const QRect &r) {
    return TRect{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
}

// Our picture: a rounded night-blue card with a compass rose, the program's name and a
// band of waves; transparent outside the rounded corners.
QImage BackgroundPicture() {
    QImage image(SplashWidth, SplashHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    // The half-pixel inset keeps the antialiased outline inside the image.
    card.addRoundedRect(QRectF(0.5, 0.5, SplashWidth - 1, SplashHeight - 1), 18, 18);
    QLinearGradient sky(0, 0, 0, SplashHeight);
    sky.setColorAt(0.0, QColor(0x0B, 0x25, 0x45));
    sky.setColorAt(1.0, QColor(0x13, 0x3C, 0x6E));
    p.fillPath(card, sky);
    // Clipping keeps the waves inside the rounded corners.
    p.setClipPath(card);
    for (int band = 0; band < 3; ++band) {
        QPainterPath wave;
        // Three translucent bands 14 px apart from y 200, each shifted 40 px in phase and more
        // opaque (alpha 40, 65, 90), filled down to the bottom edge.
        const double base = 200 + band * 14;
        wave.moveTo(0, base);
        for (int x = 0; x <= SplashWidth; x += 5)
            wave.lineTo(x, base + 6 * std::sin((x + band * 40) / 32.0));
        wave.lineTo(SplashWidth, SplashHeight);
        wave.lineTo(0, SplashHeight);
        wave.closeSubpath();
        p.fillPath(wave, QColor(0x5F, 0x95, 0xC6, 40 + band * 25));
    }
    const QPointF centre(88, 104);
    p.setPen(QPen(QColor(255, 255, 255, 170), 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, 46, 46);
    p.setPen(QPen(QColor(255, 255, 255, 90), 1));
    p.drawEllipse(centre, 36, 36);
    QPolygonF north, south;
    north << centre + QPointF(0, -52) << centre + QPointF(9, 0) << centre + QPointF(-9, 0);
    south << centre + QPointF(0, 52) << centre + QPointF(9, 0) << centre + QPointF(-9, 0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xE8, 0x4A, 0x3C));
    p.drawPolygon(north);
    p.setBrush(QColor(255, 255, 255, 200));
    p.drawPolygon(south);
    p.setPen(QColor(255, 255, 255, 200));
    for (int i = 0; i < 4; ++i) {
        // Four ticks at 45°, 135°, 225° and 315°, from radius 30 to 44 around the rose.
        const double a = i * std::numbers::pi / 2 + std::numbers::pi / 4;
        p.drawLine(centre + QPointF(30 * std::cos(a), 30 * std::sin(a)),
                   centre + QPointF(44 * std::cos(a), 44 * std::sin(a)));
    }
    QFont title(QStringLiteral("DejaVu Sans"));
    title.setPixelSize(46);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRect(158, 56, 280, 56), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Marivo"));
    QFont edition = title;
    edition.setPixelSize(24);
    edition.setBold(false);
    p.setFont(edition);
    p.setPen(QColor(0x9F, 0xD3, 0xF0));
    p.drawText(QRect(162, 112, 280, 30), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Ostrel"));
    return image;
}

// Plain-procedure form for the core library: the data pointer is acted on only while it is still
// the current splash, and any exception is reported here, so none propagates back into the calling
// library code.
void SplashProgressProc(void *data, int32_t position, int32_t maximum, int32_t stage) {
    try {
        auto *splash = static_cast<TFormSplash *>(data);
        if (splash && splash == GSplash) splash->Progress(position, maximum, stage);
    } catch (...) {
        ReportCurrentException();
    }
}

// The labels only carry font, geometry and text; they stay hidden because DrawLabel renders them
// into the surface.
QLabel *MakeLabel(QWidget *parent, const QRect &geometry, int pixelSize, bool bold) {
    auto *label = new QLabel(parent);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    label->setFont(f);
    label->setGeometry(geometry);
    label->hide();
    return label;
}

}  // namespace

TFormSplash::TFormSplash(int minimumMs)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      LabelVersion(MakeLabel(this, QRect(162, 146, 260, 18), 13, true)),
      LabelNotice(MakeLabel(this, QRect(20, 282, 414, 14), 10, false)),
      LabelStatus(MakeLabel(this, QRect(20, 252, 414, 18), 11, false)), FMinimumMs(minimumMs),
      FCreatedAt(NowMs()) {
    // The translucent background lets the transparent corners of the picture show through.
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(SplashWidth, SplashHeight);
    // Centred on the primary screen; without one it keeps its default position.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    LabelStatus->setText(QStringLiteral(" "));
    LabelVersion->setText(QStringLiteral("v") + VersionToStr(ProgInfoGetVersion(), 4));
    // The version date is a day count from a fixed epoch; floor drops the fraction of a day, and
    // only the year goes into the notice.
    const QDate versionDate =
        QDate(1899, 12, 30).addDays(qint64(std::floor(GetProgInfo()->GetVersionDate())));
    LabelNotice->setText(LanguageText(SNotice).arg(versionDate.toString(QStringLiteral("yyyy"))));
    // BuildSurface must run before Redraw, which needs FSurface and FSavedStatus.
    BuildSurface();
    Redraw();
    // Installed on the application, so Show and Hide of dialogs anywhere pass through eventFilter.
    QCoreApplication::instance()->installEventFilter(this);
}

TFormSplash::~TFormSplash() {
    // Clears the global only when it refers to this object.
    if (GSplash == this) GSplash = nullptr;
}

void TFormSplash::DrawLabel(QLabel *label, int flags) {
    const QFont font = label->font();
    const TRect r = ToRect(label->geometry());
    Bmp32DrawTextRect(FSurface.get(), label->text(), r, flags, int32_t(TextColour), 0, 0, &font);
    // The label's rectangle is opaque, also where the picture below is not.
    for (int y = r.Top; y < r.Bottom; ++y) {
        // Rows the surface does not return are skipped.
        uint8_t *row = FSurface->GetRow(y);
        if (!row) continue;
        for (int x = r.Left; x < r.Right; ++x) row[4 * x + 3] = 255;
    }
}

// Version and notice are drawn once; the status area is copied before any status text is drawn, so
// FSavedStatus holds the clean background under it.
void TFormSplash::BuildSurface() {
    FSurface.reset(Bmp32Create(SplashWidth, SplashHeight, 1));
    Bmp32FromImage(FSurface.get(), BackgroundPicture());
    DrawLabel(LabelVersion, 0);
    DrawLabel(LabelNotice, 0);
    FSavedStatus = Bmp32ToImage(FSurface.get()).copy(LabelStatus->geometry());
}

void TFormSplash::Redraw() {
    {
        auto *p = static_cast<QPainter *>(FSurface->GetDC());
        p->save();
        // Source composition overwrites colour and alpha, so the previous status text is erased
        // rather than blended over.
        p->setCompositionMode(QPainter::CompositionMode_Source);
        p->drawImage(LabelStatus->geometry().topLeft(), FSavedStatus);
        p->restore();
    }
    LabelStatus->setText(StatusText());
    DrawLabel(LabelStatus, 2 | 4);  // right, vertically centred
    // The whole track is drawn first, then the filled part from Track.Left to FFillEnd over it;
    // nothing is filled while the end sits at the left edge.
    FSurface->FillRect(Track, TrackColour, TrackColour, 0, 1.0f);
    if (FFillEnd > Track.Left)
        FSurface->FillRect(TRectD{Track.Left, Track.Top, FFillEnd, Track.Bottom}, FillColour,
                           FillColour, 0, 1.0f);
    ++FRedraws;
    // The start runs on this thread and keeps the event loop waiting: a redraw must reach
    // the screen now, step by step, not once the loop runs again.
    if (windowHandle() && windowHandle()->isExposed())
        repaint();
    else
        update();
}

// The detail is shown only in a non-zero stage and only when not empty; stage 0, or an empty
// detail, gives the main text.
QString TFormSplash::StatusText() const {
    return FStage != 0 && !FDetail.isEmpty() ? FDetail : FText;
}

QImage TFormSplash::Picture() const {
    return Bmp32ToImage(FSurface.get());
}

void TFormSplash::SetText(const QString &text, const QString &detail) {
    FText = text;
    FDetail = detail;
    FStage = 0;
    Redraw();
}

void TFormSplash::Progress(int32_t position, int32_t maximum, int32_t stage) {
    // Example: position 50 of 200 gives 19.5 + 415 × 0.25 = 123.25; a negative position clamps to
    // the left edge, one beyond maximum to the right edge.
    double end = Track.Left;
    if (maximum != 0)
        end = Track.Left + (Track.Right - Track.Left) * double(position) / double(maximum);
    end = std::clamp(end, Track.Left, Track.Right);
    // Moving from 123.25 to 123.9 stays in pixel 123 and, with the same stage, skips the redraw;
    // FFillEnd is still updated, so the next redraw uses it.
    const bool moved = std::floor(end) != std::floor(FFillEnd);
    FFillEnd = end;
    if (!moved && stage == FStage) return;
    FStage = stage;
    Redraw();
}

void TFormSplash::paintEvent(QPaintEvent *) {
    QPainter p(this);
    // Source mode copies the surface's alpha to the window as is, so the corners stay transparent.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    FSurface->DrawTo(&p, TRect{0, 0, SplashWidth, SplashHeight},
                     TRect{0, 0, SplashWidth, SplashHeight});
}

void TFormSplash::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // Each show, including the one after the last dialog closes, draws the current state anew.
    Redraw();
}

bool TFormSplash::eventFilter(QObject *watched, QEvent *event) {
    const QEvent::Type type = event->type();
    // Only Show and Hide of top-level dialogs matter, and the filter always returns false, so no
    // event is consumed.
    if (type != QEvent::Show && type != QEvent::Hide) return false;
    auto *dialog = qobject_cast<QDialog *>(watched);
    if (!dialog || !dialog->isWindow()) return false;
    FDialogsOpen.removeAll(nullptr);  // dialogs destroyed while shown
    if (type == QEvent::Show) {
        // Listed once, so a repeated Show needs only one Hide.
        if (!FDialogsOpen.contains(dialog)) FDialogsOpen << dialog;
        hide();
    } else if (FDialogsOpen.removeAll(dialog) > 0 && FDialogsOpen.isEmpty()) {
        show();
    }
    return false;
}

void ShowSplash(int minimumMs) {
    // A second call while a splash exists is ignored, minimumMs included.
    if (GSplash) return;
    GSplash = new TFormSplash(minimumMs);
    SetStartUpReport({SplashText, SplashProgressCallback});
    GSplash->show();
    // A window manager maps the splash after a round trip of its own; until then nothing can
    // be painted, and the start that follows leaves the loop no time for it.
    QElapsedTimer waited;
    waited.start();
    // Pumps events without user input, sleeping 2 ms per round, until the window is exposed or
    // ExposeWaitMs has passed.
    while (!(GSplash->windowHandle() && GSplash->windowHandle()->isExposed()) && waited.elapsed() < ExposeWaitMs) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QThread::msleep(2);
    }
    // repaint paints synchronously, before the start continues.
    GSplash->repaint();
}

void SplashText(const QString &text, const QString &detail) {
    if (GSplash) GSplash->SetText(text, detail);
}

void SplashProgress(int32_t position, int32_t maximum, int32_t stage) {
    if (GSplash) GSplash->Progress(position, maximum, stage);
}

TSplashProgressCallback SplashProgressCallback() {
    if (!GSplash) return {};
    return {&SplashProgressProc, GSplash};
}

void CloseSplash() {
    if (!GSplash) return;
    // Example: minimum 2000 ms, created at 500, now 1700, so remaining is 800 ms; zero or less
    // closes at once.
    const int64_t remaining = GSplash->MinimumMs() - (NowMs() - GSplash->CreatedAtMs());
    if (remaining > 0) WaitWithEvents(int(remaining));
    delete GSplash;  // the destructor forgets it
}

TFormSplash *Splash() {
    return GSplash;
}

TSplashClock SetSplashClock(TSplashClock clock) {
    // Each setter returns the previous hook so a test can restore it; an empty function goes back
    // to the built-in behaviour.
    TSplashClock previous = std::move(Clock());
    Clock() = std::move(clock);
    return previous;
}

TSplashWait SetSplashWait(TSplashWait wait) {
    TSplashWait previous = std::move(Wait());
    Wait() = std::move(wait);
    return previous;
}
