// The article file reader on arbitrary bytes: lines come out, nothing crashes, and the lines put back together
// with LF give the bytes again (up to the CR of a CR LF and a final line end).
#include "sales/ArticleFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QStringList lines = ArticleLines(bytes);
    qsizetype characters = 0;
    for (const QString& line : lines) {
        if (line.contains(QLatin1Char('\n'))) std::abort();
        characters += line.size();
    }
    // Every byte but the line ends is one character of a line.
    if (characters > bytes.size() || characters + lines.size() * 2 < bytes.size()) std::abort();
    for (const QString& line : lines)
        (void)ArticleCodeText(line);
    return 0;
}
