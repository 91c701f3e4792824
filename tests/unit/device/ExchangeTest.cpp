/*
 * Drives SendCommand, RepeatLastCommand and the IdDev handshake against a loopback TCP server. The
 * server's script runs on its own thread and records each request it reads. SetUp shortens the
 * waits to 250 ms slices, four per series, and two series for both the reply and the handshake, so
 * silent cases end in about two seconds. TearDown opens both latches, closes the client, joins the
 * server, then clears the link and the timings, so that a script blocked on a latch or a read can
 * finish. Connect points the global device link at the fixture's socket, with host and IdDev texts
 * for reconnecting.
 */
#include "DeviceTestSupport.h"
#include "device/DeviceErrors.h"
#include "device/Handshake.h"
#include "platform/Socket.h"

#include <poll.h>

#include <gtest/gtest.h>

namespace {

// As the server reads it, trailing 00 included, which SentFrame lacks. ReadRequest takes LEN 0x24
// and reads 0x24-0x20-1+6 = 9 more bytes, for 11 in all.
const char* const WorkedRequest = "01 24 21 21 05 30 30 36 3B 03 00";
// The layout that ReplyFrame(0x21, 0x21, "0000", "010121;1200;") builds: LEN 0x3C is 0x30 plus the
// 12 data bytes, and the four BCC bytes are each 0x30 ORed with one nibble of the sum.
const char* const WorkedReply =
    "01 3C 21 21 30 30 30 30 3B 30 31 30 31 32 31 3B 31 32 30 30 3B 04 80 80 80 80 80 80 05 30 36 3E 30 03";

// The SEQ byte of a recorded request.
uint8_t SeqOf(const QByteArray& request) {
    // Gives 0 for a request cut short before its SEQ byte, e.g. when the peer closed.
    return request.size() > 2 ? uint8_t(request[2]) : 0;
}

class ExchangeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetDeviceLinkState();
        Timings() = LinkTimings{};
        Timings().WaitSliceMs = 250;
        Timings().WaitsPerSeries = 4;
        Timings().ReplySeries = 2;
        Timings().HandshakeSeries = 2;
        Timings().StreamTimeoutMs = 2000;
    }
    void TearDown() override {
        done_.Open();
        firstDone_.Open();
        socket_.Close();
        server_.Join();
        SetDeviceLink({});
        Timings() = LinkTimings{};
        ResetDeviceLinkState();
    }
    void Connect() {
        socket_.Host = "127.0.0.1";
        socket_.Port = server_.Port();
        socket_.Open();
        ASSERT_TRUE(socket_.Active());
        DeviceLink link;
        link.Socket = &socket_;
        link.HostText = [] { return QString("127.0.0.1"); };
        link.IdDevText = [] { return QString("123456789"); };
        SetDeviceLink(link);
    }
    // Blocks until the client socket has bytes to read (the server wrote them), without reading them.
    bool ClientHasBytes() {
        // Returns true only when the socket is readable within 5 s; poll only reports, so the
        // bytes stay queued for the exchange to meet.
        pollfd entry{socket_.Handle(), POLLIN, 0};
        return poll(&entry, 1, 5000) == 1;
    }

    // Everything the server script shares with the test lives here, so that it outlives the script's thread
    // (TearDown joins it) even when a test ends early.
    Latch done_;
    // Lets a script hold its next write until the test's first exchange has ended.
    Latch firstDone_;
    QByteArray idDev_;
    LoopbackServer server_;
    TClientSocket socket_;
};

}  // namespace

TEST_F(ExchangeTest, WorkedExampleGoesOutAndItsReplyIsDecoded) {
    server_.Run([](LoopbackServer& s) {
        auto c = s.Accept();
        s.Record(c->ReadRequest());
        c->Write(HexBytes(WorkedReply));
    });
    Connect();
    const DeviceReply* reply = SendCommand(0x21, "");
    // Joining first ensures the script has recorded its request before Requests is read.
    server_.Join();
    ASSERT_EQ(server_.Requests().size(), 1u);
    EXPECT_EQ(server_.Requests()[0], HexBytes(WorkedRequest));
    // SendCommand returns the shared reply record, not a copy.
    EXPECT_EQ(reply, &TheDeviceReply());
    EXPECT_EQ(reply->StatusFlags, 0u);
    EXPECT_STREQ(reply->ErrorCode, "0000");
    EXPECT_EQ(FieldText(reply, 0), QString("010121"));
    EXPECT_EQ(FieldText(reply, 1), QString("1200"));
    EXPECT_EQ(reply->SentCommandCode, 0x21);
    // The fields of a frame are the ';'-separated pieces of its data, and SentFrame ends at 03,
    // without the 00 the server read.
    EXPECT_EQ(QByteArray(reply->SentFrame), HexBytes("01 24 21 21 05 30 30 36 3B 03"));
    EXPECT_EQ(RawReceivedOf(*reply), HexBytes(WorkedReply));
    QString text;
    EXPECT_TRUE(DecodeDeviceError(*reply, text));
}

