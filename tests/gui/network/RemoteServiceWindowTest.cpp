// The remote service server link window: its read on activation, the read and write on its buttons, .TX2 files.
#include "gui/network/ServerWindowTest.h"

using fakedevice::Fault;
using fakedevice::Request;

namespace {

const QString Success = QStringLiteral("Успешно!");
const QString BadData = QStringLiteral("Информация переданная регистратором не верна. Чтение данных остановлено.");

// SetUp does not show Form42, because showing it starts a read. Each test sets replies first or
// calls ShowAfterAGoodRead.
class RemoteServiceWindowTest : public ServerWindowTest {
protected:
    // A good 0xD1 reply: the CheckBox1 flag, four hex addresses, then the port and two periods as
    // byte-swapped hex. 901F is 8080, 3C00 is 60 and 1E00 is 30.
    static std::vector<fakedevice::WireText> GoodNetwork() {
        return {"0", "C0A8000A", "FFFFFF00", "C0A80001", "0A000007", "901F", "3C00", "1E00"};
    }
    // Returns the seven edits in the order the 0xD1 fields fill them.
    static QStringList Edits() {
        return {Form42->Edit1->Text(), Form42->Edit2->Text(), Form42->Edit3->Text(), Form42->Edit4->Text(),
                Form42->Edit5->Text(), Form42->Edit7->Text(), Form42->Edit8->Text()};
    }
    static const QStringList& GoodEdits() {
        static const QStringList edits = {
            "192.168.0.10", "255.255.255.0", "192.168.0.1", "10.0.0.7", "8080", "60", "30"};
        return edits;
    }
    // Shows the window over a registrar that answers, so that the read on activation is done.
    void ShowAfterAGoodRead() {
        fake->Reply(0xBF, "0000", {"1", "remote.example", "1"});
        fake->Reply(0xD1, "0000", GoodNetwork());
        Form42->Show();
        fake->ClearReplies();
        fake->ClearRecord();
    }
};

TEST_F(RemoteServiceWindowTest, TheFirstShowingReadsWithoutAMessageAndLaterShowingsSendNothing) {
    EXPECT_EQ(Form42->Caption(), QStringLiteral("Параметры сервера удаленного сервиса"));
    fake->Reply(0xBF, "0000", {"1", "remote.example", "1"});
    fake->Reply(0xD1, "0000", GoodNetwork());
    // The activation read takes its leading field from Edit6, as the recorded 777 shows.
    Form42->Edit6->SetText(QStringLiteral("777"));
    Form42->Show();
    EXPECT_EQ(Sent(), (std::vector<Request>{{0xBF, "777;1;0;;0;"}, {0xD1, "777;"}}));
    // A successful activation read shows no box at all.
    EXPECT_TRUE(boxes.Empty());
    EXPECT_EQ(Edits(), GoodEdits());
    EXPECT_FALSE(Form42->CheckBox1->Checked());
    // The reply's flag "0" sets CheckBox1, but CheckBox1 and Edit1 cannot be changed by the user.
    EXPECT_FALSE(Form42->CheckBox1->isEnabled());
    EXPECT_FALSE(Form42->Edit1->isEnabled());
    EXPECT_TRUE(Form42->Edit1->ReadOnly());
    EXPECT_EQ(Form42->Edit10->Text(), QStringLiteral("remote.example"));
    EXPECT_TRUE(Form42->CheckBox2->Checked());
    EXPECT_EQ(Form42->Edit9->Text(), QStringLiteral("0000"));

    Form42->Hide();
    Form42->Show();
    // Only the first successful showing reads. Hiding and showing again sends nothing.
    EXPECT_EQ(fake->RequestCount(), 2);

    boxes.Expect(Success);
    Form42->Button1->Click();
    // Button1 reads every time it is clicked, two requests each.
    EXPECT_EQ(fake->RequestCount(), 4);
}

TEST_F(RemoteServiceWindowTest, AFailingActivationReadRunsOncePerShowingUntilOneSucceeds) {
    fake->Reply(0xD1, "0000", GoodNetwork());
    // The DNS step gets the error fault with status 0000 and raises no box of its own. The silent
    // 0xD1 gives the one timeout box.
    fake->Script({Fault::Error("0000"), Fault::Silence()});
    boxes.Expect(QStringLiteral("Ошибка выполнения команды. Таймаут."));
    Form42->Show();
    EXPECT_EQ(fake->RequestCount(), 2);
    // Activated again while it is shown (a window over it closed): the failed read is not repeated.
    modals.Return(mrOk);
    // Closing a modal Form65 with mrOk activates Form42 again while it is still shown.
    Form65->ShowModal();
    EXPECT_EQ(fake->RequestCount(), 2);

    Form42->Hide();
    Form42->Show();
    // A new showing retries. With the script spent, the set 0xD1 reply succeeds and fills the
    // edits.
    EXPECT_EQ(fake->RequestCount(), 4);
    EXPECT_EQ(Edits(), GoodEdits());
    Form42->Hide();
    Form42->Show();
    EXPECT_EQ(fake->RequestCount(), 4);
}

TEST_F(RemoteServiceWindowTest, TheActivationReadHasItsOwnTexts) {
    // A silent DNS step gives the timeout box and the activation read's own no-reply text. A 0xD1
    // error 0105 gives its status text and fills Edit9.
    fake->Script({Fault::Silence(), Fault::Error("0105")});
    boxes.Expect(QStringLiteral("Ошибка выполнения команды. Таймаут."));
    boxes.Expect(QStringLiteral("Команда работы c DNS :\n  ") + NoReplyText());
    boxes.Expect(QStringLiteral("Проверка состояния удаленного доступа :\n  ") + ErrorText("0105"));
    Form42->Show();
    EXPECT_EQ(Form42->Edit9->Text(), QStringLiteral("0105"));

    Form42->Hide();
    // The flag "1" checks CheckBox1. The fifth field "0A00000x" is not hex, so the read stops
    // before Edit4.
    fake->ReplyOnce(0xD1, "0000", {"1", "C0A8000A", "FFFFFF00", "C0A80001", "0A00000x"});
    boxes.Expect(BadData);
    Form42->Show();
    EXPECT_TRUE(Form42->CheckBox1->Checked());
    EXPECT_EQ(Edits(), QStringList({"192.168.0.10", "255.255.255.0", "192.168.0.1", "", "", "", ""}));
}

TEST_F(RemoteServiceWindowTest, TheButtonsReadHasItsOwnTexts) {
    ShowAfterAGoodRead();
    // Button1's read uses texts that differ from the activation read's. On silence it clears all
    // seven edits and the name, while Edit9 keeps 0000.
    fake->Script({Fault::Silence(), Fault::Silence()});
    boxes.Expect(QStringLiteral("Ошибка выполнения команды. Таймаут"));
    boxes.Expect(QStringLiteral("Команда доступа к DNS :\n  ") + NoReplyText());
    boxes.Expect(QStringLiteral("Ошибка выпролнения команды. Таймаут."));
    Form42->Button1->Click();
    EXPECT_EQ(Form42->Edit10->Text(), QString());
    EXPECT_FALSE(Form42->CheckBox2->Checked());
    EXPECT_EQ(Edits(), QStringList({"", "", "", "", "", "", ""}));
    EXPECT_EQ(Form42->Edit9->Text(), QStringLiteral("0000"));

    // Both commands fail with codes and each gets a box. The later 0xD1 code, 0101, ends up in
    // Edit9.
    fake->ReplyOnce(0xBF, "0105");
    fake->ReplyOnce(0xD1, "0101");
    boxes.Expect(QStringLiteral("Команда доступа к DNS :\n  ") + ErrorText("0105"));
    boxes.Expect(QStringLiteral("Проверка состояния прямого доступа :\n  ") + ErrorText("0101"));
    Form42->Button1->Click();
    EXPECT_EQ(Form42->Edit9->Text(), QStringLiteral("0101"));
}

TEST_F(RemoteServiceWindowTest, BadDataStopsTheReadAtEachField) {
    ShowAfterAGoodRead();
    // Each pass breaks one field: an address cut to four digits for fields 1 to 4, or a space in
    // the port or a period for 5 to 7. For bad 5, Edit1 to Edit4 keep their good values and Edit5,
    // Edit7 and Edit8 are empty.
    for (int bad = 1; bad <= 7; ++bad) {
        auto fields = GoodNetwork();
        fields[bad] = bad <= 4 ? "C0A8" : "90 F";
        fake->ReplyOnce(0xD1, "0000", fields);
        boxes.Expect(BadData);
        Form42->Button1->Click();
        // Fields go to Edit1, Edit2, Edit3, Edit4, Edit5, Edit7 and Edit8 in that order.
        QStringList expected = GoodEdits().mid(0, bad - 1);
        while (expected.size() < 7)
            expected << QString();
        EXPECT_EQ(Edits(), expected) << "bad field " << bad;
    }
    // A reply holding only the flag and one address fills Edit1 and empties the rest.
    fake->ReplyOnce(0xD1, "0000", {"0", "C0A8000A"});
    boxes.Expect(BadData);
    Form42->Button1->Click();
    EXPECT_EQ(Edits(), QStringList({"192.168.0.10", "", "", "", "", "", ""}));
}

TEST_F(RemoteServiceWindowTest, WriteSendsTheDnsSettingsThenAddressAndPort) {
    ShowAfterAGoodRead();
    Form42->Edit4->SetText(QStringLiteral("10.0.0.8"));
    Form42->Edit5->SetText(QStringLiteral("5000"));
    Form42->Edit10->SetText(QStringLiteral("svc.example"));
    Form42->CheckBox2->SetChecked(false);
    // Edit1 is not part of the write, so its text is never checked or sent.
    Form42->Edit1->SetText(QStringLiteral("not looked at"));
    boxes.Expect(Success);
    Form42->Button2->Click();
    EXPECT_EQ(Sent(), (std::vector<Request>{{0xBF, "482917;1;1;svc.example;0;"}, {0xD0, "482917;0A000008;8813;"}}));

    // With the canned replies cleared, the read refills the cleared edits with the address, port,
    // name and box just written.
    Form42->Edit4->Clear();
    Form42->Edit10->Clear();
    boxes.Expect(Success);
    Form42->Button1->Click();
    EXPECT_EQ(Form42->Edit4->Text(), QStringLiteral("10.0.0.8"));
    EXPECT_EQ(Form42->Edit5->Text(), QStringLiteral("5000"));
    EXPECT_EQ(Form42->Edit10->Text(), QStringLiteral("svc.example"));
    EXPECT_FALSE(Form42->CheckBox2->Checked());
}

TEST_F(RemoteServiceWindowTest, WriteRefusalsAndFailures) {
    ShowAfterAGoodRead();
    const struct {
        const char* Address;
        const char* Port;
        const char* Message;
    } refusals[] = {
        {".1.2.3", "80", "Некорректный IP-адрес. Ошибка!"},        {"1..2", "80", "Некорректный IP-адрес. Ошибка!"},
        {"1.2.3.4", "65536", "Некорректный номер порта. Ошибка!"}, {"", "80", "'' is not a valid integer value"},
        {"1.2.3.4", "", "'' is not a valid integer value"},
    };
    // Address and port are checked after the DNS command is sent. An empty address or an empty
    // port fails integer conversion.
    for (const auto& c : refusals) {
        Form42->Edit4->SetText(QString::fromUtf8(c.Address));
        Form42->Edit5->SetText(QString::fromUtf8(c.Port));
        fake->ClearRecord();
        boxes.Expect(QString::fromUtf8(c.Message));
        Form42->Button2->Click();
        EXPECT_EQ(Sent(), (std::vector<Request>{{0xBF, "482917;1;1;remote.example;1;"}})) << c.Address << c.Port;
    }

    Form42->Edit4->SetText(QStringLiteral("10.0.0.7"));
    Form42->Edit5->SetText(QStringLiteral("8080"));
    fake->ClearRecord();
    // A DNS error, then a silent 0xD0. The 0xD0 request still goes out with 8080 as 901F, and
    // Edit9 keeps the DNS code.
    fake->Script({Fault::Error("0105"), Fault::Silence()});
    boxes.Expect(QStringLiteral("Команда установки DNS :\n  ") + ErrorText("0105"));
    boxes.Expect(QStringLiteral("Ошибка выполнения команды установки параметров удаленного сервиса. Таймаут"));
    Form42->Button2->Click();
    EXPECT_EQ(fake->LastRequest(), Request(0xD0, "482917;0A000007;901F;"));
    EXPECT_EQ(Form42->Edit9->Text(), QStringLiteral("0105"));

    // A silent DNS step, then a 0xD0 error whose code 0101 replaces Edit9.
    fake->Script({Fault::Silence(), Fault::Error("0101")});
    boxes.Expect(QStringLiteral("Ошибка выполнения команды. Таймаут."));
    boxes.Expect(QStringLiteral("Команда установки DNS :\n  ") + NoReplyText());
    boxes.Expect(QStringLiteral("Ошибка выполнения команды установки параметров удаленного сервиса:\n  ") +
                 ErrorText("0101"));
    Form42->Button2->Click();
    EXPECT_EQ(Form42->Edit9->Text(), QStringLiteral("0101"));
}

TEST_F(RemoteServiceWindowTest, SavesItsFiveLinesAndLoadsThemBack) {
    ShowAfterAGoodRead();
    // CheckBox1 is set from code, though the user cannot change it, to show that it is saved.
    Form42->CheckBox1->SetChecked(true);
    Form42->Edit10->SetText(QString(38, u'r') + u'ю');
    const QString path = PathOf(QStringLiteral("remote.TX2"));
    files.Choose(path);
    Form42->Button5->Click();
    EXPECT_EQ(files.Last().DefaultExt, QStringLiteral("TX2"));
    EXPECT_EQ(files.Last().Filter, QStringLiteral("Text files (*.tx2)|*.TX2|All files (*.*)|*.*"));
    // Five lines: CheckBox1, address, port, DNS name and CheckBox2. ю is written as FEh.
    EXPECT_EQ(ReadFile(path), "1\r\n10.0.0.7\r\n8080\r\n" + QByteArray(38, 'r') + "\xFE\r\n1\r\n");

    Form42->CheckBox1->SetChecked(false);
    Form42->CheckBox2->SetChecked(false);
    Form42->Edit4->Clear();
    Form42->Edit5->Clear();
    Form42->Edit10->Clear();
    files.Choose(path);
    Form42->Button4->Click();
    EXPECT_TRUE(Form42->CheckBox1->Checked());
    EXPECT_EQ(Form42->Edit4->Text(), QStringLiteral("10.0.0.7"));
    EXPECT_EQ(Form42->Edit5->Text(), QStringLiteral("8080"));
    EXPECT_EQ(Form42->Edit10->Text(), QString(38, u'r') + u'ю');
    EXPECT_TRUE(Form42->CheckBox2->Checked());
    EXPECT_EQ(fake->RequestCount(), 0);
}

// Lines are taken by position, with no check of the file's layout. A four-line sales file puts its
// port into the address edit and its name into the port edit, and its first line, an address,
// checks CheckBox1.
TEST_F(RemoteServiceWindowTest, AnEthernetSalesFileFillsTheWrongControlsUnnoticed) {
    ShowAfterAGoodRead();
    const QString path = PathOf(QStringLiteral("sales.TX2"));
    WriteFile(path, "10.1.1.1\r\n5000\r\nsales.example\r\n1\r\n");
    files.Choose(path);
    Form42->Button4->Click();
    EXPECT_TRUE(Form42->CheckBox1->Checked());
    EXPECT_EQ(Form42->Edit4->Text(), QStringLiteral("5000"));
    EXPECT_EQ(Form42->Edit5->Text(), QStringLiteral("sales.example"));
    EXPECT_EQ(Form42->Edit10->Text(), QStringLiteral("1"));
    EXPECT_TRUE(Form42->CheckBox2->Checked());  // no fifth line: the box keeps its state
}

}  // namespace
