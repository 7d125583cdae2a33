/*
 * Shows the track files in a list model and lets the user rename, recolour, show or hide, delete,
 * mail or pick a track. The constructor builds the view, restores the stored sort, fills the model
 * with the recording's file name and reports files that lost points. Renames and colour changes go
 * through RewriteTrack: a recording whose points wait is changed in memory, and any other file is
 * loaded, changed and saved. After the dialog closes, Execute stores the sort, makes the
 * environment's track list match the checked rows and deletions, then returns the chosen track.
 * Prompter and ColorPicker are replaceable static hooks.
 */
#include "routes/FrmTrackManager.h"

#include "base/controls/KvControls.h"
#include "base/controls/MarivoListViewPopup.h"
#include "base/dialogs/FrmMsg.h"
#include "base/dialogs/KvMsgBox.h"
#include "base/graphics/KvNightScreen.h"
#include "base/help/KvHTMLHelp.h"
#include "base/kvlib/KvErrors.h"
#include "base/registry/KvRegistry.h"
#include "base/strings/KvColors.h"
#include "base/texts/KvStr.h"
#include "base/waypoints/KvWaypoints.h"
#include "navenv/KvMapiMail.h"
#include "routes/DialogParts.h"
#include "routes/TrackManagerModel.h"
#include "routes/RouteManagerTexts.h"
#include "routes/TrackManagerTexts.h"
#include "navenv/MarivoColors.h"
#include "navenv/MarivoDraw.h"
#include "navenv/MarivoNavEnv.h"
#include "navenv/MarivoNavEnvTexts.h"
#include "navenv/MarivoUtils.h"

#include <KvLibNav6/KvAppReg.h>
#include <KvLibNav6/KvLib.h>
#include <KvLibNav6/KvNavBoat.h>

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

namespace {

namespace C = TrackColumn;
namespace T = TrackManagerText;
// Help topic opened by both the Help button and F1.
constexpr int32_t HelpContext = 15001;
// Registry section that LoadSort reads and StoreSort writes, so the sort survives between
// openings.
const QString SortKey = QStringLiteral("Tracks");
// Pixel padding for cell text and the colour square; ColorSquare widens it by one pixel for the
// click area.
constexpr int Margin = 4;

// A function-local static, so the hook is empty until SetPrompter sets it; while it is empty,
// Execute runs the dialog modally.
TFormTrackManager::TPrompter &Prompter() {
    static TFormTrackManager::TPrompter prompter;
    return prompter;
}

// Default picker: an invalid colour from QColorDialog means the user cancelled, so it returns
// false and leaves the colour unchanged.
TFormTrackManager::TColorPicker &ColorPicker() {
    static TFormTrackManager::TColorPicker picker = [](QColor &colour, QWidget *owner) {
        const QColor c = QColorDialog::getColor(colour, owner);
        if (!c.isValid()) return false;
        colour = c;
        return true;
    };
    return picker;
}

// The gloss drawn over a colour square: light at the top, a dark rim.
QImage ColorOverlayImage() {
    // 11 by 11 to match the square drawn in paint; drawRect(0,0,10,10) with a one-pixel pen covers
    // the outer ring, and rows 1 to 4 get the light fill.
    QImage image(11, 11, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setPen(QColor(0, 0, 0, 160));
    p.drawRect(0, 0, 10, 10);
    p.fillRect(QRect(1, 1, 9, 4), QColor(255, 255, 255, 90));
    return image;
}

// A modal error box with only OK, used for every failure in this dialog.
void Report(const QString &text) { MsgBox(text, mtError, MsgButtons({mbOK})); }

}  // namespace

// ---- Drawing ----------------------------------------------------------------------------

class TFormTrackManager::TDelegate : public QStyledItemDelegate {
public:
    // Paints every cell and handles editing for the list; it reads the row data and the overlay
    // image through the form.
    explicit TDelegate(TFormTrackManager *form) : QStyledItemDelegate(form), FForm(form) {}

