/*
 * Helpers for the module windows: one formats a DDMMYYhhmm text for display, one reads a two-digit
 * hexadecimal status byte, and one sends a command after converting its parameter text with
 * ToCp1251Lossy.
 */
#include "fiscal/ModemReport.h"

#include <algorithm>

#include "device/Exchange.h"
#include "platform/Cp1251.h"

namespace {

int StrictHexDigit(QChar c) {
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) return c.unicode() - '0';
    if (c >= QLatin1Char('A') && c <= QLatin1Char('F')) return c.unicode() - 'A' + 10;
    return 0;
}

}  // namespace

QString DateTimeDisplay(const QString& text) {
    QString shown = text;
    const auto insertBefore = [&shown](qsizetype position, QChar c) {
        shown.insert(std::min(position - 1, shown.size()), c);
    };
    // Insertions go from the back, so earlier positions stay valid. For example, "0102031405"
    // becomes "01020314:05", then "010203 14:05", then "0102-03 14:05", then "01-02-03 14:05".
    insertBefore(9, QLatin1Char(':'));
    insertBefore(7, QLatin1Char(' '));
    insertBefore(5, QLatin1Char('-'));
    insertBefore(3, QLatin1Char('-'));
    return shown;
}

uint8_t ModemStatusByte(const QString& field) {
    const int high = field.size() > 0 ? StrictHexDigit(field[0]) : 0;
    const int low = field.size() > 1 ? StrictHexDigit(field[1]) : 0;
    return static_cast<uint8_t>(high * 16 + low);
}

DeviceReply* SendTextCommand(int code, const QString& parameterText) {
    return SendCommand(code, ToCp1251Lossy(parameterText));
}
