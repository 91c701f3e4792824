#pragma once
#include <QString>
#include <vector>

#include "support/ConnectedTest.h"

// The receipt service and report windows against a fake registrar of protocol 3.01 with six payment forms,
// reached through the main window's socket. The clock stands at 17 June 2014, 10:00.
class ServiceWindowTest : public ConnectedTest {
protected:
    void SetUp() override;
    fakedevice::FakeOptions Options() const override;

    // The requests since the last ClearRecord.
    void ClearSent() { fake->ClearRecord(); }
};

using fakedevice::Fault;
using fakedevice::Request;

// An error code the decoder knows, with its text.
inline const char* const WrongPasswordCode = "0006";
inline const QString WrongPasswordText = QStringLiteral("Неверный пароль доступа!");
inline const QString TimeoutText = QStringLiteral("Таймаут устройства! Ошибка!");
