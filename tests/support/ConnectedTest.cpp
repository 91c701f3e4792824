#include "support/ConnectedTest.h"

#include <QDir>

#include "app/CreateForms.h"
#include "app/Unit1.h"
#include "device/Exchange.h"
#include "device/Handshake.h"
#include "state/Unit2.h"
#include "ui/TApplication.h"

void ConnectedTest::SetUp() {
    GuiTest::SetUp();
    ASSERT_TRUE(workDir.isValid());
    previousDir_ = QDir::currentPath();
    QDir::setCurrent(workDir.path());
    SetSettingsFileName(IniPath());
    savedTimings_ = Timings();
    // Long enough for a reply the fake sends in pieces with pauses, short enough that silence costs little.
    Timings().WaitSliceMs = 100;
    Timings().WaitsPerSeries = 3;
    Timings().ReplySeries = 1;
    Timings().StreamTimeoutMs = 2000;
    // Every window exists whatever fixture of the program runs first; the tear-down destroys them, so that
    // each test finds them as the program creates them, also when many tests run in one process.
    if (Form1 == nullptr) CreateAllForms(*Application);
    Connect(Options());
}

void ConnectedTest::Connect(const fakedevice::FakeOptions& options) {
    Form1->ClientSocket1.Close();
    ResetDeviceLinkState();
    fake = std::make_unique<fakedevice::FakeRegistrar>(options);
    Form1->ClientSocket1.Host = fake->Host();
    Form1->ClientSocket1.Port = fake->Port();
    // A broken link reconnects with the main window's address and ID_DEV: they name this fake.
    Form1->Edit1->SetText(fake->Host());
    Form1->Edit2->SetText(QStringLiteral("123456789"));
    Form1->ClientSocket1.Open();
    // The ready word ends the wait at once; the series only bound it on a machine slowed by the sanitizers or by
    // parallel builds, where one series of the shortened waits can pass before the fake's thread answers.
    constexpr int HandshakeSeries = 10;
    ASSERT_TRUE(
        IsReadyAnswer(RunIdDevHandshake(Form1->ClientSocket1, IdDevBytes("123456789"), HandshakeSeries).Answer));
    Form2->LastReply = nullptr;
}

void ConnectedTest::TearDown() {
    Form1->ClientSocket1.Close();
    fake.reset();
    // Before the settings file and the working directory are given back, so nothing lands outside the test's.
    Application->DestroyForms();
    ResetDeviceLinkState();
    Timings() = savedTimings_;
    SetSettingsFileName(QString());
    QDir::setCurrent(previousDir_);
    GuiTest::TearDown();
}

void ConnectedTest::OnRequest(int n, std::function<void()> action) {
    fake->ClearRecord();
    fake->SetRequestHook([n, action = std::move(action)](int count, const fakedevice::Request&) {
        if (count == n) QMetaObject::invokeMethod(Application, action, Qt::QueuedConnection);
    });
}

void ConnectedTest::ShowModalAnd(TForm& form, const std::function<void()>& action) {
    modals.Then([&](TForm&) { action(); });
    form.ShowModal();
    fake->SetRequestHook({});
    EXPECT_FALSE(form.Visible());
}

std::vector<fakedevice::Request> ConnectedTest::Sent() const {
    std::vector<fakedevice::Request> sent;
    for (const fakedevice::ReceivedFrame& frame : fake->Requests())
        sent.push_back(frame.Req);
    return sent;
}

std::vector<int> ConnectedTest::Codes() const {
    std::vector<int> codes;
    for (const fakedevice::ReceivedFrame& frame : fake->Requests())
        codes.push_back(frame.Req.Code);
    return codes;
}

std::vector<fakedevice::Request> ConnectedTest::RequestsWith(int code) const {
    std::vector<fakedevice::Request> found;
    for (const fakedevice::ReceivedFrame& frame : fake->Requests())
        if (frame.Req.Code == code) found.push_back(frame.Req);
    return found;
}
