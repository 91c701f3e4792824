/*
 * Drives the reply decoder with frames built by ReplyFrame and decoded by FeedAndDecode, both from
 * the support header. One case repeats a second exchange by hand: it records the sent code,
 * prepares the receiver, loads the frame, reads byte by byte until the frame is complete, then
 * decodes. The cases check how the data part splits into fields and the text rules chosen by the
 * sent code. They also check the mapping from status bits to flags, the checksum mark and the
 * catalogue name.
 */
#include "DeviceTestSupport.h"
#include "platform/Cp1251.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct SplitCase {
    const char* Data;
    std::vector<const char*> Fields;
};

// Only the first FieldCount entries are copied; entries past the count are checked separately
// against nullptr.
std::vector<QByteArray> FieldsOf(const DeviceReply& reply) {
    std::vector<QByteArray> fields;
    for (int i = 0; i < reply.FieldCount; ++i)
        fields.emplace_back(reply.Fields[i]);
    return fields;
}

class DecoderTest : public ::testing::Test {
protected:
    // Every test decodes into the same reply record and receiver, so the link state is reset after
    // each one.
    void TearDown() override { ResetDeviceLinkState(); }
};

}  // namespace

TEST_F(DecoderTest, DataPartIsSplitAtSemicolons) {
    // A trailing semicolon ends the last field without adding an empty one, and ";" alone gives
    // one empty field. "a;;" gives the single field "a;". ReplyText keeps the data part unchanged.
    const SplitCase cases[] = {
        {"010121;1200;", {"010121", "1200"}},
        {"010121;1200", {"010121", "1200"}},
        {"1;;2", {"1", "", "2"}},
        {";5", {"", "5"}},
        {";", {""}},
        {"a;;", {"a;"}},
        {"abc", {"abc"}},
    };
    for (const SplitCase& c : cases) {
        const DeviceReply& reply = FeedAndDecode(0x21, ReplyFrame(0x21, 0x21, "0000", c.Data));
        ASSERT_EQ(reply.StatusFlags, 0u) << c.Data;
        std::vector<QByteArray> expected(c.Fields.begin(), c.Fields.end());
        EXPECT_EQ(FieldsOf(reply), expected) << c.Data;
        EXPECT_STREQ(reply.ReplyText, c.Data);
        // Entries past the count must be null, not empty strings.
        for (int i = reply.FieldCount; i < MaxReplyFields; ++i)
            EXPECT_EQ(reply.Fields[i], nullptr) << c.Data << " entry " << i;
    }
}

TEST_F(DecoderTest, EmptyDataPartLeavesNothingOfThePreviousReply) {
    FeedAndDecode(0x21, ReplyFrame(0x21, 0x21, "0000", "1;2;3;4;5;"));
    // A second exchange on the same state, as the exchange runs it.
    TheDeviceReply().SentCommandCode = 0x21;
    PrepareReceiverForSend();
    LoadReceiveBuffer(ReplyFrame(0x22, 0x21, "0000", ""));
    // Bytes are read one at a time until the receiver marks the frame complete or a read does not
    // return 1.
    while (!Receiver().FrameComplete && ReceiveNextByte() == 1) {
    }
    DecodeReply();
    const DeviceReply& reply = TheDeviceReply();
    // The empty data part must clear all five fields of the first reply. The count becomes 0, the
    // first entry an empty string and the rest null, and FieldText gives empty text for index 3.
    EXPECT_EQ(reply.FieldCount, 0);
    EXPECT_STREQ(reply.ReplyText, "");
    ASSERT_NE(reply.Fields[0], nullptr);
    EXPECT_STREQ(reply.Fields[0], "");
    for (int i = 1; i < MaxReplyFields; ++i)
        EXPECT_EQ(reply.Fields[i], nullptr);
    EXPECT_EQ(FieldText(&reply, 3), QString(""));
}

