// The shared cell drawing of lists and trees, painted into images and driven on real views.
#include "navenv/MarivoColors.h"
#include "navenv/MarivoDraw.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTreeView>

namespace {

// A white ARGB32 canvas, so any non-white pixel afterwards was drawn by the code under test.
QImage Blank(int w, int h) {
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(Qt::white);
    return img;
}

// Longest run of pixels of colour c in row y.
int LongestRun(const QImage &img, int y, const QColor &c) {
    // The run resets at every pixel that does not match; for the row white, c, c, white, c the
    // result is 2. The comparison uses rgb(), alpha included.
    int best = 0, run = 0;
    for (int x = 0; x < img.width(); ++x) {
        run = img.pixel(x, y) == c.rgb() ? run + 1 : 0;
        best = std::max(best, run);
    }
    return best;
}

bool RowsHaveColour(const QImage &img, int from, int to, const QColor &c) {
    // The row range is inclusive and clamped to the image, so out-of-range bounds are harmless.
    for (int y = std::max(from, 0); y <= std::min(to, img.height() - 1); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) == c.rgb()) return true;
    return false;
}

}  // namespace

TEST(CheckImages, IndexFollowsStateHotPressedAndDisabled) {
    using S = TCheckState;
    using T = TCheckType;
    struct Case {
        const char *name;
        T type;
        S state;
        bool hot, nodeEnabled, treeEnabled;
        int index;
    };
    // Index 0 means no check and 1–8 are radio images, unchecked then checked. The box images are
    // 9–20: unchecked 9–12, checked 13–16 and mixed 17–20. Each group of four runs normal, hot,
    // pressed, disabled. Pressed beats hot, a disabled node or tree beats both, and a mixed radio
    // uses the box image.
    const Case cases[] = {
        {"no check", T::None, S::Checked, false, true, true, 0},
        {"box unchecked", T::CheckBox, S::Unchecked, false, true, true, 9},
        {"box unchecked hot", T::CheckBox, S::Unchecked, true, true, true, 10},
        {"box unchecked pressed beats hot", T::CheckBox, S::UncheckedPressed, true, true, true, 11},
        {"box unchecked disabled node", T::CheckBox, S::Unchecked, false, false, true, 12},
        {"box checked", T::CheckBox, S::Checked, false, true, true, 13},
        {"box checked hot", T::CheckBox, S::Checked, true, true, true, 14},
        {"box checked pressed", T::CheckBox, S::CheckedPressed, false, true, true, 15},
        {"box checked disabled tree", T::CheckBox, S::Checked, false, true, false, 16},
        {"box mixed", T::CheckBox, S::Mixed, false, true, true, 17},
        {"box mixed hot", T::CheckBox, S::Mixed, true, true, true, 18},
        {"box mixed pressed", T::CheckBox, S::MixedPressed, false, true, true, 19},
        {"box mixed disabled", T::CheckBox, S::Mixed, true, false, true, 20},
        {"radio unchecked", T::RadioButton, S::Unchecked, false, true, true, 1},
        {"radio unchecked hot", T::RadioButton, S::Unchecked, true, true, true, 2},
        {"radio checked pressed", T::RadioButton, S::CheckedPressed, false, true, true, 7},
        {"radio checked pressed, disabled tree wins", T::RadioButton, S::CheckedPressed, true,
         true, false, 8},
        {"radio mixed shows the box image", T::RadioButton, S::Mixed, false, true, true, 17},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const TCheckCell cell{c.type, c.state, c.hot, c.nodeEnabled, c.treeEnabled};
        EXPECT_EQ(CheckImageIndex(cell), c.index);
        if (c.type == T::None) continue;
        // The style element follows the same rule.
        const TCheckStyle style = CheckThemeDetail(cell);
        const bool radioImage = c.index >= 1 && c.index <= 8;
        EXPECT_EQ(style.Element,
                  radioImage ? QStyle::PE_IndicatorRadioButton : QStyle::PE_IndicatorCheckBox);
        // For example, index 16 gives 15 % 4 = 3, disabled, and index 10 gives 9 % 4 = 1, hot. The
        // offset of 1 makes box groups line up too, because 9 − 1 is a multiple of 4.
        const int variant = (c.index - 1) % 4;  // normal, hot, pressed, disabled
        EXPECT_EQ(bool(style.State & QStyle::State_Enabled), variant != 3);
        EXPECT_EQ(bool(style.State & QStyle::State_Sunken), variant == 2);
        EXPECT_EQ(bool(style.State & QStyle::State_MouseOver), variant == 1);
    }
}

