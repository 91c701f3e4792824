// Values a command cannot take are refused before anything is formatted or sent: the error out-parameter gets
// the refusal code and the caller gets back the reply record marked as not sent, with the reason, and nothing of
// the reply to an earlier command in it.
#include "device/DeviceApi.h"
#include "device/DeviceErrors.h"
#include "device/Exchange.h"
#include "device/LinkState.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <cstring>
#include <functional>
#include <string>

namespace {

// Pw is the password used by every row. The pixel strings are one short of, equal to and one over
// the 48 characters SetUserLogo accepts in the rows below.
const QString Pw = QStringLiteral("482917");
const QString Pixels47(47, QLatin1Char('0'));
const QString Pixels48(48, QLatin1Char('0'));
const QString Pixels49(49, QLatin1Char('0'));

struct Refusal {
    const char* Name;
    int Code;  // 0: the function has no error out-parameter and refuses silently
    std::function<DeviceReply*(int&)> Call;
};

// PrintTo lets gtest print a failing parameter by its row name instead of dumping the struct's
// bytes.
void PrintTo(const Refusal& r, std::ostream* out) {
    *out << r.Name;
}

// The two text refusal codes have reasons of their own. Every other code, including 0 for the
// silent rows, must give ValuesRefused.
NotSentReason ExpectedReason(int code) {
    if (code == ApiTextTooLong) return NotSentReason::TextTooLong;
    if (code == ApiTextNotDeviceText) return NotSentReason::TextNotSendable;
    return NotSentReason::ValuesRefused;
}

class CommandRefusal : public ::testing::TestWithParam<Refusal> {
protected:
    // SetUp clears the device link and sets one-millisecond waits, so a command that wrongly got
    // past its checks would fail fast.
    void SetUp() override {
        SetDeviceLink({});
        Timings().WaitSliceMs = 1;
        Timings().WaitsPerSeries = 1;
        ResetDeviceLinkState();
    }

    // Error is seeded with 777 so a row with Code 0 can be seen to leave it untouched. The
    // returned record must be the shared one, with no error code, fields, request text or frame,
    // and an unchanged sequence number shows nothing went out.
    void ExpectRefused() {
        const Refusal& r = GetParam();
        const uint8_t sequenceBefore = LinkState().SequenceNumber;
        int error = 777;
        DeviceReply* reply = r.Call(error);
        EXPECT_EQ(error, r.Code == 0 ? 777 : r.Code);
        ASSERT_EQ(reply, &TheDeviceReply());
        EXPECT_EQ(LastApiReply, reply);
        EXPECT_EQ(reply->StatusFlags, RequestNotSent);
        EXPECT_EQ(reply->NotSent, ExpectedReason(r.Code));
        EXPECT_STREQ(reply->ErrorCode, "");
        EXPECT_EQ(reply->FieldCount, 0);
        EXPECT_EQ(FieldText(reply, 0), QString(""));
        EXPECT_STREQ(reply->RequestText, "");
        EXPECT_STREQ(reply->SentFrame, "") << "a refused command was framed";
        EXPECT_EQ(LinkState().SequenceNumber, sequenceBefore) << "a refused command went out";
        QString text;
        // DecodeDeviceError must return false, and its text must start with the not-sent prefix
        // and differ from the timeout text, so a refusal never reads as a device that failed to
        // answer.
        EXPECT_FALSE(DecodeDeviceError(*reply, text));
        EXPECT_TRUE(text.startsWith(QStringLiteral("Команда не отправлена: "))) << text.toStdString();
        EXPECT_NE(text, QString::fromUtf8(DeviceTimeoutText));
    }
};

TEST_P(CommandRefusal, BeforeAnyCommandGivesARecordOfItsOwnAndSendsNothing) {
    ExpectRefused();
}

TEST_P(CommandRefusal, AfterACommandLeavesNothingOfItsReplyAndSendsNothing) {
    int error = -1;
    // With no link, the command still leaves its request text in the record. This case checks that
    // the refusal clears what that earlier exchange left behind.
    ASSERT_EQ(SetDecimalPoint(Pw, 3, error), &TheDeviceReply());
    ASSERT_EQ(QByteArray(TheDeviceReply().RequestText), "482917;3;");
    // The earlier exchange got no answer at all; the refusal must not look like one either.
    ExpectRefused();
    // Nor may a repeat send the earlier request in place of the refused one.
    EXPECT_EQ(RepeatLastCommand(0), nullptr);
}

// Each row names a call, the code it must give and the argument that trips it. Negative numbers
// passed as unsigned wrap to huge values and must still be refused. The TestedFirst rows carry two
// bad arguments and fix which check wins. For example, SetUserLogo with line -1 and 47 characters
// gives the line code -110, not the length code -111. SellItemChecked with price -1.0 and quantity
// 0.0 gives the quantity code -151. In EanWithPasswordTooLong the 12-digit code itself is valid,
// so only the length refusal applies.
const Refusal Refusals[] = {
    {"SetHeaderFooterLine21", -121, [](int& e) { return SetHeaderFooter(Pw, 21, "x", 0, e); }},
    {"SetHeaderFooterNegativeLine", -121, [](int& e) { return SetHeaderFooter(Pw, unsigned(-1), "x", 0, e); }},
    {"GetHeaderFooterLine21", -131, [](int& e) { return GetHeaderFooter(Pw, 21, e); }},
    {"GetHeaderFooterNegativeLine", -131, [](int& e) { return GetHeaderFooter(Pw, unsigned(-1), e); }},
    {"SetUserLogoLineTestedFirst", -110, [](int& e) { return SetUserLogo(Pw, -1, Pixels47, e); }},
    {"SetUserLogoNegativeLine", -110, [](int& e) { return SetUserLogo(Pw, -1, Pixels48, e); }},
    {"SetUserLogo47Characters", -111, [](int& e) { return SetUserLogo(Pw, 0, Pixels47, e); }},
    {"SetUserLogo49Characters", -111, [](int& e) { return SetUserLogo(Pw, 5, Pixels49, e); }},
    {"MakePaymentType10", -151, [](int& e) { return MakePayment(Pw, 10, 1.0, e); }},
    {"MakePaymentNegativeType", -151, [](int& e) { return MakePayment(Pw, unsigned(-1), 1.0, e); }},
    {"SellItemCheckedQuantityTestedFirst", -151, [](int& e) { return SellItemChecked(Pw, 1, -1.0, 0.0, e); }},
    {"SellItemCheckedNegativeQuantity", -151, [](int& e) { return SellItemChecked(Pw, 1, 1.0, -2.0, e); }},
    {"SellItemCheckedNegativePrice", -152, [](int& e) { return SellItemChecked(Pw, 1, -1.0, 1.0, e); }},
    {"PrintEAN13Code13Characters", -100, [](int& e) { return PrintEAN13Code(Pw, 80, "4006381333931", e); }},
    {"PrintEAN13Code11Characters", -100, [](int& e) { return PrintEAN13Code(Pw, 80, "40063813339", e); }},
    {"PrintEAN13CodeLetter", -101, [](int& e) { return PrintEAN13Code(Pw, 80, "40063813339A", e); }},
    {"PrintEAN13CodeBlank", -101, [](int& e) { return PrintEAN13Code(Pw, 80, "4006381 3393", e); }},
    {"PrintEAN13CodeOtherScriptDigit", -101,
     [](int& e) { return PrintEAN13Code(Pw, 80, QStringLiteral("40063813339\u0663"), e); }},
    {"TextOutsideCodePage", -201, [](int& e) { return PrintText(Pw, QStringLiteral("цена \u4E2D"), e); }},
    {"PasswordOutsideCodePage", -201, [](int& e) { return GetDecimalPoint(QStringLiteral("48291\u2713"), e); }},
    {"TextWithZeroCharacter", -201, [](int& e) { return PrintText(Pw, QString::fromUtf16(u"ab\0cd", 5), e); }},
    {"LogoPixelsOutsideCodePage", -201,
     [](int& e) { return SetUserLogo(Pw, 0, QString(47, QLatin1Char('0')) + QChar(0x4E2D), e); }},
    {"TextOneByteTooLong", -202, [](int& e) { return PrintText(Pw, QString(212, QLatin1Char('A')), e); }},
    {"TextFarTooLong", -202, [](int& e) { return PrintText(Pw, QString(400, QLatin1Char('A')), e); }},
    {"EanWithPasswordTooLong", -202,
     [](int& e) { return PrintEAN13Code(QString(200, QLatin1Char('1')), 80, "400638133393", e); }},
    {"SetDataSourceType4", 0, [](int&) { return SetDataSource(Pw, 4, "", 1); }},
    {"SetDataSourceType6", 0, [](int&) { return SetDataSource(Pw, 6, "", 1); }},
    {"SetDataSourceNegativeType", 0, [](int&) { return SetDataSource(Pw, unsigned(-1), "", 1); }},
};

// The generator turns each row's Name into the test name, for example
// AllRefusals/CommandRefusal.BeforeAnyCommandGivesARecordOfItsOwnAndSendsNothing/MakePaymentType10.
// The names must therefore be unique and contain only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(AllRefusals, CommandRefusal, ::testing::ValuesIn(Refusals),
                         [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.Name); });

