/*
 * Lists the program's optional extensions in a sortable table where each can be switched on or
 * off, and stores the choices when the dialog ends. ExtensionCatalogue turns the fixed Catalogue
 * into rows whose state comes from the navigation environment. TExtensionListModel holds and sorts
 * those rows itself, and TDelegate draws every cell. Mouse releases reach MouseUp through an event
 * filter on the list's viewport: in the check column they toggle the box, in the info column they
 * open a page built by InfoAddress. Execute writes every row's state to the registry after the
 * dialog ends, however it was closed.
 */
#include "online/FrmExtensionManager.h"

#include "base/controls/KvControls.h"
#include "base/dialogs/KvMsgBox.h"
#include "base/dialogs/KvMsgIcons.h"
#include "base/graphics/KvNightScreen.h"
#include "base/kvlib/KvProgInfo.h"
#include "base/platform/KvShell.h"
#include "base/registry/KvRegistry.h"
#include "base/strings/KvStrUtils.h"
#include "base/texts/KvLanguage.h"
#include "base/texts/KvStr.h"
#include "navenv/MarivoColors.h"
#include "navenv/MarivoDraw.h"
#include "navenv/MarivoNavEnv.h"
#include "navenv/MarivoUtils.h"

#include <KvLibNav6/KvAppReg.h>
#include <KvLibNav6/KvLanguage.h>

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Registry key under the product root; WriteStates stores one boolean per extension here, named by
// the row's Id.
const QString ExtensionKey = QStringLiteral("Extension");

const TLanguageStrings SCaption = {"Extensions", "Extensies", "Erweiterungen", "Extensions",
                                   "Extensiones", "Estensioni", "Udvidelser", "Till\u00E4gg"};
const TLanguageStrings SInformation = {
    "Available and enabled extensions", "Beschikbare en ingeschakelde extensies",
    "Verf\u00FCgbare und aktivierte Erweiterungen", "Extensions disponibles et activ\u00E9es",
    "Extensiones disponibles y activadas", "Estensioni disponibili e attivate",
    "Tilg\u00E6ngelige og aktiverede udvidelser", "Tillg\u00E4ngliga och aktiverade till\u00E4gg"};
const TLanguageStrings SEnabled = {"Enabled", "Ingeschakeld", "Aktiviert", "Activ\u00E9e",
                                   "Activada", "Attivata", "Aktiveret", "Aktiverad"};
const TLanguageStrings SName = {"Name", "Naam", "Name", "Nom", "Nombre", "Nome", "Navn", "Namn"};
const TLanguageStrings SInfo = {"Info", "Info", "Info", "Info", "Info", "Info", "Info", "Info"};
const TLanguageStrings SUpdates = {"updates", "updates", "Aktualisierungen", "mises \u00E0 jour",
                                   "actualizaciones", "aggiornamenti", "opdateringer", "uppdateringar"};
const TLanguageStrings SInlandEncService = {
    "Inland ENC update service", "Inland ENC-updateservice", "Inland-ENC-Aktualisierungsdienst",
    "Service de mise \u00E0 jour Inland ENC", "Servicio de actualizaci\u00F3n Inland ENC",
    "Servizio di aggiornamento Inland ENC", "Inland ENC-opdateringstjeneste", "Inland ENC-uppdateringstj\u00E4nst"};
// The same words in every language, as the maker's pages say it.
const QString SMoreInfo = QStringLiteral("Meer info");

// Fixed row height that TDelegate::sizeHint returns for every cell.
constexpr int RowHeight = 22;

// The extensions of this program: id (the settings value the program asks), key of the
// maker's information page, name.
struct TCatalogueEntry {
    const char *Id;
    const char *InfoKey;
    const TLanguageStrings *Name;
};
// Each entry becomes one row in ExtensionCatalogue, in this order until the model sorts them.
const TCatalogueEntry Catalogue[] = {
    {"KVIENC_SERVICE_GEN", "marivoiencservice", &SInlandEncService},
};

// When set, Execute passes the form to it instead of calling exec(); WriteStates still runs
// afterwards.
TFormExtensionManager::TPrompter &Prompter() {
    static TFormExtensionManager::TPrompter prompter;
    return prompter;
}

// When set, OpenInfo hands it the address instead of opening the address through the desktop. It
// may be empty, and empty is its default.
TFormExtensionManager::TOpener &Opener() {
    static TFormExtensionManager::TOpener opener;
    return opener;
}

}  // namespace

