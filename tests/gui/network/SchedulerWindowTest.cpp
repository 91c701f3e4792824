// The scheduler window: its activation and network view, the GPRS server page, the scheduled events and the
// internal log reader.
#include "gui/network/SchedulerWindowTest.h"

#include "device/Settings.h"

#include <QMetaObject>
#include <functional>
#include <utility>

using fakedevice::Fault;
using fakedevice::Request;

namespace {

// These are the exact message-box texts the window shows. The view and server timeouts differ only
// in their last character, and so do the two bad-data texts, so each expectation also tells which
// of the two reads failed.
const QString Success = QStringLiteral("Успешно!");
const QString ViewTimeout = QStringLiteral("Ошибка выполнения команды. Таймаут!");
const QString ServerTimeout = QStringLiteral("Ошибка выполнения команды. Таймаут.");
const QString ViewBadData = QStringLiteral("Информация переданная регистратором неверна. Чтение данных остановлено.");
const QString ServerBadData = QStringLiteral("Операция переданная регистратором неверна. Чтение данных остановлено.");
const QString AccessTitle = QStringLiteral("Проверка состояния удаленного доступа ");
const QString EventTimeout = QStringLiteral("Ошибка! Таймаут устройства!");
const QString ReadDone = QStringLiteral("Чтение завершено!");
const QString OutOfBounds = QStringLiteral("Данные находятся вне выбранных границ. Ошибка.");
const QString RecordTimeout = QStringLiteral("Ошибка выполнении команды. Таймаут");

// Fixture helpers for the scheduler window. Every request the window sends carries the password
// prefix "482917;". The fake registrar answers each command with what Reply or Store gave it.
// Script hands its faults, in order, to the next requests, and Pass() lets one request through
// untouched.
class SchedulerTest : public SchedulerWindowTest {
protected:
    // "<title>:\n  <error text>", as the window shows a refusal.
    static QString Failure(const QString& title, const char* code) {
        return title + QStringLiteral(":\n  ") + ErrorText(code);
    }
    static std::vector<fakedevice::WireText> GoodView() {
        return {"1", "C0A8000A", "FFFFFF00", "C0A80001", "0A000007", "901F", "3C00", "1E00"};
    }
    static QStringList ViewEdits() {
        return {Form56->Edit4->Text(), Form56->Edit5->Text(), Form56->Edit6->Text(), Form56->Edit10->Text(),
                Form56->Edit11->Text()};
    }
    // Empties the view and server edits and unticks the DHCP box, so a test can see exactly what
    // an activation writes into them.
    static void ClearPage() {
        for (TEdit* edit : {Form56->Edit4, Form56->Edit5, Form56->Edit6, Form56->Edit10, Form56->Edit11, Form56->Edit7,
                            Form56->Edit8, Form56->Edit12})
            edit->Clear();
        Form56->CheckBox1->SetChecked(false);
    }
    // Shows the window as after an earlier complete read: the activation sends nothing.
    void ShowLoaded() {
        TForm56::NetworkViewLoaded = true;
        Form56->Show();
        // Drops the requests recorded during setup, so that Sent() holds only what the test itself
        // triggers.
        fake->ClearRecord();
    }
    static QStringList Row(int row) {
        QStringList cells;
        for (int col = 0; col < 5; ++col)
            cells << Form56->StringGrid1->Cells(col, row);
        return cells;
    }
    // Events as the fake registrar keeps them: start date, start time, period and type per event.
    void StoreEvents(int count) {
        std::vector<fakedevice::WireText> fields;
        for (int i = 0; i < count; ++i) {
            fields.emplace_back(QStringLiteral("%1%2%3").arg(i + 1, 2, 10, QLatin1Char('0')).arg("0125"));
            fields.emplace_back("0830");
            fields.emplace_back("2400");
            fields.emplace_back(QString::number(i % 6 + 1));
        }
        // Command 0x8B is the one the event read asks for by index. The event count the window
        // reads with 0x8C follows from what is stored here.
        fake->Store(0x8B, fields);
    }
    // A log queue of n records; record t lists as "t;Rt;Dt;E;F;G;H;I;J;".
    void StoreLog(int n) {
        // Each record is stored under its number. Field 3 is dropped from the listing, and field 4
        // carries the queue length n that the reader takes from record 1. The padded and
        // control-prefixed fields appear stripped in LogLine.
        for (int t = 1; t <= n; ++t) {
            const QString number = QString::number(t);
            fake->Store(0xDF,
                        {number, "R" + number, "skipped", QString::number(n), "D" + number, "E", "  F\t", "G", "\x1FH",
                         "I ", "J"},
                        number.toLatin1());
        }
    }
    static QString LogLine(int t) { return QStringLiteral("%1;R%1;D%1;E;F;G;H;I;J;").arg(t); }
    static std::vector<Request> LogRequests(std::initializer_list<int> records) {
        std::vector<Request> requests;
        for (int t : records)
            requests.emplace_back(0xDF, QStringLiteral("482917;%1;").arg(t));
        return requests;
    }
};

// ---- Activation, network view and GPRS server

TEST_F(SchedulerTest, TheFirstActivationResetsTheEventFieldsAndReadsTheViewAndTheServer) {
    // The window opens on page 1, the GPRS server page, rather than on the events page.
    EXPECT_EQ(Form56->Caption(), QStringLiteral("Тувер"));
    EXPECT_EQ(Form56->PageControl1->ActivePageIndex(), 1);
    EXPECT_EQ(Form56->PageControl1->Pages(1)->Caption(), QStringLiteral("Параметры сервера GPRS"));
    // The grid cell, period and type are made stale here so the checks below can show that the
    // activation resets them.
    ClearPage();
    Form56->StringGrid1->SetCells(0, 2, QStringLiteral("7"));
    Form56->MaskEdit2->SetText(QStringLiteral("05:00"));
    Form56->ComboBox1->SetItemIndex(4);
    fake->Reply(0xD1, "0000", GoodView());
    fake->Reply(0xDA, "0000", {"C0A80001", "8813"});

    Form56->Show();

    // The first activation reads the view (0xD1) and then the server (0xDA), in that order, before
    // any box could appear.
    EXPECT_EQ(Sent(), (std::vector<Request>{{0xD1, "482917;"}, {0xDA, "482917;"}}));
    EXPECT_TRUE(boxes.Empty());
    EXPECT_EQ(Row(0), (QStringList{"#", "Дата начала", "Время начапа", "Период повтор.", "Тмп события"}));
    for (int row = 1; row <= 9; ++row)
        EXPECT_EQ(Form56->StringGrid1->Cells(0, row), QString::number(row));
    // The start date and time come from the test clock. The period is reset to 01:00 and the type
    // to the first item.
    EXPECT_EQ(Form56->DateTimePicker1->Date(), QDate(2026, 12, 12));
    EXPECT_EQ(Form56->MaskEdit1->Text(), QStringLiteral("14:00"));
    EXPECT_EQ(Form56->MaskEdit2->Text(), QStringLiteral("01:00"));
    EXPECT_EQ(Form56->ComboBox1->ItemIndex(), 0);
    EXPECT_TRUE(Form56->CheckBox1->Checked());
    EXPECT_EQ(ViewEdits(), (QStringList{"192.168.0.10", "255.255.255.0", "192.168.0.1", "60", "30"}));
    EXPECT_EQ(Form56->Edit7->Text(), QStringLiteral("192.168.0.1"));
    EXPECT_EQ(Form56->Edit8->Text(), QStringLiteral("5000"));
    // Edit12 shows the status code of the last reply, here "0000" from the server read.
    EXPECT_EQ(Form56->Edit12->Text(), QStringLiteral("0000"));
    // The flag records a complete view read. Later activations check it and skip both reads.
    EXPECT_TRUE(TForm56::NetworkViewLoaded);

    // Later activations reset the fields again but send nothing.
    Form56->Hide();
    // Moving the clock shows that each activation refills the date and time from the current
    // moment.
    clock.SetNow(QDateTime(QDate(2026, 12, 13), QTime(9, 5)));
    Form56->Show();
    EXPECT_EQ(fake->RequestCount(), 2);
    EXPECT_EQ(Form56->MaskEdit1->Text(), QStringLiteral("09:05"));
    EXPECT_EQ(Form56->DateTimePicker1->Date(), QDate(2026, 12, 13));
}

// The first activation times out and the second is refused with 0102. Neither sends the server
// read, and the third activation succeeds with the fixture's default 0xD1 reply.
TEST_F(SchedulerTest, AViewReadThatTimesOutOrIsRefusedIsRepeatedAtTheNextActivation) {
    ClearPage();
    fake->Reply(0xDA, "0000", {"C0A80001", "8813"});
    fake->Script({Fault::Silence(), Fault::Error("0102")});
    boxes.Expect(ViewTimeout);
    Form56->Show();
    Form56->Hide();
    boxes.Expect(Failure(AccessTitle, "0102"));
    Form56->Show();
    Form56->Hide();
    EXPECT_EQ(Sent(), (std::vector<Request>{{0xD1, "482917;"}, {0xD1, "482917;"}}));
    // The refusal's code is shown nowhere.
    EXPECT_EQ(Form56->Edit12->Text(), QString());
    // A failed view read leaves the flag clear, so the next activation asks again.
    EXPECT_FALSE(TForm56::NetworkViewLoaded);

    Form56->Show();
    // The two failed attempts plus the successful view and server reads make 4 requests. The
    // fourth activation adds none.
    EXPECT_EQ(fake->RequestCount(), 4);
    EXPECT_TRUE(TForm56::NetworkViewLoaded);
    Form56->Hide();
    Form56->Show();
    EXPECT_EQ(fake->RequestCount(), 4);
}

// Each case corrupts one view field. Lowercase hex counts as bad, as do a non-hex digit and a
// wrong field length. Edits for fields parsed before the bad one are already filled, and the rest
// keep "u".
TEST_F(SchedulerTest, BadHexInTheViewStopsTheReadWhereItIsFoundAndTheServerIsNotRead) {
    struct Case {
        int Field;
        const char* Value;
        QStringList Edits;  // what the view shows after the stop
    };
    const Case cases[] = {
        {1, "c0a8000a", {"u", "u", "u", "u", "u"}},
        {3, "C0A8G001", {"192.168.0.10", "255.255.255.0", "u", "u", "u"}},
        {4, "0A00007", {"192.168.0.10", "255.255.255.0", "192.168.0.1", "u", "u"}},
        {5, "90XF", {"192.168.0.10", "255.255.255.0", "192.168.0.1", "u", "u"}},
        {7, "1E0", {"192.168.0.10", "255.255.255.0", "192.168.0.1", "60", "u"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Field);
        // Clearing the flag makes every pass through the loop send the view read again.
        TForm56::NetworkViewLoaded = false;
        for (TEdit* edit : {Form56->Edit4, Form56->Edit5, Form56->Edit6, Form56->Edit10, Form56->Edit11})
            edit->SetText(QStringLiteral("u"));
        std::vector<fakedevice::WireText> view = GoodView();
        view[c.Field] = c.Value;
        // Clearing the replies and the record makes the single expected request come from this
        // case alone.
        fake->ClearReplies();
        fake->ClearRecord();
        fake->Reply(0xD1, "0000", view);
        boxes.Expect(ViewBadData);
        Form56->Show();
        Form56->Hide();
        // Only 0xD1 is sent: a bad view stops the activation before the server read.
        EXPECT_EQ(Sent(), (std::vector<Request>{{0xD1, "482917;"}}));
        EXPECT_EQ(ViewEdits(), c.Edits);
        EXPECT_FALSE(TForm56::NetworkViewLoaded);
    }
}

TEST_F(SchedulerTest, TheDhcpBoxIsClearOnlyForAZero) {
    for (const auto& [flag, ticked] :
         std::vector<std::pair<const char*, bool>>{{"0", false}, {"00", true}, {"1", true}}) {
        TForm56::NetworkViewLoaded = false;
        std::vector<fakedevice::WireText> view = GoodView();
        view[0] = flag;
        fake->Reply(0xD1, "0000", view);
        Form56->Show();
        Form56->Hide();
        EXPECT_EQ(Form56->CheckBox1->Checked(), ticked) << flag;
    }
}

TEST_F(SchedulerTest, ShortRepliesCountAsBadData) {
    // Seven of the eight view fields are given here, and a missing field counts as bad data.
    fake->Reply(0xD1, "0000", {"1", "C0A8000A", "FFFFFF00", "C0A80001", "0A000007", "901F", "3C00"});
    boxes.Expect(ViewBadData);
    Form56->Show();
    EXPECT_FALSE(TForm56::NetworkViewLoaded);

    Form56->Edit8->SetText(QStringLiteral("kept"));
    // The address is written before the port is found missing. Edit7 changes while Edit8 keeps its
    // text.
    fake->Reply(0xDA, "0000", {"C0A80002"});
    boxes.Expect(ServerBadData);
    Form56->Button5->Click();
    EXPECT_EQ(Form56->Edit7->Text(), QStringLiteral("192.168.0.2"));
    EXPECT_EQ(Form56->Edit8->Text(), QStringLiteral("kept"));
}

TEST_F(SchedulerTest, ReadingTheServerSaysSuccessOnlyAfterASuccess) {
    ShowLoaded();
    Form56->Edit12->Clear();
    // A timeout leaves Edit12 empty. A refusal writes its code there, unlike the view read at
    // activation.
    fake->Script({Fault::Silence(), Fault::Error("0103")});
    boxes.Expect(ServerTimeout);
    Form56->Button5->Click();
    EXPECT_EQ(Form56->Edit12->Text(), QString());
    boxes.Expect(Failure(AccessTitle, "0103"));
    Form56->Button5->Click();
    EXPECT_EQ(Form56->Edit12->Text(), QStringLiteral("0103"));
    // Lowercase hex is refused by the server read just as it is by the view read.
    fake->Reply(0xDA, "0000", {"c0a80001", "8813"});
    boxes.Expect(ServerBadData);
    Form56->Button5->Click();

    // The port is sent low byte first: "FFFF" shows as 65535.
    fake->Reply(0xDA, "0000", {"0A000001", "FFFF"});
    boxes.Expect(Success);
    Form56->Button5->Click();
    EXPECT_EQ(Form56->Edit7->Text(), QStringLiteral("10.0.0.1"));
    EXPECT_EQ(Form56->Edit8->Text(), QStringLiteral("65535"));
    // Every click sends exactly one 0xDA request, whatever the outcome.
    EXPECT_EQ(Sent(), std::vector<Request>(4, Request(0xDA, "482917;")));
}

TEST_F(SchedulerTest, SettingTheServerEncodesAddressAndPortOrRefusesThem) {
    ShowLoaded();
    struct Case {
        const char* Address;
        const char* Port;
        const char* Sent;     // the parameter text, or nullptr
        const char* Message;  // the box shown
    };
    // The address and port go out as hex, the port low byte first: 5000 becomes "8813". A port
    // above 65535 is refused. With both invalid, the address message wins, so the address is
    // checked first. Refused input sends nothing.
    const Case cases[] = {
        {"192.168.0.1", "5000", "482917;C0A80001;8813;", "Успешно!"},
        {"10.0.0.7", "65535", "482917;0A000007;FFFF;", "Успешно!"},
        {"10.0.0.7", "65536", nullptr, "Некорректный номер порта. Ошибка!"},
        {".1.2.3", "99999", nullptr, "Некорректный IP-адрес. Ошибка!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Address);
        fake->ClearRecord();
        Form56->Edit7->SetText(QString::fromUtf8(c.Address));
        Form56->Edit8->SetText(QString::fromUtf8(c.Port));
        boxes.Expect(QString::fromUtf8(c.Message));
        Form56->Button6->Click();
        const std::vector<Request> expected = c.Sent ? std::vector<Request>{{0xDB, c.Sent}} : std::vector<Request>{};
        EXPECT_EQ(Sent(), expected);
    }
    // What was set is what the server read reports.
    boxes.Expect(Success);
    Form56->Button5->Click();
    EXPECT_EQ(Form56->Edit7->Text(), QStringLiteral("10.0.0.7"));
    EXPECT_EQ(Form56->Edit8->Text(), QStringLiteral("65535"));

    Form56->Edit7->SetText(QStringLiteral("192.168.0.1"));
    Form56->Edit8->SetText(QStringLiteral("5000"));
    // The setting's timeout and refusal follow the same pattern as the server read: the refusal
    // code lands in Edit12.
    fake->Script({Fault::Silence(), Fault::Error("0105")});
    boxes.Expect(ServerTimeout);
    Form56->Button6->Click();
    boxes.Expect(Failure(QStringLiteral("Ошибка! Настройка IP-адреса и порта сервера клиента"), "0105"));
    Form56->Button6->Click();
    EXPECT_EQ(Form56->Edit12->Text(), QStringLiteral("0105"));
}

// ---- Scheduled events

TEST_F(SchedulerTest, ADeviceWithoutEventsClearsOnlyTheRowNumbers) {
    // With no events the count reply is 0. Only column 0 is cleared, and ReRead itself shows no
    // box.
    ShowLoaded();
    Form56->StringGrid1->SetCells(1, 1, QStringLiteral("old"));
    EXPECT_TRUE(Form56->ReRead());
    EXPECT_TRUE(boxes.Empty());
    EXPECT_EQ(Sent(), (std::vector<Request>{{0x8C, "482917;"}}));
    EXPECT_EQ(Form56->Edit1->Text(), QStringLiteral("0"));
    EXPECT_EQ(Form56->Edit2->Text(), QStringLiteral("0000"));
    for (int row = 1; row <= 9; ++row)
        EXPECT_EQ(Form56->StringGrid1->Cells(0, row), QString());
    EXPECT_EQ(Form56->StringGrid1->Cells(1, 1), QStringLiteral("old"));

    // The button, unlike ReRead, clears the event cells before reading and then reports success.
    boxes.Expect(Success);
    Form56->Button2->Click();
    EXPECT_EQ(Form56->StringGrid1->Cells(1, 1), QString());
}

TEST_F(SchedulerTest, TwoEventsAreReadByIndexIntoTheirRows) {
    ShowLoaded();
    StoreEvents(2);
    boxes.Expect(Success);
    Form56->Button2->Click();
    // Events are asked for by zero-based index after the count. Row r shows index r-1 in column 0.
    EXPECT_EQ(Sent(), (std::vector<Request>{{0x8C, "482917;"}, {0x8B, "482917;0;"}, {0x8B, "482917;1;"}}));
    EXPECT_EQ(Form56->Edit1->Text(), QStringLiteral("2"));
    EXPECT_EQ(Row(1), (QStringList{"0", "01.01.2025", "08:30", "24:00", "1"}));
    EXPECT_EQ(Row(2), (QStringList{"1", "02.01.2025", "08:30", "24:00", "2"}));
    EXPECT_EQ(Row(3), (QStringList{"", "", "", "", ""}));

    // The next activation numbers the rows again.
    Form56->Hide();
    // Activation overwrites column 0 with 1-based row numbers but leaves the other columns alone.
    Form56->Show();
    EXPECT_EQ(Form56->StringGrid1->Cells(0, 1), QStringLiteral("1"));
    EXPECT_EQ(Form56->StringGrid1->Cells(1, 1), QStringLiteral("01.01.2025"));
}

TEST_F(SchedulerTest, TheGridGrowsToEveryEventAndTheReadClearsEveryRow) {
    ShowLoaded();
    StoreEvents(14);
    boxes.Expect(Success);
    Form56->Button2->Click();
    EXPECT_EQ(fake->RequestCount(), 15);
    // Fourteen events plus the header row need 15 rows, one request per event plus the count.
    EXPECT_EQ(Form56->StringGrid1->RowCount(), 15);
    EXPECT_EQ(Row(14), (QStringList{"13", "14.01.2025", "08:30", "24:00", "2"}));

    StoreEvents(1);
    boxes.Expect(Success);
    Form56->Button2->Click();
    EXPECT_EQ(Form56->StringGrid1->RowCount(), 14);
    // After the single-event read, every row past the first event is empty, including rows that
    // held events before.
    for (int row = 2; row < 14; ++row)
        EXPECT_EQ(Row(row), (QStringList{"", "", "", "", ""})) << row;
}

TEST_F(SchedulerTest, ATimeoutAtTheThirdEventKeepsTheFirstTwoAndSaysNoSuccess) {
    ShowLoaded();
    StoreEvents(4);
    Form56->StringGrid1->SetCells(2, 3, QStringLiteral("old"));
    // The count and events 0 and 1 pass, and event 2 gets no answer. The "old" cell in row 3 was
    // cleared before reading began.
    fake->Script({Pass(), Pass(), Pass(), Fault::Silence()});
    boxes.Expect(EventTimeout);
    Form56->Button2->Click();
    EXPECT_EQ(fake->RequestCount(), 4);
    EXPECT_EQ(Row(1)[1], QStringLiteral("01.01.2025"));
    EXPECT_EQ(Row(2)[1], QStringLiteral("02.01.2025"));
    EXPECT_EQ(Row(3), (QStringList{"", "", "", "", ""}));

    // A refused count read puts its code in Edit2, the events page's own status field, not in
    // Edit12.
    fake->Script({Fault::Error("0104")});
    boxes.Expect(Failure(QStringLiteral("Ошибка чтение мнформации о событии"), "0104"));
    Form56->Button2->Click();
    EXPECT_EQ(Form56->Edit2->Text(), QStringLiteral("0104"));
}

TEST_F(SchedulerTest, AnEventIsAddedWithTheChosenTypeAndTheListIsReadBeforeTheMessage) {
    ShowLoaded();
    // The type sent is the item index plus one, so index 2 goes out as 3.
    Form56->ComboBox1->SetItemIndex(2);
    boxes.Expect(QStringLiteral("Успешно! Событие добавлено!"));
    Form56->Button4->Click();
    // The parameters are date as DDMMYY, start as HHMM, period as HHMM, and type. The list is
    // re-read before the success box appears.
    EXPECT_EQ(Sent(),
              (std::vector<Request>{{0x8A, "482917;121226;1400;0100;3;"}, {0x8C, "482917;"}, {0x8B, "482917;0;"}}));
    EXPECT_EQ(Row(1), (QStringList{"0", "12.12.2026", "14:00", "01:00", "3"}));

    // A one-digit hour typed by hand still reaches the registrar as four digits.
    fake->ClearRecord();
    Form56->MaskEdit1->SetText(QStringLiteral("7:45"));
    Form56->ComboBox1->SetItemIndex(5);
    Form56->DateTimePicker1->SetDate(QDate(2031, 2, 3));
    boxes.Expect(QStringLiteral("Успешно! Событие добавлено!"));
    Form56->Button4->Click();
    // The 2031 date goes out as "030231", the time "7:45" as "0745", and item 5 as type 6.
    EXPECT_EQ(Sent().front(), Request(0x8A, "482917;030231;0745;0100;6;"));

    fake->Script({Fault::Silence(), Fault::Error("0106")});
    boxes.Expect(QStringLiteral("Ошибка! Тфймаут событие!"));
    Form56->Button4->Click();
    boxes.Expect(Failure(QStringLiteral("Ошибка добавления события"), "0106"));
    Form56->Button4->Click();
    EXPECT_EQ(Form56->Edit2->Text(), QStringLiteral("0106"));
}

TEST_F(SchedulerTest, AnEventTextTooLongForAFrameIsRefused) {
    ShowLoaded();
    // A 200-character password cannot fit a frame and is refused before sending. A semicolon in
    // the password is refused too, since ';' separates parameters.
    Form56->Edit9->SetText(QString(200, u'7'));
    boxes.ExpectContaining(QStringLiteral("Команда не отправлена"));
    Form56->Button4->Click();
    Form56->Edit9->SetText(QStringLiteral("48;2917"));
    boxes.ExpectContaining(QStringLiteral("Поле \"Пароль\""));
    Form56->Button4->Click();
    // The default password is put back so later checks and teardown see the usual prefix.
    Form56->Edit9->SetText(DefaultPassword());
    EXPECT_EQ(fake->RequestCount(), 0);
}

TEST_F(SchedulerTest, TheStartDateStaysWithinTheYearsOfTwoDigits) {
    // The date goes out with a two-digit year, so the picker clamps it to 2000–2099.
    Form56->DateTimePicker1->SetDate(QDate(1999, 5, 5));
    EXPECT_EQ(Form56->DateTimePicker1->Date().year(), 2000);
    Form56->DateTimePicker1->SetDate(QDate(2100, 5, 5));
    EXPECT_EQ(Form56->DateTimePicker1->Date().year(), 2099);
}

TEST_F(SchedulerTest, AnIndexThatIsNotANumberOrBelowZeroSendsNothing) {
    ShowLoaded();
    for (const auto& [typed, message] :
         std::vector<std::pair<QString, QString>>{{"-1", "Неправильный индекс события!"},
                                                  {"abc", "Некорректный номер удаляемого сообщения!"},
                                                  {"", "Некорректный номер удаляемого сообщения!"}}) {
        // A negative number gets the index message. Text that is not a number, including empty
        // text, gets the other message. Neither sends a request.
        Form56->Edit3->SetText(typed);
        boxes.Expect(message);
        Form56->Button3->Click();
    }
    EXPECT_EQ(fake->RequestCount(), 0);
}

TEST_F(SchedulerTest, ADeletionClearsTheRowsOfTheLastReadBeforeReadingAgain) {
    ShowLoaded();
    StoreEvents(3);
    boxes.Expect(Success);
    Form56->Button2->Click();
    fake->ClearRecord();

    Form56->Edit3->SetText(QStringLiteral("1"));
    boxes.Expect(QStringLiteral("Успешно! Событие удалено!"));
    // Deletion sends 0x8D with the index and then re-reads the list. The fake removes the event,
    // so former index 2 now fills row 2.
    Form56->Button3->Click();
    EXPECT_EQ(Sent(),
              (std::vector<Request>{{0x8D, "482917;1;"}, {0x8C, "482917;"}, {0x8B, "482917;0;"}, {0x8B, "482917;1;"}}));
    EXPECT_EQ(Row(2), (QStringList{"1", "03.01.2025", "08:30", "24:00", "3"}));
    // Row 3 is emptied because the earlier read had filled three rows, and the rows of that read
    // are cleared first.
    EXPECT_EQ(Row(3), (QStringList{"", "", "", "", ""}));
}

TEST_F(SchedulerTest, ADeletionBeforeAnyReadLeavesRowsPastTheNewEnd) {
    StoreEvents(3);
    ShowLoaded();
    // No read has happened yet, so only the new list's rows are rewritten. Row 3's date survives
    // while its number column is blanked.
    Form56->StringGrid1->SetCells(1, 3, QStringLiteral("03.01.2025"));
    Form56->Edit3->SetText(QStringLiteral("0"));
    boxes.Expect(QStringLiteral("Успешно! Событие удалено!"));
    Form56->Button3->Click();
    // The four requests are the deletion, the count and two events.
    EXPECT_EQ(fake->RequestCount(), 4);
    EXPECT_EQ(Form56->StringGrid1->Cells(0, 3), QString());
    EXPECT_EQ(Form56->StringGrid1->Cells(1, 3), QStringLiteral("03.01.2025"));

    fake->Script({Fault::Silence(), Fault::Error("0107")});
    boxes.Expect(QStringLiteral("Ошибка! Таймаут события!"));
    Form56->Button3->Click();
    boxes.Expect(Failure(QStringLiteral("Ошибка удаления события"), "0107"));
    Form56->Button3->Click();
    EXPECT_EQ(Form56->Edit2->Text(), QStringLiteral("0107"));
}

// ---- Internal log

class LogReaderTest : public SchedulerTest {
protected:
    // Each log test starts with the window already loaded, an empty listing and the whole-log box
    // ticked.
    void SetUp() override {
        SchedulerTest::SetUp();
        ShowLoaded();
        Form56->Memo1->Clear();
        Form56->CheckBox2->SetChecked(true);
        Form56->Edit9->SetText(QStringLiteral("111"));  // the log is read with the default password
    }
    void TearDown() override {
        Form56->Edit9->SetText(DefaultPassword());
        SchedulerTest::TearDown();
    }
    // The three counters are the queue length, the bad records and the good records.
    static QStringList Counts() { return {Form56->Edit15->Text(), Form56->Edit16->Text(), Form56->Edit17->Text()}; }
};

TEST_F(LogReaderTest, AnEmptyQueueIsOutsideTheBounds) {
    boxes.Expect(OutOfBounds);
    Form56->Button7->Click();
    // Record 1 answers nothing useful, so the queue length is taken as zero and no record read
    // follows.
    EXPECT_EQ(Sent(), LogRequests({1}));
    EXPECT_EQ(Form56->Memo1->Lines->Count(), 0);
}

TEST_F(LogReaderTest, ThreeGoodRecordsAreAskedForOneOneTwoThree) {
    StoreLog(3);
    boxes.Expect(ReadDone);
    Form56->Button7->Click();
    // Record 1 is asked for twice: once for the queue length and once as the first record.
    EXPECT_EQ(Sent(), LogRequests({1, 1, 2, 3}));
    EXPECT_EQ(Counts(), (QStringList{"3", "0", "3"}));
    EXPECT_EQ(Form56->Memo1->Lines->ToStringList(), (QStringList{LogLine(1), LogLine(2), LogLine(3)}));
    EXPECT_EQ(Form56->Edit12->Text(), QStringLiteral("0000"));

    // A second read appends below the first.
    boxes.Expect(ReadDone);
    Form56->Button7->Click();
    EXPECT_EQ(Form56->Memo1->Lines->Count(), 6);
    EXPECT_EQ(Form56->Memo1->Lines->Strings(3), LogLine(1));
}

TEST_F(LogReaderTest, ATimeoutOrAnErrorAtRecordTwoCountsItAsBad) {
    StoreLog(3);
    // The third request, record 2, gets no answer. It is counted bad and left out of the listing,
    // and the read goes on to record 3.
    fake->Script({Pass(), Pass(), Fault::Silence()});
    boxes.Expect(RecordTimeout);
    boxes.Expect(ReadDone);
    Form56->Button7->Click();
    EXPECT_EQ(Counts(), (QStringList{"3", "1", "2"}));
    EXPECT_EQ(Form56->Memo1->Lines->ToStringList(), (QStringList{LogLine(1), LogLine(3)}));

    Form56->Memo1->Clear();
    // A refused record is counted bad too, but without a box of its own.
    fake->Script({Pass(), Pass(), Fault::Error("0108")});
    boxes.Expect(ReadDone);
    Form56->Button7->Click();
    EXPECT_EQ(Counts(), (QStringList{"3", "1", "2"}));
    EXPECT_EQ(Form56->Memo1->Lines->ToStringList(), (QStringList{LogLine(1), LogLine(3)}));
}

TEST_F(LogReaderTest, TheQueueLengthReadStopsOnATimeoutOrAnError) {
    // The first request fails each time, so no record is ever asked for. A refusal also shows its
    // code in Edit12.
    fake->Script({Fault::Silence(), Fault::Error("0109")});
    boxes.Expect(QStringLiteral("Чтение длины очереди. Таймаут."));
    Form56->Button7->Click();
    boxes.Expect(QStringLiteral("Чтение длины очереди. Ошибка."));
    Form56->Button7->Click();
    EXPECT_EQ(Form56->Edit12->Text(), QStringLiteral("0109"));
    EXPECT_EQ(fake->RequestCount(), 2);

    // A first record without its queue length is an empty queue.
    fake->Store(0xDF, {"1", "R1", "x"}, "1");
    boxes.Expect(OutOfBounds);
    Form56->Button7->Click();
}

TEST_F(LogReaderTest, ADeadLinkEndsTheReadAfterThreeTimeoutsInARow) {
    StoreLog(50);
    // Records 2, 3 and 4 time out in a row. The third consecutive timeout ends the read, with 50
    // total, 3 bad and 1 good, and the button is enabled again.
    fake->Script({Pass(), Pass(), Fault::Silence(), Fault::Silence(), Fault::Silence()});
    for (int i = 0; i < 3; ++i)
        boxes.Expect(RecordTimeout);
    boxes.Expect(QStringLiteral("Чтение прервано: регистратор не отвечает."));
    Form56->Button7->Click();
    EXPECT_EQ(Sent(), LogRequests({1, 1, 2, 3, 4}));
    EXPECT_EQ(Counts(), (QStringList{"50", "3", "1"}));
    EXPECT_TRUE(Form56->Button7->isEnabled());
}

TEST_F(LogReaderTest, ClosingTheWindowEndsTheReadBetweenRecords) {
    StoreLog(5);
    // The first line added to the listing clicks "close", so the read stops after record 1. No box
    // is shown.
    Form56->Memo1->OnChange = [](TObject*) { Form56->Button1->Click(); };
    Form56->Button7->Click();
    Form56->Memo1->OnChange = nullptr;
    EXPECT_FALSE(Form56->Visible());
    EXPECT_EQ(Sent(), LogRequests({1, 1}));
    EXPECT_EQ(Counts(), (QStringList{"5", "0", "1"}));
    EXPECT_TRUE(boxes.Empty());
}

// Opened as the menu opens it (modally), the window stays shown while the read runs: "Закрыть" and the close
// box still end it after the record under way, and no completion is claimed.
TEST_F(LogReaderTest, ClosingTheModalWindowEndsTheReadAfterTheRecordInFlight) {
    // For each way of closing, the close runs on the ninth request, while record 8 is being read.
    // That record still completes and is counted, giving 8 good records of 40.
    const std::vector<std::pair<const char*, std::function<void()>>> ways = {
        {"Закрыть", [] { Form56->Button1->Click(); }},
        {"close box", [] { Form56->close(); }},
    };
    StoreLog(40);
    for (const auto& [name, close] : ways) {
        SCOPED_TRACE(name);
        // Hiding the window and clearing the listing makes each pass start the same modal session.
        Form56->Hide();
        Form56->Memo1->Clear();
        // The queue length, then records 1 to 7; the close comes while record 8 is asked for.
        OnRequest(9, close);
        ShowModalAnd(*Form56, [] {
            Form56->Button7->Click();
            EXPECT_TRUE(Form56->Button7->isEnabled());
        });
        EXPECT_EQ(Sent(), LogRequests({1, 1, 2, 3, 4, 5, 6, 7, 8}));
        EXPECT_EQ(Counts(), (QStringList{"40", "0", "8"}));
        EXPECT_TRUE(boxes.Empty());
    }
}

TEST_F(LogReaderTest, ClearedWholeLogBoxReadsTheTypedBounds) {
    StoreLog(5);
    // Unticking the whole-log box enables the bounds edits. Record 1 is still read first for the
    // length, and then only records 2 and 3.
    Form56->CheckBox2->SetChecked(false);
    EXPECT_TRUE(Form56->Edit13->isEnabled());
    EXPECT_TRUE(Form56->Edit14->isEnabled());
    Form56->Edit13->SetText(QStringLiteral("2"));
    Form56->Edit14->SetText(QStringLiteral("3"));
    boxes.Expect(ReadDone);
    Form56->Button7->Click();
    EXPECT_EQ(Sent(), LogRequests({1, 2, 3}));
    // The first counter still shows the whole queue length, not the size of the chosen range.
    EXPECT_EQ(Counts(), (QStringList{"5", "0", "2"}));

    fake->ClearRecord();
    Form56->Edit13->SetText(QStringLiteral("4"));
    Form56->Edit14->SetText(QStringLiteral("9"));
    boxes.Expect(ReadDone);
    Form56->Button7->Click();
    // A last bound past the queue end is cut down to the length: 4 to 9 reads records 4 and 5.
    EXPECT_EQ(Sent(), LogRequests({1, 4, 5}));

    // A first bound above the last, or past the queue end, is refused after the length read.
    for (const auto& [first, last] : std::vector<std::pair<QString, QString>>{{"3", "2"}, {"6", "9"}}) {
        Form56->Edit13->SetText(first);
        Form56->Edit14->SetText(last);
        boxes.Expect(OutOfBounds);
        Form56->Button7->Click();
    }
    Form56->CheckBox2->SetChecked(true);
    EXPECT_FALSE(Form56->Edit13->isEnabled());
}

TEST_F(LogReaderTest, TheListingIsSavedInCodePage1251WithCrLf) {
    Form56->Memo1->Lines->Add(QStringLiteral("1;Запись;"));
    Form56->Memo1->Lines->Add(QStringLiteral("2;b;"));
    const QString path = PathOf("log.txt");
    // The old, longer contents must disappear, so the file is written from the start and not
    // appended to.
    WriteFile(path, "old contents that are longer");
    files.Choose(path);
    Form56->Button8->Click();
    // Each line is written in code page 1251 and ends with CR LF.
    EXPECT_EQ(ReadFile(path), QByteArray("1;\xC7\xE0\xEF\xE8\xF1\xFC;\r\n2;b;\r\n"));
    EXPECT_EQ(files.Last().Filter, QStringLiteral("Text files (*.txt)|*.TXT|All files (*.*)|*.*"));
    EXPECT_TRUE(boxes.Empty());

    // A cancelled dialog writes nothing and shows no box.
    files.Cancel();
    Form56->Button8->Click();
    EXPECT_TRUE(boxes.Empty());
}

TEST_F(LogReaderTest, AFileThatCannotBeWrittenLeavesTheListing) {
    Form56->Memo1->Lines->Add(QStringLiteral("1;a;"));
    // A path in a directory that does not exist fails to open and gets a box. The check below
    // expects that path to read back as never written.
    files.Choose(PathOf("missing/log.txt"));
    boxes.ExpectContaining(QStringLiteral("Не удалось записать файл"));
    Form56->Button8->Click();
    EXPECT_EQ(ReadFile(PathOf("missing/log.txt")), QByteArray("<missing>"));

    const QString path = PathOf("kept.txt");
    WriteFile(path, "kept");
    // The added character has no form in code page 1251. The save is refused before touching the
    // file, and the listing keeps both lines.
    Form56->Memo1->Lines->Add(QStringLiteral("2;\u2713;"));
    files.Choose(path);
    boxes.ExpectContaining(QStringLiteral("Windows-1251"));
    Form56->Button8->Click();
    EXPECT_EQ(ReadFile(path), QByteArray("kept"));
    EXPECT_EQ(Form56->Memo1->Lines->Count(), 2);
}

}  // namespace