TEST(CheckImages, CellIsDrawnCentredOnlyForNodesWithACheck) {
    // A default cell carries no check type, so the image must stay identical to a fresh blank one.
    QImage none = Blank(40, 30);
    {
        QPainter p(&none);
        DrawCheckBoxCell(p, TCheckCell{}, none.rect());
    }
    EXPECT_EQ(none, Blank(40, 30)) << "a node without a check draws nothing";

    QImage drawn = Blank(40, 30);
    {
        QPainter p(&drawn);
        DrawCheckBoxCell(p, TCheckCell{TCheckType::CheckBox, TCheckState::Checked}, drawn.rect());
    }
    // 16 × 16 at x 12..27 and y 8..23 (one pixel below the exact centre).
    QRect touched;
    // Grows a bounding rectangle over every non-white pixel, so stray drawing anywhere shows up.
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            if (drawn.pixelColor(x, y) != QColor(Qt::white)) touched |= QRect(x, y, 1, 1);
    ASSERT_FALSE(touched.isEmpty());
    EXPECT_TRUE(QRect(12, 8, 16, 16).contains(touched)) << touched.x() << "," << touched.y();
    // The standalone bitmap is always 16 × 16, whatever the cell's state.
    const QImage bitmap = PaintCheckBoxBitmap(TCheckCell{TCheckType::CheckBox});
    EXPECT_EQ(bitmap.size(), QSize(16, 16));
    EXPECT_EQ(qAlpha(bitmap.pixel(0, 0)) == 0 || bitmap.pixelColor(0, 0) != QColor(0xFF00FF), true)
        << "the transparent colour never shows";
}

// Row 0 is partially checked and row 1 checked. With no root decoration, column 0 starts at x 0
// and is sized to 60 pixels.
TEST(CheckImages, ToggleOnlyOnTheImageOfColumnZero) {
    QStandardItemModel model(0, 2);
    auto *mixed = new QStandardItem(QString());
    mixed->setCheckable(true);
    mixed->setCheckState(Qt::PartiallyChecked);
    model.appendRow({mixed, new QStandardItem(QStringLiteral("b"))});
    auto *checked = new QStandardItem(QString());
    checked->setCheckable(true);
    checked->setCheckState(Qt::Checked);
    model.appendRow({checked, new QStandardItem(QStringLiteral("d"))});
    QTreeView tree;
    tree.setModel(&model);
    tree.setRootIsDecorated(false);
    tree.header()->resizeSection(0, 60);
    tree.resize(200, 100);
    tree.show();
    const QRect row0 = tree.visualRect(model.index(0, 0));
    const int y = row0.center().y();
    // (60 − 16) / 2 = 22 is one pixel left of the image, so hits are taken from x 23 through x 38.
    const int left = (60 - 16) / 2;  // image left edge in column 0

    EXPECT_FALSE(ToggleCheckBoxCellAt(&tree, left, y)) << "one pixel left of the image";
    EXPECT_EQ(mixed->checkState(), Qt::PartiallyChecked);
    // x 70 lies past column 0's 60 pixels, in column 1, where nothing toggles.
    EXPECT_FALSE(ToggleCheckBoxCellAt(&tree, 70, y)) << "column 1";
    EXPECT_TRUE(ToggleCheckBoxCellAt(&tree, left + 1, y));
    EXPECT_EQ(mixed->checkState(), Qt::Checked) << "mixed becomes checked";
    const int y1 = tree.visualRect(model.index(1, 0)).center().y();
    EXPECT_TRUE(ToggleCheckBoxCellAt(&tree, left + 16, y1)) << "the image's right edge";
    // A second toggle, on the checked row, gives unchecked.
    EXPECT_EQ(checked->checkState(), Qt::Unchecked);
    EXPECT_FALSE(ToggleCheckBoxCellAt(&tree, left + 17, y1));
}

TEST(EmptyList, LineCaptionAndHint) {
    struct Case { const char *name; int width; int line; };
    // The narrow area gets a 180-pixel line, while the wide one stops at 300 rather than growing
    // with the width.
    const Case cases[] = {{"narrow area", 200, 180}, {"wide area", 1000, 300}};
    const QPalette pal = QApplication::palette();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QImage img = Blank(c.width, 200);
        {
            QPainter p(&img);
            DrawEmptyListMessage(p, img.rect(), QStringLiteral("No routes"),
                                 QStringLiteral("Plan one with the route planner"));
        }
        // Row 100 is the vertical middle of the 200-pixel image, where the Dark line is measured.
        // The background is Base, the caption is drawn in Highlight above row 95, and the hint is
        // drawn in Dark below the line.
        EXPECT_EQ(LongestRun(img, 100, pal.color(QPalette::Dark)), c.line);
        EXPECT_EQ(img.pixel(0, 0), pal.color(QPalette::Base).rgb());
        EXPECT_TRUE(RowsHaveColour(img, 60, 94, pal.color(QPalette::Highlight))) << "caption above";
        EXPECT_FALSE(RowsHaveColour(img, 96, 199, pal.color(QPalette::Highlight)));
        EXPECT_TRUE(RowsHaveColour(img, 105, 130, pal.color(QPalette::Dark))) << "hint below";
    }
}

