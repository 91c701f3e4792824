/*
 * Checks GetPrivateProfileString, GetPrivateProfileInt and WritePrivateProfileString on files in a
 * temporary directory. Each parameterised case gives the file's bytes before the call, the call as
 * a closure over its arguments, the expected result and the bytes after. A missing before means no
 * file, and a missing after means the file must be unchanged, which is how refused writes show
 * they touched nothing. Files hold code page 1251, writes add CR LF, names match whatever their
 * case, and every call reads the file afresh.
 */
#include "platform/IniFile.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QVariant>

#include <functional>
#include <optional>

namespace {

using Call = std::function<QVariant(const QString& file)>;

// Wraps a string read as a Call. The arguments are captured by value, and the test supplies the
// path when it runs the case.
Call ReadString(const char* section, const char* key, const char* defaultValue, int bufferSize) {
    return [=](const QString& file) {
        return QVariant(GetPrivateProfileString(QString::fromUtf8(section), QString::fromUtf8(key),
                                                QString::fromUtf8(defaultValue), bufferSize, file));
    };
}

// The result is held in a QVariant as an int, so int expectations compare directly.
Call ReadInt(const char* section, const char* key, int defaultValue) {
    return [=](const QString& file) {
        return QVariant(GetPrivateProfileInt(QString::fromUtf8(section), QString::fromUtf8(key), defaultValue, file));
    };
}

// Returns the write's bool, so write cases expect true or false.
Call Write(const char* section, const char* key, const char* value) {
    return [=](const QString& file) {
        return QVariant(WritePrivateProfileString(QString::fromUtf8(section), QString::fromUtf8(key),
                                                  QString::fromUtf8(value), file));
    };
}

std::optional<QByteArray> Bytes(const char* text) {
    return QByteArray(text);
}

struct IniCase {
    const char* name;
    std::optional<QByteArray> before;  // nullopt: no file
    // Run against the case's file path; its result is compared with expected.
    Call call;
    // A QString or an int for reads, and a bool for writes.
    QVariant expected;
    std::optional<QByteArray> after = std::nullopt;  // nullopt: the file as before
};

// Names the case in gtest's messages instead of printing the closure.
void PrintTo(const IniCase& c, std::ostream* os) {
    *os << c.name;
}

class SettingsDir : public testing::Test {
protected:
    // Every case uses the same file name, but each test gets a fresh fixture and so a fresh
    // directory.
    QString Path(const char* name = "fpinit.ini") const { return dir.filePath(QString::fromUtf8(name)); }

