#pragma once
#include <QTranslator>

// Loads Qt's own Russian texts (file dialogs, message-box buttons, context menus) into translator and installs
// it in the application, whatever the system locale: the program speaks Russian. Returns false, and installs
// nothing, when the translation files are not there; the standard texts then stay English.
bool InstallQtTranslations(QTranslator& translator);
