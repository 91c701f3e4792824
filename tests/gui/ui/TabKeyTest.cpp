// Tab in memos and grids moves the focus on, as in the classic controls, and never types a TAB.
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include "support/GuiTest.h"
#include "ui/Controls.h"

namespace {

// An edit, the control under test and a button, in this tab order.
template <class Control>
class Row : public QWidget {
public:
    // Qt's default tab order follows creation order. Adding the widgets to the layout in the same
    // order keeps the focus chain and the screen order alike.
    Row() {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(&before);
        layout->addWidget(&control);
        layout->addWidget(&after);
    }
    // focusWidget is the child that has focus in this window. The cell editor test also casts it
    // to find the editor.
    QWidget* Focused() const { return focusWidget(); }

    // Members are built in declaration order, which sets the tab order of before, control and
    // after, so keep these three in this order.
    TEdit before{this};
    Control control{this};
    TButton after{this};
};

using TabKeyTest = GuiTest;

TEST_F(TabKeyTest, TabAndShiftTabLeaveAMemoWithItsTextUnchanged) {
    Row<TMemo> row;
    row.show();
    row.control.SetText("line");
    row.control.setFocus();
    QTest::keyClick(&row.control, Qt::Key_Tab);
    EXPECT_EQ(row.Focused(), &row.after);
    row.control.setFocus();
    QTest::keyClick(&row.control, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(row.Focused(), &row.before);
    row.control.setFocus();
    // Ctrl+Tab and Alt+Tab must not type a TAB either, so the text stays "line".
    QTest::keyClick(&row.control, Qt::Key_Tab, Qt::ControlModifier);
    QTest::keyClick(&row.control, Qt::Key_Tab, Qt::AltModifier);
    EXPECT_EQ(row.control.Text(), "line");
}

TEST_F(TabKeyTest, APastedTabBecomesABlank) {
    TMemo memo;
    memo.show();
    // The TAB inside the clipboard text is replaced by a blank on paste.
    QGuiApplication::clipboard()->setText("a\tb");
    memo.paste();
    EXPECT_EQ(memo.Text(), "a b");
}

TEST_F(TabKeyTest, TabLeavesAGridInsteadOfWalkingItsCells) {
    Row<TStringGrid> row;
    row.show();
    row.control.SetCol(1);
    row.control.SetRow(1);
    row.control.setFocus();
    QTest::keyClick(&row.control, Qt::Key_Tab);
    EXPECT_EQ(row.Focused(), &row.after);
    row.control.setFocus();
    QTest::keyClick(&row.control, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(row.Focused(), &row.before);
    // The current cell is still (1, 1), so Tab moved the focus and not the cell.
    EXPECT_EQ(row.control.Col(), 1);
    EXPECT_EQ(row.control.Row(), 1);
}

TEST_F(TabKeyTest, TabInACellEditorKeepsTheValueAndLeavesTheGrid) {
    Row<TStringGrid> row;
    row.show();
    row.control.SetEditing(true);
    std::vector<QString> edited;
    row.control.OnSetEditText = [&](TObject*, int col, int r, const QString& value) {
        edited.push_back(QStringLiteral("%1,%2=%3").arg(col).arg(r).arg(value));
    };
    row.control.SetCol(1);
    row.control.SetRow(1);
    row.control.setFocus();
    row.control.SetCells(1, 1, QString());
    // Clearing here means only the commit caused by Tab is counted, not anything SetCells may
    // raise.
    edited.clear();
    row.control.editItem(row.control.item(1, 1));
    auto* editor = qobject_cast<QLineEdit*>(row.Focused());
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, "42");
    // Tab commits "42" through OnSetEditText once, for column 1 and row 1, and then leaves the
    // grid, not the row or column.
    QTest::keyClick(editor, Qt::Key_Tab);
    EXPECT_EQ(row.control.Cells(1, 1), "42");
    EXPECT_EQ(edited, std::vector<QString>{"1,1=42"});
    EXPECT_EQ(row.Focused(), &row.after);
    EXPECT_EQ(row.control.Col(), 1);
}

}  // namespace
