/*
 * Checks the exchange log: the request and reply entries that SendCommand writes, the closing line
 * from CloseSerialPort, the naming rules of SetLogFileName and the masking of passwords. Each test
 * runs in a fresh temporary directory made current, with the clock pinned to one local time and an
 * empty device link, so SendCommand gets no socket. TearDown restores the timings, the clock, the
 * link state and the old directory. One test replies from a loopback server to show the received
 * bytes in the log.
 */
#include "DeviceTestSupport.h"
#include "device/ExchangeLog.h"
#include "platform/Clock.h"
#include "platform/Cp1251.h"
#include "platform/Socket.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

class ExchangeLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        previous_ = QDir::currentPath();
        // SetLogFileName accepts no path, so the log lands in the current directory; making the
        // temporary directory current keeps each test's files apart.
        ASSERT_TRUE(QDir::setCurrent(dir_.path()));
        ResetDeviceLinkState();
        // With no socket in the link, SendCommand still writes both entries, but the reply entry
        // has nothing after its semicolon.
        SetDeviceLink({});
        ClockHooks hooks;
        hooks.Now = [] { return LocalTime{2021, 3, 5, 9, 7, 3}; };
        // The pinned time makes the header lines exact; the single-digit day and hour show the
        // padding that the two-digit test contrasts.
        SetClockHooks(hooks);
    }
    void TearDown() override {
        Timings() = LinkTimings{};
        ResetClockHooks();
        ResetDeviceLinkState();
        QDir::setCurrent(previous_);
    }
    // Returns an empty array when the file cannot be opened, so a file that is absent compares
    // equal to an empty one.
    QByteArray Log(const QString& name) {
        QFile file(dir_.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) return {};
        return file.readAll();
    }

    QTemporaryDir dir_;
    QString previous_;
};

}  // namespace

TEST_F(ExchangeLogTest, RequestAndReplyEntriesHaveTheirLineFormat) {
    ASSERT_TRUE(SetLogFileName("kastor.log"));
    SendCommand(0x4A, "482917;2;");
    // The request entry is a header line with the date, time and a two-digit hex field, then the
    // command code in hex followed by the masked parameter text. Each line ends in CRLF.
    EXPECT_EQ(Log("kastor.log"), QByteArray("; 5-03-2021  9:07:03  21\r\n"
                                            "4A***;2;\r\n"
                                            "; 5-03-2021  9:07:03  20 SYN=0\r\n"
                                            ";\r\n"));
}

TEST_F(ExchangeLogTest, ReplyEntryShowsTheSeqTheSynCountAndTheBytesAsReceived) {
    const QByteArray reply = HexBytes(
        "01 3C 21 21 30 30 30 30 3B 30 31 30 31 32 31 3B 31 32 30 30 3B 04 80 80 80 80 80 80 05 30 36 3E 30 03");
    // Short waits keep the exchange brief; the reply here arrives at once anyway.
    Timings().WaitSliceMs = 250;
    Timings().WaitsPerSeries = 4;
    LoopbackServer server;
    server.Run([&reply](LoopbackServer& s) {
        auto c = s.Accept();
        s.Record(c->ReadRequest());
        // Three SYN bytes come before the frame, and the reply header shows them as SYN=3. The
        // body line is ';' followed by the frame's raw bytes.
        c->Write(HexBytes("16 16 16") + reply);
    });
    // Declared after the server, so that it closes first and a server still reading gives up.
    TClientSocket socket;
    socket.Host = "127.0.0.1";
    socket.Port = server.Port();
    socket.Open();
    ASSERT_TRUE(socket.Active());
    DeviceLink link;
    link.Socket = &socket;
    SetDeviceLink(link);
    ASSERT_TRUE(SetLogFileName("kastor.log"));
    EXPECT_EQ(SendCommand(0x21, "")->StatusFlags, 0u);
    // Clears the link before the local socket goes out of scope, so the link holds no pointer to
    // it.
    SetDeviceLink({});
    EXPECT_EQ(Log("kastor.log"), QByteArray("; 5-03-2021  9:07:03  21\r\n"
                                            "21\r\n"
                                            "; 5-03-2021  9:07:03  21 SYN=3\r\n"
                                            ";") +
                                     reply + "\r\n");
}

TEST_F(ExchangeLogTest, TwoDigitDayAndHourFillTheirPlaces) {
    ClockHooks hooks;
    hooks.Now = [] { return LocalTime{2024, 12, 31, 23, 59, 58}; };
    SetClockHooks(hooks);
    ASSERT_TRUE(SetLogFileName("kastor.log"));
    // WriteLogEntry takes the header's field and the body line directly. Day 31 and hour 23 fill
    // their two places with no leading space.
    WriteLogEntry("7F", "80***;");
    EXPECT_EQ(Log("kastor.log"), QByteArray(";31-12-2024 23:59:58  7F\r\n80***;\r\n"));
}

TEST_F(ExchangeLogTest, CloseSerialPortWritesTheClosingLineAndReturnsFalse) {
    ASSERT_TRUE(SetLogFileName("kastor.log"));
    EXPECT_FALSE(CloseSerialPort());
    EXPECT_EQ(GetRetryCount(), 0);
    // The expected bytes pass through ToCp1251Lossy, so the closing line is written in that
    // encoding. CloseSerialPort returns false even with no port open.
    EXPECT_EQ(Log("kastor.log"), ToCp1251Lossy(";Конец Сеанса    5-03-2021  9:07:03 \r\n"));
}

