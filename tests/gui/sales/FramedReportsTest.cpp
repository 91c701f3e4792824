// The periodic, goods and additional reports, each inside a non-fiscal document.
#include <vector>

#include "app/Unit1.h"
#include "gui/sales/ServiceWindowFixture.h"
#include "sales/Unit24.h"
#include "sales/Unit25.h"
#include "sales/Unit31.h"
#include "state/Unit2.h"
#include "state/Unit5.h"
#include "utilities/Unit34.h"

namespace {

// Box titles used to build the expected texts; the periodic title has a blank before its colon.
const QString PeriodicTitle = QStringLiteral("Печать периодического отчета :\n  ");
const QString GoodsTitle = QStringLiteral("Отчет по реализованным товарам:\n  ");

}  // namespace

// Every report is framed: 60h with 482917 opens, the report goes out with Edit3's password, and
// 65h with 482917 closes; RadioGroup2's index is the last field.
TEST_F(ServiceWindowTest, PeriodicReportByNumberSendsBothNumbersAndTheLength) {
    Form25->Show();
    Form25->RadioGroup1->SetItemIndex(1);
    Form25->RadioGroup2->SetItemIndex(1);
    Form25->Edit1->SetText(QStringLiteral("5"));
    Form25->Edit2->SetText(QStringLiteral("7"));
    Form25->Edit3->SetText(QStringLiteral("111111"));
    Form25->Edit8->SetText(QStringLiteral("old"));
    Form25->Button2->Click();
    EXPECT_EQ(Sent(), std::vector<Request>(
                          {Request(0x60, "482917;"), Request(0xA3, "111111;5;7;1;"), Request(0x65, "482917;0;")}));
    EXPECT_EQ(Form25->Edit8->Text(), QStringLiteral("0000"));
    EXPECT_TRUE(Form25->Button3->Enabled());
    // Reporting by number shows GroupBox3 and hides the date group.
    EXPECT_FALSE(Form25->GroupBox2->Visible());
    EXPECT_TRUE(Form25->GroupBox3->Visible());
}

// Dates are sent as DDMMYY, so 17 June 2014 becomes 170614.
TEST_F(ServiceWindowTest, PeriodicReportByDateSendsTheDatesAsDayMonthYear) {
    Form25->Show();
    Form25->RadioGroup1->SetItemIndex(0);
    Form25->RadioGroup2->SetItemIndex(0);
    Form25->Edit3->SetText(QStringLiteral("482917"));
    Form25->DateTimePicker1->SetDate(QDate(2014, 6, 17));
    Form25->DateTimePicker2->SetDate(QDate(2014, 6, 18));
    Form25->Button2->Click();
    EXPECT_EQ(Sent(), std::vector<Request>({Request(0x60, "482917;"), Request(0xA2, "482917;170614;180614;0;"),
                                            Request(0x65, "482917;0;")}));
    EXPECT_TRUE(Form25->GroupBox2->Visible());
    EXPECT_FALSE(Form25->GroupBox3->Visible());
}

// "5x" and an empty field are refused before the document is opened, so not even 60h goes out.
TEST_F(ServiceWindowTest, PeriodicReportNumbersThatAreNoWholeNumbersSendNothing) {
    Form25->Show();
    Form25->RadioGroup1->SetItemIndex(1);
    for (const char* typo : {"5x", ""}) {
        Form25->Edit1->SetText(QStringLiteral("1"));
        Form25->Edit2->SetText(QString::fromLatin1(typo));
        boxes.ExpectContaining(QStringLiteral("is not a valid"));
        Form25->Button2->Click();
    }
    EXPECT_TRUE(Sent().empty());
}

