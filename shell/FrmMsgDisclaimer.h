// The disclaimer shown at every start: the use of the program and the charts is at the
// user's own risk. It closes with OK or by itself 5 seconds after it first showed on screen,
// so a skipper who waits has had it in view for the whole time.
// GUI thread.
#pragma once

#include "base/forms/KvForms.h"

#include <functional>

class QLabel;
class QPushButton;
class QTimer;

class TFormMsgDisclaimer : public TFormScaled {
    Q_OBJECT
public:
    // parent: the main window, so that window managers keep the dialog above it.
    explicit TFormMsgDisclaimer(QWidget *parent = nullptr);

    // Closes the dialog (result Rejected: the user did not press OK).
    void TimerCloseTimer();

    QLabel *LabelHeader;
    QLabel *LabelDisclaimer;
    QPushButton *ButtonOk;
    QTimer *TimerClose;  // 5000 ms, running from the first paint on screen

    // Runs the dialog instead of exec (tests); returns the dialog result.
    using TPrompter = std::function<int(TFormMsgDisclaimer &form)>;
    static TPrompter SetPrompter(TPrompter prompter);
    static TPrompter &Prompter();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool FTimerStarted = false;
};

// Shows the disclaimer modally over parent, centred on the screen; true when the user
// pressed OK.
bool ShowDisclaimer(QWidget *parent = nullptr);
