// The fake registrar checked against hand-written bytes over a bare socket, before the program's link
// is trusted to talk to it.
#include "fakedevice/FakeRegistrar.h"
#include "unit/link/RawClient.h"

#include <gtest/gtest.h>
#include <QStringList>
#include <mutex>

using fakedevice::FakeRegistrar;
using fakedevice::Fault;
using fakedevice::Handshake;
using fakedevice::RequestScan;

namespace {

// Turns spaced hex text into bytes; fromHex skips the spaces.
QByteArray Hex(const char* spaced) {
    return QByteArray::fromHex(spaced);
}

// Request 21h, empty text, SEQ 21h, and the registrar's answer with the fields 010121 and 1200.
const QByteArray DateRequest = Hex("01 24 21 21 05 30 30 36 3B 03 00");
// These are the same bytes the receiver tests decode as the worked reply, so the fake and the
// program agree on one frame.
const QByteArray DateReply =
    Hex("01 3C 21 21 30 30 30 30 3B 30 31 30 31 32 31 3B 31 32 30 30 3B 04 80 80 80 80 80 80 05 30 36 3E 30 03");
// The same request with SEQ 22h, and its answer.
const QByteArray DateRequest22 = Hex("01 24 22 21 05 30 30 36 3C 03 00");
// SEQ is one higher, so each sum grows by one: the request ends in 3Ch and the reply's last
// checksum character becomes 31h.
const QByteArray DateReply22 =
    Hex("01 3C 22 21 30 30 30 30 3B 30 31 30 31 32 31 3B 31 32 30 30 3B 04 80 80 80 80 80 80 05 30 36 3E 31 03");

TEST(FakeFrames, EncodesTheRequestOfTheWorkedExample) {
    EXPECT_EQ(fakedevice::EncodeRequest(0x21, 0x21, ""), DateRequest);
}

TEST(FakeFrames, EncodesTheReplyOfTheWorkedExample) {
    EXPECT_EQ(fakedevice::EncodeReply(0x21, 0x21, "0000", "010121;1200;", fakedevice::DefaultStatus), DateReply);
}

TEST(FakeFrames, ChecksumNibblesAboveNineBecomeColonToQuestionMark) {
    // Each nibble is written as 30h plus its value, so ABCFh gives :;<?.
    EXPECT_EQ(fakedevice::ChecksumChars(0xABCF), QByteArray(":;<?"));
}

TEST(FakeFrames, NextSeqWrapsAfter7E) {
    // NextSeq counts up and wraps 7Eh back to 20h.
    EXPECT_EQ(fakedevice::NextSeq(0x21), 0x22);
    EXPECT_EQ(fakedevice::NextSeq(0x7E), 0x20);
}

// Describes one buffer for ScanRequest: the expected verdict, how many bytes should be consumed
// and, for a frame, whether its checksum holds.
struct ScanCase {
    const char* name;
    QByteArray bytes;
    RequestScan::Result result;
    qsizetype consumed;
    bool checksumOk;
    friend void PrintTo(const ScanCase& c, std::ostream* out) { *out << c.name; }
};

class ScanRequestTest : public ::testing::TestWithParam<ScanCase> {};

// Consumed is how many bytes the caller may drop from the start of the buffer: any junk before a
// frame, and the frame itself.
TEST_P(ScanRequestTest, JudgesTheBufferStart) {
    const ScanCase& c = GetParam();
    const RequestScan scan = fakedevice::ScanRequest(c.bytes);
    EXPECT_EQ(scan.What, c.result);
    EXPECT_EQ(scan.Consumed, c.consumed);
    // ChecksumOk is checked only when the verdict is a frame.
    if (c.result == RequestScan::Result::Frame) {
        EXPECT_EQ(scan.ChecksumOk, c.checksumOk);
    }
}

// Junk ahead of SOH is consumed along with the frame (3 + 11 = 14), and the trailing 00h is
// optional. Half a frame consumes nothing, while junk on its own is dropped. A LEN that disagrees
// with where 05h sits, or that is below 24h, makes the frame Malformed, but it is still consumed
// through its end.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScanRequestTest,
    ::testing::Values(
        ScanCase{"WholeFrame", DateRequest, RequestScan::Result::Frame, 11, true},
        ScanCase{"JunkBefore", Hex("00 41 42") + DateRequest, RequestScan::Result::Frame, 14, true},
        ScanCase{"WithoutTrailingZero", DateRequest.left(10), RequestScan::Result::Frame, 10, true},
        ScanCase{"HalfAFrame", DateRequest.left(6), RequestScan::Result::NeedMore, 0, false},
        ScanCase{"OnlyJunk", Hex("00 41"), RequestScan::Result::NeedMore, 2, false},
        ScanCase{"WrongChecksum", Hex("01 24 21 21 05 30 30 36 3C 03 00"), RequestScan::Result::Frame, 11, false},
        ScanCase{"LengthTooLarge", Hex("01 25 21 21 05 30 30 36 3B 03 00"), RequestScan::Result::Malformed, 11, false},
        ScanCase{"LengthTooSmall", Hex("01 24 21 21 41 05 30 30 37 3C 03 00"), RequestScan::Result::Malformed, 12,
                 false},
        ScanCase{"LengthBelowMinimum", Hex("01 23 21 21 05 30 30 36 3A 03 00"), RequestScan::Result::Malformed, 11,
                 false}),
    [](const auto& info) { return std::string(info.param.name); });

