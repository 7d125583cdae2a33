// A menu entry bound to an action: it shows the action's caption, hint, picture, shortcut
// and its enabled, checked and visible state, and choosing it runs the action. The entry
// has a visibility of its own on top of the action's, so the interface set-up can take an
// entry out of a menu while the action stays on a toolbar or behind its key. The entry
// shows the action's key but has none of its own: the action keeps the key for the whole
// window, wherever the focus is. GUI thread; the menu owns the entry, the bound action
// belongs to whoever made it.
#pragma once

#include <QAction>
#include <QPointer>

class TMenuItem : public QAction {
    Q_OBJECT
public:
    TMenuItem(const QString &name, QAction *action, QObject *parent);

    // nullptr unbinds the entry (it then stays out of sight).
    void SetAction(QAction *action);
    QAction *BoundAction() const { return FAction; }
    // The entry's own visibility; it shows when this and the action's visibility are set.
    void SetShown(bool shown);
    bool Shown() const { return FShown; }
    // Without the image the entry shows the caption only.
    void SetShowImage(bool show);

private:
    void Sync();
    void Run();

    QPointer<QAction> FAction;
    QMetaObject::Connection FChanged;
    bool FShown = true;
    bool FShowImage = true;
};
