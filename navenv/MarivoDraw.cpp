/*
 * Stateless paint and layout helpers for list cells and value panels. A TCheckCell's state is
 * reduced to a variant (normal, hot, pressed, disabled). That variant drives both the image-list
 * index and the style flags that PaintCheckBoxBitmap draws from. Combo-box and focus cells are
 * drawn through the current QStyle. The value-panel layout positions label pairs and then colours
 * each label through SetLabelStateColor, which reads the shared palette in MarivoColors.
 */
#include "navenv/MarivoDraw.h"

#include "navenv/MarivoColors.h"
#include "navenv/MarivoImages.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPaintDevice>
#include <QPainter>
#include <QStyleOption>
#include <QTreeView>

#include <algorithm>

namespace {

bool IsPressed(TCheckState s) {
    return s == TCheckState::UncheckedPressed || s == TCheckState::CheckedPressed ||
           s == TCheckState::MixedPressed;
}

bool IsChecked(TCheckState s) {
    return s == TCheckState::Checked || s == TCheckState::CheckedPressed;
}

bool IsMixed(TCheckState s) {
    return s == TCheckState::Mixed || s == TCheckState::MixedPressed;
}

// 0 normal, 1 hot, 2 pressed, 3 disabled.
int Variant(const TCheckCell &c) {
    if (!c.NodeEnabled || !c.TreeEnabled) return 3;
    if (IsPressed(c.State)) return 2;
    if (c.Hot) return 1;
    return 0;
}

// Pixels at 96 dpi to the device's pixels.
int Scaled(const QPainter &p, int pixels) {
    const QPaintDevice *device = p.device();
    const int dpi = device ? device->logicalDpiX() : 96;
    // DPI below 96 counts as 96, so sizes only grow. At 144 dpi, 21 becomes 21*144/96 = 31 after
    // integer division. With no device, 96 is used.
    return pixels * std::max(dpi, 96) / 96;
}

QColor PaletteColor(TColor c) {
    // TColor keeps red in the low byte: 0x7D6464 gives red 0x64, green 0x64, blue 0x7D.
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

}  // namespace

int CheckImageIndex(const TCheckCell &cell) {
    if (cell.Type == TCheckType::None) return 0;
    const int variant = Variant(cell);
    // Mixed returns before the radio offset is applied, so a mixed radio button gets the check-box
    // image; for example, mixed and disabled gives 17+3 = 20.
    if (IsMixed(cell.State)) return 17 + variant;
    const int checkBox = (IsChecked(cell.State) ? 13 : 9) + variant;
    // Radio images sit 8 below the check boxes: a checked, hot check box gives 13+1 = 14, and an
    // unchecked, pressed radio button gives 9+2-8 = 3.
    return cell.Type == TCheckType::RadioButton ? checkBox - 8 : checkBox;
}

TCheckStyle CheckThemeDetail(const TCheckCell &cell) {
    TCheckStyle s;
    // Mixed radio buttons draw as check boxes, the same rule CheckImageIndex follows.
    const bool radio = cell.Type == TCheckType::RadioButton && !IsMixed(cell.State);
    s.Element = radio ? QStyle::PE_IndicatorRadioButton : QStyle::PE_IndicatorCheckBox;
    if (IsMixed(cell.State))
        s.State |= QStyle::State_NoChange;
    else
        s.State |= IsChecked(cell.State) ? QStyle::State_On : QStyle::State_Off;
    switch (Variant(cell)) {
    case 0: s.State |= QStyle::State_Enabled; break;
    case 1: s.State |= QStyle::State_Enabled | QStyle::State_MouseOver; break;
    case 2: s.State |= QStyle::State_Enabled | QStyle::State_Sunken; break;
    default: break;  // disabled: no enabled flag
    }
    return s;
}

// Fills the image with the key colour, lets the style draw the indicator, then clears every pixel
// still equal to the opaque key.
QImage PaintCheckBoxBitmap(const TCheckCell &cell, uint32_t transparentColor) {
    QImage image(CheckImageSize, CheckImageSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor::fromRgba(transparentColor));
    const TCheckStyle style = CheckThemeDetail(cell);
    {
        QPainter p(&image);
        QStyleOptionButton o;
        o.rect = image.rect();
        o.state = style.State;
        QApplication::style()->drawPrimitive(style.Element, &o, &p);
    }
    // What is left of the transparent colour becomes see-through.
    const QRgb key = transparentColor | 0xFF000000u;
    for (int y = 0; y < image.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (row[x] == key) row[x] = 0;
    }
    return image;
}

void DrawCheckBoxCell(QPainter &p, const TCheckCell &cell, const QRect &cellRect) {
    if (cell.Type == TCheckType::None) return;
    const QImage image = PaintCheckBoxBitmap(cell);
    const int x = cellRect.left() + (cellRect.width() - image.width()) / 2;
    // For a 40×20 cell the 16-pixel image lands at left+12 and top+2+1.
    const int y = cellRect.top() + (cellRect.height() - image.height()) / 2 + 1;
    p.drawImage(x, y, image);
}

bool ToggleCheckBoxCellAt(QTreeView *tree, int x, int y) {
    const QModelIndex index = tree->indexAt(QPoint(x, y));
    // Only column-0 items that actually carry a check-state value can toggle.
    if (!index.isValid() || index.column() != 0) return false;
    const QVariant state = index.data(Qt::CheckStateRole);
    if (!state.isValid()) return false;
    // The viewport position follows horizontal scrolling. For column 0 at 0 with width 100, left
    // is 42, so x from 43 to 58 hits the image.
    const int columnLeft = tree->header()->sectionViewportPosition(0);
    const int columnWidth = tree->header()->sectionSize(0);
    const int left = columnLeft + (columnWidth - CheckImageSize) / 2;
    if (!(left < x && x <= left + CheckImageSize)) return false;
    const auto next = state.value<Qt::CheckState>() == Qt::Checked ? Qt::Unchecked : Qt::Checked;
    // PartiallyChecked also becomes Checked. The result is whatever setData returns, so a model
    // that refuses the change yields false.
    return tree->model()->setData(index, next, Qt::CheckStateRole);
}

void DrawComboBoxCell(QPainter &p, const QRect &cell, bool pressed, bool withButton,
                      const QFont &font, const QString &text, const QWidget *widget) {
    const int height = Scaled(p, 21);
    const QRect box(cell.left(), cell.top() + (cell.height() - height) / 2, cell.width(), height);
    QStyle *style = widget ? widget->style() : QApplication::style();
    // Clipping is switched off so the 21-pixel box can paint outside a shorter cell. The
    // save/restore pair hands the caller's painter back unchanged.
    p.save();
    p.setClipping(false);
    QStyleOptionComboBox o;
    o.rect = box;
    o.state = QStyle::State_Enabled | (pressed ? QStyle::State_Sunken : QStyle::State_Raised);
    o.subControls = withButton ? (QStyle::SC_ComboBoxFrame | QStyle::SC_ComboBoxArrow)
                               : QStyle::SC_ComboBoxFrame;
    o.frame = true;
    o.editable = false;
    if (widget) o.palette = widget->palette();
    style->drawComplexControl(QStyle::CC_ComboBox, &o, &p, widget);
    const int inset = Scaled(p, 4);
    const int button = withButton ? Scaled(p, 17) : 0;
    p.setFont(font);
    // The pen colour comes from the option's palette: the widget's palette when a widget is given,
    // the option's own palette otherwise.
    p.setPen(o.palette.color(QPalette::ButtonText));
    // The right inset also leaves room for the arrow part when withButton is set, so elided text
    // never runs under the arrow.
    const QRect textRect = box.adjusted(inset, 0, -inset - button, 0);
    p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
               p.fontMetrics().elidedText(text, Qt::ElideRight, textRect.width()));
    p.restore();
}

