/*
 * Visible wherever this is included, so any GoogleTest assertion on these three Qt types prints
 * through them.
 */
#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <ostream>

// Readable values in GoogleTest messages.
void PrintTo(const QString& text, std::ostream* out);
void PrintTo(const QStringList& list, std::ostream* out);
void PrintTo(const QByteArray& bytes, std::ostream* out);
