/*
 * Gives each main-window test a fresh temporary working directory, which holds its settings file,
 * along with shortened link waits and a freshly created set of forms. TearDown puts back the
 * directory, timings and connect time-out that SetUp saved. The helpers write and read that
 * settings file, show the main window with a chosen Communication section, read the two lamp
 * colours, and show or hide a form with its show, activate or hide handlers detached for the call.
 */
#include "gui/app/MainWindowFixture.h"

#include <QFile>
#include <ostream>
#include <utility>

#include "app/CreateForms.h"
#include "platform/Socket.h"

void MainWindowTest::SetUp() {
    GuiTest::SetUp();
    ASSERT_TRUE(workDir.isValid());
    previousDir_ = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(workDir.path()));
    ResetDeviceLinkState();
    // Saved before it is shortened, so TearDown can restore it and later suites do not inherit the
    // 20 ms slices.
    savedTimings_ = Timings();
    Timings().WaitSliceMs = 20;
    Timings().WaitsPerSeries = 3;
    Timings().StreamTimeoutMs = 2000;
    savedConnectTimeout_ = TClientSocket::ConnectTimeoutMs;
    TClientSocket::ConnectTimeoutMs = 2000;
    ConnectRetryCount = 0;
    // Created only after the directory and timings are in place.
    CreateAllForms(*Application);
}

void MainWindowTest::TearDown() {
    GuiTest::TearDown();
    Application->DestroyForms();
    // Reset again after the forms are gone, so the next test starts from the same link state as
    // SetUp gives.
    ResetDeviceLinkState();
    Timings() = savedTimings_;
    TClientSocket::ConnectTimeoutMs = savedConnectTimeout_;
    QDir::setCurrent(previousDir_);
}

// Truncates any earlier content and writes the bytes unchanged, CRLF included, because no
// text-mode flag is set.
void MainWindowTest::WriteIni(const QByteArray& bytes) const {
    QFile file(IniPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// A missing or unreadable file gives an empty array, the same as an empty file.
QByteArray MainWindowTest::ReadIni() const {
    QFile file(IniPath());
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

// An empty argument leaves a file holding only the section header. Show then runs the window's
// activation, which reads the file.
void MainWindowTest::ShowMainWindowWith(const QByteArray& communication) {
    WriteIni("[Communication]\r\n" + communication);
    Form1->Show();
}

void PrintTo(const Lamps& lamps, std::ostream* out) {
    *out << std::hex << "{registrar " << int(lamps.Registrar) << ", socket " << int(lamps.Socket) << "}" << std::dec;
}

Lamps LampsOf(const TForm1& form) {
    return {form.Shape1->BrushColor(), form.Shape2->BrushColor()};
}

void ShowQuietly(TForm& form) {
    // The handlers are swapped out and restored after the call. OnHide is left attached here.
    const TNotifyEvent onShow = std::exchange(form.OnShow, nullptr);
    const TNotifyEvent onActivate = std::exchange(form.OnActivate, nullptr);
    form.Show();
    form.OnShow = onShow;
    form.OnActivate = onActivate;
}

void HideQuietly(TForm& form) {
    const TNotifyEvent onHide = std::exchange(form.OnHide, nullptr);
    form.Hide();
    form.OnHide = onHide;
}
