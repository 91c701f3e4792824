// Line reads of a script, the busy flag and the recent-file list.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <vector>

#include "console/RecentFiles.h"
#include "console/ScriptBusy.h"
#include "console/ScriptLineReader.h"
#include "platform/IniFile.h"

namespace {

// The buffer is read until ReadLine returns no value, so every piece the reader yields is
// collected in order.
std::vector<QByteArray> ReadAll(QByteArray bytes) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    ScriptLineReader reader(buffer);
    std::vector<QByteArray> lines;
    while (std::optional<QByteArray> line = reader.ReadLine())
        lines.push_back(*line);
    return lines;
}

TEST(ScriptLineReader, ReadsAtMost299BytesAtATime) {
    // A 600-byte line comes back as reads of 299 and 299 bytes, then the remaining two bytes with
    // the newline (299 + 299 + 2 = 600). "end" has no newline because the input ends there.
    const QByteArray long600(600, 'x');
    const std::vector<QByteArray> lines = ReadAll(long600 + "\nend");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], QByteArray(299, 'x'));
    EXPECT_EQ(lines[1], QByteArray(299, 'x'));
    EXPECT_EQ(lines[2], QByteArray("xx\n"));
    EXPECT_EQ(lines[3], QByteArray("end"));
}

TEST(ScriptLineReader, TakesCrLfAsLf) {
    const QByteArray line298(298, 'y');
    // "\r\n" is returned as "\n", but a lone "\r" stays inside the line. The 298 bytes plus the
    // newline make exactly 299, so that line fits in one read.
    const std::vector<QByteArray> lines = ReadAll(line298 + "\r\n" + "a\r\n\r\nb\rc\n");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], line298 + "\n");
    EXPECT_EQ(lines[1], QByteArray("a\n"));
    EXPECT_EQ(lines[2], QByteArray("\n"));
    EXPECT_EQ(lines[3], QByteArray("b\rc\n"));
    EXPECT_TRUE(ReadAll(QByteArray()).empty());
}

TEST(ScriptLineReader, AFileThatCannotBeOpenedReadsNothing) {
    // A missing path and an empty name both leave the reader unopened, and ReadLine then just
    // returns no value.
    ScriptLineReader missing(QStringLiteral("/nonexistent/dir/script.txt"));
    EXPECT_FALSE(missing.Opened());
    EXPECT_FALSE(missing.ReadLine().has_value());
    ScriptLineReader unnamed{QString()};
    EXPECT_FALSE(unnamed.Opened());
}

TEST(ScriptBusy, OneAtATimeAndReleasedAtTheEndOfTheScope) {
    // Only the first guard takes the flag; the inner one, made while it is held, takes nothing.
    // Leaving the scope therefore frees the flag once, and OnChange sees exactly true then false.
    ScriptBusy busy;
    std::vector<bool> changes;
    busy.OnChange = [&](bool state) { changes.push_back(state); };
    {
        ScriptBusyGuard outer(busy);
        EXPECT_TRUE(outer.Taken());
        EXPECT_TRUE(busy.Busy());
        ScriptBusyGuard inner(busy);
        EXPECT_FALSE(inner.Taken());
    }
    EXPECT_FALSE(busy.Busy());
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

class RecentFilesTest : public ::testing::Test {
protected:
    QString Ini() const { return dir_.filePath(QStringLiteral("fpinit.ini")); }
    QByteArray IniBytes() const {
        QFile file(Ini());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void Write(const QByteArray& bytes) const {
        QFile file(Ini());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    QTemporaryDir dir_;
};

TEST_F(RecentFilesTest, ReadsFiveKeysCutTo499Characters) {
    // File2 and File4 are absent and read as empty, and the 600-character File3 is cut to 499.
    // RecentFileItems counts only the three non-empty names.
    Write("[Files]\r\nFile1=a.txt\r\nFile3=" + QByteArray(600, 'p') + "\r\nFile5=e.txt\r\n");
    const RecentFileList files = ReadRecentFiles(Ini());
    EXPECT_EQ(files[0], "a.txt");
    EXPECT_EQ(files[1], "");
    EXPECT_EQ(files[2], QString(499, QLatin1Char('p')));
    EXPECT_EQ(files[4], "e.txt");
    EXPECT_EQ(RecentFileItems(files).size(), 3);
}

TEST_F(RecentFilesTest, ANewFileGoesFirstAndTheFifthDropsOut) {
    Write("[Files]\r\nFile1=a\r\nFile2=b\r\nFile3=c\r\nFile4=d\r\nFile5=e\r\n");
    // The new name goes first and the others shift down one place, so "e" drops out, and all five
    // keys are rewritten in order.
    const RecentFileChoice choice = ChooseRecentFile({"a", "b", "c", "d", "e"}, QStringLiteral("n"), Ini());
    EXPECT_TRUE(choice.Wrote);
    EXPECT_EQ(choice.Items, (QStringList{"n", "a", "b", "c", "d"}));
    EXPECT_EQ(choice.Selected, 0);
    EXPECT_EQ(IniBytes(), QByteArray("[Files]\r\nFile1=n\r\nFile2=a\r\nFile3=b\r\nFile4=c\r\nFile5=d\r\n"));
}

TEST_F(RecentFilesTest, AShortListWritesEmptyKeysToo) {
    // "A" is new even though "a" is listed, so names are compared with case. All five keys are
    // written, the unused ones empty.
    const RecentFileChoice choice = ChooseRecentFile({"a"}, QStringLiteral("A"), Ini());
    EXPECT_EQ(choice.Items, (QStringList{"A", "a"}));
    EXPECT_EQ(IniBytes(), QByteArray("[Files]\r\nFile1=A\r\nFile2=a\r\nFile3=\r\nFile4=\r\nFile5=\r\n"));
}

TEST_F(RecentFilesTest, AKnownFileSelectsItsLastCopyAndWritesNothing) {
    // A listed name selects its last copy (index 2 of "a", "b", "a"), the list is unchanged and
    // the settings file is not even created.
    const RecentFileChoice choice = ChooseRecentFile({"a", "b", "a"}, QStringLiteral("a"), Ini());
    EXPECT_FALSE(choice.Wrote);
    EXPECT_EQ(choice.Selected, 2);
    EXPECT_EQ(choice.Items, (QStringList{"a", "b", "a"}));
    EXPECT_FALSE(QFile::exists(Ini()));
}

}  // namespace
