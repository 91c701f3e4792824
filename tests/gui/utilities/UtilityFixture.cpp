/*
 * Sets the main window's model name and line width after the first connection and again after
 * every reconnection.
 */
#include "UtilityFixture.h"

#include "app/Unit1.h"

void UtilityWindowTest::SetUp() {
    ConnectedTest::SetUp();
    Form1->DeviceModelName = QStringLiteral("FAKE-01");
    Form1->LineWidthChars = -1;
}

void UtilityWindowTest::Reconnect(const fakedevice::FakeOptions& options) {
    Connect(options);
    Form1->DeviceModelName = QStringLiteral("FAKE-01");
    Form1->LineWidthChars = -1;
}