TEST_F(DecoderTest, MoreThanTwentyFieldsKeepTheRestInTheTwentieth) {
    QByteArray data;
    for (int i = 1; i <= 25; ++i)
        data += QByteArray::number(i) + ";";
    const DeviceReply& reply = FeedAndDecode(0x21, ReplyFrame(0x21, 0x21, "0000", data));
    // With 25 fields the first 19 split normally. The 20th keeps "20;21;22;23;24;25" with its
    // inner semicolons but without the final one.
    EXPECT_EQ(reply.FieldCount, MaxReplyFields);
    EXPECT_STREQ(reply.Fields[0], "1");
    EXPECT_STREQ(reply.Fields[18], "19");
    EXPECT_STREQ(reply.Fields[19], "20;21;22;23;24;25");
}

TEST_F(DecoderTest, TextRulesFollowTheSentCode) {
    const struct {
        int Code;
        const char* Data;
        const char* Field0;
    } cases[] = {
        {0x35, "1234", "1,234"},
        {0x32, "98;7", "9,8"},
        {0x35, "1", "1"},
        {0x3E, "123456789", "12345678,"},
        {0x3E, "1234567890", "12345678,0"},
        {0x3E, "12345678", "12345678"},
        {0x21, "1234", "1234"},
    };
    for (const auto& c : cases) {
        // The reply's own CMD byte says 21h: the rule goes by the code that was sent.
        const DeviceReply& reply = FeedAndDecode(c.Code, ReplyFrame(0x21, 0x21, "0000", c.Data));
        EXPECT_STREQ(reply.Fields[0], c.Field0) << std::hex << c.Code << " " << c.Data;
        EXPECT_STREQ(reply.ReplyText, c.Data);
    }
}

TEST_F(DecoderTest, Code5AhTurnsBlanksAmongTheFirstTwentyCharactersIntoCommas) {
    const QByteArray data = "a b c d e f g h i j k l m n";
    // Only the first twenty characters are scanned. The ten blanks at odd positions 1 to 19 become
    // commas, and the blanks after "k" stay.
    const DeviceReply& reply = FeedAndDecode(0x5A, ReplyFrame(0x21, 0x5A, "0000", data));
    EXPECT_STREQ(reply.Fields[0], "a,b,c,d,e,f,g,h,i,j,k l m n");
    EXPECT_EQ(QByteArray(reply.ReplyText), data);
}

TEST_F(DecoderTest, StatusBitMapTakesExactlyTheListedBits) {
    const struct {
        int Byte;
        int Bit;
        int Flag;
    } map[] = {
        {0, 0, 0},  {0, 1, 1},  {0, 2, 2},  {0, 4, 3},  {1, 0, 4},  {1, 1, 5},  {1, 2, 6},  {1, 3, 7},  {1, 4, 8},
        {2, 0, 9},  {2, 3, 10}, {2, 5, 11}, {1, 5, 12}, {4, 2, 13}, {5, 5, 14}, {4, 0, 16}, {4, 4, 17}, {5, 0, 18},
        {5, 2, 19}, {4, 3, 20}, {5, 1, 21}, {5, 3, 22}, {5, 4, 23}, {0, 5, 27}, {4, 5, 28},
    };
    for (const auto& m : map) {
        // Every status byte carries 80h as its base, so 80h means no bit set. Each row sets one
        // bit and expects exactly its one flag, and StatusBytes holds the byte without 80h.
        QByteArray status(6, char(0x80));
        status[m.Byte] = char(0x80 | (1 << m.Bit));
        const DeviceReply& reply = FeedAndDecode(0x80, ReplyFrame(0x21, 0x80, "0000", "", status));
        EXPECT_EQ(reply.StatusFlags, 1u << m.Flag) << "S" << m.Byte << "." << m.Bit;
        EXPECT_EQ(reply.StatusBytes[m.Byte], uint8_t(1 << m.Bit));
    }
    const struct {
        int Byte;
        int Bit;
    } unused[] = {{0, 3}, {2, 1}, {2, 2}, {2, 4}, {4, 1}, {3, 0}, {3, 1}, {3, 2}, {3, 3},
                  {3, 4}, {3, 5}, {0, 6}, {1, 6}, {2, 6}, {3, 6}, {4, 6}, {5, 6}};
    for (const auto& u : unused) {
        // Bits in this table, including bit 6 of every byte and all of S3, must set no flag at
        // all.
        QByteArray status(6, char(0x80));
        status[u.Byte] = char(0x80 | (1 << u.Bit));
        const DeviceReply& reply = FeedAndDecode(0x80, ReplyFrame(0x21, 0x80, "0000", "", status));
        EXPECT_EQ(reply.StatusFlags, 0u) << "S" << u.Byte << "." << u.Bit;
    }
}

