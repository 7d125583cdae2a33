/*
 * Shows a TS57ChartFolderList in a dialog and edits it in place. FillList rebuilds the tree from
 * the list and stores each record's list index in its row under IndexRole, because the view sorts
 * rows by folder name; every action that changes the list refills the view afterwards. Add appends
 * a record with subfolders on, Delete erases the selected records after confirmation, and the
 * advanced IENC action hands the list to a hook or to the download manager. Two function-local
 * hooks, set through SetPrompter and SetIENCExecute, replace the modal run and the IENC action for
 * every form.
 */
#include "online/FrmS57ChartFolderManager.h"

#include "base/dialogs/KvDialogs.h"
#include "base/dialogs/KvMsgBox.h"
#include "base/help/KvHTMLHelp.h"
#include "base/registry/KvRegistry.h"
#include "base/strings/KvStrUtils.h"
#include "base/texts/KvLanguage.h"
#include "base/texts/KvStr.h"
#include "online/FrmS57DownloadManager.h"
#include "navenv/MarivoUtils.h"

#include <KvLibNav6/KvAppReg.h>

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const TLanguageStrings TextCaption = {"S57 chart folder manager", "S57 kaartmappenbeheer", "S57 Kartenordnerverwaltung",
                                      "Gestionnaire de dossiers de cartes S57", "Gestor de carpetas de cartas S57",
                                      "Gestione cartelle carte S57", "S57-kortmappehåndtering",
                                      "S57-sjökortsmapphanterare"};
const TLanguageStrings TextClose = {"Close", "Sluiten", "Schließen", "Fermer", "Cerrar", "Chiudi", "Luk", "Stäng"};
const TLanguageStrings TextAdd = {"Add...", "Toevoegen...", "Hinzufügen...", "Ajouter...", "Añadir...", "Aggiungi...",
                                  "Tilføj...", "Lägg till..."};
const TLanguageStrings TextDelete = {"Delete...", "Verwijderen...", "Löschen...", "Supprimer...", "Eliminar...",
                                     "Elimina...", "Slet...", "Ta bort..."};
const TLanguageStrings TextName = {"Name", "Naam", "Name", "Nom", "Nombre", "Nome", "Navn", "Namn"};
const TLanguageStrings TextConfirmDelete = {
    "Are you sure you want to remove the selected S57 chart folder?",
    "Weet u zeker dat u de geselecteerde S57 kaartmap wilt verwijderen?",
    "Möchten Sie den ausgewählten S57 Kartenordner wirklich entfernen?",
    "Voulez-vous vraiment supprimer le dossier de cartes S57 sélectionné ?",
    "¿Está seguro de que desea quitar la carpeta de cartas S57 seleccionada?",
    "Rimuovere la cartella di carte S57 selezionata?",
    "Er du sikker på, at du vil fjerne den valgte S57-kortmappe?",
    "Vill du verkligen ta bort den valda S57-sjökortsmappen?"};
const QString TextIENCAdvanced = QStringLiteral("IENC advanced...");
const QString TextIENCUpdate = QStringLiteral("IENC update");
// Registry key under which Add keeps the last folder chosen and offers it next time.
const QString Key = QStringLiteral("Desktop\\ChartManager");
constexpr int HelpContextFolderManager = 22001;
// The row's index into FList; row positions differ from list positions once the view sorts.
constexpr int IndexRole = Qt::UserRole;

// One prompter shared by all forms; when it is set, Execute hands it the form instead of running
// the dialog.
TFormS57ChartFolderManager::TPrompter &Prompter() {
    static TFormS57ChartFolderManager::TPrompter prompter;
    return prompter;
}

// One IENC action shared by all forms; when it is set, it replaces the download manager in
// ButtonIENCDLManagerClick.
TFormS57ChartFolderManager::TIENCExecute &IENCExecute() {
    static TFormS57ChartFolderManager::TIENCExecute execute;
    return execute;
}

