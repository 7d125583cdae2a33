/*
 * A wizard page that shows one or more text files as a grid split into columns by a format
 * profile, where the user picks the separators and what each column holds. LoadFiles reads and
 * decodes the files into FFiles; Rebuild then counts the columns, builds FRules from the profile
 * through RefreshRules, parses each file into rows and sizes the columns. Profiles come from the
 * manager given to Prepare; the chosen one is remembered in the registry per profile kind, and
 * FSaved holds a copy of it that unsaved changes can go back to. Separator changes and grid combo
 * choices write into the profile and check the rows again; Validate counts importable rows and
 * CollectItems turns them into TPointData.
 */
#include "exchange/FraImportFormat.h"

#include "base/dialogs/KvMsgBox.h"
#include "base/files/KvFiles.h"
#include "base/kvlib/KvErrors.h"
#include "base/registry/KvRegistry.h"
#include "base/strings/KvStrUtils.h"
#include "exchange/FraImportFormatTexts.h"
#include "exchange/FraImportShared.h"
#include "exchange/FrmFormatProfileManager.h"

#include <KvLibNav6/KvErrorCodes.h>

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

using namespace ImportFormatText;

namespace {

const QString ImportKey = QStringLiteral("Desktop\\Import");
// The grid measures one text per column: the longest cell, cut to what a column can show.
constexpr int MeasuredChars = 400;
// In pixels at 96 dpi; SizeColumns scales them to the screen.
constexpr int MinColumnWidth = 100, MaxColumnWidth = 400;

// The runner that shows the profile manager dialog, TFormFormatProfileManager::Execute unless
// SetProfileManagerRunner has replaced it.
TFrameImportFormat::TManagerRunner &ManagerRunner() {
    static TFrameImportFormat::TManagerRunner runner = &TFormFormatProfileManager::Execute;
    return runner;
}

// Shows the wait cursor for its lifetime, so every return from Rebuild restores the cursor.
class TOverrideCursor {
public:
    TOverrideCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TOverrideCursor() { QGuiApplication::restoreOverrideCursor(); }
};


}  // namespace

TFrameImportFormat::TManagerRunner TFrameImportFormat::SetProfileManagerRunner(TManagerRunner runner) {
    // The previous runner is handed back so the caller can put it back later.
    return std::exchange(ManagerRunner(), std::move(runner));
}

TFrameImportFormat::TFrameImportFormat(QWidget *owner) : TFrameScaled(owner) {
    // Number rules start from the user's format settings; the decimal separator is later taken
    // from the profile.
    FRules.Numbers = UserFormatSettings();
    BuildControls();
    UpdateTexts();
    ScaleToScreen();
}

TFrameImportFormat::~TFrameImportFormat() {
    // Changes the page made to the built-in profile are undone before the page goes, and the grid
    // is detached from the model.
    RestoreDefaultProfile();
    FGrid->setModel(nullptr);
}

void TFrameImportFormat::BuildControls() {
    auto *layout = new QVBoxLayout(this);
    FLabelInformation = ImportBoldLabel(this);
    layout->addWidget(FLabelInformation);

    auto *top = new QGridLayout;
    FLabelFormat = ImportBoldLabel(this);
    top->addWidget(FLabelFormat, 0, 0, 1, 8);
    // The separator controls fill row 1 of the top grid, below the format label that spans columns
    // 0 to 7.
    FSeparators = new TSeparatorControls(this, top, 1);
    connect(FSeparators, &TSeparatorControls::FieldSeparatorChanged, this,
            &TFrameImportFormat::OnFieldSeparatorChanged);
    connect(FSeparators, &TSeparatorControls::DecimalSeparatorChanged, this,
            &TFrameImportFormat::OnDecimalSeparatorChanged);
    top->setColumnStretch(7, 1);
    layout->addLayout(top);

    FGrid = new QTreeView(this);
    FGrid->header()->hide();
    FGrid->setIndentation(0);
    FGrid->setRootIsDecorated(false);
    FGrid->setItemsExpandable(false);
    FGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FGrid->setSelectionMode(QAbstractItemView::NoSelection);
    FGrid->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    FGrid->header()->setStretchLastSection(false);
    FGrid->header()->setMinimumSectionSize(1);
    FModel = new TImportFormatModel(FFiles, this);
    // The first callback fills a cell's combo and the third applies the choice made in it; the
    // second is not given.
    FDelegate = new TImportFormatDelegate(
        [this](QComboBox *combo, const QModelIndex &index, int) { FillCombo(combo, index); }, nullptr,
        [this](QComboBox *combo, const QModelIndex &index, int) { ApplyChoice(combo, index); }, this);
    FDelegate->VerticalGridLines = true;
    FGrid->setItemDelegate(FDelegate);
    FGrid->setModel(FModel);
    connect(FGrid, &QTreeView::clicked, this, &TFrameImportFormat::OnCellClicked);
    // File header rows cannot be collapsed: each collapse is undone at once.
    connect(FGrid, &QTreeView::collapsed, FGrid, &QTreeView::expand);
    layout->addWidget(FGrid, 1);

    auto *bottom = new QHBoxLayout;
    FLabelProfile = ImportBoldLabel(this);
    layout->addWidget(FLabelProfile);
    FLabelName = new QLabel(this);
    FComboProfiles = new QComboBox(this);
    FComboProfiles->setMinimumWidth(250);
    connect(FComboProfiles, &QComboBox::activated, this, &TFrameImportFormat::OnProfileChosen);
    FButtonManage = new QPushButton(this);
    connect(FButtonManage, &QPushButton::clicked, this, &TFrameImportFormat::OnManageClicked);
    bottom->addWidget(FLabelName);
    bottom->addWidget(FComboProfiles);
    bottom->addWidget(FButtonManage);
    bottom->addStretch(1);
    layout->addLayout(bottom);
}

