// The program's exchange over a real socket against the fake registrar, through every fault the fake can
// script. The fake runs on its own thread: the exchange blocks the thread that calls it.
#include "device/DeviceApi.h"
#include "device/Exchange.h"
#include "device/ExchangeLog.h"
#include "device/Handshake.h"
#include "fakedevice/FakeRegistrar.h"
#include "platform/Clock.h"
#include "platform/Socket.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <string>
#include <vector>

using fakedevice::FakeRegistrar;
using fakedevice::Fault;
using fakedevice::Handshake;
using fakedevice::Request;

// Texts in failure messages as text rather than as code units.
[[maybe_unused]] static void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

// QByteArray::fromHex skips characters that are not hex digits, so byte lists can be written with
// spaces between the bytes.
QByteArray Hex(const char* spaced) {
    return QByteArray::fromHex(spaced);
}

// Identifier sent in every handshake; the fake records it, and the reconnect tests compare the
// fake's second recorded handshake with it.
constexpr char IdDev[] = "123456789";

// 5 March 2021, 9:07:03: the log's fields of one and two digits.
LocalTime FixedTime() {
    // The log tests expect this time as " 5-03-2021  9:07:03": day and hour padded with a space,
    // month, minute and second padded with a zero.
    return LocalTime{2021, 3, 5, 9, 7, 3};
}

// Each test starts with a fresh fake and a socket that is already connected and handshaken. The
// link state is reset on both sides of the test, so sequence counters and the last command do not
// leak from one test into the next.
class LoopbackTest : public ::testing::Test {
protected:
    // The order matters. State is reset first, timings are saved before they change, and the clock
    // is hooked before any log entry can be written. The link is set only after the handshake
    // succeeded.
    void SetUp() override {
        ResetDeviceLinkState();
        // The whole timing set is saved so TearDown can put it back; otherwise the shortened waits
        // would carry over into unrelated tests.
        savedTimings_ = Timings();
        // Short slices keep a missing reply cheap; a reply that comes ends the wait at once whatever the slice.
        Timings().WaitSliceMs = 100;
        Timings().WaitsPerSeries = 5;
        Timings().ReplySeries = 2;
        Timings().HandshakeSeries = 2;
        Timings().StreamTimeoutMs = 5000;
        SetClockHooks(ClockHooks{FixedTime, {}, {}});
        // Command 0x21 answers with these fields. The first-request, record and fault tests all
        // expect "010121" and "1200" from it.
        fake.Store(0x21, {"010121", "1200"});

        socket.Host = QStringLiteral("127.0.0.1");
        socket.Port = fake.Port();
        socket.Open();
        // A fatal assertion here skips the test body, so no test runs against a fake it could not
        // reach.
        ASSERT_TRUE(socket.Active());
        // The handshake answer must equal ReadyWord byte for byte, as the handshake tests require.
        ASSERT_EQ(RunIdDevHandshake(socket, IdDev, Timings().HandshakeSeries).Answer, QByteArray(ReadyWord));
        // The two lambdas give the host and IdDev that a reconnection uses. The reset and close
        // tests check that the second handshake carries IdDev.
        SetDeviceLink(
            DeviceLink{&socket, [] { return QStringLiteral("127.0.0.1"); }, [] { return QString::fromLatin1(IdDev); }});
    }

    void TearDown() override {
        // The link is cleared first so it no longer holds a pointer to this fixture's socket,
        // which is destroyed with the fixture.
        SetDeviceLink({});
        socket.Close();
        ResetClockHooks();
        Timings() = savedTimings_;
        // A second reset leaves no last command or sequence counter for the next test.
        ResetDeviceLinkState();
    }

    // The command whose plain answer tells whether the link still works: field 0 is "2".
    void ExpectLinkWorks() {
        // Field 0 of the 0x4A answer reads "2" only while no 0x49 set has run. A test that sets
        // the value (SetThenReadThroughTheLink reads back 3) cannot use this check afterwards.
        const DeviceReply* reply = SendCommand(0x4A, "482917;");
        EXPECT_EQ(reply->StatusFlags, 0u);
        EXPECT_EQ(ErrorCodeOf(reply), QStringLiteral("0000"));
        EXPECT_EQ(FieldText(reply, 0), QStringLiteral("2"));
        // Checking the request the fake last saw shows this answer came from this exchange and not
        // from a stale reply.
        EXPECT_EQ(fake.LastRequest(), Request(0x4A, "482917;"));
    }

