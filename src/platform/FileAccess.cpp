#include "platform/FileAccess.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QtGlobal>
#include <cerrno>

namespace {

// Opens with the flags, keeps the error number of a failure and closes what was opened; a file that is not a
// regular one gives EISDIR for a directory and ENODEV otherwise.
int TryOpen(const QString& fileName, int flags) {
    const QByteArray path = QFile::encodeName(fileName);
    if (path.isEmpty()) return ENOENT;
    // O_NONBLOCK: a pipe under that name would otherwise block the open until a writer comes.
    const int fd = ::open(path.constData(), flags | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0) return errno;
    int error = 0;
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        error = errno;
    else if (S_ISDIR(info.st_mode))
        error = EISDIR;
    else if (!S_ISREG(info.st_mode))
        error = ENODEV;
    ::close(fd);
    return error;
}

QString Reason(int error) {
    return error == 0 ? QString() : FileErrorText(error);
}

}  // namespace

QString FileErrorText(int error) {
    switch (error) {
        case EACCES:
        case EPERM:
            return QStringLiteral("нет прав доступа");
        case EISDIR:
            return QStringLiteral("на его месте каталог");
        case ENODEV:
        case ENXIO:
            return QStringLiteral("на его месте не обычный файл");
        case ENOENT:
            return QStringLiteral("нет такого файла или каталога");
        case ENOTDIR:
            return QStringLiteral("часть пути к нему не каталог");
        case EROFS:
            return QStringLiteral("файловая система доступна только для чтения");
        case ENOSPC:
            return QStringLiteral("нет места на диске");
        case EDQUOT:
            return QStringLiteral("превышена дисковая квота");
        case EEXIST:
            return QStringLiteral("под этим именем уже есть другой файл или ссылка");
        case ELOOP:
            return QStringLiteral("слишком много символических ссылок");
        case ENAMETOOLONG:
            return QStringLiteral("слишком длинное имя");
        case EMFILE:
        case ENFILE:
            return QStringLiteral("открыто слишком много файлов");
        case EBUSY:
        case ETXTBSY:
            return QStringLiteral("файл занят");
        case EIO:
            return QStringLiteral("ошибка ввода-вывода");
        default:
            return QStringLiteral("ошибка системы %1 (%2)").arg(error).arg(qt_error_string(error));
    }
}

QString ProblemReadingFile(const QString& fileName) {
    return Reason(TryOpen(fileName, O_RDONLY));
}

QString ProblemAppendingToFile(const QString& fileName) {
    return Reason(TryOpen(fileName, O_WRONLY | O_APPEND | O_CREAT));
}

QString ProblemCreatingFile(const QString& fileName) {
    // O_EXCL fails on anything already there, a dangling link included, so nothing is ever replaced.
    return Reason(TryOpen(fileName, O_WRONLY | O_CREAT | O_EXCL));
}
