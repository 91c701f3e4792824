/*
 * Keeps the settings file path in a function-local static set by SetSettingsFileName, and reads
 * the default password from that file on each call.
 */
#include "device/Settings.h"

#include "platform/IniFile.h"

namespace {
// A function-local static, so the name exists before anyone sets it.
QString& StoredSettingsFileName() {
    static QString name;
    return name;
}
}  // namespace

void SetSettingsFileName(const QString& path) {
    StoredSettingsFileName() = path;
}

QString SettingsFileName() {
    return StoredSettingsFileName();
}

QString DefaultPassword() {
    return GetPrivateProfileString(QStringLiteral("Communication"), QStringLiteral("Password"),
                                   QStringLiteral("482917"), 20, SettingsFileName());
}
