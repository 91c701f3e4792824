/*
 * Drives the byte-at-a-time reply receiver, and the decoder behind it, with buffers fed by hand.
 * LoadReceiveBuffer fills the receive area, each ReceiveNextByte call takes one byte through the
 * state handlers, and DecodeReply turns what was received into the shared DeviceReply with its
 * status flags, error code, fields and raw copy. The receiver, receive area and reply are shared
 * state. For that reason each test starts and ends with ResetDeviceLinkState, and
 * PrepareReceiverForSend sets the receiver up as before a send.
 */
#include "DeviceTestSupport.h"
#include "device/CommandCatalogue.h"
#include "platform/Cp1251.h"

#include <gtest/gtest.h>

namespace {

// The 34-byte reply of the worked example: SEQ 21h, CMD 21h, "0000", data "010121;1200;", status 80h x 6.
const char* const WorkedReply =
    "01 3C 21 21 30 30 30 30 3B 30 31 30 31 32 31 3B 31 32 30 30 3B 04 80 80 80 80 80 80 05 30 36 3E 30 03";

// Counts the bytes taken. ReceiveNextByte returns 1 for each byte and 0 once the loaded buffer is
// used up.
int FeedAll() {
    int taken = 0;
    while (ReceiveNextByte() == 1)
        ++taken;
    return taken;
}

class ReceiverTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetDeviceLinkState();
        PrepareReceiverForSend();
    }
    void TearDown() override { ResetDeviceLinkState(); }
};

}  // namespace

TEST_F(ReceiverTest, WorkedExampleReplyDecodesWhole) {
    const QByteArray bytes = HexBytes(WorkedReply);
    ASSERT_EQ(bytes.size(), 34);
    // A reply's LEN is 30h plus the data length, so 3Ch means the 12 bytes 010121;1200;.
    const DeviceReply& reply = FeedAndDecode(0x21, bytes);
    // The SEQ byte is kept less 20h, so 21h reads as 01h.
    EXPECT_EQ(Receiver().ReceivedSeq, 0x01);
    // The sum runs from LEN through 05h: 3Ch+21h+21h, plus four 30h, plus 3Bh, plus the data's
    // 25Eh, plus 04h, plus six 80h, plus 05h gives 6E0h. That matches the characters 06>0.
    EXPECT_EQ(Receiver().RxSum, 0x06E0u);
    EXPECT_EQ(Receiver().ReceivedBcc, 0x06E0u);
    EXPECT_EQ(reply.StatusFlags, 0u);
    EXPECT_EQ(reply.ChecksumError, 0);
    EXPECT_STREQ(reply.ErrorCode, "0000");
    EXPECT_EQ(reply.FieldCount, 2);
    EXPECT_STREQ(reply.Fields[0], "010121");
    EXPECT_STREQ(reply.Fields[1], "1200");
    EXPECT_EQ(reply.Fields[2], nullptr);
    EXPECT_STREQ(reply.ReplyText, "010121;1200;");
    // Each received 80h status byte comes out as zero.
    for (uint8_t b : reply.StatusBytes)
        EXPECT_EQ(b, 0);
    EXPECT_EQ(RawReceivedOf(reply), bytes);
    // The command name comes from the catalogue in CP1251 and is compared after conversion.
    EXPECT_EQ(FromCp1251(reply.CommandName), QString("Команда 21h: Чтение даты и времени"));
}

TEST_F(ReceiverTest, EachByteIsFedOnceAndTheBufferThenReportsEmpty) {
    const QByteArray bytes = HexBytes(WorkedReply);
    LoadReceiveBuffer(bytes);
    EXPECT_EQ(FeedAll(), 34);
    // Once the buffer is used up, its position and count both go back to zero.
    EXPECT_EQ(ReceiveNextByte(), 0);
    EXPECT_EQ(ReceiveBufferArea().ReceiveCount, 0);
    EXPECT_EQ(ReceiveBufferArea().ReceivePosition, 0);
    EXPECT_EQ(Receiver().FrameComplete, 1);
    EXPECT_EQ(Receiver().EtxSeen, 1);
    EXPECT_EQ(Receiver().RxState, RxIdle);
}

TEST_F(ReceiverTest, FrameSplitOverTwoReadsCompletes) {
    const QByteArray bytes = HexBytes(WorkedReply);
    // Thirteen bytes stop four bytes into the data part, so the receiver has to keep its state
    // between loads.
    LoadReceiveBuffer(bytes.first(13));
    FeedAll();
    EXPECT_EQ(Receiver().FrameComplete, 0);
    EXPECT_EQ(Receiver().RxState, RxData);
    LoadReceiveBuffer(bytes.sliced(13));
    FeedAll();
    EXPECT_EQ(Receiver().FrameComplete, 1);
    EXPECT_EQ(Receiver().EtxSeen, 1);
    DecodeReply();
    EXPECT_EQ(TheDeviceReply().StatusFlags, 0u);
    EXPECT_STREQ(TheDeviceReply().Fields[1], "1200");
}

