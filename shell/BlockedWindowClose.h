// The window system's close of a window that a modal dialog blocks (its title bar's close
// button, the desktop's own close): Qt drops such a close unseen, since the blocked window
// takes no input. The watch hands it to its handler instead, which decides whether the close
// goes on. Only the X11 window system's closes are seen; elsewhere the watch does nothing.
// A child of the window it watches; GUI thread.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <cstdint>
#include <functional>

class QWidget;

class TBlockedWindowClose : public QObject, public QAbstractNativeEventFilter {
public:
    // handler runs from the event loop once the close was seen, while a modal dialog is up.
    TBlockedWindowClose(QWidget *window, std::function<void()> handler);
    ~TBlockedWindowClose() override;
    TBlockedWindowClose(const TBlockedWindowClose &) = delete;
    TBlockedWindowClose &operator=(const TBlockedWindowClose &) = delete;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    QWidget *FWindow;  // the parent
    std::function<void()> FHandler;
    // The window system's names of the close request (WM_PROTOCOLS with WM_DELETE_WINDOW);
    // zero where there is no X11 connection, and then nothing is watched.
    uint32_t FProtocols = 0, FDeleteWindow = 0;
};
