#include "base/forms/KvForms.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <cmath>

int ScaleFormValue(int value, int dpi) {
    const int64_t product = int64_t(value) * dpi;
    return int(product >= 0 ? (product + 48) / 96 : -((-product + 48) / 96));
}

int FormScreenDpi(const QWidget *form) {
    const QScreen *s = form->screen();
    return s ? int(std::lround(s->logicalDotsPerInch())) : 96;
}

void ScaleFormConstraints(QWidget *form, int dpi) {
    auto scale = [dpi](int v, bool isMax) {
        if (v == 0 || (isMax && v >= QWIDGETSIZE_MAX)) return v;
        return qMin(ScaleFormValue(v, dpi), int(QWIDGETSIZE_MAX));
    };
    const int maxH = scale(form->maximumHeight(), true), maxW = scale(form->maximumWidth(), true);
    const int minH = scale(form->minimumHeight(), false), minW = scale(form->minimumWidth(), false);
    form->setMaximumHeight(maxH);
    form->setMaximumWidth(maxW);
    form->setMinimumHeight(minH);
    form->setMinimumWidth(minW);
}

QMargins DrawnFrameMargins(const QWidget *window) {
    const QWindow *own = window && window->isWindow() ? window->windowHandle() : nullptr;
    if (!own) return {};
    const QMargins drawn = own->frameMargins();
    return {std::max(drawn.left(), 0), std::max(drawn.top(), 0), std::max(drawn.right(), 0), std::max(drawn.bottom(), 0)};
}

QRect DrawnFrame(const QWidget *window) {
    if (!window) return {};
    if (!window->isWindow() || !window->windowHandle()) return window->frameGeometry();
    return window->geometry().marginsAdded(DrawnFrameMargins(window));
}

namespace {

// The window of the modal dialog the user is in, other than window's own; nullptr for none.
QWindow *ModalOwner(const QWidget *window) {
    QWidget *modal = QApplication::activeModalWidget();
    return modal && modal != window ? modal->windowHandle() : nullptr;
}

// The program's main window while it is on screen; nullptr before it shows and after it closed.
QWindow *ShownMainWindow() {
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<TMainFormScaled *>(w) && w->isVisible()) return w->windowHandle();
    return nullptr;
}

// Set on a plain window that StackOverModalDialog made a dialog while something owned it.
const char *const PlainWindow = "StackOverModalDialogPlain";

// The dialog the user is in (the program's active window) when it is on screen and not window
// or a window that window owns from an earlier showing (an owner loop); else the main window.
// A floating panel, which may go while the window stays, is passed over for the main window.
QWindow *UsersWindow(const QWidget *window) {
    const QWidget *active = QApplication::activeWindow();
    const bool dialog = active && active != window && active->isVisible() && active->windowType() == Qt::Dialog;
    QWindow *handle = dialog ? active->windowHandle() : nullptr;
    const QWindow *own = window->windowHandle();
    if (handle && !(own && own->isAncestorOf(handle, QWindow::IncludeTransients))) return handle;
    return ShownMainWindow();
}

// The window a window belongs to as it shows. Qt blocks every window that is neither the modal
// dialog nor transient for it (through any chain of owners), and the window manager stacks a
// transient window above its owner: so a window shown while a modal dialog is up belongs to
// that dialog, unless its owner widget's window lies there already (a box opened by the
// dialog, or by a window of the dialog). Without a modal dialog it belongs to its owner
// widget's window. Without an owner widget, a modal window belongs to the window the user
// was in, which it blocks, and a dialog or tool window to the main window: with no owner Qt
// tells the window manager the program's hidden group leader instead, and a click on the
// window below may raise it over the dialog that blocks it. A plain window without an owner
// stands on its own. A window that window owns already (from an earlier showing) is passed
// over: an owner loop would hang Qt's walks up the owners.
QWindow *CurrentOwner(const QWidget *window) {
    const QWidget *parent = window->parentWidget();
    QWindow *own = parent ? parent->window()->windowHandle() : nullptr;
    const QWindow *self = window->windowHandle();
    if (QWindow *modal = ModalOwner(window); modal && !(self && self->isAncestorOf(modal, QWindow::IncludeTransients)))
        if (!own || (own != modal && !modal->isAncestorOf(own, QWindow::IncludeTransients))) return modal;
    if (own) return own;
    if (window->isModal()) return UsersWindow(window);
    const Qt::WindowType type = window->windowType();
    const bool plain = window->property(PlainWindow).toBool() || (type != Qt::Dialog && type != Qt::Tool);
    return plain ? nullptr : ShownMainWindow();
}

// Whether the widget is, or lies inside, an editor that an item view opened on one of its
// cells: the view puts its editors on its viewport.
bool InItemEditor(const QWidget *widget) {
    for (const QWidget *w = widget; w && !w->isWindow(); w = w->parentWidget()) {
        const QWidget *parent = w->parentWidget();
        const auto *view = parent ? qobject_cast<const QAbstractItemView *>(parent->parentWidget()) : nullptr;
        if (view && view->viewport() == parent) return true;
    }
    return false;
}

}  // namespace

void StackOverModalDialog(QWidget *window) {
    if (!window || !window->isWindow()) return;
    QWindow *owner = CurrentOwner(window);
    // X11 window managers learn the owner of dialogs only: a plain window is a dialog while a
    // modal dialog or its owner widget owns it, and a plain window again when neither does.
    const bool plain = window->windowType() == Qt::Window || window->property(PlainWindow).toBool();
    const Qt::WindowType type = !plain ? window->windowType() : owner ? Qt::Dialog : Qt::Window;
    window->winId();  // the platform window that carries the owner
    if (window->windowHandle()->transientParent() == owner && window->windowType() == type) return;
    const bool shown = window->isVisible();
    if (window->windowType() != type) {
        window->setProperty(PlainWindow, plain);
        const QRect placed = window->geometry();
        window->setWindowFlags((window->windowFlags() & ~Qt::WindowType_Mask) | type);  // hides it
        window->setGeometry(placed);
        window->winId();
    } else if (shown) {
        window->hide();
    }
    window->windowHandle()->setTransientParent(owner);
    if (shown) window->show();
}

TFormScaled::TFormScaled(QWidget *owner, Qt::WindowFlags flags) : QDialog(owner, flags) {}

bool TFormScaled::event(QEvent *event) {
    // The show event comes before the window is mapped and before Qt judges whether a modal
    // dialog blocks it: the owner set here is the one both see.
    if (event->type() == QEvent::Show && !event->spontaneous() && isWindow()) {
        winId();  // the platform window that carries the owner
        QWindow *owner = CurrentOwner(this);
        if (windowHandle()->transientParent() != owner) windowHandle()->setTransientParent(owner);
    }
    return QDialog::event(event);
}

void TFormScaled::keyPressEvent(QKeyEvent *event) {
    // The editor still has the focus: it closes only once the event has been handled.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && InItemEditor(focusWidget())) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

TMainFormScaled::TMainFormScaled(QWidget *owner, Qt::WindowFlags flags)
    : QMainWindow(owner, flags) {}
