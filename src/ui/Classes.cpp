/*
 * TStrings builds Add, AddStrings, IndexOf, Text, SetText and ToStringList only from the virtual
 * Count, Strings, Insert and Clear, so control lists and TStringList share them. TStringList keeps
 * its lines in a QStringList, and each indexed access goes through CheckIndex.
 */
#include "ui/Classes.h"

#include <QRegularExpression>

#include "ui/TObject.h"

void TStrings::Assign(const QStringList& lines) {
    Clear();
    AddStrings(lines);
}

int TStrings::Add(const QString& text) {
    const int index = Count();
    // Count() is the one index past the last line that Insert accepts, because its limit is
    // Count() + 1.
    Insert(index, text);
    return index;
}

void TStrings::AddStrings(const QStringList& lines) {
    for (const QString& line : lines)
        Add(line);
}

int TStrings::IndexOf(const QString& text) const {
    const int count = Count();
    for (int i = 0; i < count; ++i)
        if (Strings(i).compare(text, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QString TStrings::Text() const {
    QString text;
    const int count = Count();
    for (int i = 0; i < count; ++i)
        text += Strings(i) + QStringLiteral("\r\n");
    return text;
}

void TStrings::SetText(const QString& text) {
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    QStringList lines = text.split(lineBreak);
    // "a\nb\n" splits into "a", "b" and "", and the trailing empty part is dropped. An empty text
    // leaves no lines.
    if (!lines.isEmpty() && lines.constLast().isEmpty()) lines.removeLast();
    Assign(lines);
}

QStringList TStrings::ToStringList() const {
    QStringList lines;
    const int count = Count();
    lines.reserve(count);
    for (int i = 0; i < count; ++i)
        lines.append(Strings(i));
    return lines;
}

void TStrings::CheckIndex(int index, int limit) {
    // The message names the rejected index, for example "List index out of bounds (5)".
    if (index < 0 || index >= limit) throw EStringListError(QStringLiteral("List index out of bounds (%1)").arg(index));
}

QString TStringList::Strings(int index) const {
    CheckIndex(index, Count());
    return lines_.at(index);
}

void TStringList::SetStrings(int index, const QString& text) {
    CheckIndex(index, Count());
    lines_[index] = text;
}

void TStringList::Insert(int index, const QString& text) {
    // The limit is Count() + 1 because inserting at Count() appends.
    CheckIndex(index, Count() + 1);
    lines_.insert(index, text);
}

void TStringList::Delete(int index) {
    CheckIndex(index, Count());
    lines_.removeAt(index);
}
