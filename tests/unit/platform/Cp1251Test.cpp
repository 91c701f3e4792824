/*
 * Checks the code page 1251 conversions byte by byte against expectations built here. Bytes below
 * 0x80 keep their code, bytes from 0xC0 follow on from U+0410, and the 64 bytes in between come
 * from a table. All 256 bytes, zero included, must round-trip through FromCp1251 and ToCp1251. A
 * text with a character the code page lacks is refused whole by ToCp1251; FirstCharOutsideCp1251
 * names its first such UTF-16 unit, and ToCp1251Lossy puts one ? in its place.
 */
#include "platform/Cp1251.h"

#include <gtest/gtest.h>
#include <QStringDecoder>
#include <QStringEncoder>

namespace {

// The irregular upper half of code page 1251 (0x80..0xBF); 0x98 has no character of its own and stands for
// U+0098 so that every byte survives a round trip.
constexpr char16_t kUpperHalf[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};

// Works out the expected character apart from the converter: for example, byte 0xC5 gives 0x0410 +
// 5 = 0x0415.
char16_t ExpectedCharacter(int byte) {
    if (byte < 0x80) return char16_t(byte);
    if (byte < 0xC0) return kUpperHalf[byte - 0x80];
    return char16_t(0x0410 + (byte - 0xC0));
}

// All 256 byte values in increasing order, so position b of the decoded text belongs to byte b.
QByteArray AllBytes() {
    QByteArray bytes;
    for (int b = 0; b < 256; ++b)
        bytes.append(char(b));
    return bytes;
}

}  // namespace

TEST(Cp1251, EveryByteDecodesToItsCharacterAndBack) {
    const QString text = FromCp1251(AllBytes());
    ASSERT_EQ(text.size(), 256);
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(text.at(b).unicode(), ExpectedCharacter(b)) << "byte " << b;
    const std::optional<QByteArray> back = ToCp1251(text);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, AllBytes());
}

TEST(Cp1251, TheUndefinedByteIsTheOneWithoutACharacterOfItsOwn) {
    // Cp1251UndefinedByte must be the byte the table maps to U+0098, and it must survive a decode
    // and a re-encode.
    EXPECT_EQ(ExpectedCharacter(static_cast<unsigned char>(Cp1251UndefinedByte)), char16_t(0x0098));
    EXPECT_EQ(ToCp1251(FromCp1251(QByteArray(1, Cp1251UndefinedByte))), QByteArray(1, Cp1251UndefinedByte));
}

TEST(Cp1251, QtConverterIsAvailable) {
    EXPECT_TRUE(QStringEncoder("windows-1251").isValid());
    EXPECT_TRUE(QStringDecoder("windows-1251").isValid());
}

TEST(Cp1251, RussianAndUkrainianLettersAreSingleBytes) {
    const std::optional<QByteArray> bytes = ToCp1251(QString::fromUtf8("Тест ЁёЄєІіЇїҐґ №€"));
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(*bytes, QByteArray("\xD2\xE5\xF1\xF2 \xA8\xB8\xAA\xBA\xB2\xB3\xAF\xBF\xA5\xB4 \xB9\x88"));
    EXPECT_TRUE(FirstCharOutsideCp1251(QString::fromUtf8("Тест ЁёЄєІіЇїҐґ №€")).isNull());
}

// A zero byte is an ordinary character: the text keeps length 3, and encoding gives back the three
// bytes.
TEST(Cp1251, ZeroBytesAreKept) {
    const QByteArray bytes("a\0b", 3);
    const QString text = FromCp1251(bytes);
    ASSERT_EQ(text.size(), 3);
    EXPECT_EQ(text.at(1).unicode(), 0);
    EXPECT_EQ(ToCp1251(text), bytes);
}

TEST(Cp1251, EmptyTextIsEmptyBytes) {
    EXPECT_EQ(ToCp1251(QString()), QByteArray());
    EXPECT_TRUE(FromCp1251(QByteArray()).isEmpty());
    EXPECT_TRUE(FirstCharOutsideCp1251(QString()).isNull());
}

struct RefusedCase {
    const char* name;
    QString text;
    char16_t firstOutside;
    QByteArray lossy;
};

class Cp1251Refused : public testing::TestWithParam<RefusedCase> {};

// Each text must be refused as a whole and name its first unconvertible UTF-16 unit. Its lossy
// form must turn each unconvertible character into one ?.
TEST_P(Cp1251Refused, IsRefusedAndNamed) {
    const RefusedCase& c = GetParam();
    EXPECT_FALSE(ToCp1251(c.text).has_value());
    EXPECT_EQ(FirstCharOutsideCp1251(c.text).unicode(), c.firstOutside);
    EXPECT_EQ(ToCp1251Lossy(c.text), c.lossy);
}

// A surrogate pair is reported by its high half and still becomes a single ?, as does a lone low
// surrogate.
INSTANTIATE_TEST_SUITE_P(
    Cases, Cp1251Refused,
    testing::Values(RefusedCase{"Chinese", QString::fromUtf8("ab中c"), 0x4E2D, "ab?c"},
                    RefusedCase{"LatinAccent", QString::fromUtf8("Привет é"), 0x00E9, "\xCF\xF0\xE8\xE2\xE5\xF2 ?"},
                    RefusedCase{"SecondOfTwo", QString::fromUtf8("Ж€ΩΣ"), 0x03A9, "\xC6\x88??"},
                    RefusedCase{"SurrogatePair", QString::fromUtf8("x😀y"), 0xD83D, "x?y"},
                    RefusedCase{"LoneSurrogate", QStringLiteral("x") + QChar(char16_t(0xDC00)) + QStringLiteral("y"),
                                0xDC00, "x?y"}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });
