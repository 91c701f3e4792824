#pragma once
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <vector>

#include "device/Exchange.h"
#include "device/Settings.h"
#include "fakedevice/FakeRegistrar.h"
#include "support/GuiTest.h"
#include "ui/TForm.h"

// Fixture of the task-window tests: every window of the program (created afresh for each test), the main
// window's socket connected to a fake registrar (handshake done), a settings file and a working directory of
// the test's own, the link's waits shortened so that a silent registrar costs a fraction of a second, and
// LastReply emptied.
class ConnectedTest : public GuiTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // The fake's options before SetUp connects (override to change the model and the like).
    virtual fakedevice::FakeOptions Options() const { return {}; }
    // Closes the link and connects anew to a fresh fake registrar with these options; LastReply emptied.
    void Connect(const fakedevice::FakeOptions& options);

    QString FilePath(const QString& name) const { return workDir.filePath(name); }
    QString IniPath() const { return FilePath(QStringLiteral("fpinit.ini")); }

    // The engineer's action reaches the program while the registrar handles request n (counted from now on,
    // the record cleared): queued onto the GUI thread, as a click or the close box would be, so long work meets it at
    // its next round of events.
    void OnRequest(int n, std::function<void()> action);
    // Opens the form as the menu does (modally), runs the action while it is shown, forgets the request hook and
    // expects the form closed afterwards.
    void ShowModalAnd(TForm& form, const std::function<void()>& action);

    // The requests the registrar received since the test started (or since fake->ClearRecord()), in order.
    std::vector<fakedevice::Request> Sent() const;
    // Their codes, in order.
    std::vector<int> Codes() const;
    // Those of them with this code.
    std::vector<fakedevice::Request> RequestsWith(int code) const;

    QTemporaryDir workDir;
    std::unique_ptr<fakedevice::FakeRegistrar> fake;

private:
    QString previousDir_;
    LinkTimings savedTimings_;
};