TEST_F(ExchangeTest, ReplySplitOverSeveralReadsIsReadToItsEnd) {
    server_.Run([](LoopbackServer& s) {
        auto c = s.Accept();
        s.Record(c->ReadRequest());
        const QByteArray reply = HexBytes(WorkedReply);
        // Pauses between the pieces make the client see them in separate reads.
        for (const QByteArray& piece : {reply.first(3), reply.sliced(3, 10), reply.sliced(13, 17), reply.sliced(30)}) {
            c->Write(piece);
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        }
    });
    Connect();
    const DeviceReply* reply = SendCommand(0x21, "");
    EXPECT_EQ(reply->StatusFlags, 0u);
    EXPECT_EQ(FieldText(reply, 1), QString("1200"));
    EXPECT_EQ(RawReceivedOf(*reply), HexBytes(WorkedReply));
}

// A busy registrar sends SYN bytes while it works; each may arrive in a read of its own. More such reads than
// the series have waits must not end the wait while its time lasts.
TEST_F(ExchangeTest, BusyRegistrarsSynBytesDoNotUseUpTheWait) {
    // 3 × 2 × 4 = 24 single-byte reads with these timings, three times the number of waits in all
    // series.
    const int synReads = 3 * Timings().ReplySeries * Timings().WaitsPerSeries;
    server_.Run([synReads](LoopbackServer& s) {
        auto c = s.Accept();
        s.Record(c->ReadRequest());
        for (int i = 0; i < synReads; ++i) {
            c->Write(HexBytes("16"));
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        c->Write(HexBytes(WorkedReply));
    });
    Connect();
    const DeviceReply* reply = SendCommand(0x21, "");
    EXPECT_EQ(reply->StatusFlags, 0u);
    EXPECT_EQ(FieldText(reply, 1), QString("1200"));
    // Every SYN is counted, however many reads it took.
    EXPECT_EQ(Receiver().SynCount, synReads);
}

TEST_F(ExchangeTest, StaleBytesFromAnEarlierExchangeAreDroppedBeforeTheRequest) {
    server_.Run([this](LoopbackServer& s) {
        auto c = s.Accept();
        s.Record(c->ReadRequest());
        // Answers the first request; the script then holds the stale frame back until the first
        // exchange has ended.
        c->Write(ReplyFrame(0x21, 0x21, "0000", "1;"));
        firstDone_.Wait();
        // A late frame that even carries the SEQ the next request will use.
        c->Write(ReplyFrame(0x22, 0x21, "0101", "stale;"));
        s.Record(c->ReadRequest());
        c->Write(ReplyFrame(0x22, 0x21, "0000", "2;"));
    });
    Connect();
    EXPECT_EQ(FieldText(SendCommand(0x21, "482917;"), 0), QString("1"));
    firstDone_.Open();
    // Makes sure the stale frame is already in the client socket when the second request goes out,
    // so the test does not depend on timing.
    ASSERT_TRUE(ClientHasBytes());
    const DeviceReply* reply = SendCommand(0x21, "482917;");
    EXPECT_EQ(reply->StatusFlags, 0u);
    EXPECT_STREQ(reply->ErrorCode, "0000");
    EXPECT_EQ(FieldText(reply, 0), QString("2"));
}

TEST_F(ExchangeTest, FrameWithAnotherSeqIsNotTakenForTheAnswer) {
    server_.Run([](LoopbackServer& s) {
        auto c = s.Accept();
        s.Record(c->ReadRequest());
        // SEQ 0x25 answers no request of this exchange; the receiver must skip it and keep
        // reading.
        c->Write(ReplyFrame(0x25, 0x21, "0101", "other;"));
        c->Write(ReplyFrame(0x21, 0x21, "0000", "mine;"));
    });
    Connect();
    const DeviceReply* reply = SendCommand(0x21, "482917;");
    EXPECT_EQ(reply->StatusFlags, 0u);
    EXPECT_STREQ(reply->ErrorCode, "0000");
    EXPECT_EQ(FieldText(reply, 0), QString("mine"));
    // The record shows the answer's bytes, not those of the frame that was dropped.
    EXPECT_EQ(RawReceivedOf(*reply), ReplyFrame(0x21, 0x21, "0000", "mine;"));
}

TEST_F(ExchangeTest, OnlyFramesWithAnotherSeqGiveNoReply) {
    server_.Run([this](LoopbackServer& s) {
        auto c = s.Accept();
        s.Record(c->ReadRequest());
        c->Write(ReplyFrame(0x30, 0x21, "0000", "other;"));
        // Holding the connection open makes the client time out instead of seeing a close.
        done_.Wait();
    });
    Connect();
    const DeviceReply* reply = SendCommand(0x21, "482917;");
    done_.Open();
    EXPECT_TRUE(IsNoReply(reply));
    // The other-SEQ frame's fields are not kept.
    EXPECT_EQ(FieldText(reply, 0), QString(""));
}

TEST_F(ExchangeTest, SilenceGivesNoReplyWithNothingOfTheEarlierReply) {
    server_.Run([this](LoopbackServer& s) {
        auto c = s.Accept();
        s.Record(c->ReadRequest());
        c->Write(ReplyFrame(0x21, 0x21, "0000", "1;2;"));
        s.Record(c->ReadRequest());
        // Never answers the second request, so the client waits out every series.
        done_.Wait();
    });
    Connect();
    ASSERT_EQ(SendCommand(0x21, "482917;")->StatusFlags, 0u);
    const DeviceReply* reply = SendCommand(0x21, "482917;");
    done_.Open();
    EXPECT_EQ(reply->StatusFlags, NoReply);
    // Code, fields and raw bytes of the first reply are all cleared by the silent exchange.
    EXPECT_STREQ(reply->ErrorCode, "");
    EXPECT_EQ(reply->FieldCount, 0);
    EXPECT_EQ(FieldText(reply, 1), QString(""));
    EXPECT_EQ(reply->RawReceivedLength, 0);
    QString text;
    EXPECT_FALSE(DecodeDeviceError(*reply, text));
    EXPECT_EQ(text, QString("Таймаут устройства! Ошибка!"));
}

TEST_F(ExchangeTest, NakIsReportedAsNakAndFailure) {
    server_.Run([](LoopbackServer& s) {
        auto c = s.Accept();
        s.Record(c->ReadRequest());
        // One SYN, then the NAK that ends the exchange.
        c->Write(HexBytes("16 15"));
    });
    Connect();
    const DeviceReply* reply = SendCommand(0x21, "482917;");
    EXPECT_EQ(reply->StatusFlags, NakReceived);
    EXPECT_EQ(Receiver().SynCount, 1);
    QString text;
    EXPECT_FALSE(DecodeDeviceError(*reply, text));
}

TEST_F(ExchangeTest, NakCarriesNoErrorCodeOfAnEarlierFrame) {
    QByteArray status(6, char(0x80));
    // A first status byte of 0x81 lets StatusBytes[0] == 0 show that the earlier frame's status
    // was cleared.
    status[0] = char(0x81);
    server_.Run([&status](LoopbackServer& s) {
        auto c = s.Accept();
        s.Record(c->ReadRequest());
        c->Write(ReplyFrame(0x21, 0x21, "0000", "1;", status));
        // Refused outright.
        s.Record(c->ReadRequest());
        // Exchange 2 gets a bare NAK; exchange 3 gets a frame for SEQ 0x30 and then a NAK in the
        // same write.
        c->Write(HexBytes("15"));
        // A frame that answers another request, then the refusal.
        s.Record(c->ReadRequest());
        c->Write(ReplyFrame(0x30, 0x21, "0000", "other;", status) + HexBytes("15"));
    });
    Connect();
    ASSERT_STREQ(SendCommand(0x21, "482917;")->ErrorCode, "0000");
    for (int exchange = 2; exchange <= 3; ++exchange) {
        const DeviceReply* reply = SendCommand(0x21, "482917;");
        EXPECT_EQ(reply->StatusFlags, NakReceived) << exchange;
        // Windows that judge the code themselves must not take a refusal for a success.
        EXPECT_STRNE(reply->ErrorCode, "0000") << exchange;
        EXPECT_EQ(reply->FieldCount, 0) << exchange;
        EXPECT_EQ(FieldText(reply, 0), QString("")) << exchange;
        EXPECT_EQ(reply->StatusBytes[0], 0) << exchange;
    }
}

TEST_F(ExchangeTest, ResetConnectionReconnectsWithTheHandshakeAndReportsNoReply) {
    server_.Run([this](LoopbackServer& s) {
        auto first = s.Accept();
        s.Record(first->ReadRequest());
        first->Write(ReplyFrame(0x21, 0x21, "0000", "1;"));
        s.Record(first->ReadRequest());
        // A reset rather than a close makes the client's read fail during the second exchange.
        first->Reset();
        auto second = s.Accept();
        // After reconnecting, the client sends its IdDev as 9 bytes and waits for ReadyWord before
        // sending again.
        idDev_ = second->ReadBytes(9);
        second->Write(ReadyWord);
        s.Record(second->ReadRequest());
        second->Write(ReplyFrame(0x23, 0x21, "0000", "3;"));
    });
    Connect();
    ASSERT_EQ(SendCommand(0x21, "482917;")->StatusFlags, 0u);
    const DeviceReply* reply = SendCommand(0x22, "482917;");
    EXPECT_EQ(reply->StatusFlags, NoReply);
    EXPECT_STREQ(reply->ErrorCode, "");
    EXPECT_EQ(reply->SentCommandCode, 0x22);
    QString text;
    EXPECT_FALSE(DecodeDeviceError(*reply, text));
    // A request lost to the reset leaves nothing to repeat, yet the socket is open again.
    EXPECT_EQ(RepeatLastCommand(0), nullptr);
    EXPECT_TRUE(socket_.Active());

    const DeviceReply* after = SendCommand(0x21, "482917;");
    server_.Join();
    EXPECT_EQ(idDev_, QByteArray("123456789"));
    EXPECT_EQ(after->StatusFlags, 0u);
    EXPECT_EQ(FieldText(after, 0), QString("3"));
    ASSERT_EQ(server_.Requests().size(), 3u);
    // SEQ went 0x21, 0x22, 0x23: the lost request used up its SEQ.
    EXPECT_EQ(SeqOf(server_.Requests()[2]), 0x23);
}

TEST_F(ExchangeTest, ReservedLinkTouchesNoSocket) {
    server_.Run([](LoopbackServer& s) {
        auto c = s.Accept();
        s.Record(c->ReadRequest());
        c->Write(ReplyFrame(0x21, 0x21, "0000", "1;"));
    });
    Connect();
    SetLinkReserved(true);
    EXPECT_TRUE(LinkReserved());
    // While the link is reserved, SendCommand builds no frame and sends nothing, and it reports no
    // reply.
    const DeviceReply* refused = SendCommand(0x61, "482917;text;");
    EXPECT_EQ(refused->StatusFlags, NoReply);
    EXPECT_EQ(refused->SentFrame[0], '\0');
    SetLinkReserved(false);
    const DeviceReply* reply = SendCommand(0x21, "482917;");
    server_.Join();
    EXPECT_EQ(reply->StatusFlags, 0u);
    ASSERT_EQ(server_.Requests().size(), 1u);
    // The first request that goes out still carries SEQ 0x21, so the refused call took no SEQ.
    EXPECT_EQ(SeqOf(server_.Requests()[0]), 0x21);
    EXPECT_EQ(uint8_t(server_.Requests()[0][3]), 0x21);
}

TEST_F(ExchangeTest, ParameterTextLongerThan219BytesIsRefusedAndNothingIsSent) {
    server_.Run([](LoopbackServer& s) {
        auto c = s.Accept();
        s.Record(c->ReadRequest());
        c->Write(ReplyFrame(0x21, 0x61, "0000", ""));
    });
    Connect();
    // 0x24 + 219 = 255 is the largest LEN a byte holds, and 220 bytes are refused before the frame
    // is built.
    const DeviceReply* refused = SendCommand(0x61, QByteArray(220, 'x'));
    EXPECT_EQ(refused->StatusFlags, RequestNotSent);
    EXPECT_EQ(refused->NotSent, NotSentReason::TextTooLong);
    EXPECT_EQ(refused->SentFrame[0], '\0');
    const DeviceReply* reply = SendCommand(0x61, QByteArray(219, 'x'));
    server_.Join();
    EXPECT_EQ(reply->StatusFlags, 0u);
    ASSERT_EQ(server_.Requests().size(), 1u);
    // ReadRequest read 2 + (255-32-1+6) = 230 bytes, the text plus the 11 bytes around it.
    EXPECT_EQ(server_.Requests()[0].size(), 219 + 11);
    EXPECT_EQ(SeqOf(server_.Requests()[0]), 0x21);
}

TEST_F(ExchangeTest, RefusedRequestLeavesNoEarlierReplyInPlace) {
    server_.Run([](LoopbackServer& s) {
        auto c = s.Accept();
        s.Record(c->ReadRequest());
        c->Write(ReplyFrame(0x21, 0x4A, "0000", "3;"));
    });
    Connect();
    // Leaves a success code and fields in the record, which the refused request must clear.
    ASSERT_STREQ(SendCommand(0x4A, "482917;")->ErrorCode, "0000");
    const DeviceReply* refused = SendCommand(0x6E, QByteArray(220, '1'));
    server_.Join();
    EXPECT_EQ(server_.Requests().size(), 1u);
    EXPECT_EQ(refused->StatusFlags, RequestNotSent);
    EXPECT_EQ(refused->SentCommandCode, 0x6E);
    EXPECT_STREQ(refused->ErrorCode, "");
    EXPECT_EQ(refused->FieldCount, 0);
    EXPECT_EQ(FieldText(refused, 0), QString(""));
    QString text;
    EXPECT_FALSE(DecodeDeviceError(*refused, text));
    // The not-sent reason has its own text, not the timeout text.
    EXPECT_EQ(text, QStringLiteral("Команда не отправлена: текст параметров длиннее 219 байт."));
}

TEST_F(ExchangeTest, RepeatSendsTheSameRequestWithTheSameOrTheNextSeq) {
    server_.Run([](LoopbackServer& s) {
        auto c = s.Accept();
        for (uint8_t seq : {0x21, 0x21, 0x22}) {
            s.Record(c->ReadRequest());
            c->Write(ReplyFrame(seq, 0x4A, "0000", "3;"));
        }
    });
    Connect();
    EXPECT_EQ(RepeatLastCommand(0), nullptr);
    SendCommand(0x4A, "482917;");
    // SendCommand does not set LastApiReply; RepeatLastCommand does.
    EXPECT_EQ(LastApiReply, nullptr);
    // Argument 0 resends the identical bytes, SEQ included; argument 1 sends the same request
    // under the next SEQ.
    DeviceReply* same = RepeatLastCommand(0);
    EXPECT_EQ(same, &TheDeviceReply());
    EXPECT_EQ(LastApiReply, &TheDeviceReply());
    EXPECT_EQ(same->StatusFlags, 0u);
    DeviceReply* next = RepeatLastCommand(1);
    EXPECT_EQ(next->StatusFlags, 0u);
    server_.Join();
    const auto requests = server_.Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0], requests[1]);
    EXPECT_EQ(SeqOf(requests[2]), 0x22);
    // Same code and parameter text.
    EXPECT_EQ(requests[2].mid(3, 8), requests[0].mid(3, 8));
}