TEST_F(ReceiverTest, SynBytesAreCountedAndLeftOutOfRawReceived) {
    const QByteArray frame = HexBytes(WorkedReply);
    // The SYN bytes before the frame are counted but not copied into the raw record.
    const DeviceReply& reply = FeedAndDecode(0x21, HexBytes("16 16") + frame);
    EXPECT_EQ(Receiver().SynCount, 2);
    EXPECT_EQ(RawReceivedOf(reply), frame);
    EXPECT_EQ(reply.StatusFlags, 0u);
    EXPECT_STREQ(reply.Fields[0], "010121");
}

TEST_F(ReceiverTest, SohInsideAFrameRestartsAndTheLaterFrameCounts) {
    const QByteArray later = ReplyFrame(0x21, 0x21, "0101", "9;");
    // The 01h inside the unfinished frame starts a new frame, and the seven bytes before it are
    // dropped.
    const DeviceReply& reply = FeedAndDecode(0x21, HexBytes("01 3C 21 21 30 30 30") + later);
    EXPECT_EQ(reply.StatusFlags, 0u);
    EXPECT_STREQ(reply.ErrorCode, "0101");
    EXPECT_EQ(reply.FieldCount, 1);
    EXPECT_STREQ(reply.Fields[0], "9");
}

TEST_F(ReceiverTest, BytesBetweenFramesAreIgnored) {
    // Outside a frame, 05h and 04h are not taken as marks.
    const DeviceReply& reply = FeedAndDecode(0x21, HexBytes("41 42 43 05 04") + ReplyFrame(0x21, 0x21, "0000", "7;"));
    EXPECT_EQ(reply.StatusFlags, 0u);
    EXPECT_STREQ(reply.Fields[0], "7");
}

TEST_F(ReceiverTest, EarlyEtxInsideTheDataEndsTheFrameAsADamagedOne) {
    // LEN says 12 data bytes; the 03h comes after four of them.
    const DeviceReply& reply = FeedAndDecode(0x21, HexBytes("01 3C 21 21 30 30 30 30 3B 30 31 30 31 03"));
    EXPECT_EQ(Receiver().ReceiveErrorMarks & MarkEarlyEnd, MarkEarlyEnd);
    EXPECT_EQ(Receiver().FrameComplete, 1);
    EXPECT_EQ(Receiver().EtxSeen, 1);
    // A frame cut by an early 03h is reported as a checksum mismatch, not as a missing reply.
    EXPECT_EQ(reply.StatusFlags, ChecksumMismatch);
    EXPECT_EQ(reply.ChecksumError, 1);
}

TEST_F(ReceiverTest, EarlyEtxIsDamagedEvenWhenTheOldChecksumHappensToMatch) {
    // RxSum and ReceivedBcc equal (both zero) when the 03h arrives in the idle state.
    const DeviceReply& reply = FeedAndDecode(0x21, HexBytes("03"));
    EXPECT_EQ(Receiver().ReceivedBcc, Receiver().RxSum);
    EXPECT_EQ(reply.StatusFlags, ChecksumMismatch);
}

TEST_F(ReceiverTest, NakAloneEndsTheParseWithItsMark) {
    LoadReceiveBuffer(HexBytes("15"));
    // The NAK is taken like any other byte and ends the parse without a complete frame.
    EXPECT_EQ(ReceiveNextByte(), 1);
    EXPECT_EQ(ReceiveNextByte(), 0);
    EXPECT_EQ(Receiver().EtxSeen, 1);
    EXPECT_EQ(Receiver().ReceiveErrorMarks, MarkNak);
    EXPECT_EQ(Receiver().FrameComplete, 0);
    DecodeReply();
    // The decoder turns the NAK mark into NakReceived and leaves the status bytes at zero.
    EXPECT_EQ(TheDeviceReply().StatusFlags, NakReceived);
    for (uint8_t b : TheDeviceReply().StatusBytes)
        EXPECT_EQ(b, 0);
}

TEST_F(ReceiverTest, TruncatedFramesDecodeAsNoReply) {
    const QByteArray bytes = HexBytes(WorkedReply);
    // Each cut stops before the final 03h, anywhere from just after SOH to just after the last
    // checksum character. Every one must decode as NoReply with all texts emptied.
    for (int cut : {1, 2, 4, 9, 20, 22, 28, 29, 33}) {
        const DeviceReply& reply = FeedAndDecode(0x21, bytes.first(cut));
        EXPECT_EQ(reply.StatusFlags, NoReply) << cut;
        EXPECT_EQ(reply.FieldCount, 0) << cut;
        EXPECT_STREQ(reply.ErrorCode, "") << cut;
        EXPECT_STREQ(reply.Fields[0], "") << cut;
        EXPECT_EQ(FieldText(&reply, 1), QString("")) << cut;
    }
}

TEST_F(ReceiverTest, AnotherByteAfterTheChecksumCompletesWithoutEtxAndIsNoReply) {
    QByteArray bytes = HexBytes(WorkedReply);
    // Index 33 is the 03h. After the fourth checksum character the frame counts as complete
    // whatever byte follows, but without the 03h it decodes as NoReply.
    bytes[33] = 0x7F;
    const DeviceReply& reply = FeedAndDecode(0x21, bytes);
    EXPECT_EQ(Receiver().FrameComplete, 1);
    EXPECT_EQ(Receiver().EtxSeen, 0);
    EXPECT_EQ(reply.StatusFlags, NoReply);
}

