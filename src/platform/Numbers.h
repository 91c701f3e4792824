#pragma once
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <stdexcept>

// Number conversions of the program. All of them use "." as the decimal separator whatever the locale.

// A strict conversion of user input failed; the message is shown to the user as it stands.
class EConvertError : public std::runtime_error {
public:
    explicit EConvertError(const QString& message);
    QString Message() const;
};

// Leading decimal number: optional blanks, an optional sign and the digits that follow; 0 when there are none.
// Never fails; a value past the range saturates.
int LeadingDecimal(const QString& text);
int64_t LeadingDecimal64(const QString& text);

// Reading as hexadecimal: leading blanks skipped, a sign and "0x" accepted, digits of either case as far as
// they go, 0 when there are none. Never fails.
int64_t ReadHex(const QString& text);

// Strict conversions: the whole text (surrounding blanks allowed) must be the number, else EConvertError with
// a message naming the text, for example "'12a' is not a valid integer value".
int StrToInt(const QString& text);
int64_t StrToInt64(const QString& text);
double StrToFloat(const QString& text);

// printf-style formatting with the C locale's ".", returning bytes ready for a parameter text.
QByteArray FormatC(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The device's number formats, named.
QByteArray FormatAmount(double value);                 // "%-#.2f"
QByteArray FormatQuantity(double value);               // "%-#.3lf"
QByteArray FormatHexUpper(unsigned value, int width);  // "%0<width>X"; width 0 gives "%X"
