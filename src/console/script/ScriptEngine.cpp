/*
 * Interprets a line-based script: keyword statements (declarations, Set, Delay, While/EndWhile,
 * If/Then/Else/EndIf, Oper, Print, RunCommand) plus comments, echoes and raw device command lines.
 * Run loads the text once per repeat, resets per-pass state through ResetPass and drives RunPass.
 * RunPass reads lines from source_, shows the line count, checks for a stop and dispatches through
 * ExecuteLine. Loops and conditions remember the byte offsets of their lines in fixed tables and
 * seek source_ back or forward. Forward jumps over text not yet seen use FindEndWhile or a
 * deferred SearchInFile. Variables live in a fixed array mirrored in the window's grid, and device
 * exchanges go through device_.
 */
#include "console/script/ScriptEngine.h"

#include "console/ConsoleCommand.h"
#include "platform/Clock.h"
#include "platform/Cp1251.h"
#include "platform/Numbers.h"
#include "platform/TextFormats.h"

#include <QFile>
#include <climits>
#include <ctime>
#include <optional>

namespace {

// Messages of the run. The wording (typos included) is what engineers know from the tool.
const char* const kEndOfFile = "Конец файла!";
const char* const kDeclarationPlace = "Ошибка - неверное расположение описания данных.";
const char* const kDeclareBegTwice = "Ошибка в описании данных. DeclareBeg уже использовался ранее.";
const char* const kNewOutside = "Ошибка в описании данных. Оператор New расположен вне секции описаний.";
const char* const kDeclareEndPlace = "Ошибка в описаниях. Неверное расположение для DeclareEnd.";
const char* const kSetState = "Ошибка в описаниях. Секцция определений неверна.";
const char* const kSetSyntax = "Ошибка в операторе Set.";
const char* const kSetUnknown = "Ошибка - присвоение значения несуществующей переменной.";
const char* const kPrintState = "Ошибка в описании данных.";
const char* const kBadCode = "Неверный код команды!";
const char* const kLineTimeout = "Ошибка выполнении команды. Таймаут.";
const char* const kChecksum = "Неверная контрольная сумма";
const char* const kCommandFailed = "Ошибка выполнения команды.";
const char* const kWhileState = "Ошибка в описаниях. Оператор New находится вне секции описаний.";
const char* const kEndWhileState = "Ошибка описаний. Оператор New находится вне секции описаний.";
const char* const kIfState = "Ошибка в If-Then. Оператор New находится вне секции описаний";
const char* const kBlockState = "Ошибка в описании. Оператор New находится вне секции описаний.";
const char* const kWhileSyntax = "Некорректная операция While - ошибка!";
const char* const kIfSyntax = "Некорректная операция в операторе If. Ошибка!";
const char* const kBadVariable = "Ошибка переменной!";
const char* const kFirstParameter = "Ошибка первого параметра!";
const char* const kSecondParameter = "Ошибка второго параметра!";
const char* const kBadOperation = "Ошибка операции!";
const char* const kBadResult = "Ошибка результата операции!";
const char* const kRunCommandTimeout = "Ошибка выполнения уоманды. Таймаут.";

// Limits the tool itself keeps, so that no script can run past a table or grow without bound.
const char* const kCannotOpen = "Не удалось открыть файл скрипта:\n  ";
const char* const kTooManyVariables = "Ошибка в описании данных. Переменных больше 100.";
const char* const kTooManyWhiles = "Ошибка - операторов While в скрипте больше 100.";
const char* const kTooManyIfs = "Ошибка - операторов If в скрипте больше 100.";
const char* const kWhileTooDeep = "Ошибка - вложенность циклов While больше 100.";
const char* const kIfTooDeep = "Ошибка - вложенность операторов If больше 100.";
const char* const kEndWhileAlone = "Ошибка - оператор EndWhile без открытого While.";
const char* const kThenAlone = "Ошибка - оператор Then без открытого If.";
const char* const kElseAlone = "Ошибка - оператор Else без открытого If.";
const char* const kEndIfAlone = "Ошибка - оператор EndIf без открытого If.";
const char* const kTooManyParameters = "Ошибка - в операторе RunCommand больше 19 параметров.";
const char* const kDivisionByZero = "Ошибка операции! Деление на ноль.";
const char* const kResultTooLong = "Ошибка операции! Результат длиннее 65535 символов.";

QString Text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Each status byte as two upper-case hex digits and a space, e.g. 0x04 and 0xA0 give "04 A0 ".
QString StatusText(const DeviceReply* reply) {
    QString text;
    for (const uint8_t b : reply->StatusBytes)
        text += QString::fromLatin1(FormatHexUpper(b, 2)) + u' ';
    return text;
}

// Characters 5-8 of what was received: the reply's error code (empty when too little arrived).
QString ReceivedErrorCode(const DeviceReply* reply) {
    if (reply->RawReceivedLength < 8) return {};
    return FromCp1251(QByteArrayView(reply->RawReceived + 4, 4));
}

// s[begin, end) with an empty text for a reversed range.
QString Piece(const QString& s, qsizetype begin, qsizetype end) {
    return end <= begin ? QString() : s.mid(begin, end - begin);
}

int32_t Wrap(int64_t value) {
    // Keeps the low 32 bits as a signed value, so sums wrap as 32-bit arithmetic: 2147483647 + 1
    // gives -2147483648.
    return int32_t(uint32_t(uint64_t(value)));
}

// Refused is the default, so a default-constructed Operand means the text matched no rule.
enum class OperandKind { Refused, Number, String, Variable };
struct Operand {
    OperandKind Kind = OperandKind::Refused;
    QString Value;
};

QString Unquoted(const QString& text) {
    // Drops the first and last characters whatever they are: "\"ab\"" gives "ab", and a text
    // shorter than two gives "".
    return text.size() >= 2 ? text.mid(1, text.size() - 2) : QString();
}

}  // namespace

