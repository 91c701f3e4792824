// Service cash in and out.
#include <vector>

#include "gui/sales/ServiceWindowFixture.h"
#include "sales/Unit9.h"
#include "state/Unit2.h"

namespace {

// Expected box text when the amount cannot be read. Both buttons show it before anything is sent.
const QString AmountMessage = QStringLiteral("Неверно введенная сумма.\nРазделитель дробной части '.' либо ','");
const QString CashInSuccess = QStringLiteral("Служебный внос денег - Успешно!");
const QString CashOutSuccess = QStringLiteral("Служебное изъятие денег - Успешно!");

// Edit5 supplies the first field of every request (482917), Edit3 the second field of the single
// and opening commands (1), and Edit1 the amount exactly as typed.
void Fill(const char* amount) {
    Form9->Edit5->SetText(QStringLiteral("482917"));
    Form9->Edit1->SetText(QString::fromLatin1(amount));
    Form9->Edit3->SetText(QStringLiteral("1"));
}

}  // namespace

TEST_F(ServiceWindowTest, ServiceCashCommandsFollowVersionLevelAndOperation) {
    struct Case {
        const char* Version;
        const char* Level;
        bool CashOut;
        const char* Amount;
        std::vector<Request> Expected;
    };
    const std::vector<Case> cases = {
        {"2.02", "medium", false, "1.00", {Request(0x6E, "482917;1;1.00;")}},
        {"2.01", "medium", true, "2.00", {Request(0x6E, "482917;1;-2.00;")}},
        {"2.03", "medium", false, "-3", {Request(0x6E, "482917;1;-3.00;")}},
        {"2.02",
         "peak",
         false,
         "1.00",
         {Request(0x63, "482917;1;0;2;"), Request(0x77, "482917;0;1.00;"), Request(0x65, "482917;0;")}},
        {"3.00",
         "medium",
         true,
         "2.00",
         {Request(0x63, "482917;1;0;2;"), Request(0x77, "482917;0;-2.00;"), Request(0x65, "482917;0;")}},
        {"3.00",
         "medium",
         true,
         "-2.5",
         {Request(0x63, "482917;1;0;2;"), Request(0x77, "482917;0;2.50;"), Request(0x65, "482917;0;")}},
        {"2.020",
         "medium",
         false,
         "1",
         {Request(0x63, "482917;1;0;2;"), Request(0x77, "482917;0;1.00;"), Request(0x65, "482917;0;")}},
    };
    // Shown once. Each case clears the record and Edit2, so the requests and the non-empty cash
    // field after the click belong to that case alone.
    Form9->Show();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Version) + "/" + c.Level + "/" + c.Amount);
        ClearSent();
        Form2->ProtocolVersion = QString::fromLatin1(c.Version);
        Form2->AccessLevel = QString::fromLatin1(c.Level);
        Fill(c.Amount);
        Form9->Edit2->Clear();
        // The success text is queued before the click because the click shows the box before
        // returning.
        boxes.Expect(c.CashOut ? CashOutSuccess : CashInSuccess);
        (c.CashOut ? Form9->Button2 : Form9->Button3)->Click();
        EXPECT_EQ(Sent(), c.Expected);
        EXPECT_FALSE(Form9->Edit2->Text().isEmpty());
    }
}

TEST_F(ServiceWindowTest, ServiceCashShowsTheCashTheRegistrarReports) {
    Form2->ProtocolVersion = QStringLiteral("2.02");
    Form9->Show();
    Fill("1.00");
    // A single reply of 0x6E carries 250.75 as its first field, and the window copies that field
    // into Edit2.
    fake->ReplyOnce(0x6E, "0000", {"250.75"});
    boxes.Expect(CashInSuccess);
    Form9->Button3->Click();
    EXPECT_EQ(Form9->Edit2->Text(), QStringLiteral("250.75"));

    // The registrar keeps the cash: what goes in and out adds up in the drawer.
    fake->ClearReplies();
    Fill("1.00");
    boxes.Expect(CashInSuccess);
    Form9->Button3->Click();
    // Read after the cash in, so the difference comes from the cash out alone. For example, a
    // drawer reading 10.00 must then read 9.75.
    const double before = Form9->Edit2->Text().toDouble();
    Fill("0.25");
    boxes.Expect(CashOutSuccess);
    Form9->Button2->Click();
    EXPECT_DOUBLE_EQ(Form9->Edit2->Text().toDouble(), before - 0.25);
}