void DrawCellFocusRect(QPainter &p, const QRect &rect) {
    QStyleOptionFocusRect o;
    o.rect = rect;
    o.state = QStyle::State_Enabled | QStyle::State_HasFocus;
    o.backgroundColor = Qt::black;
    o.palette.setColor(QPalette::WindowText, Qt::white);
    o.palette.setColor(QPalette::Text, Qt::white);
    // Styles may change the pen and brush while drawing, hence the save/restore pair.
    p.save();
    QApplication::style()->drawPrimitive(QStyle::PE_FrameFocusRect, &o, &p);
    p.restore();
}

void DrawEmptyListMessage(QPainter &p, const QRect &area, const QString &caption,
                          const QString &hint) {
    const QPalette pal = QApplication::palette();
    p.save();
    p.fillRect(area, pal.color(QPalette::Base));
    p.setBrush(Qt::NoBrush);
    const int width = area.width(), middle = area.height() / 2;
    // At width 200 the line is 180 long starting at 10; at width 500 it is capped at 300, starting
    // at 100.
    const int length = std::min(width - 20, 300);
    const int left = width / 2 - length / 2;
    p.setPen(pal.color(QPalette::Dark));
    p.drawLine(left, middle, left + length - 1, middle);
    // bandWidth is clamped at 0, so very narrow areas elide both texts to nothing instead of
    // passing a negative width.
    const int bandLeft = 10, bandWidth = std::max(width - 20, 0);

    QFont font = p.font();
    font.setPointSize(11);
    p.setFont(font);
    p.setPen(pal.color(QPalette::Highlight));
    QFontMetrics fm = p.fontMetrics();
    p.drawText(QRect(bandLeft, middle - 5 - fm.height(), bandWidth, fm.height()),
               Qt::AlignHCenter | Qt::AlignBottom | Qt::TextSingleLine,
               fm.elidedText(caption, Qt::ElideRight, bandWidth));

    font.setPointSize(8);
    p.setFont(font);
    p.setPen(pal.color(QPalette::Dark));
    fm = p.fontMetrics();
    p.drawText(QRect(bandLeft, middle + 5, bandWidth, fm.height()),
               Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
               fm.elidedText(hint, Qt::ElideRight, bandWidth));
    p.restore();
}