QString TFrameImportFormat::KindWord() const {
    if (FKind == TxtFormatProfileKind::Waypoint) return LanguageText(SWaypointProfile);
    if (FKind == TxtFormatProfileKind::Route) return LanguageText(SRouteProfile);
    return QString();
}

QString TFrameImportFormat::SettingName() const {
    // Every kind other than Route uses the waypoint setting.
    return FKind == TxtFormatProfileKind::Route ? QStringLiteral("ProfileRoute")
                                                : QStringLiteral("ProfileWaypoint");
}

void TFrameImportFormat::UpdateTexts() {
    FButtonManage->setText(LanguageText(SManage));
    FLabelFormat->setText(LanguageText(SFormat));
    FLabelName->setText(LanguageText(SName) + u':');
    FSeparators->UpdateTexts();
    // For any other kind the information label, the profile label and the window title keep their
    // texts.
    if (FKind == TxtFormatProfileKind::Waypoint || FKind == TxtFormatProfileKind::Route) {
        FLabelInformation->setText(FillPlaces(LanguageText(SDefineProfile), {KindWord().toLower()}));
        FLabelProfile->setText(KindWord());
        setWindowTitle(KindWord());
    }
}

QRadioButton *TFrameImportFormat::SeparatorButton(QChar separator) const {
    return FSeparators->SeparatorButton(separator);
}

QRadioButton *TFrameImportFormat::DecimalButton(QChar separator) const {
    return FSeparators->DecimalButton(separator);
}

QLineEdit *TFrameImportFormat::SeparatorEdit() const { return FSeparators->EditSeparator; }

int TFrameImportFormat::ColumnWidth(int column) const { return FGrid->header()->sectionSize(column); }

// ---- files ----

void TFrameImportFormat::ClearFiles() {
    FFiles.clear();
    Rebuild();
}

bool TFrameImportFormat::LoadFiles(const QStringList &files, QString &failedFile, int32_t &error,
                                   QString &errorText) {
    // The out-parameters are cleared, so a true result always leaves them empty.
    failedFile.clear();
    error = 0;
    errorText.clear();
    for (const QString &name : files) {
        QFile file;
        TTxtImportText text;
        int nulLine = 0;
        if ((error = OpenOutsideFile(name, file, -1)) != KvErr::Ok) {
            errorText = ErrorToStrA(error);
        } else {
            bool tooLarge = false;
            const QByteArray bytes = TxtImportReadFile(file, tooLarge);
            if (tooLarge) {
                error = KvErr::OutOfRange;
                // The limit is shown in whole mebibytes, the byte count shifted right by 20 and
                // rounded down.
                errorText = FillPlaces(LanguageText(STooLarge), {QString::number(TxtImportMaxFileBytes >> 20)});
            } else if (!TxtImportDecodeText(bytes, text, nulLine)) {
                error = KvErr::BadFormat;
                errorText = FillPlaces(LanguageText(SNulCharacter), {QString::number(nulLine)});
            }
        }
        // Loading stops at the first failing file, which is named in failedFile; files before it
        // stay in FFiles, and the grid is only rebuilt once every file has loaded.
        if (error != 0) {
            failedFile = name;
            return false;
        }
        // Rows stay empty until Rebuild parses the text.
        FFiles.push_back(TImportFormatFile{name, std::move(text), {}});
    }
    Rebuild();
    return true;
}

