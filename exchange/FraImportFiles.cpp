/*
 * A wizard page that collects a list of files to import. TFrameImportFiles keeps the list in
 * Files, sorted by plain string order and holding each canonical path once, and after each change
 * RefreshList hands a copy to TImportFileListModel, which shows it in one column sorted by file
 * name, then folder. Track files pass extra checks before they are added: they may not come from
 * the tracks folder, and each must give track file information. Validate requires at least one
 * listed file and that each one still exists.
 */
#include "exchange/FraImportFiles.h"

#include "base/dialogs/KvMsgBox.h"
#include "base/graphics/KvNightScreen.h"
#include "base/kvlib/KvErrors.h"
#include "base/kvlib/KvProgInfo.h"
#include "base/controls/KvControls.h"
#include "base/waypoints/KvWaypoints.h"
#include "base/strings/KvStrUtils.h"
#include "exchange/FraDataSelectItems.h"
#include "exchange/FraImportSource.h"
#include "exchange/FraImportSourceTexts.h"
#include "navenv/MarivoColors.h"
#include "navenv/MarivoNavEnv.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

namespace T = ImportSourceText;

namespace {

// Paths as the file system tells them apart: absolute, links resolved, case kept.
QString CanonicalPath(const QString &path) {
    // canonicalFilePath is empty for a path that does not exist; the absolute path is then used,
    // so such files can still be compared and deleted.
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

// Rows order by file name case-insensitively, then by folder case-insensitively, then by exact
// string as the tie break, so the order is total; e.g. "b/a.txt" comes before "a/b.txt" because
// the names are compared first.
bool RowLess(const QString &a, const QString &b) {
    const QFileInfo fa(a), fb(b);
    const int byName = fa.fileName().compare(fb.fileName(), Qt::CaseInsensitive);
    if (byName != 0) return byName < 0;
    const int byFolder = fa.path().compare(fb.path(), Qt::CaseInsensitive);
    if (byFolder != 0) return byFolder < 0;
    return a < b;
}

}  // namespace

// ---- List model ---------------------------------------------------------------------------

void TImportFileListModel::SetFiles(const QStringList &files) {
    // The whole row list is replaced, so a reset is signalled; the rows are sorted in the order
    // last asked for by sort.
    beginResetModel();
    FRows = files;
    SortRows();
    endResetModel();
}

void TImportFileListModel::SetCaption(const QString &caption) {
    FCaption = caption;
    // Only section 0 has a caption, so only it is reported changed.
    emit headerDataChanged(Qt::Horizontal, 0, 0);
}

int TImportFileListModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(FRows.size()); }

int TImportFileListModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : 1; }

QVariant TImportFileListModel::data(const QModelIndex &index, int role) const {
    // Rows past the end, and invalid indexes, get no data.
    if (!index.isValid() || index.row() >= FRows.size()) return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) return FRows[index.row()];
    // Every row is 22 px high, in keeping with the view's uniform row heights.
    if (role == Qt::SizeHintRole) return QSize(0, 22);
    // Odd rows are tinted only while the night screen is off; night screen rows get no background.
    if (role == Qt::BackgroundRole && index.row() % 2 == 1 && !NightScreen()->IsActive())
        return TColorToColor(AlternateRowColor);
    return {};
}

QVariant TImportFileListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (section == 0 && orientation == Qt::Horizontal && role == Qt::DisplayRole) return FCaption;
    return {};
}

// The column is ignored, since the model has only one.
void TImportFileListModel::sort(int, Qt::SortOrder order) {
    emit layoutAboutToBeChanged();
    FOrder = order;
    SortRows();
    emit layoutChanged();
}

void TImportFileListModel::SortRows() {
    std::sort(FRows.begin(), FRows.end(), RowLess);
    // Descending is the ascending order reversed, so ties reverse as well.
    if (FOrder == Qt::DescendingOrder) std::reverse(FRows.begin(), FRows.end());
}

