#pragma once
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "device/Exchange.h"
#include "fakedevice/FakeRegistrar.h"
#include "support/GuiTest.h"

// The receipt service and report windows, with the shared state, the status-byte view and the main window,
// connected to a fake registrar through the main window's socket. The clock stands at 17 June 2014, 10:00.
class ServiceWindowTest : public GuiTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The requests the fake registrar received, in order.
    std::vector<fakedevice::Request> Sent() const;
    // The requests since the last ClearRecord.
    void ClearSent() { fake->ClearRecord(); }

    std::unique_ptr<fakedevice::FakeRegistrar> fake;

private:
    QTemporaryDir dir_;
    LinkTimings savedTimings_;
};

using fakedevice::Fault;
using fakedevice::Request;

// An error code the decoder knows, with its text.
inline const char* const WrongPasswordCode = "0006";
inline const QString WrongPasswordText = QStringLiteral("Неверный пароль доступа!");
inline const QString TimeoutText = QStringLiteral("Таймаут устройства! Ошибка!");