// ---- profiles ----

void TFrameImportFormat::Prepare(ITxtFormatProfileManager *manager, int32_t kind, TMarivoNavEnv *env) {
    // A different manager undoes page changes to the old built-in profile and drops the profile
    // and its copy, which came from the old manager.
    if (manager != FManager) {
        RestoreDefaultProfile();
        FProfile = nullptr;
        FSaved.reset();
    }
    FManager = manager;
    FKind = kind;
    FEnv = env;
    // The model shows no profile while the combo is filled again.
    FModel->SetProfile(nullptr);
    ITxtFormatProfile *profile = nullptr;
    if (FManager) {
        QString name;
        // The name written by SelectProfile last time; when it is not found, profile stays nullptr
        // and SelectProfile falls back to the default profile.
        RegReadStringDef(GetAppReg(), AppRegRoot::Product, ImportKey, RegName(SettingName()), QString(), name);
        int32_t index = -1;
        if (TxtFormatProfileManagerFind(FManager, name, index)) profile = FManager->GetProfile(index);
    }
    FillProfileCombo();
    SelectProfile(profile);
    UpdateTexts();
}

void TFrameImportFormat::FillProfileCombo() {
    FComboProfiles->clear();
    FListedProfiles.clear();
    if (!FManager) return;
    struct TEntry {
        QString Text;
        ITxtFormatProfile *Profile;
    };
    std::vector<TEntry> entries;
    for (int32_t i = 0; i < FManager->GetCount(); ++i) {
        ITxtFormatProfile *p = FManager->GetProfile(i);
        QString text;
        // The built-in profile is listed under the kind's default name when there is one,
        // otherwise under its own name.
        if (!p->IsDefault() || !TxtFormatDefaultProfileName(FKind, text)) text = TxtFormatProfileGetName(p);
        entries.push_back({text, p});
    }
    // A stable sort, so names that differ only in case keep the manager's order.
    std::stable_sort(entries.begin(), entries.end(), [](const TEntry &a, const TEntry &b) {
        return QString::compare(a.Text, b.Text, Qt::CaseInsensitive) < 0;
    });
    for (const TEntry &e : entries) {
        // Item data is the index into FListedProfiles, which maps a combo row back to its profile
        // after sorting.
        FComboProfiles->addItem(e.Text, int(FListedProfiles.size()));
        FListedProfiles.emplace_back(e.Profile);
    }
}

void TFrameImportFormat::SelectProfile(ITxtFormatProfile *profile) {
    // FUpdating stays set for the whole call and TClear clears it on every return, so the
    // separator signals raised by ShowProfileSeparators are not written back into the profile.
    FUpdating = true;
    struct TClear {
        bool &Flag;
        ~TClear() { Flag = false; }
    } clear{FUpdating};
    if (!FManager) {
        FProfile = nullptr;
        FSaved.reset();
        FModel->SetProfile(nullptr);
        return;
    }
    // A profile the manager does not hold, nullptr included, is replaced by the default profile,
    // or by nullptr when there is no default.
    if (FManager->IndexOf(profile) < 0) {
        int32_t index = -1;
        profile = FManager->GetDefaultIndex(index) ? FManager->GetProfile(index) : nullptr;
    }
    // Only on a real change: the old profile is offered for saving, page changes to the built-in
    // profile are undone, and a copy of the new profile becomes FSaved.
    if (profile != FProfile) {
        SaveProfileIfModified();
        RestoreDefaultProfile();
        FProfile = profile;
        FSaved.reset(profile ? FManager->CopyProfile(profile) : nullptr);
        ShowProfileSeparators();
    }
    FModel->SetProfile(FProfile);
    int entry = -1;
    // findData maps the list index to the combo row; when no entry matches, index −1 leaves the
    // combo with nothing chosen.
    for (size_t i = 0; FProfile && i < FListedProfiles.size(); ++i)
        if (FListedProfiles[i].get() == FProfile.get()) entry = FComboProfiles->findData(int(i));
    FComboProfiles->setCurrentIndex(entry);
    int32_t err = 0;
    // The name is remembered for the next Prepare; with no profile an empty name is written.
    RegWriteString(GetAppReg(), AppRegRoot::Product, ImportKey, RegName(SettingName()),
                   FProfile ? TxtFormatProfileGetName(FProfile) : QString(), err);
    // The new profile may split the text differently, so the grid is built again.
    Rebuild();
}

