/*
 * Turns doubles and local times into the platform's text forms. FloatToText takes up to fifteen
 * significant digits from ScientificDigits, which formats under a fixed C locale so the digits and
 * the exponent never depend on the process locale, and then places the decimal point itself.
 * FormatDateTimeText makes one DateTimeWriter, which scans the format once, writes each run of a
 * code letter as one field, and re-enters Write at depth 1 for the composite codes so that they
 * expand only one level deep.
 */
#include "platform/TextFormats.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// "%.14e" under the C locale: one digit, ".", fourteen digits, "e", the exponent.
void ScientificDigits(double magnitude, QByteArray& digits, int& exponent) {
    // The C locale is made once and reused; uselocale switches only the calling thread and the
    // previous locale is restored straight after formatting.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    const locale_t previous = uselocale(cLocale);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.14e", magnitude);
    uselocale(previous);
    // Trace for 1234.5: "1.23450000000000e+03" gives exponent 3 and the digits "123450000000000",
    // which lose their trailing zeros and become "12345".
    const char* e = std::strchr(buffer, 'e');
    exponent = std::atoi(e + 1);
    digits.clear();
    for (const char* p = buffer; p < e; ++p)
        if (*p >= '0' && *p <= '9') digits.append(*p);
    // At least one digit is kept, so 1.0 yields "1" rather than an empty string.
    while (digits.size() > 1 && digits.endsWith('0'))
        digits.chop(1);
}

const char* const kShortMonths[12] = {"янв", "фев", "мар", "апр", "май", "июн",
                                      "июл", "авг", "сен", "окт", "ноя", "дек"};
const char* const kLongMonths[12] = {"Январь", "Февраль", "Март",     "Апрель",  "Май",    "Июнь",
                                     "Июль",   "Август",  "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"};
// The day tables start with Sunday at index 0 and are indexed by DayOfWeek % 7.
const char* const kShortDays[7] = {"Вс", "Пн", "Вт", "Ср", "Чт", "Пт", "Сб"};
const char* const kLongDays[7] = {"воскресенье", "понедельник", "вторник", "среда", "четверг", "пятница", "суббота"};