TEST(FontFit, ReturnsTheLargestFittingSizeAndLeavesTheFontThere) {
    QImage img = Blank(10, 10);
    QPainter p(&img);
    const QString text = QStringLiteral("Channel 22");
    QFont f = p.font();
    f.setPointSize(8);
    // Width of the text at size 8; one pixel less forces a step down to 7.
    const int width8 = QFontMetrics(f, &img).horizontalAdvance(text);
    EXPECT_EQ(FontSizeToFit(p, text, width8 - 1), 7) << "even size 8 is too wide";
    EXPECT_EQ(p.font().pointSize(), 7);

    // With 200 pixels the size grows past 8. The next size up must no longer fit, which shows the
    // size returned is the largest that fits.
    const int size = FontSizeToFit(p, text, 200);
    EXPECT_GT(size, 8);
    EXPECT_EQ(p.font().pointSize(), size) << "the painter keeps the size that fits";
    EXPECT_LE(QFontMetrics(p.font(), &img).horizontalAdvance(text), 200);
    f.setPointSize(size + 1);
    EXPECT_GT(QFontMetrics(f, &img).horizontalAdvance(text), 200);
}

TEST(ValuePanel, CentresThePairsAndColoursByValidity) {
    QWidget panel;
    panel.resize(200, 60);
    auto label = [&](int w, int h) {
        auto *l = new QLabel(&panel);
        l->resize(w, h);
        return l;
    };
    QLabel *caption = label(80, 12), *value = label(50, 30), *unit = label(20, 12);
    unit->move(0, 40);
    value->setAlignment(Qt::AlignBottom);
    value->move(0, 10);
    QLabel *value2 = label(40, 14), *unit2 = label(16, 14), *caption2 = label(40, 12);
    auto *extra = new QWidget(&panel);
    extra->resize(20, 14);
    auto *button = new QPushButton(&panel);

    // Built in field order: panel, caption, value, unit, extra, button, caption2, value2, unit2.
    TValuePanel v{&panel, caption, value, unit, extra, button, caption2, value2, unit2};
    LayoutValuePanel(v, true, true, 0x00FF0000u);  // instrument colour: red in RGB order
    // The value, a 2-pixel gap and the unit (50 + 2 + 20 = 72) are centred: (200 − 72) / 2 = 64,
    // so the unit sits at 116. The second row is value2, unit2 and extra with two gaps, 40 + 16 +
    // 20 + 4 = 80, giving x 60, 102 and 120.
    EXPECT_EQ(value->x(), (200 - 20 - 50 - 2) / 2);
    EXPECT_EQ(unit->x(), value->x() + 50 + 2);
    EXPECT_EQ(unit->geometry().bottom(), value->geometry().bottom()) << "aligned like the value";
    EXPECT_EQ(value2->x(), (200 - 20 - 40 - 16 - 4) / 2);
    EXPECT_EQ(unit2->x(), value2->x() + 40 + 2);
    EXPECT_EQ(extra->x(), unit2->x() + 16 + 2);
    EXPECT_EQ(value->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(caption->palette().color(QPalette::WindowText),
              QApplication::palette().color(QPalette::WindowText))
        << "captions never take the colour";
    EXPECT_TRUE(button->isEnabled());

    LayoutValuePanel(v, true, false, 0x00FF0000u);
    const TColor inactive = InactiveTextColor;
    // Takes the low byte of InactiveTextColor as red, the next as green and the third as blue.
    const QColor grey(inactive & 0xFF, (inactive >> 8) & 0xFF, (inactive >> 16) & 0xFF);
    for (QLabel *l : {caption, value, unit, value2, unit2, caption2})
        EXPECT_EQ(l->palette().color(QPalette::WindowText), grey);
    // When inactive, captions too turn grey, and the button is disabled.
    EXPECT_FALSE(button->isEnabled());

    // Without useColor, the value keeps the application's default text colour.
    LayoutValuePanel(v, false, true, 0x00FF0000u);
    EXPECT_EQ(value->palette().color(QPalette::WindowText),
              QApplication::palette().color(QPalette::WindowText))
        << "no colour without useColor";
    SetLabelStateColor(nullptr, 0, true, true);  // nothing for a missing label
}

TEST(ComboCell, DrawsABoxWithTheTextInside) {
    QImage img = Blank(150, 40);
    {
        QPainter p(&img);
        DrawComboBoxCell(p, img.rect(), false, true, QApplication::font(), QStringLiteral("Lock"));
    }
    // Rows 2 and 37 stay white, so the box does not fill the full 40-pixel height.
    EXPECT_EQ(img.pixelColor(75, 2), QColor(Qt::white)) << "21 pixels high, centred";
    EXPECT_EQ(img.pixelColor(75, 37), QColor(Qt::white));
    // Column 0 at mid-height is not white, so the frame reaches the left edge of the rectangle.
    EXPECT_NE(img.pixelColor(0, 20), QColor(Qt::white)) << "frame drawn";
}