// Folder texts without regard to case.
class TFolderRow : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    // Used by the view's sorting. Without case, "a/" sorts before "B/"; a case-sensitive order
    // would put "B/" first.
    bool operator<(const QTreeWidgetItem &other) const override {
        return text(0).compare(other.text(0), Qt::CaseInsensitive) < 0;
    }
};

// The folder shortened to the cell, odd rows tinted, a separator under every row. A folder
// that would shrink to nothing but its root and "..." keeps its start instead.
class TFolderDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override {
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        const bool selected = opt.state & QStyle::State_Selected;
        // Odd rows get a light tint unless selected, so the tint never covers the selection
        // colour.
        if (!selected && index.row() % 2) p->fillRect(option.rect, QColor(0xFA, 0xFA, 0xFA));
        const QString folder = opt.text;
        // Keeps 8 pixels of the cell free for margins.
        const int width = option.rect.width() - 8;
        QString shown = ShortenFileName(folder, opt.fontMetrics, width);
        // The last path part decides. For "C:/Charts/S57/" the last section is empty, so the one
        // before it, "S57", is taken.
        const QString name = shown.section(QLatin1Char('/'), -1).isEmpty() ? shown.section(QLatin1Char('/'), -2, -2)
                                                                           : shown.section(QLatin1Char('/'), -1);
        // When shortening leaves only "..." or nothing as that part, the full folder is cut at its
        // end instead, so its start stays readable.
        if (name.isEmpty() || name == QLatin1String("...")) shown = opt.fontMetrics.elidedText(folder, Qt::ElideRight, width);
        opt.text = shown;
        // Clearing the brush keeps the style from painting over the tint drawn above; selected
        // rows keep the selection background.
        if (!selected) opt.backgroundBrush = Qt::NoBrush;
        opt.widget->style()->drawControl(QStyle::CE_ItemViewItem, &opt, p, opt.widget);
        DrawRowSeparator(*p, option.rect);
    }
};

}  // namespace

TFormS57ChartFolderManager::TFormS57ChartFolderManager(TS57ChartFolderList &list, INavMessageDispatcher *dispatcher,
                                                       IMRCChartCheck *account, uint16_t sailingAreas, QWidget *owner)
    : TFormScaled(owner), ListView(new QTreeWidget(this)), ButtonAdd(new QPushButton(this)),
      ButtonDelete(new QPushButton(this)), ButtonSubfolders(new QPushButton(this)),
      ButtonDownload(new QPushButton(this)), ButtonIENCDLManager(new QPushButton(this)),
      ButtonHelp(new QPushButton(this)), ButtonClose(new QPushButton(this)), FList(list), FDispatcher(dispatcher),
      FAccount(account), FSailingAreas(sailingAreas) {
    setObjectName(QStringLiteral("FormS57ChartFolderManager"));
    ListView->setObjectName(QStringLiteral("ListView"));
    ListView->setColumnCount(1);
    ListView->setRootIsDecorated(false);
    // Several rows can be selected, and Delete and Subfolders act on all of them.
    ListView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListView->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView->setItemDelegate(new TFolderDelegate(ListView));
    ListView->header()->setSortIndicatorShown(true);
    // Sorting is on from the start, so the rows FillList creates land in name order as they are
    // inserted.
    ListView->setSortingEnabled(true);
    ListView->sortByColumn(0, Qt::AscendingOrder);
    auto *side = new QVBoxLayout;
    for (QPushButton *b : {ButtonAdd, ButtonDelete, ButtonSubfolders, ButtonDownload, ButtonIENCDLManager})
        side->addWidget(b);
    side->addStretch(1);
    side->addWidget(ButtonHelp);
    side->addWidget(ButtonClose);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(ListView, 1);
    layout->addLayout(side);
    ButtonClose->setDefault(true);
    connect(ButtonAdd, &QPushButton::clicked, this, &TFormS57ChartFolderManager::ButtonAddClick);
    connect(ButtonDelete, &QPushButton::clicked, this, &TFormS57ChartFolderManager::ButtonDeleteClick);
    connect(ButtonSubfolders, &QPushButton::clicked, this, &TFormS57ChartFolderManager::ButtonSubfoldersClick);
    connect(ButtonIENCDLManager, &QPushButton::clicked, this, &TFormS57ChartFolderManager::ButtonIENCDLManagerClick);
    connect(ButtonClose, &QPushButton::clicked, this, [this] { done(1); });
    connect(ButtonHelp, &QPushButton::clicked, this, [] { GetHTMLHelper().HelpContext(HelpContextFolderManager); });
    auto *f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, ButtonHelp, &QPushButton::click);
    connect(ListView, &QTreeWidget::itemSelectionChanged, this, &TFormS57ChartFolderManager::UpdateButtons);
    UpdateTexts();
    // The list is filled and the buttons set before the dialog shows; with nothing selected,
    // Delete and Subfolders start disabled.
    FillList();
    UpdateButtons();
    ButtonSubfolders->hide();
    ButtonDownload->hide();
    ButtonIENCDLManager->hide();
    setFixedSize(560, 320);
    ScaleConstraints();
}