// Pads to at least two digits (5 → "05") but never cuts: 123 stays "123".
QString Two(int value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// Length of the run of one letter starting at i, compared case-insensitively, so "ddDD" counts 4.
int CountOf(const QString& format, qsizetype i, QChar lower) {
    int n = 0;
    while (i + n < format.size() && format.at(i + n).toLower() == lower)
        ++n;
    return n;
}

class DateTimeWriter {
public:
    DateTimeWriter(const QString& format, const LocalTime& time) : t_(time) {
        // Decided once for the whole format: a marker anywhere makes every h code 12-hour,
        // including those before the marker and those in nested expansions.
        twelveHour_ = format.contains(QLatin1String("am/pm"), Qt::CaseInsensitive) ||
                      format.contains(QLatin1String("a/p"), Qt::CaseInsensitive);
    }

    QString Write(const QString& format, int depth) {
        QString out;
        // Only an h code sets this and only an m code clears it, so in "hh:mm" and even "h d m"
        // the m run means minutes.
        bool afterHour = false;
        qsizetype i = 0;
        while (i < format.size()) {
            const QChar c = format.at(i);
            const QChar lc = c.toLower();
            if (c == u'"' || c == u'\'') {
                // An unclosed quote takes the rest of the format as text.
                const qsizetype end = format.indexOf(c, i + 1);
                const qsizetype stop = end < 0 ? format.size() : end;
                out += format.mid(i + 1, stop - i - 1);
                i = stop + 1;
                continue;
            }
            if (lc == u'a' && format.mid(i, 5).compare(QLatin1String("am/pm"), Qt::CaseInsensitive) == 0) {
                out += t_.Hour < 12 ? QStringLiteral("am") : QStringLiteral("pm");
                i += 5;
                continue;
            }
            if (lc == u'a' && format.mid(i, 3).compare(QLatin1String("a/p"), Qt::CaseInsensitive) == 0) {
                out += t_.Hour < 12 ? QStringLiteral("a") : QStringLiteral("p");
                i += 3;
                continue;
            }
            const int n = CountOf(format, i, lc);
            if (lc == u'd') {
                if (n == 1) out += QString::number(t_.Day);
                if (n == 2) out += Two(t_.Day);
                if (n == 3) out += QString::fromUtf8(kShortDays[t_.DayOfWeek % 7]);
                if (n == 4) out += QString::fromUtf8(kLongDays[t_.DayOfWeek % 7]);
                // At depth 1 these runs are consumed without output.
                if (n == 5 && depth == 0) out += Write(QStringLiteral("dd/mm/yyyy"), 1);
                if (n >= 6 && depth == 0) out += Write(QStringLiteral("d mmmm yyyy"), 1);
                i += n;
                continue;
            }
            if (lc == u'm') {
                // Month 1 gives index 0 and month 12 gives (23 % 12) = 11.
                const int month = (t_.Month + 11) % 12;
                // Runs of three or more stay month names even right after an hour.
                if (afterHour && n <= 2) {
                    out += n == 1 ? QString::number(t_.Minute) : Two(t_.Minute);
                } else if (n == 1) {
                    out += QString::number(t_.Month);
                } else if (n == 2) {
                    out += Two(t_.Month);
                } else if (n == 3) {
                    out += QString::fromUtf8(kShortMonths[month]);
                } else {
                    out += QString::fromUtf8(kLongMonths[month]);
                }
                afterHour = false;
                i += n;
                continue;
            }
            if (lc == u'y') {
                // yy gives the last two digits (2024 → "24"); three or more y give a zero-padded
                // four-digit year.
                out += n <= 2 ? Two(t_.Year % 100) : QStringLiteral("%1").arg(t_.Year, 4, 10, QLatin1Char('0'));
                i += n;
                continue;
            }
            if (lc == u'h') {
                int hour = t_.Hour;
                // Hour 0 becomes 12, 13 becomes 1, 12 stays 12.
                if (twelveHour_) hour = hour % 12 == 0 ? 12 : hour % 12;
                out += n == 1 ? QString::number(hour) : Two(hour);
                afterHour = true;
                i += n;
                continue;
            }
            if (lc == u'n' || lc == u's') {
                const int value = lc == u'n' ? t_.Minute : t_.Second;
                out += n == 1 ? QString::number(value) : Two(value);
                i += n;
                continue;
            }
            if (lc == u'z') {
                // z and zz write the milliseconds unpadded; zzz pads to three (7 → "007").
                out += n >= 3 ? QStringLiteral("%1").arg(t_.Millisecond, 3, 10, QLatin1Char('0'))
                              : QString::number(t_.Millisecond);
                i += n;
                continue;
            }
            if (lc == u't' && depth == 0) {
                out += Write(n == 1 ? QStringLiteral("hh:nn") : QStringLiteral("hh:nn:ss"), 1);
                i += n;
                continue;
            }
            if (lc == u'c' && depth == 0) {
                out += Write(QStringLiteral("dd/mm/yyyy hh:nn:ss"), 1);
                // Only one c is consumed, so "cc" writes the full date and time twice.
                i += 1;
                continue;
            }
            if (c == u'/') {
                out += u'.';
            } else {
                out += c;
            }
            ++i;
        }
        return out;
    }

private:
    LocalTime t_;
    bool twelveHour_ = false;
};

}  // namespace

QString FloatToText(double value) {
    // Zero, infinities and NaN are settled before ScientificDigits; -0.0 also compares equal to 0
    // and gives "0".
    if (std::isnan(value)) return QStringLiteral("NAN");
    if (std::isinf(value)) return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (value == 0) return QStringLiteral("0");
    QByteArray digits;
    int exponent = 0;
    ScientificDigits(std::fabs(value), digits, exponent);
    QByteArray text = value < 0 ? QByteArray("-") : QByteArray();
    // Exponent 15 switches to scientific (1e15 → "1E15"), while -4 stays fixed: 0.00012 has digits
    // "12" and exponent -4, giving "0." + "000" + "12".
    if (exponent >= 15 || exponent < -4) {
        text += digits.left(1);
        if (digits.size() > 1) text += '.' + digits.mid(1);
        text += 'E' + QByteArray::number(exponent);
    } else if (exponent < 0) {
        text += "0." + QByteArray(-exponent - 1, '0') + digits;
    } else {
        // Digits before the point: 1234.5 has whole 4 and gives "1234.5"; 1200 has digits "12",
        // padded with zeros to "1200".
        const int whole = exponent + 1;
        if (digits.size() <= whole) {
            text += digits + QByteArray(whole - digits.size(), '0');
        } else {
            text += digits.left(whole) + '.' + digits.mid(whole);
        }
    }
    return QString::fromLatin1(text);
}

QString FormatDateTimeText(const QString& format, const LocalTime& time) {
    DateTimeWriter writer(format, time);
    return writer.Write(format, 0);
}
