// The article file reader: lines of code page 1251 text.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "sales/ArticleFile.h"

namespace {

// One table row: a name for the failure trace, the raw file bytes, and the lines that ArticleLines
// must give for them.
struct LinesCase {
    const char* Name;
    QByteArray Bytes;
    QStringList Lines;
};

// A line ends only at CR LF or at a lone LF, so a CR with no LF after it stays in the text. A last
// line with no end still counts. Empty input gives no lines, while "\r\n" alone gives one empty
// line.
TEST(ArticleFile, LinesEndInCrLfOrLfAndEmptyLinesStay) {
    const std::vector<LinesCase> cases = {
        {"empty", "", {}},
        {"one line without end", "1;A;", {"1;A;"}},
        {"CR LF", "1;A;\r\n2;B;\r\n", {"1;A;", "2;B;"}},
        {"LF", "1;A;\n2;B;\n", {"1;A;", "2;B;"}},
        {"mixed", "1;A;\r\n2;B;\n3;C;", {"1;A;", "2;B;", "3;C;"}},
        {"empty middle", "1;A;\n\n2;B;\n", {"1;A;", "", "2;B;"}},
        {"only a line end", "\r\n", {""}},
        {"two line ends", "\n\n", {"", ""}},
        {"lone CR stays", "a\rb\r\n", {"a\rb"}},
        {"CR at the end without LF", "a\r", {"a\r"}},
        {"code page 1251", "25;\xd5\xeb\xe5\xe1;\r\n", {QStringLiteral("25;Хлеб;")}},
    };
    for (const LinesCase& c : cases) {
        // All cases share one EXPECT, so this names the case that failed.
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(ArticleLines(c.Bytes), c.Lines);
    }
    // A NUL or a byte the code page leaves unassigned is still one character of its line.
    EXPECT_EQ(ArticleLines(QByteArray("\x98\x00x", 3)).value(0).size(), 3);
}

// A real file in a temporary folder checks the reading path as well as the splitting. A missing
// file and a folder each give a false result with a non-empty error text.
TEST(ArticleFile, ReadsAFileAndRefusesWhatCannotBeRead) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("a.art"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("1;A;\r\n\r\n");
    file.close();
    QString error;
    EXPECT_EQ(ReadArticleFile(path, error), (QStringList{"1;A;", ""}));

    EXPECT_FALSE(ReadArticleFile(dir.filePath(QStringLiteral("missing.art")), error));
    EXPECT_FALSE(error.isEmpty());
    // Cleared so the folder case must set its own error text.
    error.clear();
    EXPECT_FALSE(ReadArticleFile(dir.path(), error));  // a folder
    EXPECT_FALSE(error.isEmpty());
}

// With no separator the whole line is the code, and a leading separator gives an empty code.
TEST(ArticleFile, TheCodeIsTheTextBeforeTheFirstSeparator) {
    EXPECT_EQ(ArticleCodeText(QStringLiteral("25;Хлеб;12.50;1;1;")), QStringLiteral("25"));
    EXPECT_EQ(ArticleCodeText(QStringLiteral("abc")), QStringLiteral("abc"));
    EXPECT_EQ(ArticleCodeText(QStringLiteral(";x;")), QString());
}

}  // namespace
