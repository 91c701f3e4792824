#include "gui/fiscal/FiscalFixture.h"

#include "app/Unit1.h"
#include "device/Handshake.h"
#include "device/Settings.h"
#include "fiscal/Unit15.h"
#include "fiscal/Unit19.h"
#include "fiscal/Unit22.h"
#include "fiscal/Unit26.h"
#include "fiscal/Unit32.h"
#include "fiscal/Unit36.h"
#include "fiscal/Unit37.h"
#include "fiscal/Unit44.h"
#include "fiscal/Unit50.h"
#include "fiscal/Unit51.h"
#include "fiscal/Unit53.h"
#include "state/Unit2.h"
#include "state/Unit5.h"

using fakedevice::FakeOptions;
using fakedevice::FakeRegistrar;
using fakedevice::Request;

void FiscalTest::SetUpTestSuite() {
    if (Form1 != nullptr) return;
    Application->CreateForm(Form1);
    Application->CreateForm(Form2);
    Application->CreateForm(Form5);
    Application->CreateForm(Form15);
    Application->CreateForm(Form19);
    Application->CreateForm(Form22);
    Application->CreateForm(Form36);
    Application->CreateForm(Form37);
    Application->CreateForm(Form26);
    Application->CreateForm(Form32);
    Application->CreateForm(Form44);
    Application->CreateForm(Form50);
    Application->CreateForm(Form51);
    Application->CreateForm(Form53);
}

void FiscalTest::SetUp() {
    GuiTest::SetUp();
    ASSERT_TRUE(dir.isValid());
    SetSettingsFileName(dir.filePath(QStringLiteral("fpinit.ini")));
    savedTimings_ = Timings();
    Timings().WaitSliceMs = 100;
    Timings().WaitsPerSeries = 2;
    Timings().ReplySeries = 1;
    ResetDeviceLinkState();

    fake = std::make_unique<FakeRegistrar>(FakeOptions{});
    Form1->ClientSocket1.Host = fake->Host();
    Form1->ClientSocket1.Port = fake->Port();
    Form1->ClientSocket1.Open();
    ASSERT_TRUE(IsReadyAnswer(RunIdDevHandshake(Form1->ClientSocket1, IdDevBytes("123456789"), 1).Answer));

    Form2->LastReply = nullptr;
    Form1->DeviceModelName = TenTypeModel;
    Form1->TaxGroupCount = 3;
    Form37->GridBuilt = false;
}

void FiscalTest::TearDown() {
    Form1->ClientSocket1.Close();
    fake.reset();
    ResetDeviceLinkState();
    Timings() = savedTimings_;
    SetSettingsFileName(QString());
    GuiTest::TearDown();
}

std::vector<int> FiscalTest::Codes() const {
    std::vector<int> codes;
    for (const auto& frame : fake->Requests())
        codes.push_back(frame.Req.Code);
    return codes;
}

std::vector<Request> FiscalTest::RequestsWith(int code) const {
    std::vector<Request> found;
    for (const auto& frame : fake->Requests())
        if (frame.Req.Code == code) found.push_back(frame.Req);
    return found;
}
