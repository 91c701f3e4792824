// %Oper and %RunCommand.
#include "ScriptFakes.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

using namespace scripttest;

namespace {

// Declares a, b, s and r, sets a and b from variables holding the given texts, and runs the operation.
struct OperRun {
    Rig rig;
    // r is set to "old" before anything else, so a refused or no-op operation leaves "old"
    // visible. The lines in before go after that Set and ahead of the va and vb Sets, and the
    // operation line always comes last.
    OperRun(const QString& a, const QString& b, const QString& operation, const QStringList& before = {}) {
        QStringList lines = {"%DeclareBeg", "%New r", "%New va", "%New vb", "%DeclareEnd", "%Set r = \"old\""};
        lines << before;
        lines << QStringLiteral("%Set va = \"%1\"").arg(a) << QStringLiteral("%Set vb = \"%1\"").arg(b);
        lines << operation;
        rig.Run(lines);
    }
};

// The clock hook fixes the current time at 31.12.2020 09:08, so operation 11 formats a known
// value. ResetClockHooks undoes this after the loop.
TEST(ScriptOperations, ResultsOfEveryOperation) {
    LocalTime now;
    now.Year = 2020;
    now.Month = 12;
    now.Day = 31;
    now.Hour = 9;
    now.Minute = 8;
    ClockHooks hooks;
    hooks.Now = [now] { return now; };
    SetClockHooks(hooks);
    struct Case {
        const char* Operation;
        const char* Result;
    };
    // va and vb are variables holding "7" and "3" unless the row writes literals.
    const Case cases[] = {
        {"%Oper (7, 3, 0, r)", "10"},
        {"%Oper (7, 3, 1, r)", "4"},
        {"%Oper (va, vb, 2, r)", "21"},
        {"%Oper (7, 3, 3, r)", "2"},
        {"%Oper (7, 3, 4, r)", "1"},
        {"%Oper (\"AB\", \"CD\", 5, r)", "ABCD"},
        {"%Oper (\"AB\", 12, 5, r)", "AB12"},
        {"%Oper (7, 2, 6, r)", "3.5"},
        {"%Oper (1, 3, 6, r)", "0.333333333333333"},
        {"%Oper (1, 6, 7, r)", "4"},  // 1 + 12345 mod 6
        {"%Oper (5, 4, 7, r)", "5"},  // b - a + 1 = 0
        {"%Oper (65, 3, 8, r)", "AAA"},
        {"%Oper (65, 0, 8, r)", ""},
        {"%Oper (321, 2, 8, r)", "AA"},
        {"%Oper (\"abcd\", 0, 9, r)", "4"},
        {"%Oper (\"ab\", \"ab\", 10, r)", "1"},
        {"%Oper (\"ab\", \"aB\", 10, r)", "0"},
        {"%Oper (\"dd.mm.yyyy hh:nn\", 0, 11, r)", "31.12.2020 09:08"},
        {"%Oper (\"311220\", 0, 12, r)", "201231"},
        {"%Oper (va, 0, 13, r)", "1"},
        {"%Oper (\"1.5\", \"2\", 14, r)", "3"},
        {"%Oper (\"0.1\", \"0.2\", 15, r)", "0.3"},
        {"%Oper (\"1\", \"2.5\", 16, r)", "-1.5"},
        {"%Oper (\"ABCDEF\", 3, 17, r)", "C"},
        {"%Oper (\"ABCDEF\", 0, 17, r)", ""},
        {"%Oper (\"ABCDEF\", 7, 17, r)", ""},
        {"%Oper (0, 0, 18, r)", "old"},  // no reply yet
        {"%Oper (7, 3, 19, r)", "old"},
        {"  ;Oper(7,3,0,r)", "10"},
    };
    // As traced by the rows, operations 0–4 are integer +, −, *, truncating division and remainder
    // (7 / 3 = 2, 7 mod 3 = 1), and 5 joins texts. 6 is float division (7 / 2 = 3.5). 8 repeats
    // the character whose code is a, b times; 321 gives "A", like 65. 17 takes the 1-based
    // character b, with 0 and 7 out of range giving "". 10 compares with case. 12 turns "311220"
    // into "201231". Code 19 changes nothing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Operation);
        OperRun run("7", "3", QString::fromUtf8(c.Operation));
        EXPECT_EQ(run.rig.Value("r"), QString::fromUtf8(c.Result));
        EXPECT_EQ(run.rig.window.Messages, QStringList({"Конец файла!"}));
        EXPECT_EQ(run.rig.window.Grid[std::make_pair(2, 1)], QStringLiteral("old"));  // %Oper leaves the grid
    }
    ResetClockHooks();
}

