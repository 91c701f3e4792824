/*
 * Builds the parameter text of each device command and either hands it to the exchange or refuses
 * it without sending. Each public function first checks its own value rules, then chains
 * ParameterText field by field, starting with the password. Send or SendUnchecked asks the text
 * for a refusal. Without one, the bytes pass through the shared CommandTextBuffer to
 * ExchangeCommand; with one, RefuseRequest builds a not-sent record. Either record is also stored
 * in LastApiReply. PrintEAN13Code first draws its symbol into the file-wide EanModules line and
 * packs it into hexadecimal digits.
 */
#include "device/DeviceApi.h"

#include "device/Exchange.h"
#include "device/Frame.h"
#include "platform/Cp1251.h"
#include "platform/Numbers.h"

#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>
#include <cstring>
#include <optional>

namespace {

// The one command text buffer (299 characters and the terminating zero); ExchangeCommand keeps its own copy.
char CommandTextBuffer[300] = {};
// A text passes only at MaxParameterTextLength bytes or fewer. This keeps the zero that Exchange
// writes after the longest accepted text inside the buffer.
static_assert(MaxParameterTextLength < int(sizeof CommandTextBuffer));

// Collects the fields of one parameter text. The first text that cannot go to the device is remembered, and
// the call is then refused whatever follows it.
class ParameterText {
public:
    // The password is the first field of every command and goes through Text, so it is tested and
    // converted like any other value. ParameterText("pw").Int(3) holds "pw;3;".
    explicit ParameterText(const QString& password) { Text(password); }

    // After the first refusal, later values are skipped. An accepted value becomes its 1251 bytes
    // followed by ';'.
    ParameterText& Text(const QString& value) {
        if (refusal_ != 0) return *this;
        // A zero character would end the text early and send a command cut short.
        if (value.contains(QChar(u'\0'))) {
            refusal_ = ApiTextNotDeviceText;
            return *this;
        }
        // ToCp1251 gives no value for a character that code page 1251 lacks. That refuses the text
        // with the same code as a zero character.
        const std::optional<QByteArray> bytes = ToCp1251(value);
        if (!bytes) {
            refusal_ = ApiTextNotDeviceText;
            return *this;
        }
        return Raw(*bytes);
    }
    // Appends with no test or conversion, even after a refusal. That is harmless because Refusal
    // is asked before anything is sent. Raw("") adds only the ';', which makes an empty field.
    ParameterText& Raw(QByteArrayView bytes) {
        text_.append(bytes);
        text_.append(';');
        return *this;
    }
    // Int2 pads to at least two digits: 5 gives "05" and 123 gives "123". Int64 casts to long long
    // so that "%lld" matches on every platform.
    ParameterText& Int(int value) { return Raw(FormatC("%i", value)); }
    ParameterText& Int64(int64_t value) { return Raw(FormatC("%lld", static_cast<long long>(value))); }
    ParameterText& Int2(int value) { return Raw(FormatC("%02i", value)); }
    // "%02X" and "%04X" of an int: a negative value shows as its 32-bit pattern, as printf gives it.
    ParameterText& Hex(int value, int width) { return Raw(FormatHexUpper(static_cast<unsigned>(value), width)); }
    ParameterText& Amount(double value) { return Raw(FormatAmount(value)); }
    ParameterText& Quantity(double value) { return Raw(FormatQuantity(value)); }

