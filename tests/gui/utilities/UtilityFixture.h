#pragma once
// The windows of the utilities menu against a fake registrar reached through the main window's socket.
#include <QString>

#include "device/DeviceReply.h"
#include "support/ConnectedTest.h"

class UtilityWindowTest : public ConnectedTest {
protected:
    void SetUp() override;
    // Connects anew to a fresh fake registrar with these options.
    void Reconnect(const fakedevice::FakeOptions& options);
};

// Error codes with known texts.
inline const char* const WrongPasswordCode = "0006";
inline const QString WrongPasswordText = QStringLiteral("Неверный пароль доступа!");
inline const QString TimeoutText = QStringLiteral("Таймаут устройства! Ошибка!");
