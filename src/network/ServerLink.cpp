/*
 * Converts addresses and 16-bit numbers between the decimal texts of the server windows and the
 * upper-case hex fields of registrar commands and replies. It also builds the DNS command fields
 * and the code-page-1251 parameter text. Encoders read decimal with StrToInt and write with
 * FormatHexUpper. Decoders accept only upper-case hex digits through ReplyHexDigit and return
 * nullopt for anything else.
 */
#include "network/ServerLink.h"

#include "device/DeviceReply.h"
#include "platform/Cp1251.h"
#include "platform/Numbers.h"

#include <QStringList>

namespace {

constexpr int AddressPasses = 4;
constexpr int Hex16Limit = 0x10000;

// "%02X" of an int: at least two digits, a negative value as its 32-bit pattern.
QString HexAtLeastTwo(int value) {
    // The unsigned cast gives the 32-bit pattern: 5 gives "05", 300 gives "12C" and -1 gives
    // "FFFFFFFF".
    return QString::fromLatin1(FormatHexUpper(static_cast<unsigned>(value), 2));
}

// A reply's hex digit: upper case only, as the registrar sends them; -1 for anything else.
int ReplyHexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') return int(u - u'0');
    // Lower-case digits give -1, so "c0a80001" is refused.
    if (u >= u'A' && u <= u'F') return int(u - u'A') + 10;
    return -1;
}

}  // namespace

namespace HexIPv4 {

std::optional<QString> Encode(const QString& address) {
    QString rest = address;
    QString field;
    // "1.2.3.4.5": four passes take "1.", "2.", "3." and "4.", leaving "5", which is ignored, so
    // the result is "01020304;".
    for (int pass = 0; pass < AddressPasses; ++pass) {
        // Catches a leading dot and an empty part such as "1..2".
        if (rest.startsWith(u'.')) return std::nullopt;
        const qsizetype dot = rest.indexOf(u'.');
        if (dot < 0) return field + HexAtLeastTwo(StrToInt(rest)) + u';';
        field += HexAtLeastTwo(StrToInt(rest.left(dot)));
        rest.remove(0, dot + 1);
    }
    // Reached only when all four passes found a dot.
    return field + u';';
}

std::optional<QString> Decode(const QString& field) {
    QStringList octets;
    for (int k = 0; k < 4; ++k) {
        // At least eight characters are needed; anything after them is ignored.
        if (field.size() < 2 * k + 2) return std::nullopt;
        const int high = ReplyHexDigit(field.at(2 * k));
        const int low = ReplyHexDigit(field.at(2 * k + 1));
        if (high < 0 || low < 0) return std::nullopt;
        octets << QString::number(high * 16 + low);
    }
    return octets.join(u'.');
}

}  // namespace HexIPv4

namespace Hex16LowFirst {

std::optional<QString> Encode(const QString& number) {
    const int value = StrToInt(number);
    if (value >= Hex16Limit) return std::nullopt;
    const QString hex = QString::fromLatin1(FormatHexUpper(static_cast<unsigned>(value), 4));
    // 5000 formats as "1388"; swapping the digit pairs gives "8813".
    return hex.mid(2, 2) + hex.left(2);
}

std::optional<QString> Decode(const QString& field) {
    if (field.size() < 4) return std::nullopt;
    int digits[4];
    for (int i = 0; i < 4; ++i) {
        digits[i] = ReplyHexDigit(field.at(i));
        if (digits[i] < 0) return std::nullopt;
    }
    // "8813" is read as 1×4096 + 3×256 + 8×16 + 8 = 5000.
    return QString::number(digits[2] * 4096 + digits[3] * 256 + digits[0] * 16 + digits[1]);
}

}  // namespace Hex16LowFirst

namespace DnsSettings {

QString ReadFields(ServerSlot slot) {
    // RemoteService gives "1;0;;0;".
    return QString::number(static_cast<int>(slot)) + QStringLiteral(";0;;0;");
}

QString SetFields(ServerSlot slot, const QString& name, bool useName) {
    // Acquirer with name "host" and the box checked gives "0;1;host;1;".
    return QString::number(static_cast<int>(slot)) + QStringLiteral(";1;") + name +
           (useName ? QStringLiteral(";1;") : QStringLiteral(";0;"));
}

QString NameOf(const DeviceReply* reply) {
    return FieldText(reply, 1);
}

bool UsesName(const DeviceReply* reply) {
    return FieldText(reply, 2) == u"1";
}

}  // namespace DnsSettings

std::optional<QByteArray> ServerCommandText(const QString& password, const QString& fields) {
    // The ";" here separates the password from fields that already end with their own ";".
    return ToCp1251(password + u';' + fields);
}