ScriptEngine::ScriptEngine(ScriptDevice& device, ScriptWindow& window) : device_(device), window_(window) {
    ClearVariables();
}

void ScriptEngine::SetHooks(Hooks hooks) {
    hooks_ = std::move(hooks);
}

void ScriptEngine::RunFile(const QString& fileName, int repeatCount) {
    Run(
        [&fileName](QByteArray& bytes) {
            QFile file(fileName);
            // An empty name, a file that will not open and a read error after opening all count as
            // a failed load, which ends the run.
            if (fileName.isEmpty() || !file.open(QIODevice::ReadOnly)) return false;
            bytes = file.readAll();
            return file.error() == QFileDevice::NoError;
        },
        fileName, repeatCount);
}

void ScriptEngine::RunBytes(const QByteArray& script, int repeatCount) {
    Run(
        [&script](QByteArray& bytes) {
            bytes = script;
            return true;
        },
        QString(), repeatCount);
}

void ScriptEngine::ClearVariables() {
    VariableCount = 0;
    for (ScriptVariable& variable : Variables)
        variable = ScriptVariable();
}

void ScriptEngine::Run(const std::function<bool(QByteArray&)>& load, const QString& name, int repeatCount) {
    // The built-in random generator restarts from the current time on each run, and all passes
    // share its state.
    randomState_ = uint64_t(std::time(nullptr));
    stopped_ = false;
    for (int pass = 0; pass < repeatCount; ++pass) {
        QByteArray bytes;
        if (!load(bytes)) {
            window_.ShowMessage(Text(kCannotOpen) + name);
            return;
        }
        // The text is reloaded on every pass, and ResetPass clears line count, variables, blocks
        // and declaration state, so nothing carries over between passes.
        source_ = ScriptLineSource(std::move(bytes));
        ResetPass();
        Flow flow = Flow::Next;
        try {
            // A conversion error thrown anywhere in the pass ends the whole run, not only this
            // pass.
            flow = RunPass();
        } catch (const EConvertError& error) {
            // A text that had to be a number and is not stops the run where it is.
            window_.ShowMessage(error.Message());
            return;
        }
        // Abandon ends every pass. EndPass, even after an error message, goes on to the next pass
        // unless a stop was seen.
        if (flow == Flow::Abandon) return;
        if (!window_.NoRepaint()) window_.Repaint();
        if (stopped_) return;
    }
}

void ScriptEngine::ResetPass() {
    ScriptLineNumber = 0;
    searchPending_ = false;
    pendingSearchText_.clear();
    VariablePrefix.clear();
    ClearVariables();
    for (WhileBlock& block : WhileBlocks)
        block = WhileBlock();
    for (IfBlock& block : IfBlocks)
        block = IfBlock();
    WhileCount = 0;
    IfCount = 0;
    // -1 means no open While or If; the first push makes the depth 0.
    WhileDepth = -1;
    IfDepth = -1;
    CurrentBlock = -1;
    // DeclarationState is 0 before DeclareBeg, 1 after it, 2 after a New, and 3 after DeclareEnd
    // or a Print.
    DeclarationState = 0;
    DeclareEndJustSeen = false;
}

ScriptEngine::Flow ScriptEngine::RunPass() {
    QByteArray bytes;
    for (;;) {
        RawLine.clear();
        ScriptLine.clear();
        // The offset where this line starts. While and If find their blocks by it, and EndWhile,
        // Then and Else record it.
        CurrentLinePosition = source_.Pos();
        // A search requested by If, Then or Else runs here, before the next read. It moves the
        // source to the line holding the text, or to the end when none does, which ends the pass.
        if (searchPending_) {
            int64_t position = CurrentLinePosition;
            CurrentLinePosition = SearchInFile(pendingSearchText_, position) ? position : source_.Size();
            source_.Seek(CurrentLinePosition);
            searchPending_ = false;
            pendingSearchText_.clear();
        }
        const bool read = source_.ReadLine(bytes);
        // Counts reads, not positions, so lines repeated by a loop are counted again.
        ++ScriptLineNumber;
        window_.SetEditText(ScriptEdit::LineNumber, QString::number(ScriptLineNumber));
        window_.RepaintLineNumber();
        window_.Pump();
        // Honoured here too, so that a loop of statements alone can be stopped.
        if (window_.StopRequested()) {
            stopped_ = true;
            return Flow::EndPass;
        }
        if (!read) {
            window_.ShowMessage(Text(kEndOfFile));
            window_.SetEditText(ScriptEdit::LineNumber, QStringLiteral("0"));
            return Flow::EndPass;
        }
        const QByteArray cut = CutLineEnd(bytes);
        // Empty lines count toward the line number but run nothing.
        if (cut.isEmpty()) continue;
        RawLine = FromCp1251(cut);
        ScriptLine = TrimBlanks(RawLine);
        // While DeclareEndJustSeen holds, a DeclareBeg, DeclareEnd or New ends the pass. The flag
        // holds from DeclareEnd until a statement that clears it.
        if (DeclareEndJustSeen && ScriptLine.startsWith(u'%')) {
            const QStringView rest = QStringView(ScriptLine).mid(1);
            if (rest.startsWith(QLatin1String("DeclareBeg")) || rest.startsWith(QLatin1String("DeclareEnd")) ||
                rest.startsWith(QLatin1String("New")))
                return EndPass(Text(kDeclarationPlace));
        }
        const Flow flow = ExecuteLine(ClassifyLine(ScriptLine));
        if (flow != Flow::Next) return flow;
    }
}