TEST_F(ExchangeTest, RefusedRequestLeavesNothingToRepeat) {
    server_.Run([](LoopbackServer& s) {
        auto c = s.Accept();
        for (uint8_t seq : {0x21, 0x22}) {
            s.Record(c->ReadRequest());
            c->Write(ReplyFrame(seq, 0x4A, "0000", "3;"));
        }
    });
    Connect();
    ASSERT_EQ(SendCommand(0x4A, "482917;")->StatusFlags, 0u);
    EXPECT_TRUE(IsNotSent(SendCommand(0x61, QByteArray(220, 'x'))));
    // A refused request clears the repeat state, so even the earlier successful request cannot be
    // repeated.
    EXPECT_EQ(RepeatLastCommand(0), nullptr);
    EXPECT_EQ(RepeatLastCommand(1), nullptr);

    ASSERT_EQ(SendCommand(0x4A, "482917;")->StatusFlags, 0u);
    SetLinkReserved(true);
    // A call on a reserved link clears the repeat state in the same way, and it sends nothing
    // either.
    EXPECT_TRUE(IsNoReply(SendCommand(0x61, "482917;text;")));
    SetLinkReserved(false);
    EXPECT_EQ(RepeatLastCommand(0), nullptr);
    server_.Join();
    EXPECT_EQ(server_.Requests().size(), 2u);
}

