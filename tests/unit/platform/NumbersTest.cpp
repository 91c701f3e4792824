/*
 * Table-driven checks of the numeric helpers. LeadingDecimal and ReadHex read as far as the digits
 * go and saturate on overflow. StrToInt, StrToInt64 and StrToFloat demand the whole text and throw
 * EConvertError with a message that quotes it. The FormatX helpers must match printf output. Each
 * parameterized suite takes rows of input text and expected value, and PrintTo makes a failing row
 * show its text. The last test switches the process to a locale whose decimal separator is a comma
 * and checks that formatting and parsing still use a dot.
 */
#include "platform/Numbers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <limits>
#include <string>

namespace {

// These limits are expected values for saturation, and they are the bounds that decide per row
// whether the 32-bit variant must agree, clamp or throw.
constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();
constexpr int64_t kInt64Max = std::numeric_limits<int64_t>::max();
constexpr int64_t kInt64Min = std::numeric_limits<int64_t>::min();

// One table row: the input as a UTF-8 literal and the value the function under test must return
// for it.
template <typename T>
struct Conversion {
    const char* text;
    T expected;
};

// gtest finds this overload by argument-dependent lookup and uses it to name a failing parameter
// by its quoted text rather than dumping its bytes.
template <typename T>
void PrintTo(const Conversion<T>& c, std::ostream* os) {
    *os << "'" << c.text << "'";
}

}  // namespace

class LeadingDecimalCases : public testing::TestWithParam<Conversion<int64_t>> {};
TEST_P(LeadingDecimalCases, ReadsTheLeadingNumber) {
    const auto& c = GetParam();
    const QString text = QString::fromUtf8(c.text);
    EXPECT_EQ(LeadingDecimal64(text), c.expected);
    // The 32-bit reader must saturate to int range instead of wrapping. For example, "2147483648"
    // gives 2147483648 from the 64-bit call but kIntMax here, and "-2147483649" gives kIntMin.
    const int64_t clamped = std::clamp<int64_t>(c.expected, kIntMin, kIntMax);
    EXPECT_EQ(LeadingDecimal(text), clamped);
}
// Leading blanks and tabs are skipped. A single sign must sit right before a digit, so "- 5" and
// "-" give 0. Reading stops at the first non-digit, so "12.5" gives 12 and "\t 7;" gives 7. Text
// with no digits gives 0. Values beyond int64 saturate toward the sign, so "9223372036854775808"
// gives kInt64Max.
INSTANTIATE_TEST_SUITE_P(Table, LeadingDecimalCases,
                         testing::Values(Conversion<int64_t>{"", 0}, Conversion<int64_t>{"   ", 0},
                                         Conversion<int64_t>{"42", 42}, Conversion<int64_t>{"  -17abc", -17},
                                         Conversion<int64_t>{"+8", 8}, Conversion<int64_t>{"12.5", 12},
                                         Conversion<int64_t>{"abc", 0}, Conversion<int64_t>{"-", 0},
                                         Conversion<int64_t>{"- 5", 0}, Conversion<int64_t>{"\t 7;", 7},
                                         Conversion<int64_t>{"0010", 10}, Conversion<int64_t>{"2147483647", kIntMax},
                                         Conversion<int64_t>{"2147483648", 2147483648LL},
                                         Conversion<int64_t>{"-2147483649", -2147483649LL},
                                         Conversion<int64_t>{"9223372036854775807", kInt64Max},
                                         Conversion<int64_t>{"9223372036854775808", kInt64Max},
                                         Conversion<int64_t>{"-9223372036854775808", kInt64Min},
                                         Conversion<int64_t>{"-99999999999999999999999", kInt64Min},
                                         Conversion<int64_t>{"99999999999999999999999", kInt64Max}));

class ReadHexCases : public testing::TestWithParam<Conversion<int64_t>> {};
TEST_P(ReadHexCases, ReadsHexAsFarAsItGoes) {
    // The same text is parsed by one call and the whole int64 result is compared, so any wrap on
    // overflow would show as a mismatch.
    EXPECT_EQ(ReadHex(QString::fromUtf8(GetParam().text)), GetParam().expected);
}
// Digits are accepted in either case and "0x"/"0X" may follow an optional sign. Text without a
// prefix is still hex, so "+10" gives 16. Reading stops at the first non-hex character, so "12G4"
// gives 0x12, and a prefix with no digit after it gives 0. Twenty F's saturate to kInt64Max, while
// "-8000000000000000" lands exactly on kInt64Min.
INSTANTIATE_TEST_SUITE_P(Table, ReadHexCases,
                         testing::Values(Conversion<int64_t>{"", 0}, Conversion<int64_t>{"1A", 26},
                                         Conversion<int64_t>{"1a", 26}, Conversion<int64_t>{"  ff", 255},
                                         Conversion<int64_t>{"0x1F", 31}, Conversion<int64_t>{"0X1f", 31},
                                         Conversion<int64_t>{"-0x10", -16}, Conversion<int64_t>{"+10", 16},
                                         Conversion<int64_t>{"12G4", 0x12}, Conversion<int64_t>{"G", 0},
                                         Conversion<int64_t>{"0x", 0}, Conversion<int64_t>{"0xg", 0},
                                         Conversion<int64_t>{"00FF;", 255},
                                         Conversion<int64_t>{"7FFFFFFFFFFFFFFF", kInt64Max},
                                         Conversion<int64_t>{"FFFFFFFFFFFFFFFFFFFF", kInt64Max},
                                         Conversion<int64_t>{"-8000000000000000", kInt64Min}));

