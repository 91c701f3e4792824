#pragma once
#include <QString>

// The keys of fpinit.ini that the main window reads and writes. Every call goes to the file itself; nothing is
// kept in memory between calls, so edits of the file take effect at the next activation or connection attempt.

// Buffer sizes of the text reads: a value is cut to the size minus one character.
inline constexpr int AddressBufferSize = 30;
inline constexpr int IdDevBufferSize = 10;
inline constexpr int UseIdDevBufferSize = 10;
inline constexpr int PriorityBufferSize = 20;
inline constexpr int LogNameBufferSize = 300;
// "Terminal" names the card terminal's serial device, a path such as /dev/ttyUSB0 or /dev/serial/by-id/...
inline constexpr int TerminalBufferSize = 256;

inline constexpr char SettingsFileBaseName[] = "fpinit.ini";

// The settings file of the working directory.
QString SettingsFilePath(const QString& workingDirectory);

// Creates the file and writes the four values a new file holds, in their order. Never replaces a file that is
// already there; a file it made but could not fill is taken away again. Empty when done, else why not, in the
// program's words.
QString CreateDefaultSettingsFile(const QString& iniFileName);

// What an activation found of the settings file. Whatever it found, an existing file is never replaced by
// defaults: the reads of a file that cannot be read give their defaults, and the file stays as it is.
struct SettingsFileStart {
    enum class Outcome { Found, Created, Unreadable, NotCreated };
    Outcome What = Outcome::Found;
    QString Reason;  // Unreadable, NotCreated: why
};
// Finds the settings file, or creates it with the values of a new file when nothing of its name exists.
SettingsFileStart OpenOrCreateSettingsFile(const QString& iniFileName);

// The message an activation shows for what it found; empty when there is nothing to say.
QString SettingsFileMessage(const SettingsFileStart& start, const QString& iniFileName);

// What each activation of the main window reads.
struct ActivationSettings {
    int HeadFootPar = 0;
    QString Address;
    QString IdDev;  // upper-cased (ASCII letters)
    bool UseIdDev = false;
    QString Terminal;  // the card terminal's port; empty when absent
};
ActivationSettings ReadActivationSettings(const QString& iniFileName);

// What each connection attempt reads.
struct ConnectionSettings {
    QString AccessLevel;
    QString ElJournal;
    int Log = 0;
    QString LogName;  // read only when Log is not 0
};
ConnectionSettings ReadConnectionSettings(const QString& iniFileName);

// The close button saves both connection edits as they stand.
void SaveConnectionEdits(const QString& iniFileName, const QString& address, const QString& idDev);

// The address the host edit shows after an activation. A saved name longer than the buffer comes back cut;
// when the edit already holds the whole name that the cut one begins, the edit keeps it, so a long DNS name
// is not lost by opening a task window.
QString AddressAfterActivation(const QString& saved, const QString& current);

// Upper-cases the ASCII letters only.
QString AsciiUpper(const QString& text);

// An ID_DEV is exactly nine characters that convert to a whole number of at least 1.
bool IsValidIdDev(const QString& text);
