#pragma once
// The consoles against a fake registrar reached through the main window's socket, with the shared state and
// the settings file in a temporary folder.
#include <QFile>
#include <QKeyEvent>

#include "app/Unit1.h"
#include "console/Unit14.h"
#include "console/Unit28.h"
#include "console/Unit40.h"
#include "fakedevice/FakeFrames.h"
#include "fakedevice/FakeRegistrar.h"
#include "platform/Cp1251.h"
#include "state/Unit2.h"
#include "state/Unit5.h"
#include "support/ConnectedTest.h"

class ConsoleTest : public ConnectedTest {
protected:
    void SetUp() override {
        ConnectedTest::SetUp();
        Form2->IniFileName = Ini();
        Form2->StatusReadFlag = 0;
        ResetMonitor();
    }

    // The monitor as a fresh opening finds it: no lines, no list entries, boxes unticked, the default edits.
    static void ResetMonitor() {
        Form28->Memo1->Clear();
        Form28->Memo1->OnChange = nullptr;
        Form28->ListBox1->Clear();
        Form28->CheckBox1->SetChecked(false);
        Form28->CheckBox2->SetChecked(false);
        Form28->Edit2->SetText(QStringLiteral("482917"));
        Form28->Edit1->SetText(QString());
        Form28->Edit3->SetText(QString());
        Form28->Edit4->SetText(QStringLiteral("0"));
        Form28->Edit5->SetText(QString());
        Form28->Edit6->SetText(QString());
        Form28->ScriptFileName.clear();
        Form28->VariableCount = 0;
    }

    QString Ini() const { return IniPath(); }
    QByteArray IniBytes() const {
        QFile file(Ini());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void WriteIni(const QByteArray& bytes) const {
        QFile file(Ini());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    // A script file in the temporary folder (code page 1251 bytes as given).
    QString Script(const QByteArray& bytes, const QString& name = QStringLiteral("script.txt")) const {
        const QString path = FilePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }

    static void PressEnter(QWidget* widget) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QCoreApplication::sendEvent(widget, &press);
    }

    // The texts the monitor shows for the last request and its reply, built by the fake's own encoder.
    static QString FrameText(const QByteArray& frameFromSoh) { return FromCp1251(frameFromSoh.mid(1)); }
};