    FakeRegistrar fake;
    TClientSocket socket;

private:
    LinkTimings savedTimings_;
};

TEST_F(LoopbackTest, FirstRequestIsTheWorkedExampleFrame) {
    // Even an empty text makes a frame. The raw bytes are compared whole, so any change in
    // framing, sequence byte or checksum fails here.
    SendCommand(0x21, "");
    ASSERT_EQ(fake.RequestCount(), 1);
    EXPECT_EQ(fake.Requests()[0].Raw, Hex("01 24 21 21 05 30 30 36 3B 03 00"));
}

TEST_F(LoopbackTest, ReplyFillsTheRecord) {
    const DeviceReply* reply = SendCommand(0x21, "482917;");
    // Every exchange fills the same shared record, so a pointer kept from an earlier call sees the
    // later exchange's contents.
    ASSERT_EQ(reply, &TheDeviceReply());
    EXPECT_EQ(reply->StatusFlags, 0u);
    EXPECT_EQ(ErrorCodeOf(reply), QStringLiteral("0000"));
    EXPECT_EQ(reply->FieldCount, 2);
    EXPECT_EQ(FieldText(reply, 0), QStringLiteral("010121"));
    EXPECT_EQ(FieldText(reply, 1), QStringLiteral("1200"));
    // An index past FieldCount gives an empty string rather than failing.
    EXPECT_EQ(FieldText(reply, 2), QString());
    EXPECT_EQ(reply->SentCommandCode, 0x21);
    EXPECT_EQ(fake.LastRequest(), Request(0x21, "482917;"));
}

TEST_F(LoopbackTest, StatusBytesBecomeStatusFlags) {
    // The first status byte 0xA1 is stored as 0x21 in StatusBytes[0]. The whole six-byte set is
    // expected to map to bits 0 and 27 of StatusFlags.
    fake.SetStatusBytes({0xA1, 0x80, 0x80, 0x80, 0x80, 0x80});
    const DeviceReply* reply = SendCommand(0x80, "482917;");
    EXPECT_EQ(reply->StatusFlags, (1u << 0) | (1u << 27));
    EXPECT_EQ(reply->StatusBytes[0], 0x21);
}

TEST_F(LoopbackTest, ErrorCodeAndCyrillicFieldsArrive) {
    // The fake answers 0x30 with error code 0102. The Cyrillic field checks that the text is
    // decoded back to the same letters.
    fake.Reply(0x30, "0102", {"0", "Жук"});
    const DeviceReply* reply = SendCommand(0x30, "482917;1;");
    EXPECT_EQ(ErrorCodeOf(reply), QStringLiteral("0102"));
    EXPECT_EQ(FieldText(reply, 1), QStringLiteral("Жук"));
}

TEST_F(LoopbackTest, SetThenReadThroughTheLink) {
    // The value set by 0x49 is kept by the fake and read back by 0x4A over the same link.
    SendCommand(0x49, "482917;3;");
    EXPECT_EQ(FieldText(SendCommand(0x4A, "482917;"), 0), QStringLiteral("3"));
}

// One row per fault the fake can script, with what the faulted exchange must report.
struct FaultCase {
    const char* name;
    Fault fault;
    uint32_t flags;      // StatusFlags of the faulted exchange
    const char* error;   // its ErrorCode
    const char* field0;  // its field 0; null where the content is not defined
    // Names the case in failure messages instead of dumping its bytes.
    friend void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.name; }
};

// Each fault case gets the same connected and handshaken setup as the plain tests.
class LoopbackFaultTest : public LoopbackTest, public ::testing::WithParamInterface<FaultCase> {};

