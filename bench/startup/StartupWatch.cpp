#include "StartupWatch.h"

#include <QFile>
#include <QRegion>
#include <QTextStream>

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <unistd.h>

namespace startupbench {

double SinceProcessStartMs() {
    QFile file(QStringLiteral("/proc/self/stat"));
    if (!file.open(QIODevice::ReadOnly)) return NAN;
    const QByteArray stat = file.readAll();
    // The fields after the program name, which may hold blanks; the start time is field 22.
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    timespec now{};
    if (fields.size() < 20 || clock_gettime(CLOCK_BOOTTIME, &now) != 0) return NAN;
    const double startS = fields[19].toDouble() / double(sysconf(_SC_CLK_TCK));
    return (double(now.tv_sec) + double(now.tv_nsec) / 1e9 - startS) * 1000.0;
}

double ResidentMB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return NAN;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return NAN;
}

void Print(const char *tag, double value) {
    QTextStream(stdout) << tag << ' ' << QString::number(value, 'f', 1) << Qt::endl;
}

namespace {

constexpr auto PollInterval = std::chrono::milliseconds(10);

template <typename T>
using TReply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T>
TReply<T> Reply(T *reply) {
    return TReply<T>(reply, &std::free);
}

xcb_atom_t Atom(xcb_connection_t *c, const char *name) {
    auto reply = Reply(xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The property's bytes, empty when the window has none.
QByteArray Property(xcb_connection_t *c, xcb_window_t w, xcb_atom_t property, xcb_atom_t type) {
    auto reply = Reply(xcb_get_property_reply(c, xcb_get_property(c, 0, w, property, type, 0, 256), nullptr));
    if (!reply || reply->type == XCB_ATOM_NONE) return {};
    return QByteArray(static_cast<const char *>(xcb_get_property_value(reply.get())),
                      xcb_get_property_value_length(reply.get()));
}

// Where the window lies on the screen, and its depth; an empty rectangle when it cannot be read.
QRect OnScreen(xcb_connection_t *c, const xcb_screen_t *screen, xcb_window_t w, int *depth = nullptr) {
    auto geometry = Reply(xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr));
    auto origin = Reply(xcb_translate_coordinates_reply(
        c, xcb_translate_coordinates(c, w, screen->root, 0, 0), nullptr));
    if (!geometry || !origin) return {};
    if (depth) *depth = geometry->depth;
    return QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
}

// What of the window the user can see: the part on the screen that no window stacked above
// it covers. The server keeps no pixels for a covered part: read there, a window painted
// long ago looks as black as one never painted (a panel beneath the splash, say).
QRegion Visible(xcb_connection_t *c, const xcb_screen_t *screen, xcb_window_t w, const QRect &window) {
    QRegion visible = QRegion(window) & QRect(0, 0, screen->width_in_pixels, screen->height_in_pixels);
    // The window's own top-level window: the window manager's frame around it, or itself.
    xcb_window_t top = w;
    for (int depth = 0; depth < 8; ++depth) {
        auto tree = Reply(xcb_query_tree_reply(c, xcb_query_tree(c, top), nullptr));
        if (!tree || tree->parent == screen->root || tree->parent == XCB_WINDOW_NONE) break;
        top = tree->parent;
    }
    auto tree = Reply(xcb_query_tree_reply(c, xcb_query_tree(c, screen->root), nullptr));
    if (!tree) return visible;
    const xcb_window_t *children = xcb_query_tree_children(tree.get());
    const int count = xcb_query_tree_children_length(tree.get());
    // The children come in stacking order, the lowest first.
    int i = 0;
    while (i < count && children[i] != top) ++i;
    for (++i; i < count && !visible.isEmpty(); ++i) {
        auto attributes = Reply(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, children[i]), nullptr));
        if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE ||
            attributes->_class != XCB_WINDOW_CLASS_INPUT_OUTPUT)
            continue;
        auto geometry = Reply(xcb_get_geometry_reply(c, xcb_get_geometry(c, children[i]), nullptr));
        if (geometry)
            visible -= QRect(geometry->x, geometry->y, geometry->width + 2 * geometry->border_width,
                             geometry->height + 2 * geometry->border_width);
    }
    return visible;
}

