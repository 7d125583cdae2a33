/*
 * Drives a TComboEditLink as the item delegate for the second column of a two-row tree and checks
 * the combo box editor it opens. TComboTree builds the model and installs the link with an
 * optional fill handler and a close-up handler. The close-up handler records each call and writes
 * the chosen text back to the model. TComboTree then shows the window and waits until it is
 * active. Open starts an edit on a row and returns the editor, and Editors counts editors still
 * alive in the viewport. Each test opens an editor, acts with keys, flushes posted and
 * deferred-delete events, then checks the recorded calls, the model and the editor count.
 */
#include "base/controls/KvComboEditLink.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTest>
#include <QTreeView>

namespace {

// One recorded call of the close-up handler: the editor it ran on, the edited index and the column
// the link passed.
struct TCall {
    QComboBox *Combo;
    QModelIndex Index;
    int Column;
};

// A two-column tree whose second column is edited through the link.
struct TComboTree {
    // Two rows by two columns; column 0 holds point names and column 1 the values the combo edits.
    QStandardItemModel Model{2, 2};
    QTreeView View;
    // Constructed with &View as its parent and installed on the view, so the view owns it.
    TComboEditLink *Link;
    // Filled only by the close-up handler; the tests expect one entry after a choice and none
    // after a cancel.
    std::vector<TCall> CloseUps;
    explicit TComboTree(bool withFill) {
        Model.setItem(0, 0, new QStandardItem(QStringLiteral("Point 1")));
        Model.setItem(0, 1, new QStandardItem(QStringLiteral("Bridge")));
        Model.setItem(1, 0, new QStandardItem(QStringLiteral("Point 2")));
        Model.setItem(1, 1, new QStandardItem(QStringLiteral("Lock")));
        View.setModel(&Model);
        // Stays empty when withFill is false, which the first test uses to show that the list then
        // has no items.
        TComboEditLink::THandler fill;
        if (withFill)
            fill = [](QComboBox *combo, const QModelIndex &index, int) {
                // Offers three choices and selects the cell's current text, so row 0 starts at
                // Bridge and two Down presses reach Marina.
                combo->addItems({QStringLiteral("Bridge"), QStringLiteral("Lock"), QStringLiteral("Marina")});
                combo->setCurrentText(index.data().toString());
            };
        // The third handler records the call and commits the chosen text; its this capture is why
        // TComboTree must not be copied or moved.
        Link = new TComboEditLink(
            fill, nullptr,
            [this](QComboBox *combo, const QModelIndex &index, int column) {
                CloseUps.push_back({combo, index, column});
                // This write is what the tests read back as the cell's new value.
                Model.setData(index, combo->currentText());
            },
            &View);
        View.setItemDelegateForColumn(1, Link);
        // Without stretching, section 1 keeps exactly 80 pixels in the 300-wide view, the width
        // the grid-line test compares against.
        View.header()->setStretchLastSection(false);
        View.header()->resizeSection(0, 100);
        View.header()->resizeSection(1, 80);
        View.resize(300, 200);
        View.show();
        // QTest key events need an active window; on timeout the EXPECT records a failure but
        // construction goes on.
        QApplication::setActiveWindow(&View);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&View, testsupport::PatientWaitMs));
    }
    // Selects and edits the column-1 cell of the row, processes events so the editor is created
    // and placed, and returns it as TComboEditBox, or nullptr when there is none.
    TComboEditBox *Open(int row) {
        const QModelIndex index = Model.index(row, 1);
        View.setCurrentIndex(index);
        View.edit(index);
        QApplication::processEvents();
        return qobject_cast<TComboEditBox *>(View.indexWidget(index));
    }
    // An editor that is only scheduled for deletion still counts here, so callers flush
    // DeferredDelete first.
    int Editors() const { return int(View.viewport()->findChildren<TComboEditBox *>().size()); }
};

}  // namespace

TEST(ComboEditLink, WithoutFillHandlerTheListIsEmpty) {
    TComboTree t(false);
    TComboEditBox *combo = t.Open(0);
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 0);
    EXPECT_FALSE(combo->isEditable()) << "a drop-down list takes no free text";
}

TEST(ComboEditLink, ChoosingCallsCloseUpOnceAndEndsTheEdit) {
    TComboTree t(true);
    TComboEditBox *combo = t.Open(0);
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->currentText(), QStringLiteral("Bridge")) << "the fill handler selects the value";
    ASSERT_TRUE(combo->view()->isVisible()) << "the list drops down at once";
    // From Bridge, two Down presses land on Marina, the third item, and Return chooses it.
    QTest::keyClick(combo->view(), Qt::Key_Down);
    QTest::keyClick(combo->view(), Qt::Key_Down);
    QTest::keyClick(combo->view(), Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_EQ(t.CloseUps.size(), 1u);
    EXPECT_EQ(t.CloseUps[0].Index, t.Model.index(0, 1));
    EXPECT_EQ(t.CloseUps[0].Column, 1);
    EXPECT_EQ(t.Model.index(0, 1).data().toString(), QStringLiteral("Marina"));
    QApplication::processEvents();
    // Flushes pending deferred deletions so a closed editor is gone before Editors counts.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(t.Editors(), 0) << "the editor goes with the edit";
}

TEST(ComboEditLink, CancelledEditWritesNothingAndRunsNoHandler) {
    struct Case { const char *name; bool escapeInList; };
    // Two ways to cancel: Escape while the popup list has focus, and Escape on the box after the
    // popup was closed without a choice.
    const Case cases[] = {{"Escape in the open list", true}, {"Escape on the closed box", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TComboTree t(true);
        TComboEditBox *combo = t.Open(1);
        ASSERT_NE(combo, nullptr);
        // Moving the highlight first shows that a cancel discards even a changed selection.
        QTest::keyClick(combo->view(), Qt::Key_Down);
        if (c.escapeInList) {
            QTest::keyClick(combo->view(), Qt::Key_Escape);
        } else {
            combo->hidePopup();
            QApplication::processEvents();
            QTest::keyClick(combo, Qt::Key_Escape);
        }
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(t.CloseUps.empty());
        EXPECT_EQ(t.Model.index(1, 1).data().toString(), QStringLiteral("Lock"));
        EXPECT_EQ(t.Editors(), 0);
    }
}

TEST(ComboEditLink, EditorSpansTheColumnLessOnePixelWithGridLines) {
    for (bool grid : {false, true}) {
        SCOPED_TRACE(grid ? "grid lines" : "no grid lines");
        TComboTree t(true);
        // Set after construction but before Open, so it takes effect when the editor is placed.
        t.Link->VerticalGridLines = grid;
        TComboEditBox *combo = t.Open(0);
        ASSERT_NE(combo, nullptr);
        const QRect row = t.View.visualRect(t.Model.index(0, 1));
        EXPECT_EQ(combo->geometry().left(), t.View.header()->sectionViewportPosition(1));
        // Column 1 is 80 pixels wide from the constructor; with grid lines the editor gives up one
        // pixel, leaving 79.
        EXPECT_EQ(combo->geometry().width(), grid ? 79 : 80);
        EXPECT_EQ(combo->geometry().top(), row.top());
        // Closes the list before t is destroyed at the end of the iteration.
        combo->hidePopup();
    }
}