    // A row the model cannot supply is skipped completely, background included; odd rows get the
    // alternate colour only while the night screen is off.
    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override {
        const TTrackNodeData *n = FForm->Model()->Row(index.row());
        if (!n) return;
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette &pal = option.palette;
        if (selected) p->fillRect(option.rect, pal.highlight());
        else if (index.row() % 2 == 1 && !NightScreen()->IsActive()) p->fillRect(option.rect, TColorToColor(AlternateRowColor));
        const int column = index.column();
        if (column == C::Visible) {
            // A row whose file could not be read gets no checkbox, so it cannot be shown on the
            // chart.
            if (n->Error == 0) {
                TCheckCell cell;
                cell.Type = TCheckType::CheckBox;
                cell.State = n->Checked ? TCheckState::Checked : TCheckState::Unchecked;
                DrawCheckBoxCell(*p, cell, option.rect);
            }
        } else {
            QRect text = option.rect.adjusted(Margin, 0, -Margin, 0);
            if (column == C::Name) {
                // Vertically centred: in the 22-pixel row height from sizeHint the top is at +5;
                // the square spans left+4 to left+14, so the text starts at left+19.
                const QRect square(option.rect.left() + Margin, option.rect.top() + (option.rect.height() - 11) / 2, 11, 11);
                p->fillRect(square, TColorToColor(NightScreen()->ConvertColor(n->Color)));
                p->drawImage(square.topLeft(), FForm->ColorOverlay());
                text.setLeft(square.right() + 1 + Margin);
            }
            p->save();
            p->setPen(selected ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::Text));
            const QColor grey = pal.color(QPalette::Mid);
            // Grey for: the name of an unreadable row, the times of a readable track without
            // times, and distance and speed when the distance is -1.
            const bool greyed = (column == C::Name && n->Error != 0) ||
                                ((column == C::StartTime || column == C::Duration) && !n->HasTimes && n->Error == 0) ||
                                ((column == C::Distance || column == C::Speed) && n->Distance == -1.0);
            if (greyed && !selected) p->setPen(grey);
            // The start-time column of an unreadable row holds the error text, drawn in 7 pt bold
            // in a fixed colour converted for the night screen.
            if (column == C::StartTime && n->Error != 0 && !selected) {
                QFont f = p->font();
                f.setPointSize(7);
                f.setBold(true);
                p->setFont(f);
                p->setPen(TColorToColor(NightScreen()->ConvertColor(0x0000FF)));
            }
            // The alignment comes from the model; text that is too wide is cut with an ellipsis at
            // the right edge.
            const int align = index.data(Qt::TextAlignmentRole).toInt();
            p->drawText(text, align | Qt::TextSingleLine,
                        p->fontMetrics().elidedText(index.data().toString(), Qt::ElideRight, text.width()));
            p->restore();
        }
        DrawRowSeparator(*p, option.rect);
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override {
        // Fixed 22-pixel rows; only the width comes from the base delegate.
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), 22);
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override {
        // Renaming uses a plain line edit that accepts at most 255 characters.
        auto *edit = new QLineEdit(parent);
        edit->setMaxLength(255);
        return edit;
    }

    bool editorEvent(QEvent *e, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override {
        // Mouse events in the visible column are refused here, so the base class does not toggle
        // the box; MouseUp toggles it once on release.
        if (index.column() == C::Visible && e->type() >= QEvent::MouseButtonPress && e->type() <= QEvent::MouseMove)
            return false;
        return QStyledItemDelegate::editorEvent(e, model, option, index);
    }

private:
    TFormTrackManager *FForm;
};

// ---- Creation ---------------------------------------------------------------------------

TFormTrackManager::TFormTrackManager(TMarivoNavEnv &env, QWidget *owner)
    : TFormScaled(owner), FEnv(env), FModel(new TTrackManagerModel(env, this)) {
    setObjectName(QStringLiteral("FormTrackManager"));
    BuildLayout();
    NightScreenAddImage(NightScreen(), ImageInformation);
    // Without a boat or a track being recorded, FRecording stays empty; it is passed to Fill
    // below.
    if (INavTrack *recording = env.Boat ? env.Boat->GetTrack() : nullptr) FRecording = NavTrackGetFileName(recording);
    FOverlay = ColorOverlayImage();
    // The overlay is converted for the night screen once, here, from the plain image.
    if (NightScreen()->IsActive()) NightScreenConvertPNG(NightScreen(), FOverlay);
    // LoadSort sets the header's sort indicator, so it must run after BuildLayout has created
    // ListView.
    LoadSort();
    ListPopup = new TListViewPopup(false, ListView, this);
    ListView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ListView, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { ListPopup->popup(ListView->viewport()->mapToGlobal(pos)); });
    // An in-place rename reaches Rename, which writes the file before the row takes the new name.
    FModel->OnRename = [this](TTrackNodeData &n, const QString &name) { Rename(n, name); };
    FModel->Fill(FRecording);
    // Runs after Fill, because it reads the damage of each filled row.
    TellDamage();
    UpdateButtons();
    resize(684, 464);
    setMinimumSize(692 - 16, 498 - 34);
    ScaleConstraints();
}

