// Tab leaves memos and grids in the windows where they come before the buttons, and types no TAB.
#include <QAbstractButton>
#include <QTest>

#include "app/Unit1.h"
#include "fiscal/Unit37.h"
#include "sales/Unit20.h"
#include "sales/Unit8.h"
#include "support/ConnectedTest.h"
#include "utilities/Unit11.h"
#include "utilities/Unit34.h"
#include "utilities/Unit38.h"

namespace {

struct TabOutRow {
    const char* Name;
    std::function<TForm*()> Window;
    std::function<QWidget*()> Control;          // the memo or grid
    std::function<QPushButton*()> FirstButton;  // the first one Tab reaches, enabled as the window opens
};

void PrintTo(const TabOutRow& row, std::ostream* out) {
    *out << row.Name;
}

class TabOut : public ConnectedTest, public ::testing::WithParamInterface<TabOutRow> {};

// The text a memo or the cells a grid hold, to see that Tab typed nothing into them.
QString ContentOf(QWidget* control) {
    if (auto* memo = qobject_cast<TMemo*>(control)) return memo->Text();
    auto* grid = qobject_cast<TStringGrid*>(control);
    QString cells;
    for (int row = 0; row < grid->RowCount(); ++row)
        for (int col = 0; col < grid->ColCount(); ++col)
            cells += grid->Cells(col, row) + QLatin1Char('|');
    return cells;
}

TEST_P(TabOut, TabLeavesTheControlAndReachesTheFirstButtonAfterIt) {
    const TabOutRow& row = GetParam();
    TForm* window = row.Window();
    QWidget* control = row.Control();
    QPushButton* expected = row.FirstButton();
    QWidget* afterFirstTab = nullptr;
    QPushButton* reached = nullptr;
    QString before;
    QString after;
    modals.Then([&](TForm& form) {
        control->setFocus(Qt::OtherFocusReason);
        ASSERT_EQ(form.focusWidget(), control);
        before = ContentOf(control);
        QTest::keyClick(control, Qt::Key_Tab);
        afterFirstTab = form.focusWidget();
        after = ContentOf(control);
        // On through the stops after it until a button has the focus.
        for (int presses = 0; presses < 30 && reached == nullptr; ++presses) {
            QWidget* focused = form.focusWidget();
            reached = qobject_cast<QPushButton*>(focused);
            if (reached == nullptr) QTest::keyClick(focused, Qt::Key_Tab);
        }
    });
    window->ShowModal();

    EXPECT_NE(afterFirstTab, control);
    EXPECT_EQ(after, before);
    EXPECT_FALSE(after.contains(QLatin1Char('\t')));
    ASSERT_NE(reached, nullptr);
    EXPECT_EQ(reached, expected) << reached->objectName().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    MemoAndGridWindows, TabOut,
    ::testing::Values(
        TabOutRow{"ArticleLoader", [] { return Form20; }, [] { return Form20->Memo1; }, [] { return Form20->Button1; }},
        TabOutRow{"NonFiscalReceipt", [] { return Form8; }, [] { return Form8->Memo1; }, [] { return Form8->Button2; }},
        TabOutRow{"MaintenanceReminder", [] { return Form38; }, [] { return Form38->Memo1; },
                  [] { return Form38->Button3; }},
        TabOutRow{"HeaderTextLines", [] { return Form11; }, [] { return Form11->StringGrid1; },
                  [] { return Form11->Button3; }},
        TabOutRow{"HeaderTextAdvertising", [] { return Form11; }, [] { return Form11->StringGrid2; },
                  [] { return Form11->Button4; }},
        TabOutRow{"PaymentForms", [] { return Form34; }, [] { return Form34->StringGrid1; },
                  [] { return Form34->Button3; }},  // "Добавить" waits for a number and a name
        TabOutRow{"FiscalParameters", [] { return Form37; }, [] { return Form37->StringGrid1; },
                  [] { return Form37->Button1; }}),
    [](const ::testing::TestParamInfo<TabOutRow>& info) { return std::string(info.param.Name); });

}  // namespace