void TFormS57ChartFolderManager::Execute(TS57ChartFolderList &list, INavMessageDispatcher *dispatcher,
                                         IMRCChartCheck *account, uint16_t sailingAreas) {
    TFormS57ChartFolderManager form(list, dispatcher, account, sailingAreas);
    // With a prompter set, the form is built but exec is never called; the prompter drives the
    // form instead.
    if (Prompter())
        Prompter()(form);
    else
        form.exec();
}

TFormS57ChartFolderManager::TPrompter TFormS57ChartFolderManager::SetPrompter(TPrompter prompter) {
    // Returns the previous prompter so a caller can restore it; setting an empty function brings
    // back the modal run.
    TPrompter previous = std::move(Prompter());
    Prompter() = std::move(prompter);
    return previous;
}

TFormS57ChartFolderManager::TIENCExecute TFormS57ChartFolderManager::SetIENCExecute(TIENCExecute execute) {
    TIENCExecute previous = std::move(IENCExecute());
    IENCExecute() = std::move(execute);
    return previous;
}

void TFormS57ChartFolderManager::UpdateTexts() {
    setWindowTitle(LanguageText(TextCaption));
    ButtonClose->setText(LanguageText(TextClose));
    ButtonAdd->setText(LanguageText(TextAdd));
    ButtonDelete->setText(LanguageText(TextDelete));
    ButtonHelp->setText(LanguageText(KvStr::BtnHelp) + QStringLiteral(" (F1)"));
    ButtonIENCDLManager->setText(TextIENCAdvanced);
    ButtonDownload->setText(TextIENCUpdate);
    ListView->setHeaderLabels({LanguageText(TextName)});
}

void TFormS57ChartFolderManager::FillList(const QString &selectFolder) {
    ListView->setUpdatesEnabled(false);
    ListView->clear();
    // Rows are created from the last record to the first, each remembering its list index; the
    // order on screen comes from the name sort, not from this loop.
    for (int i = int(FList.size()) - 1; i >= 0; --i) {
        const QString folder = QString::fromStdU16String(FList[size_t(i)].Folder);
        auto *row = new TFolderRow(ListView);
        row->setText(0, folder);
        row->setToolTip(0, folder);
        row->setData(0, IndexRole, i);
        // An exact, case-sensitive match. After Add this selects the new folder's row, and a
        // duplicate folder gets every matching row selected.
        if (!selectFolder.isEmpty() && folder == selectFolder) row->setSelected(true);
    }
    ListView->setUpdatesEnabled(true);
}

