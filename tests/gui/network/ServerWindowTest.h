#pragma once
// The server windows against a fake registrar reached through the main window's socket.
#include <QFile>
#include <cstring>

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
#include "support/ConnectedTest.h"

class ServerWindowTest : public ConnectedTest {
protected:
    // The decoder's text for an error code, as the windows show it after their titles.
    static QString ErrorText(const char* code) {
        DeviceReply reply;
        std::memcpy(reply.ErrorCode, code, 5);
        QString text;
        DecodeDeviceError(reply, text);
        return text;
    }
    static QString NoReplyText() { return QStringLiteral("Таймаут устройства! Ошибка!"); }

    QString PathOf(const QString& name) const { return FilePath(name); }
    static QByteArray ReadFile(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    static void WriteFile(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
};
