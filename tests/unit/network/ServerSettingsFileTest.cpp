// The server-settings files: written in code page 1251 with CR LF, read back by each line's rule.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <vector>

#include "network/ServerSettingsFile.h"

namespace {

using ServerSettingsFile::Line;

// The five positions the load and parse tests read: a first check box, two values, a DNS name and
// a last check box. Each position's rule limits its line, to 29 characters for a value and 999 for
// the name, and the rest of a longer line spills into the next position.
const std::vector<Line> RemoteServiceLayout = {Line::FirstCheckBox, Line::Value, Line::Value, Line::DnsName,
                                               Line::LastCheckBox};

class SettingsFile : public ::testing::Test {
protected:
    // Every path comes from the temporary directory, so the test stops if that directory could not
    // be made.
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    QString PathOf(const QString& name) const { return dir_.filePath(name); }

    // An unopenable file reads as the marker <missing>, so an absent file cannot pass as empty
    // content.
    QByteArray ReadAll(const QString& path) const {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    // Sets up a file's earlier content exactly; a failed open or a short write stops the test.
    void Write(const QString& path, const QByteArray& bytes) const {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

private:
    QTemporaryDir dir_;
};

// Only the texts are written, one per line in the given order; the names serve the error message.
// CheckBoxLine gives 1 or 0, and Cyrillic becomes one byte per letter.
TEST_F(SettingsFile, SavesEachValueInCodePage1251WithCrLf) {
    const QString path = PathOf(QStringLiteral("a.TX2"));
    const QString error = ServerSettingsFile::Save(path, {{"DHCP", ServerSettingsFile::CheckBoxLine(true)},
                                                          {"a", QStringLiteral("10.0.0.7")},
                                                          {"p", QStringLiteral("8080")},
                                                          {"d", QStringLiteral("сервер.рф")},
                                                          {"u", ServerSettingsFile::CheckBoxLine(false)}});
    EXPECT_EQ(error, QString());
    EXPECT_EQ(ReadAll(path), QByteArray("1\r\n10.0.0.7\r\n8080\r\n\xF1\xE5\xF0\xE2\xE5\xF0.\xF0\xF4\r\n0\r\n"));
}

// None of the 500 earlier bytes remain, so Save truncates the file rather than overwriting it in
// place.
TEST_F(SettingsFile, SavingReplacesTheFileWhole) {
    const QString path = PathOf(QStringLiteral("b.TX3"));
    Write(path, QByteArray(500, 'x'));
    EXPECT_EQ(ServerSettingsFile::Save(path, {{"a", QStringLiteral("1")}}), QString());
    EXPECT_EQ(ReadAll(path), QByteArray("1\r\n"));
}

// The whole save is refused when any text has a character outside code page 1251, even after a
// good first field. The message names that field, and the old content stays.
TEST_F(SettingsFile, ACharacterOutsideCodePage1251WritesNothing) {
    const QString path = PathOf(QStringLiteral("c.TX1"));
    Write(path, "old\r\n");
    const QString error = ServerSettingsFile::Save(
        path, {{"Адрес", QStringLiteral("1.2.3.4")}, {"DNS имя эквайера", QStringLiteral("host\u4E2D")}});
    EXPECT_EQ(error, QStringLiteral("Поле \"DNS имя эквайера\": символ, которого нет в кодировке Windows-1251.\n"
                                    "Файл не записан."));
    EXPECT_EQ(ReadAll(path), QByteArray("old\r\n"));
}

// Save does not create a missing directory: it returns a message with the fixed opening, and no
// file appears.
TEST_F(SettingsFile, AFileThatCannotBeCreatedGivesAMessage) {
    const QString path = PathOf(QStringLiteral("missing/d.TX2"));
    EXPECT_TRUE(ServerSettingsFile::Save(path, {{"a", QStringLiteral("1")}}).startsWith(u"Не удалось записать файл"));
    EXPECT_FALSE(QFile::exists(path));
}

// The message names the file by its name alone, and no values come back.
TEST_F(SettingsFile, AFileThatCannotBeOpenedGivesAMessageAndNoValues) {
    const ServerSettingsFile::Loaded loaded =
        ServerSettingsFile::Load(PathOf(QStringLiteral("none.TX2")), RemoteServiceLayout, 4);
    EXPECT_TRUE(loaded.Error.startsWith(u"Не удалось открыть файл \"none.TX2\"")) << loaded.Error.toStdString();
    EXPECT_TRUE(loaded.Values.isEmpty());
}

// Values at their limits must come back unchanged through code page 1251: a 15-character address,
// 65535, and a 39-character name ending in a Cyrillic letter.
TEST_F(SettingsFile, ARoundTripGivesBackEveryValue) {
    const QString path = PathOf(QStringLiteral("e.TX2"));
    const QString name39 = QString(38, u'n') + u'ж';
    ASSERT_EQ(ServerSettingsFile::Save(path, {{"", QStringLiteral("0")},
                                              {"", QStringLiteral("192.168.100.200")},
                                              {"", QStringLiteral("65535")},
                                              {"", name39},
                                              {"", QStringLiteral("1")}}),
              QString());
    const ServerSettingsFile::Loaded loaded = ServerSettingsFile::Load(path, RemoteServiceLayout, 4);
    EXPECT_EQ(loaded.Error, QString());
    EXPECT_EQ(loaded.Values, QStringList({"0", "192.168.100.200", "65535", name39, "1"}));
}

// Lines by their rules: what each layout position receives from the file's bytes.
struct ParseCase {
    const char* Name;
    QByteArray Bytes;
    // The values in layout order, fewer than five when the file ends early.
    QStringList Values;
};

// A line ends at LF, and a CR just before it is dropped, while a lone CR stays in the value. When
// a line is too long for its position, every later line shifts one place, so the last position
// gets the spilled text and the file's last line is not read. A last line without a line end still
// counts, but a final control character is dropped; blanks and code page 1251 letters stay.
TEST(SettingsFileParse, ReadsEachLineByItsRule) {
    const QString v29 = QString(29, u'9');
    const QString d999 = QString(999, u'd');
    const ParseCase cases[] = {
        {"CR LF", "1\r\n10.0.0.7\r\n8080\r\nname\r\n1\r\n", {"1", "10.0.0.7", "8080", "name", "1"}},
        {"LF only", "1\n10.0.0.7\n8080\nname\n1\n", {"1", "10.0.0.7", "8080", "name", "1"}},
        {"no final line end", "1\n2\n3\nname\n7", {"1", "2", "3", "name", "7"}},
        {"last line missing", "1\n2\n3\nname\n", {"1", "2", "3", "name"}},
        {"last line missing without line end", "1\n2\n3\nname", {"1", "2", "3", "name"}},
        {"29-character value", "1\n" + v29.toLatin1() + "\n3\nn\n1\n", {"1", v29, "3", "n", "1"}},
        {"30-character value: its rest is the next line",
         "1\n" + v29.toLatin1() + "X\n3\nn\n1\n",
         {"1", v29, "X", "3", "n"}},
        {"long first line", QByteArray(35, '0') + "\n", {QString(29, u'0'), "000000"}},
        {"999-character DNS name", "1\n2\n3\n" + d999.toLatin1() + "\n1\n", {"1", "2", "3", d999, "1"}},
        {"1000-character DNS name", "1\n2\n3\n" + d999.toLatin1() + "e\n1\n", {"1", "2", "3", d999, "e"}},
        {"Cyrillic and blanks kept", "1\n 2 \n3\n\xE8\xEC\xFF \n1\n", {"1", " 2 ", "3", "имя ", "1"}},
        {"empty lines", "\n\n\n\n\n", {"", "", "", "", ""}},
        {"a lone CR stays inside a line", "1\n2\r3\n4\nn\n", {"1", "2\r3", "4", "n"}},
        {"a final control character is dropped", "1\n2\n3\nname\t", {"1", "2", "3", "name"}},
        {"CR LF CR LF", "1\r\n\r\n3\r\nn\r\n1\r\n", {"1", "", "3", "n", "1"}},
    };
    for (const ParseCase& c : cases) {
        // A required count of 0 lets every short file through, so only the values are compared.
        const ServerSettingsFile::Loaded loaded = ServerSettingsFile::Parse(c.Bytes, RemoteServiceLayout, 0);
        EXPECT_EQ(loaded.Error, QString()) << c.Name;
        EXPECT_EQ(loaded.Values, c.Values) << c.Name;
    }
}

// With 4 lines required, three lines give no values and a message with both counts. With 3
// required the same file loads, and an empty file fails with 1 required.
TEST(SettingsFileParse, AFileEndingBeforeARequiredLineIsRefused) {
    const ServerSettingsFile::Loaded loaded = ServerSettingsFile::Parse("1\n2\n3\n", RemoteServiceLayout, 4);
    EXPECT_TRUE(loaded.Values.isEmpty());
    EXPECT_EQ(loaded.Error, QStringLiteral("Файл неполный: в нём 3 строк(и) из 4 нужных. Значения не изменены."));
    EXPECT_EQ(ServerSettingsFile::Parse("", RemoteServiceLayout, 1).Values, QStringList());
    EXPECT_EQ(ServerSettingsFile::Parse("1\n2\n3\n", RemoteServiceLayout, 3).Values, QStringList({"1", "2", "3"}));
}

// Only a 0 at the very first character unchecks the first box, so a blank before it leaves the box
// checked.
TEST(SettingsFileParse, CheckBoxLines) {
    // The first line is checked unless it begins with "0"; the last by its leading integer.
    for (const auto& [line, checked] : std::vector<std::pair<QString, bool>>{
             {"1", true}, {"0", false}, {"00", false}, {"x", true}, {"", true}, {" 0", true}})
        EXPECT_EQ(ServerSettingsFile::FirstCheckBoxChecked(line), checked) << line.toStdString();
    // The last box takes the leading integer after blanks and a sign, stopping at a non-digit, and
    // any nonzero value checks it. So -3 and '  +2abc' are checked, while 0x1 and text without
    // digits both read as 0.
    for (const auto& [line, checked] : std::vector<std::pair<QString, bool>>{{"0", false},
                                                                             {" 1", true},
                                                                             {"7", true},
                                                                             {"x", false},
                                                                             {"", false},
                                                                             {"-3", true},
                                                                             {"0x1", false},
                                                                             {"  +2abc", true}})
        EXPECT_EQ(ServerSettingsFile::LastCheckBoxChecked(line), checked) << line.toStdString();
}

}  // namespace
