// The consoles' command rules without a window: codes, parameter texts, command-line columns, frame lines.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>

#include "console/ConsoleCommand.h"
#include "device/DeviceReply.h"
#include "platform/Cp1251.h"

namespace {

struct CodeRow {
    const char* Text;
    std::optional<int> Code;
};

TEST(CommandCodeOf, TakesExactlyTwoHexDigitsOfAtLeast20h) {
    // Each row pairs a text with the code it must give, or nullopt. Values under 20h, wrong
    // lengths, blanks, signs and non-hex letters give nothing, so "1F" is refused while "20" gives
    // 20h, and case does not matter.
    const CodeRow rows[] = {
        {"2b", 0x2B},          {"2B", 0x2B},         {"ff", 0xFF},         {"20", 0x20},         {"1F", std::nullopt},
        {"00", std::nullopt},  {"G1", std::nullopt}, {"2G", std::nullopt}, {"2", std::nullopt},  {"", std::nullopt},
        {"2B3", std::nullopt}, {"%S", std::nullopt}, {" 2", std::nullopt}, {"+c", std::nullopt},
    };
    for (const CodeRow& row : rows)
        EXPECT_EQ(CommandCodeOf(QString::fromUtf8(row.Text)), row.Code) << row.Text;
}

TEST(ParseCommandCodeText, KeepsWhatTheParseReached) {
    struct Row {
        const char* Text;
        int Value;
        bool Complete;
    };
    // Unlike CommandCodeOf, the parse keeps the value reached before the first bad character. The
    // first digit is already placed as the high nibble, so "6G" keeps 60h, not 6; "G1" stops at
    // once with 0.
    const Row rows[] = {
        {"60", 0x60, true}, {"6G", 0x60, false}, {"G1", 0, false}, {"aF", 0xAF, true}, {"0a", 0x0A, true}};
    for (const Row& row : rows) {
        const CodeParse parse = ParseCommandCodeText(QString::fromUtf8(row.Text));
        EXPECT_EQ(parse.Value, row.Value) << row.Text;
        EXPECT_EQ(parse.Complete, row.Complete) << row.Text;
    }
}

TEST(CheckParameterText, RefusesWhatAFrameCannotCarry) {
    // Texts are converted to code page 1251 bytes. 219 characters pass and 220 fail with a message
    // naming 219. Tab and 1Fh are refused. A character with no 1251 byte fails, and the message
    // names that character.
    EXPECT_TRUE(CheckParameterText(QStringLiteral("482917;1;;Текст;")).Ok());
    EXPECT_EQ(CheckParameterText(QStringLiteral("482917;Я;")).Bytes, QByteArray("482917;\xDF;"));
    EXPECT_TRUE(CheckParameterText(QString(219, QLatin1Char('a'))).Ok());
    EXPECT_TRUE(CheckParameterText(QString()).Ok());

    const ParameterCheck tooLong = CheckParameterText(QString(220, QChar(u'ж')));
    EXPECT_FALSE(tooLong.Ok());
    // On failure Bytes stays empty instead of holding a partial conversion.
    EXPECT_TRUE(tooLong.Bytes.isEmpty());
    EXPECT_TRUE(tooLong.Error.contains(QStringLiteral("219")));
    EXPECT_FALSE(CheckParameterText(QStringLiteral("48\t2917;")).Ok());
    EXPECT_FALSE(CheckParameterText(QStringLiteral("482917;\x1F")).Ok());
    const ParameterCheck outside = CheckParameterText(QStringLiteral("482917;€漢;"));
    EXPECT_FALSE(outside.Ok());
    EXPECT_TRUE(outside.Error.contains(QStringLiteral("漢")));
}

TEST(SplitCommandLine, ReadsTheFourColumns) {
    // Columns are cut by position: two code characters, up to six password characters, one
    // separator character, then the rest. "21ab" leaves the separator and rest empty, and
    // "21000000," takes the comma as separator with an empty rest.
    const CommandLineColumns full = SplitCommandLine(QStringLiteral("2B482917;abc;d"));
    EXPECT_EQ(full.Code, "2B");
    EXPECT_EQ(full.Password, "482917");
    EXPECT_EQ(full.Separator, ";");
    EXPECT_EQ(full.Rest, "abc;d");
    const CommandLineColumns bare = SplitCommandLine(QStringLiteral("21000000,"));
    EXPECT_EQ(bare.Separator, ",");
    EXPECT_EQ(bare.Rest, "");
    const CommandLineColumns shortLine = SplitCommandLine(QStringLiteral("21ab"));
    EXPECT_EQ(shortLine.Password, "ab");
    EXPECT_EQ(shortLine.Separator, "");
}

TEST(CutTrailingControls, CutsOnlyTheEnd) {
    // Only control characters at the very end are cut. In "\tab \n" the blank stops the cut, and
    // the leading tab stays.
    EXPECT_EQ(CutTrailingControls("ab\t\r\n"), QByteArray("ab"));
    EXPECT_EQ(CutTrailingControls("\tab \n"), QByteArray("\tab "));
    EXPECT_EQ(CutTrailingControls("\t\t\n"), QByteArray());
    EXPECT_EQ(CutTrailingControls(""), QByteArray());
}

// A record as the exchange leaves it after a request "482917;" with code 60h and SEQ 21h and its reply.
DeviceReply ReplyWith(const QByteArray& sent, const QByteArray& received) {
    DeviceReply reply;
    // The copies carry no length of their own; RawReceivedLength alone marks how many received
    // bytes the line builders may read.
    std::memcpy(reply.SentFrame, sent.constData(), size_t(sent.size()));
    std::memcpy(reply.RawReceived, received.constData(), size_t(received.size()));
    reply.RawReceivedLength = int(received.size());
    return reply;
}

// 01 LEN=2Bh SEQ CMD "482917;" 05 BCC 03, the checksum left as four placeholder characters.
const QByteArray Sent(
    "\x01\x2B\x21\x60"
    "482917;"
    "\x05"
    "0123"
    "\x03",
    17);
// 01 LEN=33h SEQ CMD "0000;" "12;" 04 S0..S5 05 BCC 03.
const QByteArray Received(
    "\x01\x33\x21\x60"
    "0000;"
    "12;"
    "\x04\x80\x81\x80\x80\x80\x80\x05"
    "4567"
    "\x03",
    25);

TEST(FrameLines, ConsoleFormShowsTheParameterTextAndTheReplyData) {
    const DeviceReply reply = ReplyWith(Sent, Received);
    // The console request line shows the code in parentheses and the parameter text between the
    // header and 05. The reply line keeps the LEN, SEQ and CMD bytes after "FP: " and ends before
    // the 04 status block.
    EXPECT_EQ(ConsoleRequestLine(QStringLiteral("60"), reply), QStringLiteral("PC: (60)482917;"));
    EXPECT_EQ(ConsoleReplyLine(reply), QStringLiteral("FP: \x33\x21\x60") + QStringLiteral("0000;12;"));
}

TEST(FrameLines, FrameFormShowsEverythingAfterSoh) {
    const DeviceReply reply = ReplyWith(Sent, Received);
    // The frame form converts every byte after the leading 01 through code page 1251, including
    // the 05, the checksum characters and the final 03.
    EXPECT_EQ(FrameRequestLine(reply), QStringLiteral("PC: ") + FromCp1251(Sent.mid(1)));
    EXPECT_EQ(FrameReplyLine(reply), QStringLiteral("FP: ") + FromCp1251(Received.mid(1)));
}

TEST(FrameLines, ANakOrNothingReceivedReadsNoFurther) {
    // A reply starting with 15h, or an empty one, gives only the prefix. With RawReceivedLength
    // far past the buffer, the frame line is cut to 298 characters after the four-character "FP:
    // ".
    const DeviceReply nak = ReplyWith(Sent, QByteArray("\x15"));
    EXPECT_EQ(ConsoleReplyLine(nak), QStringLiteral("FP: "));
    EXPECT_EQ(FrameReplyLine(nak), QStringLiteral("FP: "));
    const DeviceReply none = ReplyWith(Sent, QByteArray());
    EXPECT_EQ(ConsoleReplyLine(none), QStringLiteral("FP: "));
    DeviceReply overlong = ReplyWith(Sent, Received);
    overlong.RawReceivedLength = 100000;
    EXPECT_EQ(FrameReplyLine(overlong).size(), 4 + 298);
}

TEST(StatusBytesText, TwoUpperCaseDigitsAndABlankEach) {
    DeviceReply reply;
    // A default record reads as six zero bytes, each written as two upper-case hex digits and a
    // blank; a null record gives empty text.
    EXPECT_EQ(StatusBytesText(&reply), QStringLiteral("00 00 00 00 00 00 "));
    const uint8_t bytes[6] = {0x00, 0x01, 0x15, 0x7F, 0x0A, 0x10};
    std::memcpy(reply.StatusBytes, bytes, 6);
    EXPECT_EQ(StatusBytesText(&reply), QStringLiteral("00 01 15 7F 0A 10 "));
    EXPECT_EQ(StatusBytesText(nullptr), QString());
}

}  // namespace
