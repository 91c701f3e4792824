// The run loop, declarations, %Set, %Print, %Delay, echoed comments and device lines, through the fakes.
#include "ScriptFakes.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

using namespace scripttest;

namespace {

// %DeclareBeg sets the prefix "v_", which each %New name takes, so a and b become v_a and v_b.
const QStringList kHeader = {"%DeclareBeg v_", "%New a", "%New b", "%DeclareEnd"};

// Puts the declaration header in front of a test's own lines.
QStringList WithHeader(const QStringList& body) {
    return kHeader + body;
}

// Each variable gets one grid row: row 1 for v_a, row 2 for v_b. Column 0 holds the row number and
// column 1 the name. At the end of the file the end message is shown and the line-number edit goes
// back to "0".
TEST(ScriptCore, DeclarationsFillTheTableAndTheGrid) {
    Rig rig;
    rig.Run(WithHeader({"%Print v_a"}));
    EXPECT_EQ(rig.engine.VariableCount, 2);
    EXPECT_EQ(rig.engine.Variables[0].Name, QStringLiteral("v_a"));
    EXPECT_EQ(rig.engine.Variables[1].Name, QStringLiteral("v_b"));
    EXPECT_EQ(rig.engine.DeclarationState, 3);
    EXPECT_EQ(rig.window.GridRowsAdded, 2);
    EXPECT_EQ(rig.window.Grid[std::make_pair(0, 2)], QStringLiteral("2"));
    EXPECT_EQ(rig.window.Grid[std::make_pair(1, 2)], QStringLiteral("v_b"));
    EXPECT_EQ(rig.window.Memo, QStringList({";v_a="}));
    EXPECT_EQ(rig.window.Messages, QStringList({"Конец файла!"}));
    EXPECT_EQ(rig.window.Edit(ScriptEdit::LineNumber), QStringLiteral("0"));
}

// Each script ends its pass with the message on its last line; nothing after that line runs.
TEST(ScriptCore, DeclarationErrorsEndThePass) {
    struct Case {
        QStringList Lines;
        const char* Message;
    };
    const Case cases[] = {
        {{"%DeclareBeg", "%DeclareBeg"}, "Ошибка в описании данных. DeclareBeg уже использовался ранее."},
        {{"%New a"}, "Ошибка в описании данных. Оператор New расположен вне секции описаний."},
        {{"%DeclareEnd"}, "Ошибка в описаниях. Неверное расположение для DeclareEnd."},
        {{"%DeclareBeg", "%New a", "%DeclareEnd", "%New b"}, "Ошибка - неверное расположение описания данных."},
        {{"%DeclareBeg", "%New a", "%DeclareEnd", "%Print a", "%New b"},
         "Ошибка в описании данных. Оператор New расположен вне секции описаний."},
        {{"%DeclareBeg", "%New a", "%Set a = \"1\""}, "Ошибка в описаниях. Секцция определений неверна."},
        {{"%DeclareBeg", "%New a", "%DeclareEnd", "%Settings"}, "Ошибка в операторе Set."},
        {{"%DeclareBeg", "%New a", "%DeclareEnd", "%Set a = \"1\" = \"2\""}, "Ошибка в операторе Set."},
        {{"%DeclareBeg", "%New a", "%DeclareEnd", "%Set z = \"1\""},
         "Ошибка - присвоение значения несуществующей переменной."},
        {{"%DeclareBeg", "%Print a"}, "Ошибка в описании данных."},
        {{"%While (1<2)"}, "Ошибка в описаниях. Оператор New находится вне секции описаний."},
        {{"%EndWhile"}, "Ошибка описаний. Оператор New находится вне секции описаний."},
        {{"%If (1<2)"}, "Ошибка в If-Then. Оператор New находится вне секции описаний"},
        {{"%Then"}, "Ошибка в описании. Оператор New находится вне секции описаний."},
        {{"%Oper (1,2,0,a)"}, "Ошибка в описании. Оператор New находится вне секции описаний."},
        {{"%RunCommand (33)"}, "Ошибка в описании. Оператор New находится вне секции описаний."},
    };
    // Each bad case is followed by a device line and a %Print that must never run. Nothing may be
    // sent, ScriptLineNumber must stop at the case's last line, and only the end-of-pass repaint
    // may happen.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Message);
        Rig rig;
        // "21482917;" would send code 0x21 if the pass ever reached it.
        rig.Run(c.Lines + QStringList{"21482917;", "%Print a"});
        EXPECT_EQ(rig.window.Messages, QStringList({QString::fromUtf8(c.Message)}));
        EXPECT_EQ(rig.engine.ScriptLineNumber, c.Lines.size());
        EXPECT_TRUE(rig.device.Sent.empty());
        EXPECT_EQ(rig.window.Repaints, 1);  // the end of the pass
    }
}