void TFrameImportFormat::ShowProfileSeparators() {
    if (!FProfile) return;
    const QChar dec = TxtFormatProfileGetDecimalSeparator(FProfile);
    FSeparators->Show(TxtFormatProfileGetFieldSeparator(FProfile), dec);
    // Any decimal separator other than '.' is treated as ','.
    FRules.Numbers.DecimalSeparator = dec == u'.' ? QChar(u'.') : QChar(u',');
}

void TFrameImportFormat::SaveProfileIfModified() {
    // Only a modified profile that is not the built-in one is offered for saving.
    if (!FProfile || FProfile->IsDefault() || !FProfile->IsModified()) return;
    const QString question =
        FillPlaces(LanguageText(SProfileModified), {KindWord(), TxtFormatProfileGetName(FProfile)});
    if (MsgBox(question, mtConfirmation, MsgButtons({mbYes, mbNo})) == mrYes) {
        int32_t err = 0;
        FManager->SaveToFile(err);
        // A failed save throws here, before FSaved is replaced; Validate catches it and shows its
        // message.
        RaiseIfError(err);
        // What the file now holds is what a later No goes back to.
        FSaved.reset(FManager->CopyProfile(FProfile));
    } else if (FSaved) {
        // Declining puts the profile back to the copy taken when it was chosen or last saved.
        FProfile->Assign(FSaved.get());
    }
}

// Changes made on the page to the built-in profile last only while the page shows it.
void TFrameImportFormat::RestoreDefaultProfile() {
    if (FProfile && FSaved && FProfile->IsDefault() && FProfile->IsModified()) FProfile->Assign(FSaved.get());
}

// ---- grid ----

void TFrameImportFormat::RefreshRules() {
    // The rules are built from scratch each time; a column without a field gets an empty entry so
    // that entries stay at their column's index.
    FRules.Columns.clear();
    FRules.ProfileKind = FKind;
    FRules.FieldSeparator = FProfile ? TxtFormatProfileGetFieldSeparator(FProfile) : QChar();
    // Without a profile there are no column rules and the field separator is a null character.
    if (!FProfile) return;
    for (int c = 0; c < FModel->Columns(); ++c) {
        ITxtFormatField *field = FProfile->GetField(c);
        if (!field) {
            FRules.Columns.push_back({});
            continue;
        }
        FRules.Columns.push_back({TxtFormatProfileGetKindKey(FProfile, field->GetKindIndex()),
                                  field->GetGeoFormat(), field->GetDistanceUnit()});
    }
}

void TFrameImportFormat::Rebuild() {
    TOverrideCursor cursor;
    const QChar sep = FProfile ? TxtFormatProfileGetFieldSeparator(FProfile) : QChar();
    std::vector<const TTxtImportText *> texts;
    texts.reserve(FFiles.size());
    for (const TImportFormatFile &f : FFiles) texts.push_back(&f.Text);
    // Without a manager no columns are counted, and the grid is left empty.
    const int n = FManager ? TxtImportCountTextColumns(texts, sep) : 0;
    // The model shows no columns while the rows are cleared and parsed again.
    FModel->Reset(0);
    for (TImportFormatFile &f : FFiles) f.Rows.clear();
    if (n == 0) return;
    FModel->Reset(n);  // columns known before the rules read the fields
    RefreshRules();
    // For each column the longest cell is found; widest keeps a view of that cell for measuring.
    std::vector<int> longest(size_t(n), 0);
    std::vector<QStringView> widest(static_cast<size_t>(n));
    for (TImportFormatFile &f : FFiles) {
        TxtImportParseText(f.Text, FRules, n, f.Rows);
        for (const TTxtImportLine &row : f.Rows) {
            for (int c = 0; c < n; ++c) {
                const QStringView cell = row.Cells[c];
                if (cell.size() > longest[size_t(c)]) {
                    longest[size_t(c)] = int(cell.size());
                    widest[size_t(c)] = cell;
                }
            }
        }
    }
    // Reset again after parsing, so the model shows the new rows.
    FModel->Reset(n);
    for (size_t f = 0; f < FFiles.size(); ++f) {
        const QModelIndex header = FModel->HeaderIndex(int(f));
        // Each file's header row spans all columns and is expanded to show its lines.
        FGrid->setFirstColumnSpanned(header.row(), QModelIndex(), true);
        FGrid->expand(header);
    }
    std::vector<int> widths(static_cast<size_t>(n), 0);
    const QFontMetrics fm = FGrid->fontMetrics();
    // Each column is at least as wide as the longest kind name or type name.
    const int names = std::max(fm.horizontalAdvance(TxtFormatLongestKindName()),
                               fm.horizontalAdvance(TxtFormatLongestTypeName()));
    for (int c = 0; c < n; ++c) {
        // Only the first MeasuredChars characters of a cell are measured.
        const int text = widest[size_t(c)].empty()
                             ? 0
                             : fm.horizontalAdvance(widest[size_t(c)].left(MeasuredChars).toString());
        widths[size_t(c)] = std::max(names, text);
    }
    SizeColumns(widths);
    FGrid->scrollToTop();
}

