// Helpers of the shell tests: a fresh copy of the demo data set, the program folder with
// the sounds and pictures it ships, and the answers tests give to the start-up dialogs.
#pragma once

#include <QByteArray>
#include <QRect>
#include <QRgb>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QImage;
class QTextBrowser;
class QWidget;
class TFormMsgDisclaimer;
class TFormMsgWaiting;
class TFormRoutePointSelect;
class TFrameRoutes;
class IWptRoutePoint;

namespace shelltest {

// A fresh copy of the demo data set (made once per test program by the demo generator);
// the test may change it at will. Empty when the set could not be written.
QString FreshDemoData(const QString &name);
// The program folder the build fills (Sounds/, Images/ beside the program).
QString BuiltProgramFolder();
// A program folder of the test's own: a copy of the built one, minus the files named.
QString ProgramFolderWithout(const QStringList &missing);

// Saves what the widget shows as <build>/test-output/<name>.png, for a look by eye.
void SaveScreenshot(QWidget *widget, const QString &name);
void SaveScreenshot(const QImage &image, const QString &name);
// The texts of the labels inside blocks that show only in part: a word beyond its label's
// edge, or a line cut at the foot of its label or of a widget around it. Each text is laid
// out as its label paints it (font, alignment, wrapping, the ellipsis of an elided label)
// and must lie within what the label and every widget up to blocks show of it. One
// description per text cut.
QStringList TextsClipped(const QWidget *blocks);
// Pixels of the picture that differ from the colour of its top-left corner: how much of a
// chart view is drawn.
int DrawnPixels(const QImage &image);
// The cross-track alarm's red, as the chart draws its box.
bool AlarmRed(QRgb rgb);
// The box of the cross-track alarm in a picture of the chart: the rows and columns mostly
// red, so that red lines of the chart itself (the range rings around the ship) do not
// count. Empty while none is drawn.
QRect AlarmBox(const QImage &chart);

// A mouse click on the page's link with that href, scrolled into view first; a page
// without such a link fails the test.
void ClickLink(QTextBrowser *view, const QString &href);

// The text of a message box shown as a notice (MsgBoxNotice, which no prompter answers),
// once one shows within waitMs; empty when none did.
QString ShownNotice(int waitMs = 120000);
// Every notice shown closed, as the skipper closes it.
void CloseNotices();
// The waiting box of a job while the job runs, else nullptr.
TFormMsgWaiting *ShownWaitingBox();

// The route table's Visit cell of the point double-clicked, as the skipper opens its visit
// dialog; Return on the cell where the table's layout hides the column. False when the table
// does not list the point.
bool OpenVisitCell(TFrameRoutes &table, IWptRoutePoint *point);

// Answers the route planner as a user does: ticks the "Marinas" filter, searches and takes
// the start and the destination by name, "Fastest", OK. A water body of the network that
// the dialog leaves unticked fails the test (the demo's waters lie within the program's
// defaults). Returns the dialog's result; a screenshot of the filled dialog is saved under
// screenshot.
int AnswerRoutePlanner(TFormRoutePointSelect &form, const QString &from, const QString &to,
                       const QString &screenshot);

// While alive the program folder is the one given, the splash never waits and the
// disclaimer is answered with OK at once; the previous state comes back afterwards.
class TShellScope {
public:
    explicit TShellScope(const QString &programFolder = BuiltProgramFolder());
    ~TShellScope();

private:
    QByteArray FOldProgDir;
    std::function<void(int)> FOldWait;
    std::function<int(TFormMsgDisclaimer &)> FOldDisclaimer;
};

}  // namespace shelltest