// ---- Page -------------------------------------------------------------------------------

TFrameImportFiles::TFrameImportFiles(TMarivoNavEnv *env) : TFrameScaled(nullptr), FEnv(env) {
    setObjectName(QStringLiteral("FrameImportFiles"));
    TabSheet = ImportSourceBuildPage(this, PageControl, LabelInformation, ImageInformation);
    Model = new TImportFileListModel(this);
    ListView = new QTreeView(TabSheet);
    ListView->setObjectName(QStringLiteral("ListView"));
    ListView->setModel(Model);
    ListView->setRootIsDecorated(false);
    ListView->setUniformRowHeights(true);
    ListView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListView->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView->setSortingEnabled(true);
    // Sorting starts ascending, which calls the model's sort.
    ListView->sortByColumn(0, Qt::AscendingOrder);
    ListView->header()->setStretchLastSection(true);
    ButtonAdd = new QPushButton(TabSheet);
    ButtonAdd->setObjectName(QStringLiteral("ButtonAdd"));
    ButtonDelete = new QPushButton(TabSheet);
    ButtonDelete->setObjectName(QStringLiteral("ButtonDelete"));
    for (QPushButton *b : {ButtonAdd, ButtonDelete}) b->setFixedSize(115, 25);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ButtonAdd);
    buttons->addWidget(ButtonDelete);
    auto *column = new QVBoxLayout;
    // The layout ImportSourceBuildPage set on the tab sheet is taken to be a box layout, and the
    // list and buttons column is appended to it.
    static_cast<QBoxLayout *>(TabSheet->layout())->addLayout(column);
    column->setContentsMargins(0, 4, 0, 0);
    column->addWidget(ListView, 1);
    column->addLayout(buttons);
    connect(ButtonAdd, &QPushButton::clicked, this, [this] { Add(); });
    connect(ButtonDelete, &QPushButton::clicked, this, [this] { Delete(); });
    // Selecting or unselecting rows changes whether Delete is enabled.
    connect(ListView->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { UpdateButtons(); });
    UpdateButtons();
    UpdateTexts();
    ScaleToScreen();
}

TFrameImportFiles::~TFrameImportFiles() { NightScreenRemoveImage(NightScreen(), ImageInformation); }

// Types without a word of their own, such as the default, get an empty word.
QString TFrameImportFiles::KindWord() const {
    switch (FImportType) {
    case ImportType::Polars: return LanguageText(T::KindPolarFiles);
    case ImportType::TextWaypoints: return LanguageText(T::KindWaypointFiles);
    case ImportType::TextRoutes: return LanguageText(T::KindRouteFiles);
    case ImportType::TrackFiles: return LanguageText(T::KindTrackFiles);
    default: return QString();
    }
}

void TFrameImportFiles::SetImportType(uint8_t type) {
    // A repeated type keeps the list; a new type empties it, because the files were chosen for the
    // old type.
    if (type == FImportType) return;
    FImportType = type;
    Files.clear();
    RefreshList();
    UpdateTexts();
}

bool TFrameImportFiles::Validate() {
    if (Files.isEmpty()) {
        MsgBox(LanguageText(T::NoFiles), mtError, MsgButtons({mbOK}));
        return false;
    }
    // Each listed file is checked, as any may have been removed since it was added.
    for (const QString &file : Files)
        if (!QFileInfo(file).isFile()) {
            MsgBox(LanguageText(T::MissingFiles), mtError, MsgButtons({mbOK}));
            return false;
        }
    return true;
}

void TFrameImportFiles::AddFiles(const QStringList &files) {
    // Only track files go through the extra checks; all other files are added directly.
    if (FImportType == ImportType::TrackFiles) AddTrackFiles(files);
    else
        for (const QString &file : files) AddFile(file);
}

