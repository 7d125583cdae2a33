#include "StartupWatch.h"

#include <QFile>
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

// What the server shows of the window, clipped to the screen: painted when at most half of
// its pixels are black; -1 when they cannot be read. Three bands across the window (at a
// quarter, half and three quarters of its height) stand for the whole: reading all of a
// large window would make the watch too slow to see a short gap.
int Painted(xcb_connection_t *c, const xcb_screen_t *screen, xcb_window_t w) {
    auto geometry = Reply(xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr));
    auto origin = Reply(xcb_translate_coordinates_reply(
        c, xcb_translate_coordinates(c, w, screen->root, 0, 0), nullptr));
    if (!geometry || !origin || geometry->depth < 24) return -1;
    const int left = std::max<int>(0, origin->dst_x), top = std::max<int>(0, origin->dst_y);
    const int right = std::min<int>(screen->width_in_pixels, origin->dst_x + geometry->width);
    const int bottom = std::min<int>(screen->height_in_pixels, origin->dst_y + geometry->height);
    if (right <= left || bottom <= top) return -1;
    constexpr int BandRows = 4;
    int black = 0, pixels = 0;
    for (int band = 1; band <= 3; ++band) {
        const int y = std::min(bottom - BandRows, top + (bottom - top) * band / 4);
        const int rows = std::min(BandRows, bottom - std::max(top, y));
        auto image = Reply(xcb_get_image_reply(
            c,
            xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, w, int16_t(left - origin->dst_x),
                          int16_t(std::max(top, y) - origin->dst_y), uint16_t(right - left), uint16_t(rows), ~0u),
            nullptr));
        const int count = (right - left) * rows;
        if (!image || xcb_get_image_data_length(image.get()) < count * 4) return -1;
        const auto *data = reinterpret_cast<const uint32_t *>(xcb_get_image_data(image.get()));
        for (int i = 0; i < count; ++i) black += (data[i] & 0xFFFFFFu) == 0;
        pixels += count;
    }
    return black * 2 <= pixels ? 1 : 0;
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
        }
        if (s.Open && !viewable) {
            s.Open = false;
            if (!s.Painted) {
                s.Record.UnpaintedMs = now - s.Record.MappedMs;
                FDone.push_back(s.Record);
            }
        }
        if (s.Open && !s.Painted && Painted(c, screen, w) == 1) {
            s.Painted = true;
            s.Record.UnpaintedMs = SinceProcessStartMs() - s.Record.MappedMs;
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
            s.Record.UnpaintedMs = end - s.Record.MappedMs;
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
        out << "startup-bench: window \"" << w.Name << "\" mapped at " << QString::number(w.MappedMs, 'f', 0)
            << " ms, unpainted for " << QString::number(w.UnpaintedMs, 'f', 0) << " ms\n";
    }
    out.flush();
    Print(MappedWindowsTag, double(windows.size()));
    Print(UnpaintedWindowsTag, double(unpainted));
    Print(LongestUnpaintedTag, longest);
}

}  // namespace startupbench
