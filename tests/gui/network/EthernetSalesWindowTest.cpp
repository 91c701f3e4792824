// The Ethernet sales server window: read, write with the period as last read, and its .TX2 files.
#include "gui/network/ServerWindowTest.h"

using fakedevice::Fault;
using fakedevice::Request;

namespace {

const QString Success = QStringLiteral("Успешно!");
const QString BadData = QStringLiteral("Информация переданная регистратором неверна. Чтение данных остановлено.");
// Unlike the control-tape window, the timeout text here has no full stop at the end.
const QString Timeout = QStringLiteral("Ошибка выполнения команды. Таймаут");

// Shows Form65 with address, port, name and box set, leaving the read-only period Edit7 empty.
class EthernetSalesWindowTest : public ServerWindowTest {
protected:
    void SetUp() override {
        ServerWindowTest::SetUp();
        Form65->Show();
        Form65->Edit4->SetText(QStringLiteral("10.0.0.9"));
        Form65->Edit5->SetText(QStringLiteral("5000"));
        Form65->Edit10->SetText(QStringLiteral("sales.example"));
        Form65->CheckBox2->SetChecked(true);
    }
    // Returns the address, port and period. The period edit is read-only and only a read fills it.
    static QStringList Edits() { return {Form65->Edit4->Text(), Form65->Edit5->Text(), Form65->Edit7->Text()}; }
};

TEST_F(EthernetSalesWindowTest, AWriteBeforeAnyReadSendsAnEmptyPeriodAndAfterOneThePeriodRead) {
    EXPECT_EQ(Form65->Caption(), QStringLiteral("Параметры сервера  Ethernet  продаж"));
    EXPECT_TRUE(Form65->Edit7->ReadOnly());
    boxes.Expect(Success);
    // Both commands use slot 5. The 0x95 period field is empty because nothing has been read into
    // Edit7 yet.
    Form65->Button2->Click();
    EXPECT_EQ(Sent(),
              (std::vector<Request>{{0xBF, "482917;5;1;sales.example;1;"}, {0x95, "482917;5;0A000009;8813;;"}}));

    // The period comes back in decimal, 60, while the port 8813 is byte-swapped hex for 5000.
    fake->Reply(0x96, "0000", {"C0A80001", "8813", "60"});
    boxes.Expect(Success);
    Form65->Button1->Click();
    EXPECT_EQ(Edits(), QStringList({"192.168.0.1", "5000", "60"}));
    // With no 0xBF reply set, the name and box still hold what the write sent.
    EXPECT_EQ(Form65->Edit10->Text(), QStringLiteral("sales.example"));
    EXPECT_TRUE(Form65->CheckBox2->Checked());
    fake->ClearRecord();
    boxes.Expect(Success);
    Form65->Button2->Click();
    // The second write sends the period the read put in Edit7.
    EXPECT_EQ(fake->LastRequest(), Request(0x95, "482917;5;C0A80001;8813;60;"));
}

TEST_F(EthernetSalesWindowTest, ReadSendsTheSlotAndStopsAtBadData) {
    // "88G3" is not hex, so the read fills only the address and leaves the port and period empty.
    fake->ReplyOnce(0x96, "0000", {"C0A80001", "88G3", "60"});
    boxes.Expect(BadData);
    Form65->Button1->Click();
    // Slot 5 goes into both the DNS query and the 0x96 query.
    EXPECT_EQ(Sent(), (std::vector<Request>{{0xBF, "482917;5;0;;0;"}, {0x96, "482917;5;"}}));
    EXPECT_EQ(Edits(), QStringList({"192.168.0.1", "", ""}));

    // A reply one field short fills the address and port and clears the period.
    fake->ReplyOnce(0x96, "0000", {"C0A80001", "8813"});
    boxes.Expect(BadData);
    Form65->Button1->Click();
    EXPECT_EQ(Edits(), QStringList({"192.168.0.1", "5000", ""}));
}

TEST_F(EthernetSalesWindowTest, ASilentRegistrarGivesThreeMessagesAndKeepsTheServerValues) {
    // A good read first sets the period, which the silent read below keeps.
    fake->Reply(0x96, "0000", {"C0A80001", "8813", "60"});
    boxes.Expect(Success);
    Form65->Button1->Click();
    // The first fault silences the DNS query and the second the 0x96 query.
    fake->Script({Fault::Silence(), Fault::Silence()});
    boxes.Expect(Timeout);
    boxes.Expect(QStringLiteral("Команда чтения DNS :\n  ") + NoReplyText());
    boxes.Expect(Timeout);
    Form65->Button1->Click();
    EXPECT_EQ(Form65->Edit10->Text(), QString());
    EXPECT_FALSE(Form65->CheckBox2->Checked());
    EXPECT_EQ(Edits(), QStringList({"192.168.0.1", "5000", "60"}));

    // An error status empties all three edits, including the read-only period, and its code goes
    // to Edit9.
    fake->ReplyOnce(0x96, "0105");
    boxes.Expect(QStringLiteral("Проверка состояния сервера Ethernet продаж:\n  ") + ErrorText("0105"));
    Form65->Button1->Click();
    EXPECT_EQ(Edits(), QStringList({"", "", ""}));
    EXPECT_EQ(Form65->Edit9->Text(), QStringLiteral("0105"));
}

TEST_F(EthernetSalesWindowTest, WriteRefusalsAndFailures) {
    const struct {
        const char* Address;
        const char* Port;
        const char* Message;
    } cases[] = {
        {".1.2.3", "5000", "Некорректный IP-адрес. Ошибка!"},
        {"1..2", "5000", "Некорректный IP-адрес. Ошибка!"},
        {"1.2.3.4", "65536", "Некорректный номер порта. Ошибка!"},
        {"1.2.3.", "5000", "'' is not a valid integer value"},
    };
    // Each refusal follows the DNS command. "1.2.3.", with an empty last octet, fails integer
    // conversion rather than the address check.
    for (const auto& c : cases) {
        Form65->Edit4->SetText(QString::fromUtf8(c.Address));
        Form65->Edit5->SetText(QString::fromUtf8(c.Port));
        fake->ClearRecord();
        boxes.Expect(QString::fromUtf8(c.Message));
        Form65->Button2->Click();
        EXPECT_EQ(Sent(), (std::vector<Request>{{0xBF, "482917;5;1;sales.example;1;"}})) << c.Address;
    }

    // A refused DNS write shows its code until the 95h reply replaces it.
    Form65->Edit4->SetText(QStringLiteral("1.2.3.4"));
    Form65->Edit5->SetText(QStringLiteral("5000"));
    // Only one timeout box follows, for the silent 0x95. Unlike the control-tape window, Edit9
    // takes the DNS error code.
    fake->Script({Fault::Error("0105"), Fault::Silence()});
    boxes.Expect(QStringLiteral("Команда установки DNS :\n  ") + ErrorText("0105"));
    boxes.Expect(Timeout);
    Form65->Button2->Click();
    EXPECT_EQ(Form65->Edit9->Text(), QStringLiteral("0105"));

    // A silent DNS step, then a 0x95 error whose code 0101 replaces Edit9.
    fake->Script({Fault::Silence(), Fault::Error("0101")});
    boxes.Expect(Timeout);
    boxes.Expect(QStringLiteral("Команда установки DNS :\n  ") + NoReplyText());
    boxes.Expect(QStringLiteral("Ошибка выполнения команды установки параметров сервера:\n  ") + ErrorText("0101"));
    Form65->Button2->Click();
    EXPECT_EQ(Form65->Edit9->Text(), QStringLiteral("0101"));

    // A semicolon in the name is refused before any request is sent.
    Form65->Edit10->SetText(QStringLiteral("a;b"));
    fake->ClearRecord();
    boxes.ExpectContaining(QStringLiteral("Поле \"DNS имя сервера удаленного сервиса\""));
    Form65->Button2->Click();
    EXPECT_EQ(fake->RequestCount(), 0);
}

TEST_F(EthernetSalesWindowTest, SavesItsFourLinesAndLoadsThemBackWithoutThePeriod) {
    // The period is set so the saved file can show it is left out.
    Form65->Edit7->SetText(QStringLiteral("60"));
    Form65->Edit10->SetText(QString(38, u'e') + u'щ');
    const QString path = PathOf(QStringLiteral("sales.TX2"));
    files.Choose(path);
    Form65->Button5->Click();
    EXPECT_EQ(files.Last().DefaultExt, QStringLiteral("TX2"));
    // Four lines: address, port, DNS name and the box. There is no period line, and щ is written
    // as F9h.
    EXPECT_EQ(ReadFile(path), "10.0.0.9\r\n5000\r\n" + QByteArray(38, 'e') + "\xF9\r\n1\r\n");

    Form65->Edit4->Clear();
    Form65->Edit5->Clear();
    Form65->Edit10->Clear();
    // Edit7 is set to 15 before the load to show the load leaves the period alone.
    Form65->Edit7->SetText(QStringLiteral("15"));
    Form65->CheckBox2->SetChecked(false);
    files.Choose(path);
    Form65->Button4->Click();
    EXPECT_EQ(Edits(), QStringList({"10.0.0.9", "5000", "15"}));
    EXPECT_EQ(Form65->Edit10->Text(), QString(38, u'e') + u'щ');
    EXPECT_TRUE(Form65->CheckBox2->Checked());

    // A remote service file: its lines fill the address, port and name edits in order.
    WriteFile(path, "0\r\n10.0.0.7\r\n8080\r\nremote.example\r\n0\r\n");
    files.Choose(path);
    Form65->Button4->Click();
    EXPECT_EQ(Edits(), QStringList({"0", "10.0.0.7", "15"}));
    EXPECT_EQ(Form65->Edit10->Text(), QStringLiteral("8080"));
    EXPECT_FALSE(Form65->CheckBox2->Checked());  // "remote.example" reads as 0
    EXPECT_EQ(fake->RequestCount(), 0);
}

}  // namespace
