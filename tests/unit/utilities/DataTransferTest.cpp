// The fiscal memory read loop over a link stream whose registrar answers every request with the next reply of a
// list: the bytes kept, the addresses asked and the progress it reports.
#include "device/DeviceReply.h"
#include "device/Exchange.h"
#include "device/LinkStream.h"
#include "unit/device/DeviceTestSupport.h"
#include "utilities/DataTransfer.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <cstring>
#include <deque>
#include <limits>
#include <utility>
#include <vector>

namespace {

// Answers each request at once, in one read, with the next (error code, data) of the list and the request's SEQ.
class AnsweringStream final : public LinkStream {
public:
    // Replies holds (error code, data) pairs, and each Write takes one from the front.
    std::deque<std::pair<QByteArray, QByteArray>> Replies;
    // Requests holds the parameter text of each written frame, in order.
    std::vector<QByteArray> Requests;  // parameter texts

    // WaitForData is true only while a reply is waiting to be read.
    bool WaitForData(int) override { return !pending_.isEmpty(); }
    int Read(void* buffer, int count) override { return ReadWithin(buffer, count, 0); }
    int ReadPending(void*, int) override { return 0; }
    // ReadWithin hands out up to count bytes of the waiting reply and returns -1 when none is
    // left.
    int ReadWithin(void* buffer, int count, int) override {
        if (pending_.isEmpty()) return -1;
        const int taken = int(qMin<qsizetype>(count, pending_.size()));
        std::memcpy(buffer, pending_.constData(), size_t(taken));
        pending_.remove(0, taken);
        return taken;
    }
    // The parameter text sits between the frame's first 4 bytes and its last 7 bytes.
    int Write(const void* buffer, int count) override {
        const QByteArray frame(static_cast<const char*>(buffer), count);
        // The request is recorded even when no reply is left, in which case nothing is queued and
        // the next read fails.
        Requests.push_back(frame.mid(4, count - 4 - 7));
        if (Replies.empty()) return count;
        // Bytes 2 and 3 of the request are passed to ReplyFrame, so the reply matches the request
        // it answers.
        pending_ = ReplyFrame(uint8_t(frame[2]), uint8_t(frame[3]), Replies.front().first, Replies.front().second);
        Replies.pop_front();
        return count;
    }

private:
    QByteArray pending_;
};

class DataTransferTest : public ::testing::Test {
protected:
    // One wait per series and one series make a missing reply fail at once. The stream is
    // installed as the device link, and the progress hook records each (next address, percent)
    // pair.
    void SetUp() override {
        ResetDeviceLinkState();
        Timings().WaitsPerSeries = 1;
        Timings().ReplySeries = 1;
        DeviceLink link;
        link.Stream = &stream_;
        SetDeviceLink(link);
        ASSERT_TRUE(file_.open(QIODevice::WriteOnly));
        hooks_.Progress = [this](int64_t next, int percent) { progress_.emplace_back(next, percent); };
    }
    // TearDown restores the link, the timings and the link state, so later tests start clean.
    void TearDown() override {
        SetDeviceLink({});
        Timings() = LinkTimings{};
        ResetDeviceLinkState();
    }
    // Block(3, "AB") gives "3;ABABAB;": a byte count and that many hex bytes.
    static QByteArray Block(int count, const QByteArray& hexByte) {
        return QByteArray::number(count) + ';' + hexByte.repeated(count) + ';';
    }

    AnsweringStream stream_;
    QBuffer file_;
    TransferHooks hooks_;
    std::vector<std::pair<int64_t, int>> progress_;
};

}  // namespace

// Reading 60 bytes from address 100: the first block keeps all 50 bytes, and the second request
// asks from 150 and keeps only 10 of its 50.
TEST_F(DataTransferTest, ABlockReadForTheLastFewBytesKeepsThemAndStopsTheGaugeAtAHundred) {
    stream_.Replies = {{"0000", Block(50, "AB")}, {"0000", Block(50, "CD")}};
    const TransferResult result = ReadFlash("482917", 100, 60, 0, file_, hooks_);
    EXPECT_EQ(result.End, TransferEnd::Done);
    EXPECT_EQ(file_.data(), QByteArray(50, char(0xAB)) + QByteArray(10, char(0xCD)));
    EXPECT_EQ(stream_.Requests, (std::vector<QByteArray>{"482917;100;", "482917;150;"}));
    // After the first block the next address is 150 and 50/60 rounds down to 83 percent. After the
    // second block the next address is 200 and the gauge stands at 100.
    const std::vector<std::pair<int64_t, int>> expected = {{150, 83}, {200, 100}};
    EXPECT_EQ(progress_, expected);
}

// The byte count in the reply does not fit in 64 bits. The 50 wanted bytes are still kept, and the
// next address is reported as the largest int64 value.
TEST_F(DataTransferTest, AnAbsurdByteCountEndsTheReadAtTheLargestAddress) {
    stream_.Replies = {{"0000", "99999999999999999999;" + QByteArray("EF").repeated(50) + ';'}};
    const TransferResult result = ReadFlash("482917", 1000, 50, 0, file_, hooks_);
    EXPECT_EQ(result.End, TransferEnd::Done);
    EXPECT_EQ(file_.data(), QByteArray(50, char(0xEF)));
    ASSERT_EQ(progress_.size(), 1u);
    // One progress report at 100 percent shows the read ended after the first block.
    EXPECT_EQ(progress_[0], std::make_pair(std::numeric_limits<int64_t>::max(), 100));
}
