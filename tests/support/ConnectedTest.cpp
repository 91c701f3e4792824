#include "support/ConnectedTest.h"

#include <QDir>

#include "app/CreateForms.h"
#include "app/Unit1.h"
#include "device/Exchange.h"
#include "device/Handshake.h"
#include "state/Unit2.h"

void ConnectedTest::SetUp() {
    GuiTest::SetUp();
    ASSERT_TRUE(workDir.isValid());
    previousDir_ = QDir::currentPath();
    QDir::setCurrent(workDir.path());
    SetSettingsFileName(workDir.filePath(QStringLiteral("fpinit.ini")));
    savedTimings_ = Timings();
    Timings().WaitSliceMs = 50;
    Timings().WaitsPerSeries = 2;
    Timings().ReplySeries = 1;
    ResetDeviceLinkState();
    if (Form1 == nullptr) CreateAllForms(*Application);
    fake = std::make_unique<fakedevice::FakeRegistrar>(Options());
    Form1->ClientSocket1.Host = fake->Host();
    Form1->ClientSocket1.Port = fake->Port();
    Form1->ClientSocket1.Open();
    ASSERT_TRUE(IsReadyAnswer(RunIdDevHandshake(Form1->ClientSocket1, IdDevBytes("123456789"), 1).Answer));
    Form2->LastReply = nullptr;
}

void ConnectedTest::TearDown() {
    Form1->ClientSocket1.Close();
    fake.reset();
    ResetDeviceLinkState();
    Timings() = savedTimings_;
    SetSettingsFileName(QString());
    QDir::setCurrent(previousDir_);
    GuiTest::TearDown();
}