ScriptEngine::Flow ScriptEngine::ExecuteLine(ScriptLineKind kind) {
    // The operand is the trimmed text after the one prefix character and the keyword whose length
    // KeywordLength gives for the kind.
    const QString operand = TrimBlanks(ScriptLine.mid(1 + KeywordLength(kind)));
    switch (kind) {
        case ScriptLineKind::DeclareBeg:
            return DeclareBeg(operand);
        case ScriptLineKind::New:
            return NewVariable(operand);
        case ScriptLineKind::DeclareEnd:
            return DeclareEnd();
        case ScriptLineKind::Delay:
            return Delay();
        case ScriptLineKind::Set:
            return SetStatement();
        case ScriptLineKind::While:
            return While(operand);
        case ScriptLineKind::EndWhile:
            return EndWhile();
        case ScriptLineKind::If:
            return If(operand);
        case ScriptLineKind::Then:
            return Then();
        case ScriptLineKind::Else:
            return Else();
        case ScriptLineKind::EndIf:
            return EndIf();
        case ScriptLineKind::RunCommand:
            return RunCommand(operand);
        case ScriptLineKind::Oper:
            return Oper(operand);
        case ScriptLineKind::Print:
            return Print(operand);
        case ScriptLineKind::Comment:
            return Flow::Next;
        case ScriptLineKind::Echo:
            return Echo();
        case ScriptLineKind::Command:
            return CommandLine();
    }
    return Flow::Next;
}

ScriptEngine::Flow ScriptEngine::EndPass(const QString& message) {
    window_.ShowMessage(message);
    return Flow::EndPass;
}

ScriptEngine::Flow ScriptEngine::Abandon(const QString& message) {
    // The failing line is copied to the memo before the message, so it shows which line stopped
    // the run.
    window_.AddMemoLine(RawLine);
    window_.ShowMessage(message);
    return Flow::Abandon;
}

int ScriptEngine::FindVariable(const QString& name) const {
    // A linear search over declared variables; when names repeat, the first one wins.
    for (int i = 0; i < VariableCount; ++i)
        if (Variables[size_t(i)].Name == name) return i;
    return -1;
}

QString ScriptEngine::ReplyField(int index) const {
    const DeviceReply* reply = device_.LastReply();
    // No reply, or an index outside 0..MaxReplyFields-1, gives an empty text.
    if (reply == nullptr || index < 0 || index >= MaxReplyFields) return {};
    return FieldText(reply, index);
}

// ---- Declarations and simple statements ----

ScriptEngine::Flow ScriptEngine::DeclareBeg(const QString& operand) {
    // A second DeclareBeg in one pass ends it; each pass starts again at state 0.
    if (DeclarationState != 0) return EndPass(Text(kDeclareBegTwice));
    // The operand becomes a prefix on every name New declares, e.g. prefix "v_" and operand "x"
    // declare "v_x".
    VariablePrefix = operand;
    DeclarationState = 1;
    DeclareEndJustSeen = false;
    return Flow::Next;
}

ScriptEngine::Flow ScriptEngine::NewVariable(const QString& operand) {
    if (DeclarationState != 1 && DeclarationState != 2) return EndPass(Text(kNewOutside));
    // The table holds MaxVariables entries; one more ends the pass.
    if (VariableCount >= MaxVariables) return EndPass(Text(kTooManyVariables));
    ScriptVariable& variable = Variables[size_t(VariableCount)];
    variable = ScriptVariable{VariablePrefix + operand, QString(), 0};
    ++VariableCount;
    // Grid row VariableCount (row 0 is the header) gets the number, the name, the empty value and
    // an empty fourth cell.
    window_.AddGridRow();
    window_.SetGridCell(0, VariableCount, QString::number(VariableCount));
    window_.SetGridCell(1, VariableCount, variable.Name);
    window_.SetGridCell(2, VariableCount, variable.Value);
    window_.SetGridCell(3, VariableCount, QString());
    DeclarationState = 2;
    DeclareEndJustSeen = false;
    return Flow::Next;
}

ScriptEngine::Flow ScriptEngine::DeclareEnd() {
    if (DeclarationState != 1 && DeclarationState != 2) return EndPass(Text(kDeclareEndPlace));
    DeclarationState = 3;
    DeclareEndJustSeen = true;
    return Flow::Next;
}

ScriptEngine::Flow ScriptEngine::Delay() {
    // Index 7 skips the prefix and keyword. A negative delay becomes 0.
    const int milliseconds = StrToInt(TrimBlanks(ScriptLine.mid(7)));
    Sleep(milliseconds < 0 ? 0 : milliseconds);
    return Flow::Next;
}