// The faulted exchange reports what the fault makes of it; the exchange after it is not disturbed.
TEST_P(LoopbackFaultTest, ReportsTheFaultAndRecovers) {
    const FaultCase& c = GetParam();
    fake.AddFault(c.fault);
    const DeviceReply* reply = SendCommand(0x21, "482917;");
    EXPECT_EQ(reply->StatusFlags, c.flags);
    // With NoReply set nothing filled the error code or fields, so they are not checked. A Nak row
    // is not NoReply, so its empty error code and empty field 0 are compared.
    if ((c.flags & NoReply) == 0) {
        EXPECT_EQ(ErrorCodeOf(reply), QString::fromLatin1(c.error));
        // A null field0 skips the field check (EarlyEtx). An empty string, as in the ErrorCode
        // row, expects field 0 to be empty.
        if (c.field0 != nullptr) {
            EXPECT_EQ(FieldText(reply, 0), QString::fromLatin1(c.field0));
        }
    }
    // ChecksumError must be 1 exactly when the row expects the ChecksumMismatch flag, and 0
    // otherwise.
    EXPECT_EQ(reply->ChecksumError, (c.flags & ChecksumMismatch) != 0 ? 1 : 0);
    // A frame sent later by the fake must be on the socket before the next request goes out.
    ASSERT_TRUE(fake.WaitForAnswers(c.fault.What == Fault::Kind::TrailingFrame ? 2 : 0));
    ExpectLinkWorks();
    // Recovery must come without reconnecting: the only handshake is the one from SetUp.
    EXPECT_EQ(fake.Handshakes().size(), 1u);
}

// WrongSeq alone leaves the exchange with no reply, because the frame with the wrong sequence byte
// is not taken. WrongSeq(true) then sends the real answer, which is read normally. EarlyEtx
// reports a checksum mismatch and leaves field 0 undefined.
INSTANTIATE_TEST_SUITE_P(
    Faults, LoopbackFaultTest,
    ::testing::Values(FaultCase{"ErrorCode", Fault::Error("0102"), 0, "0102", ""},
                      FaultCase{"Silence", Fault::Silence(), NoReply, "", ""},
                      FaultCase{"SplitReplyIsReadWhole", Fault::Split(30, {3, 12, 20}), 0, "0000", "010121"},
                      FaultCase{"SplitInTheMiddle", Fault::Split(30), 0, "0000", "010121"},
                      FaultCase{"SynBeforeTheFrame", Fault::Syn(3), 0, "0000", "010121"},
                      FaultCase{"JunkBeforeTheFrame", Fault::Junk("xyz\x02"), 0, "0000", "010121"},
                      FaultCase{"BadChecksum", Fault::BadChecksum(), ChecksumMismatch, "0000", "010121"},
                      FaultCase{"EarlyEtx", Fault::EarlyEtx(), ChecksumMismatch, "0000", nullptr},
                      FaultCase{"Nak", Fault::Nak(), NakReceived, "", ""},
                      FaultCase{"TrailingFrameInTheSameRead", Fault::TrailingFrame(), 0, "0000", "010121"},
                      FaultCase{"StaleFrameLeftOnTheSocket", Fault::TrailingFrame(30), 0, "0000", "010121"},
                      FaultCase{"WrongSeqIsNotTaken", Fault::WrongSeq(), NoReply, "", ""},
                      FaultCase{"WrongSeqThenTheAnswer", Fault::WrongSeq(true), 0, "0000", "010121"}),
    [](const auto& info) { return std::string(info.param.name); });

// With two SYN bytes before the frame, the raw copy must begin at the frame's 0x01 byte and hold
// no 0x16 byte.
TEST_F(LoopbackTest, SynBytesStayOutOfRawReceived) {
    fake.AddFault(Fault::Syn(2));
    const DeviceReply* reply = SendCommand(0x21, "482917;");
    const QByteArray raw(reply->RawReceived, reply->RawReceivedLength);
    EXPECT_FALSE(raw.contains('\x16'));
    EXPECT_TRUE(raw.startsWith('\x01'));
}

// After silence the record is emptied, so FieldCount is 0 and IsNoReply holds instead of an old
// error code passing for success.
TEST_F(LoopbackTest, ErrorCodeOfAMissingReplyIsNotTakenForSuccess) {
    fake.AddFault(Fault::Silence());
    const DeviceReply* reply = SendCommand(0x21, "482917;");
    EXPECT_TRUE(IsNoReply(reply));
    EXPECT_EQ(reply->FieldCount, 0);
}

