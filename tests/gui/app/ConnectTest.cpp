/*
 * Drives the main window's connect, break, reboot and close paths against a FakeRegistrar on
 * loopback, one fake per test, and checks what reaches the fake, the lamps, buttons, menus and
 * message boxes, and the pauses recorded by the test clock. The fixture shows the main window with
 * a fixed address and ID_DEV, then points the socket at the fake's port. Actions meant to happen
 * while a connect attempt waits are queued with DuringTheWait, so they run only when that wait
 * lets events through from inside Button3->Click. HangingUpEndpoint is a minimal server of its
 * own, used to test how often the attempt restarts after the socket is lost.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "app/Unit1.h"
#include "device/DeviceReply.h"
#include "device/Exchange.h"
#include "fakedevice/FakeRegistrar.h"
#include "gui/app/MainWindowFixture.h"
#include "platform/Clock.h"
#include "platform/Cp1251.h"
#include "state/Unit2.h"
#include "utilities/Unit3.h"
#include "utilities/Unit34.h"

using fakedevice::FakeRegistrar;
using fakedevice::Handshake;

namespace {

// Runs body from the event loop: the first time the connect button's wait lets events through. A body still
// pending when the test ends is dropped with the test's context object.
void DuringTheWait(QObject* context, std::function<void()> body) {
    // A queued invocation only posts the functor to the context's thread. Nothing runs now, and
    // the body runs the first time the event loop is pumped, which in these tests happens inside
    // the connect attempt's wait.
    QMetaObject::invokeMethod(context, std::move(body), Qt::QueuedConnection);
}

// The reboot message when F3h could not go out.
const QString RebootNotSent =
    QStringLiteral("Соединение разрывается. Команда перезагрузки не отправлена регистратору.");

// True only when all six menu items are enabled.
bool MenusEnabled() {
    return Form1->N6->Enabled() && Form1->N2->Enabled() && Form1->N4->Enabled() && Form1->N17->Enabled() &&
           Form1->N28->Enabled() && Form1->N24->Enabled();
}

// This is not the negation of MenusEnabled: with the six items mixed, both functions return false,
// so each one checks a complete state.
bool MenusDisabled() {
    return !Form1->N6->Enabled() && !Form1->N2->Enabled() && !Form1->N4->Enabled() && !Form1->N17->Enabled() &&
           !Form1->N28->Enabled() && !Form1->N24->Enabled();
}

}  // namespace

class ConnectTest : public MainWindowTest {
protected:
    void SetUp() override {
        // The fake member is fully constructed before SetUp runs, so its port is already known
        // here. The socket's port is set after ShowMainWindowWith, and so after the settings have
        // been loaded.
        MainWindowTest::SetUp();
        ShowMainWindowWith("Address=127.0.0.1\r\nIDDEV=123456789\r\nUseIDdef=1\r\n");
        Form1->ClientSocket1.Port = fake.Port();
        // Drops the pauses made while the window was shown, so that each test's clock.Sleeps()
        // holds only the pauses made by its own actions.
        clock.ClearSleeps();
    }

    // One fake per test, listening on a free port from the moment the fixture exists.
    FakeRegistrar fake;
    // Members are destroyed in reverse order, so testContext goes before the fake, and any body
    // still queued against it is dropped first.
    QObject testContext;
};

TEST_F(ConnectTest, GoodIdDevPassesTheHandshakeAndEnablesTheMenus) {
    // The settings file is rewritten before the press, so the attempt reads the Priority level and
    // the ElJournal text, stored in code page 1251, and the test checks them decoded.
    WriteIni("[Communication]\r\nAddress=127.0.0.1\r\n[Priority]\r\nLevel=peak\r\nElJournal=" + *ToCp1251("КСЕФ") +
             "\r\n");
    Form2->StatusReadFlag = 1;
    Form1->Button3->Click();

    EXPECT_TRUE(boxes.Empty());
    // The handshakes are recorded on the fake's own thread, so the test waits for them instead of
    // reading them at once.
    ASSERT_TRUE(fake.WaitForHandshakes(1));
    EXPECT_EQ(fake.Handshakes().front(), QByteArray("123456789"));
    EXPECT_TRUE(Form1->ClientSocket1.Active());
    EXPECT_EQ(Form1->ClientSocket1.Host, "127.0.0.1");
    EXPECT_TRUE(MenusEnabled());
    EXPECT_TRUE(Form1->Button2->Enabled());
    EXPECT_TRUE(Form1->Button4->Enabled());
    EXPECT_TRUE(Form1->Button5->Enabled());
    EXPECT_EQ(Form2->AccessLevel, "peak");
    EXPECT_EQ(Form2->ElJournalText, "КСЕФ");
    EXPECT_EQ(ConnectRetryCount, 0);
    EXPECT_FALSE(LinkReserved());
    // Identification took over from here and completed.
    EXPECT_EQ(LampsOf(*Form1), (Lamps{clLime, clLime}));
    EXPECT_EQ(Form2->StatusReadFlag, 1);
}

TEST_F(ConnectTest, LampsFollowTheSocketThroughTheAttempt) {
    std::vector<Lamps> atEachPause;
    // The second clock hook is called with the length of each pause; the test records the pair of
    // lamps at each one.
    SetClockHooks({nullptr, [&](int) { atEachPause.push_back(LampsOf(*Form1)); }, nullptr});
    Form1->Button3->Click();

    const std::vector<Lamps> expected = {
        {clRed, clYellow},     // lookup
        {clRed, clGreen},      // connecting
        {clRed, clLime},       // connected
        {clRed, clLime},       // readiness check
        {clYellow, clYellow},  //
        {clYellow, clYellow},  // identification: the readiness check again
        {clYellow, clYellow},  //
        {clYellow, clYellow},  // then yellow and lime 20 ms apart
        {clYellow, clYellow},  //
    };
    // Nine pauses in all: those before identification, and those of the readiness check that
    // identification repeats.
    EXPECT_EQ(atEachPause, expected);
}

TEST_F(ConnectTest, SettingsWithoutPriorityGiveMediumAndEmptyJournal) {
    WriteIni("[Communication]\r\nAddress=127.0.0.1\r\n");
    Form1->Button3->Click();
    // A settings file without a Priority section gives the level "medium" and an empty journal
    // text.
    EXPECT_EQ(Form2->AccessLevel, "medium");
    EXPECT_EQ(Form2->ElJournalText, "");
}

class BadIdDev : public ConnectTest, public ::testing::WithParamInterface<const char*> {};

// Each text in the list below must be refused on its own, before any connection is made and before
// the lamps, menus or access level change.
TEST_P(BadIdDev, IsRefusedBeforeAnythingChanges) {
    Form1->Edit2->SetText(QString::fromUtf8(GetParam()));
    boxes.Expect("Ошибка. Некорректный IDDEV");
    Form1->Button3->Click();

    EXPECT_EQ(fake.Connections(), 0);
    EXPECT_FALSE(Form1->ClientSocket1.Active());
    EXPECT_TRUE(MenusDisabled());
    EXPECT_TRUE(Form1->Button3->Enabled());
    EXPECT_EQ(LampsOf(*Form1), (Lamps{clRed, clRed}));
    EXPECT_EQ(Form2->AccessLevel, "");
}

INSTANTIATE_TEST_SUITE_P(Texts, BadIdDev,
                         ::testing::Values("12345678", "1234567890", "abcdefghi", "000000000", "", "-12345678"));

TEST_F(ConnectTest, RefusedIdDevLeavesTheMenusEnabledAndTheLampRed) {
    // The fake expects 123456789, so this ID_DEV gets the refusal word. The socket stays open and
    // the menus stay enabled, but the lamp turns red.
    Form1->Edit2->SetText("987654321");
    boxes.Expect("РРО с данным ID_DEV не подключен!");
    Form1->Button3->Click();

    EXPECT_TRUE(MenusEnabled());
    EXPECT_EQ(Form1->Shape1->BrushColor(), clRed);
    EXPECT_TRUE(Form1->Button3->Enabled());
    EXPECT_FALSE(Form1->Button2->Enabled());
    EXPECT_FALSE(Form1->Button4->Enabled());
    EXPECT_FALSE(Form1->Button5->Enabled());
    EXPECT_TRUE(Form1->ClientSocket1.Active());
    EXPECT_EQ(Form2->AccessLevel, "medium");
    EXPECT_EQ(Form2->LastReply, nullptr);

    // The red lamp means "not connected": the next press connects again.
    Form1->Edit2->SetText("123456789");
    // Because the lamp is red, this press counts as a new connection rather than a disconnect; the
    // fake then sees a second handshake and the lamp turns lime.
    Form1->Button3->Click();
    EXPECT_TRUE(fake.WaitForHandshakes(2));
    EXPECT_EQ(Form1->Shape1->BrushColor(), clLime);
}

TEST_F(ConnectTest, ReadyWordWithALineEndCountsAsRefused) {
    // Only the bare ready word is accepted: followed by CR LF, it ends the same way as a refusal.
    fake.SetHandshake(Handshake::WordWithLineEnd);
    boxes.Expect("РРО с данным ID_DEV не подключен!");
    Form1->Button3->Click();
    EXPECT_EQ(Form1->Shape1->BrushColor(), clRed);
}

TEST_F(ConnectTest, SilentEndpointWaitsEverySeriesThenRefuses) {
    fake.SetHandshake(Handshake::Silent);
    // Counts the times the wait lets events through: once before each of its waits.
    int waits = 0;
    // The body queues itself again for as long as the attempt runs, so waits counts every time the
    // wait lets events through.
    std::function<void()> count = [&] {
        ++waits;
        if (Form1->ConnectAttemptRunning()) DuringTheWait(&testContext, count);
    };
    DuringTheWait(&testContext, count);
    boxes.Expect("РРО с данным ID_DEV не подключен!");
    Form1->Button3->Click();
    // Four series of three waits.
    EXPECT_EQ(waits, 12);
    EXPECT_TRUE(Form1->Button3->Enabled());
    // All the series wait on one connection: the silent endpoint is never dialled again.
    EXPECT_EQ(fake.Connections(), 1);
}

TEST_F(ConnectTest, HostThatDoesNotResolveEndsAsRefusedWithoutException) {
    // The name cannot resolve, and it is longer than the buffer the name mentions; it must still
    // reach the socket whole and end as a refusal without an exception.
    const QString name = QStringLiteral("no such host with a name longer than the buffer");
    Form1->Edit1->SetText(name);
    std::vector<Lamps> atEachPause;
    SetClockHooks({nullptr, [&](int) { atEachPause.push_back(LampsOf(*Form1)); }, nullptr});
    boxes.Expect("РРО с данным ID_DEV не подключен!");
    Form1->Button3->Click();

    ASSERT_FALSE(atEachPause.empty());
    // The first pause still shows the lookup lamps, so the attempt got as far as the lookup before
    // failing.
    EXPECT_EQ(atEachPause.front(), (Lamps{clRed, clYellow}));
    EXPECT_FALSE(Form1->ClientSocket1.Active());
    // The whole name went to the socket, however long.
    EXPECT_EQ(Form1->ClientSocket1.Host, name);
    EXPECT_EQ(Form1->Edit1->Text(), name);
}

TEST_F(ConnectTest, RebootButtonDuringTheWaitAbortsTheAttempt) {
    fake.SetHandshake(Handshake::Silent);
    // The reboot is pressed while the handshake waits; it cannot send F3h because the handshake
    // holds the link, and it aborts the attempt.
    DuringTheWait(&testContext, [] { Form1->Button5->Click(); });
    boxes.Expect(RebootNotSent);
    boxes.Expect("Соединение разорвано по требованию оператора!");
    Form1->Button3->Click();

    // F3h found the link reserved by the handshake and did not reach the endpoint.
    EXPECT_EQ(fake.RequestCount(), 0);
    EXPECT_FALSE(Form1->ClientSocket1.Active());
    EXPECT_EQ(LampsOf(*Form1), (Lamps{clRed, clRed}));
    EXPECT_EQ(Form1->Button3->Caption(), "Подключить");
    EXPECT_TRUE(Form1->Button3->Enabled());
    EXPECT_FALSE(Form1->Button4->Enabled());
    EXPECT_FALSE(Form1->Button5->Enabled());
    // After the abort, the abort flag is cleared again and no attempt is left running, so the next
    // press starts afresh.
    EXPECT_EQ(Form1->ConnectAbortRequested, 0);
    EXPECT_FALSE(Form1->ConnectAttemptRunning());
    // Pins the exact order and length of the pauses made by the attempt up to the abort and by the
    // reboot path after it.
    EXPECT_EQ(clock.Sleeps(), (std::vector<int>{300, 300, 300, 1000, 100, 100, 500}));
}

TEST_F(ConnectTest, BreakButtonDuringTheWaitEndsItWithoutTheReadyWord) {
    fake.SetHandshake(Handshake::Silent);
    int waits = 0;
    std::function<void()> count = [&] {
        // The break button is pressed during the first wait; the body keeps counting the waits
        // that follow, of which there must be none.
        if (++waits == 1) Form1->Button4->Click();
        if (Form1->ConnectAttemptRunning()) DuringTheWait(&testContext, count);
    };
    DuringTheWait(&testContext, count);
    boxes.Expect("Соединение разрывается");
    boxes.Expect("РРО с данным ID_DEV не подключен!");
    Form1->Button3->Click();

    // The closed socket ended the wait at its first wait instead of after every series.
    EXPECT_EQ(waits, 1);
    EXPECT_FALSE(Form1->ConnectAttemptRunning());
    EXPECT_FALSE(Form1->ClientSocket1.Active());
    EXPECT_EQ(LampsOf(*Form1), (Lamps{clRed, clRed}));
    EXPECT_EQ(Form1->Button3->Caption(), "Подключить");
    EXPECT_TRUE(Form1->Button3->Enabled());
    EXPECT_FALSE(Form1->Button2->Enabled());
    EXPECT_FALSE(Form1->Button4->Enabled());
    EXPECT_FALSE(Form1->Button5->Enabled());
    EXPECT_TRUE(MenusEnabled());
}

TEST_F(ConnectTest, NoCommandTakesTheLinkWhileTheHandshakeWaits) {
    fake.SetHandshake(Handshake::Silent);
    bool reserved = false;
    uint32_t flags = 0;
    DuringTheWait(&testContext, [&] {
        // Taken during the handshake's wait: the link must be held, and a command sent now must
        // come back with the NoReply flag without anything being written to the socket.
        reserved = LinkReserved();
        flags = SendCommand(0x80, "482917;")->StatusFlags;
    });
    boxes.Expect("РРО с данным ID_DEV не подключен!");
    Form1->Button3->Click();

    EXPECT_TRUE(reserved);
    EXPECT_EQ(flags & NoReply, NoReply);
    EXPECT_EQ(fake.RequestCount(), 0);
    // The hold ends together with the attempt.
    EXPECT_FALSE(LinkReserved());
}

TEST_F(ConnectTest, SecondPressDuringTheWaitIsRefused) {
    fake.SetHandshake(Handshake::Silent);
    bool enabledAfterActivation = true;
    DuringTheWait(&testContext, [&] {
        // A task window opened and closed from the enabled menus activates the main window again.
        Form1->N5->Click();
        enabledAfterActivation = Form1->Button3->Enabled();
        // This second press must neither start another attempt nor open a second connection.
        Form1->Button3->Click();
    });
    boxes.Expect("РРО с данным ID_DEV не подключен!");
    Form1->Button3->Click();

    EXPECT_TRUE(modals.WasShown(Form3));
    EXPECT_FALSE(enabledAfterActivation);
    ASSERT_TRUE(fake.WaitForHandshakes(1));
    EXPECT_EQ(fake.Connections(), 1);
    EXPECT_EQ(fake.Handshakes().size(), 1u);
    EXPECT_TRUE(Form1->Button3->Enabled());
}

TEST_F(ConnectTest, LogNameWithAPathIsRefusedWithAMessageAndTheAttemptGoesOn) {
    // A log name that contains a path is refused with a message naming it. The name is still kept
    // in the buffer, and the connect attempt goes on to lime.
    WriteIni("[Communication]\r\nAddress=127.0.0.1\r\n[LogFile]\r\nLog=1\r\nLogName=../elsewhere.log\r\n");
    boxes.ExpectContaining("../elsewhere.log");
    Form1->Button3->Click();
    EXPECT_EQ(Form1->LogNameBuffer, "../elsewhere.log");
    EXPECT_TRUE(fake.WaitForHandshakes(1));
    EXPECT_EQ(Form1->Shape1->BrushColor(), clLime);
}

TEST_F(ConnectTest, LogThatCannotBeOpenedIsReportedOnceWhenLoggingStarts) {
    // A directory in the log's place makes the log impossible to open.
    ASSERT_TRUE(QDir(workDir.path()).mkdir(QStringLiteral("kastor.log")));
    WriteIni("[Communication]\r\nAddress=127.0.0.1\r\n[LogFile]\r\nLog=1\r\nLogName=kastor.log\r\n");
    boxes.Expect(QStringLiteral("Журнал обмена \"") + QDir::toNativeSeparators(workDir.filePath("kastor.log")) +
                 QStringLiteral("\" открыть не удалось: на его месте каталог.\nОбмен идёт без журнала."));
    Form1->Button3->Click();
    EXPECT_EQ(Form1->Shape1->BrushColor(), clLime);

    // Disconnected and connected again: the log is still in the way, and nothing more is said of it.
    Form1->Button3->Click();
    Form1->Button3->Click();
    EXPECT_EQ(Form1->Shape1->BrushColor(), clLime);
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(QFileInfo(workDir.filePath("kastor.log")).isDir());
}

TEST_F(ConnectTest, LogThatCanBeOpenedStartsWithoutAMessage) {
    WriteIni("[Communication]\r\nAddress=127.0.0.1\r\n[LogFile]\r\nLog=1\r\nLogName=kastor.log\r\n");
    Form1->Button3->Click();
    EXPECT_EQ(Form1->Shape1->BrushColor(), clLime);
    EXPECT_TRUE(boxes.Empty());
    QFile log(workDir.filePath("kastor.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // The log holds the identification request line as written to it, showing that the exchange
    // was logged.
    EXPECT_TRUE(log.readAll().contains("\r\n80***;\r\n"));
}

TEST_F(ConnectTest, LogNameIsReadOnlyWhenLoggingIsOn) {
    // With Log=0 the log name is never read, so even a name with a path causes no message and the
    // buffer stays empty.
    WriteIni("[Communication]\r\nAddress=127.0.0.1\r\n[LogFile]\r\nLog=0\r\nLogName=../elsewhere.log\r\n");
    Form1->Button3->Click();
    EXPECT_TRUE(boxes.Empty());
    EXPECT_EQ(Form1->LogNameBuffer, "");
}

TEST_F(ConnectTest, BreakButtonClosesTheSocketAndTurnsTheLampsRed) {
    Form1->Button3->Click();
    ASSERT_TRUE(Form1->ClientSocket1.Active());
    clock.ClearSleeps();
    boxes.Expect("Соединение разрывается");
    Form1->Button4->Click();

    EXPECT_FALSE(Form1->ClientSocket1.Active());
    EXPECT_EQ(LampsOf(*Form1), (Lamps{clRed, clRed}));
    EXPECT_EQ(Form1->Button3->Caption(), "Подключить");
    EXPECT_FALSE(Form1->Button4->Enabled());
    EXPECT_FALSE(Form1->Button5->Enabled());
    EXPECT_TRUE(MenusEnabled());
    // Breaking the connection makes three pauses of 500 ms.
    EXPECT_EQ(clock.Sleeps(), (std::vector<int>{500, 500, 500}));
}

TEST_F(ConnectTest, PressWhileConnectedDisconnects) {
    Form1->Button3->Click();
    ASSERT_EQ(Form1->Shape1->BrushColor(), clLime);
    // Sets what the press must clear: a status bar text, the "disconnect" caption, and a status
    // read flag that must fall back to 0.
    Form1->StatusBar1->SetSimpleText("   Модель:X");
    Form1->Button3->SetCaption("Отключить");
    Form2->StatusReadFlag = 1;
    Form1->Button3->Click();

    EXPECT_FALSE(Form1->ClientSocket1.Active());
    EXPECT_TRUE(MenusDisabled());
    EXPECT_EQ(LampsOf(*Form1), (Lamps{clRed, clRed}));
    EXPECT_EQ(Form1->Button3->Caption(), "Подключить");
    EXPECT_FALSE(Form1->Button2->Enabled());
    EXPECT_TRUE(Form1->Button3->Enabled());
    EXPECT_EQ(Form1->StatusBar1->SimpleText(), "");
    EXPECT_EQ(Form2->StatusReadFlag, 0);
    // Disconnecting opens no new connection.
    EXPECT_EQ(fake.Connections(), 1);
}

TEST_F(ConnectTest, RebootButtonWhenConnectedSendsF3AndDisconnects) {
    Form1->Button3->Click();
    // Forgets the traffic of the connect itself, so that only F3h is recorded, and clears
    // LastReply so the test can see that the reboot records no reply.
    fake.ClearRecord();
    Form2->LastReply = nullptr;
    clock.ClearSleeps();
    boxes.Expect("Соединение разрывается, принтер перезагружается.");
    Form1->Button5->Click();

    ASSERT_TRUE(fake.WaitForRequests(1));
    EXPECT_EQ(fake.LastRequest(), fakedevice::Request(0xF3, "482917;"));
    EXPECT_EQ(Form2->LastReply, nullptr);
    EXPECT_FALSE(Form1->ClientSocket1.Active());
    EXPECT_EQ(LampsOf(*Form1), (Lamps{clRed, clRed}));
    EXPECT_EQ(Form1->Button3->Caption(), "Подключить");
    EXPECT_FALSE(Form1->Button4->Enabled());
    EXPECT_FALSE(Form1->Button5->Enabled());
    EXPECT_TRUE(Form1->Button2->Enabled());
    // The reboot path makes a single pause of 1000 ms.
    EXPECT_EQ(clock.Sleeps(), std::vector<int>{1000});
}

TEST_F(ConnectTest, RebootButtonAfterTheSocketClosedSaysTheCommandWasNotSent) {
    Form1->Button3->Click();
    ASSERT_EQ(Form1->Shape1->BrushColor(), clLime);
    // The socket is closed under the window, without the window's own break path, so the reboot
    // finds no link and reports that F3h was not sent.
    Form1->ClientSocket1.Close();
    fake.ClearRecord();
    boxes.Expect(RebootNotSent);
    Form1->Button5->Click();

    EXPECT_EQ(fake.RequestCount(), 0);
    EXPECT_EQ(LampsOf(*Form1), (Lamps{clRed, clRed}));
    EXPECT_EQ(Form1->Button3->Caption(), "Подключить");
    EXPECT_FALSE(Form1->Button4->Enabled());
    EXPECT_FALSE(Form1->Button5->Enabled());
}

TEST_F(ConnectTest, ClosingWhileConnectedSendsDisplayTextThenTheRemoteAccessCounter) {
    Form1->Button3->Click();
    ASSERT_TRUE(Form1->ClientSocket1.Active());
    fake.ClearRecord();
    clock.ClearSleeps();
    // Closing while connected sends 81h with the display text and then 88h; the device reply
    // object is recorded as the last reply, and the socket is closed afterwards.
    Form1->Close();

    ASSERT_TRUE(fake.WaitForRequests(2));
    const auto requests = fake.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].Req, fakedevice::Request(0x81, "482917;2;0;Локальний доступ!;"));
    EXPECT_EQ(requests[1].Req, fakedevice::Request(0x88, "482917;20;0;"));
    EXPECT_EQ(Form2->LastReply, &TheDeviceReply());
    EXPECT_EQ(clock.Sleeps(), std::vector<int>{1000});
    EXPECT_FALSE(Form1->ClientSocket1.Active());
    EXPECT_FALSE(Form1->Visible());
}

TEST_F(ConnectTest, ClosingWithoutASocketSendsNothing) {
    // Without an active socket, closing makes no connection at all.
    Form1->Close();
    EXPECT_EQ(fake.Connections(), 0);
    EXPECT_FALSE(Form1->Visible());
}

TEST_F(ConnectTest, CloseButtonClosesTheSocketFirstSoNothingIsSent) {
    Form1->Button3->Click();
    ASSERT_TRUE(Form1->ClientSocket1.Active());
    fake.ClearRecord();
    // Button1 closes the socket before the window closes, so the close path finds no link and
    // sends nothing.
    Form1->Button1->Click();
    EXPECT_EQ(fake.RequestCount(), 0);
    EXPECT_FALSE(Form1->Visible());
}

// An endpoint that answers the ready word and hangs up at once, so that the readiness check finds the
// socket no longer connected.
class HangingUpEndpoint {
public:
    HangingUpEndpoint() {
        // The zeroed address leaves the port at 0, so bind takes a free loopback port and
        // getsockname reads it back. The return values of these calls are not checked.
        listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listen_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listen_, 8);
        socklen_t length = sizeof address;
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~HangingUpEndpoint() {
        ::shutdown(listen_, SHUT_RDWR);
        thread_.join();
        ::close(listen_);
    }
    HangingUpEndpoint(const HangingUpEndpoint&) = delete;
    HangingUpEndpoint& operator=(const HangingUpEndpoint&) = delete;

    int Port() const { return port_; }
    int Served() const {
        // Read under the lock, because Serve updates the count on its own thread.
        std::lock_guard lock(mutex_);
        return served_;
    }
    // Blocks until every connection accepted so far has been answered and closed.
    bool WaitAllClosed() {
        std::unique_lock lock(mutex_);
        // Compares served against accepted, so it also waits for a connection that has been
        // accepted but not yet closed. Returns false after five seconds.
        return changed_.wait_for(lock, std::chrono::seconds(5), [this] { return served_ == accepted_; });
    }

private:
    // For each connection: counts it as accepted, reads up to nine bytes (stopping early on end of
    // stream or error), sends the ready word whatever was read, closes the connection, then counts
    // it as served and wakes the waiters.
    void Serve() {
        for (;;) {
            const int fd = ::accept(listen_, nullptr, nullptr);
            if (fd < 0) return;
            {
                std::lock_guard lock(mutex_);
                ++accepted_;
            }
            char idDev[9];
            size_t got = 0;
            // The bytes read are never checked, so any ID_DEV passes.
            while (got < sizeof idDev) {
                const ssize_t n = ::recv(fd, idDev + got, sizeof idDev - got, 0);
                if (n <= 0) break;
                got += size_t(n);
            }
            (void)::send(fd, "READY", 5, MSG_NOSIGNAL);
            ::close(fd);
            std::lock_guard lock(mutex_);
            ++served_;
            changed_.notify_all();
        }
    }

    int listen_ = -1;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    int accepted_ = 0;
    int served_ = 0;
    std::thread thread_;
};

TEST_F(MainWindowTest, SocketLostAfterTheReadyWordRestartsTheAttemptThreeTimesInARun) {
    // The main window is shown against this endpoint instead of the fixture's fake.
    ShowMainWindowWith("Address=127.0.0.1\r\nIDDEV=123456789\r\nUseIDdef=1\r\n");
    HangingUpEndpoint endpoint;
    Form1->ClientSocket1.Port = endpoint.Port();
    bool closedInTime = true;
    // The readiness check's first pause: by then the endpoint has hung up.
    SetClockHooks(
        {nullptr, [&](int ms) { closedInTime = (ms != 20 || endpoint.WaitAllClosed()) && closedInTime; }, nullptr});
    // The fourth time the attempt goes on to identification, whose first command finds no registrar.
    boxes.Expect("Проверка состояния регистратора:\n  Таймаут устройства! Ошибка!");
    Form1->Button3->Click();

    EXPECT_TRUE(closedInTime);
    // Four handshakes of the attempt, and one more when that command's exchange reconnects.
    ASSERT_TRUE(endpoint.WaitAllClosed());
    // Five served: four handshakes of the attempt and one reconnect by the exchange of its first
    // command.
    EXPECT_EQ(endpoint.Served(), 5);
    // Three restarts, after which the attempt went on to identification.
    EXPECT_EQ(ConnectRetryCount, 3);
    EXPECT_EQ(LampsOf(*Form1), (Lamps{clRed, clRed}));

    // The restarts are used up for the run.
    Form1->Shape1->SetBrushColor(clRed);
    boxes.Expect("Проверка состояния регистратора:\n  Таймаут устройства! Ошибка!");
    Form1->Button3->Click();
    ASSERT_TRUE(endpoint.WaitAllClosed());
    // Two more served, consistent with one handshake and one reconnect: no restart is made, and
    // the count stays at three because the restarts are spent for the rest of the run.
    EXPECT_EQ(endpoint.Served(), 7);
    EXPECT_EQ(ConnectRetryCount, 3);
}