    // A remembered text refusal wins over length, so a text that is both unsendable and too long
    // reports ApiTextNotDeviceText. Length counts the converted bytes with every ';', and a 1251
    // letter takes one byte.
    [[nodiscard]] int Refusal() const {
        if (refusal_ != 0) return refusal_;
        if (text_.size() > MaxParameterTextLength) return ApiTextTooLong;
        return 0;
    }
    [[nodiscard]] const QByteArray& Bytes() const { return text_; }

private:
    QByteArray text_;
    // 0 means no value has been refused so far.
    int refusal_ = 0;
};

// Callers reach this only after Refusal returned 0, so the copy and its terminating zero fit in
// CommandTextBuffer. The view handed on covers exactly the text bytes, without the zero.
DeviceReply* Exchange(int code, const QByteArray& text) {
    std::memcpy(CommandTextBuffer, text.constData(), static_cast<size_t>(text.size()));
    CommandTextBuffer[text.size()] = '\0';
    ExchangeCommand(code, QByteArrayView(CommandTextBuffer, text.size()));
    LastApiReply = &TheDeviceReply();
    return LastApiReply;
}

// Only the two text codes have reasons of their own. Every value code, such as ApiPaymentType
// (-151), and the 0 that SetDataSource passes end in ValuesRefused.
NotSentReason ReasonOf(int refusal) {
    switch (refusal) {
        case ApiTextTooLong:
            return NotSentReason::TextTooLong;
        case ApiTextNotDeviceText:
            return NotSentReason::TextNotSendable;
        default:
            return NotSentReason::ValuesRefused;
    }
}

// A refused call leaves a record of its own: the caller judges that, never the answer to an earlier command.
DeviceReply* NotSentRecord(int commandCode, int refusal) {
    LastApiReply = RefuseRequest(commandCode, ReasonOf(refusal));
    return LastApiReply;
}

// The code is written to error first, so the caller gets both the code and the not-sent record.
DeviceReply* Refuse(int commandCode, int refusal, int& error) {
    error = refusal;
    return NotSentRecord(commandCode, refusal);
}

// The refusal is checked before CommandTextBuffer is touched, so a refused call leaves the buffer
// as the last exchange left it. error becomes 0 only when the text goes out.
DeviceReply* Send(int code, const ParameterText& text, int& error) {
    if (const int refusal = text.Refusal(); refusal != 0) return Refuse(code, refusal, error);
    error = 0;
    return Exchange(code, text.Bytes());
}

// For the commands without an error out-parameter: a text that cannot go out is not sent, and the caller, which
// has no refusal code to test, gets the record of a request not sent.
DeviceReply* SendUnchecked(int code, const ParameterText& text) {
    if (const int refusal = text.Refusal(); refusal != 0) return NotSentRecord(code, refusal);
    return Exchange(code, text.Bytes());
}

// EAN-13 number sets, modules of each digit from left to right. Set C is set A inverted, set B set C reversed.
constexpr const char* EanSetA[10] = {"0001101", "0011001", "0010011", "0111101", "0100011",
                                     "0110001", "0101111", "0111011", "0110111", "0001011"};
constexpr const char* EanSetB[10] = {"0100111", "0110011", "0011011", "0100001", "0011101",
                                     "0111001", "0000101", "0010001", "0001001", "0010111"};
constexpr const char* EanSetC[10] = {"1110010", "1100110", "1101100", "1000010", "1011100",
                                     "1001110", "1010000", "1000100", "1001000", "1110100"};
// Which set each digit of the left half takes, chosen by the first digit (it is encoded by this choice alone).
constexpr const char* EanLeftParity[10] = {"AAAAAA", "AABABB", "AABBAB", "AABBBA", "ABAABB",
                                           "ABBAAB", "ABBBAA", "ABABAB", "ABABBA", "ABBABA"};

// 128 modules make 32 hex digits. A drawn symbol fills 113 of them (9+3+42+5+42+3+9), which leaves
// 15 at the end.
constexpr int EanModuleCount = 128;
// The module line of the last symbol; the tail past the right quiet zone is never written and stays blank.
int EanModules[EanModuleCount] = {};

// Writes modules left to right from index 0. Each new EanLine starts again at 0, so every draw
// rewrites the same 113 positions. There is no bound check: DrawEan13's fixed pattern keeps the
// writes inside the array.
class EanLine {
public:
    void Blank(int count) {
        for (int i = 0; i < count; ++i)
            EanModules[next_++] = 0;
    }
    // '1' becomes a bar (1); any other character becomes a space (0).
    void Modules(const char* pattern) {
        for (const char* p = pattern; *p != '\0'; ++p)
            EanModules[next_++] = *p == '1' ? 1 : 0;
    }

private:
    int next_ = 0;
};

// digits: the 13 digit values, check digit last.
void DrawEan13(const int (&digits)[13]) {
    // Each digit must be 0..9, as PrintEAN13Code checked, because it indexes the tables directly.
    // The layout is: quiet zone, start guard, six left digits, centre guard, six right digits from
    // set C, end guard, quiet zone. With first digit 4 the parity is "ABAABB": the second digit is
    // drawn from set A, the third from set B, and so on.
    EanLine line;
    line.Blank(9);
    line.Modules("101");
    const char* parity = EanLeftParity[digits[0]];
    for (int i = 1; i <= 6; ++i)
        line.Modules(parity[i - 1] == 'A' ? EanSetA[digits[i]] : EanSetB[digits[i]]);
    line.Modules("01010");
    for (int i = 7; i <= 12; ++i)
        line.Modules(EanSetC[digits[i]]);
    line.Modules("101");
    line.Blank(9);
}

QByteArray PackEanModules() {
    static constexpr char HexDigits[] = "0123456789ABCDEF";
    // Each group of four modules becomes one hex digit, with the first module as its high bit:
    // 0,1,0,1 gives '5'. A drawn symbol always starts "005": two blank groups, then the last quiet
    // module and the start guard 101.
    QByteArray hex(EanModuleCount / 4, '0');
    for (int j = 0; j < EanModuleCount / 4; ++j) {
        const int* modules = &EanModules[static_cast<size_t>(j) * 4];
        hex[j] = HexDigits[modules[0] << 3 | modules[1] << 2 | modules[2] << 1 | modules[3]];
    }
    return hex;
}

}  // namespace

