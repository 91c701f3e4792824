#pragma once
#include <QByteArray>
#include <QString>
#include <cstdint>

// Reading script lines and the text tests the statements share.

// A script file's bytes, read as text lines: one read takes at most 299 bytes (a longer line comes as several),
// a CR LF pair counts as its LF, and positions are byte offsets into the file.
class ScriptLineSource {
public:
    static constexpr int MaxReadBytes = 299;

    ScriptLineSource() = default;
    explicit ScriptLineSource(QByteArray bytes) : bytes_(std::move(bytes)) {}

    int64_t Pos() const { return pos_; }
    int64_t Size() const { return bytes_.size(); }
    void Seek(int64_t pos) { pos_ = pos < 0 ? 0 : (pos > bytes_.size() ? bytes_.size() : pos); }
    // The next line with its line feed, if any; false at the end of the file.
    bool ReadLine(QByteArray& line);

private:
    QByteArray bytes_;
    int64_t pos_ = 0;
};

// A line as read up to its first zero byte, without the bytes below 20h at its end.
QByteArray CutLineEnd(const QByteArray& line);

// Bytes (characters) up to 20h removed at both ends.
QString TrimBlanks(const QString& text);

// Every character a decimal digit; the empty text counts.
bool IsNumb(const QString& text);
// A "." (or, without one, a ",") with only digits before and after that first separator.
bool IsNumbX(const QString& text);
// Not empty, and the first and the last character are double quotes.
bool IsStr(const QString& text);
// N for a trimmed text "%Ret" followed by digits only, else -1. A "%Ret" without digits or with more than an
// integer holds fails the conversion (EConvertError).
int GetAnsiString(const QString& text);

// The kind of a trimmed script line, decided in this order.
enum class ScriptLineKind {
    DeclareBeg,
    New,
    DeclareEnd,
    Delay,
    Set,
    While,
    EndWhile,
    If,
    Then,
    Else,
    EndIf,
    RunCommand,
    Oper,
    Print,
    Comment,
    Echo,
    Command,
};
ScriptLineKind ClassifyLine(const QString& scriptLine);
// The keyword's length for a statement kind (0 for comments and command lines).
int KeywordLength(ScriptLineKind kind);