// A refused report still closes the document; Edit8 shows 65h's code, not the refusal's.
TEST_F(ServiceWindowTest, PeriodicReportStillClosesTheDocumentAfterAFailedReport) {
    Form25->Show();
    Form25->RadioGroup1->SetItemIndex(1);
    Form25->Edit1->SetText(QStringLiteral("5"));
    Form25->Edit2->SetText(QStringLiteral("7"));
    Form25->RadioGroup2->SetItemIndex(0);
    fake->ReplyOnce(0xA3, WrongPasswordCode);
    boxes.Expect(PeriodicTitle + WrongPasswordText);
    Form25->Button2->Click();
    EXPECT_EQ(Sent().size(), 3u);
    EXPECT_EQ(Sent().back(), Request(0x65, "482917;0;"));
    EXPECT_EQ(Form25->Edit8->Text(), QStringLiteral("0000"));  // the code of the last reply, 65h's
}

// When 60h is refused nothing follows, and Edit8 keeps its code 0006.
TEST_F(ServiceWindowTest, PeriodicReportEndsWhenTheDocumentDoesNotOpen) {
    Form25->Show();
    Form25->RadioGroup1->SetItemIndex(0);
    fake->ReplyOnce(0x60, WrongPasswordCode);
    boxes.Expect(PeriodicTitle + WrongPasswordText);
    Form25->Button2->Click();
    EXPECT_EQ(Sent(), std::vector<Request>({Request(0x60, "482917;")}));
    EXPECT_EQ(Form25->Edit8->Text(), QStringLiteral("0006"));
}

// On showing, both dates come from the clock; after the status view returns they are reset to the
// clock's new day and Button3 is disabled.
TEST_F(ServiceWindowTest, ReturningFromTheStatusViewResetsBothDatesAndTheStatusButton) {
    Form25->Show();
    EXPECT_EQ(Form25->DateTimePicker1->Date(), QDate(2014, 6, 17));
    EXPECT_FALSE(Form25->Button3->Enabled());
    Form25->RadioGroup1->SetItemIndex(0);
    Form25->Button2->Click();
    ASSERT_TRUE(Form25->Button3->Enabled());
    Form25->DateTimePicker1->SetDate(QDate(2014, 1, 1));
    Form25->DateTimePicker2->SetDate(QDate(2014, 2, 2));
    clock.SetNow(QDateTime(QDate(2014, 6, 20), QTime(9, 0)));
    Form25->Button3->Click();
    EXPECT_TRUE(modals.WasShown(Form5));
    EXPECT_EQ(Form25->DateTimePicker1->Date(), QDate(2014, 6, 20));
    EXPECT_EQ(Form25->DateTimePicker2->Date(), QDate(2014, 6, 20));
    EXPECT_FALSE(Form25->Button3->Enabled());
}