DeviceReply* SetDateTime(const QString& password, const QString& date, const QString& time, int& error) {
    return Send(0x20, ParameterText(password).Text(date).Text(time), error);
}

DeviceReply* GetDateTime(const QString& password, int& error) {
    return Send(0x21, ParameterText(password), error);
}

DeviceReply* SetHeaderFooter(const QString& password, unsigned line, const QString& text, int width, int& error) {
    // line is unsigned, so a negative int passed by a caller arrives above 20 and is refused as
    // well.
    if (line > 20) return Refuse(0x22, ApiSetHeaderLine, error);
    return Send(0x22, ParameterText(password).Int(static_cast<int>(line)).Text(text).Int(width), error);
}

DeviceReply* GetHeaderFooter(const QString& password, unsigned line, int& error) {
    if (line > 20) return Refuse(0x23, ApiGetHeaderLine, error);
    return Send(0x23, ParameterText(password).Int(static_cast<int>(line)), error);
}

DeviceReply* GetArticulIndex(const QString& password, int articleCode, int& error) {
    return Send(0x25, ParameterText(password).Int(articleCode), error);
}

DeviceReply* GetArticulDataByIndex(const QString& password, int articleIndex, int& error) {
    return Send(0x26, ParameterText(password).Int(articleIndex), error);
}

DeviceReply* SetRegistratorParams(const QString& password, int baudRate, int printContrast, int documentFlags,
                                  int printFlags, int drawerOpenPulse, int drawerClosePulse, int articleNameChars,
                                  int& error) {
    return Send(0x27,
                ParameterText(password)
                    .Int(baudRate)
                    .Int(printContrast)
                    .Hex(documentFlags, 4)
                    .Hex(printFlags, 2)
                    .Hex(drawerOpenPulse, 2)
                    .Hex(drawerClosePulse, 2)
                    .Int2(articleNameChars),
                error);
}

DeviceReply* GetRegistratorParams(const QString& password, int& error) {
    return Send(0x28, ParameterText(password), error);
}

DeviceReply* SetUserLogo(const QString& password, int logoLine, const QString& pixels, int& error) {
    // The line is tested before the pixels. The 48 is counted in UTF-16 characters before
    // conversion.
    if (logoLine < 0) return Refuse(0x29, ApiLogoLineNegative, error);
    if (pixels.size() != 48) return Refuse(0x29, ApiLogoPixelsLength, error);
    return Send(0x29, ParameterText(password).Int(logoLine).Text(pixels), error);
}

DeviceReply* SetModePsw(const QString& password, const QString& programmingPassword, const QString& reportsPassword,
                        const QString& administratorPassword, int& error) {
    return Send(0x2B,
                ParameterText(password).Text(programmingPassword).Text(reportsPassword).Text(administratorPassword),
                error);
}

