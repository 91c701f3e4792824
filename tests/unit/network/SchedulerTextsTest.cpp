// Texts of the scheduler, log and WiFi windows, and the exchange log's masking of the WiFi key.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <vector>

#include "device/DeviceReply.h"
#include "device/ExchangeLog.h"
#include "network/SchedulerTexts.h"
#include "platform/Numbers.h"

namespace {

// A reply record over the given fields (the texts live as long as the vector).
struct ReplyOf {
    // Each field points into the matching QByteArray of texts, so reply stays valid only while
    // this object's own texts are in place and unchanged.
    explicit ReplyOf(std::vector<QByteArray> fields) : texts(std::move(fields)) {
        reply.FieldCount = static_cast<int>(texts.size());
        for (size_t i = 0; i < texts.size(); ++i)
            reply.Fields[i] = texts[i].constData();
    }
    std::vector<QByteArray> texts;
    DeviceReply reply;
};

// A six-digit DDMMYY date gets dots and a year starting with 20, so 99 becomes 2099 and 00 becomes
// 2000. A non-digit or an empty date raises EConvertError, while an empty time still gives the
// bare colon.
TEST(EventTexts, DatesGetTheirCenturyAndTimesTheirColon) {
    EXPECT_EQ(EventDateText(QStringLiteral("311299")), QStringLiteral("31.12.2099"));
    EXPECT_EQ(EventDateText(QStringLiteral("010100")), QStringLiteral("01.01.2000"));
    EXPECT_THROW(EventDateText(QStringLiteral("0101xx")), EConvertError);
    EXPECT_THROW(EventDateText(QString()), EConvertError);
    EXPECT_EQ(EventTimeText(QStringLiteral("0830")), QStringLiteral("08:30"));
    EXPECT_EQ(EventTimeText(QString()), QStringLiteral(":"));
}

// The colon is dropped and a one-digit hour is padded to two digits, even after a blank. A text
// without a colon is not passed through as it is: 1405 gives 145.
TEST(EventTexts, StartTimesGoOutAsFourDigits) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"14:00", "1400"}, {"09:05", "0905"}, {"9:05", "0905"}, {" 9:05", "0905"}, {"1405", "145"}};
    for (const auto& [typed, sent] : cases)
        EXPECT_EQ(HHMMOfTimeText(QString::fromLatin1(typed)), QString::fromLatin1(sent)) << typed;
}

// Nine fields go out, each closed by a semicolon. Fields 0, 1, 4 and 5 go as they are, with blanks
// and tabs kept. Fields 6 to 10 go through TrimBelow33, which strips characters below code 33 from
// both ends only, so the inner blank and the final 0x7F of field 7 stay. Fields 2 and 3 never
// appear, and missing fields come out empty.
TEST(LogRecordLine, ShowsFieldsZeroOneFourFiveAndTrimsSixToTen) {
    ReplyOf r({" 1", "A ", "skip", "skip", "\tD", "E", "  ABC\t",
               "\x1F"
               "x y\x7F",
               "", " ", "J\r\n"});
    EXPECT_EQ(LogRecordLine(&r.reply), QStringLiteral(" 1;A ;\tD;E;ABC;x y\x7F;;;J;"));
    ReplyOf shortReply({"7", "B"});
    EXPECT_EQ(LogRecordLine(&shortReply.reply), QStringLiteral("7;B;;;;;;;;"));
    EXPECT_EQ(TrimBelow33(QStringLiteral("\x01\x20!\x20")), QStringLiteral("!"));
}

// Blanks and a sign before the digits are accepted, and reading stops at the first non-digit. Text
// without digits gives 0, and so does a reply with no field 3.
TEST(LogQueueLength, ReadsTheLeadingNumberOfFieldThree) {
    const std::vector<std::pair<QByteArray, int>> cases = {{"12", 12}, {" +7x", 7}, {"abc", 0}, {"-3", -3}};
    for (const auto& [field, length] : cases) {
        ReplyOf r({"1", "", "", field});
        EXPECT_EQ(LogQueueLength(&r.reply), length) << field.constData();
    }
    ReplyOf withoutLength({"1", "", ""});
    EXPECT_EQ(LogQueueLength(&withoutLength.reply), 0);
}

// An empty return text means success. Each line is written in code page 1251 and closed with CR
// LF, so an empty last line still adds one CR LF.
TEST(SaveLogLines, WritesCodePage1251WithCrLfOrNothing) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("log.txt");
    EXPECT_EQ(SaveLogLines(path, {QStringLiteral("Лог;1;"), QString()}), QString());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("\xCB\xEE\xE3;1;\r\n\r\n"));
    file.close();

    // A character outside code page 1251 gives a message, and the earlier file must stay byte for
    // byte.
    EXPECT_FALSE(SaveLogLines(path, {QStringLiteral("\u2603")}).isEmpty());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("\xCB\xEE\xE3;1;\r\n\r\n"));
    file.close();
    EXPECT_FALSE(SaveLogLines(dir.filePath("none/log.txt"), {QStringLiteral("a")}).isEmpty());
}

TEST(WiFiCommandLine, JoinsTheSettingsEachWithItsSemicolon) {
    EXPECT_EQ(WiFiCommandLine(QString(), 0, 0, QString()), QStringLiteral(";0;0;;"));
    EXPECT_EQ(WiFiCommandLine(QStringLiteral("Net"), -1, 3, QStringLiteral("k")), QStringLiteral("Net;-1;3;k;"));
}

// For 0xBA the first field and the fifth are both replaced by ***, with or without a closing
// semicolon. For 0xBB only the first field is replaced.
TEST(ExchangeLogMasking, TheWiFiKeyIsMaskedInRequestAndReply) {
    EXPECT_EQ(MaskedParameterText(0xBA, "482917;Net;2;3;secret;"), QByteArray("***;Net;2;3;***;"));
    EXPECT_EQ(MaskedParameterText(0xBA, "482917;Net;2;3;secret"), QByteArray("***;Net;2;3;***"));
    EXPECT_EQ(MaskedParameterText(0xBB, "482917;"), QByteArray("***;"));

    // The head and tail around each payload must come back unchanged; only the key field inside is
    // touched.
    const QByteArray head(
        "\x01\x40\x21\xBB"
        "0000;",
        9);
    const QByteArray tail(
        "\x04\x80\x80\x80\x80\x80\x80\x05"
        "0123\x03",
        13);
    EXPECT_EQ(MaskedReplyBytes(0xBB, head + "Net;2;3;secret;" + tail), head + "Net;2;3;***;" + tail);
    EXPECT_EQ(MaskedReplyBytes(0xBB, head + "Net;2;3;secret" + tail), head + "Net;2;3;***" + tail);
    // Without a key nothing is masked; other replies stay as received.
    EXPECT_EQ(MaskedReplyBytes(0xBB, head + "Net;2;3;" + tail), head + "Net;2;3;" + tail);
    // A payload cut off before the key field is also passed through.
    EXPECT_EQ(MaskedReplyBytes(0xBB, head + "Net;2" + tail), head + "Net;2" + tail);
    EXPECT_EQ(MaskedReplyBytes(0xBC, head + "a;b;c;d;" + tail), head + "a;b;c;d;" + tail);
    EXPECT_EQ(MaskedReplyBytes(0xBB, QByteArray()), QByteArray());
}

}  // namespace