class StrToIntCases : public testing::TestWithParam<Conversion<int64_t>> {};
TEST_P(StrToIntCases, ConvertsWholeNumbers) {
    const QString text = QString::fromUtf8(GetParam().text);
    EXPECT_EQ(StrToInt64(text), GetParam().expected);
    // Rows inside int range must agree between both widths; rows outside it must make StrToInt
    // throw rather than narrow the value.
    if (GetParam().expected >= kIntMin && GetParam().expected <= kIntMax)
        EXPECT_EQ(StrToInt(text), GetParam().expected);
    else
        EXPECT_THROW(StrToInt(text), EConvertError);
}
// Surrounding blanks and leading zeros are accepted, and both int64 limits convert exactly. The
// "2147483648" row exercises the throwing branch above.
INSTANTIATE_TEST_SUITE_P(Table, StrToIntCases,
                         testing::Values(Conversion<int64_t>{"0", 0}, Conversion<int64_t>{"123", 123},
                                         Conversion<int64_t>{" 123 ", 123}, Conversion<int64_t>{"-5", -5},
                                         Conversion<int64_t>{"+5", 5}, Conversion<int64_t>{"007", 7},
                                         Conversion<int64_t>{"2147483647", kIntMax},
                                         Conversion<int64_t>{"-2147483648", kIntMin},
                                         Conversion<int64_t>{"2147483648", 2147483648LL},
                                         Conversion<int64_t>{"9223372036854775807", kInt64Max},
                                         Conversion<int64_t>{"-9223372036854775808", kInt64Min}));

class StrToIntFailures : public testing::TestWithParam<const char*> {};
TEST_P(StrToIntFailures, NameTheText) {
    const QString text = QString::fromUtf8(GetParam());
    // The expected message quotes the text exactly as given, blanks and non-ASCII characters
    // included.
    const QString message = "'" + text + "' is not a valid integer value";
    try {
        StrToInt64(text);
        // Reached only when no exception was thrown. ADD_FAILURE records the failure and lets the
        // StrToInt check below still run.
        ADD_FAILURE() << "no EConvertError";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), message);
    }
    EXPECT_THROW(StrToInt(text), EConvertError);
}
// The rejected inputs are: trailing or embedded junk, empty or blank text, a lone or doubled sign,
// a hex prefix, fullwidth digits, and values past int64. Unlike LeadingDecimal64, the strict
// converters throw on overflow instead of saturating.
INSTANTIATE_TEST_SUITE_P(Table, StrToIntFailures,
                         testing::Values("12a", "", "  ", "1 2", "1.5", "-", "+", "0x10", "--1", "１２", "abc",
                                         "9223372036854775808", "-9223372036854775809", "99999999999999999999999"));

TEST(StrToInt, FailsJustOutsideTheIntRange) {
    EXPECT_THROW(StrToInt("2147483648"), EConvertError);
    EXPECT_THROW(StrToInt("-2147483649"), EConvertError);
    try {
        StrToInt("2147483648");
    } catch (const EConvertError& e) {
        // what() carries the same text as Message(), as a narrow C string. The EXPECT_THROW above
        // already fails if nothing is thrown.
        EXPECT_STREQ(e.what(), "'2147483648' is not a valid integer value");
    }
}

class StrToFloatCases : public testing::TestWithParam<Conversion<double>> {};
TEST_P(StrToFloatCases, ConvertsWithADot) {
    EXPECT_DOUBLE_EQ(StrToFloat(QString::fromUtf8(GetParam().text)), GetParam().expected);
}
// The rows accept a dot with digits on either side or only one side, exponents with or without a
// sign, surrounding blanks and an explicit plus sign.
INSTANTIATE_TEST_SUITE_P(Table, StrToFloatCases,
                         testing::Values(Conversion<double>{"1.5", 1.5}, Conversion<double>{" -2.25 ", -2.25},
                                         Conversion<double>{"3", 3.0}, Conversion<double>{".5", 0.5},
                                         Conversion<double>{"5.", 5.0}, Conversion<double>{"1e3", 1000.0},
                                         Conversion<double>{"1.5E-2", 0.015}, Conversion<double>{"+0.1", 0.1},
                                         Conversion<double>{"-0", 0.0}, Conversion<double>{"123456.789", 123456.789}));