DeviceReply* ClearOpetratorPsw(const QString& password, int operatorNumber, int& error) {
    return Send(0x2C, ParameterText(password).Int(operatorNumber), error);
}

DeviceReply* SetPaymentParams(const QString& password, int paymentNumber, int permissionMask, const QString& name,
                              int& error) {
    return Send(0x2D, ParameterText(password).Int(paymentNumber).Hex(permissionMask, 2).Text(name), error);
}

DeviceReply* GetPaymentParams(const QString& password, int paymentNumber, int& error) {
    return Send(0x2E, ParameterText(password).Int(paymentNumber), error);
}

DeviceReply* SetOperatorParams(const QString& password, int operatorNumber, const QString& operatorPassword,
                               const QString& name, int& error) {
    return Send(0x2F, ParameterText(password).Int(operatorNumber).Text(operatorPassword).Text(name), error);
}

DeviceReply* GetOperatorParams(const QString& password, int operatorNumber, int& error) {
    return Send(0x30, ParameterText(password).Int(operatorNumber), error);
}

DeviceReply* AddTextBufferLine(const QString& password, int mode, const QString& text, int& error) {
    return Send(0x34, ParameterText(password).Int(mode).Text(text), error);
}

DeviceReply* SetServiceReminder(const QString& password, const QString& newPassword, const QString& date, int days,
                                int mask, int& error) {
    return Send(0x35, ParameterText(password).Text(newPassword).Text(date).Int(days).Hex(mask, 2), error);
}

DeviceReply* GetServiceReminder(const QString& password, int& error) {
    return Send(0x36, ParameterText(password), error);
}

DeviceReply* Fiscalize(const QString& password, const QString& factoryNumber, const QString& newPassword, int& error) {
    return Send(0x40, ParameterText(password).Text(factoryNumber).Text(newPassword), error);
}

DeviceReply* SetSerialNumber(const QString& password, const QString& factoryNumber, int& error) {
    return Send(0x41, ParameterText(password).Text(factoryNumber), error);
}

DeviceReply* GetSerialNumber(const QString& password, int& error) {
    return Send(0x42, ParameterText(password), error);
}

DeviceReply* SetFiscalNumber(const QString& password, const QString& fiscalNumber, int& error) {
    return Send(0x43, ParameterText(password).Text(fiscalNumber), error);
}

DeviceReply* GetFiscalNumber(const QString& password, int& error) {
    return Send(0x44, ParameterText(password), error);
}

DeviceReply* SetTaxIdNumber(const QString& password, const QString& idNumber, const QString& taxNumber, int& error) {
    return Send(0x45, ParameterText(password).Text(idNumber).Text(taxNumber), error);
}

DeviceReply* GetTaxIdNumber(const QString& password, int& error) {
    return Send(0x46, ParameterText(password), error);
}

DeviceReply* SetTaxes(const QString& password, int group, int type, const QString& rate, const QString& name,
                      int& error) {
    return Send(0x47, ParameterText(password).Int(group).Hex(type, 2).Text(rate).Text(name).Raw("-1"), error);
}

DeviceReply* SetTaxesLinked(const QString& password, int group, int type, const QString& rate, const QString& name,
                            int linkedGroup, int& error) {
    return Send(0x47, ParameterText(password).Int(group).Hex(type, 2).Text(rate).Text(name).Int(linkedGroup), error);
}

DeviceReply* GetTaxes(const QString& password, int group, int& error) {
    return Send(0x48, ParameterText(password).Int(group), error);
}

DeviceReply* SetDecimalPoint(const QString& password, int position, int& error) {
    return Send(0x49, ParameterText(password).Int(position), error);
}

DeviceReply* GetDecimalPoint(const QString& password, int& error) {
    return Send(0x4A, ParameterText(password), error);
}

DeviceReply* OpenNonFiscalReceipt(const QString& password, int& error) {
    return Send(0x60, ParameterText(password), error);
}

DeviceReply* PrintText(const QString& password, const QString& text, int& error) {
    return Send(0x61, ParameterText(password).Text(text), error);
}

DeviceReply* PrintText2(const QString& password, const QString& text, int& error) {
    return PrintText(password, text, error);
}

