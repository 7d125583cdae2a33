/*
 * Checks the helpers that draw and hit-test group rows of the item message list: the expand
 * button's box, the outline and inset of each cell by column, the triangle's direction and the
 * bottom separator line. The last two tests build a real TFormMsg with the shell's drawing
 * routines installed for their duration, then hit-test and click the button through the tree
 * view's own geometry.
 */
#include "navenv/MarivoUtils.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QTreeView>

namespace {

// Installs the shell's routines into the item message dialog for one test.
class DrawingScope {
public:
    // SetFormMsgDrawing returns the routines it replaces; they are kept here and put back on
    // destruction, so later tests see the earlier drawing again.
    DrawingScope() : FPrevious(SetFormMsgDrawing(MarivoFormMsgDrawing())) {}
    ~DrawingScope() { SetFormMsgDrawing(std::move(FPrevious)); }

private:
    TFormMsgDrawing FPrevious;
};

QImage Blank(int w, int h) {
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(Qt::white);
    return img;
}

}  // namespace

TEST(GroupRows, ExpandButtonBoxSitsAtTheRightEnd) {
    // The 11 by 11 box ends at x 94, five pixels short of the row's last column 99, and is centred
    // vertically: (20 − 11) / 2 = 4.5, taken as 4, so top 10 + 4 = 14.
    const QRect box = GroupExpandButtonRect(QRect(0, 10, 100, 20));
    EXPECT_EQ(box, QRect(84, 14, 11, 11));
}

TEST(GroupRows, CellIsShrunkAndOutlinedByPosition) {
    // leftX and rightX are the columns checked for an outline or the fill; a 1 means the cell was
    // shrunk by a pixel on that side to make room for its line.
    struct Case { const char *name; int column; bool lastCell; bool leftLine, rightLine; int leftX, rightX; };
    const Case cases[] = {
        {"first column", 0, false, true, false, 1, 49},
        {"middle cell that ends the row", 1, true, false, true, 0, 49},
        {"last column", 2, false, false, true, 0, 48},
        {"whole row", -1, false, true, true, 1, 48},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QImage img = Blank(50, 20);
        {
            QPainter p(&img);
            DrawGroupRowCell(p, img.rect(), c.column, c.lastCell, Qt::red, Qt::blue, 3);
        }
        EXPECT_EQ(img.pixelColor(10, 0), QColor(Qt::white)) << "top row left free";
        EXPECT_EQ(img.pixelColor(10, 19), QColor(Qt::white)) << "bottom row left free";
        EXPECT_EQ(img.pixelColor(10, 1), QColor(Qt::red)) << "top line";
        EXPECT_EQ(img.pixelColor(10, 18), QColor(Qt::red)) << "bottom line";
        EXPECT_EQ(img.pixelColor(c.leftX, 10), c.leftLine ? QColor(Qt::red) : QColor(Qt::blue));
        EXPECT_EQ(img.pixelColor(c.rightX, 10), c.rightLine ? QColor(Qt::red) : QColor(Qt::blue));
        // Column 0 stays white exactly when the cell was shrunk on the left, which the case marks
        // with a leftX of 1.
        EXPECT_EQ(img.pixelColor(0, 10) == QColor(Qt::white), c.leftX == 1);
    }
}

TEST(GroupRows, TrianglePointsDownWhenCollapsedAndUpWhenExpanded) {
    for (bool expanded : {false, true}) {
        SCOPED_TRACE(expanded ? "expanded" : "collapsed");
        QImage img = Blank(100, 21);
        {
            QPainter p(&img);
            PaintGroupExpandButton(p, img.rect(), expanded, false, false);
        }
        const QRect box = GroupExpandButtonRect(img.rect());
        // Samples start 3 pixels inside the box; the triangle is 5 pixels wide and 3 rows high,
        // its wide row and apex swapping places between collapsed and expanded.
        const int left = box.left() + 3, top = box.top() + 3;
        const int wideRow = expanded ? top + 3 : top + 1;
        const int apexRow = expanded ? top + 1 : top + 3;
        EXPECT_EQ(img.pixelColor(left, wideRow), QColor(Qt::black));
        EXPECT_EQ(img.pixelColor(left + 4, wideRow), QColor(Qt::black));
        EXPECT_EQ(img.pixelColor(left + 2, apexRow), QColor(Qt::black));
        // The apex row is lit only in the middle, so its leftmost pixel stays white.
        EXPECT_EQ(img.pixelColor(left, apexRow), QColor(Qt::white));
    }
}

