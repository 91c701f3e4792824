#include "gui/sales/SalesLinkFixture.h"

#include <QFile>

#include "app/CreateForms.h"
#include "app/Unit1.h"
#include "device/Handshake.h"
#include "device/Settings.h"
#include "state/Unit2.h"

void SalesLinkTest::SetUp() {
    GuiTest::SetUp();
    ASSERT_TRUE(dir.isValid());
    SetSettingsFileName(IniPath());
    savedTimings_ = Timings();
    Timings().WaitSliceMs = 50;
    Timings().WaitsPerSeries = 2;
    Timings().ReplySeries = 1;
    Timings().StreamTimeoutMs = 2000;
    ResetDeviceLinkState();
    CreateAllForms(*Application);
    fake = std::make_unique<fakedevice::FakeRegistrar>();
    Form1->ClientSocket1.Host = fake->Host();
    Form1->ClientSocket1.Port = fake->Port();
    Form1->ClientSocket1.Open();
    ASSERT_TRUE(IsReadyAnswer(RunIdDevHandshake(Form1->ClientSocket1, IdDevBytes("123456789"), 1).Answer));
}

void SalesLinkTest::TearDown() {
    GuiTest::TearDown();
    Form1->ClientSocket1.Close();
    fake.reset();
    Application->DestroyForms();
    ResetDeviceLinkState();
    Timings() = savedTimings_;
    SetSettingsFileName(QString());
}

std::vector<fakedevice::Request> SalesLinkTest::Requests() const {
    std::vector<fakedevice::Request> requests;
    for (const fakedevice::ReceivedFrame& frame : fake->Requests())
        requests.push_back(frame.Req);
    return requests;
}

void SalesLinkTest::WriteIni(const QByteArray& bytes) const {
    QFile file(IniPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QString SalesLinkTest::WriteFile(const QString& name, const QByteArray& bytes) const {
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    EXPECT_EQ(file.write(bytes), bytes.size());
    return path;
}