DeviceReply* OpenFiscalReceipt(const QString& password, int operatorNumber, int till, int returnFlag, int& error) {
    return Send(0x63, ParameterText(password).Int(operatorNumber).Int(till).Int(returnFlag), error);
}

DeviceReply* SellItem(const QString& password, int articleCode, const QString& quantity, const QString& price,
                      int& error) {
    return Send(0x64, ParameterText(password).Int(articleCode).Text(quantity).Text(price), error);
}

DeviceReply* SellItemChecked(const QString& password, int64_t articleCode, double price, double quantity, int& error) {
    // Quantity is tested first, so a zero quantity with a negative price reports
    // ApiQuantityNotPositive. The arguments give price before quantity, but the text carries
    // quantity before price.
    if (quantity <= 0) return Refuse(0x64, ApiQuantityNotPositive, error);
    if (price < 0) return Refuse(0x64, ApiPriceNegative, error);
    return Send(0x64, ParameterText(password).Int64(articleCode).Quantity(quantity).Amount(price), error);
}

DeviceReply* CloseNonFiscalReceipt(const QString& password, int& error) {
    return Send(0x65, ParameterText(password).Raw("0"), error);
}

DeviceReply* CloseFiscalReceipt(const QString& password, int flag, int& error) {
    return Send(0x65, ParameterText(password).Int(flag), error);
}

DeviceReply* MakePayment(const QString& password, unsigned paymentType, double amount, int& error) {
    // Being unsigned, a negative payment type also counts as above 9 and is refused.
    if (paymentType > 9) return Refuse(0x67, ApiPaymentType, error);
    return Send(0x67, ParameterText(password).Int(static_cast<int>(paymentType)).Amount(amount), error);
}

DeviceReply* DiscountItemPercent(const QString& password, double value, int& error) {
    return Send(0x68, ParameterText(password).Amount(value), error);
}

DeviceReply* DiscountItemAbsolute(const QString& password, double value, int& error) {
    return Send(0x69, ParameterText(password).Amount(value), error);
}

DeviceReply* AnnulReceipt(const QString& password, int kind, int& error) {
    return Send(0x6B, ParameterText(password).Int(kind), error);
}

DeviceReply* PrintTotal(const QString& password, int displayFlag, int& error) {
    return Send(0x6D, ParameterText(password).Raw(displayFlag != 0 ? "1" : "0"), error);
}

DeviceReply* ServiceCashInOut(const QString& password, int operatorNumber, double amount, int& error) {
    return Send(0x6E, ParameterText(password).Int(operatorNumber).Amount(amount), error);
}

DeviceReply* PrintEAN13Code(const QString& password, int barHeight, const QString& code, int& error) {
    // Length is tested before digits. Only the ASCII digits '0'..'9' pass, so other Unicode digits
    // are refused.
    if (code.size() != 12) return Refuse(0x6F, ApiEanCodeLength, error);
    int digits[13] = {};
    for (int i = 0; i < 12; ++i) {
        const char16_t c = code[i].unicode();
        if (c < u'0' || c > u'9') return Refuse(0x6F, ApiEanCodeNotDigits, error);
        digits[i] = c - u'0';
    }
    // Position 1 is the leftmost digit; even positions weigh three.
    int sum = 0;
    for (int position = 12; position >= 1; --position)
        sum += (position % 2 == 0 ? 3 : 1) * digits[position - 1];
    digits[12] = (10 - sum % 10) % 10;

    DrawEan13(digits);
    // The 32 hex digits are ASCII and go as a raw field, without conversion.
    return Send(0x6F, ParameterText(password).Int(barHeight).Raw(PackEanModules()), error);
}

DeviceReply* DiscountSubtotalPercent(const QString& password, double value, int& error) {
    return Send(0x73, ParameterText(password).Amount(value), error);
}

DeviceReply* DiscountSubtotalAbsolute(const QString& password, double value, int& error) {
    return Send(0x74, ParameterText(password).Amount(value), error);
}

DeviceReply* DiscountTaxGroupPercent(const QString& password, double value, int group, int& error) {
    return Send(0x75, ParameterText(password).Amount(value).Int(group), error);
}