TEST_F(ExchangeTest, NullParameterTextGoesOutAsAnEmptyOne) {
    SetDeviceLink({});
    // With no link nothing is sent, but the frame is still built; a null text gives the same frame
    // as the worked one.
    const DeviceReply* reply = SendCommand(0x21, QByteArray());
    EXPECT_EQ(QByteArray(reply->SentFrame), HexBytes("01 24 21 21 05 30 30 36 3B 03"));
    EXPECT_STREQ(reply->RequestText, "");
}

TEST_F(ExchangeTest, InactiveSocketSendsNothingAndGivesNoReply) {
    DeviceLink link;
    link.Socket = &socket_;
    SetDeviceLink(link);
    const DeviceReply* reply = SendCommand(0x21, "482917;");
    EXPECT_EQ(reply->StatusFlags, NoReply);
    // The socket was never opened, yet the frame is built: LEN 0x2B is 0x24 plus the 7 bytes of
    // "482917;".
    EXPECT_EQ(QByteArray(reply->SentFrame).left(4), HexBytes("01 2B 21 21"));
}

TEST_F(ExchangeTest, HandshakeGetsTheReadyWordAndPassesTheAbortTest) {
    server_.Run([](LoopbackServer& s) {
        auto c = s.Accept();
        s.Record(c->ReadBytes(9));
        c->Write(ReadyWord);
    });
    Connect();
    int waits = 0;
    bool reservedDuringWait = false;
    HandshakeHooks hooks;
    hooks.BeforeWait = [&] {
        ++waits;
        reservedDuringWait = LinkReserved();
    };
    hooks.AbortRequested = [] { return false; };
    // The handshake writes the 9 IdDev bytes and then waits for the answer. The link counts as
    // reserved while BeforeWait runs and is released when the handshake ends.
    const HandshakeResult result = RunIdDevHandshake(socket_, IdDevBytes("123456789"), 4, hooks);
    server_.Join();
    EXPECT_EQ(server_.Requests()[0], QByteArray("123456789"));
    EXPECT_TRUE(IsReadyAnswer(result.Answer));
    EXPECT_FALSE(result.Aborted);
    EXPECT_GE(waits, 1);
    EXPECT_TRUE(reservedDuringWait);
    EXPECT_FALSE(LinkReserved());
}

