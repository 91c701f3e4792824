/*
 * Converts between registrar reply fields and the texts that the scheduler, internal-log and WiFi
 * windows show or send, and writes the log listing. LogRecordLine builds the lines that
 * SaveLogLines later writes out.
 */
#include "network/SchedulerTexts.h"

#include "device/DeviceReply.h"
#include "platform/Cp1251.h"
#include "platform/Numbers.h"

#include <QSaveFile>

QString EventDateText(const QString& field) {
    // "150324" gives "15.03.2024": the two-digit year is added to 2000.
    return field.mid(0, 2) + u'.' + field.mid(2, 2) + u'.' + QString::number(2000 + StrToInt(field.mid(4, 2)));
}

QString EventTimeText(const QString& field) {
    return field.mid(0, 2) + u':' + field.mid(2, 2);
}

QString HHMMOfTimeText(const QString& text) {
    const qsizetype colon = text.indexOf(u':');
    // Without a colon the third character is dropped, e.g. "12.30" gives "1230".
    if (colon < 0) return text.left(2) + text.mid(3);
    QString hour = text.left(colon).trimmed();
    // "9:05" gives hour "9", padded to "09", then "05": "0905".
    if (hour.size() == 1) hour.prepend(u'0');
    return hour + text.mid(colon + 1);
}

int LogQueueLength(const DeviceReply* reply) {
    return LeadingDecimal(FieldText(reply, 3));
}

QString TrimBelow33(const QString& field) {
    qsizetype first = 0;
    qsizetype last = field.size();
    while (first < last && field[first].unicode() < 33)
        ++first;
    while (last > first && field[last - 1].unicode() < 33)
        --last;
    return field.mid(first, last - first);
}

QString LogRecordLine(const DeviceReply* reply) {
    QString line;
    // Fields 2 and 3 are not part of the line.
    for (const int i : {0, 1, 4, 5})
        line += FieldText(reply, i) + u';';
    for (int i = 6; i <= 10; ++i)
        line += TrimBelow33(FieldText(reply, i)) + u';';
    return line;
}

QString SaveLogLines(const QString& path, const QStringList& lines) {
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    // The encoding is checked before the file is touched, so an unencodable character leaves any
    // existing file as it was.
    const std::optional<QByteArray> bytes = ToCp1251(text);
    if (!bytes) {
        return QStringLiteral(
                   "В тексте лога есть символ \"%1\", которого нет в кодировке Windows-1251. Файл не записан.")
            .arg(FirstCharOutsideCp1251(text));
    }
    QSaveFile file(path);
    // QSaveFile replaces the target only on commit, so a short write or a failed commit leaves the
    // old file in place.
    if (!file.open(QIODevice::WriteOnly) || file.write(*bytes) != bytes->size() || !file.commit())
        return QStringLiteral("Не удалось записать файл %1: %2").arg(path, file.errorString());
    return {};
}

QString WiFiCommandLine(const QString& ssid, int mode, int cipher, const QString& key) {
    // ("Home", 2, 3, "pw") gives "Home;2;3;pw;".
    return ssid + u';' + QString::number(mode) + u';' + QString::number(cipher) + u';' + key + u';';
}
