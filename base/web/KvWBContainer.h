// The program's one HTML view: help pages, the news centre and generated reports.
// A QTextBrowser (no script engine) with the host settings of the program: text selection,
// a style sheet, scroll bars, border, its own context menu, a blockable refresh key, and
// one link policy. Links reach the owner first; what the owner leaves is opened only as
// the policy allows: http, https and mailto (never with attachments) in the desktop's
// handler, a local file after the user confirms (a document of a trusted folder without
// asking), pages of the same help folder inside the view, anything else refused with a
// message. GUI thread.
#pragma once

#include <QStringList>
#include <QTextBrowser>
#include <QUrl>
#include <cstdint>
#include <functional>

class QMenu;
class QPainter;

enum class TLinkAction {
    Navigate,          // a page of the shown document's folder, or an anchor in it
    OpenExternal,      // http, https, mailto (a mail link without its attachments)
    OpenLocalFile,     // a document inside the view's trusted folder: opened without asking
    ConfirmLocalFile,  // any other local file: open only after the user agrees
    Refuse,            // every other scheme
};

// What the policy does with url, clicked in a page whose address is base (empty for a page
// loaded from text). Folders are compared with every link on the way resolved, so a link
// inside a folder that points out of it counts as outside. trustedFolders: see TWBContainer.
TLinkAction ClassifyLink(const QUrl &url, const QUrl &base, const QStringList &trustedFolders = {});
// A mail link without the parameters that would attach files of the user's to the message
// ("attach", "attachment", in any case).
QUrl MailLinkWithoutAttachments(const QUrl &url);

class TWBContainer : public QTextBrowser {
    Q_OBJECT
public:
    explicit TWBContainer(QWidget *parent);

    bool AllowTextSelection() const { return FAllowTextSelection; }
    void SetAllowTextSelection(bool allow);
    const QString &HostCSS() const { return FHostCSS; }
    void SetHostCSS(const QString &css);
    bool ShowScrollBars() const { return FShowScrollBars; }
    void SetShowScrollBars(bool show);
    bool Show3DBorder() const { return FShow3DBorder; }
    void SetShow3DBorder(bool show);
    // Documents (pages, PDF, pictures, text) inside these folders open without asking; none
    // does while empty. The chart information view trusts the chart's own folders.
    QStringList TrustedFolders;
    // F5 does not reload while set.
    bool BlockRefreshKey = false;
    // While set, a right-click pops up PopupMenu (not owned; none = no menu at all)
    // instead of the view's own menu.
    bool UseCustomCtxMenu = false;
    QMenu *PopupMenu = nullptr;

    // Shows a local file; the path may carry "#anchor" (with ",options" after it, which are
    // ignored). A missing file shows a page saying so and returns false.
    bool NavigateFile(const QString &path);
    // Shows an HTML text; an empty text gives an empty page.
    void LoadFromString(const QString &html);
    // Every page of the page onto a painter the caller began on a printer and ends: the caller
    // knows from both whether the printer took the job.
    void Print(QPainter &painter);
    // Pages shown so far (files, texts and reloads).
    int LoadCount() const { return FLoadCount; }

    void reload() override;

    // The owner's look at a clicked link before anything is opened: true = handled.
    std::function<bool(const QUrl &url)> OnLinkClick;
    // Prompters and the opener; the defaults ask with a message box and open through the
    // desktop (ExecuteDocument). Tests replace them.
    std::function<bool(const QString &file)> ConfirmOpenFile;
    std::function<void(const QString &message)> ShowMessage;
    std::function<int32_t(const QString &document)> OpenDocument;

    // Applies the link policy to url as if it had been clicked in the page.
    void HandleLinkClick(const QUrl &url);

signals:
    void PageLoaded();
    // A left click anywhere in the page.
    void PageClicked();

protected:
    // Files a page names (pictures, style sheets) are read only when they are regular files
    // of a sane size: a pipe under such a name would hold the window, a file of gigabytes
    // its memory. Anything else shows as missing.
    QVariant loadResource(int type, const QUrl &name) override;
    // What a refused or unreadable resource of that type is given as: for a picture one
    // transparent pixel, else empty bytes. Never a null value or a null image: on those the
    // document and its picture handler open the name themselves, pipe or not.
    static QVariant MissingResource(int type);
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void Loaded();

    bool FAllowTextSelection = true;
    QString FHostCSS;
    bool FShowScrollBars = true;
    bool FShow3DBorder = true;
    int FLoadCount = 0;
};

// Raises OnClick for every click in the page of the view it is attached to (the news
// centre notices clicks on its pages with it).
class TWBClick : public QObject {
    Q_OBJECT
public:
    explicit TWBClick(QObject *parent) : QObject(parent) {}
    void Attach(TWBContainer *view);
    std::function<void(TWBClick *sender)> OnClick;
};
