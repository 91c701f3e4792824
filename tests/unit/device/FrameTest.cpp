/*
 * Checks how request frames are built: SOH, a length byte of 24h plus the text length, the
 * sequence byte, the command, the text, 05h, four checksum characters, then 03h and 00h. The
 * checksum sums the bytes from LEN through 05h and is written one nibble per character. The tests
 * also check how the 8-bit exchange counter maps to the sequence byte that SendCommand puts in
 * each frame.
 */
#include "DeviceTestSupport.h"
#include "device/Frame.h"

#include <gtest/gtest.h>

TEST(RequestFrame, CommandWithEmptyTextIsTheWorkedExample) {
    // 24h+21h+21h+05h = 6Bh, written as the checksum characters 30 30 36 3B.
    EXPECT_EQ(RequestFrame(0x21, 1, ""), HexBytes("01 24 21 21 05 30 30 36 3B 03 00"));
}

TEST(RequestFrame, CarriesTheParameterTextUnchanged) {
    // 482917; under code 4A, counter 2: LEN 2B, SEQ 22, sum 2B+22+4A+34+38+32+39+31+37+3B+05 = 0216.
    EXPECT_EQ(RequestFrame(0x4A, 2, "482917;"), HexBytes("01 2B 22 4A 34 38 32 39 31 37 3B 05 30 32 31 36 03 00"));
}

TEST(RequestFrame, ChecksumNibblesAboveNineBecomeColonToQuestionMark) {
    const struct {
        uint16_t Sum;
        const char* Characters;
    } cases[] = {
        {0x06E0, "06>0"}, {0xABCD, ":;<="}, {0xEF09, ">?09"}, {0x0000, "0000"}, {0xFFFF, "????"},
    };
    for (const auto& c : cases) {
        uint8_t out[4];
        // Each nibble is written as 30h plus its value, so A..F become ':' to '?'.
        EncodeChecksum(c.Sum, out);
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(out), 4), QByteArray(c.Characters)) << c.Sum;
    }
}

TEST(RequestFrame, LongestTextFillsTheLengthByte) {
    // 219 is the longest text, because 24h + 219 = FFh.
    const QByteArray text(219, '1');
    const QByteArray frame = RequestFrame(0x61, 0, text);
    // The 11 framing bytes are SOH, LEN, SEQ, CMD, 05h, four checksum characters, 03h and 00h.
    ASSERT_EQ(frame.size(), 219 + 11);
    EXPECT_EQ(uint8_t(frame[1]), 0xFF);
    EXPECT_EQ(uint8_t(frame[frame.size() - 2]), 0x03);
    EXPECT_EQ(uint8_t(frame[frame.size() - 1]), 0x00);
}

TEST(RequestFrame, TextLongerThanTheLengthByteCarriesIsRefused) {
    EXPECT_TRUE(RequestFrame(0x61, 0, QByteArray(220, '1')).isEmpty());
    uint8_t frame[MaxRequestFrameSize + 16] = {};
    // A refused frame returns -1 and writes nothing, so the first byte keeps its zero.
    EXPECT_EQ(BuildRequestFrame(0x61, 0, QByteArray(220, '1'), frame), -1);
    EXPECT_EQ(frame[0], 0);
}

TEST(SequenceByte, CountsFrom20hAndWrapsAfter61h) {
    // The byte is 20h plus the counter modulo 95. For example, 255 mod 95 = 65 = 41h, which gives
    // 61h.
    EXPECT_EQ(SequenceByte(0), 0x20);
    EXPECT_EQ(SequenceByte(1), 0x21);
    EXPECT_EQ(SequenceByte(94), 0x7E);
    EXPECT_EQ(SequenceByte(95), 0x20);
    EXPECT_EQ(SequenceByte(255), 0x61);
}

TEST(SequenceByte, FirstExchangeSends21hAndThe256thBringsBack20h) {
    ResetDeviceLinkState();
    SetDeviceLink({});
    uint8_t seen[257] = {};
    // After the reset the counter goes up before each send, so the first exchange carries counter
    // 1. The 256th exchange wraps it to 0, and the 257th brings it back to 1.
    for (int i = 1; i <= 257; ++i) {
        SendCommand(0x21, "");
        seen[i - 1] = uint8_t(TheDeviceReply().SentFrame[2]);
    }
    EXPECT_EQ(seen[0], 0x21);
    EXPECT_EQ(seen[254], 0x61);  // counter 255
    EXPECT_EQ(seen[255], 0x20);  // counter 0 again
    EXPECT_EQ(seen[256], 0x21);
    ResetDeviceLinkState();
}
