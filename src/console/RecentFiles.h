#pragma once
#include <QString>
#include <QStringList>
#include <array>

// The monitor's recent script files: keys "File1" (newest) to "File5" of section "Files" of the settings file.

inline constexpr int RecentFileCount = 5;
inline constexpr int RecentFileBufferSize = 500;  // each value is read cut to 499 characters
using RecentFileList = std::array<QString, RecentFileCount>;

RecentFileList ReadRecentFiles(const QString& settingsFile);

// The non-empty entries in the order File1 to File5: the items of the recent-file list.
QStringList RecentFileItems(const RecentFileList& files);

// What choosing a file does to the list whose items are given.
struct RecentFileChoice {
    QStringList Items;   // the list's items afterwards
    int Selected = -1;   // the item to select
    bool Wrote = false;  // whether the section was written (a file that was not in the list)
    bool WriteFailed = false;
};
// A path that is not among the items goes first, the others follow and the fifth drops out; the five keys are
// all written (empty ones too). A path that is there already selects its last copy and writes nothing.
RecentFileChoice ChooseRecentFile(const QStringList& items, const QString& path, const QString& settingsFile);
