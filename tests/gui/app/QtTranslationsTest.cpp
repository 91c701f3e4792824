// Qt's own dialogs speak the program's language.
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>

#include "app/QtTranslations.h"

namespace {

// Looked up at call time, so the result depends on which translators are installed at that moment.
QString Cancel() {
    return QCoreApplication::translate("QPlatformTheme", "Cancel");
}

TEST(QtTranslations, StandardButtonsAndFileDialogsAreRussian) {
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // Skips the test when the system has no Russian Qt catalogue, instead of failing it.
    if (!QFile::exists(dir + QStringLiteral("/qtbase_ru.qm")))
        GTEST_SKIP() << "Qt's Russian translations are not installed (qt6-translations-l10n)";
    QTranslator translator;
    ASSERT_TRUE(InstallQtTranslations(translator));
    EXPECT_EQ(Cancel(), "Отмена");
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(box.button(QMessageBox::Yes)->text(), "&Да");
    EXPECT_EQ(box.button(QMessageBox::No)->text(), "&Нет");
    EXPECT_NE(QCoreApplication::translate("QFileDialog", "Look in:"), "Look in:");
    // Removed at the end so later tests get untranslated English strings again.
    QCoreApplication::removeTranslator(&translator);
}

TEST(QtTranslations, AMissingTranslationIsNoError) {
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    QTranslator translator;
    EXPECT_FALSE(InstallQtTranslations(translator, empty.path()));
    // Depends on the previous test having removed its translator. Otherwise Cancel would still be
    // translated.
    EXPECT_EQ(Cancel(), "Cancel");
}

}  // namespace