// Names are looked up in the current language at fill time, and Enabled comes from env for the
// row's Id.
std::vector<TExtensionRow> ExtensionCatalogue(const TMarivoNavEnv &env) {
    std::vector<TExtensionRow> rows;
    for (const TCatalogueEntry &e : Catalogue) {
        TExtensionRow row;
        row.Id = QString::fromLatin1(e.Id);
        row.InfoKey = QString::fromLatin1(e.InfoKey);
        row.Name = LanguageText(*e.Name);
        row.Enabled = env.IsExtensionEnabled(row.Id);
        rows.push_back(row);
    }
    return rows;
}

// ---- List model -------------------------------------------------------------------------

void TExtensionListModel::SetRows(std::vector<TExtensionRow> rows) {
    // A full reset, so views drop their selection and reload every row.
    beginResetModel();
    FRows = std::move(rows);
    endResetModel();
}

int TExtensionListModel::rowCount(const QModelIndex &parent) const {
    // A flat list: a valid parent has no children.
    return parent.isValid() ? 0 : int(FRows.size());
}

int TExtensionListModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : ColCount;
}

QVariant TExtensionListModel::data(const QModelIndex &index, int role) const {
    // A row past the end returns an empty value instead of being indexed.
    if (!index.isValid() || size_t(index.row()) >= FRows.size()) return {};
    const TExtensionRow &row = FRows[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        if (index.column() == ColName) return TFormExtensionManager::NameText(row);
        if (index.column() == ColInfo) return SMoreInfo;
        return {};
    case Qt::CheckStateRole:
        // Only the Enabled column has a check state; the other columns return none.
        if (index.column() == ColEnabled) return row.Enabled ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

bool TExtensionListModel::setData(const QModelIndex &index, const QVariant &value, int role) {
    // Only a check-state change on the Enabled column is accepted; anything else returns false
    // with no change. A value equal to Qt::Checked enables the row, and any other value disables
    // it.
    if (!index.isValid() || index.column() != ColEnabled || role != Qt::CheckStateRole) return false;
    FRows[size_t(index.row())].Enabled = value.toInt() == Qt::Checked;
    // Only the changed cell is announced, and only for the check-state role.
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

Qt::ItemFlags TExtensionListModel::flags(const QModelIndex &index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Only the check column can be toggled; the view turns editing off, so no column opens an
    // editor.
    if (index.column() == ColEnabled) f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant TExtensionListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Only horizontal display text is given. It is looked up in the current language on each call,
    // so UpdateTexts only has to signal a change.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    switch (section) {
    case ColEnabled: return LanguageText(SEnabled);
    case ColName: return LanguageText(SName);
    case ColInfo: return LanguageText(SInfo);
    default: return {};
    }
}

void TExtensionListModel::sort(int column, Qt::SortOrder order) {
    // Sort keys: enabled rows become "1" and disabled rows "0", so ascending puts disabled rows
    // first. The info column has the same key for every row.
    const auto key = [column](const TExtensionRow &r) {
        if (column == ColEnabled) return r.Enabled ? QStringLiteral("1") : QStringLiteral("0");
        if (column == ColInfo) return SMoreInfo;
        return TFormExtensionManager::NameText(r);
    };
    emit layoutAboutToBeChanged();
    // stable_sort keeps rows with equal keys in their previous order, so sorting on the info
    // column changes nothing. Comparison ignores case.
    std::stable_sort(FRows.begin(), FRows.end(), [&](const TExtensionRow &a, const TExtensionRow &b) {
        const int c = key(a).compare(key(b), Qt::CaseInsensitive);
        return order == Qt::AscendingOrder ? c < 0 : c > 0;
    });
    emit layoutChanged();
}

// ---- Drawing ----------------------------------------------------------------------------

class TFormExtensionManager::TDelegate : public QStyledItemDelegate {
public:
    explicit TDelegate(TFormExtensionManager *form) : QStyledItemDelegate(form), FForm(form) {}

    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override {
        // List focus picks the selection colour: highlight with focus, button colour without. A
        // selected row stays visible when the list is inactive.
        const bool selected = option.state & QStyle::State_Selected;
        const bool focused = FForm->ListView->hasFocus();
        const QPalette &pal = option.palette;
        if (selected)
            p->fillRect(option.rect, focused ? pal.highlight() : pal.button());
        else if (index.row() % 2 == 1 && !NightScreen()->IsActive())
            p->fillRect(option.rect, TColorToColor(AlternateRowColor));
        // The check column is drawn by DrawCheckBoxCell from the model's check state, not by the
        // standard check indicator.
        if (index.column() == TExtensionListModel::ColEnabled) {
            TCheckCell cell;
            cell.Type = TCheckType::CheckBox;
            cell.State = index.data(Qt::CheckStateRole).toInt() == Qt::Checked ? TCheckState::Checked
                                                                                : TCheckState::Unchecked;
            DrawCheckBoxCell(*p, cell, option.rect);
        } else {
            p->save();
            p->setPen(selected && focused ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::Text));
            // The info column is underlined like a link; its text is the same for every row.
            if (index.column() == TExtensionListModel::ColInfo) {
                QFont f = p->font();
                f.setUnderline(true);
                p->setFont(f);
            }
            const QRect text = option.rect.adjusted(4, 0, -4, 0);
            // Text is inset 4 pixels on each side and cut with an ellipsis to fit on one line.
            p->drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                        p->fontMetrics().elidedText(index.data().toString(), Qt::ElideRight, text.width()));
            p->restore();
        }
        // Selected rows get no separator line.
        if (!selected) DrawRowSeparator(*p, option.rect);
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override {
        // Width comes from the base delegate; height is fixed.
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), RowHeight);
    }

    // The form toggles the check box on mouse-up; the standard handling would toggle twice.
    bool editorEvent(QEvent *e, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override {
        // The range covers press, release, double-click and move, whose QEvent values are
        // consecutive. Keyboard events still reach the standard handling.
        if (e->type() >= QEvent::MouseButtonPress && e->type() <= QEvent::MouseMove) return false;
        return QStyledItemDelegate::editorEvent(e, model, option, index);
    }

private:
    // The form whose list's focus picks the selection colour.
    TFormExtensionManager *FForm;
};

