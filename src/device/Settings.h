#pragma once
#include <QString>

// Where the program's settings file is, and the settings that the device link reads from it.

// The full path of the settings file. The main window sets it at each of its activations.
void SetSettingsFileName(const QString& path);
QString SettingsFileName();

// The access password that commands carry when no password edit supplies one: "Communication"/"Password" of
// the settings file, "482917" when the key (or the file) is missing. Read afresh at every call, so an edit of
// the file takes effect without a restart.
QString DefaultPassword();
