#include "shell/MarivoActionImages.h"

#include "base/graphics/KvNightScreen.h"
#include "base/kvlib/KvProgInfo.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>
#include <QTextStream>

namespace {

QImage RenderDay(QSvgRenderer &renderer, const QSize &pixels) {
    if (pixels.isEmpty()) return QImage();
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
    return image;
}

// The night screen's conversion when night mode is on.
QImage AsShownNow(QImage image) {
    INightScreen *ns = NightScreen();
    if (ns && ns->IsActive()) NightScreenConvertBitmap(ns, image);
    return image;
}

// Greyed from the day picture and converted after, so that by night a disabled command is
// red like the rest of the screen, not grey; half transparent, because once recoloured the
// style's grey alone stands too close to the enabled pictures.
QImage Disabled(const QImage &day) {
    QImage grey = day;
    if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance())) {
        QStyleOption option;
        option.palette = QApplication::palette();
        grey = app->style()->generatedIconPixmap(QIcon::Disabled, QPixmap::fromImage(day), &option).toImage();
    }
    QImage out(day.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setOpacity(0.5);
    painter.drawImage(0, 0, grey);
    return out;
}

// Drawn anew on every request, so a change of night mode shows at the next repaint without
// any list to rebuild; the drawings are a few paths each.
class TActionIconEngine final : public QIconEngine {
public:
    explicit TActionIconEngine(std::shared_ptr<QSvgRenderer> renderer)
        : FRenderer(std::move(renderer)) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override {
        const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        QPixmap pm = pixmap((QSizeF(rect.size()) * dpr).toSize(), mode, state);
        pm.setDevicePixelRatio(dpr);
        painter->drawPixmap(rect, pm);
    }

    // size is in device pixels: QIcon multiplies the device pixel ratio in before it asks.
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State) override {
        QImage image = RenderDay(*FRenderer, size);
        if (mode == QIcon::Disabled && !image.isNull()) image = Disabled(image);
        return QPixmap::fromImage(AsShownNow(std::move(image)));
    }

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override { return size; }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        return {QSize(ActionImageMenuSize, ActionImageMenuSize),
                QSize(ActionImageToolbarSize, ActionImageToolbarSize)};
    }

    QIconEngine *clone() const override { return new TActionIconEngine(FRenderer); }
    QString key() const override { return QStringLiteral("MarivoActionImage"); }

private:
    std::shared_ptr<QSvgRenderer> FRenderer;
};

}  // namespace

QString ActionImagesFolder() {
    return QDir(ProgInfoGetProgDir()).filePath(QStringLiteral("Images/actions"));
}

TActionImageList::TActionImageList() = default;
TActionImageList::~TActionImageList() = default;

int TActionImageList::Load(const QString &folder) {
    FPictures.clear();
    const QDir dir(folder);
    QFile file(dir.filePath(QStringLiteral("index.txt")));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return 0;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine().section(QLatin1Char('#'), 0, 0).trimmed();
        const QStringList parts = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (parts.size() != 2) continue;
        bool ok = false;
        const int index = parts[0].toInt(&ok);
        if (!ok || index < 0) continue;
        auto renderer = std::make_shared<QSvgRenderer>(dir.filePath(parts[1]));
        if (renderer->isValid()) FPictures[index] = std::move(renderer);
    }
    return int(FPictures.size());
}

bool TActionImageList::Has(int index) const {
    return FPictures.count(index) != 0;
}

QList<int> TActionImageList::Indices() const {
    QList<int> out;
    for (const auto &p : FPictures) out.append(p.first);
    return out;
}

QIcon TActionImageList::Icon(int index) const {
    const auto it = FPictures.find(index);
    return it == FPictures.end() ? QIcon() : QIcon(new TActionIconEngine(it->second));
}

QImage TActionImageList::Image(int index, int size, qreal dpr) const {
    const auto it = FPictures.find(index);
    if (it == FPictures.end()) return QImage();
    const int pixels = qRound(size * dpr);
    QImage image = AsShownNow(RenderDay(*it->second, QSize(pixels, pixels)));
    image.setDevicePixelRatio(dpr);
    return image;
}
