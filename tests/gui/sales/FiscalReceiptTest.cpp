// The fiscal receipt window: activation, the one-command handlers, the sale, the barcode and the display.
#include <vector>

#include "fakedevice/FakeRegistrar.h"
#include "gui/sales/SalesLinkFixture.h"
#include "sales/Unit20.h"
#include "sales/Unit21.h"
#include "state/Unit2.h"
#include "state/Unit5.h"
#include "utilities/Unit34.h"

using fakedevice::Fault;
using fakedevice::Request;
using fakedevice::WireText;

namespace {

// Fixture for the Form21 tests: on top of SalesLinkTest it sets four payment forms, a non-empty
// article file caption and two article lines in Form20's memo, so each test starts with two
// choices and no file dialog.
class FiscalReceiptTest : public SalesLinkTest {
protected:
    void SetUp() override {
        SalesLinkTest::SetUp();
        // The activation test expects ComboBox1 to list exactly "0" to "3", so this count sets how
        // many payment types Form21 offers.
        Form34->PaymentFormCount = 4;
        // With a caption here, activation takes the memo as it is; the second test clears it to
        // make activation ask for a file.
        Form20->Label3->SetCaption(QStringLiteral("goods.art"));
        // Row 0 is article 25 at 12.50 and row 1 article 7 at 20.00; the sale tests expect row 0
        // to be sent back as "482917;25;Хлеб;12.50;1;1;" (password first, then the line).
        Form20->Memo1->Lines->Assign({QStringLiteral("25;Хлеб;12.50;1;1;"), QStringLiteral("7;Milk;20.00;1;1;")});
    }
    // Setting the index alone is not relied on to run the handler, so OnClick is called directly;
    // the click copies the chosen line into Edit3, as the activation test checks with row 1.
    static void Choose(int row) {
        Form21->ListBox1->SetItemIndex(row);
        Form21->ListBox1->OnClick(Form21->ListBox1);
    }
};

// Activation moves ComboBox2 from 3 to 1, clears both barcode combos, blanks Label5 to 27 spaces
// and disables Button16, all without opening a file dialog.
TEST_F(FiscalReceiptTest, ActivationFillsPaymentTypesDisplayFunctionAndArticles) {
    Form21->ComboBox2->SetItemIndex(3);
    Form21->Show();
    EXPECT_EQ(Form21->ComboBox1->Items->ToStringList(), (QStringList{"0", "1", "2", "3"}));
    EXPECT_EQ(Form21->ComboBox1->ItemIndex(), 0);
    EXPECT_EQ(Form21->ComboBox2->ItemIndex(), 1);
    EXPECT_EQ(Form21->ListBox1->Items->ToStringList(), Form20->Memo1->Lines->ToStringList());
    EXPECT_EQ(files.Count(), 0);
    // The same 27 blanks reach Edit8 when Label5 is clicked before any total, as the empty-total
    // test shows.
    EXPECT_EQ(Form21->Label5->Caption(), QString(27, QLatin1Char(' ')));
    EXPECT_FALSE(Form21->Button16->Enabled());
    EXPECT_EQ(Form21->ComboBox3->ItemIndex(), -1);
    EXPECT_EQ(Form21->ComboBox4->ItemIndex(), -1);
    Choose(1);
    EXPECT_EQ(Form21->Edit3->Text(), QStringLiteral("7;Milk;20.00;1;1;"));
}

TEST_F(FiscalReceiptTest, WithoutAnArticleFileActivationAsksOnceForOne) {
    // An empty caption together with a cancelled dialog leaves the two memo lines in the list.
    Form20->Label3->SetCaption(QString());
    files.Cancel();
    Form21->Show();
    EXPECT_EQ(files.Count(), 1);
    EXPECT_EQ(Form21->ListBox1->Items->Count(), 2);  // the memo as it was

    // A file that cannot be read: one message, no second dialog, and the next activation asks again.
    Form21->Hide();
    // A path that does not exist: the box must name it, the caption stays empty and the dialog
    // count rises by one only.
    const QString missing = FilePath(QStringLiteral("none.art"));
    files.Choose(missing);
    boxes.ExpectContaining(missing);
    Form21->Show();
    EXPECT_EQ(files.Count(), 2);
    EXPECT_TRUE(Form20->Label3->Caption().isEmpty());

    // The status view it opened closes: the receipt window is active again, but it was not opened again, so the
    // file dialog does not come back (however often the view is closed).
    Form21->Button16->SetEnabled(true);
    for (int i = 0; i < 2; ++i) {
        Form21->Button16->Click();
        EXPECT_EQ(modals.Count(), i + 1);
        EXPECT_EQ(files.Count(), 2);
        EXPECT_EQ(Form21->ListBox1->Items->Count(), 2);
    }

    // Opened again as the menu opens it: asked once more.
    Form21->Hide();
    // The file ends its line in CRLF, and the list must show the line without it.
    files.Choose(WriteFile(QStringLiteral("goods.art"), "1;One;1.00;1;1;\r\n"));
    modals.Then([](TForm&) {});
    // ShowModal counts as a fresh opening, so the dialog is shown a third time and the new file
    // replaces the memo lines.
    Form21->ShowModal();
    EXPECT_EQ(files.Count(), 3);
    EXPECT_EQ(Form21->ListBox1->Items->ToStringList(), QStringList{QStringLiteral("1;One;1.00;1;1;")});
}

// One row of the table-driven test: a trace name, the button to press, the one request it must
// send, and the exact box texts for a timeout and for an error reply.
struct OneCommand {
    const char* Name;
    // A pointer to member, so the loop reaches the button of the current Form21 through
    // Form21->*row.Button.
    TButton* TForm21::*Button;
    Request Sent;
    const char* Timeout;
    const char* Error;
};

// Each button is pressed three times: once answered, once silent and once with error code 0101,
// each time sending only its own request.
TEST_F(FiscalReceiptTest, OneCommandHandlersSendTheirTextAndShowTheirOwnOutcome) {
    const QString discountTimeout = QStringLiteral("Таймаут устройства! Ошибка надбавки-скидки!");
    // The four annul buttons share code 6Bh and differ only in the second field, 0 to 3; the two
    // discount kinds of item and subtotal send the same text under different codes.
    const std::vector<OneCommand> rows = {
        {"open",
         &TForm21::Button1,
         {0x63, "482917;1;1;0;"},
         "Таймаут устройства! Ошибка открытия чека!",
         "Ошибка открытия чека"},
        {"comment",
         &TForm21::Button10,
         {0x61, "482917;Comment for printing;"},
         "Таймаут устройства! Ошибка печати комментария!",
         "Ошибка печати комментария"},
        {"item percent",
         &TForm21::Button3,
         {0x68, "482917;-5.00;"},
         "Таймаут устройства! Ошибка надбавки-скидки!",
         "Ошибка надбавки-скидки"},
        {"item absolute",
         &TForm21::Button4,
         {0x69, "482917;-5.00;"},
         "Таймаут устройства! Ошибка надбавки-скидки!",
         "Ошибка надбавки-скидки"},
        {"subtotal percent",
         &TForm21::Button6,
         {0x73, "482917;-5.00;"},
         "Таймаут устройства! Ошибка надбавки-скидки!",
         "Ошибка надбавки-скидки"},
        {"subtotal absolute",
         &TForm21::Button7,
         {0x74, "482917;-5.00;"},
         "Таймаут устройства! Ошибка надбавки-скидки!",
         "Ошибка надбавки-скидки"},
        {"group percent",
         &TForm21::Button19,
         {0x75, "482917;-5.00;0;"},
         "Таймаут устройства! Ошибка надбавки-скидки!",
         "Ошибка надбавки-скидки"},
        {"group absolute",
         &TForm21::Button20,
         {0x76, "482917;-5.00;0;"},
         "Таймаут устройства! Ошибка надбавки-скидки!",
         "Ошибка надбавки-скидки"},
        {"annul all",
         &TForm21::Button12,
         {0x6B, "482917;0;"},
         "Таймаут устройства! Ошибка аннулирования!",
         "Ошибка аннулирования"},
        {"annul start",
         &TForm21::Button5,
         {0x6B, "482917;1;"},
         "Таймаут устройства! Ошибка аннулирования!",
         "Ошибка аннулирования"},
        {"annul end",
         &TForm21::Button14,
         {0x6B, "482917;2;"},
         "Таймаут устройства! Ошибка аннулирования!",
         "Ошибка аннулирования"},
        {"annul cancel",
         &TForm21::Button15,
         {0x6B, "482917;3;"},
         "Таймаут устройства! Ошибка аннулирования!",
         "Ошибка аннулирования"},
        {"total",
         &TForm21::Button13,
         {0x6D, "482917;1;"},
         "Таймаут устройства! Ошибка печати итога!",
         "Ошибка печати итога"},
        {"close",
         &TForm21::Button9,
         {0x65, "482917;1;"},
         "Таймаут устройства! Ошибка закрыиия чека!",
         "Ошибка закрытия чека"},
    };
    Form21->Show();
    for (const OneCommand& row : rows) {
        SCOPED_TRACE(row.Name);
        TButton* button = Form21->*row.Button;

        // Clearing the record leaves Requests() with only this button's traffic.
        fake->ClearRecord();
        // Button16 off and Edit7 at "XXXX" beforehand, so the checks below prove that the click
        // itself sets both.
        Form21->Button16->SetEnabled(false);
        Form21->Edit7->SetText(QStringLiteral("XXXX"));
        button->Click();
        EXPECT_EQ(Requests(), std::vector<Request>{row.Sent});
        EXPECT_EQ(Form21->Edit7->Text(), QStringLiteral("0000"));
        EXPECT_TRUE(Form21->Button16->Enabled());
        // A successful click leaves Form2->LastReply pointing at the reply the fake device holds.
        EXPECT_EQ(Form2->LastReply, &TheDeviceReply());

        fake->AddFault(Fault::Silence());
        boxes.Expect(QString::fromUtf8(row.Timeout));
        button->Click();
        // A timeout empties Edit7, since there is no reply code to show.
        EXPECT_EQ(Form21->Edit7->Text(), QString());

        fake->AddFault(Fault::Error("0101"));
        boxes.Expect(QString::fromUtf8(row.Error));
        button->Click();
        // An error reply shows its own code in Edit7 besides the box.
        EXPECT_EQ(Form21->Edit7->Text(), QStringLiteral("0101"));
    }
}

// Compared with the table's defaults: Edit12's 3 replaces the second field of 63h, CheckBox1 turns
// its fourth field from 0 to 1, and unchecking CheckBox2 turns the last field of 6Dh and 65h from
// 1 to 0.
TEST_F(FiscalReceiptTest, HandlersSendTheValuesTyped) {
    Form21->Show();
    Form21->Edit1->SetText(QStringLiteral("111111"));
    Form21->Edit12->SetText(QStringLiteral("3"));
    Form21->CheckBox1->SetChecked(true);
    Form21->CheckBox2->SetChecked(false);
    Form21->Edit4->SetText(QStringLiteral("-5"));
    Form21->Edit6->SetText(QStringLiteral("3"));
    Form21->Edit5->SetText(QStringLiteral("2.5"));
    Form21->Edit15->SetText(QStringLiteral("2"));
    Form21->Button1->Click();
    Form21->Button3->Click();
    Form21->Button19->Click();
    Form21->Button20->Click();
    Form21->Button13->Click();
    Form21->Button9->Click();
    // Amounts are sent with two decimals: -5 becomes -5.00 and 2.5 becomes 2.50; Edit6 and Edit15
    // give the group fields of 75h and 76h.
    EXPECT_EQ(Requests(), (std::vector<Request>{{0x63, "111111;3;1;1;"},
                                                {0x68, "111111;-5.00;"},
                                                {0x75, "111111;-5.00;3;"},
                                                {0x76, "111111;2.50;2;"},
                                                {0x6D, "111111;0;"},
                                                {0x65, "111111;0;"}}));
}

// "5,00" with a comma and "x" fail to convert; the box quotes the text, and neither handler sends
// anything.
TEST_F(FiscalReceiptTest, ANumberThatDoesNotConvertReachesTheErrorBoxAndSendsNothing) {
    Form21->Show();
    Form21->Edit4->SetText(QStringLiteral("5,00"));
    boxes.ExpectContaining(QStringLiteral("5,00"));
    Form21->Button3->Click();
    Form21->Edit12->SetText(QStringLiteral("x"));
    boxes.ExpectContaining(QStringLiteral("'x'"));
    Form21->Button1->Click();
    EXPECT_EQ(fake->RequestCount(), 0);
}

// The fake moves from 01h after opening to 02h after the sale and to 00h after closing; the total
// of 2.000 × 12.50 = 25.00 appears in Label5, and a click on it copies 25.00 into Edit8.
TEST_F(FiscalReceiptTest, AReceiptFromOpeningToTotalMovesTheRegistrarsState) {
    Form21->Show();
    Form21->Button1->Click();
    EXPECT_EQ(fake->ReceiptState(), 0x01);
    Choose(0);
    Form21->Edit10->SetText(QStringLiteral("2.000"));
    Form21->Edit9->SetText(QStringLiteral("12.50"));
    Form21->Button2->Click();
    EXPECT_EQ(fake->ReceiptState(), 0x02);
    Form21->Button13->Click();
    EXPECT_EQ(Form21->Label5->Caption(), QStringLiteral("25.00"));
    Form21->Label5->OnClick(Form21->Label5);
    EXPECT_EQ(Form21->Edit8->Text(), QStringLiteral("25.00"));
    Form21->Button9->Click();
    EXPECT_EQ(fake->ReceiptState(), 0x00);
    // The sale sends the article line (24h) first and then the item (64h) with the code from the
    // line but the quantity and price from Edit10 and Edit9.
    EXPECT_EQ(Requests(), (std::vector<Request>{{0x63, "482917;1;1;0;"},
                                                {0x24, WireText("482917;25;Хлеб;12.50;1;1;")},
                                                {0x64, "482917;25;2.000;12.50;"},
                                                {0x6D, "482917;1;"},
                                                {0x65, "482917;1;"}}));
    EXPECT_TRUE(boxes.Empty());
}

// With CheckBox1 set, every state of the open receipt keeps 10h: 11h, 12h, 19h after annul start
// and 12h again after annul cancel, until annul all returns to 00h.
TEST_F(FiscalReceiptTest, AReturnReceiptAndItsAnnulmentKeepTheReturnBit) {
    Form21->Show();
    Form21->CheckBox1->SetChecked(true);
    Form21->Button1->Click();
    EXPECT_EQ(fake->ReceiptState(), 0x11);
    Choose(1);
    Form21->Button2->Click();
    EXPECT_EQ(fake->ReceiptState(), 0x12);
    Form21->Button5->Click();
    EXPECT_EQ(fake->ReceiptState(), 0x19);
    Form21->Button15->Click();
    EXPECT_EQ(fake->ReceiptState(), 0x12);
    Form21->Button12->Click();
    EXPECT_EQ(fake->ReceiptState(), 0x00);
    // A refused command leaves the state; a test may set any state.
    fake->SetReceiptState(0x05);
    fake->AddFault(Fault::Error("0101"));
    boxes.Expect(QStringLiteral("Ошибка закрытия чека"));
    Form21->Button9->Click();
    EXPECT_EQ(fake->ReceiptState(), 0x05);
    Form21->Button9->Click();
    EXPECT_EQ(fake->ReceiptState(), 0x00);
    EXPECT_EQ(TheDeviceReply().StatusBytes[2], 0x00);
}

// A 6Dh reply of 0000 with no sum field, and an error reply that does carry "99.00", both leave
// Label5 empty.
TEST_F(FiscalReceiptTest, ATotalWithoutItsSumLeavesTheLabelEmpty) {
    Form21->Show();
    Form21->Label5->OnClick(Form21->Label5);
    EXPECT_EQ(Form21->Edit8->Text(), QString(27, QLatin1Char(' ')));
    fake->Reply(0x6D, "0000");
    Form21->Button13->Click();
    EXPECT_EQ(Form21->Label5->Caption(), QString());
    fake->ClearReplies();
    fake->Reply(0x6D, "0101", {"99.00"});
    boxes.Expect(QStringLiteral("Ошибка печати итога"));
    Form21->Button13->Click();
    EXPECT_EQ(Form21->Label5->Caption(), QString());
}

// The article command takes the password from Edit1 (000000), while 64h keeps 482917 and the
// defaults give 1.000 × 1.00.
TEST_F(FiscalReceiptTest, TheSaleSendsTheArticleThenTheItem) {
    Form21->Show();
    Choose(0);
    Form21->Edit1->SetText(QStringLiteral("000000"));
    Form21->Button2->Click();
    // 64h always carries the default password.
    EXPECT_EQ(Requests(),
              (std::vector<Request>{{0x24, WireText("000000;25;Хлеб;12.50;1;1;")}, {0x64, "482917;25;1.000;1.00;"}}));
    EXPECT_EQ(Form21->Edit7->Text(), QStringLiteral("0000"));
    EXPECT_TRUE(Form21->Button16->Enabled());
}

// With ModelFamilyFlag at 1 the article command is skipped and only 64h is sent.
TEST_F(FiscalReceiptTest, TheModelFamilySellsWithTheItemCommandAlone) {
    Form2->ModelFamilyFlag = 1;
    Form21->Show();
    Choose(1);
    Form21->Button2->Click();
    EXPECT_EQ(Requests(), (std::vector<Request>{{0x64, "482917;7;1.000;1.00;"}}));
}

// With no row chosen the box appears and nothing is sent; after that an error reply and a timeout
// on 24h each stop the sale before 64h.
TEST_F(FiscalReceiptTest, TheSaleStopsAtAFailedArticle) {
    Form21->Show();
    boxes.Expect(QStringLiteral("Не выбран товар!"));
    Form21->Button2->Click();
    Choose(0);
    fake->AddFault(Fault::Error("0101"));
    boxes.Expect(QStringLiteral("Ошибка "));
    Form21->Button2->Click();
    fake->AddFault(Fault::Silence());
    boxes.Expect(QStringLiteral("Таймаут устройства! Ошибка!"));
    Form21->Button2->Click();
    EXPECT_EQ(Form21->Edit7->Text(), QString());
    EXPECT_FALSE(Form21->Button16->Enabled());
    for (const Request& request : Requests())
        EXPECT_EQ(request.Code, 0x24);
    // Two requests in all, both 24h: the first click sent nothing.
    EXPECT_EQ(fake->RequestCount(), 2);
}

// A line without ';' still goes out whole as the article text, and the box quoting 'abc' comes
// before any item is sent.
TEST_F(FiscalReceiptTest, ALineWithoutSeparatorSendsTheArticleButNoItem) {
    Form21->Show();
    Form21->Edit3->SetText(QStringLiteral("abc"));
    boxes.ExpectContaining(QStringLiteral("'abc'"));
    Form21->Button2->Click();
    EXPECT_EQ(Requests(), (std::vector<Request>{{0x24, "482917;abc"}}));
}

// Quantity 0 and price -1 are refused with their own cause before any request, and LastReply stays
// null.
TEST_F(FiscalReceiptTest, ARefusedSaleNamesItsCauseAndShowsNoEarlierReply) {
    Form2->ModelFamilyFlag = 1;
    Form2->LastReply = nullptr;
    Form21->Show();
    Choose(0);
    Form21->Edit10->SetText(QStringLiteral("0"));
    boxes.Expect(QStringLiteral("Ошибка продажи:\n  количество должно быть больше нуля"));
    Form21->Button2->Click();
    EXPECT_EQ(Form21->Edit7->Text(), QString());

    Form21->Edit10->SetText(QStringLiteral("1"));
    Form21->Edit9->SetText(QStringLiteral("-1"));
    boxes.Expect(QStringLiteral("Ошибка продажи:\n  цена не может быть отрицательной"));
    Form21->Button2->Click();
    EXPECT_EQ(fake->RequestCount(), 0);
    EXPECT_EQ(Form2->LastReply, nullptr);
    EXPECT_FALSE(Form21->Button16->Enabled());

    // After a reply of another command the refusal still shows no success code.
    Form2->ModelFamilyFlag = 0;
    boxes.Expect(QStringLiteral("Ошибка продажи:\n  цена не может быть отрицательной"));
    Form21->Button2->Click();
    EXPECT_EQ(Requests(), (std::vector<Request>{{0x24, WireText("482917;25;Хлеб;12.50;1;1;")}}));
    EXPECT_EQ(Form21->Edit7->Text(), QString());
}

// A ';' in a single field is refused with the field's name, "Текст" for the comment and display,
// "Пароль" for the password in every handler including the sale; nothing reaches the device.
TEST_F(FiscalReceiptTest, SeparatorsInSingleFieldsAreRefusedBeforeSending) {
    Form21->Show();
    Form21->Edit2->SetText(QStringLiteral("a;b"));
    boxes.ExpectContaining(QStringLiteral("\"Текст\""));
    Form21->Button10->Click();
    boxes.ExpectContaining(QStringLiteral("\"Текст\""));
    Form21->Button18->Click();
    Form21->Edit2->SetText(QStringLiteral("ok"));
    Form21->Edit1->SetText(QStringLiteral("4829;17"));
    for (TButton* button : {Form21->Button1, Form21->Button3, Form21->Button9, Form21->Button13, Form21->Button17}) {
        boxes.ExpectContaining(QStringLiteral("\"Пароль\""));
        button->Click();
    }
    Choose(0);
    boxes.ExpectContaining(QStringLiteral("\"Пароль\""));
    Form21->Button2->Click();
    EXPECT_EQ(fake->RequestCount(), 0);
}

// One barcode case: the two combo indexes, the code text and the exact request text expected.
struct BarcodeCase {
    const char* Name;
    int Type;
    int Width;
    const char* Code;
    QByteArray Sent;  // empty: refused with the length message
};

// With nothing chosen the two setting fields go out as empty and -1; for type index 1 only 12
// characters pass, so 11 and 13 are refused; a ';' inside the code goes out as byte A0h.
TEST_F(FiscalReceiptTest, TheBarcodeCarriesItsSettingsAndItsText) {
    const std::vector<BarcodeCase> cases = {
        {"nothing chosen", -1, -1, "012345678901", "482917;50;;-1;0;012345678901;"},
        {"EAN13 of 12", 1, 1, "012345678901", "482917;50;3;1;0;012345678901;"},
        {"EAN13 of 11", 1, 1, "01234567890", {}},
        {"EAN13 of 13", 1, 1, "0123456789012", {}},
        {"separator", 2, 0, "12;34",
         "482917;50;2;2;0;12\xA0"
         "34;"},
    };
    Form21->Show();
    for (const BarcodeCase& c : cases) {
        SCOPED_TRACE(c.Name);
        fake->ClearRecord();
        Form21->ComboBox4->SetItemIndex(c.Type);
        Form21->ComboBox3->SetItemIndex(c.Width);
        Form21->Edit11->SetText(QString::fromUtf8(c.Code));
        // The length box is expected only for refused cases, and then no request may follow.
        if (c.Sent.isEmpty()) boxes.Expect(QStringLiteral("Длина штрих-кода не равна 12 символов! Ошибка!"));
        Form21->Button17->Click();
        if (c.Sent.isEmpty())
            EXPECT_EQ(fake->RequestCount(), 0);
        else
            EXPECT_EQ(Requests(), (std::vector<Request>{{0x71, c.Sent}}));
    }
}

// CheckBox5 turns the fifth field from 0 to 1 and the height " 7" is sent with its blank; unlike
// the other handlers, success leaves Button16 disabled.
TEST_F(FiscalReceiptTest, TheBarcodeReportsThroughTheErrorDecoder) {
    Form21->Show();
    Form21->CheckBox5->SetChecked(true);
    Form21->Edit14->SetText(QStringLiteral(" 7"));
    Form21->Button17->Click();
    EXPECT_EQ(fake->LastRequest(), Request(0x71, "482917; 7;;-1;1;012345678901;"));
    EXPECT_EQ(Form21->Edit7->Text(), QStringLiteral("0000"));
    EXPECT_FALSE(Form21->Button16->Enabled());

    fake->AddFault(Fault::Silence());
    // Barcode failures are wrapped in their own title, with the timeout or decoded error text
    // after it.
    boxes.Expect(QStringLiteral("Ошибка печати штрих-кода:\n  Таймаут устройства! Ошибка!"));
    Form21->Button17->Click();
    fake->AddFault(Fault::Error("0101"));
    boxes.ExpectContaining(QStringLiteral("Ошибка печати штрих-кода:\n  "));
    Form21->Button17->Click();
    EXPECT_EQ(Form21->Edit7->Text(), QStringLiteral("0101"));

    fake->ClearRecord();
    // "abc", "5;0" and an empty height are each refused with the same box, and nothing is sent.
    for (const char* height : {"abc", "5;0", ""}) {
        Form21->Edit14->SetText(QString::fromUtf8(height));
        boxes.Expect(QStringLiteral("Некорректно указана высота штрих-кода! Ошибка!"));
        Form21->Button17->Click();
    }
    EXPECT_EQ(fake->RequestCount(), 0);
}

// 81h sends ComboBox2's index as the function: 1 after activation, then 3. An error reply shows
// 0101 in Edit7 but opens no box.
TEST_F(FiscalReceiptTest, TheDisplayShowsTheCommentWithTheChosenFunction) {
    Form21->Show();
    Form21->Button18->Click();
    Form21->ComboBox2->SetItemIndex(3);
    Form21->Button18->Click();
    fake->AddFault(Fault::Error("0101"));
    Form21->Button18->Click();
    EXPECT_EQ(Requests(), (std::vector<Request>{{0x81, "482917;1;0;Comment for printing;"},
                                                {0x81, "482917;3;0;Comment for printing;"},
                                                {0x81, "482917;3;0;Comment for printing;"}}));
    EXPECT_EQ(Form21->Edit7->Text(), QStringLiteral("0101"));
    EXPECT_TRUE(boxes.Empty());
}

// Button11 hides the window and disables Button16 again.
TEST_F(FiscalReceiptTest, CloseDisablesTheStatusViewButton) {
    Form21->Show();
    Form21->Button1->Click();
    EXPECT_TRUE(Form21->Button16->Enabled());
    Form21->Button11->Click();
    EXPECT_FALSE(Form21->Button16->Enabled());
    EXPECT_FALSE(Form21->Visible());
}

}  // namespace
