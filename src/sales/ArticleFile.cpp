/*
 * Reads an article list file into lines decoded from code page 1251, refusing files over
 * MaxArticleFileBytes and failed reads, and takes the article code from a line.
 */
#include "sales/ArticleFile.h"

#include "platform/Cp1251.h"

#include <QFile>

QStringList ArticleLines(QByteArrayView bytes) {
    QStringList lines;
    qsizetype start = 0;
    while (start < bytes.size()) {
        const qsizetype lf = bytes.indexOf('\n', start);
        if (lf < 0) {
            lines.append(FromCp1251(bytes.sliced(start)));
            break;
        }
        qsizetype end = lf;
        // Only a CR directly before the LF is dropped; end > start keeps an empty line from
        // slicing before its start.
        if (end > start && bytes.at(end - 1) == '\r') --end;
        lines.append(FromCp1251(bytes.sliced(start, end - start)));
        start = lf + 1;
    }
    return lines;
}

std::optional<QStringList> ReadArticleFile(const QString& path, QString& error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("файл не открывается (%1)").arg(file.errorString());
        return std::nullopt;
    }
    // Refuses a file whose reported size is too big before any bytes are read; the read below
    // catches one that grows.
    if (file.size() > MaxArticleFileBytes) {
        error = QStringLiteral("файл больше %1 МБ").arg(MaxArticleFileBytes / (1024 * 1024));
        return std::nullopt;
    }
    // One byte more than the limit shows a file that grew (or a device that never ends) while being read.
    const QByteArray bytes = file.read(MaxArticleFileBytes + 1);
    if (bytes.size() > MaxArticleFileBytes) {
        error = QStringLiteral("файл больше %1 МБ").arg(MaxArticleFileBytes / (1024 * 1024));
        return std::nullopt;
    }
    // A read error fails the whole call even when some bytes came, so a partial list is never
    // returned.
    if (file.error() != QFileDevice::NoError) {
        error = QStringLiteral("ошибка чтения (%1)").arg(file.errorString());
        return std::nullopt;
    }
    return ArticleLines(bytes);
}

QString ArticleCodeText(const QString& line) {
    const qsizetype separator = line.indexOf(QLatin1Char(';'));
    // "A12;Milk;" gives "A12"; ";x" gives an empty code.
    return separator < 0 ? line : line.left(separator);
}