    // Writes exact bytes; a failed open or a short write stops the test.
    static void Put(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    // nullopt when the file cannot be opened, so an absent file differs from an empty one.
    static std::optional<QByteArray> Contents(const QString& path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
        return file.readAll();
    }

    QTemporaryDir dir;
};

// Combines the directory fixture with a parameter, so each case runs in its own directory.
class SettingsCases : public SettingsDir, public testing::WithParamInterface<IniCase> {};

// Writes the before bytes only when given, then runs the call. The whole file is compared with
// after, or with before when after is absent; for a case without a file, that means the file must
// still be missing.
TEST_P(SettingsCases, GiveTheResultAndLeaveTheFile) {
    const IniCase& c = GetParam();
    ASSERT_TRUE(dir.isValid());
    if (c.before) Put(Path(), *c.before);
    const QVariant result = c.call(Path());
    EXPECT_EQ(result, c.expected) << "got " << result.toString().toStdString();
    const std::optional<QByteArray> expectedAfter = c.after ? c.after : c.before;
    EXPECT_EQ(Contents(Path()), expectedAfter);
}

// CutToBuffer expects the first 29 of these forty characters. A buffer of n gives at most n - 1
// characters, and 1, 0 or less give an empty text. The default is cut the same way and also loses
// trailing blanks, but not leading ones. The cut counts characters, not bytes, so a buffer of 4
// gives three Cyrillic letters.
const char kFortyChars[] = "abcdefghijklmnopqrstuvwxyz0123456789ABCD";

// Names in the file match whatever their case, Cyrillic included, and blanks around a header, a
// key or a value are trimmed. A value then loses one matching pair of double or single quotes,
// while a lone or unmatched quote stays. A key counts only below its own section header, the first
// of two matching keys wins, an empty value is still a value, and only the first = splits. Ints
// take an optional sign and leading digits and give 0 without digits. They give the default only
// when the value is empty or absent, saturate at 2147483647 and read through quotes.
INSTANTIATE_TEST_SUITE_P(
    Reads, SettingsCases,
    testing::Values(
        IniCase{"Value", Bytes("[Communication]\r\nAddress=192.168.0.10\r\n"),
                ReadString("Communication", "Address", "", 30), "192.168.0.10"},
        IniCase{"CutToBuffer", Bytes("[Communication]\r\nAddress=abcdefghijklmnopqrstuvwxyz0123456789ABCD\r\n"),
                ReadString("Communication", "Address", "", 30), QString(kFortyChars).left(29)},
        IniCase{"BufferOfOne", Bytes("[A]\r\nk=v\r\n"), ReadString("A", "k", "d", 1), ""},
        IniCase{"BufferOfZero", Bytes("[A]\r\nk=v\r\n"), ReadString("A", "k", "d", 0), ""},
        IniCase{"NegativeBuffer", Bytes("[A]\r\nk=v\r\n"), ReadString("A", "k", "d", -4), ""},
        IniCase{"KeyAbsent", Bytes("[Communication]\r\nAddress=x\r\n"), ReadString("Communication", "IDDEV", "", 10),
                ""},
        IniCase{"SectionAbsent", Bytes("[Other]\r\nLevel=high\r\n"), ReadString("Priority", "Level", "medium", 20),
                "medium"},
        IniCase{"MissingFile", std::nullopt, ReadString("LogFile", "LogName", "Kastor.log", 300), "Kastor.log"},
        IniCase{"DefaultCutToBuffer", std::nullopt, ReadString("LogFile", "LogName", "Kastor.log", 5), "Kast"},
        IniCase{"DefaultLosesTrailingBlanks", std::nullopt, ReadString("A", "k", " abc  ", 20), " abc"},
        IniCase{"NamesIgnoreCase", Bytes("[communication]\r\nADDRESS=h\r\n"),
                ReadString("Communication", "Address", "", 30), "h"},
        IniCase{"CyrillicNamesIgnoreCase", Bytes("[\xD0\xF3\xF1]\r\n\xCA\xEB\xFE\xF7=1\r\n"),
                ReadString("РУС", "ключ", "", 30), "1"},
        IniCase{"BlanksTrimmed", Bytes("  [ Communication ]  \r\n \t Address  =   host name \t \r\n"),
                ReadString("Communication", "Address", "", 30), "host name"},
        IniCase{"DoubleQuotesStripped", Bytes("[A]\r\nk=\"  a b  \"\r\n"), ReadString("A", "k", "", 30), "  a b  "},
        IniCase{"SingleQuotesStripped", Bytes("[A]\r\nk='x'\r\n"), ReadString("A", "k", "", 30), "x"},
        IniCase{"UnmatchedQuotesKept", Bytes("[A]\r\nk=\"x'\r\n"), ReadString("A", "k", "", 30), "\"x'"},
        IniCase{"LoneQuoteKept", Bytes("[A]\r\nk=\"\r\n"), ReadString("A", "k", "", 30), "\""},
        IniCase{"LfLines", Bytes("[A]\nk=v\n[B]\nk=w\n"), ReadString("B", "k", "", 30), "w"},
        IniCase{"NoFinalLineBreak", Bytes("[A]\r\nk=v"), ReadString("A", "k", "", 30), "v"},
        IniCase{"EmptyValueIsAValue", Bytes("[A]\r\nk=\r\n"), ReadString("A", "k", "d", 30), ""},
        IniCase{"EqualsInValue", Bytes("[A]\r\nk=a=b\r\n"), ReadString("A", "k", "", 30), "a=b"},
        IniCase{"KeyOfAnotherSection", Bytes("[A]\r\nk=1\r\n[B]\r\nj=2\r\n"), ReadString("B", "k", "d", 30), "d"},
        IniCase{"KeyBeforeAnySection", Bytes("k=1\r\n[A]\r\n"), ReadString("A", "k", "d", 30), "d"},
        IniCase{"FirstOfTwoKeys", Bytes("[A]\r\nk=1\r\nK=2\r\n"), ReadString("A", "k", "", 30), "1"},
        IniCase{"Cp1251Value", Bytes("[A]\r\nk=\xCF\xF0\xE8\xE2\xE5\xF2 \xB9\r\n"), ReadString("A", "k", "", 30),
                QString::fromUtf8("Привет №")},
        IniCase{"CutCountsCharacters", Bytes("[A]\r\nk=\xCF\xF0\xE8\xE2\xE5\xF2\r\n"), ReadString("A", "k", "", 4),
                QString::fromUtf8("При")},
        IniCase{"Int", Bytes("[Fiscal Printer]\r\nHeadFootPar=2\r\n"), ReadInt("Fiscal Printer", "HeadFootPar", 0), 2},
        IniCase{"IntLeadingDigits", Bytes("[A]\r\nk= -17xyz\r\n"), ReadInt("A", "k", 5), -17},
        IniCase{"IntNoDigits", Bytes("[A]\r\nk=abc\r\n"), ReadInt("A", "k", 5), 0},
        IniCase{"IntEmptyGivesDefault", Bytes("[A]\r\nk=\r\n"), ReadInt("A", "k", 5), 5},
        IniCase{"IntAbsent", Bytes("[A]\r\n"), ReadInt("UkrVer", "Version", -1), -1},
        IniCase{"IntMissingFile", std::nullopt, ReadInt("LogFile", "Log", 0), 0},
        IniCase{"IntSaturates", Bytes("[A]\r\nk=99999999999\r\n"), ReadInt("A", "k", 0), 2147483647},
        IniCase{"IntQuoted", Bytes("[A]\r\nk=\"12\"\r\n"), ReadInt("A", "k", 0), 12}),
    [](const testing::TestParamInfo<IniCase>& info) { return std::string(info.param.name); });

// A write replaces the value of the section's first matching key in place. It rewrites that line
// as key=value with the key spelled as found, ends it in CR LF, and keeps every other byte,
// including other lines' line ends. A new key goes after the section's last key line, before any
// blank lines. A new section goes at the end, after a CR LF closes an unfinished last line. Text
// outside code page 1251, a line break, an empty key, or a name with outer blanks, a bracket or =
// is refused.
INSTANTIATE_TEST_SUITE_P(
    Writes, SettingsCases,
    testing::Values(IniCase{"CreatesTheFile", std::nullopt, Write("CountryMode", "Country code", "0"), true,
                            Bytes("[CountryMode]\r\nCountry code=0\r\n")},
                    IniCase{"NewSectionAtTheEnd", Bytes("[A]\r\nk=1\r\n"), Write("B", "x", "2"), true,
                            Bytes("[A]\r\nk=1\r\n[B]\r\nx=2\r\n")},
                    IniCase{"NewSectionAfterUnfinishedLine", Bytes("[A]\r\nk=1"), Write("B", "x", "2"), true,
                            Bytes("[A]\r\nk=1\r\n[B]\r\nx=2\r\n")},
                    IniCase{"NewSectionInEmptyFile", Bytes(""), Write("B", "x", "2"), true, Bytes("[B]\r\nx=2\r\n")},
                    IniCase{"NewKeyBeforeBlankLines", Bytes("[A]\r\nk=1\r\n\r\n  \r\n[B]\r\nx=2\r\n"),
                            Write("A", "j", "3"), true, Bytes("[A]\r\nk=1\r\nj=3\r\n\r\n  \r\n[B]\r\nx=2\r\n")},
                    IniCase{"NewKeyInEmptySection", Bytes("[A]\r\n[B]\r\n"), Write("a", "j", "2"), true,
                            Bytes("[A]\r\nj=2\r\n[B]\r\n")},
                    IniCase{"NewKeyAfterUnfinishedLine", Bytes("[A]\r\nk=1"), Write("A", "j", "2"), true,
                            Bytes("[A]\r\nk=1\r\nj=2\r\n")},
                    IniCase{"ReplacedInPlace", Bytes("; note\n[A]\nk = old \nz=9\n"), Write("a", "K", "new"), true,
                            Bytes("; note\n[A]\nk=new\r\nz=9\n")},
                    IniCase{"FirstOfTwoKeysReplaced", Bytes("[A]\r\nk=1\r\nk=2\r\n"), Write("A", "k", "3"), true,
                            Bytes("[A]\r\nk=3\r\nk=2\r\n")},
                    IniCase{"OnlyTheNamedSection", Bytes("[A]\r\nk=1\r\n[B]\r\nk=2\r\n"), Write("B", "k", "5"), true,
                            Bytes("[A]\r\nk=1\r\n[B]\r\nk=5\r\n")},
                    IniCase{"SectionNameIgnoresCase", Bytes("[communication]\r\n"),
                            Write("Communication", "Address", "h"), true, Bytes("[communication]\r\nAddress=h\r\n")},
                    IniCase{"EmptyValue", Bytes("[A]\r\nk=1\r\n"), Write("A", "k", ""), true, Bytes("[A]\r\nk=\r\n")},
                    IniCase{"Cp1251OnDisk", std::nullopt, Write("Раздел", "Ключ", "Привет"), true,
                            Bytes("[\xD0\xE0\xE7\xE4\xE5\xEB]\r\n\xCA\xEB\xFE\xF7=\xCF\xF0\xE8\xE2\xE5\xF2\r\n")},
                    IniCase{"OtherBytesKept", Bytes("[A]\r\nq=\xFF\x98\r\n"), Write("A", "k", "1"), true,
                            Bytes("[A]\r\nq=\xFF\x98\r\nk=1\r\n")},
                    IniCase{"ValueOutsideCp1251Refused", Bytes("[A]\r\nk=1\r\n"), Write("A", "k", "中"), false},
                    IniCase{"KeyOutsideCp1251Refused", std::nullopt, Write("A", "中", "1"), false},
                    IniCase{"LineBreakInValueRefused", Bytes("[A]\r\nk=1\r\n"), Write("A", "k", "x\r\n[B]"), false},
                    IniCase{"LineBreakInSectionRefused", Bytes("[A]\r\n"), Write("A]\n[B", "k", "1"), false},
                    // A last line that ends in a bare CR keeps its value: the CR is not doubled.
                    IniCase{"NewSectionAfterLineEndingInCr", Bytes("[A]\r\nk=abc\r"), Write("B", "x", "2"), true,
                            Bytes("[A]\r\nk=abc\r\n[B]\r\nx=2\r\n")},
                    IniCase{"NewKeyAfterLineEndingInCr", Bytes("[A]\r\nk=abc\r"), Write("A", "j", "2"), true,
                            Bytes("[A]\r\nk=abc\r\nj=2\r\n")},
                    // Names a read could not find again are refused, and the file stays as it was.
                    IniCase{"BlankAroundSectionRefused", Bytes("[A]\r\n"), Write(" A", "k", "1"), false},
                    IniCase{"BlankAroundKeyRefused", Bytes("[A]\r\n"), Write("A", "k ", "1"), false},
                    IniCase{"EmptyKeyRefused", Bytes("[A]\r\n"), Write("A", "", "1"), false},
                    IniCase{"BracketInSectionRefused", Bytes("[A]\r\n"), Write("A]B", "k", "1"), false},
                    IniCase{"EqualsInKeyRefused", Bytes("[A]\r\nk=1\r\n"), Write("A", "k=x", "2"), false},
                    IniCase{"BracketStartingKeyRefused", Bytes("[A]\r\n"), Write("A", "[B]", "1"), false},
                    IniCase{"BlanksInsideNamesAllowed", Bytes(""), Write("Fiscal Printer", "Country code", "1"), true,
                            Bytes("[Fiscal Printer]\r\nCountry code=1\r\n")}),
    [](const testing::TestParamInfo<IniCase>& info) { return std::string(info.param.name); });

// Four writes into a new file put each section in the order it was first written, and the second
// LogFile key goes after the first. The read then returns the stored lower-case value rather than
// its default.
TEST_F(SettingsDir, TheProgramsNewFileHoldsItsFourValuesInOrder) {
    const QString file = Path();
    EXPECT_TRUE(WritePrivateProfileString("CountryMode", "Country code", "0", file));
    EXPECT_TRUE(WritePrivateProfileString("Fiscal Printer", "ExtendedTax", "1", file));
    EXPECT_TRUE(WritePrivateProfileString("LogFile", "Log", "0", file));
    EXPECT_TRUE(WritePrivateProfileString("LogFile", "LogName", "kastor.log", file));
    EXPECT_EQ(Contents(file), QByteArray("[CountryMode]\r\nCountry code=0\r\n[Fiscal Printer]\r\nExtendedTax=1\r\n"
                                         "[LogFile]\r\nLog=0\r\nLogName=kastor.log\r\n"));
    EXPECT_EQ(GetPrivateProfileString("LogFile", "LogName", "Kastor.log", 300, file), "kastor.log");
}

// Each call reads the file from disk. A change made outside these functions is seen by the next
// read, and the next write keeps it.
TEST_F(SettingsDir, NothingIsCachedBetweenCalls) {
    const QString file = Path();
    ASSERT_TRUE(WritePrivateProfileString("Communication", "Address", "first", file));
    EXPECT_EQ(GetPrivateProfileString("Communication", "Address", "", 30, file), "first");
    Put(file, "[Communication]\r\nAddress=second\r\n");
    EXPECT_EQ(GetPrivateProfileString("Communication", "Address", "", 30, file), "second");
    ASSERT_TRUE(WritePrivateProfileString("Communication", "IDDEV", "abc", file));
    EXPECT_EQ(Contents(file), QByteArray("[Communication]\r\nAddress=second\r\nIDDEV=abc\r\n"));
}

// A directory under the file's name is not a file. Reads give their defaults, the write fails, and
// the directory stays.
TEST_F(SettingsDir, ADirectoryAsFileNameGivesDefaultsAndRefusesWrites) {
    const QString path = Path("folder.ini");
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.ini"));
    EXPECT_FALSE(FileExists(path));
    EXPECT_EQ(GetPrivateProfileString("A", "k", "d", 30, path), "d");
    EXPECT_EQ(GetPrivateProfileInt("A", "k", 7, path), 7);
    EXPECT_FALSE(WritePrivateProfileString("A", "k", "v", path));
    EXPECT_TRUE(QFileInfo(path).isDir());
}

// Writing does not create a missing folder, so the read afterwards still gives the default.
TEST_F(SettingsDir, AFileInAMissingFolderCannotBeWritten) {
    const QString path = Path("missing/fpinit.ini");
    EXPECT_FALSE(WritePrivateProfileString("A", "k", "v", path));
    EXPECT_FALSE(FileExists(path));
    EXPECT_EQ(GetPrivateProfileString("A", "k", "d", 30, path), "d");
}

// An empty path behaves as a missing file for reads and fails for writes.
TEST_F(SettingsDir, AnEmptyFileNameGivesDefaults) {
    EXPECT_FALSE(FileExists(QString()));
    EXPECT_EQ(GetPrivateProfileInt("A", "k", 3, QString()), 3);
    EXPECT_FALSE(WritePrivateProfileString("A", "k", "v", QString()));
}

// True for a file, even an empty one, and false for a directory.
TEST_F(SettingsDir, FileExistsForFilesOnly) {
    const QString path = Path();
    EXPECT_FALSE(FileExists(path));
    Put(path, "");
    EXPECT_TRUE(FileExists(path));
    EXPECT_FALSE(FileExists(dir.path()));
}

}  // namespace