// What the user sees of the window: the share of black pixels in percent; -1 when they cannot
// be read, NotSeen when no part of the window is in sight. Bands of rows across the window
// stand for the whole: reading all of a large window would make the watch too slow to see a
// short gap.
constexpr int NotSeen = -2;
int BlackPercent(xcb_connection_t *c, const xcb_screen_t *screen, xcb_window_t w) {
    int depth = 0;
    const QRect window = OnScreen(c, screen, w, &depth);
    if (depth < 24 || window.isEmpty()) return -1;
    const QRegion visible = Visible(c, screen, w, window);
    if (visible.isEmpty()) return NotSeen;
    constexpr int Bands = 7, BandRows = 4;
    int black = 0, pixels = 0;
    for (int band = 1; band <= Bands; ++band) {
        const int y = window.top() + window.height() * band / (Bands + 1);
        for (const QRect &part : visible & QRect(window.left(), y, window.width(), BandRows)) {
            auto image = Reply(xcb_get_image_reply(
                c,
                xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, w, int16_t(part.x() - window.x()),
                              int16_t(part.y() - window.y()), uint16_t(part.width()), uint16_t(part.height()), ~0u),
                nullptr));
            const int n = part.width() * part.height();
            if (!image || xcb_get_image_data_length(image.get()) < n * 4) return -1;
            const auto *data = reinterpret_cast<const uint32_t *>(xcb_get_image_data(image.get()));
            for (int i = 0; i < n; ++i) black += (data[i] & 0xFFFFFFu) == 0;
            pixels += n;
        }
    }
    // In sight only between the bands: its middle row stands for it.
    if (pixels == 0) {
        const QRect part = visible.boundingRect();
        auto image = Reply(xcb_get_image_reply(
            c,
            xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, w, int16_t(part.x() - window.x()),
                          int16_t(part.center().y() - window.y()), uint16_t(part.width()), 1, ~0u),
            nullptr));
        if (!image || xcb_get_image_data_length(image.get()) < part.width() * 4) return -1;
        const auto *data = reinterpret_cast<const uint32_t *>(xcb_get_image_data(image.get()));
        for (int i = 0; i < part.width(); ++i) black += (data[i] & 0xFFFFFFu) == 0;
        pixels = part.width();
    }
    return black * 100 / pixels;
}

}  // namespace

TUnpaintedWatch::TUnpaintedWatch() {
    if (qEnvironmentVariable("QT_QPA_PLATFORM") != QLatin1String("xcb") || qEnvironmentVariableIsEmpty("DISPLAY"))
        return;
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return;
    }
    FThread = std::thread([this, c] { Run(c); });
}

TUnpaintedWatch::~TUnpaintedWatch() {
    Stop();
}

std::vector<TUnpaintedWatch::TWindow> TUnpaintedWatch::Stop() {
    FStop = true;
    if (FThread.joinable()) FThread.join();
    return FDone;
}

