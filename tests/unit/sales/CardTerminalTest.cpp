// The card terminal dialogue: its frames and texts, and whole dialogues against a fake terminal on a
// pseudo-terminal pair.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <optional>
#include <vector>

#include "device/Exchange.h"
#include "fakedevice/FakeCardTerminal.h"
#include "platform/SerialPort.h"
#include "sales/CardTerminalExchange.h"

using fakedevice::CardTerminalScript;
using fakedevice::FakeCardTerminal;

namespace {

// A first response whose last field has no 1Ch after it.
const QByteArray First =
    "00=TID123\x1c"
    "01=12345678\x1c"
    "02=VISA CLASSIC\x1c"
    "04=VISA";
// Unlike First, this response ends with a 1Ch, so both endings of a last field are exercised.
const QByteArray Second =
    "00=OK\x1c"
    "58=TX0001\x1c";
// The request for tag 00 "TID123" and 12.50: length 42, then the body, written out by hand.
const QByteArray Request1250(
    "\x00\x2A\x02"
    "00=TID123\x1c"
    "03=S\x1c"
    "05=1250\x1c"
    "52=980\x1c"
    "53=UAH\x1c"
    "61=1",
    44);
// The opening and the acknowledgement are each framed as the two length bytes 00h 01h and one body
// byte.
const QByteArray Opening("\x00\x01\x12", 3);
const QByteArray Ack("\x00\x01\x06", 3);

// The length goes high byte first. A 300-byte body gives 01h 2Ch, since 1*256 + 44 = 300. The
// request body for "TID123" and "1250" is 42 bytes, so it gets 00h 2Ah.
TEST(CardTerminalTexts, FramesCarryATwoByteLength) {
    EXPECT_EQ(CardFrame(QByteArray(1, 0x12)), Opening);
    const QByteArray body(300, 'b');
    EXPECT_EQ(CardFrame(body), QByteArray("\x01\x2C", 2) + body);
    EXPECT_EQ(CardFrame(CardPaymentRequestBody("TID123", "1250")), Request1250);
}

// The text is cut at its first NUL and at CardResponseLimit bytes, so 1200 bytes come back as
// exactly that limit. Empty input gives empty text.
TEST(CardTerminalTexts, ResponseTextEndsAtItsFirstNulAndItsLimit) {
    EXPECT_EQ(CardResponseText(QByteArray("58=A\0tail", 9)), QByteArray("58=A"));
    EXPECT_EQ(CardResponseText(QByteArray(1200, 'x')).size(), CardResponseLimit);
    EXPECT_EQ(CardResponseText(""), QByteArray());
}

// "00=A=B\x1c00=C" gives "A=B": the first occurrence wins and a later '=' belongs to the value. A
// tag with nothing before its 1Ch gives an empty value, not nullopt.
TEST(CardTerminalTexts, ATagRunsFromItsFirstOccurrenceToTheSeparatorOrTheEnd) {
    EXPECT_EQ(CardTagValue(First, "01"), QByteArray("12345678"));
    EXPECT_EQ(CardTagValue(First, "04"), QByteArray("VISA"));
    EXPECT_EQ(CardTagValue(First, "58"), std::nullopt);
    EXPECT_EQ(CardTagValue("58=\x1c", "58"), QByteArray());
    EXPECT_EQ(CardTagValue("00=A=B\x1c"
                           "00=C",
                           "00"),
              QByteArray("A=B"));
}

// The amount becomes whole kopecks written as digits, so "12.5" gives 1250 and "1e2" gives 10000.
// Surrounding spaces are accepted. Zero, negatives, parts of a kopeck such as "1.005" or "0.004",
// a decimal comma and empty text all give nullopt.
TEST(CardTerminalTexts, TheAmountGoesInKopecks) {
    const std::vector<std::pair<const char*, std::optional<QByteArray>>> cases = {
        {"12", "1200"},          {"12.5", "1250"},      {"12.50", "1250"},      {" 7.01 ", "701"},
        {"0.01", "1"},           {"1e2", "10000"},      {"0", std::nullopt},    {"-5", std::nullopt},
        {"1.005", std::nullopt}, {"abc", std::nullopt}, {"1e-9", std::nullopt}, {"0.004", std::nullopt},
        {"12,50", std::nullopt}, {"", std::nullopt},
    };
    for (const auto& [text, digits] : cases)
        EXPECT_EQ(CardAmountDigits(QString::fromUtf8(text)), digits) << text;
}

// Shortens the card timings so silent-terminal cases end quickly. TearDown puts them back and
// checks that no serial port stayed open.
class CardTerminalDialogue : public ::testing::Test {
protected:
    void SetUp() override {
        // Timings() is shared by every test, so the whole set is saved before it is changed.
        saved_ = Timings();
        Timings().CardReadMs = 300;
        Timings().CardCustomerMs = 600;
        Timings().CardWriteMs = 300;
    }
    void TearDown() override {
        Timings() = saved_;
        EXPECT_EQ(SerialPort::OpenPorts(), 0);
    }
    // A terminal that answers every step and expects exactly Request1250.
    static CardTerminalScript Normal() {
        CardTerminalScript script;
        script.First = First;
        script.Second = Second;
        script.ExpectedRequest = Request1250;
        return script;
    }

private:
    LinkTimings saved_;
};

// The terminal must receive, in this order: the opening, an ack for the first response, the
// request, and an ack for the second response.
TEST_F(CardTerminalDialogue, ANormalDialogueGivesTheCardAndTheTransaction) {
    FakeCardTerminal terminal(Normal());
    const CardTerminalResult result = CardTerminalExchange(terminal.SlaveName(), "1250");
    EXPECT_TRUE(result.Paid) << result.Failure.toStdString();
    EXPECT_EQ(result.TransactionId, QByteArray("TX0001"));
    EXPECT_EQ(result.CardDigits, QByteArray("12345678"));
    EXPECT_EQ(result.CardName, QByteArray("VISA CLASSIC"));
    EXPECT_EQ(result.CardType, QByteArray("VISA"));
    ASSERT_TRUE(terminal.WaitDone());
    EXPECT_TRUE(terminal.RequestMatched());
    EXPECT_TRUE(terminal.Finished());
    EXPECT_EQ(terminal.Received(), Opening + Ack + Request1250 + Ack);
}

// Each case changes one thing in the normal script. Every case must leave Paid false and the port
// closed.
TEST_F(CardTerminalDialogue, EveryRefusalOrSilenceOfTheTerminalFails) {
    using Silence = CardTerminalScript::Silence;
    struct Case {
        const char* Name;
        CardTerminalScript Script;
    };
    std::vector<Case> cases;
    // Starts from Normal(), applies the one change, and stores the script under its name.
    const auto add = [&](const char* name, auto change) {
        CardTerminalScript script = Normal();
        change(script);
        cases.push_back({name, script});
    };
    add("NAK to the opening", [](CardTerminalScript& s) { s.NakOpening = true; });
    add("NAK to the request", [](CardTerminalScript& s) { s.NakRequest = true; });
    add("silent to the opening", [](CardTerminalScript& s) { s.SilentAt = Silence::Opening; });
    add("no first response", [](CardTerminalScript& s) { s.SilentAt = Silence::FirstResponse; });
    add("silent to the request", [](CardTerminalScript& s) { s.SilentAt = Silence::RequestAck; });
    add("no second response", [](CardTerminalScript& s) { s.SilentAt = Silence::SecondResponse; });
    add("no tag 58", [](CardTerminalScript& s) {
        s.Second =
            "00=OK\x1c"
            "59=X";
    });
    add("empty tag 58", [](CardTerminalScript& s) { s.Second = "58=\x1c"; });
    // The second response is framed with a zero length and no body.
    add("second response cut short", [](CardTerminalScript& s) {
        s.SecondLength = 0;
        s.Second.clear();
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        FakeCardTerminal terminal(c.Script);
        EXPECT_FALSE(CardTerminalExchange(terminal.SlaveName(), "1250").Paid);
        EXPECT_EQ(SerialPort::OpenPorts(), 0);
    }
}

// Over-long responses are not refused. The first still yields its tags. The second is 7 + 993 =
// 1000 bytes, and its first 999 still hold tag 58.
TEST_F(CardTerminalDialogue, OversizedResponsesAreUsedUpTo999Bytes) {
    CardTerminalScript script = Normal();
    script.First =
        "00=T\x1c"
        "01=1234\x1c"
        "02=N\x1c"
        "04=V\x1c" +
        QByteArray(1200, 'x');
    script.Second = "58=TX1\x1c" + QByteArray(993, 'y');  // 1000 bytes
    // Tag 00 is "T" here, so the expected request is built from it instead of taken from
    // Request1250.
    script.ExpectedRequest = CardFrame(CardPaymentRequestBody("T", "1250"));
    FakeCardTerminal terminal(script);
    const CardTerminalResult result = CardTerminalExchange(terminal.SlaveName(), "1250");
    EXPECT_TRUE(result.Paid) << result.Failure.toStdString();
    EXPECT_EQ(result.TransactionId, QByteArray("TX1"));
    ASSERT_TRUE(terminal.WaitDone());
    EXPECT_TRUE(terminal.RequestMatched());
    EXPECT_TRUE(terminal.Finished());
}

// Tag 00 of 300 bytes makes the body longer than 255 bytes, so both length bytes carry a value:
// 336 = 01h*256 + 50h.
TEST_F(CardTerminalDialogue, ALongTag00IsFramedWithBothLengthBytes) {
    CardTerminalScript script = Normal();
    const QByteArray tag00(300, 'Z');
    script.First = "00=" + tag00 +
                   "\x1c"
                   "04=V";
    // 1 + 303 + 1 + 4 + 1 + 7 + 1 + 6 + 1 + 6 + 1 + 4 = 336 bytes.
    script.ExpectedRequest = QByteArray("\x01\x50\x02", 3) + "00=" + tag00 +
                             "\x1c"
                             "03=S\x1c"
                             "05=1250\x1c"
                             "52=980\x1c"
                             "53=UAH\x1c"
                             "61=1";
    FakeCardTerminal terminal(script);
    EXPECT_TRUE(CardTerminalExchange(terminal.SlaveName(), "1250").Paid);
    ASSERT_TRUE(terminal.WaitDone());
    EXPECT_TRUE(terminal.RequestMatched()) << terminal.Request().toHex().toStdString();
}

// An empty name, a path that does not exist and a folder all fail without any terminal behind
// them.
TEST_F(CardTerminalDialogue, APortThatIsNotThereFailsAtOnce) {
    QTemporaryDir dir;
    EXPECT_FALSE(CardTerminalExchange(QString(), "1").Paid);
    EXPECT_FALSE(CardTerminalExchange(dir.filePath(QStringLiteral("ttyNone")), "1").Paid);
    EXPECT_FALSE(CardTerminalExchange(dir.path(), "1").Paid);  // not a device
}

// A port whose reads hand out the given answers in turn (nothing once they are used up) and whose writes fail
// from the given one on.
class ScriptedCardPort final : public CardTerminalPort {
public:
    std::vector<QByteArray> Answers;
    std::vector<QByteArray> Written;
    // Writes numbered above FailingWrite return false, but they are still recorded. The default of
    // 99 lets every write in these tests succeed.
    size_t FailingWrite = 99;

    // Each read hands out the next answer, cut to the requested count. The wait argument is
    // ignored.
    QByteArray Read(int count, int) override {
        if (next_ >= Answers.size()) return {};
        return Answers[next_++].left(count);
    }
    bool Write(QByteArrayView bytes, int) override {
        Written.push_back(bytes.toByteArray());
        return Written.size() <= FailingWrite;
    }

private:
    size_t next_ = 0;
};

// The answers follow the dialogue: an ack to the opening, the first response's length then its
// body, an ack to the request, then the second response's length and body.
TEST(CardTerminalPortTest, TheDialogueRunsOverAnyPortAndEndsAtAFailedWrite) {
    ScriptedCardPort port;
    // left(2) keeps only the two length bytes of each frame, because the body is read by its own
    // call.
    port.Answers = {Ack, CardFrame(First).left(2), First, Ack, CardFrame(Second).left(2), Second};
    const CardTerminalResult paid = ::CardTerminalDialogue(port, "1250");
    EXPECT_TRUE(paid.Paid);
    EXPECT_EQ(paid.TransactionId, "TX0001");
    EXPECT_EQ(port.Written, (std::vector<QByteArray>{Opening, Ack, Request1250, Ack}));

    ScriptedCardPort refusing;
    refusing.Answers = port.Answers;
    // The third write is the request. It fails, so the dialogue stops there and sends no ack.
    refusing.FailingWrite = 2;
    const CardTerminalResult failed = ::CardTerminalDialogue(refusing, "1250");
    EXPECT_FALSE(failed.Paid);
    EXPECT_EQ(failed.Failure, "request not written");
    EXPECT_EQ(refusing.Written.size(), 3u);
}

// Read gives back what arrived by the end of its wait even when fewer bytes came. Asked for five
// bytes, it returns the three-byte ack.
TEST(SerialPortTest, ReadReturnsWhatCameOnceItsWaitEnds) {
    CardTerminalScript script;
    script.SilentAt = CardTerminalScript::Silence::FirstResponse;
    FakeCardTerminal terminal(script);
    SerialPort port;
    ASSERT_TRUE(port.Open(terminal.SlaveName())) << port.ErrorString().toStdString();
    EXPECT_EQ(SerialPort::OpenPorts(), 1);
    ASSERT_TRUE(port.Write(Opening, 300));
    EXPECT_EQ(port.Read(5, 300), Ack);  // three of five: the wait ended
    EXPECT_EQ(port.Read(1, 50), QByteArray());
    port.Close();
    EXPECT_EQ(SerialPort::OpenPorts(), 0);
}

}  // namespace
