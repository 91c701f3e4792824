/*
 * GoogleTest picks up these PrintTo overloads for Qt values. Strings print quoted, lists in braces
 * with commas, and bytes as space-separated hex.
 */
#include "support/QtPrinters.h"

void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

void PrintTo(const QStringList& list, std::ostream* out) {
    *out << '{';
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (i > 0) *out << ", ";
        PrintTo(list.at(i), out);
    }
    *out << '}';
}

void PrintTo(const QByteArray& bytes, std::ostream* out) {
    *out << '"' << bytes.toHex(' ').toStdString() << "\" (hex)";
}