// A fake with the date of the worked example, and a client that has passed the handshake.
class FakeTest : public ::testing::Test {
protected:
    // Each FakeTest starts with the date record under code 21h, holding the fields of the worked
    // reply.
    FakeTest() { fake.Store(0x21, {"010121", "1200"}); }

    // Each caller gets a client whose next bytes are frames. It sends an ID_DEV the fake knows by
    // default and insists on READY.
    std::unique_ptr<RawClient> Attach() {
        auto client = std::make_unique<RawClient>(fake.Port());
        EXPECT_TRUE(client->Connected());
        client->Send("123456789");
        EXPECT_EQ(client->Read(5), QByteArray("READY"));
        return client;
    }

    // The data part of a reply frame, after checking its frame bytes.
    static QByteArray DataOf(const QByteArray& reply) {
        // These checks assume a four-character error code, so ';' sits at index 8 and the data
        // starts at 9.
        EXPECT_EQ(reply.left(1), QByteArray("\x01"));
        EXPECT_EQ(reply.mid(8, 1), QByteArray(";"));
        EXPECT_EQ(reply.right(1), QByteArray("\x03"));
        const qsizetype mark = reply.size() - 13;  // 04h, six status bytes, 05h, four checksum characters, 03h
        // A short answer, such as a lone NAK or nothing at all, has no data part, so an empty
        // array comes back.
        if (mark < 9) return {};
        EXPECT_EQ(reply[mark], '\x04');
        return reply.mid(9, mark - 9);
    }
    QByteArray Exchange(RawClient& client, uint8_t seq, uint8_t code, const QByteArray& text) {
        client.Send(fakedevice::EncodeRequest(seq, code, text));
        // Reads SOH and LEN first; the rest is LEN - 20h + 4 bytes. For example, 3Ch gives 28 + 4
        // = 32 more bytes, 34 in all.
        QByteArray reply = client.Read(2);
        // If fewer than two bytes arrive, as after a silent fault, the partial answer is returned
        // as it is.
        if (reply.size() == 2) reply += client.Read(static_cast<uchar>(reply[1]) - 0x20 + 4);
        return reply;
    }

    FakeRegistrar fake;
};

TEST_F(FakeTest, ListensOnAFreePortOfLoopback) {
    EXPECT_GT(fake.Port(), 0);
    EXPECT_EQ(fake.Host(), QStringLiteral("127.0.0.1"));
}

TEST_F(FakeTest, AnswersTheReadyWordToTheKnownIdDev) {
    auto client = Attach();
    // The client already has READY, but the fake's record is only checked after WaitForHandshakes
    // confirms it.
    ASSERT_TRUE(fake.WaitForHandshakes(1));
    EXPECT_EQ(fake.Handshakes(), std::vector<QByteArray>{"123456789"});
    EXPECT_EQ(fake.Connections(), 1);
}

TEST_F(FakeTest, RefusesAnUnknownIdDevAndPassesNoFrameOn) {
    RawClient client(fake.Port());
    client.Send("987654321");
    // NODEV is the answer to an ID_DEV the fake does not know.
    EXPECT_EQ(client.Read(5), QByteArray("NODEV"));
    client.Send(DateRequest);
    ASSERT_TRUE(fake.WaitForHandshakes(1));
    // After the refusal the fake sends nothing more, and the frame sent afterwards is never
    // recorded as a request.
    client.ShutdownWrite();
    EXPECT_EQ(client.ReadToEnd(), QByteArray());
    EXPECT_EQ(fake.RequestCount(), 0);
}

