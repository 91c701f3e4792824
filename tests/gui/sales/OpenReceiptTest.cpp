// The window that annuls or closes the document the registrar has open.
#include <vector>

#include "gui/sales/ServiceWindowFixture.h"
#include "sales/Unit35.h"
#include "state/Unit2.h"
#include "state/Unit5.h"
#include "utilities/Unit34.h"

namespace {

// Six status bytes, each with bit 0x80 set; the third also carries the given state in its low
// bits, so state 0x14 makes it 0x94.
fakedevice::StatusBytes WithReceiptState(uint8_t state) {
    return {0x80, 0x80, static_cast<uint8_t>(0x80 | state), 0x80, 0x80, 0x80};
}

// Eleven fields of an 80h reply with field 10 as given.
std::vector<fakedevice::WireText> DiagnosticsWithField10(const char* field10) {
    // Fields 0 to 2 are the model, version and serial shown by the status button; field 10 is the
    // one read as the payment form count.
    return {"FAKE-01", "3.01", "ZZ00000001", "", "", "", "", "", "42", "8", field10};
}

}  // namespace

// Each case pairs a state in the third status byte with the expected Close (Button2) and Annul
// (Button3) states and the status bar text.
TEST_F(ServiceWindowTest, OpenReceiptStateDecidesTheButtonsAndTheText) {
    struct Case {
        uint8_t State;
        bool Close;
        bool Annul;
        const char* Text;
    };
    const Case cases[] = {
        {0x00, false, false, "Нет открытых чеков"},     {0x05, true, false, "Открыт нефискальный чек"},
        {0x02, false, true, "Открыт фискальный чек"},   {0x09, false, true, "Открыт фискальный чек"},
        {0x14, true, true, "Открыт чек возврата"},      {0x04, true, true, "Открыт фискальный чек"},
        {0x15, true, false, "Открыт нефискальный чек"}, {0x12, false, true, "Открыт чек возврата"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.State);
        ClearSent();
        fake->SetStatusBytes(WithReceiptState(c.State));
        // The buttons start opposite to the expected values and Edit1 holds "old", so every check
        // proves Show wrote it.
        Form35->Button2->SetEnabled(!c.Close);
        Form35->Button3->SetEnabled(!c.Annul);
        Form35->Edit1->SetText(QStringLiteral("old"));
        Form35->Show();
        // Each activation sends exactly one 0x80 request, with 482917 as its only field.
        EXPECT_EQ(Sent(), std::vector<Request>({Request(0x80, "482917;")}));
        EXPECT_EQ(Form35->Button2->Enabled(), c.Close);
        EXPECT_EQ(Form35->Button3->Enabled(), c.Annul);
        EXPECT_EQ(Form35->StatusBar1->SimpleText(), QString::fromUtf8(c.Text));
        EXPECT_EQ(Form35->Edit1->Text(), QStringLiteral("0000"));
        Form35->Hide();
    }
}

// A field 10 of "0", an empty field 10 or no field 10 all give 10 payment forms; only a nonzero
// value such as "4" is used as given.
TEST_F(ServiceWindowTest, OpenReceiptStateReadTakesThePaymentFormCount) {
    struct Case {
        std::vector<fakedevice::WireText> Fields;
        int Count;
    };
    const std::vector<Case> cases = {
        {DiagnosticsWithField10("0"), 10},
        {DiagnosticsWithField10(""), 10},
        {DiagnosticsWithField10("4"), 4},
        {{"FAKE-01", "3.01", "ZZ00000001", "", "", "", "", "", "42", "8"}, 10},  // no field 10
    };
    for (const Case& c : cases) {
        // 3 matches none of the expected counts, so every case must write the count.
        Form34->PaymentFormCount = 3;
        fake->ReplyOnce(0x80, "0000", c.Fields);
        Form35->Show();
        EXPECT_EQ(Form34->PaymentFormCount, c.Count);
        Form35->Hide();
    }
}

TEST_F(ServiceWindowTest, OpenReceiptFailedStateReadKeepsTheButtonsAndShowsOneMessage) {
    // The first Show records state 0x02 (Close off, Annul on), which the failed read below has to
    // keep.
    fake->SetStatusBytes(WithReceiptState(0x02));
    Form35->Show();
    Form35->Hide();
    ClearSent();
    // Reply, unlike ReplyOnce, makes every 0x80 from here on fail.
    fake->Reply(0x80, WrongPasswordCode);
    Form34->PaymentFormCount = 3;
    boxes.Expect(QStringLiteral("Проверка состояния регистратора:\n  ") + WrongPasswordText);
    Form35->Show();
    EXPECT_EQ(Sent().size(), 1u);
    // A failed state read still writes the reply code to Edit1 but changes nothing else: the
    // buttons, the status text and the count of 3 stay, and one titled box is shown.
    EXPECT_EQ(Form35->Edit1->Text(), QStringLiteral("0006"));
    EXPECT_FALSE(Form35->Button2->Enabled());
    EXPECT_TRUE(Form35->Button3->Enabled());
    EXPECT_EQ(Form35->StatusBar1->SimpleText(), QStringLiteral("Открыт фискальный чек"));
    EXPECT_EQ(Form34->PaymentFormCount, 3);
}