TEST_F(ServiceWindowTest, ServiceCashAmountTakesEitherSeparator) {
    Form2->ProtocolVersion = QStringLiteral("2.02");
    Form9->Show();
    // Comma and dot both parse, and surrounding blanks are dropped: " 1.5 " goes out as 1.50,
    // always with two decimals.
    for (const char* amount : {"1,50", "1.50", " 1.5 "}) {
        SCOPED_TRACE(amount);
        ClearSent();
        Fill(amount);
        boxes.Expect(CashInSuccess);
        Form9->Button3->Click();
        EXPECT_EQ(Sent(), std::vector<Request>({Request(0x6E, "482917;1;1.50;")}));
    }
    // Two separators, an empty field or letters stop the command before any request. Button2 is
    // clicked here, so the cash out checks the amount as well.
    for (const char* amount : {"1,5,0", "1.5,0", "", "abc", "1.5.0"}) {
        SCOPED_TRACE(amount);
        ClearSent();
        Fill(amount);
        boxes.Expect(AmountMessage);
        Form9->Button2->Click();
        EXPECT_TRUE(Sent().empty());
    }
}

// At 3.00 the window opens with 0x63 and then sends 0x77. When 0x77 fails, 0x65 is never sent, the
// box carries the operation title, and Edit2 keeps its old text.
TEST_F(ServiceWindowTest, ServiceCashReceiptStaysOpenWhenTheAmountFails) {
    Form2->ProtocolVersion = QStringLiteral("3.00");
    Form9->Show();
    Fill("1.00");
    Form9->Edit2->SetText(QStringLiteral("old"));
    fake->ReplyOnce(0x77, WrongPasswordCode);
    boxes.Expect(QStringLiteral("Служебный внос денег:\n  ") + WrongPasswordText);
    Form9->Button3->Click();
    EXPECT_EQ(Sent(), std::vector<Request>({Request(0x63, "482917;1;0;2;"), Request(0x77, "482917;0;1.00;")}));
    EXPECT_EQ(Form9->Edit2->Text(), QStringLiteral("old"));
}

// A failing close still leaves the cash from the 0x77 reply in Edit2. Its box shows the bare error
// text with no operation title.
TEST_F(ServiceWindowTest, ServiceCashShowsTheCashEvenWhenTheCloseFails) {
    Form2->ProtocolVersion = QStringLiteral("3.00");
    Form9->Show();
    Fill("1.00");
    fake->ReplyOnce(0x77, "0000", {"123.45"});
    fake->ReplyOnce(0x65, WrongPasswordCode);
    boxes.Expect(WrongPasswordText);
    Form9->Button2->Click();
    EXPECT_EQ(Sent().size(), 3u);
    EXPECT_EQ(Form9->Edit2->Text(), QStringLiteral("123.45"));
}

// A silent registrar on the single command gives the timeout under the cash-out title. A refused
// 0x63 at 3.01 stops after that one request and shows the bare text.
TEST_F(ServiceWindowTest, ServiceCashFailuresOfTheSingleCommandAndTheOpeningHaveTheirTexts) {
    Form9->Show();
    Fill("1.00");
    Form2->ProtocolVersion = QStringLiteral("2.02");
    fake->AddFault(Fault::Silence());
    boxes.Expect(QStringLiteral("Служебное изъятие денег:\n  ") + TimeoutText);
    Form9->Button2->Click();
    Form2->ProtocolVersion = QStringLiteral("3.01");
    ClearSent();
    fake->ReplyOnce(0x63, WrongPasswordCode);
    boxes.Expect(WrongPasswordText);
    Form9->Button2->Click();
    EXPECT_EQ(Sent().size(), 1u);
}

// A letter in Edit3 gives a box quoting that text. A semicolon in Edit5, the separator between
// request fields, gives the not-sent box. Neither case reaches the registrar.
TEST_F(ServiceWindowTest, ServiceCashOperatorOrPasswordThatCannotGoOutSendsNothing) {
    Form9->Show();
    Fill("1.00");
    Form9->Edit3->SetText(QStringLiteral("1a"));
    boxes.ExpectContaining(QStringLiteral("1a"));
    Form9->Button3->Click();
    Fill("1.00");
    Form9->Edit5->SetText(QStringLiteral("4829;17"));
    boxes.ExpectContaining(QStringLiteral("Команда не отправлена"));
    Form9->Button3->Click();
    EXPECT_TRUE(Sent().empty());
}