ScriptEngine::Flow ScriptEngine::SetStatement() {
    if (DeclarationState != 3) return EndPass(Text(kSetState));
    // Exactly one '=' is required, so a quoted value that contains '=' is refused too.
    if (ScriptLine.count(u'=') != 1) return EndPass(Text(kSetSyntax));
    const qsizetype equals = ScriptLine.indexOf(u'=');
    // The name lies between index 5 and the '=', e.g. "%Set x = \"1\"" gives the name "x" and the
    // value "\"1\"".
    const QString name = TrimBlanks(Piece(ScriptLine, 5, equals));
    const QString value = TrimBlanks(ScriptLine.mid(equals + 1));
    const int target = FindVariable(name);
    if (target < 0) return EndPass(Text(kSetUnknown));

    QString newValue;
    // The value rules in order: a quoted text stored without its quotes, then a reply field
    // GetAnsiString recognises, then another variable's value.
    if (!value.isEmpty() && value.front() == u'"' && value.back() == u'"') {
        newValue = Unquoted(value);
    } else if (const int field = GetAnsiString(value); field >= 0) {
        newValue = ReplyField(field);
    } else if (const int source = FindVariable(value); source >= 0) {
        newValue = Variables[size_t(source)].Value;
    } else {
        return Flow::Next;  // an unquoted number or word matches no rule
    }
    Variables[size_t(target)].Value = newValue;
    // The grid row is target + 1 because row 0 is the header.
    window_.SetGridCell(2, target + 1, newValue);
    window_.RepaintGrid();
    return Flow::Next;
}

ScriptEngine::Flow ScriptEngine::Print(const QString& operand) {
    if (DeclarationState != 2 && DeclarationState != 3) return EndPass(Text(kPrintState));
    const int field = GetAnsiString(operand);
    // A reply field and variables of the same name all print, the field first, then each matching
    // variable.
    if (field >= 0) window_.AddMemoLine(u';' + operand + u'=' + ReplyField(field));
    for (int i = 0; i < VariableCount; ++i)
        if (Variables[size_t(i)].Name == operand)
            window_.AddMemoLine(u';' + operand + u'=' + Variables[size_t(i)].Value);
    // Print also closes the declaration section, so Set works after it even without DeclareEnd.
    DeclarationState = 3;
    DeclareEndJustSeen = false;
    return Flow::Next;
}

ScriptEngine::Flow ScriptEngine::Echo() {
    // Muted data output drops the echo; otherwise the leading character is cut and the rest framed
    // as in the monitor.
    if (!window_.NoData()) window_.AddMemoLine(QStringLiteral("Комментарий:: ") + ScriptLine.mid(1) + "!!!");
    return Flow::Next;
}

ScriptEngine::Flow ScriptEngine::CommandLine() {
    CommandLineText = ScriptLine;
    // A muted echoed comment is neither shown nor sent.
    if (ScriptLine.startsWith(u'+') && window_.NoData()) return Flow::Next;
    // The window is asked first. Only when it reports NotHandled does the engine send the line
    // itself, with the same checks.
    switch (window_.ExecuteCommandLine(ScriptLine)) {
        case CommandLineResult::Sent:
            return AfterCommandSent();
        case CommandLineResult::Ended:
            return Flow::EndPass;
        case CommandLineResult::NotHandled:
            break;
    }
    // The code comes from the line itself; a code below 20h is no command.
    const std::optional<int> code = CommandCodeOf(ScriptLine.left(2));
    if (!code) return EndPass(Text(kBadCode));
    MonitorCommandCode = *code;
    if (ScriptLine.size() < MinCommandLineLength)
        return EndPass(
            QStringLiteral("Строка команды короче %1 символов:\n%2").arg(MinCommandLineLength).arg(ScriptLine));

    window_.SetEditText(ScriptEdit::Code, ScriptLine.left(2));
    // The columns: code 0-1, password 2-7, data from 9. Index 8 is the separator and is not shown.
    window_.SetEditText(ScriptEdit::Password, ScriptLine.mid(2, 6));
    window_.SetEditText(ScriptEdit::Data, ScriptLine.mid(9));
    window_.Pump();
    // The parameter text is the line from the password on, separator included as written.
    CommandParameterText = ScriptLine.mid(2);
    const ParameterCheck text = CheckParameterText(CommandParameterText);
    if (!text.Ok()) return EndPass(text.Error);

    const DeviceReply* reply = device_.Send(*code, text.Bytes);
    if (IsNoReply(reply)) return EndPass(Text(kLineTimeout));
    if (reply->ChecksumError != 0 || (reply->StatusFlags & ChecksumMismatch) != 0) return EndPass(Text(kChecksum));
    const QString errorCode = ReceivedErrorCode(reply);
    if ((reply->StatusFlags & NakReceived) == 0 && errorCode == QLatin1String("0000")) {
        if (!window_.NoData()) {
            // Both frames drop their first byte; a received length of 0 or 1 logs an empty reply.
            window_.AddMemoLine(QStringLiteral("PC: ") + FromCp1251(QByteArrayView(reply->SentFrame + 1)));
            const qsizetype received = reply->RawReceivedLength > 1 ? reply->RawReceivedLength - 1 : 0;
            window_.AddMemoLine(QStringLiteral("FP: ") + FromCp1251(QByteArrayView(reply->RawReceived + 1, received)));
            window_.SetEditText(ScriptEdit::ErrorCode, errorCode);
            window_.SetEditText(ScriptEdit::Status, StatusText(reply));
        }
        window_.Pump();
        return AfterCommandSent();
    }
    // A NAK or an error code other than "0000" is shown even when data output is muted, then the
    // pass ends.
    window_.SetEditText(ScriptEdit::ErrorCode, errorCode);
    window_.SetEditText(ScriptEdit::Status, StatusText(reply));
    return EndPass(Text(kCommandFailed));
}

ScriptEngine::Flow ScriptEngine::AfterCommandSent() {
    // A "Стоп" pressed while the line was under way ends the pass silently.
    if (window_.StopRequested()) {
        stopped_ = true;
        return Flow::EndPass;
    }
    if (!window_.NoRepaint()) window_.Repaint();
    return Flow::Next;
}

// ---- Loops and conditions ----