TEST_F(FakeTest, AcceptsAnyIdDevWhenNoneIsSet) {
    // An empty ID_DEV turns the check off.
    fake.SetIdDev({});
    RawClient client(fake.Port());
    client.Send("000000042");
    EXPECT_EQ(client.Read(5), QByteArray("READY"));
}

struct HandshakeCase {
    const char* name;
    Handshake mode;
    QByteArray answer;
    RawClient::End end;
    friend void PrintTo(const HandshakeCase& c, std::ostream* out) { *out << c.name; }
};

class HandshakeTest : public ::testing::TestWithParam<HandshakeCase> {};

TEST_P(HandshakeTest, AnswersAsTheModeSays) {
    const HandshakeCase& c = GetParam();
    FakeRegistrar fake;
    fake.SetHandshake(c.mode, 20);
    RawClient client(fake.Port());
    client.Send("123456789");
    ASSERT_TRUE(fake.WaitForHandshakes(1));
    const QByteArray answer = client.Read(c.answer.size());
    // Shutting the write side lets ReadToEnd finish when the fake ends the connection. LastEnd
    // then tells a close from a reset, and only Reset mode ends with a reset.
    client.ShutdownWrite();
    EXPECT_EQ(answer + client.ReadToEnd(), c.answer);
    EXPECT_EQ(client.LastEnd(), c.end);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, HandshakeTest,
    ::testing::Values(HandshakeCase{"Ready", Handshake::Ready, "READY", RawClient::End::Closed},
                      HandshakeCase{"Silent", Handshake::Silent, "", RawClient::End::Closed},
                      HandshakeCase{"WrongWord", Handshake::WrongWord, "REDAY", RawClient::End::Closed},
                      HandshakeCase{"WordWithLineEnd", Handshake::WordWithLineEnd, "READY\r\n", RawClient::End::Closed},
                      HandshakeCase{"LateWord", Handshake::LateWord, "READY", RawClient::End::Closed},
                      HandshakeCase{"Close", Handshake::Close, "", RawClient::End::Closed},
                      HandshakeCase{"Reset", Handshake::Reset, "", RawClient::End::Reset}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FakeTest, AnswersTheWorkedExampleByteForByte) {
    auto client = Attach();
    client->Send(DateRequest);
    // The answer must match the worked reply byte for byte.
    EXPECT_EQ(client->Read(DateReply.size()), DateReply);
    ASSERT_EQ(fake.RequestCount(), 1);
    // The fake records the raw request, its SEQ and whether it was accepted.
    const fakedevice::ReceivedFrame frame = fake.Requests()[0];
    EXPECT_EQ(frame.Raw, DateRequest);
    EXPECT_EQ(frame.Seq, 0x21);
    EXPECT_TRUE(frame.Accepted);
    EXPECT_EQ(fake.LastRequest(), fakedevice::Request(0x21, ""));
}

TEST_F(FakeTest, TakesAFrameThatArrivesInPieces) {
    auto client = Attach();
    // The first four bytes end just after CMD, so the fake must hold them until the rest arrives.
    client->Send(DateRequest.left(4));
    ASSERT_TRUE(fake.WaitForHandshakes(1));
    client->Send(DateRequest.mid(4));
    EXPECT_EQ(client->Read(DateReply.size()), DateReply);
}

TEST_F(FakeTest, AnswersNakToABadChecksumOrLength) {
    auto client = Attach();
    // The last checksum character, 3Ch, is one too high, so the fake answers NAK (15h).
    client->Send(Hex("01 24 21 21 05 30 30 36 3C 03 00"));
    EXPECT_EQ(client->Read(1), QByteArray("\x15"));
    // LEN 25h claims one text byte that is not there.
    client->Send(Hex("01 25 21 21 05 30 30 36 3B 03 00"));
    EXPECT_EQ(client->Read(1), QByteArray("\x15"));
    // A good request after the two NAKs is answered normally; it carries SEQ 22h.
    client->Send(DateRequest22);
    EXPECT_EQ(client->Read(DateReply22.size()), DateReply22);
    const auto frames = fake.Requests();
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_FALSE(frames[0].Accepted);
    // A refused frame is still decoded and recorded.
    EXPECT_EQ(frames[0].Req, fakedevice::Request(0x21, ""));
    EXPECT_FALSE(frames[1].Accepted);
    EXPECT_TRUE(frames[2].Accepted);
}

TEST_F(FakeTest, AFaultWaitsForAnAcceptedRequest) {
    // The bad-checksum request gets the fake's own NAK, and the fault stays pending for an
    // accepted request.
    fake.AddFault(Fault::Nak());
    auto client = Attach();
    client->Send(Hex("01 24 21 21 05 30 30 36 3C 03 00"));
    EXPECT_EQ(client->Read(1), QByteArray("\x15"));
    EXPECT_EQ(fake.PendingFaults(), 1);
}

struct PairCase {
    const char* name;
    int setCode;
    QByteArray setText;
    int readCode;
    QByteArray readText;
    QByteArray data;
    friend void PrintTo(const PairCase& c, std::ostream* out) { *out << c.name; }
};

// Adds a parameter to the fixture, so each pair runs on a fresh fake that already holds the date
// record.
class StatePairTest : public FakeTest, public ::testing::WithParamInterface<PairCase> {};

TEST_P(StatePairTest, TheReadReportsWhatTheSetStored) {
    const PairCase& c = GetParam();
    auto client = Attach();
    // A set command answers with an empty data part, and the read that follows returns what was
    // stored.
    EXPECT_EQ(DataOf(Exchange(*client, 0x21, static_cast<uint8_t>(c.setCode), c.setText)), QByteArray());
    EXPECT_EQ(DataOf(Exchange(*client, 0x22, static_cast<uint8_t>(c.readCode), c.readText)), c.data);
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, StatePairTest,
    ::testing::Values(PairCase{"DateTime", 0x20, "482917;251223;1745;", 0x21, "482917;", "251223;1745;"},
                      PairCase{"HeaderLine", 0x22, "482917;3;HELLO;1;", 0x23, "482917;3;", "HELLO;1;"},
                      PairCase{"OtherHeaderLine", 0x22, "482917;3;HELLO;1;", 0x23, "482917;4;", ";0;"},
                      PairCase{"Parameters", 0x27, "482917;9600;3;FF0B;7B;1F;02;32;", 0x28, "482917;",
                               "9600;3;FF0B;7B;1F;02;32;"},
                      PairCase{"ParametersKeepTheRate", 0x27, "482917;0;1;0000;40;0A;0A;20;", 0x28, "482917;",
                               "115200;1;0000;40;0A;0A;20;"},
                      PairCase{"PaymentForm", 0x2D, "482917;2;0F;CARD;", 0x2E, "482917;2;", "0F;CARD;"},
                      PairCase{"Operator", 0x2F, "482917;5;1111;ANNA;", 0x30, "482917;5;", "0;ANNA;"},
                      PairCase{"Reminder", 0x35, "111111;222222;010125;30;0F;", 0x36, "222222;", "010125;30;0F;"},
                      PairCase{"FactoryNumber", 0x41, "482917;AB12345678;", 0x42, "482917;", "AB12345678;"},
                      PairCase{"FiscalNumber", 0x43, "482917;1234567890;", 0x44, "482917;", "1234567890;"},
                      PairCase{"TaxIdNumber", 0x45, "482917;111;222;", 0x46, "482917;", "111;222;"},
                      PairCase{"TaxGroup", 0x47, "482917;2;01;20.00;VAT;-1;", 0x48, "482917;2;", "01;20.00;VAT;-1;"},
                      PairCase{"DecimalPoint", 0x49, "482917;3;", 0x4A, "482917;", "3;"},
                      PairCase{"IdDevFromMemory", 0x4B, "482917;555666777;", 0x4C, "482917;", "555666777;"},
                      PairCase{"IdDevFromCard", 0x4B, "482917;555666777;", 0x4D, "482917;", "555666777;"},
                      PairCase{"ServiceCounter", 0x88, "482917;20;7;", 0x89, "482917;20;", "7;"},
                      PairCase{"OtherServiceCounter", 0x88, "482917;20;7;", 0x89, "482917;21;", "0;"}),
    [](const auto& info) { return std::string(info.param.name); });

// These are the option and parameter records the fake starts with.
TEST_F(FakeTest, IdentifiesItselfWithTheOptionsFields) {
    auto client = Attach();
    EXPECT_EQ(DataOf(Exchange(*client, 0x21, 0x80, "482917;")),
              QByteArray("FAKE-01;3.01;ZZ00000001;0;0;0;96;384;42;8;10;"));
    EXPECT_EQ(DataOf(Exchange(*client, 0x22, 0x28, "482917;")), QByteArray("115200;0;0000;00;0A;0A;32;"));
}

TEST(FakeOptionsTest, NarrowTapeSetsBit40OfTheOptionByte) {
    fakedevice::FakeOptions options;
    options.NarrowTape = true;
    options.Model = "Модель";
    FakeRegistrar fake(options);
    // Field 3 of the 28h record is the option byte, which becomes 40h with narrow tape. The model
    // text is stored as its CP1251 bytes.
    EXPECT_EQ(fake.Stored(0x28)[3], QByteArray("40"));
    EXPECT_EQ(fake.Stored(0x80)[0], Hex("CC EE E4 E5 EB FC"));
}

TEST_F(FakeTest, StoreFieldChangesOneFieldOfARecord) {
    // StoreField replaces one field and leaves the others as they are.
    fake.StoreField(0x80, 0, "KSM-20L");
    // With a key, the field goes into the record under that key, which grows with empty fields up
    // to index 2.
    fake.StoreField(0x89, 2, "x", "20");
    auto client = Attach();
    EXPECT_EQ(DataOf(Exchange(*client, 0x21, 0x80, "482917;")),
              QByteArray("KSM-20L;3.01;ZZ00000001;0;0;0;96;384;42;8;10;"));
    EXPECT_EQ(fake.Stored(0x89, "20"), (std::vector<QByteArray>{"", "", "x"}));
}

TEST_F(FakeTest, AnyOtherCommandAnswersSuccessWithoutFields) {
    auto client = Attach();
    // A command with no record gets error code 0000, no data and the default status bytes.
    EXPECT_EQ(Exchange(*client, 0x21, 0x61, "482917;TEXT;"),
              fakedevice::EncodeReply(0x21, 0x61, "0000", "", fakedevice::DefaultStatus));
}

TEST_F(FakeTest, RepliesOnceThenAlwaysThenByItself) {
    // ReplyOnce is used first even though Reply was set before it. After that Reply holds until
    // ClearReplies hands the answer back to the fake's own record, which gives 2;.
    fake.Reply(0x4A, "0000", {"1"});
    fake.ReplyOnce(0x4A, "0101", {"9", "x"});
    auto client = Attach();
    EXPECT_EQ(Exchange(*client, 0x21, 0x4A, "482917;"),
              fakedevice::EncodeReply(0x21, 0x4A, "0101", "9;x;", fakedevice::DefaultStatus));
    EXPECT_EQ(DataOf(Exchange(*client, 0x22, 0x4A, "482917;")), QByteArray("1;"));
    fake.ClearReplies();
    EXPECT_EQ(DataOf(Exchange(*client, 0x23, 0x4A, "482917;")), QByteArray("2;"));
}

TEST_F(FakeTest, SendsTheSetStatusBytesAndErrorCode) {
    // The status bytes go out exactly as set.
    fake.SetStatusBytes({0xA1, 0x80, 0x80, 0x80, 0x80, 0x81});
    fake.SetErrorCode("0102");
    auto client = Attach();
    EXPECT_EQ(Exchange(*client, 0x21, 0x61, "482917;"),
              fakedevice::EncodeReply(0x21, 0x61, "0102", "", {0xA1, 0x80, 0x80, 0x80, 0x80, 0x81}));
}

TEST_F(FakeTest, CyrillicTextsGoOutInCodePage1251) {
    // The reply text goes out in CP1251, and a request text in CP1251 is recorded decoded.
    fake.Reply(0x30, "0000", {"0", "Жук"});
    auto client = Attach();
    EXPECT_EQ(DataOf(Exchange(*client, 0x21, 0x30, "482917;1;")), Hex("30 3B C6 F3 EA 3B"));
    client->Send(fakedevice::EncodeRequest(0x22, 0x81, Hex("C6 F3 EA")));
    // The wait makes sure the fake has taken the second request before LastRequest is read.
    ASSERT_TRUE(fake.WaitForRequests(2));
    EXPECT_EQ(fake.LastRequest(), fakedevice::Request(0x81, "Жук"));
}

struct FaultCase {
    const char* name;
    Fault fault;
    QByteArray answer;  // what the client reads for the request with SEQ 21h
    friend void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.name; }
};

