/*
 * Checks the file-access helpers. Each Problem function returns an empty text when the file can be
 * read, appended to or created; otherwise it returns a reason in the same phrases FileErrorText
 * gives for errno codes. Each test works in a fresh temporary directory from the fixture. The
 * permission tests narrow the modes first and then check inside WithoutRootPrivileges, since a
 * process running as root would pass the permission checks.
 */
#include "platform/FileAccess.h"
#include "support/Unprivileged.h"

#include <sys/stat.h>

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>

namespace {

[[maybe_unused]] void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

class FileAccessTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    QString Path(const QString& name) const { return dir_.filePath(name); }
    void Write(const QString& name, const QByteArray& bytes) const {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // An unreadable file gives a marker text, so a comparison against it fails visibly.
    QByteArray Read(const QString& name) const {
        QFile file(Path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }

    QTemporaryDir dir_;
};

}  // namespace

// EACCES, EISDIR, EROFS and ENOSPC have fixed phrases.
TEST(FileErrorText, NamesTheReasonInTheProgramsWords) {
    EXPECT_EQ(FileErrorText(EACCES), QStringLiteral("нет прав доступа"));
    EXPECT_EQ(FileErrorText(EISDIR), QStringLiteral("на его месте каталог"));
    EXPECT_EQ(FileErrorText(EROFS), QStringLiteral("файловая система доступна только для чтения"));
    EXPECT_EQ(FileErrorText(ENOSPC), QStringLiteral("нет места на диске"));
    // A rare error still says which one it was.
    EXPECT_TRUE(FileErrorText(EXDEV).contains(QString::number(EXDEV)));
}

// A missing name and a directory in its place each get their own phrase.
TEST_F(FileAccessTest, ReadingAFileThatIsThere) {
    Write("a.ini", "x");
    EXPECT_EQ(ProblemReadingFile(Path("a.ini")), QString());
    EXPECT_EQ(ProblemReadingFile(Path("missing.ini")), QStringLiteral("нет такого файла или каталога"));
    ASSERT_TRUE(QDir(Path(".")).mkdir("dir.ini"));
    EXPECT_EQ(ProblemReadingFile(Path("dir.ini")), QStringLiteral("на его месте каталог"));
}

// Opening a FIFO for reading blocks until a writer appears, so this test finishes only if the
// helpers spot the pipe without such a wait. Both give the same refusal.
TEST_F(FileAccessTest, PipeUnderTheNameIsRefusedWithoutWaitingForAWriter) {
    ASSERT_EQ(::mkfifo(QFile::encodeName(Path("pipe.ini")).constData(), 0600), 0);
    EXPECT_EQ(ProblemReadingFile(Path("pipe.ini")), QStringLiteral("на его месте не обычный файл"));
    EXPECT_EQ(ProblemAppendingToFile(Path("pipe.ini")), QStringLiteral("на его месте не обычный файл"));
}

// The file gets no permissions, while others may list and enter the directory. Once root is
// dropped, the file can be reached but not opened.
TEST_F(FileAccessTest, FileWithoutReadPermission) {
    Write("locked.ini", "x");
    ASSERT_TRUE(QFile::setPermissions(Path("locked.ini"), QFileDevice::Permissions()));
    ASSERT_TRUE(QFile::setPermissions(dir_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                       QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                       QFileDevice::ExeOther));
    // Entered must be true, or the refused-access checks below would prove nothing.
    const WithoutRootPrivileges unprivileged;
    ASSERT_TRUE(unprivileged.Entered());
    EXPECT_EQ(ProblemReadingFile(Path("locked.ini")), QStringLiteral("нет прав доступа"));
    EXPECT_EQ(ProblemAppendingToFile(Path("locked.ini")), QStringLiteral("нет прав доступа"));
}

TEST_F(FileAccessTest, AppendingCreatesAMissingFileAndKeepsAnExistingOne) {
    EXPECT_EQ(ProblemAppendingToFile(Path("new.log")), QString());
    EXPECT_TRUE(QFileInfo(Path("new.log")).isFile());
    Write("old.log", "kept\r\n");
    EXPECT_EQ(ProblemAppendingToFile(Path("old.log")), QString());
    EXPECT_EQ(Read("old.log"), "kept\r\n");
}

// Creating makes a new file but refuses an existing one and leaves its content as it was. A
// missing directory and a file standing in as a directory each give their own phrase.
TEST_F(FileAccessTest, CreatingNeverReplacesWhatIsThere) {
    EXPECT_EQ(ProblemCreatingFile(Path("new.ini")), QString());
    EXPECT_TRUE(QFileInfo(Path("new.ini")).isFile());

    Write("old.ini", "[A]\r\nb=1\r\n");
    EXPECT_EQ(ProblemCreatingFile(Path("old.ini")), QStringLiteral("под этим именем уже есть другой файл или ссылка"));
    EXPECT_EQ(Read("old.ini"), "[A]\r\nb=1\r\n");

    // A link to nowhere: creating through it would make a file somewhere else.
    ASSERT_TRUE(QFile::link(Path("elsewhere/target.ini"), Path("link.ini")));
    // Only a refusal is required for the dangling link, not a particular phrase.
    EXPECT_FALSE(ProblemCreatingFile(Path("link.ini")).isEmpty());
    EXPECT_EQ(ProblemCreatingFile(Path("nodir/new.ini")), QStringLiteral("нет такого файла или каталога"));
    Write("plain", "x");
    EXPECT_EQ(ProblemCreatingFile(Path("plain/new.ini")), QStringLiteral("часть пути к нему не каталог"));
}

// Write permission is taken from ro, while the outer directory stays enterable by others. After
// root is dropped, both creating and appending inside ro are refused, and the checks after the
// block show that no file was left.
TEST_F(FileAccessTest, CreatingInADirectoryWithoutWritePermission) {
    ASSERT_TRUE(QDir(Path(".")).mkdir("ro"));
    ASSERT_TRUE(QFile::setPermissions(
        Path("ro"), QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther | QFileDevice::ExeOther));
    ASSERT_TRUE(QFile::setPermissions(dir_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                       QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                       QFileDevice::ExeOther));
    {
        const WithoutRootPrivileges unprivileged;
        ASSERT_TRUE(unprivileged.Entered());
        EXPECT_EQ(ProblemCreatingFile(Path("ro/new.ini")), QStringLiteral("нет прав доступа"));
        EXPECT_EQ(ProblemAppendingToFile(Path("ro/new.log")), QStringLiteral("нет прав доступа"));
    }
    EXPECT_FALSE(QFileInfo::exists(Path("ro/new.ini")));
    EXPECT_FALSE(QFileInfo::exists(Path("ro/new.log")));
    // The temporary directory removes what it holds only when it may write there.
    QFile::setPermissions(Path("ro"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}