bool ScriptEngine::ParseCondition(const QString& operand, bool decimalsAllowed, int32_t& op, int32_t& firstKind,
                                  QString& firstText, int32_t& secondKind, QString& secondText, bool& operatorFound) {
    const QString trimmed = TrimBlanks(operand);
    const QString inner = Unquoted(trimmed);  // the parentheses, whatever they are
    static const struct {
        const char* Text;
        int32_t Code;
    } kOperators[] = {{"<=", 1}, {"==", 2}, {">=", 4}, {"<", 0}, {">", 3}};
    operatorFound = false;
    for (const auto& candidate : kOperators) {
        const qsizetype at = inner.indexOf(QLatin1String(candidate.Text));
        if (at < 0) continue;
        operatorFound = true;
        op = candidate.Code;
        firstText = TrimBlanks(inner.left(at));
        secondText = TrimBlanks(inner.mid(at + qsizetype(qstrlen(candidate.Text))));
        break;
    }
    if (!operatorFound) return false;
    // A side's kind is its variable index (0 or more), -1 for an integer literal, or -2 for a
    // decimal literal where allowed (If only). Anything else fails the parse.
    const auto kindOf = [&](const QString& text, int32_t& kind) {
        const int variable = FindVariable(text);
        if (variable >= 0) {
            kind = variable;
        } else if (IsNumb(text)) {
            kind = -1;
        } else if (decimalsAllowed && IsNumbX(text)) {
            kind = -2;
        } else {
            return false;
        }
        return true;
    };
    // operatorFound tells the caller which message to show: no operator at all, or an operand that
    // is not understood.
    return kindOf(firstText, firstKind) && kindOf(secondText, secondKind);
}

namespace {
template <typename T>
bool Compare(int32_t op, T a, T b) {
    // Operator codes as ParseCondition sets them: 0 <, 1 <=, 2 ==, 3 >, 4 >=. Any other code
    // compares false.
    switch (op) {
        case 0:
            return a < b;
        case 1:
            return a <= b;
        case 2:
            return a == b;
        case 3:
            return a > b;
        case 4:
            return a >= b;
        default:
            return false;
    }
}
}  // namespace

ScriptEngine::Flow ScriptEngine::While(const QString& operand) {
    if (DeclarationState != 2 && DeclarationState != 3) return EndPass(Text(kWhileState));
    DeclareEndJustSeen = false;
    int found = -1;
    // A While is known by its line's start offset, so coming back to it through EndWhile's seek
    // reuses its block and its parsed condition.
    for (int i = 0; i < WhileCount; ++i)
        if (WhileBlocks[size_t(i)].WhileOffset == CurrentLinePosition) {
            found = i;
            break;
        }
    if (found >= 0) {
        CurrentBlock = found;
        // LoopState 3 marks a finished loop, and entering it again (an outer loop's next round)
        // pushes it back. A block found in state 0 or 1 is still on the stack.
        if (WhileBlocks[size_t(found)].LoopState == 3) {
            if (WhileDepth + 1 >= MaxBlocks) return EndPass(Text(kWhileTooDeep));
            WhileStack[size_t(++WhileDepth)] = found;
        }
    } else {
        if (WhileCount >= MaxBlocks) return EndPass(Text(kTooManyWhiles));
        if (WhileDepth + 1 >= MaxBlocks) return EndPass(Text(kWhileTooDeep));
        CurrentBlock = WhileCount;
        WhileStack[size_t(++WhileDepth)] = CurrentBlock;
        WhileBlock& block = WhileBlocks[size_t(CurrentBlock)];
        block = WhileBlock();
        block.WhileOffset = CurrentLinePosition;
        block.LoopState = 0;
        ++WhileCount;
        bool operatorFound = false;
        // A condition that does not parse abandons the run; the block stays counted.
        if (!ParseCondition(operand, false, block.ConditionOperator, block.FirstKind, block.FirstText, block.SecondKind,
                            block.SecondText, operatorFound))
            return Abandon(Text(operatorFound ? kBadVariable : kWhileSyntax));
    }
    WhileBlock& block = WhileBlocks[size_t(CurrentBlock)];
    const auto value = [&](int32_t kind, const QString& text) {
        // While compares integers: a variable's value or the literal text goes through StrToInt.
        return StrToInt(kind >= 0 ? Variables[size_t(kind)].Value : text);
    };
    block.ConditionResult = Compare(block.ConditionOperator, value(block.FirstKind, block.FirstText),
                                    value(block.SecondKind, block.SecondText));
    // The seek lands on the EndWhile line itself, which then runs, finds the result false and pops
    // the loop.
    if (!block.ConditionResult) {
        // A loop false from the start skips its body: its EndWhile is sought when it has not run yet.
        source_.Seek(block.EndWhileOffset > 0 ? block.EndWhileOffset : FindEndWhile(source_.Pos()));
    }
    return Flow::Next;
}

// Scans forward counting nested While lines and returns the start of the matching EndWhile, or the
// source size when none follows. From inside "While, While, EndWhile, EndWhile" it returns the
// second EndWhile.
int64_t ScriptEngine::FindEndWhile(int64_t from) {
    source_.Seek(from);
    QByteArray bytes;
    int nested = 0;
    for (;;) {
        const int64_t start = source_.Pos();
        if (!source_.ReadLine(bytes)) return source_.Size();
        const ScriptLineKind kind = ClassifyLine(TrimBlanks(FromCp1251(CutLineEnd(bytes))));
        if (kind == ScriptLineKind::While) {
            ++nested;
        } else if (kind == ScriptLineKind::EndWhile) {
            if (nested == 0) return start;
            --nested;
        }
    }
}

