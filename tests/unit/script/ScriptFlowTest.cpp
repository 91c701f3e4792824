// Loops, conditions, jumps and the forward search.
#include "ScriptFakes.h"

#include <gtest/gtest.h>

using namespace scripttest;

namespace {

// Declare puts the names in a declaration block ahead of the body, so Declare({"i"}, body) gives
// "%DeclareBeg", "%New i", "%DeclareEnd" and then the body. With no names the block is still two
// lines, and every script here reads those lines first.
QStringList Declare(const QStringList& names, const QStringList& body) {
    QStringList lines = {"%DeclareBeg"};
    for (const QString& name : names)
        lines << "%New " + name;
    lines << "%DeclareEnd";
    return lines + body;
}

// i takes the values 0, 1 and 2 with the condition true, so the body runs three times. On the
// fourth check i is 3, the loop ends and %Print shows ";i=3".
TEST(ScriptFlow, ALoopRereadsItsBodyAndCountsEveryRead) {
    Rig rig;
    rig.Run(Declare({"i"},
                    {"%Set i = \"0\"", "%While (i < 3)", "21482917;", "%Oper (i, 1, 0, i)", "%EndWhile", "%Print i"}));
    // Each pass sends "21482917;" once, so three passes give three sent commands.
    EXPECT_EQ(rig.device.Sent.size(), 3u);
    EXPECT_EQ(rig.window.Memo.last(), QStringLiteral(";i=3"));
    EXPECT_EQ(rig.window.Messages, QStringList({"Конец файла!"}));
    // Three declaration lines, the Set, 3 x (While, command, Oper, EndWhile), the last While, its EndWhile, Print,
    // the end of the file; then the "0".
    EXPECT_EQ(rig.window.LineNumbers.size(), size_t(3 + 1 + 12 + 2 + 1 + 1 + 1));
    // The first While record ends with LoopState 3, the number of passes whose condition was true.
    EXPECT_EQ(rig.engine.WhileBlocks[0].LoopState, 3);
    // A depth of -1 means no loop is open once the script ends. IfDepth uses the same rule in the
    // Conditions test.
    EXPECT_EQ(rig.engine.WhileDepth, -1);
}

// i starts at 5, so the outer condition is false from its first check. The skip has to pass over
// the inner While and its EndWhile as a pair and resume after the outer EndWhile. The inner loop's
// true condition 1 < 2 is never read, so nothing is sent.
TEST(ScriptFlow, ALoopFalseFromTheStartSkipsItsBodyAndNestedLoops) {
    Rig rig;
    rig.Run(Declare({"i"}, {"%Set i = \"5\"", "%While (i < 3)", "21482917;", "%While (1 < 2)", "22482917;", "%EndWhile",
                            "%EndWhile", "%Print i"}));
    EXPECT_TRUE(rig.device.Sent.empty());
    EXPECT_EQ(rig.window.Memo, QStringList({";i=5"}));
    EXPECT_EQ(rig.window.Messages, QStringList({"Конец файла!"}));
}

// The outer loop runs twice and the inner loop three times per outer pass, so n counts 2 * 3 = 6.
TEST(ScriptFlow, NestedLoopsFindTheInnerLoopByItsPosition) {
    Rig rig;
    rig.Run(Declare({"i", "j", "n"}, {"%Set i = \"0\"", "%Set n = \"0\"", "%While (i < 2)", "%Set j = \"0\"",
                                      "%While (j < 3)", "%Oper (n, 1, 0, n)", "%Oper (j, 1, 0, j)", "%EndWhile",
                                      "%Oper (i, 1, 0, i)", "%EndWhile", "%Print n"}));
    EXPECT_EQ(rig.window.Memo, QStringList({";n=6"}));
    // The inner While is read again on every outer pass, yet only two records exist. A While line
    // that is met again reuses its record instead of adding one.
    EXPECT_EQ(rig.engine.WhileCount, 2);
}

// When the While is read, i == 0 is true, and the body then sets i to 1. EndWhile does not check
// the condition itself; it returns to the While, which now finds the condition false.
TEST(ScriptFlow, EndWhileUsesTheResultStoredAtItsWhile) {
    // The body makes the condition false, yet the loop goes back once more to find that out.
    Rig rig;
    rig.Run(Declare({"i", "n"}, {"%Set i = \"0\"", "%Set n = \"0\"", "%While (i == 0)", "%Set i = \"1\"",
                                 "%Oper (n, 1, 0, n)", "%EndWhile", "%Print n"}));
    // n is 1, so the body ran exactly once before the While check stopped the loop.
    EXPECT_EQ(rig.window.Memo, QStringList({";n=1"}));
}

TEST(ScriptFlow, Conditions) {
    struct Case {
        const char* Condition;
        bool True;
    };
    const Case cases[] = {
        {"(x > 5)", false}, {"(x >= 5)", true}, {"(x == 5)", true},    {"(x < 5)", false},
        {"(x <= 5)", true}, {"[x==5]", true},   {"(x < 5.5)", true},   {"(4.9 < x)", true},
        {"(y > x)", true},  {"(x<=4)", false},  {"(y >= 5,5)", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Condition);
        Rig rig;
        const QStringList body = {"%Set x = \"5\"",
                                  "%Set y = \"5.25\"",
                                  QStringLiteral("%If %1").arg(QString::fromUtf8(c.Condition)),
                                  "%Then",
                                  "+then",
                                  "%Else",
                                  "+else",
                                  "%EndIf",
                                  "+after"};
        rig.Run(Declare({"x", "y"}, body));
        // The row holding ",5" stops at the conversion, so its echoes and IfDepth are not checked.
        if (QByteArray(c.Condition).contains(",5")) {
            // A decimal comma passes the operand check but not the conversion.
            EXPECT_EQ(rig.window.Messages, QStringList({"'5,5' is not a valid floating point value"}));
            continue;
        }
        // An echo line "+then" appears in the memo as "Комментарий:: then!!!". "+after" is shown
        // on both branches.
        EXPECT_EQ(rig.window.Memo,
                  QStringList({c.True ? "Комментарий:: then!!!" : "Комментарий:: else!!!", "Комментарий:: after!!!"}));
        EXPECT_EQ(rig.window.Messages, QStringList({"Конец файла!"}));
        // IfDepth returns to -1 after EndIf closes the only open If.
        EXPECT_EQ(rig.engine.IfDepth, -1);
    }
}

// If and While both refuse "<>", "=" and the undeclared name "word". While also refuses the
// decimal literal 1.5 and the negative literal -1, which If accepts in the Conditions test. Each
// refusal shows its message and leaves the refused line in the memo.
TEST(ScriptFlow, RefusedConditionsAbandonTheRunWithTheLine) {
    struct Case {
        const char* Line;
        const char* Message;
    };
    const Case cases[] = {
        {"%If (x <> 5)", "Ошибка переменной!"},     {"%If (x = 5)", "Некорректная операция в операторе If. Ошибка!"},
        {"%If (word < 5)", "Ошибка переменной!"},   {"%While (x = 5)", "Некорректная операция While - ошибка!"},
        {"%While (x < 1.5)", "Ошибка переменной!"}, {"%While (-1 < x)", "Ошибка переменной!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Line);
        Rig rig;
        rig.Run(Declare({"x"}, {"%Set x = \"1\"", QString::fromUtf8(c.Line), "21482917;"}));
        EXPECT_EQ(rig.window.Messages, QStringList({QString::fromUtf8(c.Message)}));
        EXPECT_EQ(rig.window.Memo, QStringList({QString::fromUtf8(c.Line)}));
        // The command after the refused line is never sent.
        EXPECT_TRUE(rig.device.Sent.empty());
        EXPECT_EQ(rig.window.Repaints, 0);  // abandoned: no closing steps
    }
}

// x holds "1.5" and While converts its operands as integers, so the run stops with a conversion
// message, unlike If, which accepted y = 5.25.
TEST(ScriptFlow, OperandsThatDoNotConvertStopTheRun) {
    Rig rig;
    rig.Run(Declare({"x"}, {"%Set x = \"1.5\"", "%While (x < 2)", "21482917;"}));
    EXPECT_EQ(rig.window.Messages, QStringList({"'1.5' is not a valid integer value"}));
    EXPECT_TRUE(rig.device.Sent.empty());
}

// With a false condition and no %Else, the search for an Else runs past %EndIf to the end of the
// file. The command after %EndIf is therefore skipped as well.
TEST(ScriptFlow, AFalseIfWithoutElseEndsAtTheEndOfTheFile) {
    Rig rig;
    rig.Run(Declare({}, {"%If (1 > 2)", "%Then", "21482917;", "%EndIf", "22482917;"}));
    EXPECT_TRUE(rig.device.Sent.empty());
    EXPECT_EQ(rig.window.Messages, QStringList({"Конец файла!"}));
}

// The search for "%Else" stops at the comment ";see %Else below" because that comment contains the
// text. Reading resumes right after it, so only the 22 command is sent.
TEST(ScriptFlow, TheSearchFindsACommentHoldingTheText) {
    Rig rig;
    rig.Run(Declare({}, {"%If (1 > 2)", "%Then", "21482917;", ";see %Else below", "22482917;", "%Else", "%EndIf"}));
    // The first two characters of a command line become the code byte and the rest is sent as the
    // text: "22482917;" gives {0x22, "482917;"}.
    EXPECT_EQ(rig.device.Sent, (std::vector<SentCommand>{{0x22, "482917;"}}));
}

// The outer condition is false, so the search for its Else must pass over the inner If, including
// the inner Else. Only the outer else-echo and "+after" appear.
TEST(ScriptFlow, TheSearchPassesOverANestedConditionalWhole) {
    Rig rig;
    rig.Run(Declare({}, {"%If (1 > 2)", "%Then", "%If (1 < 2)", "%Then", "+inner then", "%Else", "+inner else",
                         "%EndIf", "%Else", "+outer else", "%EndIf", "+after"}));
    EXPECT_EQ(rig.window.Memo, QStringList({"Комментарий:: outer else!!!", "Комментарий:: after!!!"}));

    // Here the outer condition is true. At %Else the search for the outer EndIf has to pass over
    // the nested If and its own EndIf.
    Rig skipElse;
    skipElse.Run(Declare({}, {"%If (1 < 2)", "%Then", "+then", "%Else", "%If (1 < 2)", "%Then", "+inner", "%EndIf",
                              "+outer else", "%EndIf", "+after"}));
    EXPECT_EQ(skipElse.window.Memo, QStringList({"Комментарий:: then!!!", "Комментарий:: after!!!"}));
}

// i = 0 is false, so the Then-part is searched over to Else. i = 1 is true, so at Else the search
// goes on to EndIf. By i = 2 the Else offset is already stored, so the read seeks straight to it.
TEST(ScriptFlow, AnIfInALoopSearchesOnceThenSeeks) {
    Rig rig;
    rig.Run(Declare({"i"}, {"%Set i = \"0\"", "%While (i < 3)", "%If (i == 1)", "%Then", "+one", "%Else", "+other",
                            "%EndIf", "%Oper (i, 1, 0, i)", "%EndWhile"}));
    EXPECT_EQ(rig.window.Memo,
              QStringList({"Комментарий:: other!!!", "Комментарий:: one!!!", "Комментарий:: other!!!"}));
    // The If line is read three times but keeps one record.
    EXPECT_EQ(rig.engine.IfCount, 1);
    const IfBlock& block = rig.engine.IfBlocks[0];
    EXPECT_TRUE(block.ElseSeen);
    EXPECT_TRUE(block.ThenSeen);
    // The stored offsets follow the order of the lines in the file: If, then Then, then Else.
    EXPECT_GT(block.ElseOffset, block.ThenOffset);
    EXPECT_GT(block.ThenOffset, block.IfOffset);
    // Reads: three declaration lines and the Set; iteration 0 (While, If, Else, other, EndIf, Oper, EndWhile: the
    // Then-part is searched over), 1 (While, If, Then, one, Else, EndIf, Oper, EndWhile: the Else-part is searched
    // over), 2 (While, If, Else by a seek, other, EndIf, Oper, EndWhile), the last While and its EndWhile, the end
    // of the file; then the "0".
    EXPECT_EQ(rig.window.LineNumbers.size(), size_t(3 + 1 + 7 + 8 + 7 + 2 + 1 + 1));
}

// Each companion line with no open block of its kind gives its own message and ends the pass
// before the next command is sent.
TEST(ScriptFlow, CompanionLinesWithoutAnOpenBlockEndThePass) {
    struct Case {
        const char* Line;
        const char* Message;
    };
    const Case cases[] = {
        {"%EndWhile", "Ошибка - оператор EndWhile без открытого While."},
        {"%Then", "Ошибка - оператор Then без открытого If."},
        {"%Else", "Ошибка - оператор Else без открытого If."},
        {"%EndIf", "Ошибка - оператор EndIf без открытого If."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Line);
        Rig rig;
        rig.Run(Declare({}, {QString::fromUtf8(c.Line), "21482917;"}));
        EXPECT_EQ(rig.window.Messages, QStringList({QString::fromUtf8(c.Message)}));
        EXPECT_TRUE(rig.device.Sent.empty());
    }
}

// Each of the 101 pairs closes its block before the next one opens, yet the 101st While or If is
// still refused. The table limit counts records made in the pass, not blocks that are currently
// open.
TEST(ScriptFlow, TablesHoldAHundredRecordsAPass) {
    QStringList whiles;
    QStringList ifs;
    for (int i = 0; i < 101; ++i) {
        whiles << "%While (1 > 2)"
               << "%EndWhile";
        ifs << "%If (1 < 2)"
            << "%EndIf";
    }
    Rig rig;
    rig.Run(Declare({}, whiles + QStringList{"21482917;"}));
    // The refused 101st While leaves WhileCount at 100.
    EXPECT_EQ(rig.window.Messages, QStringList({"Ошибка - операторов While в скрипте больше 100."}));
    EXPECT_EQ(rig.engine.WhileCount, 100);

    // The same limit holds for If, and the command after the pairs is never sent.
    Rig rigIf;
    rigIf.Run(Declare({}, ifs + QStringList{"21482917;"}));
    EXPECT_EQ(rigIf.window.Messages, QStringList({"Ошибка - операторов If в скрипте больше 100."}));
    EXPECT_TRUE(rigIf.device.Sent.empty());
}

}  // namespace
