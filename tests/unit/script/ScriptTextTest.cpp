// Line reads, the shared text tests, line kinds and the number and date texts of the operations.
#include "console/script/ScriptText.h"
#include "platform/Numbers.h"
#include "platform/TextFormats.h"

#include <gtest/gtest.h>
#include <QList>

#include <cmath>
#include <limits>

namespace {

// ReadAll collects lines until ReadLine reports that no line is left.
QList<QByteArray> ReadAll(ScriptLineSource& source) {
    QList<QByteArray> lines;
    QByteArray line;
    while (source.ReadLine(line))
        lines << line;
    return lines;
}

// 600 'x' bytes come back as two 299-byte reads, then "xx" with its CR LF returned as LF. A lone
// CR stays inside "ab\rc\n". A blank line is returned as "\n", and the final line without a
// newline is returned as is.
TEST(ScriptLineSource, ReadsAtMost299BytesAndCountsCrLfAsLf) {
    ScriptLineSource source(QByteArray(600, 'x') + "\r\nab\rc\n\nlast");
    const QList<QByteArray> lines = ReadAll(source);
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[0], QByteArray(299, 'x'));
    EXPECT_EQ(lines[1], QByteArray(299, 'x'));
    EXPECT_EQ(lines[2], QByteArray("xx\n"));
    EXPECT_EQ(lines[3], QByteArray("ab\rc\n"));
    EXPECT_EQ(lines[4], QByteArray("\n"));
    EXPECT_EQ(lines[5], QByteArray("last"));
    // After the last read, Pos has reached Size.
    EXPECT_EQ(source.Pos(), source.Size());
}

// Pos counts raw bytes: "one\r\n" is 5 bytes even though the line returned has 4.
TEST(ScriptLineSource, PositionsAreByteOffsetsAndSeekReadsAgain) {
    ScriptLineSource source("one\r\ntwo\r\n");
    QByteArray line;
    ASSERT_TRUE(source.ReadLine(line));
    EXPECT_EQ(source.Pos(), 5);
    source.Seek(5);
    ASSERT_TRUE(source.ReadLine(line));
    EXPECT_EQ(line, QByteArray("two\n"));
    EXPECT_FALSE(source.ReadLine(line));
    // A seek past the end lands at Size.
    source.Seek(1000);
    EXPECT_EQ(source.Pos(), source.Size());
}

// CutLineEnd removes trailing tabs and line breaks but keeps a trailing space. A line of only tabs
// and a newline becomes empty. A zero byte ends the line, so "ab\0cd" gives "ab".
TEST(ScriptText, CutLineEndDropsControlBytesAtTheEndAndStopsAtZero) {
    EXPECT_EQ(CutLineEnd("abc \t\r\n"), QByteArray("abc "));
    EXPECT_EQ(CutLineEnd("\t\t\n"), QByteArray());
    EXPECT_EQ(CutLineEnd(QByteArray("ab\0cd", 5)), QByteArray("ab"));
    // TrimBlanks removes blanks, tabs and the control byte from both ends and keeps the inner
    // space.
    EXPECT_EQ(TrimBlanks(QStringLiteral(" \t x y \x01")), QStringLiteral("x y"));
}

