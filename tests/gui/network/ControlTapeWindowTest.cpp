// The control-tape storage server window: network number, read, write and .TX3 files.
#include "gui/network/ServerWindowTest.h"

using fakedevice::Fault;
using fakedevice::Request;

namespace {

// Message texts the window shows. Each test queues them with boxes.Expect in the order they are
// expected to appear.
const QString Success = QStringLiteral("Успешно!");
const QString BadData = QStringLiteral("Информация переданная регистратором неверна. Чтение данных останвлено.");
const QString Timeout = QStringLiteral("Ошибка выполнения команды. Таймаут.");

// Shows Form54 with a full set of values typed in, so a write with no further setup sends a known
// pair of commands.
class ControlTapeWindowTest : public ServerWindowTest {
protected:
    void SetUp() override {
        ServerWindowTest::SetUp();
        Form54->Show();
        Form54->Edit4->SetText(QStringLiteral("192.168.0.1"));
        Form54->Edit5->SetText(QStringLiteral("5000"));
        Form54->Edit1->SetText(QStringLiteral("600"));
        Form54->Edit10->SetText(QStringLiteral("klef.example"));
        Form54->CheckBox2->SetChecked(true);
    }
    // Returns the address, port and period edits in the order the 0x96 reply fills them.
    static QStringList Edits() { return {Form54->Edit4->Text(), Form54->Edit5->Text(), Form54->Edit1->Text()}; }
};

TEST_F(ControlTapeWindowTest, EachActivationSetsTheNetworkNumberBackToOne) {
    EXPECT_EQ(Form54->Caption(), QStringLiteral("Параметры сервера хранения КЛЕФ"));
    EXPECT_EQ(Form54->Edit2->Text(), QStringLiteral("1"));
    Form54->Edit2->SetText(QStringLiteral("3"));
    boxes.Expect(Success);
    Form54->Button2->Click();
    // The 0xBF DNS command goes first, with slot 2, 1 for a write, the name and the box as 1. Then
    // 0x95 carries the network number from Edit2 (3), the address, the port and the period as
    // typed in decimal.
    EXPECT_EQ(Sent(),
              (std::vector<Request>{{0xBF, "482917;2;1;klef.example;1;"}, {0x95, "482917;3;C0A80001;8813;600;"}}));
    // The read asks for network number 1 whatever the edit holds.
    boxes.Expect(Success);
    Form54->Button1->Click();
    EXPECT_EQ(fake->LastRequest(), Request(0x96, "482917;1;"));
    // The read does not touch Edit2. Only a new activation, after hiding and showing the window,
    // puts 1 back.
    EXPECT_EQ(Form54->Edit2->Text(), QStringLiteral("3"));
    Form54->Hide();
    Form54->Show();
    EXPECT_EQ(Form54->Edit2->Text(), QStringLiteral("1"));
}

TEST_F(ControlTapeWindowTest, ReadFillsEveryControl) {
    fake->Reply(0xBF, "0000", {"2", "store.example", "0"});
    fake->Reply(0x96, "0000", {"C0A80002", "9A1F", "900"});
    boxes.Expect(Success);
    Form54->Button1->Click();
    // A read sends the DNS query first, with 0 for read and an empty name and box, then 0x96 for
    // network 1.
    EXPECT_EQ(Sent(), (std::vector<Request>{{0xBF, "482917;2;0;;0;"}, {0x96, "482917;1;"}}));
    EXPECT_EQ(Edits(), QStringList({"192.168.0.2", "8090", "900"}));
    EXPECT_EQ(Form54->Edit10->Text(), QStringLiteral("store.example"));
    // The third DNS reply field "0" unchecks the box. The status of the last reply lands in Edit9.
    EXPECT_FALSE(Form54->CheckBox2->Checked());
    EXPECT_EQ(Form54->Edit9->Text(), QStringLiteral("0000"));
}

// Fields fill the edits in order, and the read stops at the first bad or missing field, leaving
// that edit and every later one empty. Lowercase hex, a six-digit address and a three-digit port
// each count as bad.
TEST_F(ControlTapeWindowTest, BadDataAtEachField) {
    const struct {
        std::vector<fakedevice::WireText> Fields;
        QStringList Edits;
    } cases[] = {
        {{"c0a80001", "8813", "60"}, {"", "", ""}},
        {{"C0A800", "8813", "60"}, {"", "", ""}},
        {{}, {"", "", ""}},
        {{"C0A80001", "881", "60"}, {"192.168.0.1", "", ""}},
        {{"C0A80001"}, {"192.168.0.1", "", ""}},
        {{"C0A80001", "8813"}, {"192.168.0.1", "5000", ""}},
    };
    for (const auto& c : cases) {
        fake->ReplyOnce(0x96, "0000", c.Fields);
        boxes.Expect(BadData);
        Form54->Button1->Click();
        // The edits reached before the bad field hold values; the rest end up empty even though
        // SetUp filled all three.
        EXPECT_EQ(Edits(), c.Edits);
    }
}

TEST_F(ControlTapeWindowTest, ASilentRegistrarGivesThreeMessagesAndKeepsTheServerValues) {
    Form54->Edit9->SetText(QStringLiteral("0000"));
    // The scripted faults go to the requests in order. The first silences the DNS query and the
    // second the 0x96 query, giving one timeout box for each with the DNS no-reply box between
    // them.
    fake->Script({Fault::Silence(), Fault::Silence()});
    boxes.Expect(Timeout);
    boxes.Expect(QStringLiteral("Команда чтения DNS :\n  ") + NoReplyText());
    boxes.Expect(Timeout);
    Form54->Button1->Click();
    // The silent DNS step clears the name and unchecks the box. The silent 0x96 step keeps the
    // address, port, period and the earlier status in Edit9.
    EXPECT_EQ(Form54->Edit10->Text(), QString());
    EXPECT_FALSE(Form54->CheckBox2->Checked());
    EXPECT_EQ(Edits(), QStringList({"192.168.0.1", "5000", "600"}));
    EXPECT_EQ(Form54->Edit9->Text(), QStringLiteral("0000"));

    // An error status, unlike silence, empties all three edits, and its code replaces Edit9.
    fake->ReplyOnce(0x96, "0105");
    boxes.Expect(QStringLiteral("Проверка состояния удаленного доступа:\n  ") + ErrorText("0105"));
    Form54->Button1->Click();
    EXPECT_EQ(Edits(), QStringList({"", "", ""}));
    EXPECT_EQ(Form54->Edit9->Text(), QStringLiteral("0105"));
}

// Address and port are checked only after the DNS command has gone out. So each refusal records
// exactly one 0xBF request and no 0x95.
TEST_F(ControlTapeWindowTest, WriteRefusalsComeAfterTheDnsStep) {
    const struct {
        const char* Address;
        const char* Port;
        const char* Message;
    } cases[] = {
        {".1.2.3", "5000", "Некорректный IP-flhtc. Ошибка!"},
        {"1..2", "5000", "Некорректный IP-flhtc. Ошибка!"},
        {"1.2.3.4", "65536", "Некорректный номер порта. Ошибка!"},
        {"1.2.3.4", "", "'' is not a valid integer value"},
    };
    for (const auto& c : cases) {
        Form54->Edit4->SetText(QString::fromUtf8(c.Address));
        Form54->Edit5->SetText(QString::fromUtf8(c.Port));
        fake->ClearRecord();
        boxes.Expect(QString::fromUtf8(c.Message));
        Form54->Button2->Click();
        EXPECT_EQ(Sent(), (std::vector<Request>{{0xBF, "482917;2;1;klef.example;1;"}})) << c.Address;
    }
    // The top port 65535 passes and goes out as FFFF. An empty period is not refused but sent as
    // an empty field.
    Form54->Edit4->SetText(QStringLiteral("1.2.3.4"));
    Form54->Edit5->SetText(QStringLiteral("65535"));
    Form54->Edit1->Clear();
    fake->ClearRecord();
    boxes.Expect(Success);
    Form54->Button2->Click();
    EXPECT_EQ(fake->LastRequest(), Request(0x95, "482917;1;01020304;FFFF;;"));
}

// A semicolon separates the command's fields, so typed semicolons are refused before any request,
// as is the CJK character in the name. The request count stays zero, while a Cyrillic letter in
// the name is accepted in the save test.
TEST_F(ControlTapeWindowTest, TypedTextsThatWouldBreakTheCommandAreRefusedFirst) {
    const struct {
        TEdit* Edit;
        QString Text;
        const char* Control;
    } cases[] = {
        {Form54->Edit2, QStringLiteral("1;2"), "Сетевой номер"},
        {Form54->Edit1, QStringLiteral("60;1"), "Периодичность связи (сек.)"},
        {Form54->Edit10, QStringLiteral("a;b"), "DNS имя сервера для хранения  КЛЕФ"},
        {Form54->Edit10, QStringLiteral("\u4E2D"), "DNS имя сервера для хранения  КЛЕФ"},
    };
    for (const auto& c : cases) {
        const QString before = c.Edit->Text();
        c.Edit->SetText(c.Text);
        // Only the part naming the control is matched, using the control's visible label.
        boxes.ExpectContaining(QStringLiteral("Поле \"%1\"").arg(QString::fromUtf8(c.Control)));
        Form54->Button2->Click();
        EXPECT_EQ(fake->RequestCount(), 0);
        // Restores the edit so one case's text does not trip the next case's refusal.
        c.Edit->SetText(before);
    }
}

TEST_F(ControlTapeWindowTest, WriteFailuresAndTheErrorCode) {
    Form54->Edit9->SetText(QStringLiteral("----"));
    // A DNS error does not reach Edit9 here. The silent 0x95 that follows leaves Edit9 at its
    // earlier "----".
    fake->Script({Fault::Error("0105"), Fault::Silence()});
    boxes.Expect(QStringLiteral("Команда установки DNS :\n  ") + ErrorText("0105"));
    boxes.Expect(QStringLiteral("Ошибка выполнения команды сохранения настроек КЛЕФ. Таймаут."));
    Form54->Button2->Click();
    EXPECT_EQ(fake->RequestCount(), 2);
    EXPECT_EQ(Form54->Edit9->Text(), QStringLiteral("----"));

    // A silent DNS step does not stop the write. The 0x95 error code 0101 then fills Edit9.
    fake->Script({Fault::Silence(), Fault::Error("0101")});
    boxes.Expect(Timeout);
    boxes.Expect(QStringLiteral("Команда установки DNS :\n  ") + NoReplyText());
    boxes.Expect(QStringLiteral("Ошибка выполнения команды сохранения настроек КЛЕФ:\n  ") + ErrorText("0101"));
    Form54->Button2->Click();
    EXPECT_EQ(Form54->Edit9->Text(), QStringLiteral("0101"));
}

// Saves six lines: network number, address, port, period, DNS name and the box as 1 or 0. Lines
// end in CRLF with one byte per character, so ф is written as F4h.
TEST_F(ControlTapeWindowTest, SavesItsSixLinesAndLoadsThemBack) {
    Form54->Edit2->SetText(QStringLiteral("4"));
    Form54->Edit10->SetText(QString(38, u'k') + u'ф');
    const QString path = PathOf(QStringLiteral("klef.TX3"));
    files.Choose(path);
    Form54->Button5->Click();
    EXPECT_EQ(files.Last().DefaultExt, QStringLiteral("TX3"));
    EXPECT_EQ(files.Last().Filter, QStringLiteral("Text files (*.tx3)|*.TX3|All files (*.*)|*.*"));
    EXPECT_EQ(ReadFile(path), "4\r\n192.168.0.1\r\n5000\r\n600\r\n" + QByteArray(38, 'k') + "\xF4\r\n1\r\n");

    // Every edit and the box are cleared so the load alone must restore them.
    for (TEdit* edit : {Form54->Edit2, Form54->Edit4, Form54->Edit5, Form54->Edit1, Form54->Edit10})
        edit->Clear();
    Form54->CheckBox2->SetChecked(false);
    files.Choose(path);
    Form54->Button4->Click();
    EXPECT_EQ(Form54->Edit2->Text(), QStringLiteral("4"));
    EXPECT_EQ(Edits(), QStringList({"192.168.0.1", "5000", "600"}));
    EXPECT_EQ(Form54->Edit10->Text(), QString(38, u'k') + u'ф');
    EXPECT_TRUE(Form54->CheckBox2->Checked());

    // Without its sixth line the box keeps its state; a last line "0" unchecks it.
    WriteFile(path, "1\n1.1.1.1\n2\n3\nname\n");
    // A file with LF-only endings loads as well.
    files.Choose(path);
    Form54->Button4->Click();
    EXPECT_TRUE(Form54->CheckBox2->Checked());
    EXPECT_EQ(Form54->Edit10->Text(), QStringLiteral("name"));
    WriteFile(path, "1\n1.1.1.1\n2\n3\nname\n0\n");
    files.Choose(path);
    Form54->Button4->Click();
    EXPECT_FALSE(Form54->CheckBox2->Checked());
    // Neither saving nor loading sends anything to the registrar.
    EXPECT_EQ(fake->RequestCount(), 0);
}

}  // namespace
