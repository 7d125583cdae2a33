/*
 * Shows local HTML pages in a text browser and decides what each clicked link may do. A click
 * reaches HandleLinkClick, which first offers it to OnLinkClick and then lets ClassifyLink sort it
 * into navigate, open outside, open a local file with or without asking, or refuse. The answer is
 * carried out through the ConfirmOpenFile, ShowMessage and OpenDocument callbacks, which the
 * constructor fills in and the owner may replace. Every resource a page pulls in passes through
 * loadResource, which checks each file the lookup may take. NavigateFile, LoadFromString and
 * reload end in Loaded, which counts loads and emits PageLoaded; Print lays a copy of the document
 * out on pages.
 */
#include "base/web/KvWBContainer.h"

#include "base/files/KvFileCheck.h"
#include "base/kvlib/KvErrors.h"
#include "base/kvlib/KvExceptions.h"
#include "base/platform/KvShell.h"
#include "base/texts/KvLanguage.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextFrame>
#include <QUrlQuery>

#include <memory>

namespace {

// Asked before a ConfirmLocalFile link is opened; %1 takes the file with native separators.
const TLanguageStrings TextConfirmOpenFile = {
    "Do you want to open the file \"%1\"?",
    "Wilt u het bestand \"%1\" openen?",
    "Möchten Sie die Datei \"%1\" öffnen?",
    "Voulez-vous ouvrir le fichier \"%1\" ?",
    "¿Desea abrir el archivo \"%1\"?",
    "Aprire il file \"%1\"?",
    "Vil du åbne filen \"%1\"?",
    "Vill du öppna filen \"%1\"?"};

// Shown for a link that ClassifyLink refuses; %1 takes the link as displayed.
const TLanguageStrings TextLinkRefused = {
    "Links of this kind are not opened: %1",
    "Koppelingen van dit soort worden niet geopend: %1",
    "Links dieser Art werden nicht geöffnet: %1",
    "Les liens de ce type ne sont pas ouverts : %1",
    "Los enlaces de este tipo no se abren: %1",
    "I collegamenti di questo tipo non vengono aperti: %1",
    "Links af denne type åbnes ikke: %1",
    "Länkar av detta slag öppnas inte: %1"};

// Shown when OpenDocument returns an error; the error's own text follows on a new line.
const TLanguageStrings TextLinkFailed = {
    "The link could not be opened: %1",
    "De koppeling kon niet worden geopend: %1",
    "Der Link konnte nicht geöffnet werden: %1",
    "Le lien n'a pas pu être ouvert : %1",
    "No se pudo abrir el enlace: %1",
    "Impossibile aprire il collegamento: %1",
    "Linket kunne ikke åbnes: %1",
    "Länken kunde inte öppnas: %1"};

// Put into the page NavigateFile shows when the path names no file; %1 is the path as given, and
// the whole message is HTML-escaped.
const TLanguageStrings TextCannotOpenFile = {
    "Cannot open file %1",
    "Kan bestand %1 niet openen",
    "Datei %1 kann nicht geöffnet werden",
    "Impossible d'ouvrir le fichier %1",
    "No se puede abrir el archivo %1",
    "Impossibile aprire il file %1",
    "Kan ikke åbne filen %1",
    "Kan inte öppna filen %1"};

// Only the suffix counts, with case ignored: "Help.HTM" is a page, but a file named "html" with no
// dot is not.
bool IsPage(const QString &path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("html") || suffix == QLatin1String("htm");
}

// File kinds that open from a listed folder without asking; any other kind there still needs
// confirmation.
bool IsDocument(const QString &path) {
    static const QStringList documents = {"html", "htm", "pdf", "png", "jpg", "jpeg", "gif", "txt"};
    return documents.contains(QFileInfo(path).suffix().toLower());
}

// The path with every link on the way resolved; of a path that does not exist (yet), its
// deepest existing folder is resolved and the rest appended.
QString Resolved(const QString &path) {
    // Walks up one component per pass. For "/a/b/new.txt" with only /a/b on disk, head becomes
    // "/a/b" and tail "/new.txt", so the result is /a/b's canonical path plus "/new.txt".
    QString head = QDir::cleanPath(path), tail;
    while (!head.isEmpty()) {
        const QString real = QFileInfo(head).canonicalFilePath();
        if (!real.isEmpty()) return tail.isEmpty() ? real : QDir::cleanPath(real + tail);
        const qsizetype slash = head.lastIndexOf(QLatin1Char('/'));
        if (slash < 0) break;
        tail = head.mid(slash) + tail;
        head = head.left(slash);
    }
    // Reached when nothing on the way exists, for example a relative name with no existing folder;
    // the cleaned path comes back unresolved.
    return QDir::cleanPath(path);
}

bool IsInside(const QString &file, const QString &folder) {
    const QString root = Resolved(folder);
    // The added slash keeps a sibling with a longer name out: "/docs2/a.pdf" does not start with
    // "/docs/". The folder itself does not count as inside it, and a root already ending in '/' is
    // used as it is.
    return Resolved(file).startsWith(root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/'));
}

}  // namespace

// Only mailto links change; other URLs come back as given. Query items whose key, after
// percent-decoding, trimming and lower-casing, is attach or attachment are dropped, so
// "?subject=Hi&ATTACH=x" keeps only subject.
QUrl MailLinkWithoutAttachments(const QUrl &url) {
    if (url.scheme().compare(QLatin1String("mailto"), Qt::CaseInsensitive) != 0) return url;
    QUrlQuery kept;
    for (const auto &[key, value] : QUrlQuery(url).queryItems(QUrl::FullyEncoded)) {
        // The key is compared decoded, but each kept item keeps its encoded key and value, so the
        // rest of the query is unchanged.
        const QString name = QUrl::fromPercentEncoding(key.toUtf8()).trimmed().toLower();
        if (name != QLatin1String("attach") && name != QLatin1String("attachment"))
            kept.addQueryItem(key, value);
    }
    QUrl out = url;
    // With no item left the query is cleared outright rather than set from an empty QUrlQuery.
    if (kept.isEmpty())
        out.setQuery(QString());
    else
        out.setQuery(kept);
    return out;
}

TLinkAction ClassifyLink(const QUrl &url, const QUrl &base, const QStringList &trustedFolders) {
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
        scheme == QLatin1String("mailto"))
        return TLinkAction::OpenExternal;
    if (!scheme.isEmpty() && scheme != QLatin1String("file")) return TLinkAction::Refuse;
    // An anchor of the page itself.
    if (scheme.isEmpty() && url.path().isEmpty() && url.hasFragment()) return TLinkAction::Navigate;
    QUrl target = url;
    if (scheme.isEmpty()) {
        if (!base.isLocalFile()) return TLinkAction::Refuse;  // relative to nothing
        target = base.resolved(url);
    }
    if (!target.isLocalFile()) return TLinkAction::Refuse;
    const QString file = QDir::cleanPath(target.toLocalFile());
    if (base.isLocalFile() && IsPage(file) && IsInside(file, QFileInfo(base.toLocalFile()).absolutePath()))
        return TLinkAction::Navigate;
    // An empty list sends every local file that is not navigated to ConfirmLocalFile.
    for (const QString &folder : trustedFolders)
        if (IsDocument(file) && IsInside(file, folder)) return TLinkAction::OpenLocalFile;
    return TLinkAction::ConfirmLocalFile;
}

