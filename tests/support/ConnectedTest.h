#pragma once
#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "device/Exchange.h"
#include "device/Settings.h"
#include "fakedevice/FakeRegistrar.h"
#include "support/GuiTest.h"

// Fixture of the task-window tests: the main window's socket connected to a fake registrar (handshake done),
// a settings file and a working directory of the test's own, the link's waits shortened so that a silent
// registrar costs a fraction of a second, and LastReply emptied.
class ConnectedTest : public GuiTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // The fake's options before SetUp connects (override to change the model and the like).
    virtual fakedevice::FakeOptions Options() const { return {}; }

    QString FilePath(const QString& name) const { return workDir.filePath(name); }

    QTemporaryDir workDir;
    std::unique_ptr<fakedevice::FakeRegistrar> fake;

private:
    QString previousDir_;
    LinkTimings savedTimings_;
};
