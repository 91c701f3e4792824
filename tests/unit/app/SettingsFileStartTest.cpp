/*
 * Checks how OpenOrCreateSettingsFile handles a settings file in each of several prepared
 * situations, and that it never replaces a file that is already there. Each StartCase's Prepare
 * lambda builds its situation in a fresh temporary directory and returns the path. The
 * parameterised test then calls the function, with root privileges dropped for the cases that need
 * it, compares the outcome and reason, and reads back what the path holds. Separate tests check
 * SettingsFileMessage's text for each outcome, and check that reading and saving settings through
 * an unreadable file leave its bytes as they were. Permissions are restored before each test ends
 * so QTemporaryDir can delete its tree.
 */
#include "app/MainSettings.h"
#include "platform/IniFile.h"
#include "support/Unprivileged.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <optional>

namespace {

using Outcome = SettingsFileStart::Outcome;

// Prints QString values quoted in gtest messages; marked maybe_unused because no code here calls
// it directly.
[[maybe_unused]] void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

// The exact bytes, CRLF line ends included, that a newly created file must hold; the Missing case
// compares against them byte for byte.
const QByteArray NewFile(
    "[CountryMode]\r\nCountry code=0\r\n[Fiscal Printer]\r\nExtendedTax=1\r\n"
    "[LogFile]\r\nLog=0\r\nLogName=kastor.log\r\n");
// Content of a file that already exists; cases that end with these bytes show the function did not
// rewrite the file.
const QByteArray Existing("[Communication]\r\nAddress=10.0.0.7\r\n[LogFile]\r\nLog=1\r\n");

// Others get read and search rights, so the test can still reach paths inside the directory after
// it gives up root.
constexpr QFileDevice::Permissions OpenDirectory = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                   QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                   QFileDevice::ExeOther;
// No write bit for anyone, so a file cannot be created inside while running unprivileged.
constexpr QFileDevice::Permissions ReadOnlyDirectory =
    QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther | QFileDevice::ExeOther;

struct StartCase {
    const char* Name;
    // Prepares the directory; returns the settings file's path in it.
    std::function<QString(const QDir&)> Prepare;
    bool Unprivileged;  // found as an ordinary user finds it
    Outcome Expected;
    const char* Reason;                   // of Unreadable and NotCreated
    std::optional<QByteArray> FileAfter;  // the bytes the file holds afterwards; nullopt: no regular file
};

// Prints the case name only.
void PrintTo(const StartCase& c, std::ostream* out) {
    *out << c.Name;
}

// ASSERT_TRUE in a void helper only returns from the helper; the calling test goes on and fails
// later on the missing content.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The expected reasons are the user-facing texts, for example "no access rights" or "no such file
// or directory".
const StartCase StartCases[] = {
    {"Missing", [](const QDir& d) { return d.filePath("fpinit.ini"); }, false, Outcome::Created, "", NewFile},
    {"Readable",
     [](const QDir& d) {
         WriteFile(d.filePath("fpinit.ini"), Existing);
         return d.filePath("fpinit.ini");
     },
     false, Outcome::Found, "", Existing},
    {"DirectoryInItsPlace",
     [](const QDir& d) {
         // A directory under the file's name counts as unreadable, and afterwards the path still
         // holds no regular file.
         d.mkdir("fpinit.ini");
         return d.filePath("fpinit.ini");
     },
     false, Outcome::Unreadable, "на его месте каталог", std::nullopt},
    {"NoPermissionToRead",
     [](const QDir& d) {
         WriteFile(d.filePath("fpinit.ini"), Existing);
         // With every mode bit cleared, reading fails only for an ordinary user, because root
         // ignores mode bits; so this case runs unprivileged.
         QFile::setPermissions(d.filePath("fpinit.ini"), QFileDevice::Permissions());
         return d.filePath("fpinit.ini");
     },
     true, Outcome::Unreadable, "нет прав доступа", Existing},
    {"ReadOnlyDirectory",
     [](const QDir& d) {
         d.mkdir("ro");
         // For the same reason, creation in a read-only directory fails only when running
         // unprivileged.
         QFile::setPermissions(d.filePath("ro"), ReadOnlyDirectory);
         return d.filePath("ro/fpinit.ini");
     },
     true, Outcome::NotCreated, "нет прав доступа", std::nullopt},
    {"DirectoryGone", [](const QDir& d) { return d.filePath("gone/fpinit.ini"); }, false, Outcome::NotCreated,
     "нет такого файла или каталога", std::nullopt},
    {"LinkToNowhere",
     [](const QDir& d) {
         // A dangling symlink in the file's place gives NotCreated; afterwards the path is still
         // not a regular file, so nothing was created through the link.
         QFile::link(d.filePath("elsewhere/fpinit.ini"), d.filePath("fpinit.ini"));
         return d.filePath("fpinit.ini");
     },
     false, Outcome::NotCreated, "под этим именем уже есть другой файл или ссылка", std::nullopt},
};

class SettingsFileStartTest : public ::testing::TestWithParam<StartCase> {};

}  // namespace