// The first exchange leaves a good reply in the shared record. The reset exchange must not report
// that reply, and it must reconnect with a second handshake carrying IdDev.
TEST_F(LoopbackTest, ResetConnectionReconnectsAndReportsNoReply) {
    ExpectLinkWorks();
    fake.AddFault(Fault::Reset());
    const DeviceReply* reply = SendCommand(0x21, "482917;");
    EXPECT_TRUE(IsNoReply(reply)) << "the previous exchange's good reply must not pass for this one";
    EXPECT_EQ(reply->FieldCount, 0);
    ASSERT_TRUE(fake.WaitForHandshakes(2));
    EXPECT_EQ(fake.Handshakes()[1], QByteArray(IdDev));
    // After the reconnection there is nothing to repeat, so RepeatLastCommand gives null.
    EXPECT_EQ(RepeatLastCommand(0), nullptr);
    ExpectLinkWorks();
}

// The close is seen at the latest by the next request. Up to two more sends, each reporting no
// reply, are allowed before the second handshake must have been recorded.
TEST_F(LoopbackTest, ClosedConnectionReconnectsAndReportsNoReply) {
    ExpectLinkWorks();
    fake.AddFault(Fault::Close());
    EXPECT_TRUE(IsNoReply(SendCommand(0x21, "482917;")));
    // The close shows as a read of nothing; the latest at the next request the link finds it broken.
    for (int i = 0; i < 2 && fake.Handshakes().size() < 2; ++i)
        EXPECT_TRUE(IsNoReply(SendCommand(0x21, "482917;")));
    ASSERT_EQ(fake.Handshakes().size(), 2u);
    EXPECT_EQ(fake.Handshakes()[1], QByteArray(IdDev));
    ExpectLinkWorks();
}

// Delivery is true for an answered exchange and for one the fake met with silence. It is false
// when the link was found dead and reconnected, when the text was too long to frame, and when the
// socket was closed.
TEST_F(LoopbackTest, AnExchangeSaysWhetherItsRequestWasDelivered) {
    SendCommand(0x21, "482917;");
    EXPECT_TRUE(LastRequestDelivered());
    // A registrar that stays silent was still given the request.
    fake.AddFault(Fault::Silence());
    SendCommand(0x21, "482917;");
    EXPECT_TRUE(LastRequestDelivered());
    // The link drops after an answer: the next exchange finds it dead and reconnects instead of sending.
    fake.AddFault(Fault::CloseAfter());
    SendCommand(0x21, "482917;");
    EXPECT_TRUE(LastRequestDelivered());
    EXPECT_TRUE(IsNoReply(SendCommand(0x21, "482917;")));
    EXPECT_FALSE(LastRequestDelivered());
    // The test waits for the reconnection before the next send, so that send is judged on the new
    // link.
    ASSERT_TRUE(fake.WaitForHandshakes(2));
    SendCommand(0x21, QByteArray(220, 'x'));  // too long for a frame: refused before sending
    EXPECT_FALSE(LastRequestDelivered());
    socket.Close();
    SendCommand(0x21, "482917;");
    EXPECT_FALSE(LastRequestDelivered());
}

TEST_F(LoopbackTest, InactiveSocketSendsNothing) {
    // With the socket closed, nothing reaches the fake and the fake's request count stays at 0.
    socket.Close();
    EXPECT_TRUE(IsNoReply(SendCommand(0x21, "482917;")));
    EXPECT_EQ(fake.RequestCount(), 0);
}

// Repeat 0 sends the previous frame byte for byte, sequence byte 0x21 included. LastApiReply
// points at the same shared record that the call returns.
TEST_F(LoopbackTest, RepeatWithTheSameSequenceByte) {
    SendCommand(0x4A, "482917;");
    const DeviceReply* reply = RepeatLastCommand(0);
    EXPECT_EQ(reply, &TheDeviceReply());
    EXPECT_EQ(LastApiReply, &TheDeviceReply());
    const auto frames = fake.Requests();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[1].Raw, frames[0].Raw);
    EXPECT_EQ(frames[1].Seq, 0x21);
    EXPECT_EQ(FieldText(reply, 0), QStringLiteral("2"));
}

