#pragma once
#include <QByteArray>
#include <QString>
#include <vector>

#include "support/ConnectedTest.h"

// The sales windows connected to a fake registrar, with a settings file and files of the test's own.
class SalesLinkTest : public ConnectedTest {
protected:
    // The requests that arrived since the test started (or since fake->ClearRecord()), as code and text.
    std::vector<fakedevice::Request> Requests() const { return Sent(); }
    void WriteIni(const QByteArray& bytes) const;
    // A file of the test's directory with these bytes; its full name.
    QString WriteFile(const QString& name, const QByteArray& bytes) const;
};
