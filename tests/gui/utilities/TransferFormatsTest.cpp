// Packet data, fiscal memory blocks and logo packing.
#include <gtest/gtest.h>

#include <QImage>

#include "device/PacketData.h"
#include "utilities/LogoPacking.h"

namespace {

TEST(PacketEscape, DecodesEscapesAndRefusesWhatCannotBeAPacket) {
    struct Case {
        QByteArray Text;
        QByteArray Bytes;
        PacketFault Fault;
    };
    const Case cases[] = {
        {"AB\\@C", QByteArray("AB\0C", 4), PacketFault::None},
        {"\\{", ";", PacketFault::None},
        {"\\\x9C", "\\", PacketFault::None},
        {"\\\x3F", "\xFF", PacketFault::None},  // (3Fh - 40h) mod 256
        {"", "", PacketFault::None},
        {"AB\\", "AB", PacketFault::LoneEscape},
        {QByteArray(200, 'x'), QByteArray(200, 'x'), PacketFault::None},
        {QByteArray(201, 'x'), QByteArray(200, 'x'), PacketFault::TooLong},
        {QByteArray(199, 'x') + "\\@\\@", QByteArray(199, 'x') + QByteArray(1, '\0'), PacketFault::TooLong},
    };
    for (const Case& c : cases) {
        const DecodedPacket packet = DecodePacketEscape(c.Text);
        EXPECT_EQ(packet.Bytes, c.Bytes) << c.Text.toStdString();
        EXPECT_EQ(packet.Fault, c.Fault) << c.Text.toStdString();
    }
}

TEST(FlashBlock, TakesUpperCaseHexPairsUpToTheCount) {
    struct Case {
        QByteArray Hex;
        int Count;
        QByteArray Bytes;
        bool Complete;
    };
    const Case cases[] = {
        {"1FA0", 2, "\x1F\xA0", true}, {"1FA0FF", 2, "\x1F\xA0", true},  // pairs past the count are not read
        {"1FA0", 0, "", true},         {"1f", 1, "", false},             // lower case is not hex here
        {"1FA", 2, "\x1F", false},                                       // the field ends inside a pair
        {"1F", 3, "\x1F", false},                                        // a short field
        {"G0", 1, "", false},
    };
    for (const Case& c : cases) {
        const HexBlock block = DecodeFlashBlock(c.Hex, c.Count);
        EXPECT_EQ(block.Bytes, c.Bytes) << c.Hex.toStdString();
        EXPECT_EQ(block.Complete, c.Complete) << c.Hex.toStdString();
    }
}

TEST(FlashBlock, WriteFieldIsOneHundredDigitsPaddedWithZeros) {
    EXPECT_EQ(FlashWriteField("\x1F\xA0"), "1FA0" + QByteArray(96, '0'));
    EXPECT_EQ(FlashWriteField(QByteArray(50, '\xAB')), QByteArray("AB").repeated(50));
}

// The fixtures hold one 10 x 3 picture in several formats: row 0 alternates black and white from black, row 1
// is white but for a last point of FEFEFEh, row 2 is black.
const QByteArray PatternPacked("\xAA\x80\x00\x40\xFF\xC0", 6);

TEST(LogoPacking, EveryBitmapFormatPacksTheSame) {
    for (const char* name : {"pattern-1bit.bmp", "pattern-4bit.bmp", "pattern-8bit.bmp", "pattern-8bit-topdown.bmp",
                             "pattern-24bit.bmp", "pattern-24bit-topdown.bmp", "pattern-32bit.bmp"}) {
        QImage picture(QStringLiteral(KASTOR_TEST_DATA "/logo/") + name);
        ASSERT_FALSE(picture.isNull()) << name;
        EXPECT_EQ(PackLogo(picture, 10, 3).toHex(), PatternPacked.toHex()) << name;
    }
}

TEST(LogoPacking, OnlyExactWhiteIsBlankAlphaIgnoredAndPointsPastThePicturePrint) {
    QImage picture(3, 1, QImage::Format_ARGB32);
    picture.setPixel(0, 0, 0x00FFFFFFu);  // transparent white: blank
    picture.setPixel(1, 0, 0xFFFEFEFEu);  // nearly white: a dot
    picture.setPixel(2, 0, 0xFFFFFFFFu);
    EXPECT_EQ(PackLogo(picture, 3, 1).toHex(), "40");
    // Wider and higher than the picture: the extra points are dots.
    EXPECT_EQ(PackLogo(picture, 9, 2).toHex(), "5f80ff80");
}

TEST(LogoPacking, ChunksOf24BytesAsHexTheLastPadded) {
    QImage white(64, 3, QImage::Format_RGB32);
    white.fill(Qt::white);
    white.setPixel(0, 0, 0xFF000000u);
    const QStringList one = LogoChunks(PackLogo(white, 64, 3));
    ASSERT_EQ(one.size(), 1);
    EXPECT_EQ(one[0], "80" + QString(46, '0'));

    QImage black(20, 10, QImage::Format_RGB32);
    black.fill(Qt::black);
    const QStringList two = LogoChunks(PackLogo(black, 20, 10));
    ASSERT_EQ(two.size(), 2);
    EXPECT_EQ(two[0], QString("FFFFF0").repeated(8));
    EXPECT_EQ(two[1], QString("FFFFF0").repeated(2) + QString(36, '0'));

    EXPECT_EQ(PackedLogoBytes(0, 5), 0);
    EXPECT_EQ(PackedLogoBytes(-1, 5), 0);
    EXPECT_EQ(PackedLogoBytes(2147483647, 2147483647), int64_t{2147483647} * 268435456);
}

}  // namespace
