// Base of the program's own dialogs and main window: layouts are made at 96 dpi and the
// pixel constants that Qt does not scale by itself are scaled by the screen's logical dpi.
#pragma once

#include <QDialog>
#include <QMainWindow>
#include <QMargins>
#include <QRect>

// MulDiv(value, dpi, 96): 64-bit product, rounded to the nearest integer.
int ScaleFormValue(int value, int dpi);
// The logical dpi of the screen the widget is on (96 without a screen).
int FormScreenDpi(const QWidget *form);
// Scales the size constraints, in the order max height, max width, min height, min width;
// 0 (no minimum) and the unlimited maximum stay as they are.
void ScaleFormConstraints(QWidget *form, int dpi);

// The margins of the frame the window manager drew around the window, as the window system
// reports them now. QWidget::frameGeometry() keeps the margins of the window's last move or
// resize: a manager that framed the window after that (a busy one holds a window it takes in
// in a frame of 1 x 1 for a moment, its margins below zero) leaves the widget reading that
// frame for good. The window's handle reads the margins again when the manager announces the
// frame it drew. A margin below zero belongs to a frame the manager has not sized yet and
// counts as none; a widget inside a window has none.
QMargins DrawnFrameMargins(const QWidget *window);
// Where the window's frame lies now: its place with those margins (a widget inside a window:
// its place in its parent).
QRect DrawnFrame(const QWidget *window);

// A window the program opens while a modal dialog is up (help, a viewer, a message) belongs
// to that dialog: made transient for it, the window manager stacks it above the dialog and
// the dialog's modality does not block it. A window whose owner widget lies in that dialog
// already stays with its owner. Without a modal dialog it belongs to its owner widget's window
// (above that window, not above other programs). With no owner widget a modal window belongs
// to the dialog the user is in, else to the main window (the windows it blocks), a dialog or
// tool window to the main window, and a plain window stands on its own again. The window
// manager reads the owner when a window is mapped, so a window already on screen whose owner
// changes is mapped anew. GUI thread.
void StackOverModalDialog(QWidget *window);

// Every form takes its owner as StackOverModalDialog gives it each time it shows: a box that
// opens while a modal dialog is up can be answered at once, and a modal form stays above the
// window it blocks.
class TFormScaled : public QDialog {
    Q_OBJECT
public:
    explicit TFormScaled(QWidget *owner = nullptr, Qt::WindowFlags flags = {});

    static int ScaleValue(int value, int dpi) { return ScaleFormValue(value, dpi); }
    int ScreenDpi() const { return FormScreenDpi(this); }
    // Derived forms call it at the end of their constructor, when their constraints are set.
    void ScaleConstraints(int dpi) { ScaleFormConstraints(this, dpi); }
    void ScaleConstraints() { ScaleConstraints(ScreenDpi()); }

protected:
    bool event(QEvent *event) override;
    // Return or Enter in an editor that an item view opened on a cell ends that edit and
    // nothing more. The editor takes the text and passes the key on; the view holds it back
    // only while it counts itself as editing, which it forgets when rows leave its model with
    // the editor still open (a route that went while a name is typed), and the dialog would
    // then press its default button.
    void keyPressEvent(QKeyEvent *event) override;
};

// The same base for the main window, which needs menus, toolbars and docks.
class TMainFormScaled : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainFormScaled(QWidget *owner = nullptr, Qt::WindowFlags flags = {});

    static int ScaleValue(int value, int dpi) { return ScaleFormValue(value, dpi); }
    int ScreenDpi() const { return FormScreenDpi(this); }
    void ScaleConstraints(int dpi) { ScaleFormConstraints(this, dpi); }
    void ScaleConstraints() { ScaleConstraints(ScreenDpi()); }
};
