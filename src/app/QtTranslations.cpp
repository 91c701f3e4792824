#include "app/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>

bool InstallQtTranslations(QTranslator& translator) {
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!translator.load(QStringLiteral("qtbase_ru"), dir)) return false;
    return QCoreApplication::installTranslator(&translator);
}
