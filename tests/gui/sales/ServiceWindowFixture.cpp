#include "gui/sales/ServiceWindowFixture.h"

#include "app/Unit1.h"
#include "device/Handshake.h"
#include "device/Settings.h"
#include "sales/Unit10.h"
#include "sales/Unit23.h"
#include "sales/Unit24.h"
#include "sales/Unit25.h"
#include "sales/Unit31.h"
#include "sales/Unit35.h"
#include "sales/Unit41.h"
#include "sales/Unit48.h"
#include "sales/Unit8.h"
#include "sales/Unit9.h"
#include "state/Unit2.h"
#include "state/Unit5.h"
#include "utilities/Unit34.h"

namespace {

template <class T>
void Ensure(T*& form) {
    if (form == nullptr) Application->CreateForm(form);
}

}  // namespace

void ServiceWindowTest::SetUp() {
    GuiTest::SetUp();
    Ensure(Form1);
    Ensure(Form2);
    Ensure(Form5);
    Ensure(Form34);
    Ensure(Form8);
    Ensure(Form9);
    Ensure(Form10);
    Ensure(Form23);
    Ensure(Form24);
    Ensure(Form25);
    Ensure(Form31);
    Ensure(Form35);
    Ensure(Form41);
    Ensure(Form48);

    ASSERT_TRUE(dir_.isValid());
    SetSettingsFileName(dir_.filePath(QStringLiteral("fpinit.ini")));
    savedTimings_ = Timings();
    Timings().WaitSliceMs = 100;
    Timings().WaitsPerSeries = 3;
    Timings().ReplySeries = 1;
    ResetDeviceLinkState();
    clock.SetNow(QDateTime(QDate(2014, 6, 17), QTime(10, 0)));

    fakedevice::FakeOptions options;
    options.Model = "FAKE-01";
    options.Version = "3.01";
    options.ThirdText = "ZZ00000001";
    options.PaymentForms = 6;
    fake = std::make_unique<fakedevice::FakeRegistrar>(options);
    Form1->ClientSocket1.Host = fake->Host();
    Form1->ClientSocket1.Port = fake->Port();
    Form1->ClientSocket1.Open();
    ASSERT_TRUE(IsReadyAnswer(RunIdDevHandshake(Form1->ClientSocket1, IdDevBytes("123456789"), 1).Answer));

    Form2->LastReply = nullptr;
    Form2->ProtocolVersion = QStringLiteral("3.01");
    Form2->AccessLevel = QStringLiteral("medium");
    Form2->StatusReadFlag = 0;
}

void ServiceWindowTest::TearDown() {
    Form1->ClientSocket1.Close();
    fake.reset();
    ResetDeviceLinkState();
    Timings() = savedTimings_;
    SetSettingsFileName(QString());
    GuiTest::TearDown();
}

std::vector<Request> ServiceWindowTest::Sent() const {
    std::vector<Request> requests;
    for (const fakedevice::ReceivedFrame& frame : fake->Requests())
        requests.push_back(frame.Req);
    return requests;
}
