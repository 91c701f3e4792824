#pragma once
#include <QString>
#include <utility>

class TEdit;

// The reports that the registrar prints inside a non-fiscal document (60h, the report, 65h). The document
// commands go with the default password, the report command with the window's; each reply goes into
// LastReply and its error code into the window's error edit, and a failure shows "<title>:\n  " with the
// error text.
class FramedReport {
public:
    FramedReport(TEdit& errorEdit, QString title) : errorEdit_(errorEdit), title_(std::move(title)) {}

    // 60h. false when it failed: nothing else may follow.
    bool Open();
    // Judges the report command's reply (already in LastReply) under the title, or under a title of its own.
    bool Judge();
    bool Judge(const QString& title);
    // After a report the registrar refused, 65h still closes the document; after one it never answered, the
    // link is gone and 65h would only wait out the same silence again.
    static bool LinkAnswered();
    // 65h.
    bool Close();

private:
    TEdit& errorEdit_;
    QString title_;
};
