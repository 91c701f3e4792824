/*
 * Writes test files with truncation. WriteIni writes the settings file and uses ASSERT, so a
 * failed open or short write returns from WriteIni with a fatal failure. WriteFile uses EXPECT and
 * always returns the path.
 */
#include "gui/sales/SalesLinkFixture.h"

#include <QFile>

void SalesLinkTest::WriteIni(const QByteArray& bytes) const {
    QFile file(IniPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QString SalesLinkTest::WriteFile(const QString& name, const QByteArray& bytes) const {
    const QString path = FilePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    EXPECT_EQ(file.write(bytes), bytes.size());
    return path;
}