// IsNumb accepts digits only and counts the empty text as a number; a minus sign fails it. IsNumbX
// needs exactly one dot or comma, with digits optional on either side. IsStr needs a quote at both
// ends, and a lone quote counts.
TEST(ScriptText, NumberAndStringTests) {
    struct Case {
        const char* Text;
        bool Numb, NumbX, Str;
    };
    const Case cases[] = {
        {"", true, false, false},    {"123", true, false, false},    {"-7", false, false, false},
        {"12", true, false, false},  {".", false, true, false},      {"5.", false, true, false},
        {"1.5", false, true, false}, {"1,5", false, true, false},    {"1.5.2", false, false, false},
        {"\"", false, false, true},  {"\"ab\"", false, false, true}, {"\"ab", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(IsNumb(QString::fromUtf8(c.Text)), c.Numb);
        EXPECT_EQ(IsNumbX(QString::fromUtf8(c.Text)), c.NumbX);
        EXPECT_EQ(IsStr(QString::fromUtf8(c.Text)), c.Str);
    }
}

// GetAnsiString returns the number after "%Ret" and ignores surrounding blanks. It returns -1 when
// "%Ret" is absent or followed by a non-digit.
TEST(ScriptText, RetReferences) {
    EXPECT_EQ(GetAnsiString(QStringLiteral(" %Ret3 ")), 3);
    EXPECT_EQ(GetAnsiString(QStringLiteral("%Ret19")), 19);
    EXPECT_EQ(GetAnsiString(QStringLiteral("%Retx")), -1);
    EXPECT_EQ(GetAnsiString(QStringLiteral("x")), -1);
    // A bare "%Ret" or a number too large to convert throws EConvertError instead of returning -1.
    EXPECT_THROW(GetAnsiString(QStringLiteral("%Ret")), EConvertError);
    EXPECT_THROW(GetAnsiString(QStringLiteral("%Ret99999999999")), EConvertError);
}

// Kinds are tested in the order of the rows. "%Settings" counts as Set and "xEndWhile" as
// EndWhile, so the first character is not always checked. ";Print x" is Print while ";New x" is a
// comment. "+Set x" is an echo. An unknown keyword or an empty line is a command.
TEST(ScriptText, LineKindsInTheirOrder) {
    struct Case {
        const char* Line;
        ScriptLineKind Kind;
    };
    const Case cases[] = {
        {"%DeclareBeg v_", ScriptLineKind::DeclareBeg},
        {"%New x", ScriptLineKind::New},
        {"%DeclareEnd", ScriptLineKind::DeclareEnd},
        {"%Delay 10", ScriptLineKind::Delay},
        {"%Settings", ScriptLineKind::Set},
        {"%While (a<b)", ScriptLineKind::While},
        {"xEndWhile", ScriptLineKind::EndWhile},
        {"%If (a<b)", ScriptLineKind::If},
        {"%Then", ScriptLineKind::Then},
        {"%Else", ScriptLineKind::Else},
        {"%EndIf", ScriptLineKind::EndIf},
        {"%RunCommand (33)", ScriptLineKind::RunCommand},
        {"%Oper (1,2,0,r)", ScriptLineKind::Oper},
        {";Print x", ScriptLineKind::Print},
        {"; a comment", ScriptLineKind::Comment},
        {"+ shown", ScriptLineKind::Echo},
        {"%Foo", ScriptLineKind::Command},
        {";New x", ScriptLineKind::Comment},
        {"+Set x", ScriptLineKind::Echo},
        {"21482917;", ScriptLineKind::Command},
        {"", ScriptLineKind::Command},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Line);
        EXPECT_EQ(ClassifyLine(QString::fromUtf8(c.Line)), c.Kind);
    }
    // KeywordLength gives the keyword's character count, 10 for "RunCommand", and 0 for a comment.
    EXPECT_EQ(KeywordLength(ScriptLineKind::RunCommand), 10);
    EXPECT_EQ(KeywordLength(ScriptLineKind::Comment), 0);
}

// Values are rounded to 15 significant digits with trailing zeros dropped, so 1/3 gives fifteen 3s
// and 2/3 ends in 7. Exponent form starts at 1e15 and below 0.0001, so 0.0001 stays plain while
// 0.00001 gives "1E-5". Infinities and NaN give "INF", "-INF" and "NAN".
TEST(FloatToText, ShortestFormOfFifteenDigits) {
    struct Case {
        double Value;
        const char* Text;
    };
    const Case cases[] = {
        {0.0, "0"},
        {2.5, "2.5"},
        {-2.5, "-2.5"},
        {1.0 / 3.0, "0.333333333333333"},
        {2.0 / 3.0, "0.666666666666667"},
        {0.1 + 0.2, "0.3"},
        {100.0, "100"},
        {999999999999999.0, "999999999999999"},
        {1e15, "1E15"},
        {1.5e-6, "1.5E-6"},
        {0.0001, "0.0001"},
        {0.00001, "1E-5"},
        {123456.789, "123456.789"},
        {std::numeric_limits<double>::infinity(), "INF"},
        {-std::numeric_limits<double>::infinity(), "-INF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(FloatToText(c.Value), QString::fromLatin1(c.Text));
    }
    EXPECT_EQ(FloatToText(std::nan("")), QStringLiteral("NAN"));
}

// Codes are read without regard to case. "mm" after an hour code means minutes. "/" becomes the
// date separator ".". Quoted text is copied as is. "am/pm" switches to a 12-hour clock (14 → "02
// pm"). "ddd" and "mmmm" give short day and full month names. "c" gives the date and time. Other
// characters, such as "x-", are copied, and a lone "y" gives a two-digit year.
TEST(FormatDateTimeText, CodesOfThePlatformFormat) {
    LocalTime t;
    t.Year = 2026;
    t.Month = 3;
    t.Day = 7;
    t.Hour = 14;
    t.Minute = 5;
    t.Second = 9;
    t.Millisecond = 42;
    t.DayOfWeek = 6;
    struct Case {
        const char* Format;
        const char* Text;
    };
    const Case cases[] = {
        {"dd.mm.yyyy", "07.03.2026"},
        {"ddmmyy", "070326"},
        {"d/m/yy", "7.3.26"},
        {"hh:nn:ss", "14:05:09"},
        {"hh:mm", "14:05"},
        {"h:n:s.zzz", "14:5:9.042"},
        {"DD.MM.YYYY HH:NN", "07.03.2026 14:05"},
        {"'dd' dd", "dd 07"},
        {"hh am/pm", "02 pm"},
        {"ddd", "Сб"},
        {"mmmm", "Март"},
        {"c", "07.03.2026 14:05:09"},
        {"x-y", "x-26"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Format);
        EXPECT_EQ(FormatDateTimeText(QString::fromUtf8(c.Format), t), QString::fromUtf8(c.Text));
    }
}

}  // namespace