// Integer results wrap as 32-bit values. 2147483647 + 1 gives -2147483648, and 65536 * 65536 =
// 2^32 gives 0. Minimum / -1 stays the minimum and its remainder is 0. -7 / 2 truncates to -3 with
// remainder -1. In operation 7 the span 2147483647 − (−2147483648) + 1 wraps to 0, so the result
// is a.
TEST(ScriptOperations, IntegerEdgesWrapAsThirtyTwoBits) {
    struct Case {
        const char* A;
        const char* B;
        int Op;
        const char* Result;
    };
    // Empty texts in va and vb give 0 for operations 9 and 13.
    const Case cases[] = {
        {"2147483647", "1", 0, "-2147483648"},
        {"-2147483648", "1", 1, "2147483647"},
        {"65536", "65536", 2, "0"},
        {"-2147483648", "-1", 3, "-2147483648"},
        {"-2147483648", "-1", 4, "0"},
        {"-7", "2", 3, "-3"},
        {"-7", "2", 4, "-1"},
        {"-2147483648", "2147483647", 7, "-2147483648"},
        {"-5", "-10", 7, "-4"},
        {"", "", 9, "0"},
        {"", "", 13, "0"},
    };
    // va and vb are set from the row's texts, so signed and empty values reach the operation
    // through variables. Negative literals written in the line are refused elsewhere.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Result);
        OperRun run(c.A, c.B, QStringLiteral("%Oper (va, vb, %1, r)").arg(c.Op));
        EXPECT_EQ(run.rig.Value("r"), QString::fromUtf8(c.Result));
        EXPECT_EQ(run.rig.window.Messages, QStringList({"Конец файла!"}));
    }
}

// The reply's third status byte is set to 0x15, and %Oper with a = 2 and code 18 writes "95" into
// q.
TEST(ScriptOperations, StatusByteAfterAReply) {
    Rig rig;
    FakeAnswer answer = Answer();
    answer.Status[2] = 0x15;
    rig.device.Answers = {answer};
    rig.Run({"%DeclareBeg", "%New r", "%New q", "%DeclareEnd", "21482917;", "%Oper (0, 0, 18, r)",
             "%Oper (2, 0, 18, q)", "%Set r = \"x\"", "%Oper (6, 0, 18, r)"});
    // r was overwritten by the Set after the first code-18 operation, so only the a = 6 operation
    // is checked here, and it leaves r as it was.
    EXPECT_EQ(rig.Value("q"), QStringLiteral("95"));
    EXPECT_EQ(rig.Value("r"), QStringLiteral("x"));
}