class FaultTest : public FakeTest, public ::testing::WithParamInterface<FaultCase> {};

// Each fault changes the answer to one request only: the next request gets its plain answer right after it.
TEST_P(FaultTest, ChangesTheAnswerToOneRequest) {
    const FaultCase& c = GetParam();
    fake.AddFault(c.fault);
    auto client = Attach();
    client->Send(DateRequest);
    // Reading exactly the answer's length keeps it apart from the next reply; for Silence nothing
    // is read.
    const QByteArray first = client->Read(c.answer.size());
    client->Send(DateRequest22);
    // Joining both reads means any extra byte the fault left behind shows up as a mismatch.
    EXPECT_EQ(first + client->Read(DateReply22.size()), c.answer + DateReply22);
    EXPECT_EQ(fake.PendingFaults(), 0);
}

// Error sends an empty data part (LEN 30h) with the given code, and BadChecksum raises the last
// checksum character by one. EarlyEtx puts 03h inside the data. TrailingFrame and WrongSeq send a
// frame with another SEQ, 22h or 20h, after or instead of the right reply. Split, Syn and Junk
// keep the reply's bytes but change how they arrive or what comes before them.
INSTANTIATE_TEST_SUITE_P(
    Faults, FaultTest,
    ::testing::Values(
        FaultCase{"Error", Fault::Error("0102"),
                  Hex("01 30 21 21 30 31 30 32 3B 04 80 80 80 80 80 80 05 30 34 37 39 03")},
        FaultCase{"Silence", Fault::Silence(), ""}, FaultCase{"Split", Fault::Split(10, {3, 20}), DateReply},
        FaultCase{"SplitInTheMiddle", Fault::Split(10), DateReply},
        FaultCase{"Syn", Fault::Syn(2), Hex("16 16") + DateReply},
        FaultCase{"Junk", Fault::Junk("xyz"), "xyz" + DateReply},
        FaultCase{"BadChecksum", Fault::BadChecksum(),
                  Hex("01 3C 21 21 30 30 30 30 3B 30 31 30 31 32 31 3B 31 32 30 30 3B 04 80 80 80 80 80 80 05 30 "
                      "36 3E 31 03")},
        FaultCase{"EarlyEtx", Fault::EarlyEtx(), Hex("01 3C 21 21 30 30 30 30 3B 30 31 30 31 32 31 03")},
        FaultCase{"Nak", Fault::Nak(), Hex("15")},
        FaultCase{"TrailingFrame", Fault::TrailingFrame(),
                  DateReply + Hex("01 36 22 21 30 30 30 30 3B 53 54 41 4C 45 3B 04 80 80 80 80 80 80 05 30 36 33 31 "
                                  "03")},
        FaultCase{"TrailingFrameLater", Fault::TrailingFrame(10),
                  DateReply + Hex("01 36 22 21 30 30 30 30 3B 53 54 41 4C 45 3B 04 80 80 80 80 80 80 05 30 36 33 31 "
                                  "03")},
        FaultCase{"WrongSeq", Fault::WrongSeq(),
                  Hex("01 36 20 21 30 30 30 30 3B 57 52 4F 4E 47 3B 04 80 80 80 80 80 80 05 30 36 34 33 03")},
        FaultCase{
            "WrongSeqThenRight", Fault::WrongSeq(true),
            Hex("01 36 20 21 30 30 30 30 3B 57 52 4F 4E 47 3B 04 80 80 80 80 80 80 05 30 36 34 33 03") + DateReply}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FakeTest, CloseEndsTheConnectionAndANewOneIsServed) {
    // Script queues faults; Close drops the connection instead of answering.
    fake.Script({Fault::Close()});
    {
        auto client = Attach();
        client->Send(DateRequest);
        // The closed client sees no reply bytes at all.
        EXPECT_EQ(client->ReadToEnd(), QByteArray());
        EXPECT_EQ(client->LastEnd(), RawClient::End::Closed);
    }
    // The second connection must pass its own handshake and is answered normally, so the fake
    // counts two connections and two handshakes.
    auto again = Attach();
    again->Send(DateRequest);
    EXPECT_EQ(again->Read(DateReply.size()), DateReply);
    EXPECT_EQ(fake.Handshakes().size(), 2u);
    EXPECT_EQ(fake.Connections(), 2);
}

TEST_F(FakeTest, ResetEndsTheConnectionWithAReset) {
    // Reset makes the client see a reset instead of a close.
    fake.Script({Fault::Reset()});
    auto client = Attach();
    client->Send(DateRequest);
    EXPECT_EQ(client->ReadToEnd(), QByteArray());
    EXPECT_EQ(client->LastEnd(), RawClient::End::Reset);
}

TEST_F(FakeTest, ScriptedFaultsAreTakenInOrder) {
    // Faults are taken one per accepted request, in the order given.
    fake.Script({Fault::Nak(), Fault::Error("0102")});
    EXPECT_EQ(fake.PendingFaults(), 2);
    auto client = Attach();
    client->Send(DateRequest);
    EXPECT_EQ(client->Read(1), QByteArray("\x15"));
    EXPECT_EQ(fake.PendingFaults(), 1);
    // The Error fault answers the second request with 0102 and no data.
    EXPECT_EQ(Exchange(*client, 0x22, 0x21, ""),
              fakedevice::EncodeReply(0x22, 0x21, "0102", "", fakedevice::DefaultStatus));
}

TEST_F(FakeTest, AFaultOnTheNthRequestLetsTheOnesBeforeItPass) {
    std::mutex seenMutex;
    std::vector<int> seen;
    // The hook gets the running request count and the request. The lock guards seen because the
    // hook runs inside the fake.
    fake.SetRequestHook([&](int count, const fakedevice::Request& request) {
        std::lock_guard lock(seenMutex);
        seen.push_back(count * 0x100 + request.Code);
    });
    // CloseAfter on request 2 lets the first request pass, sends the second one's answer, then
    // closes.
    fake.FaultOnRequest(2, Fault::CloseAfter());
    auto client = Attach();
    EXPECT_EQ(Exchange(*client, 0x21, 0x21, ""), DateReply);
    EXPECT_EQ(Exchange(*client, 0x22, 0x21, ""), DateReply22);
    // The answer went out whole; then the link dropped.
    EXPECT_EQ(client->ReadToEnd(), QByteArray());
    EXPECT_EQ(client->LastEnd(), RawClient::End::Closed);
    EXPECT_EQ(fake.PendingFaults(), 0);
    fake.SetRequestHook({});
    std::lock_guard lock(seenMutex);
    // Each entry is the count times 100h plus the code, so 121h and 221h are code 21h as requests
    // 1 and 2.
    EXPECT_EQ(seen, (std::vector<int>{0x121, 0x221}));
}

TEST_F(FakeTest, CountsAnswersAndWaitsForRequests) {
    // Before any client connects, the wait with 0 fails.
    EXPECT_FALSE(fake.WaitForRequests(1, 0));
    auto client = Attach();
    client->Send(DateRequest);
    EXPECT_TRUE(fake.WaitForRequests(1));
    EXPECT_TRUE(fake.WaitForAnswers(1));
    EXPECT_EQ(fake.Answers(), 1);
    // ClearRecord empties the request record, after which LastRequest equals a default Request.
    fake.ClearRecord();
    EXPECT_EQ(fake.RequestCount(), 0);
    EXPECT_EQ(fake.LastRequest(), fakedevice::Request());
}

TEST_F(FakeTest, TracesWhatItReceives) {
    std::mutex linesMutex;
    QStringList lines;
    // The trace is unset before the lines are read, and the lock guards lines against calls from
    // the fake.
    fake.SetTrace([&](const QString& line) {
        std::lock_guard lock(linesMutex);
        lines << line;
    });
    auto client = Attach();
    client->Send(DateRequest);
    client->Read(DateReply.size());
    fake.SetTrace({});
    std::lock_guard lock(linesMutex);
    // The trace names the ID_DEV and whether it is known, then each request by SEQ, CMD and text.
    EXPECT_TRUE(lines.contains(QStringLiteral("ID_DEV 123456789 (known)"))) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("request SEQ 21 CMD 21 \"\""))) << lines.join('\n').toStdString();
}

}  // namespace
