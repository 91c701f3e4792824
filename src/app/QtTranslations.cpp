/*
 * Loads Qt's Russian base translation from a directory and installs it application-wide.
 */
#include "app/QtTranslations.h"

#include <QCoreApplication>

bool InstallQtTranslations(QTranslator& translator, const QString& dir) {
    if (!translator.load(QStringLiteral("qtbase_ru"), dir)) return false;
    return QCoreApplication::installTranslator(&translator);
}
