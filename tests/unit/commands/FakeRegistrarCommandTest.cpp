// A few commands end to end: through the real exchange and socket to the fake registrar and back.
#include "device/DeviceApi.h"
#include "device/Exchange.h"
#include "device/Handshake.h"
#include "fakedevice/FakeRegistrar.h"
#include "platform/Socket.h"

#include <gtest/gtest.h>

#include <QString>

using fakedevice::FakeRegistrar;
using fakedevice::Request;

namespace {

class CommandsOnFakeRegistrar : public ::testing::Test {
protected:
    // The wait timings are shortened so a missing answer fails quickly. The socket is opened to
    // the fake registrar and one handshake is run before the link is installed. The assert stops
    // the test if the handshake does not give the ready answer, so no command runs on a link that
    // is not ready.
    void SetUp() override {
        ResetDeviceLinkState();
        Timings() = LinkTimings{};
        Timings().WaitSliceMs = 250;
        Timings().WaitsPerSeries = 8;
        Timings().HandshakeSeries = 1;
        Timings().StreamTimeoutMs = 2000;
        socket_.Host = fake_.Host();
        socket_.Port = fake_.Port();
        socket_.Open();
        ASSERT_TRUE(socket_.Active());
        ASSERT_TRUE(IsReadyAnswer(RunIdDevHandshake(socket_, IdDevBytes("123456789"), 1).Answer));
        DeviceLink link;
        link.Socket = &socket_;
        // The link gets its host and device id text through callbacks; the id returned here
        // matches the one sent in the handshake above.
        link.HostText = [this] { return fake_.Host(); };
        link.IdDevText = [] { return QStringLiteral("123456789"); };
        SetDeviceLink(link);
    }
    // TearDown undoes SetUp in reverse order: the link is cleared before its socket closes, then
    // timings and link state go back to their defaults for the next test.
    void TearDown() override {
        SetDeviceLink({});
        socket_.Close();
        Timings() = LinkTimings{};
        ResetDeviceLinkState();
    }

    FakeRegistrar fake_;
    TClientSocket socket_;
};

TEST_F(CommandsOnFakeRegistrar, ReadReturnsTheRegistrarsFields) {
    // The fake answers 4Ah with error code "0000" and one field "3"; the request it records should
    // be just the password and a semicolon.
    fake_.Reply(0x4A, "0000", {"3"});
    int error = -1;
    const DeviceReply* reply = GetDecimalPoint(QStringLiteral("482917"), error);
    EXPECT_EQ(error, 0);
    ASSERT_EQ(reply, &TheDeviceReply());
    EXPECT_FALSE(IsNoReply(reply));
    EXPECT_EQ(ErrorCodeOf(reply), QStringLiteral("0000"));
    EXPECT_EQ(FieldText(reply, 0), QStringLiteral("3"));
    EXPECT_EQ(fake_.LastRequest(), Request(0x4A, "482917;"));
}

TEST_F(CommandsOnFakeRegistrar, CyrillicTextArrivesInCodePage1251) {
    int error = -1;
    SetHeaderFooter(QStringLiteral("482917"), 3, QStringLiteral("Касса №1"), 1, error);
    EXPECT_EQ(error, 0);
    // "Касса №1": К=CAh а=E0h с=F1h с=F1h а=E0h, blank, №=B9h, 1.
    EXPECT_EQ(fake_.LastRequest(), Request(0x22, QByteArray("482917;3;\xCA\xE0\xF1\xF1\xE0 \xB9"
                                                            "1;1;")));
}

TEST_F(CommandsOnFakeRegistrar, DeviceErrorIsLeftToTheCaller) {
    fake_.Reply(0x49, "0102");
    int error = -1;
    const DeviceReply* reply = SetDecimalPoint(QStringLiteral("482917"), 5, error);
    // The out-parameter stays 0 even though the registrar returned "0102": the device's own code
    // is not reported there, and the caller reads it from the reply through ErrorCodeOf.
    EXPECT_EQ(error, 0);
    EXPECT_EQ(ErrorCodeOf(reply), QStringLiteral("0102"));
    EXPECT_EQ(fake_.LastRequest(), Request(0x49, "482917;5;"));
}

TEST_F(CommandsOnFakeRegistrar, RefusedCommandNeverReachesTheRegistrar) {
    int error = -1;
    GetDecimalPoint(QStringLiteral("482917"), error);
    // Waiting until the first request has arrived makes the final count meaningful. If either
    // refused call had gone out, the fake would have seen three requests instead of two.
    ASSERT_TRUE(fake_.WaitForRequests(1));
    EXPECT_EQ(MakePayment(QStringLiteral("482917"), 10, 5.0, error), &TheDeviceReply());
    EXPECT_EQ(error, ApiPaymentType);
    EXPECT_EQ(PrintText(QStringLiteral("482917"), QString(300, QLatin1Char('x')), error), &TheDeviceReply());
    EXPECT_EQ(error, ApiTextTooLong);
    // The next command is the second request the registrar sees.
    GetDecimalPoint(QStringLiteral("482917"), error);
    ASSERT_TRUE(fake_.WaitForRequests(2));
    EXPECT_EQ(fake_.RequestCount(), 2);
}

}  // namespace