class StrToFloatFailures : public testing::TestWithParam<const char*> {};
TEST_P(StrToFloatFailures, NameTheText) {
    const QString text = QString::fromUtf8(GetParam());
    try {
        StrToFloat(text);
        ADD_FAILURE() << "no EConvertError";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "'" + text + "' is not a valid floating point value");
    }
}
// The rejected inputs are: a comma separator, an exponent with no digits, the words inf and nan,
// hex floats, a second dot, a lone dot or sign, and "1e999", which overflows double.
INSTANTIATE_TEST_SUITE_P(Table, StrToFloatFailures,
                         testing::Values("1,5", "abc", "", " ", "1e", "1e+", "inf", "nan", "0x1p3", "1.5.2", ".", "-",
                                         "1e999", "1 5", "e5"));

// Holds a result that was already computed when the parameter table was built, so the test body
// only compares bytes.
struct Formatted {
    QByteArray actual;
    const char* expected;
};

class Formats : public testing::TestWithParam<Formatted> {};
TEST_P(Formats, MatchPrintf) {
    EXPECT_EQ(GetParam().actual, QByteArray(GetParam().expected));
}
// FormatAmount rounds to two decimals, so -3.456 gives "-3.46". FormatQuantity keeps three, so
// 0.1234 gives "0.123". FormatHexUpper pads with zeros to a minimum width but never cuts: 0xABCDEF
// at width 2 stays "ABCDEF", and width 0 adds no padding.
INSTANTIATE_TEST_SUITE_P(
    Table, Formats,
    testing::Values(Formatted{FormatAmount(12.5), "12.50"}, Formatted{FormatAmount(0), "0.00"},
                    Formatted{FormatAmount(5), "5.00"}, Formatted{FormatAmount(-3.456), "-3.46"},
                    Formatted{FormatAmount(1234567.891), "1234567.89"}, Formatted{FormatQuantity(1), "1.000"},
                    Formatted{FormatQuantity(2.5), "2.500"}, Formatted{FormatQuantity(0.1234), "0.123"},
                    Formatted{FormatHexUpper(255, 4), "00FF"}, Formatted{FormatHexUpper(255, 0), "FF"},
                    Formatted{FormatHexUpper(0xABCDEF, 2), "ABCDEF"}, Formatted{FormatHexUpper(0, 2), "00"},
                    Formatted{FormatHexUpper(0x1A, 2), "1A"},
                    Formatted{FormatC("%s;%d;%.1f;", "482917", 5, 2.5), "482917;5;2.5;"},
                    Formatted{FormatC("%02d%02d%02d", 5, 3, 21), "050321"}));

TEST(FormatC, GrowsPastItsFirstBuffer) {
    // A 600-wide field yields 599 spaces, then "7", then "|", which is 601 bytes. This checks that
    // long output keeps its full length.
    const QByteArray text = FormatC("%600d|", 7);
    ASSERT_EQ(text.size(), 601);
    EXPECT_TRUE(text.endsWith("7|"));
    EXPECT_EQ(text.count(' '), 599);
}

// The dot stays whatever decimal separator the process locale has.
TEST(Numbers, UseADotUnderACommaLocale) {
    // The name is copied at once because the string setlocale returns may be overwritten by the
    // later setlocale calls.
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    // Systems spell the codeset differently, so both spellings are tried. The first name that
    // setlocale accepts stays in force.
    const char* const candidates[] = {"ru_RU.UTF-8", "ru_RU.utf8", "uk_UA.UTF-8", "uk_UA.utf8",
                                      "de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"};
    const char* chosen = nullptr;
    for (const char* name : candidates) {
        if (std::setlocale(LC_NUMERIC, name) != nullptr) {
            chosen = name;
            break;
        }
    }
    if (chosen == nullptr) GTEST_SKIP() << "no locale with a comma decimal separator is installed";
    // A locale that loads may still not print a comma, so the C library's own output is probed.
    // The result is asserted only after the locale has been restored.
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    const bool commaLocale = std::string(probe) == "1,5";

    // Every result is taken while the comma locale is in force and checked only after restoring
    // it, so no failed assertion can leave later tests in the wrong locale.
    const QByteArray amount = FormatAmount(1.5);
    const QByteArray quantity = FormatQuantity(2.25);
    const QByteArray formatted = FormatC("%.2f", 3.5);
    double parsed = 0;
    bool commaRefused = false;
    try {
        // If this parse throws, parsed stays 0 and the check on it fails. Otherwise the comma form
        // must throw, which is the only way commaRefused becomes true.
        parsed = StrToFloat("1.25");
        StrToFloat("1,25");
    } catch (const EConvertError&) {
        commaRefused = true;
    }
    // The saved name is restored before any ASSERT can return early from the test.
    std::setlocale(LC_NUMERIC, saved.c_str());

    ASSERT_TRUE(commaLocale) << chosen << " prints " << probe;
    EXPECT_EQ(amount, QByteArray("1.50"));
    EXPECT_EQ(quantity, QByteArray("2.250"));
    EXPECT_EQ(formatted, QByteArray("3.50"));
    EXPECT_DOUBLE_EQ(parsed, 1.25);
    EXPECT_TRUE(commaRefused);
}