TEST_F(ExchangeTest, HandshakeAbortEndsTheWaitAtOnce) {
    server_.Run([this](LoopbackServer& s) {
        auto c = s.Accept();
        s.Record(c->ReadBytes(9));
        done_.Wait();
    });
    Connect();
    HandshakeHooks hooks;
    int waits = 0;
    hooks.BeforeWait = [&] { ++waits; };
    // Abort is checked once per wait and ends the handshake on the third, before any answer
    // arrives.
    hooks.AbortRequested = [&] { return waits == 3; };
    const HandshakeResult result = RunIdDevHandshake(socket_, IdDevBytes("12345"), 4, hooks);
    done_.Open();
    EXPECT_TRUE(result.Aborted);
    EXPECT_TRUE(result.Answer.isEmpty());
    EXPECT_EQ(waits, 3);
    server_.Join();
    // IdDevBytes pads a short id with zero bytes up to 9.
    EXPECT_EQ(server_.Requests()[0], QByteArray("12345\0\0\0\0", 9));
}

TEST(Handshake, AnswerMustBeExactlyTheReadyWord) {
    EXPECT_TRUE(IsReadyAnswer(ReadyWord));
    // Only the exact ready word passes: no trimming, no case folding, and no prefix accepted.
    for (const char* answer : {"", "READY\r\n", " READY", "ready", "READ"})
        EXPECT_FALSE(IsReadyAnswer(answer)) << answer;
    // IdDevBytes keeps only the first 9 bytes, and an empty id becomes 9 zero bytes.
    EXPECT_EQ(IdDevBytes("1234567890"), QByteArray("123456789"));
    EXPECT_EQ(IdDevBytes(""), QByteArray(9, '\0'));
}

TEST(Handshake, InactiveSocketGivesAnEmptyAnswerWithoutAWrite) {
    TClientSocket socket;
    // A socket that was never opened gives an empty answer with no abort and no stream failure.
    const HandshakeResult result = RunIdDevHandshake(socket, IdDevBytes("123456789"), 4);
    EXPECT_TRUE(result.Answer.isEmpty());
    EXPECT_FALSE(result.Aborted);
    EXPECT_FALSE(result.StreamFailed);
}