TS57ChartFolder *TFormS57ChartFolderManager::RowRecord(int row) const {
    const QTreeWidgetItem *item = ListView->topLevelItem(row);
    if (!item) return nullptr;
    const int index = item->data(0, IndexRole).toInt();
    // Null for a missing row or for an index no longer inside FList.
    return index >= 0 && size_t(index) < FList.size() ? &FList[size_t(index)] : nullptr;
}

void TFormS57ChartFolderManager::UpdateButtons() {
    const bool any = !ListView->selectedItems().isEmpty();
    ButtonDelete->setEnabled(any);
    ButtonSubfolders->setEnabled(any);
}

void TFormS57ChartFolderManager::ButtonAddClick() {
    TBrowseFolderDialog browse;
    // The browser opens at the last folder chosen, or at the empty default when none is stored.
    RegReadStringDef(GetAppReg(), AppRegRoot::Product, Key, RegName(u"LastS57Folder"), QString(), browse.Folder);
    if (browse.Execute()) {
        int32_t err = 0;
        // The error code in err is not read; the record is added either way.
        RegWriteString(GetAppReg(), AppRegRoot::Product, Key, RegName(u"LastS57Folder"), browse.Folder, err);
        TS57ChartFolder record;
        record.Folder = browse.Folder.toStdU16String();
        record.WithSubfolders = true;
        // Appended without a duplicate check, so a folder already listed becomes a second record.
        FList.push_back(std::move(record));
        FillList(browse.Folder);
    }
    // The buttons are refreshed even when browsing was cancelled.
    UpdateButtons();
}

void TFormS57ChartFolderManager::ButtonDeleteClick() {
    const QList<QTreeWidgetItem *> selected = ListView->selectedItems();
    if (!selected.isEmpty() &&
        MsgBox(LanguageText(TextConfirmDelete), mtConfirmation, MsgButtons({mbYes, mbNo})) == mrYes) {
        std::vector<int> indexes;
        // Indexes come from IndexRole, not from row positions, because the rows are sorted by
        // name.
        for (const QTreeWidgetItem *row : selected) indexes.push_back(row->data(0, IndexRole).toInt());
        // From the back, so the indexes still to erase stay valid.
        std::sort(indexes.rbegin(), indexes.rend());
        // Example: with records 1 and 3 of five selected, 3 is erased first and then 1. Erasing 1
        // first would shift record 3 to position 2 and remove the wrong record.
        for (int index : indexes)
            if (index >= 0 && size_t(index) < FList.size()) FList.erase(FList.begin() + index);
        // Refilled without a selection, so UpdateButtons disables Delete and Subfolders again.
        FillList();
    }
    UpdateButtons();
}

void TFormS57ChartFolderManager::ButtonSubfoldersClick() {
    for (QTreeWidgetItem *row : ListView->selectedItems()) {
        // Flips each selected record's subfolder flag on its own, so a mixed selection stays
        // mixed.
        TS57ChartFolder *record = RowRecord(ListView->indexOfTopLevelItem(row));
        if (record) record->WithSubfolders = !record->WithSubfolders;
    }
    // Only repaints; the row texts do not change.
    ListView->viewport()->update();
}

void TFormS57ChartFolderManager::ButtonIENCDLManagerClick() {
    // The hook gets the list, account and dispatcher even when they are null; the download manager
    // runs only when both are non-null.
    if (IENCExecute())
        IENCExecute()(FList, FAccount, FDispatcher);
    else if (FAccount && FDispatcher)
        TFormS57DownloadManager::Execute(FList, FAccount, FDispatcher, this);
    // Refilled afterwards because either path may have changed the list; the previous selection is
    // not restored.
    FillList();
    UpdateButtons();
}

void TFormS57ChartFolderManager::keyPressEvent(QKeyEvent *event) {
    // Only a plain Delete key deletes, with the same confirmation as the button; with any modifier
    // the key goes to the base form.
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
        ButtonDeleteClick();
        return;
    }
    TFormScaled::keyPressEvent(event);
}
