#include "network/ServerSettingsFile.h"

#include "platform/Cp1251.h"
#include "platform/Numbers.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <optional>

namespace ServerSettingsFile {

namespace {

constexpr qsizetype ValueLimit = 29;
constexpr qsizetype LongLineLimit = 999;
// Bigger than any settings file; a larger file is not one of ours and is not read into memory whole.
constexpr qint64 MaxFileSize = 1 << 20;

qsizetype LimitOf(Line line) {
    return line == Line::FirstCheckBox || line == Line::Value ? ValueLimit : LongLineLimit;
}

// Reads one line as the program always has: up to `limit` characters and its line end, so the rest of a longer
// line is read as the next one. nullopt at the end of the file.
class LineReader {
public:
    explicit LineReader(QByteArrayView bytes) : bytes_(bytes) {}

    std::optional<QByteArray> Next(qsizetype limit) {
        if (pos_ >= bytes_.size()) return std::nullopt;
        QByteArray line;
        while (pos_ < bytes_.size() && line.size() < limit) {
            if (AtLineEnd()) break;
            line.append(bytes_[pos_++]);
        }
        if (AtLineEnd()) {
            pos_ += bytes_[pos_] == '\r' ? 2 : 1;
            line.append('\n');
        }
        // The line end, or a control character where a long line was cut, is not part of the value.
        if (!line.isEmpty() && static_cast<unsigned char>(line.back()) < 0x20) line.chop(1);
        return line;
    }

private:
    bool AtLineEnd() const {
        if (pos_ >= bytes_.size()) return false;
        if (bytes_[pos_] == '\n') return true;
        return bytes_[pos_] == '\r' && pos_ + 1 < bytes_.size() && bytes_[pos_ + 1] == '\n';
    }

    QByteArrayView bytes_;
    qsizetype pos_ = 0;
};

}  // namespace

QString CheckBoxLine(bool checked) {
    return checked ? QStringLiteral("1") : QStringLiteral("0");
}

QString Save(const QString& path, const std::vector<Value>& lines) {
    QByteArray bytes;
    for (const Value& line : lines) {
        const std::optional<QByteArray> text = ToCp1251(line.Text);
        if (!text)
            return QStringLiteral("Поле \"%1\": символ, которого нет в кодировке Windows-1251.\nФайл не записан.")
                .arg(line.Control);
        bytes += *text;
        bytes += "\r\n";
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return QStringLiteral("Не удалось записать файл \"%1\": %2.\nФайл не записан.")
            .arg(QFileInfo(path).fileName(), file.errorString());
    return {};
}

Loaded Load(const QString& path, const std::vector<Line>& layout, int required) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {
            {},
            QStringLiteral("Не удалось открыть файл \"%1\": %2.").arg(QFileInfo(path).fileName(), file.errorString())};
    if (file.size() > MaxFileSize)
        return {{}, QStringLiteral("Файл \"%1\" слишком велик для файла настроек.").arg(QFileInfo(path).fileName())};
    const QByteArray bytes = file.read(MaxFileSize + 1);
    if (file.error() != QFileDevice::NoError)
        return {{},
                QStringLiteral("Не удалось прочитать файл \"%1\": %2.")
                    .arg(QFileInfo(path).fileName(), file.errorString())};
    return Parse(bytes, layout, required);
}

Loaded Parse(QByteArrayView bytes, const std::vector<Line>& layout, int required) {
    LineReader reader(bytes);
    Loaded loaded;
    for (const Line line : layout) {
        const std::optional<QByteArray> text = reader.Next(LimitOf(line));
        if (!text) break;
        loaded.Values << FromCp1251(*text);
    }
    if (loaded.Values.size() < required) {
        return {{},
                QStringLiteral("Файл неполный: в нём %1 строк(и) из %2 нужных. Значения не изменены.")
                    .arg(loaded.Values.size())
                    .arg(required)};
    }
    return loaded;
}

bool FirstCheckBoxChecked(const QString& line) {
    return !line.startsWith(u'0');
}

bool LastCheckBoxChecked(const QString& line) {
    return LeadingDecimal(line) != 0;
}

}  // namespace ServerSettingsFile