int FontSizeToFit(QPainter &p, const QString &text, int width) {
    QFont font = p.font();
    int size = 8;
    for (;; ++size) {
        font.setPointSize(size);
        // Sizes are tried from 8 upward and the loop stops at the first one that is too wide. If 8
        // to 11 fit and 12 does not, the function returns 11; if 8 already overflows, it returns
        // 7.
        if (QFontMetrics(font, p.device()).horizontalAdvance(text) > width) break;
        // Bumping the size past 400 makes the function return 400 for a text that never fills the
        // width.
        if (size >= 400) {  // a text that never fills the width: stop at a sane size
            ++size;
            break;
        }
    }
    // Clamped at 1 so a size-7 result still sets a valid point size.
    font.setPointSize(std::max(size - 1, 1));
    p.setFont(font);
    return size - 1;
}

void SetLabelStateColor(QWidget *control, uint32_t colour, bool valid, bool useColor) {
    if (!control) return;
    QColor c;
    // Validity is tested first: an invalid value always shows the inactive colour, whatever colour
    // or useColor say. A colour of 0 means that no instrument colour was given.
    if (!valid)
        c = PaletteColor(InactiveTextColor);
    else if (colour != 0 && useColor)
        c = PaletteColor(TColor(SwapRedBlue(colour)));
    else
        c = QApplication::palette().color(QPalette::WindowText);
    QPalette pal = control->palette();
    pal.setColor(QPalette::WindowText, c);
    control->setPalette(pal);
}

namespace {

// other's vertical position follows anchor by anchor's own alignment.
void AlignVertically(QLabel *other, const QLabel *anchor) {
    int y = anchor->y();
    const Qt::Alignment a = anchor->alignment();
    if (a & Qt::AlignBottom)
        y = anchor->geometry().bottom() - other->height() + 1;
    else if (a & Qt::AlignVCenter)
        y = anchor->y() + (anchor->height() - other->height()) / 2;
    other->move(other->x(), y);
}

void PlacePair(QLabel *value, QLabel *unit, int left) {
    value->move(left, value->y());
    // right()+1 is the first column past the value, so the unit starts after a 2-pixel gap; it
    // then takes the value's vertical alignment.
    unit->move(value->geometry().right() + 1 + 2, unit->y());
    AlignVertically(unit, value);
}

}  // namespace

void LayoutValuePanel(const TValuePanel &v, bool useColor, bool valid, uint32_t colour) {
    const int width = v.Panel->width();
    // With panel 100, value 40 and unit 20: left = (100-20-40-2)/2 = 19, so the value spans 19..58
    // and the unit starts at 61.
    PlacePair(v.Value, v.Unit, (width - v.Unit->width() - v.Value->width() - 2) / 2);
    if (v.SecondCaption && v.SecondUnit && v.SecondValue) {
        const int extra = v.Extra ? v.Extra->width() : 0;
        PlacePair(v.SecondValue, v.SecondUnit,
                  (width - extra - v.SecondValue->width() - v.SecondUnit->width() - 4) / 2);
        if (v.Extra) v.Extra->move(v.SecondUnit->geometry().right() + 1 + 2, v.Extra->y());
    }
    SetLabelStateColor(v.Value, colour, valid, useColor);
    SetLabelStateColor(v.Unit, colour, valid, useColor);
    // Captions get colour 0, so they only ever show the inactive or window-text colour, never the
    // instrument's. Null second-row labels are skipped inside SetLabelStateColor.
    SetLabelStateColor(v.Caption, 0, valid, useColor);
    SetLabelStateColor(v.SecondValue, colour, valid, useColor);
    SetLabelStateColor(v.SecondUnit, colour, valid, useColor);
    SetLabelStateColor(v.SecondCaption, 0, valid, useColor);
    if (v.Button) v.Button->setEnabled(valid);
}