ScriptEngine::Flow ScriptEngine::EndWhile() {
    if (DeclarationState != 2 && DeclarationState != 3) return EndPass(Text(kEndWhileState));
    DeclareEndJustSeen = false;
    if (WhileDepth < 0) return EndPass(Text(kEndWhileAlone));
    CurrentBlock = WhileStack[size_t(WhileDepth)];
    WhileBlock& block = WhileBlocks[size_t(CurrentBlock)];
    // Recorded on the first EndWhile only. While later uses it to skip the body without scanning.
    if (block.EndWhileOffset <= 0) block.EndWhileOffset = CurrentLinePosition;
    if (block.ConditionResult) {
        // Back to the While line, which evaluates the condition again.
        source_.Seek(block.WhileOffset);
        block.LoopState = 1;
    } else {
        block.LoopState = 3;
        --WhileDepth;
    }
    return Flow::Next;
}

ScriptEngine::Flow ScriptEngine::If(const QString& operand) {
    if (DeclarationState != 2 && DeclarationState != 3) return EndPass(Text(kIfState));
    DeclareEndJustSeen = false;
    int found = -1;
    for (int i = 0; i < IfCount; ++i)
        if (IfBlocks[size_t(i)].IfOffset == CurrentLinePosition) {
            found = i;
            break;
        }
    if (found >= 0) {
        CurrentBlock = found;
        // A known If is met again only through a loop. Its depth is restored from BlockLevel
        // rather than pushed, so going round does not grow the stack.
        IfDepth = IfBlocks[size_t(found)].BlockLevel;
        IfStack[size_t(IfDepth)] = found;
    } else {
        if (IfCount >= MaxBlocks) return EndPass(Text(kTooManyIfs));
        if (IfDepth + 1 >= MaxBlocks) return EndPass(Text(kIfTooDeep));
        CurrentBlock = IfCount;
        IfStack[size_t(++IfDepth)] = CurrentBlock;
        IfBlock& block = IfBlocks[size_t(CurrentBlock)];
        block = IfBlock();
        block.IfOffset = CurrentLinePosition;
        block.BlockLevel = IfDepth;
        ++IfCount;
        bool operatorFound = false;
        if (!ParseCondition(operand, true, block.ConditionOperator, block.FirstKind, block.FirstText, block.SecondKind,
                            block.SecondText, operatorFound))
            return Abandon(Text(operatorFound ? kBadVariable : kIfSyntax));
    }
    IfBlock& block = IfBlocks[size_t(CurrentBlock)];
    const auto value = [&](int32_t kind, const QString& text) -> double {
        if (kind == -1) return double(StrToInt(text));
        return StrToFloat(kind >= 0 ? Variables[size_t(kind)].Value : text);
    };
    block.ConditionResult = Compare(block.ConditionOperator, value(block.FirstKind, block.FirstText),
                                    value(block.SecondKind, block.SecondText));
    // False: jump to the Else line if a visit recorded one, else search forward for "%Else". True:
    // jump to a recorded Then line.
    if (!block.ConditionResult) {
        if (block.ElseSeen && block.ElseOffset > 0)
            source_.Seek(block.ElseOffset);
        else
            RequestSearch(QStringLiteral("%Else"));
    } else if (block.ThenSeen && block.ThenOffset > 0) {
        source_.Seek(block.ThenOffset);
    }
    return Flow::Next;
}

ScriptEngine::Flow ScriptEngine::Then() {
    if (DeclarationState != 2 && DeclarationState != 3) return EndPass(Text(kBlockState));
    DeclareEndJustSeen = false;
    if (IfDepth < 0) return EndPass(Text(kThenAlone));
    CurrentBlock = IfStack[size_t(IfDepth)];
    IfBlock& block = IfBlocks[size_t(CurrentBlock)];
    block.ThenSeen = true;
    // Recorded only while it still holds -1, that is, on the first visit.
    if (block.ThenOffset == -1) block.ThenOffset = CurrentLinePosition;
    // With a false condition the text after Then is skipped up to the next "%Else".
    if (!block.ConditionResult) RequestSearch(QStringLiteral("%Else"));
    return Flow::Next;
}

ScriptEngine::Flow ScriptEngine::Else() {
    if (DeclarationState != 2 && DeclarationState != 3) return EndPass(Text(kBlockState));
    DeclareEndJustSeen = false;
    if (IfDepth < 0) return EndPass(Text(kElseAlone));
    CurrentBlock = IfStack[size_t(IfDepth)];
    IfBlock& block = IfBlocks[size_t(CurrentBlock)];
    block.ElseSeen = true;
    if (block.ElseOffset == -1) block.ElseOffset = CurrentLinePosition;
    // After a true branch, reaching Else skips forward to "%EndIf".
    if (block.ConditionResult) RequestSearch(QStringLiteral("%EndIf"));
    return Flow::Next;
}

ScriptEngine::Flow ScriptEngine::EndIf() {
    if (DeclarationState != 2 && DeclarationState != 3) return EndPass(Text(kBlockState));
    DeclareEndJustSeen = false;
    if (IfDepth < 0) return EndPass(Text(kEndIfAlone));
    CurrentBlock = IfStack[size_t(IfDepth)];
    --IfDepth;
    return Flow::Next;
}

// This only records the search; RunPass carries it out before the next read, so the current
// statement finishes first.
void ScriptEngine::RequestSearch(const QString& text) {
    pendingSearchText_ = text;
    searchPending_ = true;
}