// Repeat 1 sends the same command and text with the sequence byte moved on to 0x22.
TEST_F(LoopbackTest, RepeatWithTheNextSequenceByte) {
    SendCommand(0x4A, "482917;");
    RepeatLastCommand(1);
    const auto frames = fake.Requests();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[1].Seq, 0x22);
    EXPECT_EQ(frames[1].Req, Request(0x4A, "482917;"));
}

// Before any exchange there is no last command, so the call gives null and sends nothing.
TEST_F(LoopbackTest, NothingToRepeatBeforeTheFirstExchange) {
    EXPECT_EQ(RepeatLastCommand(0), nullptr);
    EXPECT_EQ(fake.RequestCount(), 0);
}

// The expectations fit seq = 0x20 + (counter mod 95), with an 8-bit counter that is 1 for the
// first frame. For example, the 256th frame has counter 0 (256 mod 256), giving 0x20. Counter 255
// gives 255 mod 95 = 65, which is 0x61.
TEST_F(LoopbackTest, SequenceByteWrapsAsTheCounterDoes) {
    for (int i = 0; i < 257; ++i)
        SendCommand(0x4A, "482917;");
    const auto frames = fake.Requests();
    ASSERT_EQ(frames.size(), 257u);
    EXPECT_EQ(frames[0].Seq, 0x21);
    EXPECT_EQ(frames[93].Seq, 0x7E);   // counter 94
    EXPECT_EQ(frames[94].Seq, 0x20);   // counter 95
    EXPECT_EQ(frames[254].Seq, 0x61);  // counter 255
    EXPECT_EQ(frames[255].Seq, 0x20);  // counter 0
    EXPECT_EQ(frames[256].Seq, 0x21);
}

// The exchange log, written into a directory of its own.
class LoopbackLogTest : public LoopbackTest {
protected:
    // The current directory moves to the temporary one before the base SetUp, so a plain log name
    // is created inside dir_. TearDown restores the directory only after the link is closed.
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        previousDir_ = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(dir_.path()));
        LoopbackTest::SetUp();
    }
    void TearDown() override {
        LoopbackTest::TearDown();
        QDir::setCurrent(previousDir_);
    }
    // A log that cannot be opened reads as empty, so a missing log fails the content checks rather
    // than crashing.
    QByteArray Log(const QString& name = QStringLiteral("link.log")) const {
        QFile file(dir_.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QString Path(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
    QString previousDir_;
};

TEST_F(LoopbackLogTest, RequestAndReplyEntries) {
    // An entry has a header line with the time and sequence byte, then the request line with the
    // access password shown as ***. The reply header adds the SYN count, and the reply line holds
    // the received bytes after a ';'. EncodeReply builds the same frame the fake sent.
    ASSERT_TRUE(SetLogFileName(QStringLiteral("link.log")));
    fake.AddFault(Fault::Syn(2));
    SendCommand(0x4A, "482917;");
    const QByteArray reply = fakedevice::EncodeReply(0x21, 0x4A, "0000", "2;", fakedevice::DefaultStatus);
    EXPECT_EQ(Log(),
              "; 5-03-2021  9:07:03  21\r\n"
              "4A***;\r\n"
              "; 5-03-2021  9:07:03  21 SYN=2\r\n"
              ";" +
                  reply + "\r\n");
}

// Each command masks its own password fields. 2B masks four fields, 2F masks fields 0 and 2, and
// 35 masks fields 0 and 1; the other fields stay readable.
TEST_F(LoopbackLogTest, PasswordsAreMasked) {
    ASSERT_TRUE(SetLogFileName(QStringLiteral("link.log")));
    SendCommand(0x2B, "482917;111111;222222;333333;");
    SendCommand(0x2F, "482917;1;4444;ANNA;");
    SendCommand(0x35, "482917;555555;010125;30;0F;");
    const QByteArray log = Log();
    for (const char* secret : {"482917", "111111", "222222", "333333", "4444", "555555"})
        EXPECT_FALSE(log.contains(secret)) << secret;
    EXPECT_TRUE(log.contains("\r\n2B***;***;***;***;\r\n"));
    EXPECT_TRUE(log.contains("\r\n2F***;1;***;ANNA;\r\n"));
    EXPECT_TRUE(log.contains("\r\n35***;***;010125;30;0F;\r\n"));
    // The frames themselves carry the passwords unchanged.
    EXPECT_EQ(fake.Requests()[0].Req, Request(0x2B, "482917;111111;222222;333333;"));
}

// With no exchange made, the closing entry is the whole log. CloseSerialPort returns false and the
// retry count stays 0.
TEST_F(LoopbackLogTest, ClosingEntry) {
    ASSERT_TRUE(SetLogFileName(QStringLiteral("link.log")));
    EXPECT_FALSE(CloseSerialPort());
    EXPECT_EQ(GetRetryCount(), 0);
    // ";Конец Сеанса   " in code page 1251.
    EXPECT_EQ(Log(), Hex("3B CA EE ED E5 F6 20 D1 E5 E0 ED F1 E0 20 20 20") + " 5-03-2021  9:07:03 \r\n");
}

// Refused names are a parent path, a subdirectory and an absolute path. After refusing them the
// link still works, and no file appears in dir_ or beside it.
TEST_F(LoopbackLogTest, LogNameWithAPathIsRefused) {
    EXPECT_FALSE(SetLogFileName(QStringLiteral("../escape.log")));
    EXPECT_FALSE(SetLogFileName(QStringLiteral("sub/link.log")));
    EXPECT_FALSE(SetLogFileName(Path(QStringLiteral("abs.log"))));
    ExpectLinkWorks();
    EXPECT_TRUE(QDir(Path(QStringLiteral("."))).entryList(QDir::Files).isEmpty());
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("../escape.log"))));
}

