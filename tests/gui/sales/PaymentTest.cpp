// The payment of the fiscal receipt window: plain payments, typed transaction identifiers and the card
// terminal dialogue, against the fake registrar and a fake card terminal.
#include <QFile>
#include <memory>
#include <vector>

#include "app/Unit1.h"
#include "fakedevice/FakeCardTerminal.h"
#include "fakedevice/FakeRegistrar.h"
#include "gui/sales/SalesLinkFixture.h"
#include "platform/SerialPort.h"
#include "sales/CardTerminalExchange.h"
#include "sales/Unit20.h"
#include "sales/Unit21.h"
#include "state/Unit2.h"
#include "utilities/Unit34.h"

using fakedevice::CardTerminalScript;
using fakedevice::FakeCardTerminal;
using fakedevice::Fault;
using fakedevice::Request;
using fakedevice::WireText;

namespace {

// Fields are "tag=value" separated by 0x1C. Tag 00 is the ID that goes into the expected request,
// 04 becomes "VISA CARD", 01 becomes "**** **** 1234 5678" and 02 is printed as given.
const QByteArray First =
    "00=TID123\x1c"
    "01=12345678\x1c"
    "02=VISA CLASSIC\x1c"
    "04=VISA";
// Tag 58 becomes the identifier sent in the 0x78 payment request.
const QByteArray Second =
    "00=OK\x1c"
    "58=TX0001\x1c";
// The single message expected for every failure on the terminal side.
const QString CardFailure = QStringLiteral("Ошибка оплаты банковской картой!");

// The four 0x61 lines printed after the payment on the slip, in this order.
std::vector<Request> SignatureLines() {
    return {{0x61, WireText("482917;ПІДПИС ;")},
            {0x61, WireText("482917;КАСИРА . . . . . . . . ;")},
            {0x61, WireText("482917;ПІДПИС ;")},
            {0x61, WireText("482917;КЛІЄНТА. . . . . . . . ;")}};
}

// Shortens the card terminal timings for each test, restores them afterwards and checks that no
// serial port is left open.
class PaymentTest : public SalesLinkTest {
protected:
    void SetUp() override {
        SalesLinkTest::SetUp();
        saved_ = Timings();
        // Short waits keep the silence cases quick; saved_ holds the shared values so TearDown can
        // put them back.
        Timings().CardReadMs = 300;
        Timings().CardCustomerMs = 600;
        Timings().CardWriteMs = 300;
        // The count sets how many types ComboBox1 offers on Show; with 4, types 0 to 3 can be
        // picked (a count of 0 leaves none, see the last test).
        Form34->PaymentFormCount = 4;
        Form20->Label3->SetCaption(QStringLiteral("goods.art"));
        // With "4.00", card types go through the terminal; the tests that want the plain 0x67 path
        // switch to "3.01".
        Form2->ProtocolVersion = QStringLiteral("4.00");
        Form2->ElJournalText.clear();
    }
    void TearDown() override {
        // The terminal is destroyed first so its side is gone before the open-port count is
        // checked.
        terminal.reset();
        Timings() = saved_;
        EXPECT_EQ(SerialPort::OpenPorts(), 0);
        SalesLinkTest::TearDown();
    }
    // The terminal only accepts a request built from "TID123" and the amount in kopecks; "1250"
    // matches the "12.50" most tests type.
    static CardTerminalScript Normal(const QByteArray& amountDigits = "1250") {
        CardTerminalScript script;
        script.First = First;
        script.Second = Second;
        script.ExpectedRequest = CardFrame(CardPaymentRequestBody("TID123", amountDigits));
        return script;
    }
    // A terminal on a new pseudo-terminal, named to the receipt window.
    void Attach(const CardTerminalScript& script) {
        // The old terminal goes before the new one is made, so only one pseudo-terminal exists at
        // a time.
        terminal.reset();
        terminal = std::make_unique<FakeCardTerminal>(script);
        Form21->TerminalPortName = terminal->SlaveName();
    }
    // Shows the window, picks the payment type, types the amount and presses Button8.
    void Pay(int type, const QString& amount) {
        Form21->Show();
        Form21->ComboBox1->SetItemIndex(type);
        Form21->Edit8->SetText(amount);
        Form21->Button8->Click();
    }

