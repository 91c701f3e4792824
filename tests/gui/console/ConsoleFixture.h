#pragma once
// The consoles against a fake registrar: the link's socket connected to it, the shared state and the settings
// file in a temporary folder.
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <memory>

#include "console/Unit14.h"
#include "console/Unit28.h"
#include "console/Unit40.h"
#include "device/Exchange.h"
#include "device/Handshake.h"
#include "device/Settings.h"
#include "fakedevice/FakeFrames.h"
#include "fakedevice/FakeRegistrar.h"
#include "platform/Cp1251.h"
#include "platform/Socket.h"
#include "state/Unit2.h"
#include "state/Unit5.h"
#include "support/GuiTest.h"

class ConsoleTest : public GuiTest {
protected:
    static void SetUpTestSuite() {
        if (Form2 != nullptr) return;
        Application->CreateForm(Form2);
        Application->CreateForm(Form5);
        Application->CreateForm(Form14);
        Application->CreateForm(Form28);
        Application->CreateForm(Form40);
    }

    void SetUp() override {
        GuiTest::SetUp();
        ASSERT_TRUE(dir_.isValid());
        SetSettingsFileName(Ini());
        Form2->IniFileName = Ini();
        Form2->LastReply = nullptr;
        Form2->StatusReadFlag = 0;
        savedTimings_ = Timings();
        Timings().WaitSliceMs = 100;
        Timings().WaitsPerSeries = 2;
        Timings().ReplySeries = 1;
        ResetDeviceLinkState();

        fake = std::make_unique<fakedevice::FakeRegistrar>();
        socket_.Host = fake->Host();
        socket_.Port = fake->Port();
        socket_.Open();
        SetDeviceLink({&socket_, [this] { return fake->Host(); }, [] { return QStringLiteral("123456789"); }});
        ASSERT_TRUE(IsReadyAnswer(RunIdDevHandshake(socket_, IdDevBytes(QStringLiteral("123456789")), 1).Answer));
        ResetMonitor();
    }

    void TearDown() override {
        SetDeviceLink({});
        socket_.Close();
        fake.reset();
        ResetDeviceLinkState();
        Timings() = savedTimings_;
        SetSettingsFileName(QString());
        GuiTest::TearDown();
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

    QString Ini() const { return dir_.filePath(QStringLiteral("fpinit.ini")); }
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
        const QString path = dir_.filePath(name);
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

    std::unique_ptr<fakedevice::FakeRegistrar> fake;
    QTemporaryDir dir_;

private:
    TClientSocket socket_;
    LinkTimings savedTimings_;
};