// Only the pairs 3.01/medium and 2.01/medium give the nine-digit default; the other four give
// fourteen digits; activation also empties Edit3 and disables Button4.
TEST_F(ServiceWindowTest, GoodsReportDefaultLastCodeFollowsVersionAndLevel) {
    struct Case {
        const char* Version;
        const char* Level;
        const char* LastCode;
    };
    const Case cases[] = {
        {"3.01", "medium", "999999999"},      {"2.03", "medium", "99999999999999"},
        {"2.02", "medium", "99999999999999"}, {"3.00", "medium", "99999999999999"},
        {"3.01", "peak", "99999999999999"},   {"2.01", "medium", "999999999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Version) + "/" + c.Level);
        Form2->ProtocolVersion = QString::fromLatin1(c.Version);
        Form2->AccessLevel = QString::fromLatin1(c.Level);
        Form24->Edit3->SetText(QStringLiteral("0006"));
        Form24->Button4->SetEnabled(true);
        Form24->Show();
        EXPECT_EQ(Form24->Edit4->Text(), QString::fromLatin1(c.LastCode));
        EXPECT_EQ(Form24->Edit3->Text(), QString());
        EXPECT_FALSE(Form24->Button4->Enabled());
        Form24->Hide();
    }
}

// Both codes are sent as given; fourteen nines fit in 64 bits.
TEST_F(ServiceWindowTest, GoodsReportSendsBothCodesAsSixtyFourBitNumbers) {
    Form24->Show();
    Form24->Edit1->SetText(QStringLiteral("111111"));
    Form24->Edit2->SetText(QStringLiteral("0"));
    Form24->Edit4->SetText(QStringLiteral("99999999999999"));
    Form24->Button2->Click();
    EXPECT_EQ(Sent(), std::vector<Request>({Request(0x60, "482917;"), Request(0xA4, "111111;0;99999999999999;"),
                                            Request(0x65, "482917;0;")}));
    EXPECT_TRUE(Form24->Button4->Enabled());
    EXPECT_EQ(Form24->Edit3->Text(), QStringLiteral("0000"));
}

// When both the report and the close are refused, the same title appears twice and Edit3 shows
// 0006.
TEST_F(ServiceWindowTest, GoodsReportShowsBothFailuresOfReportAndClose) {
    Form24->Show();
    Form24->Edit2->SetText(QStringLiteral("1"));
    Form24->Edit4->SetText(QStringLiteral("2"));
    fake->ReplyOnce(0xA4, WrongPasswordCode);
    fake->ReplyOnce(0x65, WrongPasswordCode);
    boxes.Expect(GoodsTitle + WrongPasswordText);
    boxes.Expect(GoodsTitle + WrongPasswordText);
    Form24->Button2->Click();
    EXPECT_EQ(Sent().size(), 3u);
    EXPECT_EQ(Form24->Edit3->Text(), QStringLiteral("0006"));
}

// "99x" is quoted in the box, and twenty nines, beyond 64 bits, are refused too; nothing is sent.
TEST_F(ServiceWindowTest, GoodsReportCodesThatAreNoNumbersSendNothing) {
    Form24->Show();
    Form24->Edit2->SetText(QStringLiteral("0"));
    Form24->Edit4->SetText(QStringLiteral("99x"));
    boxes.ExpectContaining(QStringLiteral("99x"));
    Form24->Button2->Click();
    Form24->Edit4->SetText(QStringLiteral("99999999999999999999"));  // past 64 bits
    boxes.ExpectContaining(QStringLiteral("is not a valid"));
    Form24->Button2->Click();
    EXPECT_TRUE(Sent().empty());
}

// Button4 sends 80h, takes the payment form count (6 here) and the status bar text from the reply,
// then opens Form5.
TEST_F(ServiceWindowTest, GoodsReportStatusRefreshTakesTheFactsAndOpensTheView) {
    Form24->Show();
    Form1->StatusBar1->SetSimpleText(QStringLiteral("before"));
    Form34->PaymentFormCount = 3;
    Form24->Button2->Click();
    ClearSent();
    Form24->Button4->Click();
    EXPECT_EQ(Sent(), std::vector<Request>({Request(0x80, "482917;")}));
    EXPECT_EQ(Form34->PaymentFormCount, 6);
    EXPECT_EQ(Form1->StatusBar1->SimpleText(), QStringLiteral("   Модель:FAKE-01,    Версия:3.01,     ZZ00000001."));
    EXPECT_TRUE(modals.WasShown(Form5));
    EXPECT_FALSE(Form24->Button4->Enabled());  // the return from the view activated the window again
}

// A reply with only model and version gives ten forms and an empty serial in the text.
TEST_F(ServiceWindowTest, GoodsReportStatusRefreshOfAShortReplyTakesTenFormsAndEmptyTexts) {
    Form24->Show();
    Form34->PaymentFormCount = 3;
    fake->Reply(0x80, "0000", {"M", "V"});
    Form24->Button4->Click();
    EXPECT_EQ(Form34->PaymentFormCount, 10);
    EXPECT_EQ(Form1->StatusBar1->SimpleText(), QStringLiteral("   Модель:M,    Версия:V,     ."));
    EXPECT_TRUE(modals.WasShown(Form5));
}

// A refused 80h opens no view and leaves the status bar unchanged.
TEST_F(ServiceWindowTest, GoodsReportStatusRefreshThatFailsOpensNoView) {
    Form24->Show();
    Form1->StatusBar1->SetSimpleText(QStringLiteral("before"));
    fake->ReplyOnce(0x80, WrongPasswordCode);
    boxes.Expect(QStringLiteral("Проверка состояния регистратора:\n  ") + WrongPasswordText);
    Form24->Button4->Click();
    EXPECT_EQ(modals.Count(), 0);
    EXPECT_EQ(Form1->StatusBar1->SimpleText(), QStringLiteral("before"));
}

// A6h sends the kind index and two empty fields; returning from the view sets the kind back to 0.
TEST_F(ServiceWindowTest, AdditionalReportSendsTheChosenKind) {
    Form31->Show();
    EXPECT_EQ(Form31->ComboBox1->ItemIndex(), 0);
    Form31->ComboBox1->SetItemIndex(2);
    Form31->Edit1->SetText(QStringLiteral("111111"));
    Form31->Button2->Click();
    EXPECT_EQ(Sent(), std::vector<Request>(
                          {Request(0x60, "482917;"), Request(0xA6, "111111;2;;;"), Request(0x65, "482917;0;")}));
    EXPECT_EQ(Form31->Edit3->Text(), QStringLiteral("0000"));
    Form31->Button4->Click();  // returning from the view chooses the first kind again
    EXPECT_EQ(Form31->ComboBox1->ItemIndex(), 0);
}

// Failures of 60h and 65h use the title with a blank before the colon, a failure of A6h the one
// without; after a refused A6h no 65h is sent, unlike the periodic report.
TEST_F(ServiceWindowTest, AdditionalReportFailuresUseBothTitleSpellings) {
    Form31->Show();
    Form31->ComboBox1->SetItemIndex(1);
    const QString withBlank = QStringLiteral("Печать дополнительных дневных отчетов :\n  ") + WrongPasswordText;
    const QString withoutBlank = QStringLiteral("Печать дополнительных дневных отчетов:\n  ") + WrongPasswordText;

    fake->ReplyOnce(0x60, WrongPasswordCode);
    boxes.Expect(withBlank);
    Form31->Button2->Click();
    EXPECT_EQ(Sent().size(), 1u);

    ClearSent();
    fake->ReplyOnce(0xA6, WrongPasswordCode);
    boxes.Expect(withoutBlank);
    Form31->Button2->Click();
    EXPECT_EQ(Sent(), std::vector<Request>({Request(0x60, "482917;"), Request(0xA6, "482917;1;;;")}));  // no 65h

    ClearSent();
    fake->ReplyOnce(0x65, WrongPasswordCode);
    boxes.Expect(withBlank);
    Form31->Button2->Click();
    EXPECT_EQ(Sent().size(), 3u);
    EXPECT_EQ(Form31->Edit3->Text(), QStringLiteral("0006"));
}

// A password with ';' is refused in all three windows before the opening 60h.
TEST_F(ServiceWindowTest, ReportPasswordsWithASeparatorAreRefused) {
    Form25->Show();
    Form25->Edit3->SetText(QStringLiteral("1;2"));
    boxes.ExpectContaining(QStringLiteral("Команда не отправлена"));
    Form25->Button2->Click();
    Form24->Edit1->SetText(QStringLiteral("1;2"));
    boxes.ExpectContaining(QStringLiteral("Команда не отправлена"));
    Form24->Button2->Click();
    Form31->Edit1->SetText(QStringLiteral("1;2"));
    boxes.ExpectContaining(QStringLiteral("Команда не отправлена"));
    Form31->Button2->Click();
    EXPECT_TRUE(Sent().empty());
}

// With this script the opening is answered and the report times out, so only two requests go out
// and no close follows; Edit3 is left empty.
TEST_F(ServiceWindowTest, ReportsThatGetNoReplyDoNotWaitForTheCloseToo) {
    Form25->Show();
    Form25->RadioGroup1->SetItemIndex(0);
    fake->Script({Fault::Split(0), Fault::Silence()});
    boxes.Expect(PeriodicTitle + TimeoutText);
    Form25->Button2->Click();
    EXPECT_EQ(Sent().size(), 2u);

    ClearSent();
    Form24->Show();
    Form24->Edit2->SetText(QStringLiteral("0"));
    fake->Script({Fault::Split(0), Fault::Silence()});
    boxes.Expect(GoodsTitle + TimeoutText);
    Form24->Button2->Click();
    EXPECT_EQ(Sent().size(), 2u);
    EXPECT_EQ(Form24->Edit3->Text(), QString());
}