// The browser's own link opening is turned off so every click arrives at HandleLinkClick. The
// default callbacks show message boxes parented on the view, and OpenDocument hands the document
// to the shell and returns err, which starts at 0.
TWBContainer::TWBContainer(QWidget *parent) : QTextBrowser(parent) {
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, &TWBContainer::HandleLinkClick);
    ConfirmOpenFile = [this](const QString &file) {
        return QMessageBox::question(this, QApplication::applicationDisplayName(),
                                     LanguageText(TextConfirmOpenFile).arg(file)) ==
               QMessageBox::Yes;
    };
    ShowMessage = [this](const QString &message) {
        QMessageBox::warning(this, QApplication::applicationDisplayName(), message);
    };
    OpenDocument = [](const QString &document) {
        int32_t err = 0;
        ExecuteDocument(nullptr, document, 1, err);
        return err;
    };
}

// A candidate that exists but gets any check result other than Readable or Missing stops the whole
// load, even if the browser would have picked another candidate. Missing candidates are let
// through.
QVariant TWBContainer::loadResource(int type, const QUrl &name) {
    // Far beyond a page's pictures and style sheets.
    constexpr qint64 MaxResourceBytes = 32 * 1024 * 1024;
    // Every file the view's own lookup may take for this name: against the page's address,
    // as a file address, along the search paths and as it stands.
    QStringList candidates;
    const QUrl resolved = source().resolved(name);
    if (resolved.isLocalFile()) candidates << resolved.toLocalFile();
    if (name.isLocalFile()) candidates << name.toLocalFile();
    if (name.scheme().isEmpty()) {
        // Names with a scheme skip the search-path and bare-path entries.
        for (const QString &folder : searchPaths()) candidates << folder + QLatin1Char('/') + name.path();
        candidates << name.path();
    }
    for (const QString &file : candidates) {
        const TFileCheck check = CheckFileForReading(file, MaxResourceBytes);
        if (check != TFileCheck::Readable && check != TFileCheck::Missing) return MissingResource(type);
    }
    return QTextBrowser::loadResource(type, name);
}