// ---- Form -------------------------------------------------------------------------------

TFormExtensionManager::TFormExtensionManager(TMarivoNavEnv &env, QWidget *owner)
    : TFormScaled(owner), PanelInformation(new QWidget(this)), ImageInformation(new QLabel(PanelInformation)),
      LabelInformation(new QLabel(PanelInformation)), ListView(new QTreeView(this)),
      ButtonClose(new QPushButton(this)), FEnv(env), FModel(new TExtensionListModel(this)) {
    setObjectName(QStringLiteral("FormExtensionManager"));
    setMinimumSize(600, 350);
    resize(600, 350);
    PanelInformation->setAutoFillBackground(true);
    PanelInformation->setBackgroundRole(QPalette::ToolTipBase);
    ImageInformation->setPixmap(MsgIconLoad(mtInformation, false, 32));
    // The icon is registered for night-screen conversion here and removed again in the destructor;
    // the two calls must stay paired.
    NightScreenAddImage(NightScreen(), ImageInformation);
    LabelInformation->setForegroundRole(QPalette::ToolTipText);
    auto *info = new QHBoxLayout(PanelInformation);
    info->addWidget(ImageInformation);
    info->addWidget(LabelInformation, 1);

    ListView->setModel(FModel);
    ListView->setItemDelegate(new TDelegate(this));
    ListView->setRootIsDecorated(false);
    ListView->setUniformRowHeights(true);
    ListView->setAllColumnsShowFocus(true);
    // Rows are selected whole, several at a time; with editing off, clicks never open editors.
    ListView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListView->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView->header()->setStretchLastSection(false);
    ListView->header()->resizeSection(TExtensionListModel::ColEnabled, 75);
    ListView->header()->resizeSection(TExtensionListModel::ColName, 312);
    ListView->header()->resizeSection(TExtensionListModel::ColInfo, 70);
    // The name column absorbs width changes, while the others keep the widths set above.
    ListView->header()->setSectionResizeMode(TExtensionListModel::ColName, QHeaderView::Stretch);
    ListView->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    ListView->setSortingEnabled(true);
    // Sets the sort indicator before filling, so SetRows sorts the first rows by name, ascending.
    ListView->sortByColumn(TExtensionListModel::ColName, Qt::AscendingOrder);
    // Release events on the viewport go to eventFilter, which passes them to MouseUp.
    ListView->viewport()->installEventFilter(this);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ButtonClose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PanelInformation);
    layout->addWidget(ListView, 1);
    layout->addLayout(buttons);
    ButtonClose->setDefault(true);
    // Close rejects the dialog, but Execute writes the states either way.
    connect(ButtonClose, &QPushButton::clicked, this, &QDialog::reject);

    UpdateTexts();
    FillList();
    ScaleConstraints();
}

TFormExtensionManager::~TFormExtensionManager() {
    NightScreenRemoveImage(NightScreen(), ImageInformation);
}

void TFormExtensionManager::Execute(TMarivoNavEnv &env, QWidget *owner) {
    TFormExtensionManager form(env, owner);
    if (Prompter())
        Prompter()(form);
    else
        form.exec();
    // Runs after both accept and reject, so every toggle made in the dialog is stored.
    form.WriteStates();
}

