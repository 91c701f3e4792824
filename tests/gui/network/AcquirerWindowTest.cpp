// The acquirer server link window: defaults, read, write, print and its .TX1 files.
#include <utility>

#include "gui/network/ServerWindowTest.h"

using fakedevice::Fault;
using fakedevice::Request;

namespace {

// Box text every successful read, write and print ends with.
const QString Success = QStringLiteral("Успешно!");
// Box text shown when a read meets a field it cannot decode.
const QString BadData = QStringLiteral("Информация переданная регистратором неверна. Чтение данных остановлено.");

class AcquirerWindowTest : public ServerWindowTest {
protected:
    // Boxes and the request record are cleared after the first show, so each test counts only what
    // it causes itself.
    void SetUp() override {
        ServerWindowTest::SetUp();
        Form49->Show();
        boxes.Clear();
        fake->ClearRecord();
    }

    // Types a full valid set: password, DHCP off, four addresses, a DNS name with its box ticked,
    // port 5000, and periods 60 and 30.
    static void TypeSettings() {
        Form49->Edit6->SetText(QStringLiteral("482917"));
        Form49->CheckBox1->SetChecked(false);
        Form49->Edit1->SetText(QStringLiteral("192.168.0.10"));
        Form49->Edit2->SetText(QStringLiteral("255.255.255.0"));
        Form49->Edit3->SetText(QStringLiteral("192.168.0.1"));
        Form49->Edit4->SetText(QStringLiteral("10.0.0.5"));
        Form49->Edit9->SetText(QStringLiteral("acq.example"));
        Form49->CheckBox2->SetChecked(true);
        Form49->Edit5->SetText(QStringLiteral("5000"));
        Form49->Edit7->SetText(QStringLiteral("60"));
        Form49->Edit8->SetText(QStringLiteral("30"));
    }

    // The seven network edits in the order their values travel in FAh and FBh after the DHCP flag.
    static QStringList NetworkEdits() {
        return {Form49->Edit1->Text(), Form49->Edit2->Text(), Form49->Edit3->Text(), Form49->Edit4->Text(),
                Form49->Edit5->Text(), Form49->Edit7->Text(), Form49->Edit8->Text()};
    }

