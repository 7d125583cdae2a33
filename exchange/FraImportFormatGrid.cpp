/*
 * A tree model and a delegate for the import format grid, plus two helpers for the drop-downs of a
 * profile field. The model's top level holds the kind row, the type row and one header row per
 * file, and each file's lines hang below its header. An index's internal id records its parent: 0
 * for top-level rows and file index + 1 for data lines, so parent() can rebuild the header index
 * from the id alone. The model keeps only a reference to the page's file vector, so the page calls
 * Reset after the files change and Refresh after line checks change. Every model shares three cell
 * colours, which are registered with the night screen while at least one model exists.
 */
#include "exchange/FraImportFormatGrid.h"

#include "exchange/FraImportShared.h"

#include "base/controls/KvControls.h"
#include "base/graphics/KvNightScreen.h"
#include "navenv/MarivoDraw.h"

#include <KvLibNav6/KvTxtFormat.h>

#include <QApplication>
#include <QPainter>
#include <QTreeView>

namespace {

// Parent ids: 0 for the top rows, file index + 1 for a file's data lines.
constexpr int TopRows = 2;  // kind row, type row

// The night screen is given the addresses of these fields, so they live at namespace scope and
// keep the same storage for as long as they are registered.
TImportFormatColors Colors;
// The number of live models. The first one registers the colours and the last one unregisters
// them.
int ColorUsers = 0;

// Cell texts are shown cut short: a column is at most 400 pixels wide anyway, and a line of
// many megabytes must not be laid out on every paint.
constexpr int ShownChars = 1000;

// Returns an empty string when there is no profile or no field for the column, so such a column is
// never dimmed in data().
QString KindKeyOf(ITxtFormatProfile *profile, int column) {
    ITxtFormatField *field = profile ? profile->GetField(column) : nullptr;
    return field ? TxtFormatProfileGetKindKey(profile, field->GetKindIndex()) : QString();
}

}  // namespace

const TImportFormatColors &ImportFormatColors() { return Colors; }

// A null field leaves the combo untouched. Any row kind other than Kind fills the type list.
void ImportFormatFillCombo(ITxtFormatField *field, int rowKind, QComboBox *combo) {
    if (!field) return;
    if (rowKind == ImportFormatRow::Kind) TxtFormatFillKindCombo(field, combo);
    else TxtFormatFillTypeCombo(field, combo);
}

// A negative choice means nothing was picked, so nothing changes. A type choice is stored
// directly.
void ImportFormatApplyChoice(ITxtFormatField *field, int rowKind, int chosen) {
    if (!field || chosen < 0) return;
    if (rowKind != ImportFormatRow::Kind) {
        field->SetTypeIndex(chosen);
        return;
    }
    // A new kind keeps the value type when it offers one of the same key.
    const QString typeKey = TxtFormatFieldGetTypeKey(field, field->GetTypeIndex());
    field->SetKindIndex(chosen);
    const int32_t type = TxtFormatFieldIndexOfType(field, typeKey);
    if (type != -1) field->SetTypeIndex(type);
}

TImportFormatModel::TImportFormatModel(const std::vector<TImportFormatFile> &files, QObject *parent)
    : QAbstractItemModel(parent), FFiles(files) {
    // Only the first model registers, because of the post-increment. Without a night screen
    // nothing is registered, but the model is still counted, so the count stays balanced with the
    // destructor.
    if (ColorUsers++ == 0) {
        if (INightScreen *ns = NightScreen()) {
            ns->AddColor(&Colors.Valid);
            ns->AddColor(&Colors.Invalid);
            ns->AddColor(&Colors.Importable);
        }
    }
}

TImportFormatModel::~TImportFormatModel() {
    // Only the last model removes the colours. It then puts the defaults back, so the next first
    // model starts from the day colours.
    if (--ColorUsers == 0) {
        if (INightScreen *ns = NightScreen()) {
            ns->RemoveColor(&Colors.Valid);
            ns->RemoveColor(&Colors.Invalid);
            ns->RemoveColor(&Colors.Importable);
        }
        Colors = TImportFormatColors{};
    }
}

// The page's file vector may have been replaced entirely, so a full reset drops every index the
// view holds instead of trying to signal row changes.
void TImportFormatModel::Reset(int columns) {
    beginResetModel();
    FColumns = columns;
    endResetModel();
}

