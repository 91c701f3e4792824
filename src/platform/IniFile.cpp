#include "platform/IniFile.h"

#include "platform/Cp1251.h"
#include "platform/FileAccess.h"
#include "platform/Numbers.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <optional>
#include <vector>

namespace {

// A settings file is a few hundred bytes; anything past this is not one and is left alone.
constexpr qint64 kMaxFileSize = qint64{16} * 1024 * 1024;

enum class LineKind { Other, Section, Key };

struct Line {
    qsizetype begin = 0;  // offset of the line in the file
    qsizetype end = 0;    // offset past its text, before the line break
    qsizetype next = 0;   // offset past its line break
    LineKind kind = LineKind::Other;
    QString name;   // section or key name, blanks trimmed
    QString value;  // key value, blanks trimmed
    bool blank = false;
};

struct SettingsFile {
    enum class State { Missing, Unreadable, Read } state = State::Missing;
    QByteArray bytes;
    std::vector<Line> lines;
};

bool IsBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

QString TrimBlanks(QStringView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && IsBlank(text.at(begin)))
        ++begin;
    while (end > begin && IsBlank(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin).toString();
}

Line ParseLine(const QByteArray& bytes, qsizetype begin, qsizetype end, qsizetype next) {
    Line line{begin, end, next, LineKind::Other, {}, {}, false};
    QByteArrayView body(bytes.constData() + begin, end - begin);
    if (body.endsWith('\r')) body.chop(1);
    const QString text = TrimBlanks(FromCp1251(body));
    line.blank = text.isEmpty();
    if (text.startsWith(u'[')) {
        const qsizetype close = text.indexOf(u']');
        line.kind = LineKind::Section;
        line.name = TrimBlanks(QStringView(text).mid(1, close < 0 ? -1 : close - 1));
    } else if (const qsizetype equals = text.indexOf(u'='); equals >= 0) {
        line.kind = LineKind::Key;
        line.name = TrimBlanks(QStringView(text).left(equals));
        line.value = TrimBlanks(QStringView(text).mid(equals + 1));
    }
    return line;
}

std::vector<Line> SplitLines(const QByteArray& bytes) {
    std::vector<Line> lines;
    qsizetype begin = 0;
    while (begin < bytes.size()) {
        const qsizetype newline = bytes.indexOf('\n', begin);
        const qsizetype end = newline < 0 ? bytes.size() : newline;
        const qsizetype next = newline < 0 ? bytes.size() : newline + 1;
        lines.push_back(ParseLine(bytes, begin, end, next));
        begin = next;
    }
    return lines;
}

// Reads the whole file afresh: nothing is cached between calls.
SettingsFile LoadSettingsFile(const QString& fileName) {
    SettingsFile file;
    if (fileName.isEmpty()) return file;
    const QFileInfo info(fileName);
    if (!info.exists()) return file;
    file.state = SettingsFile::State::Unreadable;
    // Only a regular file: a directory has no lines and a pipe or device could block or never end.
    if (!info.isFile() || info.size() > kMaxFileSize) return file;
    QFile in(fileName);
    if (!in.open(QIODevice::ReadOnly)) return file;
    // Sized by the file, not by the limit: a read asked for the limit would take that much memory every time, and
    // the file is read at every command. One that grew since it was measured is read on up to the limit.
    file.bytes = in.read(info.size() + 1);
    if (file.bytes.size() > info.size()) file.bytes += in.read(kMaxFileSize + 1 - file.bytes.size());
    if (in.error() != QFileDevice::NoError || file.bytes.size() > kMaxFileSize) return file;
    file.state = SettingsFile::State::Read;
    file.lines = SplitLines(file.bytes);
    return file;
}

bool SameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The first section of that name: index of its header line, or -1.
qsizetype FindSection(const std::vector<Line>& lines, const QString& section) {
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].kind == LineKind::Section && SameName(lines[i].name, section)) return qsizetype(i);
    return -1;
}

// Index past the last line of the section whose header is at headerIndex.
qsizetype SectionEnd(const std::vector<Line>& lines, qsizetype headerIndex) {
    qsizetype i = headerIndex + 1;
    while (i < qsizetype(lines.size()) && lines[size_t(i)].kind != LineKind::Section)
        ++i;
    return i;
}

qsizetype FindKey(const std::vector<Line>& lines, qsizetype headerIndex, const QString& key) {
    const qsizetype end = SectionEnd(lines, headerIndex);
    for (qsizetype i = headerIndex + 1; i < end; ++i)
        if (lines[size_t(i)].kind == LineKind::Key && SameName(lines[size_t(i)].name, key)) return i;
    return -1;
}

// The value of section/key, or nullopt when the file, the section or the key is missing.
std::optional<QString> ReadValue(const QString& section, const QString& key, const QString& fileName) {
    const SettingsFile file = LoadSettingsFile(fileName);
    if (file.state != SettingsFile::State::Read) return std::nullopt;
    const qsizetype header = FindSection(file.lines, section);
    if (header < 0) return std::nullopt;
    const qsizetype keyLine = FindKey(file.lines, header, key);
    if (keyLine < 0) return std::nullopt;
    QString value = file.lines[size_t(keyLine)].value;
    // A value written in matching quotes is read without them.
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    return value;
}