// Each case gets its own temporary directory, so the cases cannot see each other's files.
TEST_P(SettingsFileStartTest, FindsCreatesOrSaysWhyNotAndNeverReplacesAFile) {
    const StartCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Must come before Prepare, so paths created inside can be reached once privileges are
    // dropped.
    ASSERT_TRUE(QFile::setPermissions(dir.path(), OpenDirectory));
    const QString path = c.Prepare(QDir(dir.path()));

    SettingsFileStart start;
    // The guard drops privileges only for its own scope, so the checks below run with the test's
    // normal rights.
    if (c.Unprivileged) {
        const WithoutRootPrivileges unprivileged;
        ASSERT_TRUE(unprivileged.Entered());
        start = OpenOrCreateSettingsFile(path);
    } else {
        start = OpenOrCreateSettingsFile(path);
    }

    EXPECT_EQ(start.What, c.Expected);
    EXPECT_EQ(start.Reason, QString::fromUtf8(c.Reason));
    // Makes the file readable again before reading it back; NoPermissionToRead left it with no
    // mode bits at all.
    if (QFileInfo(path).isFile()) QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (c.FileAfter) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), *c.FileAfter);
    } else {
        // nullopt covers a directory, a dangling link or nothing at all in the file's place.
        EXPECT_FALSE(QFileInfo(path).isFile());
    }
    // So that the temporary directory can remove what it holds.
    QFile::setPermissions(QFileInfo(path).path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// Names each instance after its case, so those names must be valid gtest identifiers.
INSTANTIATE_TEST_SUITE_P(Cases, SettingsFileStartTest, ::testing::ValuesIn(StartCases),
                         [](const ::testing::TestParamInfo<StartCase>& info) { return info.param.Name; });

// Found gives no message, and Created names only the file. The two failure outcomes quote the full
// path, add the reason, and say the defaults are in use; Unreadable also says the file is left as
// it is.
TEST(SettingsFileMessage, NamesTheFileAndTheReasonAndSaysTheDefaultsAreUsed) {
    const QString path = QStringLiteral("/work/kastor/fpinit.ini");
    EXPECT_EQ(SettingsFileMessage({Outcome::Found, {}}, path), QString());
    EXPECT_EQ(SettingsFileMessage({Outcome::Created, {}}, path),
              QStringLiteral("Файл fpinit.ini отсутствует.\n Создание файла!"));
    EXPECT_EQ(SettingsFileMessage({Outcome::Unreadable, QStringLiteral("нет прав доступа")}, path),
              QStringLiteral("Файл настроек \"/work/kastor/fpinit.ini\" прочитать не удалось: нет прав доступа.\n"
                             "Программа работает с настройками по умолчанию, файл остаётся как есть."));
    EXPECT_EQ(SettingsFileMessage({Outcome::NotCreated, QStringLiteral("нет прав доступа")}, path),
              QStringLiteral("Файл настроек \"/work/kastor/fpinit.ini\" отсутствует, и создать его не удалось: нет "
                             "прав доступа.\nПрограмма работает с настройками по умолчанию."));
}

// A file that cannot be read gives the defaults, and nothing written to it replaces what it holds.
TEST(SettingsFileStart, UnreadableFileIsNeverOverwritten) {
    // Runs as a single scenario: reading and saving after the outcome is known must not touch the
    // file.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QFile::setPermissions(dir.path(), OpenDirectory));
    const QString path = QDir(dir.path()).filePath("fpinit.ini");
    WriteFile(path, Existing);
    // Write-only for owner and others, so an unprivileged process cannot read the file but could
    // still open it for writing; the final check therefore shows the saving code itself holds
    // back.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::WriteOwner | QFileDevice::WriteOther));
    {
        const WithoutRootPrivileges unprivileged;
        ASSERT_TRUE(unprivileged.Entered());
        ASSERT_EQ(OpenOrCreateSettingsFile(path).What, Outcome::Unreadable);
        // An empty address shows the defaults were used instead of the file's Address=10.0.0.7.
        EXPECT_EQ(ReadActivationSettings(path).Address, QString());
        // Tries to write new connection values while still unprivileged.
        SaveConnectionEdits(path, QStringLiteral("192.168.0.1"), QStringLiteral("123456789"));
    }
    // Back with the test's own rights, owner read is restored so the unchanged bytes can be
    // compared.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), Existing);
}