TEST_F(DecoderTest, StatusByteA1hSetsBitsZeroAndTwentySevenAndLosesBitSeven) {
    QByteArray status(6, char(0x80));
    // A1h is 80h | 21h. Bit 0 gives flag 0, bit 5 gives flag 27, and the base bit 7 is dropped, so
    // StatusBytes[0] reads 21h.
    status[0] = char(0xA1);
    const DeviceReply& reply = FeedAndDecode(0x80, ReplyFrame(0x21, 0x80, "0000", "", status));
    EXPECT_EQ(reply.StatusFlags, (1u << 0) | (1u << 27));
    EXPECT_EQ(reply.StatusBytes[0], 0x21);
}

TEST_F(DecoderTest, WrongChecksumGivesOnlyItsBitAndTheFieldsAsReceived) {
    QByteArray status(6, char(0x80));
    status[0] = char(0x81);
    QByteArray frame = ReplyFrame(0x21, 0x21, "0000", "12;34;", status);
    // Flipping the lowest bit of the last checksum character, just before 03, spoils the checksum.
    // The flags then hold only ChecksumMismatch even though S0 bit 0 is set, while the fields are
    // still split and the receiver keeps its checksum mark.
    frame[frame.size() - 2] = char(frame[frame.size() - 2] ^ 0x01);
    const DeviceReply& reply = FeedAndDecode(0x21, frame);
    EXPECT_EQ(reply.StatusFlags, ChecksumMismatch);
    EXPECT_EQ(reply.ChecksumError, 1);
    EXPECT_EQ(reply.FieldCount, 2);
    EXPECT_STREQ(reply.Fields[1], "34");
    EXPECT_EQ(Receiver().ReceiveErrorMarks & MarkChecksum, MarkChecksum);
}

TEST_F(DecoderTest, CommandNameComesFromTheCatalogueOrSaysUnknown) {
    EXPECT_EQ(FromCp1251(FeedAndDecode(0x20, ReplyFrame(0x21, 0x20, "0000", "")).CommandName),
              QString("Команда 20h: Установка даты и времени"));
    // The name follows the sent code, not the reply's CMD of 20h, so sent codes without an entry
    // give the not-found text.
    for (int code : {0x2A, 0x35, 0xA4, 0xFF}) {
        EXPECT_EQ(FromCp1251(FeedAndDecode(code, ReplyFrame(0x21, 0x20, "0000", "")).CommandName),
                  QString("Неверная команда"))
            << code;
    }
}

TEST_F(DecoderTest, FieldTextReadsMissingFieldsAsEmptyText) {
    const DeviceReply& reply = FeedAndDecode(0x21, ReplyFrame(0x21, 0x21, "0000", "\xCA\xE0\xF1\xF1\xE0;2;"));
    EXPECT_EQ(FieldText(&reply, 0), QString("Касса"));
    EXPECT_EQ(FieldText(&reply, 1), QString("2"));
    // Any index outside the fields, negative or past 20, gives empty but non-null text, as does a
    // null record. ErrorCodeOf of null is non-null too, and IsNoReply is true for null and false
    // for a decoded reply.
    for (int index : {2, 19, 20, -1, 1000}) {
        const QString text = FieldText(&reply, index);
        EXPECT_TRUE(text.isEmpty()) << index;
        EXPECT_FALSE(text.isNull()) << index;
    }
    EXPECT_FALSE(FieldText(nullptr, 0).isNull());
    EXPECT_TRUE(FieldText(nullptr, 0).isEmpty());
    EXPECT_EQ(ErrorCodeOf(&reply), QString("0000"));
    EXPECT_FALSE(ErrorCodeOf(nullptr).isNull());
    EXPECT_TRUE(IsNoReply(nullptr));
    EXPECT_FALSE(IsNoReply(&reply));
}
