#pragma once
// The windows of the utilities menu against a fake registrar reached through the main window's socket.
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "device/DeviceReply.h"
#include "device/Exchange.h"
#include "device/Settings.h"
#include "fakedevice/FakeRegistrar.h"
#include "support/GuiTest.h"

class UtilityWindowTest : public GuiTest {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // The requests the registrar received since the last ClearRecord, in order.
    std::vector<fakedevice::Request> Sent() const;
    // Connects anew to a fresh fake registrar with these options.
    void Reconnect(const fakedevice::FakeOptions& options);

    std::unique_ptr<fakedevice::FakeRegistrar> fake;
    QTemporaryDir dir;

private:
    LinkTimings savedTimings_;
};

// Error codes with known texts.
inline const char* const WrongPasswordCode = "0006";
inline const QString WrongPasswordText = QStringLiteral("Неверный пароль доступа!");
inline const QString TimeoutText = QStringLiteral("Таймаут устройства! Ошибка!");