TFormExtensionManager::TPrompter TFormExtensionManager::SetPrompter(TPrompter prompter) {
    // The swap leaves the old hook in the parameter, which is then returned. Passing an empty
    // function clears the hook.
    std::swap(Prompter(), prompter);
    return prompter;
}

TFormExtensionManager::TOpener TFormExtensionManager::SetOpener(TOpener opener) {
    std::swap(Opener(), opener);
    return opener;
}

void TFormExtensionManager::UpdateTexts() {
    setWindowTitle(LanguageText(SCaption));
    ButtonClose->setText(LanguageText(KvStr::BtnClose));
    LabelInformation->setText(LanguageText(SInformation));
    // Headers are built on demand in headerData, so this signal makes the view fetch them again in
    // the current language.
    emit FModel->headerDataChanged(Qt::Horizontal, 0, TExtensionListModel::ColCount - 1);
}

void TFormExtensionManager::FillList() {
    SetRows(ExtensionCatalogue(FEnv));
}

void TFormExtensionManager::SetRows(std::vector<TExtensionRow> rows) {
    FModel->SetRows(std::move(rows));
    // New rows arrive unsorted, so this reapplies the column and order the header currently shows.
    FModel->sort(ListView->header()->sortIndicatorSection(), ListView->header()->sortIndicatorOrder());
}

void TFormExtensionManager::WriteStates() const {
    for (const TExtensionRow &row : FModel->Rows()) {
        int32_t err = 0;
        // Each row is written under its Id, the same id ExtensionCatalogue asked env about.
        RegWriteBool(GetAppReg(), AppRegRoot::Product, ExtensionKey, RegName(row.Id), row.Enabled, err);
    }
}

QString TFormExtensionManager::NameText(const TExtensionRow &row) {
    // A negative total shows the name alone. Otherwise name "X" with done 3 and total 10 gives "X
    // (3 / 10 updates)", with "updates" in the current language.
    if (row.UpdatesTotal < 0) return row.Name;
    return row.Name + QStringLiteral(" (%1 / %2 ").arg(row.UpdatesDone).arg(row.UpdatesTotal) +
           LanguageText(SUpdates) + QLatin1Char(')');
}

QString TFormExtensionManager::InfoAddress(const QString &infoKey, int32_t language, const QString &title,
                                           int32_t version) {
    // Only Dutch and German get their own code; every other language uses "en".
    const QString lang = language == KvLang::Dutch    ? QStringLiteral("nl")
                         : language == KvLang::German ? QStringLiteral("de")
                                                      : QStringLiteral("en");
    const QString ref = title + VersionToStr(version, 4).remove(QLatin1Char('.'));
    const auto encoded = [](const QString &value) { return QString::fromLatin1(QUrl::toPercentEncoding(value)); };
    // The maker's web site is the home page's address without its closing "/".
    QString site = WebLinkAddress(TWebLink::Homepage, language, version, QString());
    if (site.endsWith(QLatin1Char('/'))) site.chop(1);
    // All three parameters are percent-encoded, so spaces or "&" in the title cannot break the
    // query.
    return site + QStringLiteral("/applinks/redirect.php?url=") + encoded(infoKey) + QStringLiteral("&lang=") +
           encoded(lang) + QStringLiteral("&ref=") + encoded(ref);
}

void TFormExtensionManager::OpenInfo(const TExtensionRow &row) {
    // Uses the running program's title and version and the current language.
    const QString address = InfoAddress(row.InfoKey, GetCurrentLanguage(), ProgInfoGetTitle(), ProgInfoGetVersion());
    if (Opener()) {
        Opener()(address);
        return;
    }
    int32_t err = 0;
    // Without a hook, the address is opened through the desktop with this window's handle.
    ExecuteDocument(WindowHandle(winId()), address, 1, err);
}

void TFormExtensionManager::MouseUp(const QPoint &pos) {
    // Model rows match view rows because the list is flat and sorting happens inside the model, so
    // index.row() addresses FModel->Rows() directly.
    const QModelIndex index = ListView->indexAt(pos);
    if (!index.isValid()) return;
    if (index.column() == TExtensionListModel::ColEnabled)
        ToggleCheckBoxCellAt(ListView, pos.x(), pos.y());
    else if (index.column() == TExtensionListModel::ColInfo)
        OpenInfo(FModel->Rows()[size_t(index.row())]);
}

// Only left-button releases on the viewport are handled, and the event is always passed on to the
// base class.
bool TFormExtensionManager::eventFilter(QObject *watched, QEvent *event) {
    if (watched == ListView->viewport() && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        MouseUp(static_cast<QMouseEvent *>(event)->position().toPoint());
        // Repaints so a toggled box shows its new state at once.
        ListView->viewport()->update();
    }
    return TFormScaled::eventFilter(watched, event);
}