void TFrameImportFormat::SizeColumns(const std::vector<int> &widths) {
    const double scale = ScreenDpi() / 96.0;
    const int low = int(MinColumnWidth * scale), high = int(MaxColumnWidth * scale);
    // Text margin 3 on both sides, and the grid line.
    for (size_t c = 0; c < widths.size(); ++c) {
        // Example: at 144 dpi the scale is 1.5, so a 120 px text gives (120+6+1)×1.5 = 190, inside
        // 150…600, while a 10 px text gives 25 and is raised to 150.
        const int w = int((widths[c] + 2 * 3 + 1) * scale);
        FGrid->header()->resizeSection(int(c), std::clamp(w, low, high));
    }
    // Drop-down rows are 24 px at 96 dpi, scaled like the columns.
    FDelegate->DropDownRowHeight = int(24 * scale);
}

void TFrameImportFormat::CheckColumn(int column) {
    // The rules are read again because the choice just changed a field of the profile.
    RefreshRules();
    for (TImportFormatFile &f : FFiles)
        for (TTxtImportLine &row : f.Rows) TxtImportCheckColumn(row, FRules, column);
    FModel->Refresh();
}

void TFrameImportFormat::CheckAllColumns() {
    // Every line is checked against the current rules, as after a change of the decimal separator.
    RefreshRules();
    for (TImportFormatFile &f : FFiles)
        for (TTxtImportLine &row : f.Rows) TxtImportCheckLine(row, FRules);
    FModel->Refresh();
}

void TFrameImportFormat::BuildEveryItem() {
    // Items are built from FRules as last read, so callers first run CheckColumn or
    // CheckAllColumns, which refresh them.
    for (TImportFormatFile &f : FFiles)
        for (TTxtImportLine &row : f.Rows) TxtImportBuildItem(row, FRules);
    FModel->Refresh();
}

// ---- next ----

bool TFrameImportFormat::Validate() {
    // Without a manager or a profile the page refuses without a message.
    if (!FManager || !FProfile) return false;
    int lines = 0, importable = 0;
    for (const TImportFormatFile &f : FFiles) {
        for (const TTxtImportLine &row : f.Rows) {
            ++lines;
            if (row.Importable) ++importable;
        }
    }
    // No importable row at all is an error; when only some are importable, the user decides
    // whether to go on.
    if (importable == 0) {
        MsgBox(LanguageText(FKind == TxtFormatProfileKind::Route ? SNoValidRoutePoints : SNoValidWaypoints),
               mtError, MsgButtons({mbOK}));
        return false;
    }
    if (importable < lines &&
        MsgBox(FillPlaces(LanguageText(SNotAllItems), {KindWord().toLower()}), mtConfirmation,
               MsgButtons({mbYes, mbNo})) != mrYes) {
        return false;
    }
    // The built-in profile is never saved here; for other profiles a save failure thrown by
    // SaveProfileIfModified keeps the page open with its message.
    if (!FProfile->IsDefault()) {
        try {
            SaveProfileIfModified();
        } catch (const Exception &e) {
            MsgBox(e.Message(), mtError, MsgButtons({mbOK}));
            return false;
        }
    }
    return true;
}

void TFrameImportFormat::CollectItems(std::vector<TPointData> &items) const {
    items.clear();
    for (const TImportFormatFile &f : FFiles) {
        // Index counts importable rows from 0 and starts again for each file, and the route name
        // is the file name without its last extension, e.g. "a.b.txt" gives "a.b".
        int32_t index = 0;
        const QString routeName = QFileInfo(f.FileName).completeBaseName();
        for (const TTxtImportLine &row : f.Rows) {
            if (!row.Importable) continue;
            TPointData item;
            const TTxtImportItem &from = row.Item;
            item.FileName = f.FileName;
            item.GroupName = from.GroupName;
            item.Name = from.Name;
            item.LatitudeRad = from.LatitudeRad;
            item.LongitudeRad = from.LongitudeRad;
            item.HeightM = from.HeightM;
            item.ProximityM = from.ProximityM;
            item.RadiusM = from.RadiusM;
            item.SubName = from.SubName;
            item.TypeName = from.TypeName;
            item.Index = index++;
            item.Import = true;
            item.RouteName = routeName;
            items.push_back(std::move(item));
        }
    }
}

