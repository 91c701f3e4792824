/*
 * Sets up the fake registrar as model FAKE-01, version 3.01 with six payment forms. Before each
 * test it fixes the clock and resets Form2's protocol version, access level and status read flag,
 * so each test starts from the same state.
 */
#include "gui/sales/ServiceWindowFixture.h"

#include "state/Unit2.h"

fakedevice::FakeOptions ServiceWindowTest::Options() const {
    fakedevice::FakeOptions options;
    options.Model = "FAKE-01";
    options.Version = "3.01";
    options.ThirdText = "ZZ00000001";
    options.PaymentForms = 6;
    return options;
}

void ServiceWindowTest::SetUp() {
    ConnectedTest::SetUp();
    clock.SetNow(QDateTime(QDate(2014, 6, 17), QTime(10, 0)));
    Form2->ProtocolVersion = QStringLiteral("3.01");
    Form2->AccessLevel = QStringLiteral("medium");
    Form2->StatusReadFlag = 0;
}