TFormTrackManager::~TFormTrackManager() {
    NightScreenRemoveImage(NightScreen(), ImageInformation);
    ListView->setModel(nullptr);
}

void TFormTrackManager::BuildLayout() {
    setWindowTitle(LanguageText(T::Caption));
    PanelInformation = NewInfoBand(this, mtInformation, true, ImageInformation, LabelInformation);
    LabelInformation->setText(LanguageText(T::Information));
    // Design widths of the six columns, in column order.
    ListView = NewCheckList(this, FModel, new TDelegate(this), this, {75, 180, 125, 80, 80, 80});
    // The design width holds a start time in the design's narrow font; in a wider one the
    // seconds and minutes would be cut, so the column takes at least the widest time.
    const QFontMetrics fm(ListView->font());
    int digit = 0;
    for (char d = '0'; d <= '9'; ++d) digit = std::max(digit, fm.horizontalAdvance(QLatin1Char(d)));
    // Fourteen of the widest digit plus the separators: with 7-pixel digits and 15 pixels of
    // separators, 98 + 15 + 8 = 121 pixels.
    const int time = 14 * digit + fm.horizontalAdvance(QStringLiteral("-- ::")) + 2 * Margin;
    ListView->header()->resizeSection(C::StartTime, std::max(ListView->header()->sectionSize(C::StartTime), time));
    connect(ListView->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        // The visible column does not sort; the sort column again reverses; another keeps the direction.
        if (column == C::Visible) {
        } else if (column == FModel->SortColumn()) {
            FModel->sort(column, FModel->SortOrder() == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder);
        } else {
            FModel->sort(column, FModel->SortOrder());
        }
        // Also runs after a click on the visible column, which puts the indicator back on the real
        // sort column.
        ListView->header()->setSortIndicator(FModel->SortColumn(), FModel->SortOrder());
    });

    ButtonFind = new QPushButton(LanguageText(RouteManagerText::Find), this);
    ButtonEMail = new QPushButton(LanguageText(T::EMail), this);
    ButtonDelete = new QPushButton(LanguageText(RouteManagerText::Delete), this);
    ButtonHelp = new QPushButton(LanguageText(KvStr::BtnHelp) + QStringLiteral(" (F1)"), this);
    ButtonClose = new QPushButton(LanguageText(RouteManagerText::Close), this);
    ButtonClose->setDefault(true);
    auto *actions = new QHBoxLayout;
    actions->addWidget(ButtonFind);
    actions->addStretch(1);
    actions->addWidget(ButtonEMail);
    actions->addWidget(ButtonDelete);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(ButtonHelp);
    bottom->addStretch(1);
    bottom->addWidget(ButtonClose);
    auto *main = new QVBoxLayout(this);
    main->addWidget(PanelInformation);
    main->addWidget(ListView, 1);
    main->addLayout(actions);
    main->addLayout(bottom);

    connect(ListView->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { UpdateButtons(); });
    connect(FModel, &QAbstractItemModel::modelReset, this, [this] { UpdateButtons(); });
    connect(ButtonFind, &QPushButton::clicked, this, [this] { FindTrack(); });
    connect(ButtonEMail, &QPushButton::clicked, this, [this] { MailTracks(); });
    connect(ButtonDelete, &QPushButton::clicked, this, [this] { DeleteTracks(); });
    connect(ButtonClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButtonHelp, &QPushButton::clicked, this, [] { GetHTMLHelper().HelpContext(HelpContext); });
    auto *f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, ButtonHelp, &QPushButton::click);
}

void TFormTrackManager::LoadSort() {
    // The column must be 1 to 5 and the direction 0 (ascending) or 1 (descending); anything else
    // falls back to column 2, descending.
    int column = RegReadIntegerDef(GetAppReg(), AppRegRoot::Product, SortKey, RegName(u"SortColumn"), 2);
    if (column < 1 || column > 5) column = 2;
    int direction = RegReadIntegerDef(GetAppReg(), AppRegRoot::Product, SortKey, RegName(u"SortDirection"), 1);
    if (direction < 0 || direction > 1) direction = 1;
    const Qt::SortOrder order = direction == 0 ? Qt::AscendingOrder : Qt::DescendingOrder;
    FModel->sort(column, order);
    ListView->header()->setSortIndicator(column, order);
}

