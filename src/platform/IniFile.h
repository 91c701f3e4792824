#pragma once
#include <QString>

// Settings-file functions with the semantics the program relies on: names of sections and keys compare
// without regard to case, values are code page 1251 on disk, lines end in CRLF, nothing is cached between
// calls, and a file that cannot be read or written gives the defaults and never a crash.

// The value of section/key cut to bufferSize - 1 characters, or the default (also cut) when absent.
QString GetPrivateProfileString(const QString& section, const QString& key, const QString& defaultValue, int bufferSize,
                                const QString& fileName);

// The value of section/key as a signed decimal integer (its leading digits), or the default when absent.
int GetPrivateProfileInt(const QString& section, const QString& key, int defaultValue, const QString& fileName);

// Writes section/key = value, creating the file, section and key as needed, replacing a key in place and
// appending new keys at the end of their section and new sections at the end of the file.
// false when the file cannot be written, the value cannot be held by code page 1251, or a name could not be read
// back (blanks around it, an empty key, ']' in a section, '=' in a key or '[' at its start).
bool WritePrivateProfileString(const QString& section, const QString& key, const QString& value,
                               const QString& fileName);

// Why an existing settings file cannot be read, in the program's words; empty when it can be read or when
// nothing of that name exists.
QString SettingsFileProblem(const QString& fileName);

// Whether a file of that name exists.
bool FileExists(const QString& fileName);