// With no columns rowCount is 0 and there is nothing to repaint.
void TImportFormatModel::Refresh() {
    if (FColumns == 0) return;
    emit dataChanged(index(0, 0), index(rowCount() - 1, FColumns - 1));
    for (size_t f = 0; f < FFiles.size(); ++f) {
        const int rows = int(FFiles[f].Rows.size());
        if (rows > 0) emit dataChanged(LineIndex(int(f), 0), LineIndex(int(f), rows - 1, FColumns - 1));
    }
}

// A nonzero id marks a data line. Top-level rows after the first two are file headers.
int TImportFormatModel::RowKind(const QModelIndex &index) const {
    if (!index.isValid()) return -1;
    if (index.internalId() != 0) return ImportFormatRow::DataLine;
    if (index.row() == 0) return ImportFormatRow::Kind;
    if (index.row() == 1) return ImportFormatRow::Type;
    return ImportFormatRow::FileHeader;
}

const TTxtImportLine *TImportFormatModel::Line(const QModelIndex &index) const {
    if (RowKind(index) != ImportFormatRow::DataLine) return nullptr;
    // The index must come from this model since the last Reset, because the file and row are used
    // as they stand.
    return &FFiles[size_t(index.internalId() - 1)].Rows[size_t(index.row())];
}

QModelIndex TImportFormatModel::LineIndex(int file, int row, int column) const {
    // The file is stored + 1 so that id 0 stays free for top-level rows.
    return createIndex(row, column, quintptr(file + 1));
}

QModelIndex TImportFormatModel::HeaderIndex(int file) const {
    // Header rows follow the two top rows, so file 0 has its header at row 2.
    return createIndex(TopRows + file, 0, quintptr(0));
}

QString TImportFormatModel::KindName(int column) const {
    ITxtFormatField *field = FProfile ? FProfile->GetField(column) : nullptr;
    QString name;
    if (field) TxtFormatKindToStr(TxtFormatFieldGetKindKey(field, field->GetKindIndex()), name);
    return name;
}

QString TImportFormatModel::TypeName(int column) const {
    ITxtFormatField *field = FProfile ? FProfile->GetField(column) : nullptr;
    QString name;
    if (field) TxtFormatTypeToStr(TxtFormatFieldGetTypeKey(field, field->GetTypeIndex()), name);
    return name;
}

// A column is editable only when there is a real choice. A field with a single kind or type shows
// a plain cell with no drop-down button.
bool TImportFormatModel::KindEditable(int column) const {
    ITxtFormatField *field = FProfile ? FProfile->GetField(column) : nullptr;
    return field && field->GetKindCount() > 1;
}

bool TImportFormatModel::TypeEditable(int column) const {
    ITxtFormatField *field = FProfile ? FProfile->GetField(column) : nullptr;
    return field && field->GetTypeCount() > 1;
}

// Top-level rows run from 0 to TopRows + files - 1. Children exist only under header rows, and the
// file is the header's row minus TopRows.
QModelIndex TImportFormatModel::index(int row, int column, const QModelIndex &parent) const {
    if (row < 0 || column < 0 || column >= FColumns) return {};
    if (!parent.isValid()) {
        if (row >= TopRows + int(FFiles.size())) return {};
        return createIndex(row, column, quintptr(0));
    }
    if (RowKind(parent) != ImportFormatRow::FileHeader) return {};
    const int file = parent.row() - TopRows;
    if (row >= int(FFiles[size_t(file)].Rows.size())) return {};
    return LineIndex(file, row, column);
}

QModelIndex TImportFormatModel::parent(const QModelIndex &child) const {
    if (!child.isValid() || child.internalId() == 0) return {};
    // A data line's parent is always column 0 of its file's header, which matches the column that
    // rowCount gives children to.
    return HeaderIndex(int(child.internalId() - 1));
}

int TImportFormatModel::rowCount(const QModelIndex &parent) const {
    if (FColumns == 0) return 0;
    if (!parent.isValid()) return TopRows + int(FFiles.size());
    // Only column 0 of a header has children. The kind row, the type row and the data lines have
    // none.
    if (parent.column() != 0 || RowKind(parent) != ImportFormatRow::FileHeader) return 0;
    return int(FFiles[size_t(parent.row() - TopRows)].Rows.size());
}

int TImportFormatModel::columnCount(const QModelIndex &) const { return FColumns; }

