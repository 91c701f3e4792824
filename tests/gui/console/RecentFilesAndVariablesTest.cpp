// The monitor's recent script files in section "Files", its activation, and the variables window beside it.
#include <QRandomGenerator>

#include "ConsoleFixture.h"
#include "platform/IniFile.h"

namespace {

// Five entries are written to section Files before the monitor is shown, so the show's activation
// loads them into ComboBox1 and RecentFiles.
class RecentFiles : public ConsoleTest {
protected:
    void SetUp() override {
        ConsoleTest::SetUp();
        WriteIni("[Files]\r\nFile1=a.txt\r\nFile2=b.txt\r\nFile3=c.txt\r\nFile4=d.txt\r\nFile5=e.txt\r\n");
        Form28->Show();
    }
    static QStringList Items() { return Form28->ComboBox1->Items->ToStringList(); }
};

TEST_F(RecentFiles, ActivationFillsTheListWithoutSelection) {
    EXPECT_EQ(Items(), (QStringList{"a.txt", "b.txt", "c.txt", "d.txt", "e.txt"}));
    // Activation fills the list but selects nothing, which leaves the combo box text empty.
    EXPECT_EQ(Form28->ComboBox1->ItemIndex(), -1);
    EXPECT_EQ(Form28->ComboBox1->Text(), "");
    EXPECT_TRUE(Form28->GroupBox2->Enabled());
    EXPECT_TRUE(Form28->Button5->Enabled());
    EXPECT_EQ(Form28->RecentFiles[4], "e.txt");
}

TEST_F(RecentFiles, ANewFileGoesFirstAndTheFifthDropsOut) {
    const QString chosen = FilePath(QStringLiteral("new.txt"));
    // Edit4 and VariableCount are set beforehand to show that choosing a new script resets both to
    // zero.
    Form28->Edit4->SetText(QStringLiteral("7"));
    Form28->VariableCount = 3;
    files.Choose(chosen);
    Form28->Button5->Click();
    EXPECT_EQ(files.Last().DefaultExt, "txt");
    EXPECT_EQ(files.Last().Filter, "Текстовые файлы (*.txt)|*.TXT|Все|*.*");
    // The new path becomes File1 and each older entry moves down one key. e.txt, the fifth, is
    // dropped.
    EXPECT_EQ(IniBytes(), "[Files]\r\nFile1=" + chosen.toUtf8() +
                              "\r\nFile2=a.txt\r\nFile3=b.txt\r\nFile4=c.txt\r\nFile5=d.txt\r\n");
    EXPECT_EQ(Items(), (QStringList{chosen, "a.txt", "b.txt", "c.txt", "d.txt"}));
    // The file dialog is no activation: the file just chosen stays selected.
    EXPECT_EQ(Form28->ComboBox1->ItemIndex(), 0);
    EXPECT_EQ(Form28->ComboBox1->Text(), chosen);
    EXPECT_EQ(Form28->ScriptFileName, chosen);
    EXPECT_EQ(Form28->Edit4->Text(), "0");
    EXPECT_EQ(Form28->VariableCount, 0);
}

TEST_F(RecentFiles, AKnownFileIsSelectedAndNothingIsWritten) {
    const QByteArray before = IniBytes();
    files.Choose(QStringLiteral("c.txt"));
    Form28->Button5->Click();
    EXPECT_EQ(IniBytes(), before);
    EXPECT_EQ(Form28->ComboBox1->ItemIndex(), 2);
    // Case counts: another spelling is a new file.
    files.Choose(QStringLiteral("C.txt"));
    Form28->Button5->Click();
    EXPECT_EQ(Items().first(), "C.txt");
    // After "C.txt" is added the list is C.txt, a, b, c, d, so File5 now reads d.txt. The "-"
    // default would show up only if the key were missing.
    EXPECT_EQ(GetPrivateProfileString("Files", "File5", "-", 500, Ini()), "d.txt");
}

TEST_F(RecentFiles, ACancelledDialogChangesNothing) {
    Form28->ScriptFileName = QStringLiteral("kept.txt");
    // A cancelled dialog keeps ScriptFileName and leaves the list without a selection.
    files.Cancel();
    Form28->Button5->Click();
    EXPECT_EQ(Form28->ScriptFileName, "kept.txt");
    EXPECT_EQ(Form28->ComboBox1->ItemIndex(), -1);
}

TEST_F(RecentFiles, APickFromTheListChoosesTheScript) {
    Form28->Edit4->SetText(QStringLiteral("5"));
    Form28->ComboBox1->SetItemIndex(1);
    // OnChange is called by hand, as a pick from the drop-down fires it. The pick sets the script
    // and resets the line count in Edit4.
    Form28->ComboBox1->OnChange(Form28->ComboBox1);
    EXPECT_EQ(Form28->ScriptFileName, "b.txt");
    EXPECT_EQ(Form28->Edit4->Text(), "0");
}

TEST_F(RecentFiles, ReturningFromTheStatusViewLeavesNoSelection) {
    Form28->ComboBox1->SetItemIndex(1);
    // Returning from the status view counts as an activation. It clears the selection and the stop
    // flag and sets the repeat count back to 1.
    Form2->StatusReadFlag = 1;
    Form28->StopRequested = 1;
    Form28->ScriptRepeatCount = 4;
    Form28->SpeedButton1->Click();
    EXPECT_EQ(Form28->ComboBox1->ItemIndex(), -1);
    EXPECT_EQ(Form28->StopRequested, 0);
    EXPECT_EQ(Form28->ScriptRepeatCount, 1);
}

TEST_F(RecentFiles, VariablesWindowNumbersOneRowMoreAndSitsAtTheRight) {
    Form28->move(120, 40);
    Form28->VariableCount = 2;
    Form28->Button10->Click();
    ASSERT_TRUE(Form40->Visible());
    const QRect monitor = Form28->frameGeometry();
    // Form40's outer frame starts at the monitor frame's right edge, at monitor.x() + width, on
    // the same y.
    EXPECT_EQ(Form40->frameGeometry().topLeft(), QPoint(monitor.x() + monitor.width(), monitor.y()));
    // On top of the monitor as its tool window.
    EXPECT_EQ(Form40->parentWidget(), Form28);
    EXPECT_EQ(Form40->windowType(), Qt::Tool);
    EXPECT_FALSE(Form40->Modal());
    TStringGrid* grid = Form40->StringGrid1;
    EXPECT_EQ(grid->ColCount(), 4);
    EXPECT_EQ(grid->Cells(1, 0), "Переменные");
    EXPECT_EQ(grid->Cells(2, 0), "Значения");
    ASSERT_GE(grid->RowCount(), 4);
    // Column 0 numbers the rows from 1. With VariableCount 2, rows up to 3 are numbered, one more
    // than the variables.
    EXPECT_EQ(grid->Cells(0, 1), "1");
    EXPECT_EQ(grid->Cells(0, 3), "3");
    // Moving between the two windows is no activation of the monitor.
    Form28->ComboBox1->SetItemIndex(0);
    // Closing Form40 with its Button1 is not handled as a monitor activation, so the selection set
    // just before survives.
    Form40->Button1->Click();
    EXPECT_FALSE(Form40->Visible());
    EXPECT_EQ(Form28->ComboBox1->ItemIndex(), 0);
}

}  // namespace
