/*
 * Tests the fakes that GuiTest provides. These are the message box recorder, the file dialog
 * script, the conversion of filter strings to Qt name filters, and the fake clock. gtest-spi's
 * EXPECT_NONFATAL_FAILURE catches the failure a fake reports for an unscripted box or dialog, so
 * the test can check both that failure and the safe value returned. Scripted message boxes are
 * matched in the order they were queued. Every box, expected or not, is recorded.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "support/GuiTest.h"
#include "ui/Dialogs.h"

namespace {

using FakesTest = GuiTest;

TEST_F(FakesTest, UnexpectedMessageBoxFailsTheTestAtOnceAndReturnsASafeAnswer) {
    EXPECT_NONFATAL_FAILURE(ShowMessage("Неожиданно"), "unexpected message box");
    int answer = mrNone;
    EXPECT_NONFATAL_FAILURE(answer = MessageBox("Удалить?", "Вопрос", MB_YESNO), "unexpected message box");
    // An unscripted Yes/No box answers IDNO, and both unexpected boxes still count.
    EXPECT_EQ(answer, IDNO);
    EXPECT_EQ(boxes.Count(), 2);
}

TEST_F(FakesTest, MessageBoxWithOtherTextThanExpectedFails) {
    boxes.Expect("Успешно!");
    // The failure text quotes the expected message, so a mismatch shows what the script wanted.
    EXPECT_NONFATAL_FAILURE(ShowMessage("Ошибка!"), "\"Успешно!\" was expected");
}

// Expect matches whole text, ExpectContaining matches a substring, and Answer gives the reply for
// the MessageBox. Titles come from the box kind: a confirmation MessageDlg gets "Confirmation",
// ShowMessage gets the application title, and MessageBox keeps its own. The MB_ flags are recorded
// as mbOK | mbCancel and mtWarning. Pending() is zero because every script was used.
TEST_F(FakesTest, ScriptedAnswersAreReturnedAndEveryBoxIsRecorded) {
    Application->SetTitle("Kastor");
    boxes.Expect("Продолжить?", mrYes);
    boxes.ExpectContaining("Таймаут", mrOk);
    boxes.Answer(IDCANCEL);
    EXPECT_EQ(MessageDlg("Продолжить?", mtConfirmation, mbYes | mbNo), mrYes);
    ShowMessage("Позиция десятичной точки:\n  Таймаут устройства! Ошибка!");
    EXPECT_EQ(MessageBox("x", "Заголовок", MB_OKCANCEL | MB_ICONWARNING), IDCANCEL);

    ASSERT_EQ(boxes.Count(), 3);
    EXPECT_EQ(boxes.Shown()[0].Title, "Confirmation");
    EXPECT_EQ(boxes.Shown()[0].Buttons, mbYes | mbNo);
    EXPECT_EQ(boxes.Shown()[1].Title, "Kastor");
    EXPECT_EQ(boxes.Shown()[2].Title, "Заголовок");
    EXPECT_EQ(boxes.Shown()[2].Buttons, mbOK | mbCancel);
    EXPECT_EQ(boxes.Shown()[2].Type, mtWarning);
    EXPECT_EQ(boxes.Pending(), 0);
}

TEST_F(FakesTest, OpenDialogTakesTheChosenPath) {
    TOpenDialog dialog;
    dialog.Title = "Открыть";
    dialog.Filter = "Article files (*.art)|*.ART|All files (*.*)|*.*";
    dialog.DefaultExt = "ART";
    dialog.FileName = "*.art";
    files.Choose("/tmp/goods.art");
    EXPECT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.FileName, "/tmp/goods.art");
    // The request records the dialog as it was before the choice, so its FileName is still
    // "*.art".
    const TFileDialogRequest& request = files.Last();
    EXPECT_EQ(request.Kind, TFileDialogKind::Open);
    EXPECT_EQ(request.Title, "Открыть");
    EXPECT_EQ(request.DefaultExt, "ART");
    EXPECT_EQ(request.FileName, "*.art");
}

TEST_F(FakesTest, CancelledSaveDialogKeepsTheFileName) {
    TSaveDialog dialog;
    dialog.FileName = "log.txt";
    files.Cancel();
    // A cancelled Execute returns false and leaves FileName untouched, while the request is still
    // recorded with kind Save.
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(dialog.FileName, "log.txt");
    EXPECT_EQ(files.Last().Kind, TFileDialogKind::Save);
}

TEST_F(FakesTest, UnexpectedFileDialogFailsAndIsCancelled) {
    TOpenDialog dialog;
    bool chosen = true;
    EXPECT_NONFATAL_FAILURE(chosen = dialog.Execute(), "unexpected file dialog");
    EXPECT_FALSE(chosen);
}

// Each "description|patterns" pair becomes "description (patterns)", with ';' turned into spaces.
// Each pattern is added in its other letter case unless that form is already there. So "*.TX2"
// gives "*.TX2 *.tx2", "*.bmp;*.BMP" stays two patterns, and "*.*" is unchanged.
TEST_F(FakesTest, FilterBecomesQtNameFiltersInBothLetterCases) {
    EXPECT_EQ(ui::QtNameFilters("Text files (*.tx2)|*.TX2|All files (*.*)|*.*"),
              QStringList({"Text files (*.tx2) (*.TX2 *.tx2)", "All files (*.*) (*.*)"}));
    EXPECT_EQ(ui::QtNameFilters("Pictures|*.bmp;*.BMP"), QStringList({"Pictures (*.bmp *.BMP)"}));
    EXPECT_TRUE(ui::QtNameFilters("").isEmpty());
}

// Traced: 2024-01-31 23:59:59.900 plus the sleeps of 100 ms and 500 ms, 600 ms in all, reaches
// 2024-02-01 00:00:00.500. TickCount moves by exactly the time slept.
TEST_F(FakesTest, FakeClockAdvancesOnlyWhenTheProgramSleeps) {
    clock.SetNow(QDateTime(QDate(2024, 1, 31), QTime(23, 59, 59, 900), Qt::UTC));
    const int64_t tick = TickCount();
    Sleep(100);
    Sleep(500);
    const LocalTime now = GetLocalTime();
    EXPECT_EQ(now.Year, 2024);
    EXPECT_EQ(now.Month, 2);
    EXPECT_EQ(now.Day, 1);
    EXPECT_EQ(now.Hour, 0);
    EXPECT_EQ(now.Second, 0);
    EXPECT_EQ(now.Millisecond, 500);
    EXPECT_EQ(now.DayOfWeek, 4);  // Thursday
    EXPECT_EQ(TickCount() - tick, 600);
    EXPECT_EQ(clock.Sleeps(), (std::vector<int>{100, 500}));
    EXPECT_EQ(clock.SleptMs(), 600);
}

}  // namespace