// A directory stands where the log file would be. The name is still accepted, the exchanges go on,
// and CloseSerialPort returns false.
TEST_F(LoopbackLogTest, UnopenableLogIsSkipped) {
    ASSERT_TRUE(QDir(Path(QStringLiteral("."))).mkdir(QStringLiteral("link.log")));
    ASSERT_TRUE(SetLogFileName(QStringLiteral("link.log")));
    ExpectLinkWorks();
    EXPECT_FALSE(CloseSerialPort());
}

// Nothing overwrites the receiver's last frame or the raw bytes when no byte comes: the reply entry repeats them.
// A missing reply must not show the previous reply's bytes as if they had arrived again.
TEST_F(LoopbackLogTest, MissingReplyEntryShowsNoBytes) {
    ASSERT_TRUE(SetLogFileName(QStringLiteral("link.log")));
    SendCommand(0x4A, "482917;");
    fake.AddFault(Fault::Silence());
    SendCommand(0x4A, "482917;");
    // The request header shows 22, but the reply header keeps 21 from the earlier frame, with
    // SYN=0 and an empty data line after ';'.
    EXPECT_TRUE(
        Log().endsWith("; 5-03-2021  9:07:03  22\r\n"
                       "4A***;\r\n"
                       "; 5-03-2021  9:07:03  21 SYN=0\r\n"
                       ";\r\n"))
        << Log().toStdString();
}