void TFormTrackManager::StoreSort() {
    int32_t err = 0;
    // Written with the same 0/1 encoding that LoadSort reads back.
    RegWriteInteger(GetAppReg(), AppRegRoot::Product, SortKey, RegName(u"SortColumn"), FModel->SortColumn(), err);
    RegWriteInteger(GetAppReg(), AppRegRoot::Product, SortKey, RegName(u"SortDirection"),
                    FModel->SortOrder() == Qt::AscendingOrder ? 0 : 1, err);
}

// ---- Selection and buttons ----------------------------------------------------------------

std::vector<TTrackNodeData *> TFormTrackManager::SelectedRows() const {
    // Sorted by row, so callers get the nodes in list order whatever the order of selection.
    std::vector<int> rows;
    for (const QModelIndex &i : ListView->selectionModel()->selectedRows()) rows.push_back(i.row());
    std::sort(rows.begin(), rows.end());
    std::vector<TTrackNodeData *> nodes;
    for (int r : rows) nodes.push_back(FModel->Row(r));
    return nodes;
}

void TFormTrackManager::UpdateButtons() {
    const std::vector<TTrackNodeData *> selected = SelectedRows();
    // Find needs exactly one readable row, Mail needs at least one row and no unreadable ones, and
    // Delete accepts any selection.
    const bool anyError = std::any_of(selected.begin(), selected.end(), [](TTrackNodeData *n) { return n->Error != 0; });
    ButtonFind->setEnabled(selected.size() == 1 && !anyError);
    ButtonDelete->setEnabled(!selected.empty());
    ButtonEMail->setEnabled(!selected.empty() && !anyError);
}

// ---- Renaming and colours -------------------------------------------------------------

// A file that lost points is told where the skipper first meets it, here in the list, as
// opening it would: it stays as it is until it is saved, so the loss is never silent.
void TFormTrackManager::TellDamage() {
    // Only readable rows can report damage; rows with an error are listed as failures anyway.
    for (const auto &row : FModel->Rows())
        if (row->Error == 0 && row->Damage.Any()) TellTrackFileDamage(row->FileName, row->Damage, row->PointCount);
}

// True when the change reached the file or the waiting recording; every failure has already been
// reported when it returns false.
bool TFormTrackManager::RewriteTrack(TTrackNodeData &node, const std::function<void(INavTrack *track)> &change) {
    const QString &file = node.FileName;
    // A recording whose points wait is written whole from memory once it can be: the change
    // goes there, or that write would take it back (its folder may be away besides).
    if (INavTrack *waiting = FEnv.WaitingRecording(file)) {
        change(waiting);
        return true;
    }
    int32_t err = 0;
    // The last argument is the same flag that ApplyVisibility and Execute pass: false for a file
    // whose damage is already known.
    INavTrack *track = NavTrackCreateFromFile(file, err, !node.Damage.Any());
    if (!track || err != 0) {
        ObjectDelete(track);
        // A null track with no error code is reported as a generic failure.
        Report(ErrorToStrA(err ? err : KvErr::Failed));
        return false;
    }
    change(track);
    NavTrackSaveToFile(track, file, err);
    ObjectDelete(track);
    // NotDurable counts as saved: the damage is cleared and a warning follows.
    if (err != 0 && err != KvErr::NotDurable) {
        Report(LanguageText(T::SaveFailed) + u'\n' + ErrorToStrA(err));
        return false;
    }
    node.Damage = TTrackFileDamage();  // written whole: what it lost was told and is settled
    if (err == KvErr::NotDurable) MsgBox(LanguageText(T::SavedNotOnDisk), mtWarning, MsgButtons({mbOK}));
    return true;
}

// The row shows what the file holds: a change the file refused is taken back.
void TFormTrackManager::Rename(TTrackNodeData &node, const QString &name) {
    // RowChanged and Resort run even on failure, so the row redraws the old name; Resort is needed
    // because the name may be the sort key.
    if (RewriteTrack(node, [&name](INavTrack *t) { NavTrackSetName(t, name); })) node.Name = name;
    FModel->RowChanged(&node);
    FModel->Resort();
}

