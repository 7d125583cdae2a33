#include "shell/MarivoMenuItem.h"

TMenuItem::TMenuItem(const QString &name, QAction *action, QObject *parent) : QAction(parent) {
    setObjectName(name);
    setMenuRole(QAction::NoRole);
    connect(this, &QAction::triggered, this, &TMenuItem::Run);
    SetAction(action);
}

void TMenuItem::SetAction(QAction *action) {
    if (FChanged) disconnect(FChanged);
    FAction = action;
    if (action) FChanged = connect(action, &QAction::changed, this, &TMenuItem::Sync);
    Sync();
}

void TMenuItem::SetShown(bool shown) {
    FShown = shown;
    Sync();
}

void TMenuItem::SetShowImage(bool show) {
    FShowImage = show;
    Sync();
}

void TMenuItem::Sync() {
    QAction *a = FAction;
    if (!a) {
        setVisible(false);
        return;
    }
    // The key belongs to the bound action alone: written after a tab, the menu shows it in its
    // key column. A shortcut of the entry's own, in whatever context, would be a second
    // owner of the key while the menu bar holds the focus (after Escape closed a menu), and
    // Qt then runs neither.
    const QKeySequence key = a->shortcut();
    const QString caption = key.isEmpty() ? a->text() : a->text() + u'\t' + key.toString(QKeySequence::NativeText);
    if (text() != caption) setText(caption);
    if (toolTip() != a->toolTip()) setToolTip(a->toolTip());
    if (statusTip() != a->statusTip()) setStatusTip(a->statusTip());
    const QIcon icon = FShowImage ? a->icon() : QIcon();
    if (icon.cacheKey() != this->icon().cacheKey()) setIcon(icon);
    if (isCheckable() != a->isCheckable()) setCheckable(a->isCheckable());
    if (isChecked() != a->isChecked()) setChecked(a->isChecked());
    if (isEnabled() != a->isEnabled()) setEnabled(a->isEnabled());
    const bool visible = FShown && a->isVisible();
    if (isVisible() != visible) setVisible(visible);
}

void TMenuItem::Run() {
    // A checkable entry has toggled itself; the action decides the state it shows.
    if (FAction && FAction->isEnabled()) FAction->trigger();
    Sync();
}
