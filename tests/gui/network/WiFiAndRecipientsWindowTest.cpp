// The WiFi window and the payment recipients window.
#include "gui/network/SchedulerWindowTest.h"

#include <QDir>

using fakedevice::Fault;
using fakedevice::Request;

namespace {

// Success is the box expected after a successful read or write. Timeout and SettingsFailure open
// the boxes of the failing cases, and SettingsFailure is followed by the decoder's text for the
// code.
const QString Success = QStringLiteral("Успешно!");
const QString Timeout = QStringLiteral("Ошибка выполнения команды. Таймаут");
const QString SettingsFailure = QStringLiteral("Ошибка команды настройки WiFi:\n  ");

// Form55 is shared between tests. SetUp therefore empties the name, key and error-code fields and
// sets both lists back to their first item, so no value carries over from an earlier test.
class WiFiWindowTest : public SchedulerWindowTest {
protected:
    void SetUp() override {
        SchedulerWindowTest::SetUp();
        Form55->Edit1->Clear();
        Form55->Edit2->Clear();
        Form55->Edit4->Clear();
        Form55->ComboBox1->SetItemIndex(0);
        Form55->ComboBox2->SetItemIndex(0);
    }
    // Returns the window's state in a fixed order: name, mode index (ComboBox1), cipher index
    // (ComboBox2), key, then the command line in Edit3. One comparison then checks everything a
    // read filled in.
    static QStringList Settings() {
        return {Form55->Edit1->Text(), QString::number(Form55->ComboBox1->ItemIndex()),
                QString::number(Form55->ComboBox2->ItemIndex()), Form55->Edit2->Text(), Form55->Edit3->Text()};
    }
    // True only when the read (Button2), write (Button3) and router (Button4) buttons are all
    // enabled. The tests check this after failed exchanges as well as successful ones.
    static bool ButtonsEnabled() {
        return Form55->Button2->isEnabled() && Form55->Button3->isEnabled() && Form55->Button4->isEnabled();
    }
};

// A newly made window, not the shared Form55, so the values set at construction are seen before
// any read. With an empty name and key and both indexes at 0, the command line starts as ";0;0;;".
TEST_F(WiFiWindowTest, AWriteRightAfterStartUpSendsTheInitialCommandLine) {
    const auto fresh = std::make_unique<TForm55>(*Application);
    EXPECT_EQ(fresh->Caption(), QStringLiteral("Параметры настройки WiFi"));
    EXPECT_EQ(fresh->Edit3->Text(), QStringLiteral(";0;0;;"));
    EXPECT_EQ(fresh->Label8->Caption(), QStringLiteral("  "));
    EXPECT_EQ(fresh->Edit5->Text(), QStringLiteral("482917"));
    EXPECT_EQ(fresh->Edit2->echoMode(), QLineEdit::PasswordEchoOnEdit);
    boxes.Expect(Success);
    // The write sends Edit5's text and then each command-line field, each followed by a semicolon.
    // A success puts "0000" into the error-code field Edit4.
    fresh->Button3->Click();
    EXPECT_EQ(Sent(), (std::vector<Request>{{0xBA, "482917;;0;0;;"}}));
    EXPECT_EQ(fresh->Edit4->Text(), QStringLiteral("0000"));
}

TEST_F(WiFiWindowTest, WhatIsWrittenIsShownInTheCommandLineAndReadBack) {
    Form55->Edit1->SetText(QStringLiteral("Сеть 5"));
    Form55->ComboBox1->SetItemIndex(2);
    Form55->ComboBox2->SetItemIndex(3);
    Form55->Edit2->SetText(QStringLiteral("key-12345"));
    boxes.Expect(Success);
    // The write joins the fields as name;mode;cipher;key; behind Edit5's text and shows the same
    // string, without the leading field, in Edit3.
    Form55->Button3->Click();
    EXPECT_EQ(Sent(), (std::vector<Request>{{0xBA, "482917;Сеть 5;2;3;key-12345;"}}));
    EXPECT_EQ(Form55->Edit3->Text(), QStringLiteral("Сеть 5;2;3;key-12345;"));
    EXPECT_TRUE(ButtonsEnabled());

    // The fields are emptied here, so the values seen after the read can only come from the reply
    // to the read.
    Form55->Edit1->Clear();
    Form55->Edit2->Clear();
    Form55->ComboBox1->SetItemIndex(0);
    Form55->ComboBox2->SetItemIndex(0);
    boxes.Expect(Success);
    // The read request carries only the leading field. The fake answers with what the earlier
    // write stored.
    Form55->Button2->Click();
    EXPECT_EQ(Sent().back(), Request(0xBB, "482917;"));
    EXPECT_EQ(Settings(), (QStringList{"Сеть 5", "2", "3", "key-12345", "Сеть 5;2;3;key-12345;"}));
}

TEST_F(WiFiWindowTest, AModeWithoutAnItemIsWrittenAsMinusOneAndAnUnreadableCipherAsZero) {
    // Mode "7" has no item in the list and is taken as -1. Cipher "x" is not a number and becomes
    // 0. The next write sends both values back exactly as they were read.
    fake->Reply(0xBB, "0000", {"Net", "7", "x", "k"});
    boxes.Expect(Success);
    Form55->Button2->Click();
    EXPECT_EQ(Settings(), (QStringList{"Net", "-1", "0", "k", "Net;-1;0;k;"}));
    boxes.Expect(Success);
    Form55->Button3->Click();
    EXPECT_EQ(Sent().back(), Request(0xBA, "482917;Net;-1;0;k;"));

    // The test expects mode 1 from " +1z", so the reading takes the number despite the space, the
    // sign and the trailing letter. An empty key stays empty.
    fake->Reply(0xBB, "0000", {"Net", " +1z", "4", ""});
    boxes.Expect(Success);
    Form55->Button2->Click();
    EXPECT_EQ(Settings(), (QStringList{"Net", "1", "4", "", "Net;1;4;;"}));
}

TEST_F(WiFiWindowTest, MissingRepliesBadChecksumsAndRefusalsLeaveTheSettings) {
    Form55->Edit1->SetText(QStringLiteral("Mine"));
    Form55->Edit4->SetText(QStringLiteral("code"));
    fake->Reply(0xBB, "0000", {"Other", "1", "1", "k"});
    // Two faults are used in order: the first read gets no answer, the second gets a reply with a
    // wrong checksum. Neither changes the name or Edit4, and both leave the buttons enabled.
    fake->Script({Fault::Silence(), Fault::BadChecksum()});
    boxes.Expect(Timeout);
    Form55->Button2->Click();
    EXPECT_TRUE(ButtonsEnabled());
    boxes.Expect(QStringLiteral("Неверная контрольная сумма"));
    Form55->Button2->Click();
    EXPECT_EQ(Form55->Edit1->Text(), QStringLiteral("Mine"));
    EXPECT_EQ(Form55->Edit4->Text(), QStringLiteral("code"));
    EXPECT_TRUE(ButtonsEnabled());

    // An error code in the reply is shown after the settings title and lands in Edit4, while the
    // name field keeps its text.
    fake->Script({Fault::Error("0110")});
    boxes.Expect(SettingsFailure + ErrorText("0110"));
    Form55->Button2->Click();
    EXPECT_EQ(Form55->Edit1->Text(), QStringLiteral("Mine"));
    EXPECT_EQ(Form55->Edit4->Text(), QStringLiteral("0110"));

    // A reply without the name, mode and cipher changes nothing either.
    fake->Reply(0xBB, "0000", {"Other", "1"});
    // Four reply fields are needed; with only two, the read stops with this message.
    boxes.Expect(QStringLiteral("Информация переданная регистратором неверна. Чтение данных остановлено."));
    Form55->Button2->Click();
    EXPECT_EQ(Form55->Edit1->Text(), QStringLiteral("Mine"));
    EXPECT_TRUE(ButtonsEnabled());
}

TEST_F(WiFiWindowTest, TheErrorCodeStaysUntilAReadOrWriteSucceeds) {
    // A failed write leaves its code in Edit4.
    fake->Script({Fault::Error("0111")});
    boxes.Expect(SettingsFailure + ErrorText("0111"));
    Form55->Button3->Click();
    EXPECT_EQ(Form55->Edit4->Text(), QStringLiteral("0111"));

    // Store makes the router query answer with this text. The query raises no box, so the count
    // stays at the one box from the failed write, and Edit4 keeps the earlier code.
    fake->Store(0xBC, {"AP-1 -60dBm"});
    Form55->Button4->Click();
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_EQ(Form55->Label8->Caption(), QStringLiteral("Соединение установлено: AP-1 -60dBm"));
    EXPECT_EQ(Form55->Edit4->Text(), QStringLiteral("0111"));

    // A successful read replaces the code with "0000" and also clears the link caption in Label8.
    boxes.Expect(Success);
    Form55->Button2->Click();
    EXPECT_EQ(Form55->Edit4->Text(), QStringLiteral("0000"));
    EXPECT_EQ(Form55->Label8->Caption(), QString());
}

TEST_F(WiFiWindowTest, TheRouterQueryShowsTheLinkWithoutAMessage) {
    // With nothing stored, the query shows "Нет соединения" in Label8 without any message box.
    Form55->Button4->Click();
    EXPECT_EQ(Sent(), (std::vector<Request>{{0xBC, "482917;"}}));
    EXPECT_EQ(Form55->Label8->Caption(), QStringLiteral("Нет соединения"));
    EXPECT_TRUE(boxes.Empty());
    EXPECT_TRUE(ButtonsEnabled());

    // A failed router query empties Label8 and stores its code in Edit4, the same as a failed read
    // or write.
    fake->Script({Fault::Error("0112")});
    boxes.Expect(QStringLiteral("Ошибка команды связи с роутером:\n  ") + ErrorText("0112"));
    Form55->Button4->Click();
    EXPECT_EQ(Form55->Label8->Caption(), QString());
    EXPECT_EQ(Form55->Edit4->Text(), QStringLiteral("0112"));
}

// Each case names the field whose check refuses the write: a semicolon in the name, a key with
// characters the check rejects, and a key of 230 characters.
TEST_F(WiFiWindowTest, ANameOrKeyThatWouldBreakTheCommandIsRefused) {
    for (const auto& [ssid, key, control] : std::vector<std::tuple<QString, QString, QString>>{
             {"a;b", "k", "Наименование сети WiFi (SSID)"},
             {"net", "ключ\u20AC\u2603", "Пароль"},
             {"net", QString(230, u'k'), "Пароль"},
         }) {
        Form55->Edit1->SetText(ssid);
        Form55->Edit2->SetText(key);
        boxes.ExpectContaining(QStringLiteral("Поле \"%1\"").arg(control));
        Form55->Button3->Click();
    }
    // Each field fits, the whole text does not.
    Form55->Edit1->SetText(QString(110, u'n'));
    Form55->Edit2->SetText(QString(110, u'k'));
    boxes.ExpectContaining(QStringLiteral("Команда не отправлена"));
    Form55->Button3->Click();
    EXPECT_EQ(fake->RequestCount(), 0);
}

TEST_F(WiFiWindowTest, TheExchangeLogNeverHoldsTheKey) {
    const QString name = QStringLiteral("wifi-key-test.log");
    // The exchange log is sent to a file in the current directory. The file is removed before and
    // after the test, so text from an earlier run cannot satisfy the checks.
    const QString path = QDir::current().filePath(name);
    QFile::remove(path);
    ASSERT_TRUE(SetLogFileName(name));
    Form55->Edit1->SetText(QStringLiteral("Net"));
    Form55->Edit2->SetText(QStringLiteral("TopSecretKey"));
    boxes.Expect(Success);
    Form55->Button3->Click();
    boxes.Expect(Success);
    Form55->Button2->Click();
    // Masking in the log does not touch the window, which keeps the key as typed.
    EXPECT_EQ(Form55->Edit2->Text(), QStringLiteral("TopSecretKey"));
    const QByteArray log = ReadFile(path);
    QFile::remove(path);
    EXPECT_FALSE(log.contains("TopSecretKey")) << log.constData();
    // The request is logged as its command code followed by *** in place of the leading field, and
    // the key is also replaced by ***. The name and both indexes stay readable.
    EXPECT_TRUE(log.contains("BA***;Net;0;0;***;")) << log.constData();
    // The logged reply to the read keeps the same form, with the key masked.
    EXPECT_TRUE(log.contains(";Net;0;0;***;")) << log.constData();
}

// ---- Payment recipients and additional reports

class RecipientsWindowTest : public SchedulerWindowTest {
protected:
    void SetUp() override {
        SchedulerWindowTest::SetUp();
        // Clears the six recipient fields and the two extra report parameters, and sets the report
        // type in Edit7 to "0", so both commands start from known values.
        for (TEdit* edit : {Form57->Edit1, Form57->Edit2, Form57->Edit3, Form57->Edit4, Form57->Edit5, Form57->Edit6,
                            Form57->Edit8, Form57->Edit10})
            edit->Clear();
        Form57->Edit7->SetText(QStringLiteral("0"));
    }
};

// With every field empty, the 0x5A command still carries a semicolon after the leading field and
// after each of the six empty fields, seven in all.
TEST_F(RecipientsWindowTest, EmptyRecipientFieldsGoOutAsSevenSemicolons) {
    EXPECT_EQ(Form57->Caption(), QStringLiteral("ДОЛМ"));
    boxes.Expect(QStringLiteral("Успешно! Параметры установлены!"));
    Form57->Button2->Click();
    EXPECT_EQ(Sent(), (std::vector<Request>{{0x5A, "482917;;;;;;;"}}));

    boxes.Expect(Success);
    // The report command sends the type from Edit7, then Edit8 and Edit10, each ending in a
    // semicolon.
    Form57->Button3->Click();
    EXPECT_EQ(Sent().back(), Request(0xA6, "482917;0;;;"));
}

TEST_F(RecipientsWindowTest, TheFieldsGoOutAsTypedAndTheTypeIsNeverOverwritten) {
    const QStringList typed = {"12", "1", "26001234567", "Банк «Южный»", "300001", "12345678"};
    TEdit* const edits[] = {Form57->Edit1, Form57->Edit2, Form57->Edit3, Form57->Edit4, Form57->Edit5, Form57->Edit6};
    // The six fields, including Cyrillic text and guillemets, go out unchanged and in the order of
    // Edit1 to Edit6.
    for (int i = 0; i < 6; ++i)
        edits[i]->SetText(typed[i]);
    boxes.Expect(QStringLiteral("Успешно! Параметры установлены!"));
    Form57->Button2->Click();
    EXPECT_EQ(Sent().back(), Request(0x5A, "482917;12;1;26001234567;Банк «Южный»;300001;12345678;"));

    // Three scripted outcomes, used one per request: an error for the next recipient write, an
    // error for the report, then silence for the second report.
    fake->Script({Fault::Error("0113"), Fault::Error("0114"), Fault::Silence()});
    boxes.Expect(QStringLiteral("Ошибка установки параметров получателей:\n  ") + ErrorText("0113"));
    Form57->Button2->Click();
    Form57->Edit7->SetText(QStringLiteral("9"));
    Form57->Edit8->SetText(QStringLiteral("a"));
    Form57->Edit10->SetText(QStringLiteral("b"));
    boxes.Expect(QStringLiteral("Ошибка печати дополнительных отчетов\n  ") + ErrorText("0114"));
    Form57->Button3->Click();
    EXPECT_EQ(Sent().back(), Request(0xA6, "482917;9;a;b;"));
    boxes.Expect(QStringLiteral("Ошибка! Таймаут устройства!"));
    Form57->Button3->Click();
    // Edit2 still holds the typed "1" after both failures, so failed exchanges write nothing back
    // into the fields.
    EXPECT_EQ(Form57->Edit2->Text(), QStringLiteral("1"));

    // Silence on the recipient write still means the same command was sent, and Edit2 is left
    // alone again.
    fake->Script({Fault::Silence()});
    boxes.Expect(QStringLiteral("Ошибка! Таймаут устройства!"));
    Form57->Button2->Click();
    EXPECT_EQ(Sent().back(), Request(0x5A, "482917;12;1;26001234567;Банк «Южный»;300001;12345678;"));
    EXPECT_EQ(Form57->Edit2->Text(), QStringLiteral("1"));
}

TEST_F(RecipientsWindowTest, TextsThatWouldBreakTheCommandAreRefused) {
    Form57->Edit4->SetText(QStringLiteral("Банк;2"));
    boxes.ExpectContaining(QStringLiteral("Поле \"Название банка\""));
    Form57->Button2->Click();
    // 150 and 70 characters each pass their own field check, but together they make the command
    // too long.
    Form57->Edit4->SetText(QString(150, u'b'));
    Form57->Edit3->SetText(QString(70, u'3'));
    boxes.ExpectContaining(QStringLiteral("Команда не отправлена"));
    Form57->Button2->Click();

    // A semicolon in the report type would add a field, so that field's check refuses the command.
    Form57->Edit7->SetText(QStringLiteral("0;1"));
    boxes.ExpectContaining(QStringLiteral("Поле \"Тип отчета\""));
    Form57->Button3->Click();
    Form57->Edit7->SetText(QStringLiteral("0"));
    Form57->Edit10->SetText(QStringLiteral("\u2603"));
    boxes.ExpectContaining(QStringLiteral("Поле \"Доп. парам2 (резерв)\""));
    Form57->Button3->Click();
    // None of the refused commands reached the fake.
    EXPECT_EQ(fake->RequestCount(), 0);
}

}  // namespace