// Reads on from position. An If at top level opens a span skipped up to its matching EndIf, so a
// nested Else is not taken for the one sought. The test is a plain substring match on the
// untrimmed line. On success position is the matching line's start and the source is left there;
// otherwise it is the end offset.
bool ScriptEngine::SearchInFile(const QString& text, int64_t& position) {
    if (text.isEmpty()) return false;
    source_.Seek(position);
    QByteArray bytes;
    int nested = 0;  // a conditional inside the part passed over is passed over whole
    for (;;) {
        if (!source_.ReadLine(bytes)) {
            position = source_.Pos();
            return false;
        }
        const int64_t after = source_.Pos();
        const QString line = FromCp1251(CutLineEnd(bytes));
        const ScriptLineKind kind = ClassifyLine(TrimBlanks(line));
        if (nested > 0) {
            if (kind == ScriptLineKind::If) ++nested;
            if (kind == ScriptLineKind::EndIf) --nested;
        } else if (kind == ScriptLineKind::If) {
            nested = 1;
        } else if (line.contains(text)) {
            source_.Seek(position);
            return true;
        }
        position = after;
    }
}

// ---- Operations and device calls ----

namespace {

// Variables are tried first: a variable whose value IsStr accepts gives that value unquoted, any
// other gives its raw value as Variable. Then an integer literal, then a string literal; anything
// else is Refused.
Operand ClassifyOperand(const QString& text, const std::array<ScriptVariable, ScriptEngine::MaxVariables>& variables,
                        int count) {
    for (int i = 0; i < count; ++i) {
        const QString& value = variables[size_t(i)].Value;
        if (variables[size_t(i)].Name != text) continue;
        if (IsStr(value)) return {OperandKind::String, Unquoted(value)};
        return {OperandKind::Variable, value};
    }
    if (IsNumb(text)) return {OperandKind::Number, text};
    if (IsStr(text)) return {OperandKind::String, Unquoted(text)};
    return {};
}

}  // namespace

ScriptEngine::Flow ScriptEngine::Oper(const QString& operand) {
    if (DeclarationState != 2 && DeclarationState != 3) return EndPass(Text(kBlockState));
    const QString& t = operand;
    // Parses "(a, b, op, r)": a lies between '(' and the first comma, b and the operation number
    // follow at the next commas, and r runs to ')'. "(x, 5, 0, y)" stores x + 5 in y.
    const qsizetype open = t.indexOf(u'(');
    const qsizetype comma = t.indexOf(u',');
    const QString aText = TrimBlanks(comma < 0 ? QString() : Piece(t, open + 1, comma));
    QString rest = comma < 0 ? QString() : TrimBlanks(t.mid(comma + 1));
    const auto nextPiece = [&rest]() {
        const qsizetype at = rest.indexOf(u',');
        const QString piece = TrimBlanks(at < 0 ? rest : rest.left(at));
        rest = at < 0 ? QString() : TrimBlanks(rest.mid(at + 1));
        return piece;
    };
    const QString bText = nextPiece();
    const QString opText = nextPiece();
    const qsizetype close = rest.indexOf(u')');
    const QString rText = TrimBlanks(close < 0 ? rest : rest.left(close));

    const Operand a = ClassifyOperand(aText, Variables, VariableCount);
    if (a.Kind == OperandKind::Refused) return Abandon(Text(kFirstParameter));
    Operand b = ClassifyOperand(bText, Variables, VariableCount);
    if (b.Kind == OperandKind::Refused) return Abandon(Text(kSecondParameter));
    // A number paired with a string first operand counts as text, so the string rule below refuses
    // arithmetic on it too.
    if (a.Kind == OperandKind::String && b.Kind == OperandKind::Number) b.Kind = OperandKind::String;
    if (!IsNumb(opText)) return Abandon(Text(kBadOperation));
    const int op = StrToInt(opText);
    const int r = FindVariable(rText);
    if (r < 0) return Abandon(Text(kBadResult));
    const bool anyString = a.Kind == OperandKind::String || b.Kind == OperandKind::String;
    // Integer arithmetic (0-4), float division (6), the empty test (13) and the status byte (18)
    // refuse string operands.
    if (anyString && ((op >= 0 && op <= 4) || op == 6 || op == 13 || op == 18)) return Abandon(Text(kBadOperation));

    std::optional<QString> result;
    // Operations 0-2 add, subtract and multiply in 64 bits and wrap the result to 32 bits; 3 and 4
    // give the integer quotient and remainder.
    switch (op) {
        case 0:
            result = QString::number(Wrap(int64_t(StrToInt(a.Value)) + StrToInt(b.Value)));
            break;
        case 1:
            result = QString::number(Wrap(int64_t(StrToInt(a.Value)) - StrToInt(b.Value)));
            break;
        case 2:
            result = QString::number(Wrap(int64_t(StrToInt(a.Value)) * StrToInt(b.Value)));
            break;
        case 3:
        case 4: {
            const int x = StrToInt(a.Value);
            const int y = StrToInt(b.Value);
            if (y == 0) return Abandon(Text(kDivisionByZero));
            // INT_MIN / -1 wraps as the 32-bit machine does; its remainder is 0.
            if (x == INT_MIN && y == -1)
                result = QString::number(op == 3 ? INT_MIN : 0);
            else
                result = QString::number(op == 3 ? x / y : x % y);
            break;
        }
        case 5:
            if (a.Value.size() + b.Value.size() > MaxValueLength) return Abandon(Text(kResultTooLong));
            result = a.Value + b.Value;
            break;
        case 6: {
            const double x = StrToFloat(a.Value);
            const double y = StrToFloat(b.Value);
            if (y == 0) return Abandon(Text(kDivisionByZero));
            result = FloatToText(x / y);
            break;
        }
        case 7: {
            const int x = StrToInt(a.Value);
            const int y = StrToInt(b.Value);
            // Operation 7 gives a pseudo-random integer x..y: span = y - x + 1, so x=1, y=6 gives
            // 1 + r % 6. A span that wraps to 0 returns x.
            const int32_t span = Wrap(int64_t(y) - x + 1);
            // A Random hook, when set, replaces the built-in linear congruential generator; either
            // result is masked to a non-negative 31-bit value.
            const int32_t random = hooks_.Random ? (hooks_.Random() & 0x7FFFFFFF) : [this] {
                randomState_ = randomState_ * 6364136223846793005ULL + 1442695040888963407ULL;
                return int32_t((randomState_ >> 33) & 0x7FFFFFFF);
            }();
            result = QString::number(span == 0 ? x : Wrap(int64_t(x) + random % span));
            break;
        }
        case 8: {
            const int code = StrToInt(a.Value);
            const int count = StrToInt(b.Value);
            if (count > MaxValueLength) return Abandon(Text(kResultTooLong));
            const QChar c = FromCp1251(QByteArray(1, char(code & 0xFF))).at(0);
            // Operation 8 repeats the code-page-1251 character of a's low byte b times: 65 and 3
            // give "AAA". A count of 0 or less gives "".
            result = count <= 0 ? QString() : QString(count, c);
            break;
        }
        case 9:
            result = QString::number(a.Value.size());
            break;
        case 10:
            // Operation 9 gives a's length, and 10 gives "1" when a equals b, otherwise "0".
            result = a.Value == b.Value ? QStringLiteral("1") : QStringLiteral("0");
            break;
        case 11:
            result = FormatDateTimeText(a.Value, GetLocalTime());
            if (result->size() > MaxValueLength) return Abandon(Text(kResultTooLong));
            break;
        case 12:
            // Operation 12 swaps the first and third two-character groups: "123456" becomes
            // "563412".
            result = a.Value.mid(4, 2) + a.Value.mid(2, 2) + a.Value.left(2);
            break;
        case 13:
            result = a.Value.isEmpty() ? QStringLiteral("0") : QStringLiteral("1");
            break;
        case 14:
            result = FloatToText(StrToFloat(a.Value) * StrToFloat(b.Value));
            break;
        case 15:
            result = FloatToText(StrToFloat(a.Value) + StrToFloat(b.Value));
            break;
        case 16:
            result = FloatToText(StrToFloat(a.Value) - StrToFloat(b.Value));
            break;
        case 17: {
            const int index = StrToInt(b.Value);
            // Operation 17 gives a's character at 1-based index b, or "" outside 1..length.
            result = (index < 1 || index > a.Value.size()) ? QString() : QString(a.Value.at(index - 1));
            break;
        }
        case 18: {
            const int index = StrToInt(a.Value);
            const DeviceReply* reply = device_.LastReply();
            // Operation 18 gives status byte a (0-5) of the last reply with bit 7 set, as two hex
            // digits; without a reply or for another index there is no result.
            if (reply != nullptr && index >= 0 && index <= 5)
                result = QString::fromLatin1(FormatHexUpper(reply->StatusBytes[index] | 0x80u, 2));
            break;
        }
        default:
            break;
    }
    // An operation number with no case, or a status read that yields nothing, leaves r unchanged.
    if (result) Variables[size_t(r)].Value = *result;
    DeclareEndJustSeen = false;
    return Flow::Next;
}

