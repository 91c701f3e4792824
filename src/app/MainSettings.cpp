/*
 * Finds, checks or creates the settings file at start-up, and turns the outcome into a message for
 * the user. It also reads the activation and connection settings and writes back the connection
 * edits. OpenOrCreateSettingsFile must run first: its result feeds SettingsFileMessage, and the
 * readers fall back to their defaults on any key they do not find. A few helpers decide whether an
 * address was cut by the read buffer and whether a device identifier is acceptable.
 */
#include "app/MainSettings.h"

#include "platform/FileAccess.h"
#include "platform/IniFile.h"
#include "platform/Numbers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <utility>

QString SettingsFilePath(const QString& workingDirectory) {
    return QDir(workingDirectory).filePath(QString::fromLatin1(SettingsFileBaseName));
}

// Returns empty on success, otherwise a text saying why. The && chain stops at the first write
// that fails.
QString CreateDefaultSettingsFile(const QString& iniFileName) {
    if (QString problem = ProblemCreatingFile(iniFileName); !problem.isEmpty()) return problem;
    const bool written = WritePrivateProfileString("CountryMode", "Country code", "0", iniFileName) &&
                         WritePrivateProfileString("Fiscal Printer", "ExtendedTax", "1", iniFileName) &&
                         WritePrivateProfileString("LogFile", "Log", "0", iniFileName) &&
                         WritePrivateProfileString("LogFile", "LogName", "kastor.log", iniFileName);
    if (written) return {};
    // The file is the one just made here, empty or half written: taking it away leaves things as they were.
    QFile::remove(iniFileName);
    return QStringLiteral("значения по умолчанию не записались");
}

// An existing file is only checked and never rewritten. A file is created only when none exists.
SettingsFileStart OpenOrCreateSettingsFile(const QString& iniFileName) {
    using Outcome = SettingsFileStart::Outcome;
    if (QFileInfo(iniFileName).exists()) {
        QString problem = SettingsFileProblem(iniFileName);
        if (problem.isEmpty()) return {Outcome::Found, {}};
        return {Outcome::Unreadable, std::move(problem)};
    }
    QString problem = CreateDefaultSettingsFile(iniFileName);
    if (problem.isEmpty()) return {Outcome::Created, {}};
    return {Outcome::NotCreated, std::move(problem)};
}

// Found gives an empty message. The other three outcomes name the file with the platform's path
// separators, and two of them add the reason.
QString SettingsFileMessage(const SettingsFileStart& start, const QString& iniFileName) {
    const QString path = QDir::toNativeSeparators(iniFileName);
    switch (start.What) {
        case SettingsFileStart::Outcome::Found:
            return {};
        case SettingsFileStart::Outcome::Created:
            return QStringLiteral("Файл fpinit.ini отсутствует.\n Создание файла!");
        case SettingsFileStart::Outcome::Unreadable:
            return QStringLiteral(
                       "Файл настроек \"%1\" прочитать не удалось: %2.\n"
                       "Программа работает с настройками по умолчанию, файл остаётся как есть.")
                .arg(path, start.Reason);
        case SettingsFileStart::Outcome::NotCreated:
            return QStringLiteral(
                       "Файл настроек \"%1\" отсутствует, и создать его не удалось: %2.\n"
                       "Программа работает с настройками по умолчанию.")
                .arg(path, start.Reason);
    }
    // Reached only if What holds a value outside the four outcomes.
    return {};
}

ActivationSettings ReadActivationSettings(const QString& iniFileName) {
    ActivationSettings s;
    s.HeadFootPar = GetPrivateProfileInt("Fiscal Printer", "HeadFootPar", 0, iniFileName);
    s.Address = GetPrivateProfileString("Communication", "Address", "", AddressBufferSize, iniFileName);
    // Only ASCII letters are raised to upper case. UseIdDev holds only when the leading number of
    // the text is 1, so the default "0" means false.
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
    // LogName is read only while logging is on. Otherwise it keeps its default-constructed value.
    if (s.Log != 0)
        s.LogName = GetPrivateProfileString("LogFile", "LogName", "Kastor.log", LogNameBufferSize, iniFileName);
    return s;
}

void SaveConnectionEdits(const QString& iniFileName, const QString& address, const QString& idDev) {
    WritePrivateProfileString("Communication", "Address", address, iniFileName);
    WritePrivateProfileString("Communication", "IDDEV", idDev, iniFileName);
}

// A saved address of exactly AddressBufferSize - 1 characters is as long as the buffered read can
// return, so it may have been cut. If the current address is longer and starts with it, the
// current one is kept; otherwise the saved one is.
QString AddressAfterActivation(const QString& saved, const QString& current) {
    const qsizetype cut = AddressBufferSize - 1;
    if (saved.size() == cut && current.size() > cut && current.startsWith(saved)) return current;
    return saved;
}

// Letters outside a to z, Cyrillic ones included, are left as they are.
QString AsciiUpper(const QString& text) {
    QString upper = text;
    for (QChar& c : upper)
        if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - u'a' + u'A');
    return upper;
}

// Valid only with exactly nine characters that convert to a number of at least 1: "000000001"
// passes, "000000000" fails, and text that does not convert gives false.
bool IsValidIdDev(const QString& text) {
    if (text.size() != 9) return false;
    try {
        return StrToInt64(text) >= 1;
    } catch (const EConvertError&) {
        return false;
    }
}