void TFrameImportFiles::AddTrackFiles(const QStringList &files) {
    if (files.isEmpty()) return;
    // Only the folder of the first file is compared, and when it is the tracks folder the whole
    // choice is refused with a message that names the program.
    const QString folder = CanonicalPath(QFileInfo(files.first()).absolutePath());
    if (FEnv && folder == CanonicalPath(FEnv->TracksFolder)) {
        MsgBox(FillPlaces(LanguageText(T::InTracksFolder), {ProgInfoGetTitle()}), mtWarning, MsgButtons({mbOK}));
        return;
    }
    for (const QString &file : files) {
        TTrackFileInfo info;
        int32_t err = 0;
        // A file whose track information cannot be read is reported with its name and error text
        // and skipped; the others are still added.
        NavTrackGetFileInfo(file, info, err);
        if (err != 0) {
            MsgBox(FillPlaces(LanguageText(T::CannotAdd), {QFileInfo(file).fileName(), ErrorToStrA(err)}),
                   mtError, MsgButtons({mbOK}));
            continue;
        }
        AddFile(file);
    }
}

void TFrameImportFiles::AddFile(const QString &file) {
    // Files is kept sorted by inserting at the binary-search position; a canonical path already
    // present is not added again, so the same file reached through a link or another spelling
    // appears once.
    const QString path = CanonicalPath(file);
    const auto at = std::lower_bound(Files.begin(), Files.end(), path);
    if (at == Files.end() || *at != path) Files.insert(at, path);
}

void TFrameImportFiles::UpdateTexts() {
    const QString kind = KindWord();
    ButtonAdd->setText(LanguageText(T::Add));
    ButtonDelete->setText(LanguageText(T::Delete));
    // The kind word is lower-cased inside the information sentence.
    LabelInformation->setText(FillPlaces(LanguageText(T::AddToList), {kind.toLower()}));
    Model->SetCaption(kind);
    PageControl->setTabText(0, kind);
}

void TFrameImportFiles::UpdateButtons() {
    // Delete needs both rows and a selection; Add is always available.
    ButtonDelete->setEnabled(Model->rowCount() > 0 && ListView->selectionModel()->hasSelection());
    ButtonAdd->setEnabled(true);
}

void TFrameImportFiles::RefreshList() {
    // The model sorts its own copy, so row numbers in the view do not match positions in Files.
    Model->SetFiles(Files);
    UpdateButtons();
}

void TFrameImportFiles::Add() {
    // Polar files keep their own remembered folder, starting in PolarFolder; every other type
    // shares "ImportFolder".
    const bool polars = FImportType == ImportType::Polars;
    const QString value = polars ? QStringLiteral("ImportFolderPolars") : QStringLiteral("ImportFolder");
    TImportFileRequest request;
    request.Folder = ImportReadFolder(value, polars ? PolarFolder : ImportDefaultFolder());
    request.Multiple = true;
    switch (FImportType) {
    case ImportType::Polars: request.Filter = LanguageText(T::FilterPolars) + u'|' + LanguageText(T::FilterAll); break;
    case ImportType::TrackFiles: request.Filter = LanguageText(T::FilterTracks); break;
    default: request.Filter = LanguageText(T::FilterText) + u'|' + LanguageText(T::FilterAll); break;
    }
    const QStringList chosen = ImportChooseFiles(this, request);
    if (chosen.isEmpty()) return;
    AddFiles(chosen);
    // The folder is remembered from the first chosen file, and only after the files were added.
    ImportWriteFolder(value, chosen.first());
    RefreshList();
}

void TFrameImportFiles::Delete() {
    // Nothing is removed unless the user confirms.
    if (MsgBox(LanguageText(T::ConfirmDelete), mtConfirmation, MsgButtons({mbYes, mbNo})) != mrYes) return;
    QStringList chosen;
    // The paths are collected first because the selected row numbers refer to the model's sorted
    // order, not to Files, and must not be read after Files changes.
    for (const QModelIndex &index : ListView->selectionModel()->selectedRows()) chosen << Model->File(index.row());
    for (const QString &file : chosen) Files.removeAll(file);
    RefreshList();
}
