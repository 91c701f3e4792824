#pragma once
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "device/Exchange.h"
#include "fakedevice/FakeRegistrar.h"
#include "support/GuiTest.h"

// Every window of the program, created afresh for each test, connected to a fake registrar through the main
// window's socket, with the link's waits shortened and a settings file of the test's own.
class SalesLinkTest : public GuiTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The requests that arrived since the test started (or since fake->ClearRecord()), as code and text.
    std::vector<fakedevice::Request> Requests() const;
    QString IniPath() const { return dir.filePath(QStringLiteral("fpinit.ini")); }
    void WriteIni(const QByteArray& bytes) const;
    // A file of the test's directory with these bytes; its full name.
    QString WriteFile(const QString& name, const QByteArray& bytes) const;

    QTemporaryDir dir;
    std::unique_ptr<fakedevice::FakeRegistrar> fake;

private:
    LinkTimings savedTimings_;
};
