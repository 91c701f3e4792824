#include "UtilityFixture.h"

#include "app/Unit1.h"
#include "device/Exchange.h"
#include "device/Handshake.h"
#include "state/Unit2.h"
#include "state/Unit5.h"
#include "utilities/Unit11.h"
#include "utilities/Unit12.h"
#include "utilities/Unit13.h"
#include "utilities/Unit27.h"
#include "utilities/Unit3.h"
#include "utilities/Unit34.h"
#include "utilities/Unit38.h"
#include "utilities/Unit39.h"

using fakedevice::FakeOptions;
using fakedevice::FakeRegistrar;
using fakedevice::Request;

void UtilityWindowTest::SetUpTestSuite() {
    if (Form1 != nullptr) return;
    Application->CreateForm(Form1);
    Application->CreateForm(Form2);
    Application->CreateForm(Form3);
    Application->CreateForm(Form5);
    Application->CreateForm(Form11);
    Application->CreateForm(Form12);
    Application->CreateForm(Form13);
    Application->CreateForm(Form27);
    Application->CreateForm(Form34);
    Application->CreateForm(Form38);
    Application->CreateForm(Form39);
}

void UtilityWindowTest::SetUp() {
    GuiTest::SetUp();
    ASSERT_TRUE(dir.isValid());
    SetSettingsFileName(dir.filePath(QStringLiteral("fpinit.ini")));
    savedTimings_ = Timings();
    Timings().WaitSliceMs = 100;
    Timings().WaitsPerSeries = 2;
    Timings().ReplySeries = 1;
    Reconnect(FakeOptions{});
}

void UtilityWindowTest::Reconnect(const FakeOptions& options) {
    Form1->ClientSocket1.Close();
    ResetDeviceLinkState();
    fake = std::make_unique<FakeRegistrar>(options);
    Form1->ClientSocket1.Host = fake->Host();
    Form1->ClientSocket1.Port = fake->Port();
    Form1->ClientSocket1.Open();
    ASSERT_TRUE(IsReadyAnswer(RunIdDevHandshake(Form1->ClientSocket1, IdDevBytes("123456789"), 1).Answer));
    Form2->LastReply = nullptr;
    Form1->DeviceModelName = QStringLiteral("FAKE-01");
    Form1->LineWidthChars = -1;
}

void UtilityWindowTest::TearDown() {
    Form1->ClientSocket1.Close();
    fake.reset();
    ResetDeviceLinkState();
    Timings() = savedTimings_;
    SetSettingsFileName(QString());
    GuiTest::TearDown();
}

std::vector<Request> UtilityWindowTest::Sent() const {
    std::vector<Request> sent;
    for (const fakedevice::ReceivedFrame& frame : fake->Requests())
        sent.push_back(frame.Req);
    return sent;
}
