/*
 * Turns script file bytes into lines, trims and tests their text, and sorts each trimmed line into
 * a statement kind. ScriptLineSource keeps a byte position into its file, so a caller can Seek
 * back to a saved Pos and read the same lines again. ClassifyLine and KeywordLength share one
 * keyword table, so a statement's kind and the length of its keyword always come from the same
 * entry.
 */
#include "console/script/ScriptText.h"

#include "platform/Numbers.h"

#include <array>

// The line ends after its LF, at a CR LF pair (kept as one LF) or at 299 bytes. pos_ is left on
// the next unread byte, so the rest of a long line comes with the next call. For "ab\r\ncd" the
// calls give "ab\n", then "cd", then false.
bool ScriptLineSource::ReadLine(QByteArray& line) {
    line.clear();
    const int64_t size = bytes_.size();
    if (pos_ >= size) return false;
    const char* data = bytes_.constData();
    while (pos_ < size && line.size() < MaxReadBytes) {
        const char c = data[pos_];
        // Both bytes must be in the file: a lone CR, or a CR as the last byte, is kept like any
        // other byte. A CR LF met at 299 bytes is left for the next read, which then returns just
        // "\n".
        if (c == '\r' && pos_ + 1 < size && data[pos_ + 1] == '\n') {
            line.append('\n');
            pos_ += 2;
            break;
        }
        line.append(c);
        ++pos_;
        if (c == '\n') break;
    }
    return true;
}

// The uint8_t cast keeps code page 1251 letters (80h and above, negative as char) from counting as
// control bytes. Only the LF, CR, tabs and other bytes below 20h at the end are dropped.
QByteArray CutLineEnd(const QByteArray& line) {
    qsizetype end = line.indexOf('\0');
    if (end < 0) end = line.size();
    while (end > 0 && uint8_t(line.at(end - 1)) < 0x20)
        --end;
    return line.left(end);
}

QString TrimBlanks(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= 0x20)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 0x20)
        --end;
    // When nothing was cut, the same QString is returned. An all-blank text ends with begin equal
    // to end and gives an empty text.
    return (begin == 0 && end == text.size()) ? text : text.mid(begin, end - begin);
}

namespace {
bool AllDigits(QStringView text) {
    for (const QChar c : text)
        if (c < u'0' || c > u'9') return false;
    return true;
}
}  // namespace

bool IsNumb(const QString& text) {
    return AllDigits(text);
}

// '.' is searched first, so "1,5.2" splits at the '.' and fails on the comma before it. Either
// side may be empty: ".5" and "5." both pass, and "1.2.3" fails.
bool IsNumbX(const QString& text) {
    qsizetype separator = text.indexOf(u'.');
    if (separator < 0) separator = text.indexOf(u',');
    if (separator < 0) return false;
    return AllDigits(QStringView(text).left(separator)) && AllDigits(QStringView(text).mid(separator + 1));
}

bool IsStr(const QString& text) {
    return !text.isEmpty() && text.front() == u'"' && text.back() == u'"';
}

// The match is case-sensitive: "%Ret12" gives 12 and "%ret12" gives -1. A bare "%Ret" leaves an
// empty rest, which passes IsNumb and goes on to StrToInt.
int GetAnsiString(const QString& text) {
    const QString trimmed = TrimBlanks(text);
    if (!trimmed.startsWith(QLatin1String("%Ret"))) return -1;
    const QString rest = trimmed.mid(4);
    if (!IsNumb(rest)) return -1;
    return StrToInt(rest);
}

namespace {
struct Keyword {
    const char* Text;
    ScriptLineKind Kind;
    bool PercentOnly;
};
// The first entry whose text begins the line after its first character wins, so "%Settings" is
// Set. The five PercentOnly entries need '%' first; the others match after any first character, as
// in "%While" or "#While".
constexpr std::array<Keyword, 14> kKeywords = {{
    {"DeclareBeg", ScriptLineKind::DeclareBeg, true},
    {"New", ScriptLineKind::New, true},
    {"DeclareEnd", ScriptLineKind::DeclareEnd, true},
    {"Delay", ScriptLineKind::Delay, true},
    {"Set", ScriptLineKind::Set, true},
    {"While", ScriptLineKind::While, false},
    {"EndWhile", ScriptLineKind::EndWhile, false},
    {"If", ScriptLineKind::If, false},
    {"Then", ScriptLineKind::Then, false},
    {"Else", ScriptLineKind::Else, false},
    {"EndIf", ScriptLineKind::EndIf, false},
    {"RunCommand", ScriptLineKind::RunCommand, false},
    {"Oper", ScriptLineKind::Oper, false},
    {"Print", ScriptLineKind::Print, false},
}};
}  // namespace

ScriptLineKind ClassifyLine(const QString& scriptLine) {
    // The keywords are tried before the ';' and '+' tests.
    if (scriptLine.isEmpty()) return ScriptLineKind::Command;
    const QStringView rest = QStringView(scriptLine).mid(1);
    const bool percent = scriptLine.front() == u'%';
    for (const Keyword& keyword : kKeywords) {
        if (keyword.PercentOnly && !percent) continue;
        if (rest.startsWith(QLatin1String(keyword.Text))) return keyword.Kind;
    }
    if (scriptLine.front() == u';') return ScriptLineKind::Comment;
    if (scriptLine.front() == u'+') return ScriptLineKind::Echo;
    return ScriptLineKind::Command;
}

// Comment, Echo and Command have no table entry and give 0; Print gives 5.
int KeywordLength(ScriptLineKind kind) {
    for (const Keyword& keyword : kKeywords)
        if (keyword.Kind == kind) return int(qstrlen(keyword.Text));
    return 0;
}
