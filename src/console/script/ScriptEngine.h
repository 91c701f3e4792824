#pragma once
#include "console/script/ScriptHost.h"
#include "console/script/ScriptText.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>

struct ScriptVariable {
    QString Name;
    QString Value;
    int32_t Kind = 0;
};

struct WhileBlock {
    int64_t WhileOffset = -1;
    int64_t EndWhileOffset = -1;
    int32_t LoopState = -1;  // -1 free, 0 created, 1 repeating, 3 finished
    int32_t FirstKind = -1;  // variable index, or -1 for an integer written in the condition
    int32_t SecondKind = -1;
    QString FirstText;
    QString SecondText;
    int32_t ConditionOperator = -1;  // 0 "<", 1 "<=", 2 "==", 3 ">", 4 ">="
    bool ConditionResult = false;
};

struct IfBlock {
    int64_t IfOffset = -1;
    int64_t ThenOffset = -1;
    bool ThenSeen = false;
    int64_t ElseOffset = -1;
    bool ElseSeen = false;
    int32_t BlockLevel = -1;
    int32_t ConditionOperator = -1;
    bool ConditionResult = false;
    int32_t FirstKind = -1;  // variable index, -1 integer, -2 decimal number written in the condition
    int32_t SecondKind = -1;
    QString FirstText;
    QString SecondText;
};

// The script interpreter: reads a script line by line and carries out its declarations, statements, loops,
// conditions, operations and device lines through the two narrow interfaces. Its state outlives a run (the
// window shows and clears the variables between runs).
class ScriptEngine {
public:
    static constexpr int MaxVariables = 100;
    static constexpr int MaxBlocks = 100;
    static constexpr int MaxRunCommandParameters = 19;
    static constexpr qsizetype MaxValueLength = 65535;

    struct Hooks {
        // A non-negative pseudo-random number below 2^31 (operation 7). Empty: the engine's own generator,
        // seeded with the time in seconds at every run.
        std::function<int32_t()> Random;
    };

    ScriptEngine(ScriptDevice& device, ScriptWindow& window);

    void SetHooks(Hooks hooks);

    // Runs the file: repeatCount passes, each from the first line. A file that cannot be read gives a message.
    void RunFile(const QString& fileName, int repeatCount = 1);
    // Runs a script held in memory, as the file would run.
    void RunBytes(const QByteArray& script, int repeatCount = 1);

    // Empties the variable table (a new file was chosen).
    void ClearVariables();

    // The state the window and the tests read.
    int32_t ScriptLineNumber = 0;
    int32_t DeclarationState = 0;
    bool DeclareEndJustSeen = false;
    QString VariablePrefix;
    int32_t VariableCount = 0;
    std::array<ScriptVariable, MaxVariables> Variables;
    QString RawLine;
    QString ScriptLine;
    int64_t CurrentLinePosition = 0;
    int32_t MonitorCommandCode = 0;
    QString CommandLineText;
    QString CommandParameterText;
    std::array<WhileBlock, MaxBlocks> WhileBlocks;
    std::array<IfBlock, MaxBlocks> IfBlocks;
    int32_t WhileCount = 0;
    int32_t IfCount = 0;
    std::array<int32_t, MaxBlocks> WhileStack{};
    std::array<int32_t, MaxBlocks> IfStack{};
    int32_t WhileDepth = -1;
    int32_t IfDepth = -1;
    int32_t CurrentBlock = -1;

private:
    // How a line ends: the next line follows, the pass ends (after its closing steps), or the run is abandoned.
    enum class Flow { Next, EndPass, Abandon };

    void Run(const std::function<bool(QByteArray&)>& load, const QString& name, int repeatCount);
    Flow RunPass();
    void ResetPass();
    Flow ExecuteLine(ScriptLineKind kind);

    Flow EndPass(const QString& message);
    Flow Abandon(const QString& message);

    Flow DeclareBeg(const QString& operand);
    Flow NewVariable(const QString& operand);
    Flow DeclareEnd();
    Flow Delay();
    Flow SetStatement();
    Flow Print(const QString& operand);
    Flow Echo();
    Flow CommandLine();
    Flow AfterCommandSent();

    Flow While(const QString& operand);
    Flow EndWhile();
    Flow If(const QString& operand);
    Flow Then();
    Flow Else();
    Flow EndIf();
    bool ParseCondition(const QString& operand, bool decimalsAllowed, int32_t& op, int32_t& firstKind,
                        QString& firstText, int32_t& secondKind, QString& secondText, bool& operatorFound);
    void RequestSearch(const QString& text);
    bool SearchInFile(const QString& text, int64_t& position);
    int64_t FindEndWhile(int64_t from);

    Flow Oper(const QString& operand);
    Flow RunCommand(const QString& operand);

    int FindVariable(const QString& name) const;
    QString ReplyField(int index) const;

    ScriptDevice& device_;
    ScriptWindow& window_;
    Hooks hooks_;
    uint64_t randomState_ = 1;
    ScriptLineSource source_;
    bool searchPending_ = false;
    QString pendingSearchText_;
    bool stopped_ = false;
};