// Every password and key of the log's table, sent in its request field or read back in its reply field over a
// real exchange: the log shows "***" in its place and the field after it as it was, and the secret nowhere.
TEST_F(LoopbackLogTest, NoSecretOfTheTableReachesTheLog) {
    ASSERT_TRUE(SetLogFileName(QStringLiteral("link.log")));
    // The serial number makes every secret unique, so a leak from an earlier iteration cannot pass
    // for this one.
    int serial = 0;
    for (const SecretField& secret : SecretFields) {
        // The access password travels with every code a frame can carry.
        std::vector<int> codes;
        // For AnyCommand all 224 codes from 0x20 to 0xFF are sent, one exchange each.
        if (secret.Code == AnyCommand) {
            for (int code = 0x20; code <= 0xFF; ++code)
                codes.push_back(code);
        } else {
            codes.push_back(secret.Code);
        }
        for (int code : codes) {
            ++serial;
            const QByteArray value = "Zq" + QByteArray::number(serial) + "Secret";
            const QByteArray after = "Pub" + QByteArray::number(serial);
            // Filler fields f0 up to the secret's index put the secret at exactly secret.Field,
            // with a public value right after it.
            std::vector<QByteArray> fields;
            for (int f = 0; f < secret.Field; ++f)
                fields.push_back("f" + QByteArray::number(f));
            fields.push_back(value);
            fields.push_back(after);
            QByteArray text;
            for (const QByteArray& field : fields)
                text += field + ';';
            SCOPED_TRACE(std::string(secret.What) + ", code " + QByteArray::number(code, 16).toStdString());
            if (secret.Side == SecretSide::Request) {
                SendCommand(code, text);
                ASSERT_EQ(fake.LastRequest(), Request(code, text));
            } else {
                // ReplyOnce makes the next answer to this code carry the secret. The request text
                // itself carries the access password, which is masked in any case.
                fake.ReplyOnce(code, "0000", {fields.begin(), fields.end()});
                const DeviceReply* reply = SendCommand(code, "482917;");
                ASSERT_EQ(FieldText(reply, secret.Field), QString::fromLatin1(value));
            }
            const QByteArray log = Log();
            EXPECT_FALSE(log.contains(value));
            // "***;" followed by the public value is expected only when the field after the secret
            // is not itself masked.
            if (!IsSecretField(code, secret.Side, secret.Field + 1)) {
                EXPECT_TRUE(log.contains("***;" + after + ';'));
            }
        }
    }
}

// The command functions and windows' raw sends that carry a password or a key, with the secrets written out
// here rather than taken from the table: a field the table forgot shows up in the log.
TEST_F(LoopbackLogTest, CommandsThatCarrySecretsKeepThemOutOfTheLog) {
    ASSERT_TRUE(SetLogFileName(QStringLiteral("link.log")));
    // error is the out parameter shared by the command functions; the cases do not check it.
    int error = 0;
    struct SecretCase {
        const char* Name;
        std::function<void()> Send;
        std::vector<QByteArray> Secrets;
        QByteArray Logged;  // the data line of the request entry
    };
    const SecretCase cases[] = {
        {"fiscalisation",
         [&] { Fiscalize("482917", "AB12345678", "777777", error); },
         {"482917", "777777"},
         "40***;AB12345678;***;"},
        {"mode passwords",
         [&] { SetModePsw("A11111", "P22222", "R33333", "N44444", error); },
         {"A11111", "P22222", "R33333", "N44444"},
         "2B***;***;***;***;"},
        {"operator",
         [&] { SetOperatorParams("A55555", 2, "O66666", "Ivan", error); },
         {"A55555", "O66666"},
         "2F***;2;***;Ivan;"},
        {"maintenance reminder",
         [&] { SetServiceReminder("D77777", "D88888", "010125", 30, 0x0F, error); },
         {"D77777", "D88888"},
         "35***;***;010125;30;0F;"},
        {"WiFi write",
         [] { SendCommand(0xBA, "A99999;HomeNet;2;3;wifi-key-1;"); },
         {"A99999", "wifi-key-1"},
         "BA***;HomeNet;2;3;***;"},
        {"fiscalisation typed in the console",
         [] { SendCommand(0x40, "B12121;ZN1;T34343;"); },
         {"B12121", "T34343"},
         "40***;ZN1;***;"},
    };
    for (const SecretCase& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Send();
        const QByteArray log = Log();
        for (const QByteArray& secret : c.Secrets) {
            // Checking the request the fake received shows the secret really travelled, so its
            // absence from the log is due to masking.
            EXPECT_TRUE(fake.LastRequest().Text.contains(secret)) << secret.constData();
            EXPECT_FALSE(log.contains(secret)) << secret.constData();
        }
        // Logged must appear as a whole line between CRLFs in the log.
        EXPECT_TRUE(log.contains("\r\n" + c.Logged + "\r\n")) << log.constData();
    }

    // The WiFi read brings the key back in its reply.
    fake.Store(0xBB, {"HomeNet", "2", "3", "wifi-key-2"});
    const DeviceReply* reply = SendCommand(0xBB, "482917;");
    EXPECT_EQ(FieldText(reply, 3), QStringLiteral("wifi-key-2"));
    EXPECT_FALSE(Log().contains("wifi-key-2"));
    EXPECT_TRUE(Log().contains("HomeNet;2;3;***;"));
}