bool BreaksLines(const QString& text) {
    return text.contains(u'\r') || text.contains(u'\n') || text.contains(QChar(u'\0'));
}

// What ends a last line that has no line feed: its own CR, when it has one, is not doubled, or the line's value
// would take the first CR as its own.
QByteArray EndOfLastLine(const QByteArray& text) {
    return text.endsWith('\r') ? QByteArray("\n") : QByteArray("\r\n");
}

bool HasOuterBlank(const QString& name) {
    return !name.isEmpty() && (IsBlank(name.front()) || IsBlank(name.back()));
}

// Names that a read could not find again once written: the reader trims blanks around names, a section header
// ends at its first ']', a key ends at its first '=', and a line that starts with '[' is a section header.
bool NamesReadBack(const QString& section, const QString& key) {
    if (HasOuterBlank(section) || section.contains(u']')) return false;
    return !key.isEmpty() && !HasOuterBlank(key) && !key.contains(u'=') && !key.startsWith(u'[');
}

}  // namespace

QString GetPrivateProfileString(const QString& section, const QString& key, const QString& defaultValue, int bufferSize,
                                const QString& fileName) {
    if (bufferSize <= 0) return {};
    QString result;
    if (std::optional<QString> value = ReadValue(section, key, fileName)) {
        result = *value;
    } else {
        result = defaultValue;
        while (!result.isEmpty() && result.back() == u' ')
            result.chop(1);
    }
    return result.left(bufferSize - 1);
}

int GetPrivateProfileInt(const QString& section, const QString& key, int defaultValue, const QString& fileName) {
    const std::optional<QString> value = ReadValue(section, key, fileName);
    if (!value || value->isEmpty()) return defaultValue;
    return LeadingDecimal(*value);
}

bool WritePrivateProfileString(const QString& section, const QString& key, const QString& value,
                               const QString& fileName) {
    // A line break inside a name or value would plant lines of its own in the file.
    if (fileName.isEmpty() || BreaksLines(section) || BreaksLines(key) || BreaksLines(value)) return false;
    if (!NamesReadBack(section, key)) return false;
    const std::optional<QByteArray> sectionBytes = ToCp1251(section);
    const std::optional<QByteArray> keyBytes = ToCp1251(key);
    const std::optional<QByteArray> valueBytes = ToCp1251(value);
    if (!sectionBytes || !keyBytes || !valueBytes) return false;

    const SettingsFile file = LoadSettingsFile(fileName);
    // An existing file that cannot be read is not overwritten: its contents would be lost.
    if (file.state == SettingsFile::State::Unreadable) return false;

    const QByteArray lineBreak("\r\n");
    QByteArray out;
    const qsizetype header = FindSection(file.lines, section);
    if (header < 0) {
        out = file.bytes;
        if (!out.isEmpty() && !out.endsWith('\n')) out += EndOfLastLine(out);
        out += '[' + *sectionBytes + ']' + lineBreak + *keyBytes + '=' + *valueBytes + lineBreak;
    } else if (const qsizetype keyLine = FindKey(file.lines, header, key); keyLine >= 0) {
        // Replaced in place, under the spelling of the name the file already has.
        const Line& line = file.lines[size_t(keyLine)];
        out = file.bytes.left(line.begin);
        out += *ToCp1251(line.name) + '=' + *valueBytes + lineBreak;
        out += file.bytes.mid(line.next);
    } else {
        // A new key goes after the last non-blank line of its section, so blank lines between sections stay.
        qsizetype last = SectionEnd(file.lines, header) - 1;
        while (last > header && file.lines[size_t(last)].blank)
            --last;
        const Line& after = file.lines[size_t(last)];
        out = file.bytes.left(after.next);
        if (after.next == after.end) out += EndOfLastLine(out);
        out += *keyBytes + '=' + *valueBytes + lineBreak;
        out += file.bytes.mid(after.next);
    }

    QSaveFile save(fileName);
    save.setDirectWriteFallback(true);
    if (!save.open(QIODevice::WriteOnly)) return false;
    if (save.write(out) != out.size()) {
        save.cancelWriting();
        return false;
    }
    return save.commit();
}

QString SettingsFileProblem(const QString& fileName) {
    const QFileInfo info(fileName);
    if (fileName.isEmpty() || !info.exists()) return {};
    if (info.isFile() && info.size() > kMaxFileSize) return QStringLiteral("файл больше 16 МБ, это не файл настроек");
    return ProblemReadingFile(fileName);
}

bool FileExists(const QString& fileName) {
    if (fileName.isEmpty()) return false;
    const QFileInfo info(fileName);
    return info.exists() && !info.isDir();
}