// The hundred-and-first %New ends the pass with its message and leaves the table at 100.
TEST(ScriptCore, AHundredAndFirstVariableEndsThePass) {
    QStringList lines = {"%DeclareBeg"};
    for (int i = 0; i < 101; ++i)
        lines << QStringLiteral("%New x%1").arg(i);
    Rig rig;
    rig.Run(lines);
    EXPECT_EQ(rig.window.Messages, QStringList({"Ошибка в описании данных. Переменных больше 100."}));
    EXPECT_EQ(rig.engine.VariableCount, 100);
}

// A value may be a quoted string, another variable, or %RetN, which is field N of the last reply
// counted from 0. Unquoted text that names no variable, such as 5 or nothing, leaves the old
// value. %Ret25 has no such field, and a lone quote gives empty text. Column 2 of the variable's
// grid row shows the new value.
TEST(ScriptCore, SetRules) {
    struct Case {
        const char* Value;
        const char* Expected;
    };
    const Case cases[] = {
        {"\"5\"", "5"}, {"\"\"", ""},       {"5", "old"},       {"v_b", "from b"}, {"%Ret1", "f1"},
        {"%Ret25", ""}, {"\"a b\"", "a b"}, {"nothing", "old"}, {"\"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Value);
        Rig rig;
        rig.device.Answers = {Answer("0000", {"f0", "f1"})};
        // The device line comes first so that its reply, with fields f0 and f1, is there for %RetN
        // to read.
        rig.Run(WithHeader({"21482917;", "%Set v_a = \"old\"", "%Set v_b = \"from b\"",
                            QStringLiteral("%Set v_a = %1").arg(QString::fromUtf8(c.Value))}));
        EXPECT_EQ(rig.Value("v_a"), QString::fromUtf8(c.Expected));
        EXPECT_EQ(rig.window.Messages, QStringList({"Конец файла!"}));
        EXPECT_EQ(rig.window.Grid[std::make_pair(2, 1)], QString::fromUtf8(c.Expected));
    }
}

// Before any reply, %Ret0 empties the variable and %Print writes the name with an empty value.
TEST(ScriptCore, RetBeforeAnyReplyIsEmpty) {
    Rig rig;
    rig.Run(WithHeader({"%Set v_a = \"x\"", "%Set v_a = %Ret0", "%Print %Ret2"}));
    EXPECT_EQ(rig.Value("v_a"), QString());
    EXPECT_EQ(rig.window.Memo, QStringList({";%Ret2="}));
}

// %Print writes ";name=value" to the memo. ";Print x" is a comment, and an undeclared name prints
// nothing. A %Print right after %New, with no %DeclareEnd, is accepted and still leaves
// DeclarationState at 3.
TEST(ScriptCore, PrintWritesFieldsAndVariablesAndIgnoresUnknownNames) {
    Rig rig;
    rig.device.Answers = {Answer("0000", {"zero", "one"})};
    rig.window.NoDataChecked = true;  // no effect on %Print
    rig.Run(
        {"%DeclareBeg", "%New x", "%Print x", "21482917;", "%Set x = \"7\"", ";Print x", "%Print y", "%Print %Ret1"});
    EXPECT_EQ(rig.window.Memo, QStringList({";x=", ";x=7", ";%Ret1=one"}));
    EXPECT_EQ(rig.engine.DeclarationState, 3);
}

// A '+' line is echoed to the memo inside fixed text, and a ';' line is silent. With NoData on,
// '+' lines are neither echoed nor sent, even one that looks like a device line.
TEST(ScriptCore, EchoedComments) {
    Rig rig;
    rig.Run({"+ hello", "; silent"});
    EXPECT_EQ(rig.window.Memo, QStringList({"Комментарий::  hello!!!"}));

    Rig muted;
    muted.window.NoDataChecked = true;
    muted.Run({"+ hello", "+2148291;"});
    EXPECT_TRUE(muted.window.Memo.isEmpty());
    EXPECT_TRUE(muted.device.Sent.empty());
    EXPECT_EQ(muted.window.Messages, QStringList({"Конец файла!"}));
}

// The line is trimmed first. Its first two characters are the code in hex, so 2b gives 0x2B. The
// next six characters go to the Password edit and the text after ';' goes to Data. Everything
// after the code is sent. The memo shows "PC: " and "FP: " each followed by the frame after its
// 01h.
TEST(ScriptCore, CommandLineSendsTheLinesOwnCodeAndShowsTheExchange) {
    Rig rig;
    FakeAnswer answer = Answer("0000", {"A", "B"});
    // The reply carries these with bit 7 set. The Status edit shows them in hex with that bit
    // cleared.
    answer.Status[0] = 0x01;
    answer.Status[5] = 0x7F;
    rig.device.Answers = {answer};
    rig.Run({"  2b482917;1;2  "});
    ASSERT_EQ(rig.device.Sent.size(), 1u);
    EXPECT_EQ(rig.device.Sent[0], (SentCommand{0x2B, "482917;1;2"}));
    EXPECT_EQ(rig.engine.MonitorCommandCode, 0x2B);
    EXPECT_EQ(rig.window.Edit(ScriptEdit::Code), QStringLiteral("2b"));
    EXPECT_EQ(rig.window.Edit(ScriptEdit::Password), QStringLiteral("482917"));
    EXPECT_EQ(rig.window.Edit(ScriptEdit::Data), QStringLiteral("1;2"));
    EXPECT_EQ(rig.window.Edit(ScriptEdit::ErrorCode), QStringLiteral("0000"));
    EXPECT_EQ(rig.window.Edit(ScriptEdit::Status), QStringLiteral("01 00 00 00 00 7F "));
    ASSERT_EQ(rig.window.Memo.size(), 2);
    EXPECT_EQ(rig.window.Memo[0], QStringLiteral("PC: ") + FakeDevice::FrameAfterStart(0x2B, "482917;1;2"));
    EXPECT_EQ(rig.window.Memo[1],
              FromCp1251(QByteArray("FP: 5!+0000;A;B\x04") + "\x81\x80\x80\x80\x80\xFF" + "\x05" + "0123\x03"));
    EXPECT_EQ(rig.window.Messages, QStringList({"Конец файла!"}));
    EXPECT_EQ(rig.window.Repaints, 2);  // after the command and at the end of the pass
}

// NoData hides the memo lines and leaves the ErrorCode edit as it was. NoRepaint removes every
// repaint, the end-of-pass one included.
TEST(ScriptCore, CommandLineWithNoDataShowsNothingAndNoRepaintSkipsRepaints) {
    Rig rig;
    rig.window.NoDataChecked = true;
    rig.window.NoRepaintChecked = true;
    rig.window.Edits[ScriptEdit::ErrorCode] = "prev";
    rig.Run({"21482917;", "22482917;x"});
    EXPECT_EQ(rig.device.Sent.size(), 2u);
    EXPECT_TRUE(rig.window.Memo.isEmpty());
    EXPECT_EQ(rig.window.Edit(ScriptEdit::ErrorCode), QStringLiteral("prev"));
    EXPECT_EQ(rig.window.Repaints, 0);
}

// A bad code, a line under 9 characters and each failing reply end the pass with its message, so
// the next line is never sent. On a NAK the ErrorCode edit is emptied and on an error code it
// shows that code. On silence or a bad checksum it keeps its old text.
TEST(ScriptCore, CommandLineFailuresEndThePass) {
    struct Case {
        const char* Line;
        FakeAnswer Reply;
        const char* Message;
        bool Sent;
        const char* ErrorEdit;
    };
    const Case cases[] = {
        {"%Foo482917;", Answer(), "Неверный код команды!", false, nullptr},
        {"1F482917;", Answer(), "Неверный код команды!", false, nullptr},
        {"%F", Answer(), "Неверный код команды!", false, nullptr},
        {"2", Answer(), "Неверный код команды!", false, nullptr},
        {"21482917", Answer(), "Строка команды короче 9 символов:\n21482917", false, nullptr},
        {"21482917;", Shaped(FakeAnswer::Kind::Silence), "Ошибка выполнении команды. Таймаут.", true, nullptr},
        {"21482917;", Shaped(FakeAnswer::Kind::BadChecksum), "Неверная контрольная сумма", true, nullptr},
        {"21482917;", Shaped(FakeAnswer::Kind::Nak), "Ошибка выполнения команды.", true, ""},
        {"21482917;", Answer("0037"), "Ошибка выполнения команды.", true, "0037"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Line);
        SCOPED_TRACE(c.Message);
        Rig rig;
        rig.window.NoDataChecked = true;  // error code and status are shown whatever it says
        rig.window.Edits[ScriptEdit::ErrorCode] = "prev";
        rig.device.Answers = {c.Reply};
        rig.Run({QString::fromUtf8(c.Line), "22482917;"});
        EXPECT_EQ(rig.window.Messages, QStringList({QString::fromUtf8(c.Message)}));
        EXPECT_EQ(rig.device.Sent.size(), c.Sent ? 1u : 0u);
        EXPECT_TRUE(rig.window.Memo.isEmpty());
        // nullptr marks the cases where the edit must still read "prev".
        EXPECT_EQ(rig.window.Edit(ScriptEdit::ErrorCode), c.ErrorEdit ? QString::fromUtf8(c.ErrorEdit) : "prev");
        EXPECT_EQ(rig.engine.ScriptLineNumber, 1);
    }
}

// While the window's routine takes device lines, the interpreter sends nothing itself. Each line
// is given trimmed, and Ended stops the pass with whatever message the window showed. '+' lines
// still go to the memo and never reach the routine.
TEST(ScriptCore, TheWindowsOwnRoutineTakesTheCommandLines) {
    Rig rig;
    rig.window.CommandLines = [&](const QString& line) {
        if (line.startsWith(u'2')) return CommandLineResult::Sent;
        rig.window.ShowMessage("ended by the window");
        return CommandLineResult::Ended;
    };
    rig.Run({"  21482917;x ", "+ shown", "%Foo", "22482917;"});
    EXPECT_EQ(rig.window.CommandLinesGiven, QStringList({"21482917;x", "%Foo"}));
    EXPECT_TRUE(rig.device.Sent.empty());
    EXPECT_EQ(rig.window.Messages, QStringList({"ended by the window"}));
    EXPECT_EQ(rig.window.Repaints, 2);  // after the line that was sent, and at the end of the pass

    // Setting Stop inside the routine ends the pass after that line, with no message.
    Rig stopped;
    stopped.window.CommandLines = [&](const QString&) {
        stopped.window.Stop = true;
        return CommandLineResult::Sent;
    };
    stopped.Run({"21482917;", "22482917;"});
    EXPECT_EQ(stopped.window.CommandLinesGiven.size(), 1);
    EXPECT_TRUE(stopped.window.Messages.isEmpty());

    // With NoData on, a '+' line is never handed to the routine.
    Rig muted;
    muted.window.NoDataChecked = true;
    muted.window.CommandLines = [](const QString&) { return CommandLineResult::Sent; };
    muted.Run({"+2148291;"});
    EXPECT_TRUE(muted.window.CommandLinesGiven.isEmpty());
}

// "482917;" plus 213 x's makes 220 bytes of parameter text, one over the 219-byte limit. The
// message gives the length and the pass ends before the second line. With 212 x's the text is
// exactly 219 bytes and is sent.
TEST(ScriptCore, ParameterTextOverTheFrameLimitIsRefused) {
    Rig rig;
    rig.Run({QStringLiteral("21482917;") + QString(213, u'x'), QStringLiteral("21482917;") + QString(212, u'x')});
    EXPECT_EQ(rig.window.Messages, QStringList({"Текст команды длиннее 219 байт (220)."}));
    EXPECT_TRUE(rig.device.Sent.empty());

    Rig fits;
    fits.Run({QStringLiteral("21482917;") + QString(212, u'x')});
    ASSERT_EQ(fits.device.Sent.size(), 1u);
    EXPECT_EQ(fits.device.Sent[0].Text.size(), 219);
}

// Comments, an empty line and a tab-only line are skipped. Device lines alone need no
// declarations, so DeclarationState stays 0.
TEST(ScriptCore, ScriptOfCommandLinesNeedsNoDeclarations) {
    Rig rig;
    rig.Run({"; start", "", "\t", "21482917;", "+ between", "22482917;a"});
    EXPECT_EQ(rig.device.Sent, (std::vector<SentCommand>{{0x21, "482917;"}, {0x22, "482917;a"}}));
    EXPECT_EQ(rig.engine.DeclarationState, 0);
    EXPECT_EQ(rig.window.LineNumbers.back(), QStringLiteral("0"));
    EXPECT_EQ(rig.window.LineNumbers.size(), 8u);  // six lines, the end of file, then "0"
}

// The 600-byte line is shown as four line numbers before "0", so one read does not take the whole
// line.
TEST(ScriptCore, ALongLineIsReadAsSeveralLines) {
    Rig rig;
    rig.engine.RunBytes(QByteArray(600, ';') + "\r\n");
    EXPECT_EQ(rig.window.LineNumbers, (std::vector<QString>{"1", "2", "3", "4", "0"}));
}

// The exchange that was running when Stop was set still finishes and writes its two memo lines.
// The pass then ends with no message and the second line is never sent.
TEST(ScriptCore, StopDuringACommandEndsThePassSilentlyAfterIt) {
    Rig rig;
    rig.device.DuringExchange = [&] { rig.window.Stop = true; };
    rig.Run({"21482917;", "22482917;"});
    EXPECT_EQ(rig.device.Sent.size(), 1u);
    EXPECT_TRUE(rig.window.Messages.isEmpty());
    EXPECT_EQ(rig.window.Memo.size(), 2);
}

TEST(ScriptCore, StopIsHonouredAfterEachLineReadSoAStatementLoopEnds) {
    Rig rig;
    rig.window.StopAfterLines = 50;
    rig.Run(WithHeader({"%Set v_a = \"0\"", "%While (v_a >= 0)", "%Oper (v_a, 1, 0, v_a)", "%EndWhile"}));
    EXPECT_TRUE(rig.window.Messages.isEmpty());
    EXPECT_EQ(rig.engine.ScriptLineNumber, 50);
    EXPECT_EQ(rig.window.Repaints, 1);
}

// %Delay sleeps through the clock hook, and a negative value sleeps 0. A missing number fails the
// integer conversion, and that message ends the run. Pump runs once per line read and never during
// the sleep.
TEST(ScriptCore, DelaySleepsWithoutPumpingAndNeverNegatively) {
    std::vector<int> sleeps;
    ClockHooks hooks;
    hooks.Sleep = [&](int ms) { sleeps.push_back(ms); };
    SetClockHooks(hooks);
    Rig rig;
    rig.Run({"%Delay 250", "%Delay   -5", "%Delay"});
    ResetClockHooks();
    EXPECT_EQ(sleeps, (std::vector<int>{250, 0}));
    EXPECT_EQ(rig.window.Pumps, 3);  // one per line read
    EXPECT_EQ(rig.window.Messages, QStringList({"'' is not a valid integer value"}));
}

// "%Ret" with no number fails the integer conversion. The run ends at once with that message,
// before the device line and without the end-of-pass repaint.
TEST(ScriptCore, AFailedConversionStopsTheRunWithItsMessage) {
    Rig rig;
    rig.Run(WithHeader({"%Print %Ret", "21482917;"}));
    EXPECT_EQ(rig.window.Messages, QStringList({"'' is not a valid integer value"}));
    EXPECT_TRUE(rig.device.Sent.empty());
    EXPECT_EQ(rig.window.Repaints, 0);
}

// The file holds code page 1251 bytes, as Rig::Bytes writes them, and the value printed must come
// back in the same letters. A file that cannot be opened gives a message with its path and shows
// no line numbers.
TEST(ScriptCore, RunsAFileAndReportsOneThatCannotBeOpened) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("script.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Rig::Bytes({"%DeclareBeg", "%New x", "%DeclareEnd", "%Set x = \"Привет\"", "%Print x"}));
    file.close();

    Rig rig;
    rig.engine.RunFile(path);
    EXPECT_EQ(rig.window.Memo, QStringList({";x=Привет"}));

    Rig missing;
    missing.engine.RunFile(dir.filePath("none.txt"));
    EXPECT_EQ(missing.window.Messages,
              QStringList({"Не удалось открыть файл скрипта:\n  " + dir.filePath("none.txt")}));
    EXPECT_TRUE(missing.window.LineNumbers.empty());
}

// Variables keep their values after a run until ClearVariables. The next pass may declare again
// with another prefix, and its grid rows are added rather than reused.
TEST(ScriptCore, VariablesOutliveTheRunAndEachPassStartsAfresh) {
    Rig rig;
    rig.Run({"%DeclareBeg", "%New x", "%DeclareEnd", "%Set x = \"1\""});
    EXPECT_EQ(rig.Value("x"), QStringLiteral("1"));
    rig.engine.ClearVariables();
    EXPECT_EQ(rig.engine.VariableCount, 0);
    rig.Run({"%DeclareBeg p", "%New x"});
    EXPECT_EQ(rig.engine.Variables[0].Name, QStringLiteral("px"));
    EXPECT_EQ(rig.window.GridRowsAdded, 2);  // the grid only grows
}

}  // namespace
