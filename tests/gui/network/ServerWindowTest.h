#pragma once
// The server windows against a fake registrar reached through the main window's socket.
#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "app/Unit1.h"
#include "device/DeviceErrors.h"
#include "device/DeviceReply.h"
#include "device/Exchange.h"
#include "device/Handshake.h"
#include "fakedevice/FakeRegistrar.h"
#include "network/Unit42.h"
#include "network/Unit49.h"
#include "network/Unit54.h"
#include "network/Unit65.h"
#include "state/Unit2.h"
#include "support/GuiTest.h"

class ServerWindowTest : public GuiTest {
protected:
    static void SetUpTestSuite() {
        if (Form1 == nullptr) Application->CreateForm(Form1);
        if (Form2 == nullptr) Application->CreateForm(Form2);
        if (Form42 == nullptr) Application->CreateForm(Form42);
        if (Form49 == nullptr) Application->CreateForm(Form49);
        if (Form54 == nullptr) Application->CreateForm(Form54);
        if (Form65 == nullptr) Application->CreateForm(Form65);
    }

    void SetUp() override {
        GuiTest::SetUp();
        ASSERT_TRUE(dir_.isValid());
        savedTimings_ = Timings();
        Timings().WaitSliceMs = 100;
        Timings().WaitsPerSeries = 2;
        Timings().ReplySeries = 1;
        ResetDeviceLinkState();
        fake = std::make_unique<fakedevice::FakeRegistrar>();
        Form1->ClientSocket1.Host = fake->Host();
        Form1->ClientSocket1.Port = fake->Port();
        Form1->ClientSocket1.Open();
        ASSERT_TRUE(IsReadyAnswer(RunIdDevHandshake(Form1->ClientSocket1, IdDevBytes("123456789"), 1).Answer));
        Form2->LastReply = nullptr;
    }

    void TearDown() override {
        Form1->ClientSocket1.Close();
        fake.reset();
        ResetDeviceLinkState();
        Timings() = savedTimings_;
        GuiTest::TearDown();
    }

    // The requests the registrar received, in order.
    std::vector<fakedevice::Request> Sent() const {
        std::vector<fakedevice::Request> sent;
        for (const fakedevice::ReceivedFrame& frame : fake->Requests())
            sent.push_back(frame.Req);
        return sent;
    }

    // The decoder's text for an error code, as the windows show it after their titles.
    static QString ErrorText(const char* code) {
        DeviceReply reply;
        std::memcpy(reply.ErrorCode, code, 5);
        QString text;
        DecodeDeviceError(reply, text);
        return text;
    }
    static QString NoReplyText() { return QStringLiteral("Таймаут устройства! Ошибка!"); }

    QString PathOf(const QString& name) const { return dir_.filePath(name); }
    static QByteArray ReadFile(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    static void WriteFile(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    std::unique_ptr<fakedevice::FakeRegistrar> fake;

private:
    QTemporaryDir dir_;
    LinkTimings savedTimings_;
};
