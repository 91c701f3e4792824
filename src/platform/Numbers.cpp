/*
 * Turns text into numbers in two ways, and numbers into text. The lenient readers take whatever
 * sign and digits lead the text and saturate at the range, never failing. The strict ones require
 * the whole text, blanks aside, to be the number, and throw EConvertError otherwise. Both kinds
 * share the blank skipping, sign reading and saturating digit loop below. Formatting runs printf
 * under the C locale, switched in for the calling thread only, so the decimal point is always '.'.
 */
#include "platform/Numbers.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <limits>
#include <system_error>

// The message is stored as UTF-8 in std::runtime_error and decoded back by Message, so non-ASCII
// text in it survives.
EConvertError::EConvertError(const QString& message) : std::runtime_error(message.toStdString()) {}

QString EConvertError::Message() const {
    return QString::fromUtf8(what());
}

namespace {

// These are the six characters isspace accepts in the C locale; other Unicode spaces are not
// skipped.
bool IsBlank(QChar c) {
    const char16_t u = c.unicode();
    return u == u' ' || u == u'\t' || u == u'\n' || u == u'\r' || u == u'\v' || u == u'\f';
}

int DecimalDigit(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') ? int(u - u'0') : -1;
}

int HexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') return int(u - u'0');
    if (u >= u'a' && u <= u'f') return int(u - u'a') + 10;
    if (u >= u'A' && u <= u'F') return int(u - u'A') + 10;
    return -1;
}

qsizetype SkipBlanks(const QString& text, qsizetype i) {
    while (i < text.size() && IsBlank(text.at(i)))
        ++i;
    return i;
}

// Reads an optional sign at i; returns true for '-'.
bool ReadSign(const QString& text, qsizetype& i) {
    if (i < text.size() && (text.at(i) == u'-' || text.at(i) == u'+')) return text.at(i++) == u'-';
    return false;
}

// Accumulates digits of the given base from i as a magnitude, saturating at limit; returns the digit count.
int ReadMagnitude(const QString& text, qsizetype& i, int base, uint64_t limit, uint64_t& magnitude) {
    int count = 0;
    magnitude = 0;
    for (; i < text.size(); ++i) {
        const int digit = base == 16 ? HexDigit(text.at(i)) : DecimalDigit(text.at(i));
        if (digit < 0) break;
        ++count;
        // The test comes before the multiplication, so nothing wraps. With base 10 and limit 2^63,
        // a magnitude of 922337203685477580 and digit 8 passes, since (2^63 - 8) / 10 equals it,
        // and the result is exactly 2^63. Digit 9 fails the test and pins the magnitude at the
        // limit. Digits past saturation are still consumed and counted.
        if (magnitude > (limit - uint64_t(digit)) / uint64_t(base))
            magnitude = limit;
        else
            magnitude = magnitude * uint64_t(base) + uint64_t(digit);
    }
    return count;
}

// The signed value of a magnitude, saturated to [min, max] of int64_t.
int64_t Signed(bool negative, uint64_t magnitude) {
    constexpr auto maxMagnitude = uint64_t(std::numeric_limits<int64_t>::max());
    // Magnitudes of 2^63 and above become the int64 minimum when negative, so the negation is
    // applied only to values that fit.
    if (negative) return magnitude > maxMagnitude ? std::numeric_limits<int64_t>::min() : -int64_t(magnitude);
    return magnitude > maxMagnitude ? std::numeric_limits<int64_t>::max() : int64_t(magnitude);
}

// 2^63 covers the int64 minimum and is one past the maximum, which Signed clamps.
constexpr uint64_t kMagnitudeLimit = uint64_t(std::numeric_limits<int64_t>::max()) + 1;

int SaturateToInt(int64_t value) {
    if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return int(value);
}

[[noreturn]] void ThrowNotValid(const QString& text, const char* kind) {
    throw EConvertError(QStringLiteral("'%1' is not a valid %2 value").arg(text, QLatin1String(kind)));
}

// Strict whole-text integer within [min, max]; surrounding blanks allowed.
int64_t StrictInteger(const QString& text, int64_t min, int64_t max) {
    qsizetype i = SkipBlanks(text, 0);
    const bool negative = ReadSign(text, i);
    uint64_t magnitude = 0;
    // Saturating far past the int64 range keeps every overflowing text distinguishable from the extremes.
    const int digits = ReadMagnitude(text, i, 10, std::numeric_limits<uint64_t>::max(), magnitude);
    if (digits == 0 || SkipBlanks(text, i) != text.size()) ThrowNotValid(text, "integer");
    // Written as -(min + 1) + 1 so that -min is never formed in signed arithmetic. For StrToInt it
    // gives 2147483648, and for StrToInt64 it gives 2^63, which fits only as unsigned.
    const uint64_t maxMagnitude = negative ? uint64_t(-(min + 1)) + 1 : uint64_t(max);
    if (magnitude > maxMagnitude) ThrowNotValid(text, "integer");
    return Signed(negative, magnitude);
}