void TFormTrackManager::Recolor(TTrackNodeData &node, const QColor &colour) {
    const TColor c = ColorToTColor(colour);
    // Stored fully opaque; the row keeps its old colour if the write fails.
    if (RewriteTrack(node, [c](INavTrack *t) { t->SetColor(ColorToBGRA(c, 255)); })) node.Color = c;
    FModel->RowChanged(&node);
}

QRect TFormTrackManager::ColorSquare(const QRect &cell) const {
    // 13 by 13, one pixel larger on each side than the drawn square, so a click on its rim still
    // counts.
    return QRect(cell.left() + Margin - 1, cell.top() + (cell.height() - 13) / 2, 13, 13);
}

void TFormTrackManager::MouseUp(const QPoint &pos) {
    const QModelIndex index = ListView->indexAt(pos);
    if (!index.isValid()) return;
    if (index.column() == C::Visible) {
        // The checkbox toggles on release and only here, because the delegate refuses mouse events
        // in this column.
        ToggleCheckBoxCellAt(ListView, pos.x(), pos.y());
        return;
    }
    TTrackNodeData *n = FModel->Row(index.row());
    // Only the colour square of a readable row's name cell opens the picker; a click elsewhere in
    // the cell leaves it to normal selection and editing.
    if (index.column() != C::Name || !n || n->Error != 0 || !ColorSquare(ListView->visualRect(index)).contains(pos)) return;
    QColor colour = TColorToColor(n->Color);
    if (ColorPicker()(colour, this)) Recolor(*n, colour);
}

bool TFormTrackManager::eventFilter(QObject *watched, QEvent *e) {
    if (watched == ListView->viewport()) {
        if (e->type() == QEvent::MouseButtonRelease)
            MouseUp(static_cast<QMouseEvent *>(e)->position().toPoint());
        else if (e->type() == QEvent::MouseMove)
            ListView->viewport()->update();
    }
    // Always passed on, so the view still gets every event watched here.
    return TFormScaled::eventFilter(watched, e);
}

// ---- Commands ---------------------------------------------------------------------------

void TFormTrackManager::DeleteTracks() {
    const std::vector<TTrackNodeData *> selected = SelectedRows();
    if (selected.empty()) return;
    {
        TFormMsg confirm(3, true, this);
        confirm.SetCaption(LanguageText(T::DeleteCaption));
        confirm.SetMessage(LanguageText(T::DeleteMessage));
        confirm.SetColumnTitle(LanguageText(T::DeleteColumn));
        confirm.SetQuestion(LanguageText(T::DeleteQuestion));
        // The confirmation lists each selected name as the model shows it; cancelling deletes
        // nothing.
        for (TTrackNodeData *n : selected) confirm.AddMessage(FModel->Text(*n, C::Name), QString());
        if (!confirm.Execute()) return;
    }
    std::vector<TTrackNodeData *> gone;
    for (TTrackNodeData *n : selected) {
        // A file whose folder is away cannot be deleted: it would come back with the folder,
        // and the recording's points waiting for it would be lost.
        if (FEnv.WaitingRecording(n->FileName) && !QFileInfo(QFileInfo(n->FileName).absolutePath()).isDir()) {
            Report(LanguageText(T::DeleteFailed).arg(QFileInfo(n->FileName).fileName()) + u'\n' +
                   LanguageText(NavEnvText::TrackFolderGone)
                       .arg(QDir::toNativeSeparators(QFileInfo(n->FileName).absolutePath())));
            continue;
        }
        // Only a file that is really gone leaves the list; a failure is named and kept. Through
        // the library: a track that still holds the file lets go of it and never writes it again.
        int32_t err = 0;
        NavTrackDeleteFile(n->FileName, err);
        if (err != 0) {
            Report(LanguageText(T::DeleteFailed).arg(QFileInfo(n->FileName).fileName()));
            continue;
        }
        // Kept without duplicates and sorted after the loop; ApplyVisibility takes these files off
        // the environment's track list.
        if (!FDeleted.contains(n->FileName)) FDeleted << n->FileName;
        gone.push_back(n);
    }
    FDeleted.sort();
    // The selection is cleared before the rows go, so it does not point to removed rows.
    ListView->selectionModel()->clearSelection();
    FModel->RemoveRows(gone);
    UpdateButtons();
}