// The reply entry shows the bytes as they came, junk and broken frames included: the key is masked in them all.
TEST_F(LoopbackLogTest, KeyInAReplyIsMaskedHoweverTheBytesCame) {
    ASSERT_TRUE(SetLogFileName(QStringLiteral("link.log")));
    fake.Store(0xBB, {"HomeNet", "2", "3", "wifi-key-3"});
    const struct {
        const char* Name;
        Fault What;
    } cases[] = {
        {"SYN bytes first", Fault::Syn(3)},
        {"the head of a broken frame first", Fault::Junk(QByteArray("\x01\x40\x21\xBB", 4))},
        {"junk with a semicolon first", Fault::Junk("\x01;;;;")},
        {"split", Fault::Split(20)},
        {"bad checksum", Fault::BadChecksum()},
        {"wrong sequence byte, then the answer", Fault::WrongSeq(true)},
    };
    // The log keeps growing across cases, so each check covers every reply entry written so far.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        fake.AddFault(c.What);
        SendCommand(0xBB, "482917;");
        const QByteArray log = Log();
        EXPECT_FALSE(log.contains("wifi-key-3")) << log.constData();
        EXPECT_TRUE(log.contains("HomeNet;2;3;***;"));
    }
}

// The program's handshake against the endpoint's answers.
struct HandshakeCase {
    const char* name;
    Handshake mode;
    const char* answer;
    bool ready;
    friend void PrintTo(const HandshakeCase& c, std::ostream* out) { *out << c.name; }
};

// No fake or socket is made here: each test builds its own so the handshake mode is set before
// connecting.
class LoopbackHandshakeTest : public ::testing::TestWithParam<HandshakeCase> {
protected:
    void SetUp() override {
        savedTimings_ = Timings();
        Timings().WaitSliceMs = 100;
        Timings().WaitsPerSeries = 3;
        Timings().StreamTimeoutMs = 5000;
    }
    void TearDown() override { Timings() = savedTimings_; }

private:
    LinkTimings savedTimings_;
};

TEST_P(LoopbackHandshakeTest, TakesOnlyTheExactReadyWord) {
    const HandshakeCase& c = GetParam();
    FakeRegistrar fake;
    fake.SetHandshake(c.mode, 30);
    TClientSocket socket;
    socket.Host = QStringLiteral("127.0.0.1");
    socket.Port = fake.Port();
    socket.Open();
    const HandshakeResult result = RunIdDevHandshake(socket, IdDev, 2);
    // Answer holds the bytes as received. Only the bare word counts as ready, so "READY\r\n" is
    // refused.
    EXPECT_EQ(result.Answer, QByteArray(c.answer));
    EXPECT_EQ(IsReadyAnswer(result.Answer), c.ready);
    // Every mode, Silent, Close and Reset included, must record exactly one handshake carrying
    // IdDev.
    ASSERT_EQ(fake.Handshakes().size(), 1u);
    EXPECT_EQ(fake.Handshakes()[0], QByteArray(IdDev));
}

INSTANTIATE_TEST_SUITE_P(Modes, LoopbackHandshakeTest,
                         ::testing::Values(HandshakeCase{"Ready", Handshake::Ready, "READY", true},
                                           HandshakeCase{"LateWord", Handshake::LateWord, "READY", true},
                                           HandshakeCase{"WordWithLineEnd", Handshake::WordWithLineEnd, "READY\r\n",
                                                         false},
                                           HandshakeCase{"WrongWord", Handshake::WrongWord, "REDAY", false},
                                           HandshakeCase{"Silent", Handshake::Silent, "", false},
                                           HandshakeCase{"Close", Handshake::Close, "", false},
                                           HandshakeCase{"Reset", Handshake::Reset, "", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LoopbackHandshake, UnknownIdDevIsRefused) {
    FakeRegistrar fake;
    TClientSocket socket;
    socket.Host = QStringLiteral("127.0.0.1");
    socket.Port = fake.Port();
    socket.Open();
    // An identifier the fake does not know gets no ready answer.
    const HandshakeResult result = RunIdDevHandshake(socket, "987654321", 1);
    EXPECT_FALSE(IsReadyAnswer(result.Answer));
}

}  // namespace
