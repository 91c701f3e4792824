#include "app/MainSettings.h"

#include "platform/IniFile.h"
#include "platform/Numbers.h"

#include <QDir>
#include <QFile>

QString SettingsFilePath(const QString& workingDirectory) {
    return QDir(workingDirectory).filePath(QString::fromLatin1(SettingsFileBaseName));
}

void CreateDefaultSettingsFile(const QString& iniFileName) {
    {
        QFile file(iniFileName);
        (void)file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    }
    WritePrivateProfileString("CountryMode", "Country code", "0", iniFileName);
    WritePrivateProfileString("Fiscal Printer", "ExtendedTax", "1", iniFileName);
    WritePrivateProfileString("LogFile", "Log", "0", iniFileName);
    WritePrivateProfileString("LogFile", "LogName", "kastor.log", iniFileName);
}

ActivationSettings ReadActivationSettings(const QString& iniFileName) {
    ActivationSettings s;
    s.HeadFootPar = GetPrivateProfileInt("Fiscal Printer", "HeadFootPar", 0, iniFileName);
    s.Address = GetPrivateProfileString("Communication", "Address", "", AddressBufferSize, iniFileName);
    s.IdDev = AsciiUpper(GetPrivateProfileString("Communication", "IDDEV", "", IdDevBufferSize, iniFileName));
    const QString useIdDev = GetPrivateProfileString("Communication", "UseIDdef", "0", UseIdDevBufferSize, iniFileName);
    s.UseIdDev = LeadingDecimal(useIdDev) == 1;
    s.Terminal = GetPrivateProfileString("Communication", "Terminal", "", TerminalBufferSize, iniFileName);
    return s;
}

ConnectionSettings ReadConnectionSettings(const QString& iniFileName) {
    ConnectionSettings s;
    s.AccessLevel = GetPrivateProfileString("Priority", "Level", "medium", PriorityBufferSize, iniFileName);
    s.ElJournal = GetPrivateProfileString("Priority", "ElJournal", "", PriorityBufferSize, iniFileName);
    s.Log = GetPrivateProfileInt("LogFile", "Log", 0, iniFileName);
    if (s.Log != 0)
        s.LogName = GetPrivateProfileString("LogFile", "LogName", "Kastor.log", LogNameBufferSize, iniFileName);
    return s;
}

void SaveConnectionEdits(const QString& iniFileName, const QString& address, const QString& idDev) {
    WritePrivateProfileString("Communication", "Address", address, iniFileName);
    WritePrivateProfileString("Communication", "IDDEV", idDev, iniFileName);
}

QString AddressAfterActivation(const QString& saved, const QString& current) {
    const qsizetype cut = AddressBufferSize - 1;
    if (saved.size() == cut && current.size() > cut && current.startsWith(saved)) return current;
    return saved;
}

QString AsciiUpper(const QString& text) {
    QString upper = text;
    for (QChar& c : upper)
        if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - u'a' + u'A');
    return upper;
}

bool IsValidIdDev(const QString& text) {
    if (text.size() != 9) return false;
    try {
        return StrToInt64(text) >= 1;
    } catch (const EConvertError&) {
        return false;
    }
}
