#include "shell/BlockedWindowClose.h"

#include <QApplication>
#include <QByteArray>
#include <QTimer>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {

uint32_t InternAtom(xcb_connection_t *connection, const char *name) {
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 1, uint16_t(qstrlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : 0;
}

}  // namespace

TBlockedWindowClose::TBlockedWindowClose(QWidget *window, std::function<void()> handler)
    : QObject(window), FWindow(window), FHandler(std::move(handler)) {
    auto *x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection) return;
    FProtocols = InternAtom(connection, "WM_PROTOCOLS");
    FDeleteWindow = InternAtom(connection, "WM_DELETE_WINDOW");
    if (FProtocols && FDeleteWindow) QCoreApplication::instance()->installNativeEventFilter(this);
}

TBlockedWindowClose::~TBlockedWindowClose() {
    if (QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool TBlockedWindowClose::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) {
    if (eventType != "xcb_generic_event_t" || !message) return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    if ((event->response_type & 0x7F) != XCB_CLIENT_MESSAGE) return false;
    const auto *request = reinterpret_cast<const xcb_client_message_event_t *>(event);
    if (request->format != 32 || request->type != FProtocols || request->data.data32[0] != FDeleteWindow)
        return false;
    // Only a window that has its own X window can be the one asked; an unblocked one gets the
    // close from Qt itself.
    if (!FWindow->internalWinId() || request->window != xcb_window_t(FWindow->internalWinId()) ||
        !QApplication::activeModalWidget() || QApplication::activeModalWidget() == FWindow)
        return false;
    // Handled from the event loop, not inside the window system's event; Qt drops the event
    // itself as before.
    QTimer::singleShot(0, this, [this] {
        if (FHandler) FHandler();
    });
    return false;
}