    std::unique_ptr<FakeCardTerminal> terminal;

private:
    LinkTimings saved_;
};

TEST_F(PaymentTest, TheMainWindowNamesTheTerminalPortFromTheSettingsFile) {
    WriteIni("[Communication]\r\nTerminal=/dev/serial/by-id/usb-Card_Terminal_0123456789-if00-port0\r\n");
    // The Terminal key of [Communication] becomes Form21's port name when the main window is
    // shown; a file without the key leaves the name empty.
    Form2->WorkingDirectory = workDir.path();
    Form1->Show();
    EXPECT_EQ(Form21->TerminalPortName, QStringLiteral("/dev/serial/by-id/usb-Card_Terminal_0123456789-if00-port0"));
    Form1->Hide();
    WriteIni("[Communication]\r\nAddress=127.0.0.1\r\n");
    Form1->Show();
    EXPECT_EQ(Form21->TerminalPortName, QString());

    // A new settings file does not name a terminal.
    Form1->Hide();
    // With the settings file gone, Show reports it in a message naming fpinit.ini and writes a new
    // file with no Terminal key.
    ASSERT_TRUE(QFile::remove(IniPath()));
    boxes.ExpectContaining(QStringLiteral("fpinit.ini"));
    Form1->Show();
    QFile created(IniPath());
    ASSERT_TRUE(created.open(QIODevice::ReadOnly));
    EXPECT_FALSE(created.readAll().contains("Terminal"));
    EXPECT_EQ(Form21->TerminalPortName, QString());
}

// Trace: three 0x61 slip lines from the first response, then 0x78 with type 1, the amount as typed
// and TX0001, then the four signature lines.
TEST_F(PaymentTest, ACardPaymentPrintsTheCardPaysAndPrintsTheSignatureLines) {
    Attach(Normal());
    Pay(1, QStringLiteral("12.50"));
    std::vector<Request> expected = {{0x61, "482917;VISA CARD;"},
                                     {0x61, "482917;**** **** 1234 5678;"},
                                     {0x61, "482917;VISA CLASSIC;"},
                                     {0x78, "482917;1;12.50;TX0001;"}};
    for (const Request& line : SignatureLines())
        expected.push_back(line);
    EXPECT_EQ(Requests(), expected);
    ASSERT_TRUE(terminal->WaitDone());
    EXPECT_TRUE(terminal->RequestMatched());
    EXPECT_TRUE(terminal->Finished());
    EXPECT_EQ(Form21->Edit7->Text(), QStringLiteral("0000"));
    // A successful payment writes "0000" to Edit7 and enables Button16.
    EXPECT_TRUE(Form21->Button16->Enabled());
    EXPECT_TRUE(boxes.Empty());
}

// CheckBox4 leaves out the slip and signature lines, so only the 0x78 request goes out, here with
// type 2.
TEST_F(PaymentTest, WithoutTheSlipOnlyThePaymentGoesOut) {
    Attach(Normal());
    Form21->CheckBox4->SetChecked(true);
    Pay(2, QStringLiteral("12.50"));
    EXPECT_EQ(Requests(), (std::vector<Request>{{0x78, "482917;2;12.50;TX0001;"}}));
}

// A 0x78 error of "0101" stays in Edit7 even though the signature lines after it succeed: 3 slip
// lines, the payment and 4 signature lines make 8 requests.
TEST_F(PaymentTest, TheOutcomeOfTheCardPaymentSurvivesTheSignatureLines) {
    Attach(Normal());
    fake->Reply(0x78, "0101");
    boxes.Expect(QStringLiteral("Ошибка оплаты чека банковской картой"));
    Pay(1, QStringLiteral("12.50"));
    EXPECT_EQ(Form21->Edit7->Text(), QStringLiteral("0101"));
    EXPECT_EQ(fake->RequestCount(), 8);
    EXPECT_EQ(fake->LastRequest(), SignatureLines().back());

    // The earlier 0x78 reply is dropped so the silence applies; silence empties Edit7 instead of
    // keeping "0101".
    fake->ClearReplies();
    Form21->CheckBox4->SetChecked(true);
    Attach(Normal());
    fake->AddFault(Fault::Silence());
    boxes.Expect(QStringLiteral("Таймаут устройства! Ошибка оплаты банковской картой!"));
    Form21->Button8->Click();
    EXPECT_EQ(Form21->Edit7->Text(), QString());
}

TEST_F(PaymentTest, TheTerminalIsAskedForTheAmountInKopecks) {
    // Kopecks carry no padding: "12" gives "1200" and "0.07" gives "7".
    const std::vector<std::pair<QString, QByteArray>> cases = {
        {QStringLiteral("12"), "1200"},
        {QStringLiteral("12.5"), "1250"},
        {QStringLiteral("12.50"), "1250"},
        {QStringLiteral("0.07"), "7"},
    };
    Form21->CheckBox4->SetChecked(true);
    for (const auto& [typed, kopecks] : cases) {
        SCOPED_TRACE(typed.toStdString());
        fake->ClearRecord();
        Attach(Normal(kopecks));
        Pay(1, typed);
        ASSERT_TRUE(terminal->WaitDone());
        EXPECT_TRUE(terminal->RequestMatched()) << terminal->Request().toStdString();
        // The registrar gets the amount as typed.
        EXPECT_EQ(Requests(), (std::vector<Request>{{0x78, WireText("482917;1;" + typed + ";TX0001;")}}));
    }
}

TEST_F(PaymentTest, AnAmountTheTerminalCannotChargeIsRefusedBeforeThePortOpens) {
    // Zero, a negative amount, three decimals and text are all refused before the terminal gets
    // any byte or the registrar any request.
    for (const char* amount : {"0", "-5.00", "1.005", "abc"}) {
        SCOPED_TRACE(amount);
        Attach(Normal());
        boxes.Expect(QStringLiteral("Ошибочный тип оплаты"));
        Pay(1, QString::fromUtf8(amount));
        EXPECT_EQ(terminal->Received(), QByteArray());
    }
    EXPECT_EQ(fake->RequestCount(), 0);
}

TEST_F(PaymentTest, EveryTerminalFailureEndsWithTheCardMessageAndNothingSent) {
    using Silence = CardTerminalScript::Silence;
    std::vector<std::pair<const char*, CardTerminalScript>> cases;
    // Each case starts from Normal and breaks one step; every case must end with CardFailure, no
    // registrar request and no port left open.
    const auto add = [&](const char* name, auto change) {
        CardTerminalScript script = Normal();
        change(script);
        cases.emplace_back(name, script);
    };
    add("NAK to the opening", [](CardTerminalScript& s) { s.NakOpening = true; });
    add("NAK to the request", [](CardTerminalScript& s) { s.NakRequest = true; });
    add("silent at the opening", [](CardTerminalScript& s) { s.SilentAt = Silence::Opening; });
    add("silent before the first response", [](CardTerminalScript& s) { s.SilentAt = Silence::FirstResponse; });
    add("silent at the request", [](CardTerminalScript& s) { s.SilentAt = Silence::RequestAck; });
    add("silent before the second response", [](CardTerminalScript& s) { s.SilentAt = Silence::SecondResponse; });
    // A missing tag 58, one with a separator or one of 210 characters is refused before the 0x78
    // request.
    add("no tag 58", [](CardTerminalScript& s) { s.Second = "00=OK"; });
    add("tag 58 with a separator", [](CardTerminalScript& s) { s.Second = "58=TX;1;\x1c"; });
    add("tag 58 too long for 78h", [](CardTerminalScript& s) { s.Second = "58=" + QByteArray(210, '9'); });
    for (const auto& [name, script] : cases) {
        SCOPED_TRACE(name);
        Attach(script);
        boxes.Expect(CardFailure);
        Pay(1, QStringLiteral("12.50"));
        EXPECT_EQ(fake->RequestCount(), 0);
        EXPECT_EQ(SerialPort::OpenPorts(), 0);
    }
}

TEST_F(PaymentTest, TerminalTextsReachTheRegistrarWithoutSeparators) {
    CardTerminalScript script = Normal();
    // Trace: "V;S" gives "VS CARD", "12;34" gives only four digits and so "**** **** 1234 ", and
    // the 02 text loses its separator and is cut so that "482917;", 211 characters and ";" make
    // 219.
    script.First =
        "00=TID123\x1c"
        "01=12;34\x1c"
        "02=NAME;X" +
        QByteArray(300, 'n') +
        "\x1c"
        "04=V;S\x1c";
    Attach(script);
    Pay(1, QStringLiteral("12.50"));
    const std::vector<Request> sent = Requests();
    ASSERT_GE(sent.size(), 3u);
    EXPECT_EQ(sent[0], Request(0x61, "482917;VS CARD;"));
    EXPECT_EQ(sent[1], Request(0x61, "482917;**** **** 1234 ;"));
    EXPECT_EQ(sent[2].Text.size(), 219);
    EXPECT_TRUE(sent[2].Text.startsWith("482917;NAMEXnnn"));
    EXPECT_EQ(sent[2].Text.count(';'), 2);
}

TEST_F(PaymentTest, WithoutAUsablePortTheCardPaymentFails) {
    // An empty port name and a port that cannot be opened both fail before any registrar request.
    Form21->TerminalPortName.clear();
    boxes.Expect(CardFailure);
    Pay(1, QStringLiteral("12.50"));
    Form21->TerminalPortName = FilePath(QStringLiteral("ttyS99"));
    boxes.Expect(CardFailure);
    Form21->Button8->Click();
    EXPECT_EQ(fake->RequestCount(), 0);
}

TEST_F(PaymentTest, TypeZeroAndRegistrarsWithoutCardSupportPayPlainly) {
    // Type 0 always pays with 0x67, and on protocol "3.01" a card type pays the same way; silence
    // and an error each give their own message, and the error code stays in Edit7.
    Pay(0, QStringLiteral("12.50"));
    Form2->ProtocolVersion = QStringLiteral("3.01");
    Form21->ComboBox1->SetItemIndex(2);
    Form21->Button8->Click();
    EXPECT_EQ(Requests(), (std::vector<Request>{{0x67, "482917;0;12.50;"}, {0x67, "482917;2;12.50;"}}));
    EXPECT_EQ(Form21->Edit7->Text(), QStringLiteral("0000"));
    EXPECT_TRUE(Form21->Button16->Enabled());

    fake->AddFault(Fault::Silence());
    boxes.Expect(QStringLiteral("Таймаут устройства! Ошибка оплаты чека!"));
    Form21->Button8->Click();
    fake->AddFault(Fault::Error("0101"));
    boxes.Expect(QStringLiteral("Ошибка оплаты чека"));
    Form21->Button8->Click();
    EXPECT_EQ(Form21->Edit7->Text(), QStringLiteral("0101"));
}

TEST_F(PaymentTest, APaymentTypeAboveNineIsRefusedAndShownAsSuch) {
    Form2->ProtocolVersion = QStringLiteral("3.01");
    Form34->PaymentFormCount = 12;
    // LastReply is set to null so the test can see that nothing was sent or read; type 10 is
    // refused with the range 0..9 in the message and Edit7 is left empty.
    Form2->LastReply = nullptr;
    boxes.Expect(QStringLiteral("Ошибка оплаты чека:\n  тип оплаты вне 0..9"));
    Pay(10, QStringLiteral("1.00"));
    EXPECT_EQ(fake->RequestCount(), 0);
    EXPECT_EQ(Form2->LastReply, nullptr);
    EXPECT_EQ(Form21->Edit7->Text(), QString());
}

TEST_F(PaymentTest, ATypedIdentifierIsPaidWithoutTheTerminal) {
    Form2->ProtocolVersion = QStringLiteral("3.01");
    Form2->ElJournalText = QStringLiteral("КСЕФ");
    // CheckBox3 with an identifier in Edit13 sends 0x78 straight away with no terminal; a
    // 24-character identifier is cut to 20, and an error still leaves Button16 enabled.
    Form21->CheckBox3->SetChecked(true);
    Form21->Edit13->SetText(QStringLiteral("A1B2"));
    Pay(1, QStringLiteral("5.00"));
    Form21->Edit13->SetText(QStringLiteral("0123456789ABCDEFGHIJKLMN"));
    fake->AddFault(Fault::Error("0101"));
    boxes.Expect(QStringLiteral("Ошибка оплаты чека банковской картой"));
    Form21->Button8->Click();
    EXPECT_EQ(Requests(),
              (std::vector<Request>{{0x78, "482917;1;5.00;A1B2;"}, {0x78, "482917;1;5.00;0123456789ABCDEFGHIJ;"}}));
    EXPECT_EQ(Form21->Edit7->Text(), QStringLiteral("0101"));
    EXPECT_TRUE(Form21->Button16->Enabled());

    // An identifier with a separator is refused with a message naming the "Идентификатор" field,
    // so the count stays at the two earlier requests.
    Form21->Edit13->SetText(QStringLiteral("A;B"));
    boxes.ExpectContaining(QStringLiteral("\"Идентификатор\""));
    Form21->Button8->Click();
    EXPECT_EQ(fake->RequestCount(), 2);
}

TEST_F(PaymentTest, ATypeOrAmountThatDoesNotConvertIsRefused) {
    // "12.5x" does not convert; after a count of 0 and a new Show no type is offered and the click
    // is refused the same way.
    boxes.Expect(QStringLiteral("Ошибочный тип оплаты"));
    Pay(1, QStringLiteral("12.5x"));
    Form34->PaymentFormCount = 0;
    Form21->Hide();
    Form21->Show();  // no payment types
    Form21->Edit8->SetText(QStringLiteral("1.00"));
    boxes.Expect(QStringLiteral("Ошибочный тип оплаты"));
    Form21->Button8->Click();
    EXPECT_EQ(fake->RequestCount(), 0);
}

}  // namespace
