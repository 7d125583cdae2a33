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

// The modal dialog the user is in; without one, the window of the window's owner widget.
QWindow *CurrentOwner(const QWidget *window) {
    if (QWindow *modal = ModalOwner(window)) return modal;
    const QWidget *parent = window->parentWidget();
    return parent ? parent->window()->windowHandle() : nullptr;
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
    static const char *const PlainWindow = "StackOverModalDialogPlain";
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
    // The show event comes before the window is mapped: the owner set here is the one the
    // window manager sees. A form with an owner widget is transient for that already.
    if (event->type() == QEvent::Show && !event->spontaneous() && isWindow() && !parentWidget())
        if (QWindow *owner = ModalOwner(this); owner && windowHandle()) windowHandle()->setTransientParent(owner);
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
