// The exchange and the handshake over a stream set in the device link instead of a socket: the same request
// bytes, the same reading of the answer however it is cut, and a stream failure reported as a missing reply.
#include "DeviceTestSupport.h"
#include "device/Handshake.h"
#include "device/LinkStream.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <cstring>
#include <deque>

namespace {

// Reads hand out the queued pieces one at a time, split into reads of at most ReadSize bytes; an empty queue is
// a silent wait. A throwing piece raises as a reset socket does.
class QueuedStream final : public LinkStream {
public:
    struct Piece {
        QByteArray Bytes;
        bool Reset = false;
    };
    std::deque<Piece> Pieces;
    QByteArray Written;
    int ReadSize = 1;
    int SilentWaits = 0;

    bool WaitForData(int) override { return !Pieces.empty(); }
    int Read(void* buffer, int count) override { return Take(buffer, count); }
    int ReadPending(void*, int) override { return 0; }
    int ReadWithin(void* buffer, int count, int) override {
        if (Pieces.empty()) {
            ++SilentWaits;
            return -1;
        }
        return Take(buffer, count);
    }
    int Write(const void* buffer, int count) override {
        Written.append(static_cast<const char*>(buffer), count);
        return count;
    }

private:
    int Take(void* buffer, int count) {
        Piece& front = Pieces.front();
        if (front.Reset) {
            Pieces.pop_front();
            throw ESocketError("reset");
        }
        const int taken = int(qMin<qsizetype>(qMin(count, ReadSize), front.Bytes.size()));
        std::memcpy(buffer, front.Bytes.constData(), size_t(taken));
        front.Bytes.remove(0, taken);
        if (front.Bytes.isEmpty()) Pieces.pop_front();
        return taken;
    }
};

class LinkStreamTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetDeviceLinkState();
        Timings() = LinkTimings{};
        Timings().WaitsPerSeries = 3;
        Timings().ReplySeries = 1;
        Timings().HandshakeSeries = 2;
        DeviceLink link;
        link.Stream = &stream_;
        SetDeviceLink(link);
    }
    void TearDown() override {
        SetDeviceLink({});
        Timings() = LinkTimings{};
        ResetDeviceLinkState();
    }
    QueuedStream stream_;
};

}  // namespace

TEST_F(LinkStreamTest, TheAnswerIsTakenByteByByteAfterAFrameOfAnotherSeq) {
    stream_.Pieces.push_back({HexBytes("16 16"), false});
    stream_.Pieces.push_back({ReplyFrame(0x22, 0x21, "0000", "stale;"), false});
    stream_.Pieces.push_back({ReplyFrame(0x21, 0x21, "0000", "010121;1200;"), false});
    const DeviceReply* reply = SendCommand(0x21, "");
    EXPECT_EQ(stream_.Written, HexBytes("01 24 21 21 05 30 30 36 3B 03 00"));
    EXPECT_EQ(reply->StatusFlags, 0u);
    EXPECT_EQ(ErrorCodeOf(reply), "0000");
    EXPECT_EQ(FieldText(reply, 0), "010121");
    EXPECT_EQ(reply->FieldCount, 2);
}

TEST_F(LinkStreamTest, AResetStreamGivesAMissingReplyWithoutASocketToReconnect) {
    stream_.Pieces.push_back({{}, true});
    const DeviceReply* reply = SendCommand(0x21, "006;");
    EXPECT_TRUE(IsNoReply(reply));
    EXPECT_EQ(RepeatLastCommand(0), nullptr);
}

TEST_F(LinkStreamTest, SilenceEndsAfterTheWaitsOfTheSeries) {
    const DeviceReply* reply = SendCommand(0x21, "006;");
    EXPECT_TRUE(IsNoReply(reply));
    EXPECT_EQ(stream_.SilentWaits, 3);
}

TEST_F(LinkStreamTest, TheHandshakeSendsTheIdDevAndReadsTheReadyWord) {
    stream_.ReadSize = 64;
    stream_.Pieces.push_back({"READY", false});
    const HandshakeResult result = RunIdDevHandshake(stream_, IdDevBytes("123456789"), 2);
    EXPECT_EQ(stream_.Written, "123456789");
    EXPECT_EQ(result.Answer, "READY");
    EXPECT_TRUE(IsReadyAnswer(result.Answer));
    EXPECT_FALSE(LinkReserved());
}