ScriptEngine::Flow ScriptEngine::RunCommand(const QString& operand) {
    if (DeclarationState != 2 && DeclarationState != 3) return EndPass(Text(kBlockState));
    const QString& t = operand;
    const qsizetype open = t.indexOf(u'(');
    const qsizetype comma = t.indexOf(u',');
    QString codeText;
    if (comma < 0) {
        const qsizetype close = t.indexOf(u')');
        // Without a comma the code runs to ')' or the end of the text; with one, to the first
        // comma. Codes outside 0x20..0xFF abandon the run.
        codeText = Piece(t, open + 1, close < 0 ? t.size() : close);
    } else {
        codeText = Piece(t, open + 1, comma);
    }
    const int code = StrToInt(TrimBlanks(codeText));
    if (code < 0x20 || code > 0xFF) return Abandon(Text(kFirstParameter));

    QString parameters;
    QString rest = t;
    int count = 0;
    // Each comma starts a parameter ending at the next comma or at ')'. Each is classified as an
    // Oper operand and its value appended with ';': (50, "ab", 7) gives "ab;7;".
    while (rest.contains(u',')) {
        rest = TrimBlanks(rest.mid(rest.indexOf(u',') + 1));
        qsizetype end = rest.indexOf(u',');
        if (end < 0) end = rest.indexOf(u')');
        const QString parameter = TrimBlanks(end < 0 ? rest : rest.left(end));
        if (++count > MaxRunCommandParameters) return EndPass(Text(kTooManyParameters));
        const Operand value = ClassifyOperand(parameter, Variables, VariableCount);
        if (value.Kind == OperandKind::Refused) return Abandon(Text(kFirstParameter));
        parameters += value.Value + u';';
    }
    CommandParameterText = parameters;
    // What the frame cannot carry (a control byte, more than 219 bytes) is refused before sending.
    const ParameterCheck text = CheckParameterText(parameters);
    if (!text.Ok()) return EndPass(text.Error);

    const DeviceReply* reply = device_.Send(code, text.Bytes);
    // Here only a missing reply ends the pass.
    if (IsNoReply(reply)) return EndPass(Text(kRunCommandTimeout));
    DeclareEndJustSeen = false;
    return Flow::Next;
}