TEST_F(ExchangeLogTest, NothingIsWrittenWhileLoggingIsOff) {
    SendCommand(0x21, "482917;");
    EXPECT_FALSE(CloseSerialPort());
    // The test never calls SetLogFileName, and no file appears after an exchange and a close.
    EXPECT_TRUE(QDir(dir_.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(ExchangeLogTest, LogStaysWhereTheFirstEntryWent) {
    ASSERT_TRUE(SetLogFileName("first.log"));
    WriteLogEntry("21", "21***;");
    ASSERT_TRUE(SetLogFileName("second.log"));
    QDir(dir_.path()).mkdir("elsewhere");
    QDir::setCurrent(dir_.filePath("elsewhere"));
    WriteLogEntry("22", "21***;");
    // Four CRLFs are the two two-line entries, so both went to first.log. Renaming and changing
    // the current directory after the first entry moved nothing.
    EXPECT_EQ(Log("first.log").count("\r\n"), 4);
    EXPECT_FALSE(QFile::exists(dir_.filePath("second.log")));
    EXPECT_FALSE(QFile::exists(dir_.filePath("elsewhere/second.log")));
    EXPECT_FALSE(QFile::exists(dir_.filePath("elsewhere/first.log")));
}

TEST_F(ExchangeLogTest, NameWithAPathIsRefusedAndLoggingStaysAsItWas) {
    // A name is refused if it contains any separator or "..", even one in the middle such as
    // "a..b.log".
    for (const char* name : {"../x.log", "sub/x.log", "sub\\x.log", "..", "a..b.log", "/tmp/x.log"})
        EXPECT_FALSE(SetLogFileName(name)) << name;
    WriteLogEntry("21", "21***;");
    EXPECT_TRUE(QDir(dir_.path()).entryList(QDir::Files).isEmpty());

    ASSERT_TRUE(SetLogFileName("kept.log"));
    // A refused name leaves the accepted one in force, as the refused names earlier left logging
    // off.
    EXPECT_FALSE(SetLogFileName("../other.log"));
    WriteLogEntry("21", "21***;");
    EXPECT_FALSE(Log("kept.log").isEmpty());
}

TEST_F(ExchangeLogTest, EmptyNameTurnsLoggingOff) {
    ASSERT_TRUE(SetLogFileName("kastor.log"));
    WriteLogEntry("21", "21***;");
    const QByteArray before = Log("kastor.log");
    // The empty name is accepted and stops later entries; the file keeps what it had.
    ASSERT_TRUE(SetLogFileName(""));
    WriteLogEntry("22", "21***;");
    EXPECT_EQ(Log("kastor.log"), before);
}

TEST_F(ExchangeLogTest, LogThatCannotBeOpenedIsSkippedWithoutHarm) {
    // A directory holding the log's name makes opening fail. The exchange and the close still run,
    // and the directory is left as it was.
    ASSERT_TRUE(QDir(dir_.path()).mkdir("taken.log"));
    ASSERT_TRUE(SetLogFileName("taken.log"));
    const DeviceReply* reply = SendCommand(0x21, "482917;");
    EXPECT_TRUE(IsNoReply(reply));
    EXPECT_FALSE(CloseSerialPort());
    EXPECT_TRUE(QFileInfo(dir_.filePath("taken.log")).isDir());
}

TEST(MaskedParameterText, PasswordsBecomeThreeStars) {
    const struct {
        int Code;
        QByteArray Text;
        QByteArray Logged;
    } cases[] = {
        {0x4A, "482917;2;", "***;2;"},
        {0x2B, "482917;111;222;333;", "***;***;***;***;"},
        {0x2B, "1;;;;", "***;***;***;***;"},
        {0x2F, "482917;3;secret;Ivan;", "***;3;***;Ivan;"},
        {0x35, "482917;654321;010121;30;0F;", "***;***;010121;30;0F;"},
        {0x61, "482917;text; with;", "***;text; with;"},
        {0x21, "", ""},
        {0x21, "482917", "***"},
        {0x2F, "482917;3;secret", "***;3;***"},
    };
    // 0x2B masks its first four fields, even empty ones. 0x2F masks fields one and three, and 0x35
    // masks the first two. The other codes shown mask only the first. A field without a trailing
    // ';' is still masked, and empty text stays empty.
    for (const auto& c : cases)
        EXPECT_EQ(MaskedParameterText(c.Code, c.Text), c.Logged) << c.Text.constData();
}

TEST_F(ExchangeLogTest, FrameSentKeepsThePasswordsTheLogHides) {
    ASSERT_TRUE(SetLogFileName("kastor.log"));
    const DeviceReply* reply = SendCommand(0x2F, "482917;3;secret;Ivan;");
    // Masking applies only to the log: the sent frame and RequestText keep the real parameter
    // text.
    EXPECT_TRUE(QByteArray(reply->SentFrame).contains("482917;3;secret;Ivan;"));
    EXPECT_STREQ(reply->RequestText, "482917;3;secret;Ivan;");
    EXPECT_FALSE(Log("kastor.log").contains("secret"));
    EXPECT_FALSE(Log("kastor.log").contains("482917"));
    EXPECT_TRUE(Log("kastor.log").contains("2F***;3;***;Ivan;\r\n"));
}