// The commands without an error out-parameter refuse the same way: their caller must never take the previous
// command's answer for theirs.
const Refusal SilentRefusals[] = {
    {"FindDocumentsByDateTextOutsideCodePage", 0,
     [](int&) { return FindDocumentsByDate(Pw, QStringLiteral("\u4E2D"), "0800", "020121", "2359", 0); }},
    {"ReadDataFromBufPasswordTooLong", 0, [](int&) { return ReadDataFromBuf(QString(219, QLatin1Char('1'))); }},
    {"PrintDocumentsByNumberZeroInPassword", 0,
     [](int&) { return PrintDocumentsByNumber(QString::fromUtf16(u"48\0917", 6), 1, 2); }},
};

using SilentRefusal = CommandRefusal;

// Silent rows have no code to check, so a real command runs first. The record returned by the
// refused call must then be marked not sent rather than still holding that command's state. Any
// NotSent reason other than None is accepted.
TEST_P(SilentRefusal, GivesARecordNotSentInsteadOfThePreviousAnswer) {
    int error = -1;
    ASSERT_EQ(SetDecimalPoint(Pw, 3, error), &TheDeviceReply());
    const uint8_t sequenceBefore = LinkState().SequenceNumber;
    int unused = 777;
    DeviceReply* reply = GetParam().Call(unused);
    ASSERT_EQ(reply, &TheDeviceReply());
    EXPECT_EQ(LastApiReply, reply);
    EXPECT_EQ(reply->StatusFlags, RequestNotSent);
    EXPECT_NE(reply->NotSent, NotSentReason::None);
    EXPECT_EQ(reply->FieldCount, 0);
    EXPECT_STREQ(reply->ErrorCode, "");
    EXPECT_STREQ(reply->SentFrame, "") << "a refused command was framed";
    EXPECT_EQ(LinkState().SequenceNumber, sequenceBefore);
}

// Test names come from the row names, as in the suite above.
INSTANTIATE_TEST_SUITE_P(TextsThatCannotGoOut, SilentRefusal, ::testing::ValuesIn(SilentRefusals),
                         [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.Name); });

}  // namespace