void TUnpaintedWatch::Run(void *connection) {
    auto *c = static_cast<xcb_connection_t *>(connection);
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_atom_t pidAtom = Atom(c, "_NET_WM_PID");
    const xcb_atom_t nameAtom = Atom(c, "_NET_WM_NAME");
    const xcb_atom_t utf8Atom = Atom(c, "UTF8_STRING");
    const uint32_t pid = uint32_t(getpid());
    struct TSeen {
        int Asked = 0;  // a window's owner does not change: asked twice, a poll apart, it is known
        bool Ours = false;
        bool Open = false;     // viewable now
        bool Painted = false;  // seen painted since it became viewable
        TWindow Record;
    };
    std::map<xcb_window_t, TSeen> seen;

    auto visit = [&](auto &self, xcb_window_t w, int depth) -> void {
        TSeen &s = seen[w];
        if (!s.Ours && s.Asked < 2 && w != screen->root) {
            const QByteArray value = Property(c, w, pidAtom, XCB_ATOM_CARDINAL);
            s.Ours = value.size() >= 4 && *reinterpret_cast<const uint32_t *>(value.constData()) == pid;
            ++s.Asked;
        }
        if (!s.Ours) {
            // Window managers put the program's windows into frames of their own.
            if (depth >= 3) return;
            auto tree = Reply(xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr));
            if (!tree) return;
            const xcb_window_t *children = xcb_query_tree_children(tree.get());
            const int count = xcb_query_tree_children_length(tree.get());
            for (int i = 0; i < count; ++i) self(self, children[i], depth + 1);
            return;
        }
        auto attributes = Reply(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr));
        const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        const double now = SinceProcessStartMs();
        if (viewable && !s.Open) {
            s.Open = true;
            s.Painted = false;
            s.Record = TWindow{};
            s.Record.MappedMs = now;
            QByteArray name = Property(c, w, nameAtom, utf8Atom);
            if (name.isEmpty()) name = Property(c, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING);
            s.Record.Name = QString::fromUtf8(name);
            s.Record.Class = QString::fromLatin1(Property(c, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING).replace('\0', ' ').trimmed());
            s.Record.Geometry = OnScreen(c, screen, w, &s.Record.Depth);
        }
        if (s.Open && !viewable) {
            s.Open = false;
            if (!s.Painted) {
                s.Record.UnpaintedMs = std::isnan(s.Record.SeenMs) ? 0 : now - s.Record.SeenMs;
                FDone.push_back(s.Record);
            }
        }
        if (s.Open && !s.Painted) {
            const int black = BlackPercent(c, screen, w);
            if (black == NotSeen) return;
            // Black is counted from the moment the user can see the window.
            if (std::isnan(s.Record.SeenMs)) s.Record.SeenMs = SinceProcessStartMs();
            if (s.Record.FirstBlackPercent < 0) s.Record.FirstBlackPercent = black;
            if (black < 0 || black > 50) return;
            s.Painted = true;
            s.Record.UnpaintedMs = SinceProcessStartMs() - s.Record.SeenMs;
            FDone.push_back(s.Record);
        }
    };

    while (!FStop) {
        visit(visit, screen->root, 0);
        std::this_thread::sleep_for(PollInterval);
    }
    const double end = SinceProcessStartMs();
    for (auto &[window, s] : seen)
        if (s.Open && !s.Painted) {
            s.Record.UnpaintedMs = std::isnan(s.Record.SeenMs) ? 0 : end - s.Record.SeenMs;
            FDone.push_back(s.Record);
        }
    std::sort(FDone.begin(), FDone.end(), [](const TWindow &a, const TWindow &b) { return a.MappedMs < b.MappedMs; });
    xcb_disconnect(c);
}

void TUnpaintedWatch::PrintFigures(const std::vector<TWindow> &windows) {
    int unpainted = 0;
    double longest = 0;
    QTextStream out(stdout);
    for (const TWindow &w : windows) {
        unpainted += w.UnpaintedMs > UnpaintedGlanceMs;
        longest = std::max(longest, w.UnpaintedMs);
        const QRect &g = w.Geometry;
        out << "startup-bench: window \"" << w.Name << "\" (" << w.Class << ", " << g.width() << 'x' << g.height() << '+'
            << g.x() << '+' << g.y() << ", depth " << w.Depth << ") mapped at " << QString::number(w.MappedMs, 'f', 0)
            << " ms, in sight at " << QString::number(w.SeenMs, 'f', 0) << " ms, unpainted for " << QString::number(w.UnpaintedMs, 'f', 0) << " ms, black at first look "
            << w.FirstBlackPercent << "%\n";
    }
    out.flush();
    Print(MappedWindowsTag, double(windows.size()));
    Print(UnpaintedWindowsTag, double(unpainted));
    Print(LongestUnpaintedTag, longest);
}

}  // namespace startupbench