// ---- events ----

void TFrameImportFormat::OnProfileChosen(int entry) {
    const QVariant data = FComboProfiles->itemData(entry);
    // Missing or out-of-range data gives nullptr, which SelectProfile replaces with the default
    // profile.
    const int i = data.isValid() ? data.toInt() : -1;
    SelectProfile(i >= 0 && i < int(FListedProfiles.size()) ? FListedProfiles[size_t(i)].get() : nullptr);
}

void TFrameImportFormat::ProfileGone() {
    // Acts only when no profile is kept any more; the combo is filled again and the default
    // profile chosen.
    if (FProfile) return;
    FSaved.reset();
    FillProfileCombo();
    SelectProfile(nullptr);
}

void TFrameImportFormat::OnManageClicked() {
    if (!FManager || !ManagerRunner()) return;
    QWidget *owner = window();
    // The wizard's window is hidden while the manager dialog runs, unless the page is its own
    // window or hidden already; TShow shows it again on every exit, thrown exceptions included.
    const bool hide = owner != this && owner->isVisible();
    if (hide) owner->hide();
    struct TShow {
        QWidget *Owner;
        bool Hidden;
        ~TShow() {
            if (Hidden) Owner->show();
        }
    } show{owner, hide};
    // Unsaved changes are offered for saving before the dialog runs; a save failure throws out of
    // this method.
    SaveProfileIfModified();
    // The dialog may delete the current profile.
    TKeptObject<ITxtFormatProfile> remembered = FProfile.get();
    ManagerRunner()(FManager, FKind, FEnv);
    FillProfileCombo();
    // The dialog may have changed or deleted the current profile: read it anew.
    FProfile = nullptr;
    // With FProfile null, SelectProfile treats the profile as new: it asks nothing about saving
    // and takes a fresh copy for FSaved.
    FSaved.reset();
    // When the remembered profile is no longer held by the manager, SelectProfile falls back to
    // the default profile.
    SelectProfile(remembered);
}

void TFrameImportFormat::OnFieldSeparatorChanged(QChar separator) {
    if (FUpdating || !FProfile) return;
    TxtFormatProfileSetFieldSeparator(FProfile, separator);
    // A new field separator changes how lines split into columns, so the whole grid is rebuilt.
    Rebuild();
}

void TFrameImportFormat::OnDecimalSeparatorChanged(QChar separator) {
    if (FUpdating || !FProfile) return;
    TxtFormatProfileSetDecimalSeparator(FProfile, separator);
    // The separator is stored in the rules as given, unlike ShowProfileSeparators, which maps it
    // to '.' or ','; only checking is needed, since the columns stay the same.
    FRules.Numbers.DecimalSeparator = separator;
    CheckAllColumns();
    BuildEveryItem();
}

void TFrameImportFormat::OnCellClicked(const QModelIndex &index) {
    const int kind = FModel->RowKind(index);
    // A single click opens the editor only on kind and type rows that the model marks editable.
    if ((kind == ImportFormatRow::Kind || kind == ImportFormatRow::Type) &&
        (FModel->flags(index) & Qt::ItemIsEditable)) {
        FGrid->edit(index);
    }
}

void TFrameImportFormat::EditColumnCell(int row, int column) {
    OnCellClicked(FModel->index(row, column));
}

void TFrameImportFormat::FillCombo(QComboBox *combo, const QModelIndex &index) {
    // Without a profile the combo is filled for no field.
    ImportFormatFillCombo(FProfile ? FProfile->GetField(index.column()) : nullptr, FModel->RowKind(index), combo);
}

void TFrameImportFormat::ApplyChoice(QComboBox *combo, const QModelIndex &index) {
    if (!FProfile) return;
    // The choice is written into the column's field, then that column is checked again and all
    // items are rebuilt from the rows.
    ImportFormatApplyChoice(FProfile->GetField(index.column()), FModel->RowKind(index), combo->currentIndex());
    CheckColumn(index.column());
    BuildEveryItem();
}
