/*
 * Writes a transfer into "<name>.part" and ends it in one of two ways. Finish renames the part
 * file over the chosen name or keeps it and reports where it is; Discard removes it. Open must
 * succeed before Device is written.
 */
#include "utilities/TransferFile.h"

#include <QFileInfo>
#include <cstdio>

// part_ is declared after fileName_, so fileName_ already holds the moved name when the part
// file's name is built from it.
TransferFile::TransferFile(QString fileName) : fileName_(std::move(fileName)), part_(fileName_ + ".part") {}

TransferFile::~TransferFile() {
    part_.close();
}

bool TransferFile::Open() {
    return part_.open(QIODevice::WriteOnly | QIODevice::Truncate);
}

void TransferFile::Discard() {
    part_.close();
    part_.remove();
}

QString TransferFile::OpenFailure() const {
    return QStringLiteral("Ошибка! Не удалось создать файл \"%1\". Ничего не отправлено.").arg(part_.fileName());
}

QString TransferFile::WriteFailure() const {
    return QStringLiteral("Ошибка записи в файл \"%1\". Чтение остановлено.").arg(part_.fileName());
}

QString TransferFile::Finish(bool completed, const QString& message) {
    // The flush result counts: a completed transfer whose data failed to flush is kept as a part
    // file rather than renamed.
    const bool flushed = part_.flush();
    part_.close();
    if (completed && flushed) {
        // rename() replaces an existing file in one step: the old file stays whole until the new one is there.
        if (::rename(QFile::encodeName(part_.fileName()).constData(), QFile::encodeName(fileName_).constData()) == 0)
            return message;
        return message +
               QStringLiteral("\nНе удалось переименовать файл \"%1\" в \"%2\".").arg(part_.fileName(), fileName_);
    }
    // Reached for an incomplete transfer or a failed flush. The size is read after close, so it
    // counts every flushed byte.
    return message + QStringLiteral("\nПрочитанные данные остались в файле \"%1\" (%2 байт).")
                         .arg(part_.fileName())
                         .arg(QFileInfo(part_.fileName()).size());
}
