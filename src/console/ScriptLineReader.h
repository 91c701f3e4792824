#pragma once
#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>

class QIODevice;
class QFile;

// Reads a script as the runner and its resume and step do: one read takes a line through its line feed, but at
// most 299 bytes, so a longer line comes as several; CR LF counts as LF. The bytes are code page 1251 and come
// back as read (the caller cuts the trailing control bytes).
class ScriptLineReader {
public:
    inline static constexpr int MaxReadBytes = 299;

    // Reads from a device that is open for reading (a file or a buffer); not owned.
    explicit ScriptLineReader(QIODevice& device);
    // Opens the file for reading; Opened() tells whether that worked. The file is closed with the reader.
    explicit ScriptLineReader(const QString& fileName);
    ~ScriptLineReader();
    ScriptLineReader(const ScriptLineReader&) = delete;
    ScriptLineReader& operator=(const ScriptLineReader&) = delete;

    bool Opened() const { return device_ != nullptr; }
    // The next read, or nothing at the end of the file (a last line without a line feed is still a read).
    std::optional<QByteArray> ReadLine();

private:
    std::unique_ptr<QFile> file_;
    QIODevice* device_ = nullptr;
};
