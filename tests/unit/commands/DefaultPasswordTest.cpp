// The default access password comes from the settings file, with the built-in value only as its default.
#include "device/Settings.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace {

class DefaultPasswordTest : public ::testing::Test {
protected:
    // SetUp points the settings file name at a file in a fresh temporary directory but writes
    // nothing there, so a test that never calls WriteSettings reads a missing file.
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        path_ = dir_.filePath(QStringLiteral("fpinit.ini"));
        SetSettingsFileName(path_);
    }
    // Clearing the name leaves later tests in the same process with no settings file known.
    void TearDown() override { SetSettingsFileName(QString()); }

    // The file is truncated before each write, so a second call replaces the whole file rather
    // than appending to it; ReadAfreshAtEveryCall depends on this.
    void WriteSettings(const QByteArray& bytes) {
        QFile file(path_);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    QTemporaryDir dir_;
    QString path_;
};

TEST_F(DefaultPasswordTest, RemembersTheSettingsFileName) {
    EXPECT_EQ(SettingsFileName(), path_);
}

TEST_F(DefaultPasswordTest, ReadsThePasswordKeyOfCommunication) {
    WriteSettings("[CountryMode]\r\nCountry code=0\r\n[Communication]\r\nAddress=10.0.0.5\r\nPassword=135790\r\n");
    EXPECT_EQ(DefaultPassword(), QStringLiteral("135790"));
}

TEST_F(DefaultPasswordTest, BuiltInValueWhenTheKeyIsMissing) {
    // This Password key sits under [Other], not [Communication], so it must be ignored and the
    // built-in value returned.
    WriteSettings("[Communication]\r\nAddress=10.0.0.5\r\n[Other]\r\nPassword=999999\r\n");
    EXPECT_EQ(DefaultPassword(), QStringLiteral("482917"));
}

TEST_F(DefaultPasswordTest, BuiltInValueWhenTheFileIsMissing) {
    EXPECT_EQ(DefaultPassword(), QStringLiteral("482917"));
}

TEST_F(DefaultPasswordTest, BuiltInValueBeforeAnySettingsFileIsKnown) {
    SetSettingsFileName(QString());
    EXPECT_EQ(DefaultPassword(), QStringLiteral("482917"));
}

TEST_F(DefaultPasswordTest, ReadAfreshAtEveryCall) {
    WriteSettings("[Communication]\r\nPassword=111111\r\n");
    EXPECT_EQ(DefaultPassword(), QStringLiteral("111111"));
    WriteSettings("[Communication]\r\nPassword=222222\r\n");
    EXPECT_EQ(DefaultPassword(), QStringLiteral("222222"));
}

TEST_F(DefaultPasswordTest, LongValueIsCutToNineteenCharacters) {
    // A 25-character value comes back as its first 19 characters.
    WriteSettings("[Communication]\r\nPassword=1234567890123456789012345\r\n");
    EXPECT_EQ(DefaultPassword(), QStringLiteral("1234567890123456789"));
}

TEST_F(DefaultPasswordTest, ValueIsCodePage1251) {
    WriteSettings("[Communication]\r\nPassword=\xEF\xE0\xF0\xEE\xEB\xFC\r\n");  // "пароль"
    EXPECT_EQ(DefaultPassword(), QStringLiteral("пароль"));
}

}  // namespace