// Images get a 1×1 transparent picture so the layout still has something to draw; every other kind
// gets empty bytes.
QVariant TWBContainer::MissingResource(int type) {
    if (type != QTextDocument::ImageResource) return QVariant(QByteArray());
    QImage blank(1, 1, QImage::Format_ARGB32_Premultiplied);
    blank.fill(Qt::transparent);
    return blank;
}

// Without selection only links react to mouse and keyboard; TextBrowserInteraction adds selecting
// text with the mouse.
void TWBContainer::SetAllowTextSelection(bool allow) {
    FAllowTextSelection = allow;
    setTextInteractionFlags(allow ? Qt::TextBrowserInteraction
                                  : Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
}

// Kept in FHostCSS as well, because NavigateFile and LoadFromString set it again before each load.
void TWBContainer::SetHostCSS(const QString &css) {
    FHostCSS = css;
    document()->setDefaultStyleSheet(css);
}

// Off hides both bars even when the page overflows; on shows each bar only when needed.
void TWBContainer::SetShowScrollBars(bool show) {
    FShowScrollBars = show;
    const auto policy = show ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    setHorizontalScrollBarPolicy(policy);
    setVerticalScrollBarPolicy(policy);
}

void TWBContainer::SetShow3DBorder(bool show) {
    FShow3DBorder = show;
    setFrameShape(show ? QFrame::StyledPanel : QFrame::NoFrame);
}

// The "file#anchor" split is tried only when the whole path is no file, so a file with '#' in its
// name still opens. Example: "C:/h/p.htm#topic,withnavpane=true" gives file "C:/h/p.htm" and
// anchor "topic". A path that names no file clears the source, shows TextCannotOpenFile and
// returns false.
bool TWBContainer::NavigateFile(const QString &path) {
    QString file = path;
    QString anchor;
    if (!QFileInfo(file).isFile()) {
        // The help manager's "page#topic,withnavpane=true" form.
        const int hash = path.lastIndexOf(QLatin1Char('#'));
        // Requiring hash > 0 means a leading '#' is never split off.
        if (hash > 0 && QFileInfo(path.left(hash)).isFile()) {
            file = path.left(hash);
            anchor = path.mid(hash + 1).section(QLatin1Char(','), 0, 0);
        }
    }
    if (!QFileInfo(file).isFile()) {
        setSource(QUrl());
        LoadFromString(QStringLiteral("<p>%1</p>").arg(
            LanguageText(TextCannotOpenFile).arg(path).toHtmlEscaped()));
        return false;
    }
    QUrl url = QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath());
    if (!anchor.isEmpty()) url.setFragment(anchor);
    // Set before setSource so the new page is parsed with the host style sheet.
    document()->setDefaultStyleSheet(FHostCSS);
    setSource(url);
    clearHistory();  // pages are shown, not browsed: no back and forward
    Loaded();
    return true;
}

