#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

// The registrar and every file the program reads or writes speak code page 1251.
// Conversion happens exactly at those edges.

// The one byte that code page 1251 leaves without a character. It decodes to U+0098 so that files survive a
// round trip, but it is no text: device text that holds it is refused like a character outside the code page.
inline constexpr char Cp1251UndefinedByte = '\x98';

// The text as code page 1251 bytes; nullopt when a character cannot be held by that code page.
std::optional<QByteArray> ToCp1251(const QString& text);

// Code page 1251 bytes as text (every byte maps to a character; a zero byte ends nothing here).
QString FromCp1251(QByteArrayView bytes);

// The first character of the text that code page 1251 cannot hold, or a null QChar when there is none.
QChar FirstCharOutsideCp1251(const QString& text);

// Lossy form for places that must always produce bytes (logs of checked text): unmappable characters become '?'.
QByteArray ToCp1251Lossy(const QString& text);
