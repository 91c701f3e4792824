#pragma once
#include <QByteArray>
#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <vector>

#include "app/Unit1.h"
#include "device/Exchange.h"
#include "support/GuiTest.h"
#include "ui/TColor.h"

// Every window of the program, created afresh for each test in a temporary working directory, with the link's
// waits shortened.
class MainWindowTest : public GuiTest {
protected:
    void SetUp() override;
    void TearDown() override;

    QString IniPath() const { return workDir.filePath(QStringLiteral("fpinit.ini")); }
    void WriteIni(const QByteArray& bytes) const;
    QByteArray ReadIni() const;
    // A settings file with the Communication section given (CRLF lines), then the main window shown.
    void ShowMainWindowWith(const QByteArray& communication);

    QTemporaryDir workDir;

private:
    QString previousDir_;
    LinkTimings savedTimings_;
    int savedConnectTimeout_ = 0;
};

// The two lamps at one moment.
struct Lamps {
    TColor Registrar;
    TColor Socket;
    friend bool operator==(const Lamps&, const Lamps&) = default;
};
void PrintTo(const Lamps& lamps, std::ostream* out);
Lamps LampsOf(const TForm1& form);

// Shows or hides a form as the program does, without the handlers it runs then: for checks of its layout.
void ShowQuietly(TForm& form);
void HideQuietly(TForm& form);