TEST(GroupRows, SeparatorOnTheLastPixelRow) {
    QImage img = Blank(30, 10);
    {
        QPainter p(&img);
        DrawRowSeparator(p, img.rect());
    }
    // Only the last pixel row, y 9, is drawn; the row above stays white.
    EXPECT_NE(img.pixelColor(15, 9), QColor(Qt::white));
    EXPECT_EQ(img.pixelColor(15, 8), QColor(Qt::white));
}

TEST(GroupRows, HitTestOnlyOnButtonsOfGroupsWithChildren) {
    DrawingScope scope;
    TFormMsg form(0, false);
    form.AddMessage(QStringLiteral("Route 1"), QStringLiteral("Routes"));
    form.AddMessage(QString(), QStringLiteral("Empty group"));
    form.FillList();
    form.show();
    const QTreeView *tree = form.ListView;
    auto buttonOf = [&](int row) {
        // The button is placed in the last column's cell, so its box is derived from that cell's
        // visual rectangle.
        const QModelIndex last = form.Model()->index(row, TMessageListModel::ColumnCount - 1);
        return GroupExpandButtonRect(tree->visualRect(last));
    };
    QModelIndex node;
    int column = -1;
    const QRect routes = buttonOf(1);  // "Empty group" sorts before "Routes"
    EXPECT_TRUE(GroupExpandButtonHitTest(tree, routes.center().x(), routes.center().y(), node, column));
    EXPECT_EQ(node.row(), 1);
    EXPECT_FALSE(GroupExpandButtonHitTest(tree, routes.left() - 1, routes.center().y(), node, column))
        << "one pixel left of the box";
    const QRect empty = buttonOf(0);
    // The empty group gets no button, so a hit at the spot where its box would be is refused.
    EXPECT_FALSE(GroupExpandButtonHitTest(tree, empty.center().x(), empty.center().y(), node, column))
        << "a group without children has no button";
}

TEST(GroupRows, ClickOnTheButtonTogglesTheGroup) {
    DrawingScope scope;
    TFormMsg form(0, false);
    form.AddMessage(QStringLiteral("Route 1"), QStringLiteral("Routes"));
    form.FillList();
    form.show();
    const QModelIndex group = form.Model()->index(0, 0);
    const QRect button =
        GroupExpandButtonRect(form.ListView->visualRect(form.Model()->index(0, TMessageListModel::ColumnCount - 1)));
    // FillList leaves the group expanded, so the first click collapses it.
    ASSERT_TRUE(form.ListView->isExpanded(group));
    QTest::mouseClick(form.ListView->viewport(), Qt::LeftButton, {}, button.center());
    EXPECT_FALSE(form.ListView->isExpanded(group));
    QTest::mouseClick(form.ListView->viewport(), Qt::LeftButton, {}, button.center());
    EXPECT_TRUE(form.ListView->isExpanded(group));
    // Thirty pixels left of the centre is still in the row but outside the 11-pixel box.
    QTest::mouseClick(form.ListView->viewport(), Qt::LeftButton, {}, button.center() - QPoint(30, 0));
    EXPECT_TRUE(form.ListView->isExpanded(group)) << "a click beside the button does not toggle";
    // Painting with the shell's routines runs without fault.
    EXPECT_FALSE(form.grab().isNull());
}
