#pragma once
#include <QString>

// Trying a file before the program relies on it, so that a message can say why it cannot be used. Each
// function gives the reason in the program's words, or an empty text when the file can be used.

// Why an operation on a file failed, from the system's error number.
QString FileErrorText(int error);

// Opens the file for reading and closes it again. A directory or another file that is not a regular one (a pipe,
// a device) cannot be read as a file either.
QString ProblemReadingFile(const QString& fileName);

// Opens the file for appending, creating it empty when it is missing; what it holds is left as it is.
QString ProblemAppendingToFile(const QString& fileName);

// Creates the file empty. Never replaces anything already there under that name, even a broken link.
QString ProblemCreatingFile(const QString& fileName);