TEST_F(ReceiverTest, RejectedLengthSequenceOrMarkDropsTheFrame) {
    const struct {
        const char* Name;
        int Index;
        char Byte;
    } cases[] = {
        {"LEN below 30h", 1, 0x2F},
        {"SEQ below 20h", 2, 0x1F},
        {"no 04h after the data", 21, 0x06},
        {"no 05h after the status", 28, 0x06},
    };
    for (const auto& c : cases) {
        QByteArray bytes = HexBytes(WorkedReply);
        // Index 1 is LEN, index 2 is SEQ, index 21 is the 04h after the data and index 28 is the
        // 05h after the status bytes.
        bytes[c.Index] = c.Byte;
        // The dropped frame's own 03h then arrives outside a frame.
        const DeviceReply& reply = FeedAndDecode(0x21, bytes);
        // Only the NoReply or ChecksumMismatch flags may be set; the low 24 bits must stay clear.
        EXPECT_NE(reply.StatusFlags & (NoReply | ChecksumMismatch), 0u) << c.Name;
        EXPECT_EQ(reply.StatusFlags & 0x00FFFFFFu, 0u) << c.Name;
        // A good frame after it is received normally.
        const DeviceReply& next = FeedAndDecode(0x21, bytes.first(c.Index + 1) + HexBytes(WorkedReply));
        EXPECT_EQ(next.StatusFlags, 0u) << c.Name;
        EXPECT_STREQ(next.Fields[0], "010121") << c.Name;
    }
}

TEST_F(ReceiverTest, EmptyDataPartGoesFromTheCodeStraightToTheStatus) {
    const QByteArray frame = ReplyFrame(0x21, 0x21, "0000", "");
    // LEN 30h means there are no data bytes.
    EXPECT_EQ(uint8_t(frame[1]), 0x30);
    const DeviceReply& reply = FeedAndDecode(0x21, frame);
    EXPECT_EQ(reply.StatusFlags, 0u);
    EXPECT_EQ(reply.FieldCount, 0);
    EXPECT_STREQ(reply.ReplyText, "");
}

TEST_F(ReceiverTest, ErrorCodeWithoutSemicolonNeverOverrunsTheErrorText) {
    // Forty '7' bytes with no ';' run past the point where an error code would end.
    QByteArray bytes =
        HexBytes("01 3C 21 21") + QByteArray(40, '7') + HexBytes("04 80 80 80 80 80 80 05 30 30 30 30 03");
    const DeviceReply& reply = FeedAndDecode(0x21, bytes);
    // ErrorText holds at most 19 characters, however long the code part runs.
    EXPECT_LE(qstrnlen(Receiver().ErrorText, sizeof Receiver().ErrorText), 19u);
    EXPECT_NE(reply.StatusFlags & (NoReply | ChecksumMismatch), 0u);
    EXPECT_LE(qstrnlen(reply.ErrorCode, sizeof reply.ErrorCode), 19u);
}

TEST_F(ReceiverTest, ErrorCodeOfNineteenCharactersStillFits) {
    // 19 characters is the longest error code that is kept whole.
    const DeviceReply& reply = FeedAndDecode(0x21, ReplyFrame(0x21, 0x21, QByteArray(19, 'A'), "1;"));
    EXPECT_EQ(reply.StatusFlags, 0u);
    EXPECT_EQ(QByteArray(reply.ErrorCode), QByteArray(19, 'A'));
}

TEST_F(ReceiverTest, RawReceivedKeepsItsFirst299BytesAndTheFrameIsStillParsed) {
    const QByteArray junk(450, 'x');
    const QByteArray frame = ReplyFrame(0x21, 0x21, "0000", "5;");
    // 450 bytes come before the frame, but only the first 299 are recorded, with a zero after
    // them.
    const DeviceReply& reply = FeedAndDecode(0x21, junk + frame);
    EXPECT_EQ(reply.RawReceivedLength, 299);
    EXPECT_EQ(reply.RawReceived[299], '\0');
    EXPECT_EQ(RawReceivedOf(reply), junk.first(299));
    EXPECT_EQ(reply.StatusFlags, 0u);
    EXPECT_STREQ(reply.Fields[0], "5");
}

TEST_F(ReceiverTest, StateHandlerTableHasOneEntryPerState) {
    // Every state index below RxStateCount must have a handler in the table.
    for (int state = 0; state < RxStateCount; ++state)
        EXPECT_NE(RxStateHandlers[state], nullptr) << state;
    // Handler 3 (command byte) moves to the error code and empties the texts.
    Receiver().RxState = RxCommand;
    Receiver().RxByte = 0x21;
    Receiver().DataText[0] = 'z';
    // Calling the handler directly tests it apart from ReceiveNextByte.
    RxStateHandlers[RxCommand]();
    EXPECT_EQ(Receiver().RxState, RxErrorCode);
    EXPECT_EQ(Receiver().DataText[0], '\0');
}