QVariant TImportFormatModel::data(const QModelIndex &index, int role) const {
    const int kind = RowKind(index);
    if (kind < 0) return {};
    // Every valid index answers the row kind role, and the delegate uses it to choose how to
    // paint.
    if (role == RowKindRole) return kind;
    const int c = index.column();
    if (role == Qt::DisplayRole) {
        switch (kind) {
        case ImportFormatRow::Kind: return KindName(c);
        case ImportFormatRow::Type: return TypeName(c);
        case ImportFormatRow::FileHeader:
            // A file name appears only in column 0; the view spans that cell across the row.
            return c == 0 ? FFiles[size_t(index.row() - TopRows)].FileName : QString();
        default: {
            const QStringView text = Line(index)->Cells[c];
            // Long cells are cut to ShownChars followed by an ellipsis. A 1500-character cell
            // shows its first 1000 characters and "…".
            return text.size() > ShownChars ? text.left(ShownChars).toString() + QChar(0x2026) : text.toString();
        }
        }
    }
    // Colours apply only to data lines.
    if (kind != ImportFormatRow::DataLine) return {};
    const TTxtImportLine *line = Line(index);
    if (role == Qt::BackgroundRole) {
        // An importable line is one colour across the whole row. Otherwise each cell is coloured
        // by its own check result.
        const TColor colour = line->Importable ? Colors.Importable
                              : line->Valid[size_t(c)] ? Colors.Valid
                                                       : Colors.Invalid;
        return TColorToColor(colour);
    }
    // A column whose field kind is undefined gets its text dimmed with the palette's Dark colour.
    if (role == Qt::ForegroundRole &&
        KindKeyOf(FProfile, c) == QStringView(TxtFormatKindKey::Undefined)) {
        return QApplication::palette().color(QPalette::Dark);
    }
    return {};
}

// An invalid index gets no flags. Kind and type rows are editable only when their field offers a
// choice, and these two rows are marked as never having children.
Qt::ItemFlags TImportFormatModel::flags(const QModelIndex &index) const {
    const int kind = RowKind(index);
    if (kind < 0) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if ((kind == ImportFormatRow::Kind && KindEditable(index.column())) ||
        (kind == ImportFormatRow::Type && TypeEditable(index.column()))) {
        f |= Qt::ItemIsEditable;
    }
    if (kind != ImportFormatRow::DataLine && kind != ImportFormatRow::FileHeader) f |= Qt::ItemNeverHasChildren;
    return f;
}

void TImportFormatDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                  const QModelIndex &index) const {
    const int kind = index.data(TImportFormatModel::RowKindRole).toInt();
    // Kind and type rows are drawn as combo cells, and their editable flag decides whether the
    // button is shown.
    if (kind == ImportFormatRow::Kind || kind == ImportFormatRow::Type) {
        // A drop-down button only where there is a choice.
        DrawComboBoxCell(*painter, option.rect, false, index.flags().testFlag(Qt::ItemIsEditable), option.font,
                         index.data(Qt::DisplayRole).toString(), option.widget);
        return;
    }
    if (kind == ImportFormatRow::FileHeader) {
        // Spans the full width (the view spans the first column).
        DrawImportTitleRow(*painter, option.rect, option.palette, option.font, index.data().toString());
        return;
    }
    painter->save();
    const QVariant background = index.data(Qt::BackgroundRole);
    if (background.isValid()) painter->fillRect(option.rect, background.value<QColor>());
    const QVariant fg = index.data(Qt::ForegroundRole);
    // The cell colours stay light by day and turn bright red at night: dark text reads on both.
    painter->setPen(fg.isValid() ? fg.value<QColor>() : QColor(Qt::black));
    painter->setFont(option.font);
    // The text is inset by 3 pixels on each side and elided to fit that width. Grid lines are then
    // drawn on the right and bottom edges in the palette's Mid colour.
    const QRect text = option.rect.adjusted(3, 0, -3, 0);
    painter->drawText(text, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                      painter->fontMetrics().elidedText(index.data().toString(), Qt::ElideRight,
                                                        text.width()));
    painter->setPen(option.palette.color(QPalette::Mid));
    painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    painter->restore();
}

// The width of 100 is nominal. Drop-down rows use the fixed DropDownRowHeight, and other rows use
// the font height plus 4.
QSize TImportFormatDelegate::sizeHint(const QStyleOptionViewItem &option,
                                      const QModelIndex &index) const {
    const int kind = index.data(TImportFormatModel::RowKindRole).toInt();
    if (kind == ImportFormatRow::Kind || kind == ImportFormatRow::Type) return {100, DropDownRowHeight};
    return {100, option.fontMetrics.height() + 4};
}
