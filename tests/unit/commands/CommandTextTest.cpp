// Every command function against the parameter text it must send, checked in the request frame the exchange
// builds. No device is linked, so each exchange frames its request, finds no socket and ends at once.
#include "device/DeviceApi.h"
#include "device/Exchange.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <string>

namespace {

// Operator password that begins most expected texts as "482917;".
const QString Pw = QStringLiteral("482917");

// The request frame for a text as the device expects it: 01h LEN SEQ CMD text 05h BCC 03h, BCC being the
// 16-bit sum of LEN through 05h as four characters, each nibble + 30h.
QByteArray ExpectedFrame(int code, uint8_t seq, const QByteArray& text) {
    // The frame is built independently of the exchange code, so a framing mistake in that code
    // shows up as a mismatch here.
    QByteArray frame;
    frame.append('\x01');
    // LEN counts the text plus four, offset by 20h: "482917;" is 7 bytes, so 20h + 7 + 4 = 2Bh, as
    // in the first byte-exact frame below.
    frame.append(char(0x20 + text.size() + 4));
    frame.append(char(seq));
    frame.append(char(code));
    frame.append(text);
    frame.append('\x05');
    // The sum starts at index 1, so the leading 01h is left out of BCC.
    unsigned sum = 0;
    for (int i = 1; i < frame.size(); ++i)
        sum += uint8_t(frame[i]);
    // Emits the four nibbles from high to low with 30h added, so 01ECh becomes "01><" because Eh
    // and Ch map to 3Eh and 3Ch.
    for (int shift = 12; shift >= 0; shift -= 4)
        frame.append(char(0x30 | ((sum >> shift) & 0xF)));
    frame.append('\x03');
    return frame;
}

// Copies the bytes the exchange recorded in the shared reply record.
QByteArray SentFrame() {
    return QByteArray(TheDeviceReply().SentFrame);
}

struct CommandCase {
    const char* Name;
    int Code;
    QByteArray Text;  // as it must go out, code page 1251 bytes
    // Runs the command with the test's error variable and returns the reply pointer the command
    // gave back.
    std::function<DeviceReply*(int&)> Call;
    // False for commands whose functions take no error argument; the test then expects the
    // variable to keep its seed.
    bool HasErrorParameter = true;
};

void PrintTo(const CommandCase& c, std::ostream* out) {
    *out << c.Name;
}

class CommandLayer : public ::testing::Test {
protected:
    // An empty link means no socket, and one 1 ms wait slice makes each exchange give up at once.
    // Resetting the link state restarts the sequence numbering, which the byte-exact test relies
    // on to see SEQ 21h first.
    void SetUp() override {
        SetDeviceLink({});
        Timings().WaitSliceMs = 1;
        Timings().WaitsPerSeries = 1;
        ResetDeviceLinkState();
    }
};

class CommandText : public CommandLayer, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(CommandText, SendsItsParameterTextWithItsCode) {
    const CommandCase& c = GetParam();
    // Seeded with 777 so the test can tell whether the command wrote the variable; commands with
    // an error argument set it to 0 even though no device answered.
    int error = 777;
    DeviceReply* reply = c.Call(error);

