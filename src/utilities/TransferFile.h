#pragma once
#include <QFile>
#include <QString>

// A file that a transfer from the registrar fills: written as "<name>.part" beside the chosen name and renamed
// to it only when the transfer completes, so the chosen name never holds a partial file and an existing file is
// replaced only by a whole one.
class TransferFile {
public:
    explicit TransferFile(QString fileName);
    ~TransferFile();
    TransferFile(const TransferFile&) = delete;
    TransferFile& operator=(const TransferFile&) = delete;

    bool Open();
    QIODevice& Device() { return part_; }
    QString OpenFailure() const;
    QString WriteFailure() const;
    // Closes and removes the part file: the transfer ended before it had anything to keep.
    void Discard();
    // Closes the part file. A completed transfer renames it to the chosen name and returns `message`; any other
    // end keeps it and returns `message` followed by a line naming the part file and its size.
    QString Finish(bool completed, const QString& message);

private:
    QString fileName_;
    QFile part_;
};