void TWBContainer::LoadFromString(const QString &html) {
    document()->setDefaultStyleSheet(FHostCSS);
    // A page made from text must drop the old address; otherwise reload and relative links would
    // still point at the previous file.
    if (source().isValid()) setSource(QUrl());
    if (html.isEmpty())
        clear();
    else
        setHtml(html);
    Loaded();
}

void TWBContainer::Print(QPainter &painter) {
    QPaintDevice *device = painter.device();
    if (!device) return;
    // Laid out for the page as the document's own print lays it out: a copy of it (the view's
    // layout stays), measured at the printer's resolution, 2 cm margins in the screen's units
    // that the layout scales, the page number at the foot of each page. The document's print
    // begins a painter of its own and keeps to itself whether the printer took the job.
    std::unique_ptr<QTextDocument> doc(document()->clone(document()));
    doc->documentLayout()->setPaintDevice(device);
    // Falls back to 96 dpi when no screen is known.
    const qreal screenDpiX = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->logicalDotsPerInchX() : 96;
    const qreal screenDpiY = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->logicalDotsPerInchY() : 96;
    // Two centimetres is 2 / 2.54 inch; at 96 dpi that gives int(75.59) = 75 units.
    const int marginX = int(2 / 2.54 * screenDpiX), marginY = int(2 / 2.54 * screenDpiY);
    QTextFrameFormat frame = doc->rootFrame()->frameFormat();
    frame.setLeftMargin(marginX);
    frame.setRightMargin(marginX);
    frame.setTopMargin(marginY);
    frame.setBottomMargin(marginY);
    doc->rootFrame()->setFrameFormat(frame);
    // The whole device area is one page; the margins come inside it from the root frame.
    const QSizeF body(device->width(), device->height());
    doc->setPageSize(body);
    // Converts screen units to device units: a 600 dpi printer beside a 96 dpi screen gives 6.25.
    const qreal scaleX = device->logicalDpiX() / screenDpiX, scaleY = device->logicalDpiY() / screenDpiY;
    // The number is right-aligned at the right margin, with its baseline one font ascent plus 5
    // points below the point where the bottom margin begins.
    const QPointF number(body.width() - marginX * scaleX,
                         body.height() - marginY * scaleY + QFontMetrics(doc->defaultFont(), device).ascent() +
                             5 * device->logicalDpiY() / 72.0);
    // Only a paged device is asked for a new page between pages.
    auto *printer = dynamic_cast<QPagedPaintDevice *>(device);
    for (int page = 0; page < doc->pageCount(); ++page) {
        if (page > 0 && printer) printer->newPage();
        // Page n is the band from n·height to (n+1)·height of the laid-out copy; it is moved up to
        // the device's top and clipped to that band.
        const QRectF view(0, page * body.height(), body.width(), body.height());
        painter.save();
        painter.translate(0, -view.top());
        painter.setClipRect(view);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = view;
        // Text is drawn in black whatever the view's palette holds.
        context.palette.setColor(QPalette::Text, Qt::black);
        doc->documentLayout()->draw(&painter, context);
        painter.setClipping(false);
        painter.setFont(doc->defaultFont());
        const QString text = QString::number(page + 1);
        painter.drawText(qRound(number.x() - painter.fontMetrics().horizontalAdvance(text)),
                         qRound(number.y() + view.top()), text);
        painter.restore();
    }
}

void TWBContainer::reload() {
    // A page made from text has no address to load again.
    if (!source().isValid()) return;
    QTextBrowser::reload();
    Loaded();
}

// FLoadCount rises on every load of any kind, including the error page NavigateFile shows for a
// missing file.
void TWBContainer::Loaded() {
    ++FLoadCount;
    emit PageLoaded();
}