    EXPECT_EQ(error, c.HasErrorParameter ? 0 : 777);
    // Every command returns the one global reply record, and LastApiReply points to it.
    ASSERT_EQ(reply, &TheDeviceReply());
    EXPECT_EQ(LastApiReply, reply);
    EXPECT_EQ(reply->SentCommandCode, c.Code);
    ASSERT_NE(reply->RequestText, nullptr);
    // Compares the text that was framed, not only what the caller passed; both must match the
    // case's bytes.
    EXPECT_EQ(QByteArray(reply->RequestText), c.Text);
    const QByteArray frame = SentFrame();
    ASSERT_GE(frame.size(), 3);
    // SEQ is read from the sent frame itself, because it depends on how many frames were sent
    // earlier in the run.
    EXPECT_EQ(frame, ExpectedFrame(c.Code, uint8_t(frame[2]), c.Text));
}

// Cyrillic samples in code page 1251.
const QByteArray Romashka("\xCE\xCE\xCE \xD0\xEE\xEC\xE0\xF8\xEA\xE0; \xF2\xE5\xF1\xF2");  // "ООО Ромашка; тест"
const QByteArray Karta("\xCA\xE0\xF0\xF2\xE0");                                            // "Карта"
const QByteArray Privet("\xCF\xF0\xE8\xE2\xE5\xF2");                                       // "Привет"
const QByteArray Nds("\xCD\xC4\xD1");                                                      // "НДС"
// Hex pixel text that SetUserLogo is expected to send exactly as given.
const char LogoPixels[] = "00FF00FF00FF00FF00FF00FF00FF00FF00FF00FF00FF00FF";

// The rows document formatting rules. A word mask is four hex digits and a byte mask two ("0A"
// goes out as "000A"). PrintText sends ';' and '%' untouched. PrintTotal sends 1 for any nonzero
// flag (7 gives 1). SetTaxes ends with ";-1;", while SetTaxesLinked sends the given link.
// PrintAdditionalReport leaves its two texts out. SetDataSource never sends its string, and for
// types 2 and 5 it also leaves out the number. DisplayText puts its two numbers before the text.
const CommandCase Commands[] = {
    {"SetDateTime", 0x20, "482917;050321;0907;", [](int& e) { return SetDateTime(Pw, "050321", "0907", e); }},
    {"GetDateTime", 0x21, "482917;", [](int& e) { return GetDateTime(Pw, e); }},
    {"SetHeaderFooterLine20", 0x22, "482917;20;" + Romashka + ";1;",
     [](int& e) { return SetHeaderFooter(Pw, 20, QStringLiteral("ООО Ромашка; тест"), 1, e); }},
    {"SetHeaderFooterLine0", 0x22, "482917;0;;0;", [](int& e) { return SetHeaderFooter(Pw, 0, "", 0, e); }},
    {"GetHeaderFooter", 0x23, "482917;20;", [](int& e) { return GetHeaderFooter(Pw, 20, e); }},
    {"GetArticulIndex", 0x25, "482917;1234;", [](int& e) { return GetArticulIndex(Pw, 1234, e); }},
    {"GetArticulDataByIndex", 0x26, "482917;-3;", [](int& e) { return GetArticulDataByIndex(Pw, -3, e); }},
    {"SetRegistratorParams", 0x27, "482917;0;3;FF0B;7B;1F;02;32;",
     [](int& e) { return SetRegistratorParams(Pw, 0, 3, 0xFF0B, 0x7B, 0x1F, 2, 32, e); }},
    {"SetRegistratorParamsPadded", 0x27, "482917;4;1;000A;00;05;0C;05;",
     [](int& e) { return SetRegistratorParams(Pw, 4, 1, 0x0A, 0, 5, 12, 5, e); }},
    {"GetRegistratorParams", 0x28, "482917;", [](int& e) { return GetRegistratorParams(Pw, e); }},
    {"SetUserLogo", 0x29, QByteArray("482917;0;") + LogoPixels + ";",
     [](int& e) { return SetUserLogo(Pw, 0, LogoPixels, e); }},
    {"SetModePsw", 0x2B, "000000;111111;222222;333333;",
     [](int& e) { return SetModePsw("000000", "111111", "222222", "333333", e); }},
    {"ClearOpetratorPsw", 0x2C, "482917;-1;", [](int& e) { return ClearOpetratorPsw(Pw, -1, e); }},
    {"SetPaymentParams", 0x2D, "482917;2;AB;" + Karta + ";",
     [](int& e) { return SetPaymentParams(Pw, 2, 0xAB, QStringLiteral("Карта"), e); }},
    {"SetPaymentParamsMaskPadded", 0x2D, "482917;0;05;Cash;",
     [](int& e) { return SetPaymentParams(Pw, 0, 5, "Cash", e); }},
    {"GetPaymentParams", 0x2E, "482917;3;", [](int& e) { return GetPaymentParams(Pw, 3, e); }},
    {"SetOperatorParams", 0x2F, "482917;1;0001;Ivan;",
     [](int& e) { return SetOperatorParams(Pw, 1, "0001", "Ivan", e); }},
    {"GetOperatorParams", 0x30, "482917;4;", [](int& e) { return GetOperatorParams(Pw, 4, e); }},
    {"AddTextBufferLine", 0x34, "482917;0;" + Privet + ";",
     [](int& e) { return AddTextBufferLine(Pw, 0, QStringLiteral("Привет"), e); }},
    {"SetServiceReminder", 0x35, "482917;123456;010122;30;0F;",
     [](int& e) { return SetServiceReminder(Pw, "123456", "010122", 30, 0x0F, e); }},
    {"GetServiceReminder", 0x36, "482917;", [](int& e) { return GetServiceReminder(Pw, e); }},
    {"Fiscalize", 0x40, "482917;AB12345678;654321;", [](int& e) { return Fiscalize(Pw, "AB12345678", "654321", e); }},
    {"SetSerialNumber", 0x41, "482917;KS00012345;", [](int& e) { return SetSerialNumber(Pw, "KS00012345", e); }},
    {"GetSerialNumber", 0x42, "482917;", [](int& e) { return GetSerialNumber(Pw, e); }},
    {"SetFiscalNumber", 0x43, "482917;3000123456;", [](int& e) { return SetFiscalNumber(Pw, "3000123456", e); }},
    {"GetFiscalNumber", 0x44, "482917;", [](int& e) { return GetFiscalNumber(Pw, e); }},
    {"SetTaxIdNumber", 0x45, "482917;123456789012;9876543210;",
     [](int& e) { return SetTaxIdNumber(Pw, "123456789012", "9876543210", e); }},
    {"GetTaxIdNumber", 0x46, "482917;", [](int& e) { return GetTaxIdNumber(Pw, e); }},
    {"SetTaxesEndsWithMinusOne", 0x47, "482917;1;00;20.00;" + Nds + ";-1;",
     [](int& e) { return SetTaxes(Pw, 1, 0, "20.00", QStringLiteral("НДС"), e); }},
    {"SetTaxesLinked", 0x47, "482917;2;1A;5.00;B;1;",
     [](int& e) { return SetTaxesLinked(Pw, 2, 0x1A, "5.00", "B", 1, e); }},
    {"GetTaxes", 0x48, "482917;3;", [](int& e) { return GetTaxes(Pw, 3, e); }},
    {"SetDecimalPoint", 0x49, "482917;2;", [](int& e) { return SetDecimalPoint(Pw, 2, e); }},
    {"GetDecimalPoint", 0x4A, "482917;", [](int& e) { return GetDecimalPoint(Pw, e); }},
    {"OpenNonFiscalReceipt", 0x60, "482917;", [](int& e) { return OpenNonFiscalReceipt(Pw, e); }},
    {"PrintTextUnescaped", 0x61, "482917;100% ok;x;", [](int& e) { return PrintText(Pw, "100% ok;x", e); }},
    {"PrintText2", 0x61, "482917;line;", [](int& e) { return PrintText2(Pw, "line", e); }},
    {"OpenFiscalReceipt", 0x63, "482917;1;2;0;", [](int& e) { return OpenFiscalReceipt(Pw, 1, 2, 0, e); }},
    {"SellItemTextsUnchanged", 0x64, "482917;17;1,5;abc;", [](int& e) { return SellItem(Pw, 17, "1,5", "abc", e); }},
    {"SellItemCheckedZeroPrice", 0x64, "482917;5;0.500;0.00;",
     [](int& e) { return SellItemChecked(Pw, 5, 0.0, 0.5, e); }},
    {"SellItemChecked64BitCode", 0x64, "482917;9000000000;2.000;12.50;",
     [](int& e) { return SellItemChecked(Pw, 9000000000LL, 12.5, 2, e); }},
    {"CloseNonFiscalReceipt", 0x65, "482917;0;", [](int& e) { return CloseNonFiscalReceipt(Pw, e); }},
    {"CloseFiscalReceipt", 0x65, "482917;1;", [](int& e) { return CloseFiscalReceipt(Pw, 1, e); }},
    {"MakePaymentType9", 0x67, "482917;9;3.00;", [](int& e) { return MakePayment(Pw, 9, 3, e); }},
    {"DiscountItemPercent", 0x68, "482917;-0.50;", [](int& e) { return DiscountItemPercent(Pw, -0.5, e); }},
    {"DiscountItemAbsolute", 0x69, "482917;12.50;", [](int& e) { return DiscountItemAbsolute(Pw, 12.5, e); }},
    {"AnnulReceipt", 0x6B, "482917;3;", [](int& e) { return AnnulReceipt(Pw, 3, e); }},
    {"PrintTotalAnyFlagIsOne", 0x6D, "482917;1;", [](int& e) { return PrintTotal(Pw, 7, e); }},
    {"PrintTotalZero", 0x6D, "482917;0;", [](int& e) { return PrintTotal(Pw, 0, e); }},
    {"ServiceCashInOut", 0x6E, "482917;1;-100.25;", [](int& e) { return ServiceCashInOut(Pw, 1, -100.25, e); }},
    {"PrintEAN13Code", 0x6F, "482917;80;0051A9D7BD12CD50A142E90B35000000;",
     [](int& e) { return PrintEAN13Code(Pw, 80, "400638133393", e); }},
    {"PrintEAN13CodeCheckDigit7", 0x6F, "482917;50;005169D9937A7559B642B93A25000000;",
     [](int& e) { return PrintEAN13Code(Pw, 50, "590123412345", e); }},
    {"PrintEAN13CodeZeros", 0x6F, "482917;1;0051A3468D1A355CB972E5CB95000000;",
     [](int& e) { return PrintEAN13Code(Pw, 1, "000000000000", e); }},
    // One code for each left-half parity pattern that the codes above leave out.
    {"PrintEAN13CodeFirstDigit1", 0x6F, "482917;60;00526F4EB10A45523A72CDB245000000;",
     [](int& e) { return PrintEAN13Code(Pw, 60, "123456789012", e); }},
    {"PrintEAN13CodeFirstDigit2", 0x6F, "482917;60;00526F4EB95E45523A72CDB225000000;",
     [](int& e) { return PrintEAN13Code(Pw, 60, "223456789012", e); }},
    {"PrintEAN13CodeFirstDigit3", 0x6F, "482917;60;00526F4EB90AED523A72CDB285000000;",
     [](int& e) { return PrintEAN13Code(Pw, 60, "323456789012", e); }},
    {"PrintEAN13CodeFirstDigit6", 0x6F, "482917;60;0052684EB95EED523A72CDB215000000;",
     [](int& e) { return PrintEAN13Code(Pw, 60, "623456789012", e); }},
    {"PrintEAN13CodeFirstDigit7", 0x6F, "482917;60;00526851B95E45523A72CDB365000000;",
     [](int& e) { return PrintEAN13Code(Pw, 60, "723456789012", e); }},
    {"PrintEAN13CodeFirstDigit8", 0x6F, "482917;60;00526851B90AED523A72CDB335000000;",
     [](int& e) { return PrintEAN13Code(Pw, 60, "823456789012", e); }},
    {"PrintEAN13CodeFirstDigit9", 0x6F, "482917;60;0052684EB10AED523A72CDB395000000;",
     [](int& e) { return PrintEAN13Code(Pw, 60, "923456789012", e); }},
    {"DiscountSubtotalPercent", 0x73, "482917;10.00;", [](int& e) { return DiscountSubtotalPercent(Pw, 10, e); }},
    {"DiscountSubtotalAbsolute", 0x74, "482917;-1.23;", [](int& e) { return DiscountSubtotalAbsolute(Pw, -1.234, e); }},
    {"DiscountTaxGroupPercent", 0x75, "482917;5.00;2;", [](int& e) { return DiscountTaxGroupPercent(Pw, 5, 2, e); }},
    {"DiscountTaxGroupAbsolute", 0x76, "482917;-3.00;1;",
     [](int& e) { return DiscountTaxGroupAbsolute(Pw, -3, 1, e); }},
    {"ServiceCashAmount", 0x77, "482917;0;0.00;", [](int& e) { return ServiceCashAmount(Pw, 0, 0, e); }},
    {"GetDiagnosticInfo", 0x80, "482917;", [](int& e) { return GetDiagnosticInfo(Pw, e); }},
    {"GetDiagnosticInfo2", 0x80, "482917;", [](int& e) { return GetDiagnosticInfo2(Pw, e); }},
    {"DisplayTextFunctionFirst", 0x81, "482917;1;0;abc;", [](int& e) { return DisplayText(Pw, "abc", 1, 0, e); }},
    {"PrintInfoBlock", 0x84, "482917;2;", [](int& e) { return PrintInfoBlock(Pw, 2, e); }},
    {"SetServiceCounter", 0x88, "482917;20;0;", [](int& e) { return SetServiceCounter(Pw, 20, 0, e); }},
    {"GetServiceCounter", 0x89, "482917;21;", [](int& e) { return GetServiceCounter(Pw, 21, e); }},
    {"GetFreeResources", 0xA0, "482917;", [](int& e) { return GetFreeResources(Pw, e); }},
    {"PrintReport", 0xA1, "482917;5;", [](int& e) { return PrintReport(Pw, 5, e); }},
    {"PrintPeriodicReportByDate", 0xA2, "482917;010121;311221;1;",
     [](int& e) { return PrintPeriodicReportByDate(Pw, "010121", "311221", 1, e); }},
    {"PrintPeriodicReport", 0xA3, "482917;1;10;0;", [](int& e) { return PrintPeriodicReport(Pw, 1, 10, 0, e); }},
    {"PrintSalesReport", 0xA4, "482917;-5;9223372036854775807;",
     [](int& e) { return PrintSalesReport(Pw, -5, INT64_MAX, e); }},
    {"PrintAdditionalReportTextsNotSent", 0xA6, "482917;1;;;",
     [](int& e) { return PrintAdditionalReport(Pw, 1, "x", "y", e); }},
    {"SetDataSourceType0", 0xE7, "482917;0;;5;", [](int&) { return SetDataSource(Pw, 0, "", 5); }, false},
    {"SetDataSourceType1", 0xE7, "482917;1;;7;", [](int&) { return SetDataSource(Pw, 1, "", 7); }, false},
    {"SetDataSourceType2", 0xE7, "482917;2;;;", [](int&) { return SetDataSource(Pw, 2, "unused", 7); }, false},
    {"SetDataSourceType3", 0xE7, "482917;3;;9;", [](int&) { return SetDataSource(Pw, 3, "", 9); }, false},
    {"SetDataSourceType5", 0xE7, "482917;5;;;", [](int&) { return SetDataSource(Pw, 5, "", 9); }, false},
    {"ReadDataFromBuf", 0xE8, "482917;", [](int&) { return ReadDataFromBuf(Pw); }, false},
    {"PrintDocumentsByNumber", 0xEB, "482917;10;20;", [](int&) { return PrintDocumentsByNumber(Pw, 10, 20); }, false},
    {"FindDocumentsByDate", 0xEE, "482917;010121;0800;020121;2359;1;",
     [](int&) { return FindDocumentsByDate(Pw, "010121", "0800", "020121", "2359", 1); }, false},
    {"RestartDevice", 0xF3, "111111;", [](int& e) { return RestartDevice("111111", e); }},

    // Number edges, as printf gives them to the device. Hex of a negative int is its 32-bit pattern, and a
    // wider value is not cut to the field width; "%02i" pads, but neither cuts nor pads a sign.
    {"HexFieldsOfNegativeAndWideValues", 0x27, "482917;9600;3;FFFFFFFE;140;FFFFFFFF;00;-5;",
     [](int& e) { return SetRegistratorParams(Pw, 9600, 3, -2, 0x140, -1, 0, -5, e); }},
    {"TwoDigitFieldOfThreeDigits", 0x27, "482917;0;0;0000;00;00;00;123;",
     [](int& e) { return SetRegistratorParams(Pw, 0, 0, 0, 0, 0, 0, 123, e); }},
    {"PaymentMaskNegative", 0x2D, "482917;1;FFFFFFFF;A;", [](int& e) { return SetPaymentParams(Pw, 1, -1, "A", e); }},
    {"ReminderMaskNegative", 0x35, "482917;123456;010122;-7;FFFFFFF0;",
     [](int& e) { return SetServiceReminder(Pw, "123456", "010122", -7, -16, e); }},
    {"TaxTypeNegative", 0x47, "482917;-1;FFFFFFFF;0;N;-1;", [](int& e) { return SetTaxes(Pw, -1, -1, "0", "N", e); }},
    // Negative zero keeps its sign, and so does a value that rounds to zero.
    {"AmountNegativeZero", 0x69, "482917;-0.00;", [](int& e) { return DiscountItemAbsolute(Pw, -0.0, e); }},
    {"AmountRoundingToNegativeZero", 0x73, "482917;-0.00;",
     [](int& e) { return DiscountSubtotalPercent(Pw, -0.004, e); }},
    {"PriceNegativeZeroIsNotBelowZero", 0x64, "482917;1;1.000;-0.00;",
     [](int& e) { return SellItemChecked(Pw, 1, -0.0, 1, e); }},
    // Amounts round the double the caller holds: 0.005 is stored a little above, 1.005 and 2.675 a little below.
    {"AmountJustAboveHalfRoundsUp", 0x6E, "482917;1;0.01;", [](int& e) { return ServiceCashInOut(Pw, 1, 0.005, e); }},
    {"AmountJustBelowHalfRoundsDown", 0x77, "482917;0;1.00;",
     [](int& e) { return ServiceCashAmount(Pw, 0, 1.005, e); }},
    {"PaymentAmountJustBelowHalf", 0x67, "482917;3;2.67;", [](int& e) { return MakePayment(Pw, 3, 2.675, e); }},
    {"AmountRoundingCarriesIntoTheInteger", 0x76, "482917;-100.00;3;",
     [](int& e) { return DiscountTaxGroupAbsolute(Pw, -99.999, 3, e); }},
    {"LargeAmountInFixedPoint", 0x75, "482917;12345678.90;1;",
     [](int& e) { return DiscountTaxGroupPercent(Pw, 12345678.9, 1, e); }},
    // Quantities likewise: 0.0005 is stored a little above half a thousandth, 1.0005 a little below.
    {"QuantityRounding", 0x64, "482917;-1;0.001;10000000.00;",
     [](int& e) { return SellItemChecked(Pw, -1, 1e7, 0.0005, e); }},
    {"QuantityRoundingDown", 0x64, "482917;0;1.000;0.01;",
     [](int& e) { return SellItemChecked(Pw, 0, 0.005, 1.0005, e); }},
};

// Uses each case's Name as the instance name; Name must be unique and a valid identifier.
INSTANTIATE_TEST_SUITE_P(AllCommands, CommandText, ::testing::ValuesIn(Commands),
                         [](const ::testing::TestParamInfo<CommandCase>& info) {
                             return std::string(info.param.Name);
                         });

// Checks two frames byte for byte without using ExpectedFrame, so a mistake shared by that helper
// and the exchange code is still caught.
TEST_F(CommandLayer, FirstFramesOfARunAreByteExact) {
    int error = -1;
    GetDateTime(Pw, error);
    // SEQ 21h; sum 2Bh + 21h + 21h + "482917;" + 05h = 01ECh.
    EXPECT_EQ(SentFrame(), QByteArray("\x01\x2B\x21\x21"
                                      "482917;\x05"
                                      "01><\x03"));
    // The second frame of the run gets SEQ 22h, one above the first.
    SetDecimalPoint(Pw, 2, error);
    // SEQ 22h; sum 2Dh + 22h + 49h + "482917;2;" + 05h = 0284h.
    EXPECT_EQ(SentFrame(), QByteArray("\x01\x2D\x22\x49"
                                      "482917;2;\x05"
                                      "0284\x03"));
}

// 219 bytes is the limit because LEN = 20h + 219 + 4 = FFh, the largest value one byte holds.
TEST_F(CommandLayer, TextOfExactlyTheFrameLimitIsSent) {
    // "482917;" + 211 characters + ";" = 219 bytes, the most a frame carries.
    const QString text(211, QLatin1Char('A'));
    int error = -1;
    DeviceReply* reply = PrintText(Pw, text, error);
    EXPECT_EQ(error, 0);
    ASSERT_EQ(reply, &TheDeviceReply());
    EXPECT_EQ(QByteArray(reply->RequestText), "482917;" + QByteArray(211, 'A') + ";");
    // The ten bytes around the text are 01h, LEN, SEQ, CMD, 05h, the four BCC characters and 03h.
    EXPECT_EQ(SentFrame().size(), 219 + 10);
}

// Checks that the caller's QString still holds its twelve digits after the command has built its
// barcode text.
TEST_F(CommandLayer, EanCodeOfTheCallerIsLeftAsItWas) {
    QString code = QStringLiteral("400638133393");
    int error = -1;
    PrintEAN13Code(Pw, 80, code, error);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(code, QStringLiteral("400638133393"));
}

// Both calls return the same pointer, so each command overwrites the one record; a pointer kept
// from an earlier call shows only the latest reply.
TEST_F(CommandLayer, EveryCommandReturnsTheOneReplyRecord) {
    int error = -1;
    DeviceReply* first = GetDiagnosticInfo(Pw, error);
    DeviceReply* second = PrintReport(Pw, 1, error);
    EXPECT_EQ(first, second);
    EXPECT_EQ(second, LastApiReply);
}

}  // namespace