// Negative literals and undeclared names are refused by position: first operand, second operand,
// code, result. Quoted literals are refused for codes 0, 6, 13 and 18, though codes 5 and 14–16
// take them in the results test. Division by zero is refused for codes 3, 4 and 6. 65 repeated
// 65536 times would exceed 65535 characters.
TEST(ScriptOperations, RefusalsAbandonTheRunWithTheLine) {
    struct Case {
        const char* Operation;
        const char* Message;
    };
    // Each refusal puts its line in the memo, leaves r as "old" and does no repaint.
    const Case cases[] = {
        {"%Oper (-7, 3, 0, r)", "Ошибка первого параметра!"},
        {"%Oper (word, 3, 0, r)", "Ошибка первого параметра!"},
        {"%Oper (7, -3, 0, r)", "Ошибка второго параметра!"},
        {"%Oper (7, 3, x, r)", "Ошибка операции!"},
        {"%Oper (7, 3, 0, z)", "Ошибка результата операции!"},
        {"%Oper (\"7\", 3, 0, r)", "Ошибка операции!"},
        {"%Oper (7, \"3\", 6, r)", "Ошибка операции!"},
        {"%Oper (\"\", 3, 13, r)", "Ошибка операции!"},
        {"%Oper (\"0\", 3, 18, r)", "Ошибка операции!"},
        {"%Oper (7, 0, 3, r)", "Ошибка операции! Деление на ноль."},
        {"%Oper (7, 0, 4, r)", "Ошибка операции! Деление на ноль."},
        {"%Oper (7, 0, 6, r)", "Ошибка операции! Деление на ноль."},
        {"%Oper (65, 65536, 8, r)", "Ошибка операции! Результат длиннее 65535 символов."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Operation);
        OperRun run("7", "3", QString::fromUtf8(c.Operation));
        EXPECT_EQ(run.rig.window.Messages, QStringList({QString::fromUtf8(c.Message)}));
        EXPECT_EQ(run.rig.window.Memo, QStringList({QString::fromUtf8(c.Operation)}));
        EXPECT_EQ(run.rig.Value("r"), QStringLiteral("old"));
        EXPECT_EQ(run.rig.window.Repaints, 0);
    }
}

// A failed conversion stops the run with the conversion message. Unlike a refusal, the line is not
// put in the memo.
TEST(ScriptOperations, FailedConversionsStopTheRun) {
    struct Case {
        const char* A;
        const char* Operation;
        const char* Message;
    };
    const Case cases[] = {
        {"abc", "%Oper (va, 1, 0, r)", "'abc' is not a valid integer value"},
        {"1,5", "%Oper (va, 1, 14, r)", "'1,5' is not a valid floating point value"},
        {"7", "%Oper (va, 1, , r)", "'' is not a valid integer value"},
    };
    // va holds "abc" or "1,5" as text, so the failure happens only when the operation converts it.
    // The empty code position in the third row fails the same way.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Operation);
        OperRun run(c.A, "3", QString::fromUtf8(c.Operation));
        EXPECT_EQ(run.rig.window.Messages, QStringList({QString::fromUtf8(c.Message)}));
        EXPECT_TRUE(run.rig.window.Memo.isEmpty());
    }
}

// s starts with 2 characters and doubles on each pass: 2, 4, … 32768. The next doubling would
// reach 65536, which is over 65535, so the run stops with s left at 32768.
TEST(ScriptOperations, ARunawayConcatenationIsStopped) {
    Rig rig;
    rig.Run({"%DeclareBeg", "%New s", "%DeclareEnd", "%Set s = \"ab\"", "%While (1 < 2)", "%Oper (s, s, 5, s)",
             "%EndWhile"});
    EXPECT_EQ(rig.window.Messages, QStringList({"Ошибка операции! Результат длиннее 65535 символов."}));
    EXPECT_EQ(rig.Value("s").size(), 32768);
}

// The first argument is a decimal code sent as the code byte: 33 → 0x21, 128 → 0x80, 96 → 0x60,
// 255 → 0xFF. Each further argument is sent followed by ";". Variables are replaced by their
// values, and the literals 12 and "a b" go out without quotes. A trailing empty argument sends ";"
// alone.
TEST(ScriptOperations, RunCommandBuildsTheTextFromLiteralsAndVariables) {
    Rig rig;
    // The third reply carries the fields "x" and "reply", and "%Ret1" prints "reply", so the Ret
    // index counts fields from 0.
    rig.device.Answers = {Answer("0000"), Answer("0000"), Answer("0001", {"x", "reply"}), Answer("0000")};
    rig.Run({"%DeclareBeg", "%New p", "%New x", "%New q", "%DeclareEnd", "%Set p = \"482917\"", "%Set x = \"1\"",
             "%Set q = \"\"1\"\"", "%RunCommand (33)", "%RunCommand (128, p, x)",
             "%RunCommand ( 96 , p , q, 12 , \"a b\")", "%Print %Ret1", "%RunCommand (255,)"});
    EXPECT_EQ(rig.device.Sent,
              (std::vector<SentCommand>{{0x21, ""}, {0x80, "482917;1;"}, {0x60, "482917;1;12;a b;"}, {0xFF, ";"}}));
    EXPECT_EQ(rig.window.Memo, QStringList({";%Ret1=reply"}));  // the error code does not stop the run
    EXPECT_EQ(rig.window.Messages, QStringList({"Конец файла!"}));
    EXPECT_TRUE(rig.window.Edit(ScriptEdit::ErrorCode).isEmpty());
}

