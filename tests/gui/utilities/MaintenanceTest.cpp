// The maintenance reminder window: the message lines, the reminder set and read, the report and the hint.
#include <QLocale>

#include "UtilityFixture.h"
#include "platform/Cp1251.h"
#include "state/Unit2.h"
#include "utilities/Unit38.h"

using fakedevice::Fault;
using fakedevice::Request;

namespace {

class MaintenanceTest : public UtilityWindowTest {
protected:
    // The fixed clock sets the date picker to 16 June 2014, which appears in the reminder as
    // "160614". Edit3 and Edit4 must match, and Edit5 holds the days.
    void SetUp() override {
        UtilityWindowTest::SetUp();
        clock.SetNow(QDateTime(QDate(2014, 6, 16), QTime(10, 0)));
        Form38->Memo1->Clear();
        Form38->Edit2->SetText("111111");
        Form38->Edit3->SetText("222222");
        Form38->Edit4->SetText("222222");
        Form38->Edit5->SetText("7");
        for (TCheckBox* box : Boxes())
            box->SetChecked(false);
        Form38->Show();
    }
    void TearDown() override {
        Form38->Hide();
        UtilityWindowTest::TearDown();
    }
    // The order here is the order Ticks reports, and the expected vectors below are written in
    // this order.
    static std::vector<TCheckBox*> Boxes() {
        return {Form38->CheckBox2, Form38->CheckBox3, Form38->CheckBox4, Form38->CheckBox5, Form38->CheckBox6};
    }
    static std::vector<bool> Ticks() {
        std::vector<bool> ticks;
        for (TCheckBox* box : Boxes())
            ticks.push_back(box->Checked());
        return ticks;
    }
};

TEST_F(MaintenanceTest, DifferingNewPasswordsSendNothing) {
    // Edit3 and Edit4 differ, so nothing is sent at all, not even the memo lines.
    Form38->Edit4->SetText("222223");
    boxes.Expect("Неверный пароль. Попробуйте ещё раз!");
    Form38->Button3->Click();
    EXPECT_TRUE(Sent().empty());
}

TEST_F(MaintenanceTest, SetSendsTheReminderOfTheBoxesDateAndDays) {
    EXPECT_EQ(Form38->DateTimePicker1->Date(), QDate(2014, 6, 16));
    Form38->CheckBox3->SetChecked(true);
    Form38->CheckBox5->SetChecked(true);
    boxes.Expect("Успешно!");
    Form38->Button3->Click();
    // CheckBox3 and CheckBox5 give the mask 0A, and reading 0A back ticks the same two boxes (see
    // ReminderRead).
    EXPECT_EQ(Sent(), std::vector<Request>({Request(0x35, "111111;222222;160614;7;0A;")}));
    EXPECT_EQ(Form2->LastReply, &TheDeviceReply());
}

struct MemoCase {
    QStringList Lines;
    std::vector<const char*> Sent;  // 34h texts
};

class MemoLines : public MaintenanceTest, public ::testing::WithParamInterface<MemoCase> {};

// Each memo line goes out as 0x34 before the 0x35, and the mask is 00 with no box ticked. The
// first line is always sent with field 0, even when empty. Later lines use 1, and later empty
// lines are skipped: "A","B","C","" gives 0 A, 1 B, 1 C.
TEST_P(MemoLines, GoToTheBufferBeforeTheReminder) {
    const MemoCase& c = GetParam();
    Form38->Memo1->Lines->Assign(c.Lines);
    boxes.Expect("Успешно!");
    Form38->Button3->Click();
    std::vector<Request> expected;
    for (const char* text : c.Sent)
        expected.emplace_back(0x34, text);
    expected.emplace_back(0x35, "111111;222222;160614;7;00;");
    EXPECT_EQ(Sent(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Memos, MemoLines,
    ::testing::Values(MemoCase{{}, {}}, MemoCase{{"ТО", "", "ПОЗВОНИТЕ"}, {"482917;0;ТО;", "482917;1;ПОЗВОНИТЕ;"}},
                      MemoCase{{"", "ТО"}, {"482917;0;;", "482917;1;ТО;"}},
                      MemoCase{{"A", "B", "C", ""}, {"482917;0;A;", "482917;1;B;", "482917;1;C;"}}));

TEST_F(MaintenanceTest, TheRegistrarBufferHoldsTheLines) {
    Form38->Memo1->Lines->Assign({"СЕРВИС", "", "ТЕЛ. 123"});
    boxes.Expect("Успешно!");
    Form38->Button3->Click();
    // The empty middle line was skipped, so only two lines are stored, held as CP1251 bytes.
    EXPECT_EQ(fake->Stored(0x34), std::vector<QByteArray>({ToCp1251Lossy(QStringLiteral("СЕРВИС")),
                                                           ToCp1251Lossy(QStringLiteral("ТЕЛ. 123"))}));
}

TEST_F(MaintenanceTest, AFailedLineStopsTheSetAndLinesSentStay) {
    Form38->Memo1->Lines->Assign({"A", "B", "C"});
    // Line B fails, so C and the reminder are never sent, and the run ends after two requests.
    fake->ReplyOnce(0x34, "0000");
    fake->ReplyOnce(0x34, WrongPasswordCode);
    boxes.Expect("Добавить строку во временный буфер:\n  " + WrongPasswordText);
    Form38->Button3->Click();
    EXPECT_EQ(fake->RequestCount(), 2);
}

TEST_F(MaintenanceTest, LinesThatCannotGoOutAreRefusedBeforeTheFirst) {
    // Each bad line is the second one, yet nothing is sent, so every line is checked before the
    // first request.
    for (const QString& bad : {QStringLiteral("A;B"), QStringLiteral("日本"), QString(220, u'Ж')}) {
        Form38->Memo1->Lines->Assign({"ТО", bad});
        boxes.ExpectContaining("строка 2");
        Form38->Button3->Click();
    }
    EXPECT_TRUE(Sent().empty());
    // "482917;1;" and its ';' leave 209 bytes for the line.
    Form38->Memo1->Lines->Assign({QString(209, u'Ж')});
    boxes.Expect("Успешно!");
    Form38->Button3->Click();
    // The request count is one 0x34 plus the 0x35.
    EXPECT_EQ(fake->RequestCount(), 2);
}

TEST_F(MaintenanceTest, DaysThatAreNotANumberStopBeforeTheReminder) {
    Form38->Memo1->Lines->Assign({"ТО"});
    // The days are parsed only after the lines are sent, so the 0x34 goes out and the 0x35 does
    // not.
    Form38->Edit5->SetText(QString());
    boxes.ExpectContaining("is not a valid integer value");
    Form38->Button3->Click();
    EXPECT_EQ(Sent(), std::vector<Request>({Request(0x34, "482917;0;ТО;")}));
}

TEST_F(MaintenanceTest, AFailedReminderShowsItsPrefix) {
    fake->AddFault(Fault::Error(WrongPasswordCode));
    boxes.Expect("Установить информацию о сервисном обслуживании:\n  " + WrongPasswordText);
    Form38->Button3->Click();
}

class ReminderRead : public MaintenanceTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ReminderRead, FillsPickerDaysAndBoxesWhateverTheLocale) {
    // The default locale is restored before the checks, so a failed expectation does not carry the
    // locale into the next instantiation.
    const QLocale saved;
    QLocale::setDefault(QLocale(QString::fromLatin1(GetParam())));
    fake->Store(0x36, {"160614", "7", "0A"});
    Form38->DateTimePicker1->SetDate(QDate(2020, 1, 1));
    Form38->CheckBox2->SetChecked(true);
    boxes.Expect("Успешно!");
    Form38->Button4->Click();
    QLocale::setDefault(saved);
    EXPECT_EQ(fake->LastRequest(), Request(0x36, "482917;"));
    EXPECT_EQ(Form38->DateTimePicker1->Date(), QDate(2014, 6, 16));
    // Whatever the locale, the date is read as "160614" and shown as dd.MM.yy.
    EXPECT_EQ(Form38->DateTimePicker1->text(), "16.06.14");
    EXPECT_EQ(Form38->Edit5->Text(), "7");
    EXPECT_EQ(Ticks(), std::vector<bool>({false, true, false, true, false}));
}

INSTANTIATE_TEST_SUITE_P(Locales, ReminderRead, ::testing::Values("ru_RU", "en_US", "de_DE"));

TEST_F(MaintenanceTest, TheReminderSetIsReadBack) {
    Form38->CheckBox6->SetChecked(true);
    Form38->CheckBox2->SetChecked(true);
    boxes.Expect("Успешно!");
    Form38->Button3->Click();
    Form38->CheckBox6->SetChecked(false);
    // Edit5 is emptied so that its "7" can only come from the read.
    Form38->Edit5->SetText(QString());
    boxes.Expect("Успешно!");
    Form38->Button4->Click();
    EXPECT_EQ(Form38->Edit5->Text(), "7");
    EXPECT_EQ(Ticks(), std::vector<bool>({true, false, false, false, true}));
}

TEST_F(MaintenanceTest, AReplyWithoutTheMaskUnticksEveryBox) {
    // A two-field reply still sets the date, 1 January 2015. The missing mask unticks all five
    // boxes.
    fake->Reply(0x36, "0000", {"010115", "3"});
    for (TCheckBox* box : Boxes())
        box->SetChecked(true);
    boxes.Expect("Успешно!");
    Form38->Button4->Click();
    EXPECT_EQ(Form38->DateTimePicker1->Date(), QDate(2015, 1, 1));
    EXPECT_EQ(Ticks(), std::vector<bool>(5, false));
}

TEST_F(MaintenanceTest, ADateThatIsNotOneChangesNothing) {
    // "321314" has day 32 and month 13. The date is refused before anything is written, so the
    // days "9" and mask "1F" are not applied either.
    fake->Reply(0x36, "0000", {"321314", "9", "1F"});
    boxes.ExpectContaining("'32.13.14' is not a valid date");
    Form38->Button4->Click();
    EXPECT_EQ(Form38->DateTimePicker1->Date(), QDate(2014, 6, 16));
    EXPECT_EQ(Form38->Edit5->Text(), "7");
    EXPECT_EQ(Ticks(), std::vector<bool>(5, false));
}

TEST_F(MaintenanceTest, AFailedReadShowsItsPrefix) {
    fake->AddFault(Fault::Silence());
    boxes.Expect("Чтение информации о напоминании сервисного обслуживания:\n  " + TimeoutText);
    Form38->Button4->Click();
}

TEST_F(MaintenanceTest, TheReportIsANonFiscalDocument) {
    Form38->Button1->Click();
    // The report opens with 0x60, prints with 0x84 and 3, and closes with 0x65 and 0; success
    // shows no box.
    EXPECT_EQ(Sent(),
              std::vector<Request>({Request(0x60, "482917;"), Request(0x84, "482917;3;"), Request(0x65, "482917;0;")}));
    EXPECT_TRUE(boxes.Empty());
}

TEST_F(MaintenanceTest, AReportWhosePrintFailsLeavesTheDocumentOpen) {
    // The failed 0x84 ends the report, so the closing 0x65 is never sent.
    fake->ReplyOnce(0x84, WrongPasswordCode);
    boxes.Expect("Отчет об напоминании ТО:\n  " + WrongPasswordText);
    Form38->Button1->Click();
    EXPECT_EQ(Sent(), std::vector<Request>({Request(0x60, "482917;"), Request(0x84, "482917;3;")}));
}

TEST_F(MaintenanceTest, TheReportsFirstAndLastStepsShowTheErrorAlone) {
    // The first call fails at 0x60 after one request. The second runs 0x60 and 0x84 and fails at
    // 0x65, bringing the total to four. Both show the error text without a prefix.
    fake->AddFault(Fault::Error(WrongPasswordCode));
    boxes.Expect(WrongPasswordText);
    Form38->Button1->Click();
    EXPECT_EQ(fake->RequestCount(), 1);
    fake->ReplyOnce(0x65, WrongPasswordCode);
    boxes.Expect(WrongPasswordText);
    Form38->Button1->Click();
    EXPECT_EQ(fake->RequestCount(), 4);
}

TEST_F(MaintenanceTest, TheMessageHintIsAquaAndStaysTenSeconds) {
    // The hint handler gives Memo1 clAqua and a 10000 ms reshow timeout, leaves other controls at
    // clInfoBk and 0, and never clears canShow.
    ASSERT_TRUE(Application->OnShowHint);
    EXPECT_TRUE(Form38->Memo1->Hint().startsWith("Введенное сообщение будет использовано при напоминании о ТО, если "));
    QString text = Form38->Memo1->Hint();
    bool canShow = true;
    THintInfo memo;
    memo.HintControl = Form38->Memo1;
    Application->OnShowHint(text, canShow, memo);
    EXPECT_EQ(memo.HintColor, clAqua);
    EXPECT_EQ(memo.ReshowTimeout, 10000);
    THintInfo button;
    button.HintControl = Form38->Button3;
    Application->OnShowHint(text, canShow, button);
    EXPECT_EQ(button.HintColor, clInfoBk);
    EXPECT_EQ(button.ReshowTimeout, 0);
    EXPECT_TRUE(canShow);
}

}  // namespace