// The C locale, so that "." is the decimal point whatever the process locale says.
locale_t CLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return locale;
}

// Makes the C locale this thread's locale for the life of the scope.
class CLocaleScope {
public:
    CLocaleScope() : previous_(uselocale(CLocale())) {}
    ~CLocaleScope() { uselocale(previous_); }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    locale_t previous_;
};

}  // namespace

int LeadingDecimal(const QString& text) {
    return SaturateToInt(LeadingDecimal64(text));
}

int64_t LeadingDecimal64(const QString& text) {
    qsizetype i = SkipBlanks(text, 0);
    const bool negative = ReadSign(text, i);
    uint64_t magnitude = 0;
    // "  -42kg" gives -42: the blanks are skipped, the sign is read, and the digits stop at 'k'. A
    // text with no digits gives 0.
    ReadMagnitude(text, i, 10, kMagnitudeLimit, magnitude);
    return Signed(negative, magnitude);
}

int64_t ReadHex(const QString& text) {
    qsizetype i = SkipBlanks(text, 0);
    const bool negative = ReadSign(text, i);
    // The prefix is skipped only when two characters remain, so "-0x1F" gives -31 and a bare "0x"
    // gives 0.
    if (i + 1 < text.size() && text.at(i) == u'0' && (text.at(i + 1) == u'x' || text.at(i + 1) == u'X')) i += 2;
    uint64_t magnitude = 0;
    ReadMagnitude(text, i, 16, kMagnitudeLimit, magnitude);
    return Signed(negative, magnitude);
}

int StrToInt(const QString& text) {
    return int(StrictInteger(text, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int64_t StrToInt64(const QString& text) {
    return StrictInteger(text, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max());
}

double StrToFloat(const QString& text) {
    // Grammar: blanks, [sign] digits [. digits] | . digits, [e|E [sign] digits], blanks. No "inf", "nan" or hex.
    const qsizetype begin = SkipBlanks(text, 0);
    qsizetype i = begin;
    const bool negative = ReadSign(text, i);
    // The sign stays out of the text handed to std::from_chars, which rejects a leading '+', and
    // is applied to the result at the end.
    const qsizetype numberStart = i;
    int mantissaDigits = 0;
    while (i < text.size() && DecimalDigit(text.at(i)) >= 0) {
        ++i;
        ++mantissaDigits;
    }
    if (i < text.size() && text.at(i) == u'.') {
        ++i;
        while (i < text.size() && DecimalDigit(text.at(i)) >= 0) {
            ++i;
            ++mantissaDigits;
        }
    }
    // An exponent counts only after a mantissa digit, so "e5" fails at the check below, while "1e"
    // or "1e+" fails here.
    if (mantissaDigits > 0 && i < text.size() && (text.at(i) == u'e' || text.at(i) == u'E')) {
        qsizetype e = i + 1;
        ReadSign(text, e);
        const qsizetype exponentStart = e;
        while (e < text.size() && DecimalDigit(text.at(e)) >= 0)
            ++e;
        if (e == exponentStart) ThrowNotValid(text, "floating point");
        i = e;
    }
    const qsizetype numberEnd = i;
    if (mantissaDigits == 0 || SkipBlanks(text, i) != text.size()) ThrowNotValid(text, "floating point");

    const QByteArray number = text.mid(numberStart, numberEnd - numberStart).toLatin1();
    double value = 0;
    const auto [end, error] = std::from_chars(number.constData(), number.constData() + number.size(), value);
    // This also rejects a value past the double range, such as "1e999", which from_chars reports
    // as out of range.
    if (error != std::errc() || end != number.constData() + number.size() || !std::isfinite(value))
        ThrowNotValid(text, "floating point");
    return negative ? -value : value;
}

QByteArray FormatC(const char* format, ...) {
    const CLocaleScope cLocale;
    char small[256];
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    if (length < 0) return {};
    if (size_t(length) < sizeof small) return QByteArray(small, length);
    // The first vsnprintf consumed args, so they are started again. The terminating zero it writes
    // at index length lands in the zero byte QByteArray always keeps past its size.
    QByteArray large(length, Qt::Uninitialized);
    va_start(args, format);
    std::vsnprintf(large.data(), size_t(length) + 1, format, args);
    va_end(args);
    return large;
}

QByteArray FormatAmount(double value) {
    return FormatC("%-#.2f", value);
}

QByteArray FormatQuantity(double value) {
    return FormatC("%-#.3lf", value);
}

QByteArray FormatHexUpper(unsigned value, int width) {
    // The width is clamped because printf takes a negative '*' width as the '-' flag, which would
    // turn zero padding into left alignment.
    return FormatC("%0*X", width < 0 ? 0 : width, value);
}