void TFormTrackManager::MailTracks() {
    TMAPIMail mail;
    mail.ShowDialog = true;
    mail.Subject = LanguageText(T::MailSubject);
    mail.Body << LanguageText(T::MailBody);
    for (TTrackNodeData *n : SelectedRows()) mail.Attachments << n->FileName;
    // A nonzero result from Send is an error code, and ErrorText turns it into the message.
    if (const int result = mail.Send())
        Report(LanguageText(T::MailFailed) + u'\n' + TMAPIMail::ErrorText(result));
    UpdateButtons();
}

void TFormTrackManager::FindTrack() {
    const std::vector<TTrackNodeData *> selected = SelectedRows();
    if (selected.size() != 1) return;
    // Execute reads these after the dialog closes; the damage flag keeps the damage from being
    // reported a second time when the file is loaded.
    FChosen = selected.front()->FileName;
    FChosenDamageTold = selected.front()->Damage.Any();
    accept();
}

void TFormTrackManager::ApplyVisibility() {
    INavTrackList *list = FEnv.TrackList;
    if (!list) return;
    // Each position is looked up afresh before removal, because earlier removals move later
    // entries.
    for (int i = int(FDeleted.size()) - 1; i >= 0; --i)
        if (const int at = TrackListIndexOf(FEnv, FDeleted[i]); at >= 0) FEnv.TakeOffTrackList(at);
    for (const auto &row : FModel->Rows()) {
        if (row->Error != 0) continue;
        const int at = TrackListIndexOf(FEnv, row->FileName);
        // A checked row missing from the list is added, from the held recording if there is one,
        // else from its file; a file that fails to load is dropped without a message.
        if (row->Checked && at < 0) {
            // A recording whose points still wait is shown as it is held, not as its file is.
            if (INavTrack *held = FEnv.TakeHeldRecording(row->FileName)) {
                list->Add(held);
                continue;
            }
            int32_t err = 0;
            INavTrack *track = NavTrackCreateFromFile(row->FileName, err, !row->Damage.Any());
            if (track && err == 0) list->Add(track);
            else ObjectDelete(track);
        } else if (row->Checked && !FEnv.WaitingRecording(row->FileName)) {
            // A waiting recording took its changes at once (RewriteTrack); its width is its own.
            auto *track = static_cast<INavTrack *>(list->GetItem(at));
            // Rows already shown take the name, colour and width that the dialog may have changed.
            NavTrackSetName(track, row->Name);
            track->SetColor(ColorToBGRA(row->Color, 255));
            track->SetWidth(row->Width);
        } else if (!row->Checked && at >= 0) {
            // An unchecked row still in the list is taken off it.
            FEnv.TakeOffTrackList(at);
        }
    }
}

TFormTrackManager::TPrompter TFormTrackManager::SetPrompter(TPrompter prompter) {
    // Returns the previous hook, so the caller can put it back.
    return std::exchange(Prompter(), std::move(prompter));
}

TFormTrackManager::TColorPicker TFormTrackManager::SetColorPicker(TColorPicker picker) {
    return std::exchange(ColorPicker(), std::move(picker));
}

INavTrack *TFormTrackManager::Execute(TMarivoNavEnv &env, QWidget *owner) {
    QString chosen;
    bool told = false;
    {
        // The form is scoped so it is destroyed before the chosen track is looked up; sort and
        // visibility are applied however the dialog closed.
        TFormTrackManager form(env, owner);
        if (Prompter())
            Prompter()(form);
        else
            form.exec();
        form.StoreSort();
        form.ApplyVisibility();
        chosen = form.ChosenFile();
        told = form.ChosenDamageTold();
    }
    // Nothing chosen (Close or closing the window) or no track list gives null.
    if (chosen.isEmpty() || !env.TrackList) return nullptr;
    // A waiting recording is found as it is held, also while its folder is away.
    if (const int at = TrackListIndexOf(env, chosen); at >= 0) return static_cast<INavTrack *>(env.TrackList->GetItem(at));
    if (INavTrack *held = env.TakeHeldRecording(chosen)) {
        env.TrackList->Add(held);
        return held;
    }
    // A chosen file that no longer exists gives null with no message.
    if (!QFileInfo::exists(chosen)) return nullptr;
    int32_t err = 0;
    // A file whose damage was reported in the list is loaded without reporting it again.
    INavTrack *track = NavTrackCreateFromFile(chosen, err, !told);
    if (!track || err != 0) {
        ObjectDelete(track);
        Report(ErrorToStrA(err ? err : KvErr::Failed));
        return nullptr;
    }
    env.TrackList->Add(track);
    return track;
}
