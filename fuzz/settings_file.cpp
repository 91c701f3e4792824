// Arbitrary bytes as a settings file, then one key written into it: nothing crashes, a write that fails leaves the
// file as it was, every key the write did not name reads as before, and the written key reads back as written.
#include "FuzzSupport.h"
#include "platform/Cp1251.h"
#include "platform/IniFile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

using fuzz::Check;
using fuzz::InputBytes;

struct Name {
    QString Section;
    QString Key;
};

const QString Missing = QStringLiteral("\x01missing");
constexpr int Buffer = 100000;

QString Trimmed(QString text) {
    while (!text.isEmpty() && (text.front() == u' ' || text.front() == u'\t'))
        text.remove(0, 1);
    while (!text.isEmpty() && (text.back() == u' ' || text.back() == u'\t'))
        text.chop(1);
    return text;
}

// The section and key names the file seems to hold, as an engineer reading it would take them: the check below
// only needs names worth asking for, so a name read wrongly here merely reads as missing twice.
std::vector<Name> NamesIn(const QByteArray& bytes) {
    std::vector<Name> names;
    QString section;
    for (const QByteArray& raw : bytes.split('\n')) {
        const QString line = Trimmed(FromCp1251(raw.endsWith('\r') ? raw.chopped(1) : raw));
        if (line.startsWith(u'[')) {
            const qsizetype close = line.indexOf(u']');
            section = Trimmed(line.mid(1, close < 0 ? -1 : close - 1));
        } else if (const qsizetype equals = line.indexOf(u'='); equals >= 0 && names.size() < 24) {
            names.push_back({section, Trimmed(line.left(equals))});
        }
    }
    return names;
}

bool Same(const Name& a, const Name& b) {
    return a.Section.compare(b.Section, Qt::CaseInsensitive) == 0 && a.Key.compare(b.Key, Qt::CaseInsensitive) == 0;
}

QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // In memory where the system offers it: every write of the file is synced, which a disk makes slow.
    static QTemporaryDir dir(QFile::exists(QStringLiteral("/dev/shm"))
                                 ? QStringLiteral("/dev/shm/kastor-fuzz-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/kastor-fuzz-XXXXXX"));
    Check(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("fpinit.ini"));
    InputBytes input(data, size);
    const uint8_t shape = input.Next();
    const QString section = FromCp1251(input.Take(input.Next() % 16));
    const QString key = FromCp1251(input.Take(input.Next() % 16));
    const QString value = FromCp1251(input.Take(input.Next() % 64));
    const QByteArray original = input.Rest();
    {
        QFile file(path);
        Check(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        Check(file.write(original) == original.size());
    }

    std::vector<Name> names = NamesIn(original);
    names.push_back({QStringLiteral("Communication"), QStringLiteral("Password")});
    // The key written is one the file holds (replaced in place) or one of the input's own.
    Name written{section, key};
    if (shape % 2 == 0 && !names.empty()) {
        const Name& held = names[size_t(shape / 2) % names.size()];
        written = {held.Section, shape % 4 == 0 ? held.Key : key};
    }
    std::vector<QString> before;
    for (const Name& name : names)
        before.push_back(GetPrivateProfileString(name.Section, name.Key, Missing, Buffer, path));
    (void)GetPrivateProfileInt(written.Section, written.Key, -1, path);

    const bool ok = WritePrivateProfileString(written.Section, written.Key, value, path);
    if (!ok) {
        Check(FileBytes(path) == original);
        return 0;
    }
    for (size_t i = 0; i < names.size(); ++i)
        if (!Same(names[i], written))
            Check(GetPrivateProfileString(names[i].Section, names[i].Key, Missing, Buffer, path) == before[i]);
    // Blanks around a value and a pair of quotes are not part of it when it is read.
    const QString plain = Trimmed(value);
    const bool quoted =
        plain.size() >= 2 && (plain.front() == u'"' || plain.front() == u'\'') && plain.back() == plain.front();
    if (!quoted) Check(GetPrivateProfileString(written.Section, written.Key, Missing, Buffer, path) == plain);
    return 0;
}