// Codes 300, 31 and 289 are refused, while 33 through 255 are accepted in other tests. A negative
// argument is also refused under the first-parameter message. More than 19 arguments after the
// code, or a code that fails to convert, stops the run without putting the line in the memo.
TEST(ScriptOperations, RunCommandRefusals) {
    struct Case {
        const char* Line;
        const char* Message;
        bool Abandoned;
    };
    const Case cases[] = {
        {"%RunCommand (300, p)", "Ошибка первого параметра!", true},
        {"%RunCommand (31)", "Ошибка первого параметра!", true},
        {"%RunCommand (289)", "Ошибка первого параметра!", true},
        {"%RunCommand (128, p, -1)", "Ошибка первого параметра!", true},
        {"%RunCommand (128, 1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20)",
         "Ошибка - в операторе RunCommand больше 19 параметров.", false},
        {"%RunCommand (x1)", "'x1' is not a valid integer value", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Line);
        Rig rig;
        rig.Run({"%DeclareBeg", "%New p", "%DeclareEnd", QString::fromUtf8(c.Line), "21482917;"});
        EXPECT_EQ(rig.window.Messages, QStringList({QString::fromUtf8(c.Message)}));
        EXPECT_TRUE(rig.device.Sent.empty());
        EXPECT_EQ(rig.window.Memo, c.Abandoned ? QStringList({QString::fromUtf8(c.Line)}) : QStringList());
    }

    // Exactly 19 arguments after the code are accepted, and all of them are sent.
    Rig nineteen;
    nineteen.Run(
        {"%DeclareBeg", "%New p", "%DeclareEnd", "%RunCommand (128, 1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19)"});
    ASSERT_EQ(nineteen.device.Sent.size(), 1u);
    EXPECT_EQ(nineteen.device.Sent[0].Text, QByteArray("1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17;18;19;"));
}

// With no reply the pass ends with the timeout message after one send. The single repaint shows
// the closing steps ran, unlike an abandoned run.
TEST(ScriptOperations, RunCommandWithoutAReplyEndsThePass) {
    Rig rig;
    rig.device.Answers = {Shaped(FakeAnswer::Kind::Silence)};
    rig.Run({"%DeclareBeg", "%New p", "%DeclareEnd", "%RunCommand (33)", "21482917;"});
    EXPECT_EQ(rig.window.Messages, QStringList({"Ошибка выполнения уоманды. Таймаут."}));
    EXPECT_EQ(rig.device.Sent.size(), 1u);
    EXPECT_EQ(rig.window.Repaints, 1);
}

// Three 100-character values, each followed by ";", make 303 bytes, which is over the 219-byte
// limit, so nothing is sent.
TEST(ScriptOperations, RunCommandTextOverTheFrameLimitIsRefused) {
    Rig rig;
    const QString big = QString(100, u'x');
    rig.Run({"%DeclareBeg", "%New p", "%DeclareEnd", QStringLiteral("%Set p = \"%1\"").arg(big),
             "%RunCommand (33, p, p, p)"});
    EXPECT_EQ(rig.window.Messages, QStringList({"Текст команды длиннее 219 байт (303)."}));
    EXPECT_TRUE(rig.device.Sent.empty());

    // A control byte would break the frame apart.
    Rig control;
    // Operation 8 with code 3 and count 1 puts the byte 3 into p, so p holds a character below
    // 20h.
    control.Run({"%DeclareBeg", "%New p", "%DeclareEnd", "%Oper (3, 1, 8, p)", "%RunCommand (33, \"a\", p)"});
    EXPECT_EQ(control.window.Messages, QStringList({"Текст команды содержит управляющий символ (код меньше 20h)."}));
    EXPECT_TRUE(control.device.Sent.empty());
}

}  // namespace