TEST_F(ServiceWindowTest, AnnulAndCloseEndTheDocumentOnlyWhenTheRegistrarAgrees) {
    struct Case {
        const char* Name;
        bool Annul;
        int Outcome;  // 0 success, 1 error code, 2 silence
        const char* Box;
    };
    const Case cases[] = {
        {"annul success", true, 0, nullptr},
        {"annul error", true, 1, "Ошибка аннулирования"},
        {"annul silence", true, 2, "Таймаут устройства! Ошибка аннулирования!"},
        {"close success", false, 0, nullptr},
        {"close error", false, 1, "Ошибка закрытия чека"},
        {"close silence", false, 2, "Таймаут устройства! Ошибка закрыиия чека!"},
    };
    // State 0x04 enables both buttons at Show; each case then resets everything itself.
    fake->SetStatusBytes(WithReceiptState(0x04));
    Form35->Show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ClearSent();
        Form35->Button2->SetEnabled(true);
        Form35->Button3->SetEnabled(true);
        Form35->Edit1->SetText(QStringLiteral("old"));
        Form35->StatusBar1->SetSimpleText(QStringLiteral("Открыт фискальный чек"));
        if (c.Outcome == 1) fake->AddFault(Fault::Error(WrongPasswordCode));
        if (c.Outcome == 2) fake->AddFault(Fault::Silence());
        if (c.Box != nullptr) boxes.Expect(QString::fromUtf8(c.Box));
        (c.Annul ? Form35->Button3 : Form35->Button2)->Click();
        EXPECT_EQ(Sent(), std::vector<Request>({Request(c.Annul ? 0x6B : 0x65, "482917;0;")}));
        // Only success ends the document: both buttons off, Edit1 "0000" and "Нет открытых чеков".
        // An error or silence keeps every old value, Edit1's "old" included.
        const bool ended = c.Outcome == 0;
        EXPECT_EQ(Form35->Button2->Enabled(), !ended);
        EXPECT_EQ(Form35->Button3->Enabled(), !ended);
        EXPECT_EQ(Form35->Edit1->Text(), ended ? QStringLiteral("0000") : QStringLiteral("old"));
        EXPECT_EQ(Form35->StatusBar1->SimpleText(),
                  ended ? QStringLiteral("Нет открытых чеков") : QStringLiteral("Открыт фискальный чек"));
    }
}

TEST_F(ServiceWindowTest, OpenReceiptStatusButtonShowsTheModelAndOpensTheView) {
    fake->SetStatusBytes(WithReceiptState(0x02));
    Form35->Show();
    ClearSent();
    Form35->Edit1->SetText(QStringLiteral("old"));
    Form35->Button3->SetEnabled(false);
    QString shownWhileViewOpen;
    // The status text is captured while Form5 is open, because the activation after the view
    // closes sends another 0x80 and may rewrite it.
    modals.Then([&](TForm&) { shownWhileViewOpen = Form35->StatusBar1->SimpleText(); });
    Form35->Button4->Click();
    EXPECT_TRUE(modals.WasShown(Form5));
    EXPECT_EQ(shownWhileViewOpen, QStringLiteral("   Модель:FAKE-01,    Версия:3.01,     ZZ00000001."));
    // The button's own 0x80 reply sets the payment form count as well.
    EXPECT_EQ(Form34->PaymentFormCount, 6);
    // The 80h of the button, then the state read of the activation that follows the view.
    EXPECT_EQ(Sent(), std::vector<Request>({Request(0x80, "482917;"), Request(0x80, "482917;")}));
}

// A failed status request opens no view and, unlike a failed state read, leaves Edit1 as it was.
TEST_F(ServiceWindowTest, OpenReceiptStatusButtonThatFailsOpensNoView) {
    Form35->Show();
    Form35->Edit1->SetText(QStringLiteral("old"));
    fake->ReplyOnce(0x80, WrongPasswordCode);
    boxes.Expect(QStringLiteral("Проверка состояния регистратора:\n  ") + WrongPasswordText);
    Form35->Button4->Click();
    EXPECT_EQ(modals.Count(), 0);
    EXPECT_EQ(Form35->Edit1->Text(), QStringLiteral("old"));
}