    // The FAh fields that decode to TypeSettings' values: DHCP flag, four addresses as eight hex
    // digits each, then port and periods as 16-bit little-endian hex, so 5000 (0x1388) is "8813",
    // 60 is "3C00" and 30 is "1E00".
    static std::vector<fakedevice::WireText> GoodNetwork() {
        return {"0", "C0A8000A", "FFFFFF00", "C0A80001", "0A000005", "8813", "3C00", "1E00"};
    }
};

TEST_F(AcquirerWindowTest, FirstShowingPutsTheDefaultsOnceInTheRun) {
    // Edit6 shows its text only while it is being edited.
    EXPECT_EQ(Form49->Caption(), QStringLiteral("Параметры связи с сервером эквайера"));
    EXPECT_EQ(Form49->Edit6->Text(), QStringLiteral("482917"));
    EXPECT_EQ(Form49->Edit6->echoMode(), QLineEdit::PasswordEchoOnEdit);
    EXPECT_FALSE(Form49->CheckBox1->Checked());
    EXPECT_EQ(NetworkEdits(), QStringList({"0.0.0.0", "", "", "", "", "", ""}));
    Form49->CheckBox1->SetChecked(true);
    Form49->Edit1->SetText(QStringLiteral("1.1.1.1"));
    Form49->Edit2->SetText(QStringLiteral("2.2.2.2"));
    Form49->Hide();
    Form49->Show();
    EXPECT_TRUE(Form49->CheckBox1->Checked());
    EXPECT_EQ(Form49->Edit1->Text(), QStringLiteral("1.1.1.1"));
    EXPECT_EQ(Form49->Edit2->Text(), QStringLiteral("2.2.2.2"));
    // Showing sends nothing to the registrar.
    EXPECT_EQ(fake->RequestCount(), 0);
}

TEST_F(AcquirerWindowTest, ReadFillsEveryControl) {
    // These replies stay for every BFh and FAh, not only the first.
    fake->Reply(0xBF, "0000", {"0", "acq.example", "1"});
    fake->Reply(0xFA, "0000", GoodNetwork());
    Form49->Edit6->SetText(QStringLiteral("111"));
    boxes.Expect(Success);
    Form49->Button1->Click();
    // The read sends BFh with zeros and an empty name after the password, then FAh; the password
    // edit's text leads both.
    EXPECT_EQ(Sent(), (std::vector<Request>{{0xBF, "111;0;0;;0;"}, {0xFA, "111;"}}));
    EXPECT_EQ(Form49->Edit9->Text(), QStringLiteral("acq.example"));
    // BFh's second field fills the name and its third ticks the DNS box.
    EXPECT_TRUE(Form49->CheckBox2->Checked());
    EXPECT_FALSE(Form49->CheckBox1->Checked());
    EXPECT_EQ(NetworkEdits(),
              QStringList({"192.168.0.10", "255.255.255.0", "192.168.0.1", "10.0.0.5", "5000", "60", "30"}));
    EXPECT_EQ(Form49->Edit10->Text(), QStringLiteral("0000"));
    // The shared last-reply record is left pointing at the device reply object.
    EXPECT_EQ(Form2->LastReply, &TheDeviceReply());
}

TEST_F(AcquirerWindowTest, TheDhcpBoxIsOffOnlyForExactlyZero) {
    // The flag is compared as text: only "0" clears the box, so "00" ticks it like "1".
    for (const auto& [flag, checked] :
         std::vector<std::pair<const char*, bool>>{{"0", false}, {"00", true}, {"1", true}}) {
        auto fields = GoodNetwork();
        fields[0] = flag;
        fake->ReplyOnce(0xFA, "0000", fields);
        boxes.Expect(Success);
        Form49->Button1->Click();
        EXPECT_EQ(Form49->CheckBox1->Checked(), checked) << flag;
    }
}

TEST_F(AcquirerWindowTest, AReadWithAnErrorCodeStillDecodesTheFieldsAndShowsTheCode) {
    // A nonzero code does not stop decoding: the fields fill, Edit10 shows the code and the
    // success box still appears.
    fake->Reply(0xFA, "0105", GoodNetwork());
    boxes.Expect(Success);
    Form49->Button1->Click();
    EXPECT_EQ(Form49->Edit10->Text(), QStringLiteral("0105"));
    EXPECT_EQ(Form49->Edit4->Text(), QStringLiteral("10.0.0.5"));
}

TEST_F(AcquirerWindowTest, BadDataStopsTheReadAtTheFirstBadField) {
    const QStringList good = {"192.168.0.10", "255.255.255.0", "192.168.0.1", "10.0.0.5", "5000", "60", "30"};
    for (int bad = 1; bad <= 7; ++bad) {
        auto fields = GoodNetwork();
        // Addresses must be eight upper-case hex digits and numbers four, so lower case or three
        // digits is bad data.
        fields[bad] = bad <= 4 ? "c0a80001" : "881";
        fake->ReplyOnce(0xFA, "0000", fields);
        boxes.Expect(BadData);
        Form49->Button1->Click();
        // Fields before the bad one keep their values and the rest are emptied: with bad at 3, two
        // edits are filled and five empty.
        QStringList expected = good.mid(0, bad - 1);
        while (expected.size() < 7)
            expected << QString();
        EXPECT_EQ(NetworkEdits(), expected) << "bad field " << bad;
    }
    // A reply that ends early is bad data at its first missing field, and one without fields at once.
    fake->ReplyOnce(0xFA, "0000", {"1", "C0A8000A", "FFFFFF00"});
    boxes.Expect(BadData);
    Form49->Button1->Click();
    EXPECT_EQ(NetworkEdits(), QStringList({"192.168.0.10", "255.255.255.0", "", "", "", "", ""}));
    // The DHCP box is cleared first to show that a reply with no fields leaves it as it was.
    Form49->CheckBox1->SetChecked(false);
    fake->ReplyOnce(0xFA, "0105");
    boxes.Expect(BadData);
    Form49->Button1->Click();
    EXPECT_FALSE(Form49->CheckBox1->Checked());
    EXPECT_EQ(Form49->Edit10->Text(), QStringLiteral("0105"));
}

TEST_F(AcquirerWindowTest, ASilentRegistrarGivesTheReadsSeriesOfMessages) {
    fake->Reply(0xBF, "0000", {"0", "old.example", "1"});
    fake->Reply(0xFA, "0000", GoodNetwork());
    boxes.Expect(Success);
    Form49->Button1->Click();
    Form49->Edit10->SetText(QStringLiteral("0000"));
    // Both the DNS read and the network read get no reply.
    fake->Script({Fault::Silence(), Fault::Silence()});
    // The DNS read's silence gives two boxes and the network read's one more; every control is
    // emptied, but Edit10 keeps its value.
    boxes.Expect(QStringLiteral("Команда чтения DNS. TimeOut!"));
    boxes.Expect(QStringLiteral("Команда чтения  DNS :\n  ") + NoReplyText());
    boxes.Expect(QStringLiteral("Ошибка чтения настроек сети. TimeOut!"));
    Form49->Button1->Click();
    EXPECT_EQ(Form49->Edit9->Text(), QString());
    EXPECT_FALSE(Form49->CheckBox2->Checked());
    EXPECT_EQ(NetworkEdits(), QStringList({"", "", "", "", "", "", ""}));
    EXPECT_EQ(Form49->Edit10->Text(), QStringLiteral("0000"));
}

TEST_F(AcquirerWindowTest, ARefusedDnsReadIsShownAndTheReadGoesOn) {
    // The error fault hits the first request, BFh, which is refused with 0105; the read still goes
    // on to FAh.
    fake->AddFault(Fault::Error("0105"));
    fake->Reply(0xFA, "0000", GoodNetwork());
    boxes.Expect(QStringLiteral("Команда чтения  DNS :\n  ") + ErrorText("0105"));
    boxes.Expect(Success);
    Form49->Button1->Click();
    EXPECT_EQ(Form49->Edit1->Text(), QStringLiteral("192.168.0.10"));
}

TEST_F(AcquirerWindowTest, WriteSendsTheDnsSettingsThenTheNetwork) {
    TypeSettings();
    boxes.Expect(Success);
    Form49->Button2->Click();
    // The write sends BFh with 1, the name and the DNS box, then FBh with the DHCP flag and the
    // hex fields in the read's order.
    EXPECT_EQ(Sent(), (std::vector<Request>{
                          {0xBF, "482917;0;1;acq.example;1;"},
                          {0xFB, "482917;0;C0A8000A;FFFFFF00;C0A80001;0A000005;8813;3C00;1E00;"},
                      }));
    EXPECT_EQ(Form49->Edit10->Text(), QStringLiteral("0000"));

    // What was written reads back.
    Form49->Edit9->Clear();
    // Emptying the controls and reading again shows that the read returns what the write stored.
    Form49->Edit1->Clear();
    Form49->CheckBox2->SetChecked(false);
    boxes.Expect(Success);
    Form49->Button1->Click();
    EXPECT_EQ(Form49->Edit9->Text(), QStringLiteral("acq.example"));
    EXPECT_TRUE(Form49->CheckBox2->Checked());
    EXPECT_EQ(NetworkEdits(),
              QStringList({"192.168.0.10", "255.255.255.0", "192.168.0.1", "10.0.0.5", "5000", "60", "30"}));
}

// "482917;0;1;" + name + ";1;" is 219 bytes with a 205-character name: one more and the write sends nothing, not
// even the DNS command, and says which value makes the text long.
TEST_F(AcquirerWindowTest, ADnsNameTooLongForItsCommandStopsTheWriteBeforeAnythingGoesOut) {
    TypeSettings();
    Form49->Edit9->SetText(QString(206, QLatin1Char('d')));
    boxes.Expect(QStringLiteral("Поле \"DNS имя эквайера\": длина больше 219 байт.\nКоманда не отправлена."));
    Form49->Button2->Click();
    EXPECT_TRUE(Sent().empty());

    Form49->Edit9->SetText(QString(205, QLatin1Char('d')));
    boxes.Expect(Success);
    Form49->Button2->Click();
    EXPECT_EQ(Sent().size(), 2u);
}

TEST_F(AcquirerWindowTest, PeriodsAreNotBoundedBelow65536) {
    TypeSettings();
    Form49->CheckBox1->SetChecked(true);
    Form49->CheckBox2->SetChecked(false);
    Form49->Edit7->SetText(QStringLiteral("1441"));
    Form49->Edit8->SetText(QStringLiteral("3601"));
    Form49->Edit5->SetText(QStringLiteral("65535"));
    Form49->Edit1->SetText(QStringLiteral("300.1.1.1"));
    boxes.Expect(Success);
    Form49->Button2->Click();
    // Periods go out as 16-bit little-endian hex, 1441 (0x05A1) as A105, 3601 (0x0E11) as 110E and
    // 65535 as FFFF; an octet of 300 is not refused either and goes out as 12C, making that field
    // nine digits.
    EXPECT_EQ(fake->LastRequest(), Request(0xFB, "482917;1;12C010101;FFFFFF00;C0A80001;0A000005;FFFF;A105;110E;"));
}

TEST_F(AcquirerWindowTest, RefusalsEndTheWriteAfterTheDnsSettings) {
    // Each case spoils one control of an otherwise valid set; 65536 and 70000 are refused where
    // 65535 passed, and an address with an empty octet is refused.
    const struct {
        TEdit* Edit;
        const char* Value;
        const char* Message;
    } cases[] = {
        {Form49->Edit1, ".1.2.3", "Некорректный IP-адрес. Ошибка!"},
        {Form49->Edit2, "1..2", "Некорректный IP-адрес. Ошибка!"},
        {Form49->Edit4, ".", "Некорректный IP-адрес. Ошибка!"},
        {Form49->Edit5, "65536", "Некорректный номер порта. Ошибка!"},
        {Form49->Edit7, "65536", "Некорректная величина параметра Периодичность связи. Ошибка!"},
        {Form49->Edit8, "70000", "Некорректная величина параметра Повторной попытки. Ошибка!"},
    };
    for (const auto& c : cases) {
        TypeSettings();
        c.Edit->SetText(QString::fromUtf8(c.Value));
        fake->ClearRecord();
        boxes.Expect(QString::fromUtf8(c.Message));
        Form49->Button2->Click();
        // The network checks run after BFh has gone out, so the DNS settings are written even when
        // the network part is refused.
        EXPECT_EQ(Sent(), (std::vector<Request>{{0xBF, "482917;0;1;acq.example;1;"}})) << c.Value;
    }
}

TEST_F(AcquirerWindowTest, ANumberThatIsNotANumberEndsTheWriteWithTheConversionError) {
    // Edit3 with a trailing dot has an empty last octet, and Edit5 and Edit8 are empty; all three
    // raise the conversion error for an empty text.
    for (TEdit* edit : {Form49->Edit3, Form49->Edit5, Form49->Edit8}) {
        TypeSettings();
        edit->SetText(edit == Form49->Edit3 ? QStringLiteral("1.2.3.") : QString());
        fake->ClearRecord();
        boxes.Expect(QStringLiteral("'' is not a valid integer value"));
        Form49->Button2->Click();
        EXPECT_EQ(Sent(), (std::vector<Request>{{0xBF, "482917;0;1;acq.example;1;"}}));
    }
}

TEST_F(AcquirerWindowTest, AFailedDnsWriteIsShownAndTheNetworkStillGoesOut) {
    TypeSettings();
    // BFh gets the error fault and FBh a 0101 reply; both boxes appear and both commands are sent.
    fake->AddFault(Fault::Error("0105"));
    fake->ReplyOnce(0xFB, "0101");
    Form49->Edit10->SetText(QStringLiteral("----"));
    boxes.Expect(QStringLiteral("Команда установки DNS :\n  ") + ErrorText("0105"));
    boxes.Expect(QStringLiteral("Ошибка команды настройки сети:\n  ") + ErrorText("0101"));
    Form49->Button2->Click();
    EXPECT_EQ(fake->RequestCount(), 2);
    EXPECT_EQ(Form49->Edit10->Text(), QStringLiteral("0105"));  // a refused FBh does not show its code
}

TEST_F(AcquirerWindowTest, AnUnansweredDnsWriteLeavesTheErrorCodeAsItWas) {
    TypeSettings();
    // Only BFh is silent: it gives two boxes, then FBh succeeds and sets Edit10 to 0000.
    fake->AddFault(Fault::Silence());
    Form49->Edit10->SetText(QStringLiteral("0101"));
    boxes.Expect(QStringLiteral("Ошибка выполнения команды. Timeout!"));
    boxes.Expect(QStringLiteral("Команда установки DNS :\n  ") + NoReplyText());
    boxes.Expect(Success);
    Form49->Button2->Click();
    EXPECT_EQ(fake->RequestCount(), 2);
    EXPECT_EQ(Form49->Edit10->Text(), QStringLiteral("0000"));

    // With both commands silent, Edit10 is never written and keeps 0101.
    fake->Script({Fault::Silence(), Fault::Silence()});
    Form49->Edit10->SetText(QStringLiteral("0101"));
    boxes.Expect(QStringLiteral("Ошибка выполнения команды. Timeout!"));
    boxes.Expect(QStringLiteral("Команда установки DNS :\n  ") + NoReplyText());
    boxes.Expect(QStringLiteral("Ошибка команды настройки сети. Таймаут!"));
    Form49->Button2->Click();
    EXPECT_EQ(Form49->Edit10->Text(), QStringLiteral("0101"));
}

TEST_F(AcquirerWindowTest, ADnsNameThatCannotGoOutIsRefusedBeforeAnyCommand) {
    // Unlike the network checks, these name checks run before BFh, so no request goes out at all.
    for (const QString& name : {QStringLiteral("a;b"), QStringLiteral("host\u4E2D")}) {
        TypeSettings();
        Form49->Edit9->SetText(name);
        boxes.ExpectContaining(QStringLiteral("Поле \"DNS имя эквайера\""));
        Form49->Button2->Click();
        EXPECT_EQ(fake->RequestCount(), 0);
    }
}

TEST_F(AcquirerWindowTest, PrintSendsTheNetworkReportInsideANonFiscalDocument) {
    boxes.Expect(Success);
    Form49->Button6->Click();
    // Print opens with 60h, sends A6h with 3 and two empty fields, and closes with 65h, each
    // starting with the password.
    EXPECT_EQ(Sent(), (std::vector<Request>{{0x60, "482917;"}, {0xA6, "482917;3;;;"}, {0x65, "482917;0;"}}));
}

TEST_F(AcquirerWindowTest, AFailingReportLeavesTheDocumentOpen) {
    Form49->Edit10->SetText(QStringLiteral("----"));
    // A refused A6h ends the print before 65h, so the document stays open and Edit10 shows the
    // code.
    fake->ReplyOnce(0xA6, "0105");
    boxes.Expect(QStringLiteral("Ошибка печати дополнительных отчетов:\n  ") + ErrorText("0105"));
    Form49->Button6->Click();
    EXPECT_EQ(Sent(), (std::vector<Request>{{0x60, "482917;"}, {0xA6, "482917;3;;;"}}));
    EXPECT_EQ(Form49->Edit10->Text(), QStringLiteral("0105"));

    fake->ClearRecord();
    // Here 60h's reply carries 0000 and A6h is silent: two requests, the timeout box, and Edit10
    // keeps 0105 from before.
    fake->Script({Fault::Error("0000"), Fault::Silence()});
    boxes.Expect(QStringLiteral("Ошибка печати дополнительных отчетов. Таймаут!"));
    Form49->Button6->Click();
    EXPECT_EQ(fake->RequestCount(), 2);
    EXPECT_EQ(Form49->Edit10->Text(), QStringLiteral("0105"));
}

TEST_F(AcquirerWindowTest, PrintStepsShowTheirOwnTexts) {
    // A refused 60h shows only the bare error text and ends the print after one request.
    fake->AddFault(Fault::Error("0101"));
    boxes.Expect(ErrorText("0101"));
    Form49->Button6->Click();
    EXPECT_EQ(fake->RequestCount(), 1);
    EXPECT_EQ(Form49->Edit10->Text(), QStringLiteral("0101"));

    // A silent 60h also ends it after one request, bringing the count to two.
    fake->AddFault(Fault::Silence());
    boxes.Expect(QStringLiteral("Ошибка выполнения команды. Таймаут!"));
    Form49->Button6->Click();
    EXPECT_EQ(fake->RequestCount(), 2);

    // A refused 65h shows the bare text too, and its code reaches Edit10.
    fake->ReplyOnce(0x65, "0105");
    boxes.Expect(ErrorText("0105"));
    Form49->Button6->Click();
    EXPECT_EQ(Form49->Edit10->Text(), QStringLiteral("0105"));
    EXPECT_EQ(fake->LastRequest(), Request(0x65, "482917;0;"));
}

TEST_F(AcquirerWindowTest, SavesTheTx1LayoutAndLoadsItBack) {
    TypeSettings();
    Form49->CheckBox1->SetChecked(true);
    // The name ends in a letter outside ASCII so the file's encoding shows.
    Form49->Edit9->SetText(QString(38, u'd') + u'я');
    const QString path = PathOf(QStringLiteral("acq.TX1"));
    files.Choose(path);
    Form49->Button5->Click();
    // The save dialog is set up for .TX1 files.
    EXPECT_EQ(files.Last().DefaultExt, QStringLiteral("TX1"));
    EXPECT_EQ(files.Last().Filter, QStringLiteral("Text files (*.tx1)|*.TX1|All files (*.*)|*.*"));
    // Ten CRLF lines: DHCP flag, four dotted addresses, port, two periods, the name in CP1251,
    // where я is the single byte FF, and the DNS box flag.
    EXPECT_EQ(ReadFile(path), "1\r\n192.168.0.10\r\n255.255.255.0\r\n192.168.0.1\r\n10.0.0.5\r\n5000\r\n60\r\n30\r\n" +
                                  QByteArray(38, 'd') + "\xFF\r\n1\r\n");

    // Every control is spoiled first, so the load is seen to restore each one.
    for (TEdit* edit : {Form49->Edit1, Form49->Edit2, Form49->Edit3, Form49->Edit4, Form49->Edit5, Form49->Edit7,
                        Form49->Edit8, Form49->Edit9})
        edit->SetText(QStringLiteral("x"));
    Form49->CheckBox1->SetChecked(false);
    Form49->CheckBox2->SetChecked(false);
    files.Choose(path);
    Form49->Button4->Click();
    EXPECT_TRUE(Form49->CheckBox1->Checked());
    EXPECT_EQ(NetworkEdits(),
              QStringList({"192.168.0.10", "255.255.255.0", "192.168.0.1", "10.0.0.5", "5000", "60", "30"}));
    EXPECT_EQ(Form49->Edit9->Text(), QString(38, u'd') + u'я');
    EXPECT_TRUE(Form49->CheckBox2->Checked());
    // Loading and saving never talk to the registrar.
    EXPECT_EQ(fake->RequestCount(), 0);
}

TEST_F(AcquirerWindowTest, AFileEndingBeforeItsDnsLineKeepsTheNameAndBox) {
    Form49->Edit9->SetText(QStringLiteral("kept"));
    Form49->CheckBox2->SetChecked(true);
    const QString path = PathOf(QStringLiteral("eight.TX1"));
    // Eight LF-ended lines are accepted: the network edits load, and the name and DNS box, whose
    // lines come later, stay.
    WriteFile(path, "0\n1.1.1.1\n2.2.2.2\n3.3.3.3\n4.4.4.4\n5\n6\n7\n");
    files.Choose(path);
    Form49->Button4->Click();
    EXPECT_EQ(NetworkEdits(), QStringList({"1.1.1.1", "2.2.2.2", "3.3.3.3", "4.4.4.4", "5", "6", "7"}));
    EXPECT_EQ(Form49->Edit9->Text(), QStringLiteral("kept"));
    EXPECT_TRUE(Form49->CheckBox2->Checked());

    // A file shorter still is not one of these files: nothing changes.
    WriteFile(path, "1\n9.9.9.9\n");
    files.Choose(path);
    // Two lines are refused as incomplete: the edits keep the previous load, and the DHCP box
    // keeps the off state that load's "0" gave it rather than this file's "1".
    boxes.ExpectContaining(QStringLiteral("Файл неполный"));
    Form49->Button4->Click();
    EXPECT_EQ(Form49->Edit1->Text(), QStringLiteral("1.1.1.1"));
    EXPECT_FALSE(Form49->CheckBox1->Checked());
}

TEST_F(AcquirerWindowTest, CancelledOrFailingFilesChangeNothing) {
    TypeSettings();
    // Cancelling either dialog shows a box, as do a missing file and an unwritable directory, and
    // none of these changes a control.
    files.Cancel();
    boxes.Expect(QStringLiteral("Файл не выбран. Ошибка."));
    Form49->Button5->Click();
    files.Cancel();
    boxes.Expect(QStringLiteral("Файл не выбран. Ошибка."));
    Form49->Button4->Click();
    files.Choose(PathOf(QStringLiteral("missing.TX1")));
    boxes.ExpectContaining(QStringLiteral("Не удалось открыть файл"));
    Form49->Button4->Click();
    files.Choose(PathOf(QStringLiteral("no/such/dir/a.TX1")));
    boxes.ExpectContaining(QStringLiteral("Не удалось записать файл"));
    Form49->Button5->Click();
    EXPECT_EQ(Form49->Edit1->Text(), QStringLiteral("192.168.0.10"));
    EXPECT_EQ(Form49->Edit9->Text(), QStringLiteral("acq.example"));
}

}  // namespace