DeviceReply* DiscountTaxGroupAbsolute(const QString& password, double value, int group, int& error) {
    return Send(0x76, ParameterText(password).Amount(value).Int(group), error);
}

DeviceReply* ServiceCashAmount(const QString& password, int value, double amount, int& error) {
    return Send(0x77, ParameterText(password).Int(value).Amount(amount), error);
}

DeviceReply* GetDiagnosticInfo(const QString& password, int& error) {
    return Send(0x80, ParameterText(password), error);
}

DeviceReply* GetDiagnosticInfo2(const QString& password, int& error) {
    return GetDiagnosticInfo(password, error);
}

DeviceReply* DisplayText(const QString& password, const QString& text, int function, int second, int& error) {
    return Send(0x81, ParameterText(password).Int(function).Int(second).Text(text), error);
}

DeviceReply* PrintInfoBlock(const QString& password, int kind, int& error) {
    return Send(0x84, ParameterText(password).Int(kind), error);
}

DeviceReply* SetServiceCounter(const QString& password, int counter, int value, int& error) {
    return Send(0x88, ParameterText(password).Int(counter).Int(value), error);
}

DeviceReply* GetServiceCounter(const QString& password, int counter, int& error) {
    return Send(0x89, ParameterText(password).Int(counter), error);
}

DeviceReply* GetFreeResources(const QString& password, int& error) {
    return Send(0xA0, ParameterText(password), error);
}

DeviceReply* PrintReport(const QString& password, int kind, int& error) {
    return Send(0xA1, ParameterText(password).Int(kind), error);
}

DeviceReply* PrintPeriodicReportByDate(const QString& password, const QString& firstDate, const QString& lastDate,
                                       int full, int& error) {
    return Send(0xA2, ParameterText(password).Text(firstDate).Text(lastDate).Int(full), error);
}

DeviceReply* PrintPeriodicReport(const QString& password, int firstReport, int lastReport, int full, int& error) {
    return Send(0xA3, ParameterText(password).Int(firstReport).Int(lastReport).Int(full), error);
}

DeviceReply* PrintSalesReport(const QString& password, int64_t firstArticle, int64_t lastArticle, int& error) {
    return Send(0xA4, ParameterText(password).Int64(firstArticle).Int64(lastArticle), error);
}

DeviceReply* PrintAdditionalReport(const QString& password, int kind, const QString&, const QString&, int& error) {
    // After the password the text is the kind and two empty fields: "pw;2;;;" for kind 2.
    return Send(0xA6, ParameterText(password).Int(kind).Raw("").Raw(""), error);
}

// Type 0 with number 7 gives "pw;0;;7;", and type 2 gives "pw;2;;;". Other types go to the
// default, whose refusal 0 makes a ValuesRefused record. The password can still be refused
// afterwards, through SendUnchecked.
DeviceReply* SetDataSource(const QString& password, unsigned sourceType, const QString&, int number) {
    ParameterText text(password);
    switch (sourceType) {
        case 0:
        case 1:
        case 3:
            text.Int(static_cast<int>(sourceType)).Raw("").Int(number);
            break;
        case 2:
        case 5:
            text.Int(static_cast<int>(sourceType)).Raw("").Raw("");
            break;
        default:
            return NotSentRecord(0xE7, 0);
    }
    return SendUnchecked(0xE7, text);
}

DeviceReply* ReadDataFromBuf(const QString& password) {
    // Like the functions below, a refused text here leaves only the not-sent record in
    // LastApiReply, since there is no error out-parameter to set.
    return SendUnchecked(0xE8, ParameterText(password));
}

DeviceReply* PrintDocumentsByNumber(const QString& password, int firstDocument, int lastDocument) {
    return SendUnchecked(0xEB, ParameterText(password).Int(firstDocument).Int(lastDocument));
}

DeviceReply* FindDocumentsByDate(const QString& password, const QString& firstDate, const QString& firstTime,
                                 const QString& lastDate, const QString& lastTime, int printFlag) {
    return SendUnchecked(
        0xEE, ParameterText(password).Text(firstDate).Text(firstTime).Text(lastDate).Text(lastTime).Int(printFlag));
}

DeviceReply* RestartDevice(const QString& password, int& error) {
    return Send(0xF3, ParameterText(password), error);
}
