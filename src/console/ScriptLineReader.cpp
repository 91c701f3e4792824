/*
 * Reads script lines byte by byte from a borrowed device or an owned file, turns CR LF into LF,
 * and cuts at MaxReadBytes.
 */
#include "console/ScriptLineReader.h"

#include <QFile>

// Out of line, where QFile is complete: the file member's deleter needs it.
ScriptLineReader::ScriptLineReader(QIODevice& device) : device_(&device) {}

ScriptLineReader::ScriptLineReader(const QString& fileName) : file_(std::make_unique<QFile>(fileName)) {
    // An empty name or a failed open leaves the device null, so every read returns nothing.
    if (!fileName.isEmpty() && file_->open(QIODevice::ReadOnly)) device_ = file_.get();
}

ScriptLineReader::~ScriptLineReader() = default;

std::optional<QByteArray> ScriptLineReader::ReadLine() {
    if (device_ == nullptr) return std::nullopt;
    QByteArray line;
    char c = 0;
    bool readAny = false;
    while (line.size() < MaxReadBytes && device_->getChar(&c)) {
        readAny = true;
        if (c == '\r') {
            char next = 0;
            // A lone CR stays a CR and does not end the line; only a CR followed by LF is read as
            // one LF.
            if (device_->peek(&next, 1) == 1 && next == '\n') {
                device_->getChar(&next);
                c = '\n';
            }
        }
        line.append(c);
        if (c == '\n') break;
    }
    if (!readAny) return std::nullopt;
    return line;
}