void TWBContainer::HandleLinkClick(const QUrl &url) {
    // Called from the view's mouse and key handlers: nothing may escape from here.
    try {
        // An OnLinkClick that returns true takes the click whole; false lets the normal handling
        // go on.
        if (OnLinkClick && OnLinkClick(url)) return;
        const QUrl base = source();
        const TLinkAction action = ClassifyLink(url, base, TrustedFolders);
        switch (action) {
        case TLinkAction::Navigate:
            // The same test ClassifyLink uses for an anchor on the current page.
            if (url.path().isEmpty() && url.hasFragment()) {
                scrollToAnchor(url.fragment());
            } else {
                // Any other Navigate link had a local base in ClassifyLink, so this resolves to a
                // file. Its fragment is passed on as "#topic" for NavigateFile to split off.
                const QUrl target = base.resolved(url);
                NavigateFile(target.toLocalFile() +
                             (target.hasFragment() ? '#' + target.fragment() : QString()));
            }
            return;
        case TLinkAction::OpenExternal: {
            // Attachment parameters are stripped from mail links before they reach the shell.
            const QUrl target = MailLinkWithoutAttachments(url);
            // With no OpenDocument set, the link counts as opened and nothing is shown.
            const int32_t err = OpenDocument ? OpenDocument(target.toString()) : 0;
            if (err != 0 && ShowMessage)
                ShowMessage(LanguageText(TextLinkFailed).arg(url.toDisplayString()) +
                            QStringLiteral("\n") + ErrorToStrA(err));
            return;
        }
        case TLinkAction::OpenLocalFile:
        case TLinkAction::ConfirmLocalFile: {
            // Relative links resolve against the page as ClassifyLink did; the file is shown and
            // passed with native separators.
            const QUrl target = url.scheme().isEmpty() ? base.resolved(url) : url;
            const QString file = QDir::toNativeSeparators(target.toLocalFile());
            // Without a confirm callback a ConfirmLocalFile link is never opened.
            if (action == TLinkAction::ConfirmLocalFile && (!ConfirmOpenFile || !ConfirmOpenFile(file))) return;
            const int32_t err = OpenDocument ? OpenDocument(file) : 0;
            if (err != 0 && ShowMessage)
                ShowMessage(LanguageText(TextLinkFailed).arg(file) + QStringLiteral("\n") +
                            ErrorToStrA(err));
            return;
        }
        case TLinkAction::Refuse:
            if (ShowMessage) ShowMessage(LanguageText(TextLinkRefused).arg(url.toDisplayString()));
            return;
        }
    } catch (...) {
        ReportCurrentException();
    }
}

void TWBContainer::keyPressEvent(QKeyEvent *event) {
    // Plain F5 is always taken here, so the browser never sees it; BlockRefreshKey only stops the
    // reload.
    if (event->key() == Qt::Key_F5 && event->modifiers() == Qt::NoModifier) {
        event->accept();
        if (!BlockRefreshKey) reload();
        return;
    }
    QTextBrowser::keyPressEvent(event);
}

void TWBContainer::contextMenuEvent(QContextMenuEvent *event) {
    if (!UseCustomCtxMenu) {
        QTextBrowser::contextMenuEvent(event);
        return;
    }
    // With UseCustomCtxMenu set, the event is accepted even when no PopupMenu exists, so no menu
    // appears at all.
    event->accept();
    if (PopupMenu) PopupMenu->popup(event->globalPos());
}

void TWBContainer::mouseReleaseEvent(QMouseEvent *event) {
    QTextBrowser::mouseReleaseEvent(event);
    // Emitted after the base handling on every left-button release, whether or not it hit a link.
    if (event->button() == Qt::LeftButton) emit PageClicked();
}

// A null view is ignored. Each call adds one more connection, and OnClick receives this TWBClick
// rather than the view. Exceptions from OnClick are reported and do not reach the signal.
void TWBClick::Attach(TWBContainer *view) {
    if (!view) return;
    connect(view, &TWBContainer::PageClicked, this, [this] {
        try {
            if (OnClick) OnClick(this);
        } catch (...) {
            ReportCurrentException();
        }
    });
}
