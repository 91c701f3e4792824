#pragma once
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <optional>

// An article list file (*.art): code page 1251 text, one article per line, each line the parameter text of
// the article command without its password ("<code>;<name>;<price>;<tax group>;<department>;"). The program
// never splits a line into its fields except for the article code of a sale; every other check is the
// registrar's.

// Larger files are refused: an article list is a few thousand lines, and a stray choice of a huge file must
// not freeze the window while it fills the memo.
inline constexpr qint64 MaxArticleFileBytes = 8 * 1024 * 1024;

// The lines of a file's bytes: CR LF or LF ends a line, a final line end adds no line, empty lines are kept,
// every other byte (a lone CR included) belongs to its line. No bytes give no lines.
QStringList ArticleLines(QByteArrayView bytes);

// Reads a whole article file. nullopt when it cannot be read, with the reason in error.
std::optional<QStringList> ReadArticleFile(const QString& path, QString& error);

// The article code of a line: the text before its first ';' (the whole line when it has none).
QString ArticleCodeText(const QString& line);
