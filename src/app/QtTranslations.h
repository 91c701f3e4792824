#pragma once
#include <QLibraryInfo>
#include <QString>
#include <QTranslator>

// Loads Qt's own Russian texts (file dialogs, message-box buttons, context menus) from dir into translator and
// installs it in the application, whatever the system locale: the program speaks Russian. Returns false, and
// installs nothing, when the translation is not there; the standard texts then stay English.
bool InstallQtTranslations(QTranslator& translator,
                           const QString& dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath));
