/*
 * Keeps the monitor's five most recent script paths in the settings file's Files section.
 * ReadRecentFiles loads the keys, RecentFileItems drops the empty ones for the list, and
 * ChooseRecentFile either reselects a known path or puts a new one first and rewrites all five
 * keys.
 */
#include "console/RecentFiles.h"

#include "platform/IniFile.h"

namespace {
const QString Section = QStringLiteral("Files");

QString KeyOf(int index) {
    return QStringLiteral("File%1").arg(index + 1);
}
}  // namespace

RecentFileList ReadRecentFiles(const QString& settingsFile) {
    RecentFileList files;
    for (int i = 0; i < RecentFileCount; ++i)
        files[size_t(i)] = GetPrivateProfileString(Section, KeyOf(i), QString(), RecentFileBufferSize, settingsFile);
    return files;
}

QStringList RecentFileItems(const RecentFileList& files) {
    QStringList items;
    for (const QString& file : files)
        if (!file.isEmpty()) items.append(file);
    return items;
}

RecentFileChoice ChooseRecentFile(const QStringList& items, const QString& path, const QString& settingsFile) {
    RecentFileList entries;
    for (int i = 0; i < RecentFileCount && i < items.size(); ++i)
        entries[size_t(i)] = items[i];

    RecentFileChoice choice;
    int known = -1;
    // Only whether a match was found is used here; the selection takes the last copy in the items.
    for (int i = 0; i < RecentFileCount; ++i)
        if (entries[size_t(i)] == path) known = i;
    if (known >= 0) {
        choice.Items = items;
        choice.Selected = int(items.lastIndexOf(path));
        return choice;
    }

    // Each entry shifts down one key, so items A, B, C give File1 as the new path, File2 to File4
    // as A, B, C, and File5 empty.
    bool written = WritePrivateProfileString(Section, KeyOf(0), path, settingsFile);
    for (int i = 1; i < RecentFileCount; ++i)
        written = WritePrivateProfileString(Section, KeyOf(i), entries[size_t(i - 1)], settingsFile) && written;
    choice.Wrote = true;
    choice.WriteFailed = !written;
    choice.Items.append(path);
    for (int i = 0; i < RecentFileCount - 1; ++i)
        if (!entries[size_t(i)].isEmpty()) choice.Items.append(entries[size_t(i)]);
    choice.Selected = 0;
    return choice;
}
