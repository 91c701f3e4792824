// The operator and mode password windows, and the exchange log while they send passwords.
#include <QDir>
#include <QFile>

#include "UtilityFixture.h"
#include "state/Unit2.h"
#include "utilities/Unit12.h"
#include "utilities/Unit13.h"
#include "utilities/Unit38.h"

using fakedevice::Fault;
using fakedevice::Request;

namespace {

class OperatorsTest : public UtilityWindowTest {
protected:
    void SetUp() override {
        UtilityWindowTest::SetUp();
        // The six password edits start equal, so the first field of each request is "482917".
        // Edit5 selects operator 3.
        for (TEdit* edit : {Form12->Edit1, Form12->Edit4, Form13->Edit2, Form13->Edit3, Form13->Edit4, Form13->Edit5})
            edit->SetText("482917");
        Form12->Edit2->SetText("OPER3");
        Form12->Edit3->SetText("old");
        Form12->CheckBox1->SetChecked(false);
        Form12->Edit5->SetText("3");
        Form12->Show();
    }
    void TearDown() override {
        Form12->Hide();
        Form13->Hide();
        UtilityWindowTest::TearDown();
    }
};

TEST_F(OperatorsTest, AnOperatorNumberThatIsNotAnIntegerSendsNothing) {
    // Each text is refused by all three buttons before any request, and LastReply stays null.
    for (const char* number : {"", "abc", "1.5", "3 4"}) {
        Form12->Edit5->SetText(QString::fromUtf8(number));
        for (TButton* button : {Form12->Button1, Form12->Button3, Form12->Button4}) {
            boxes.Expect("Ошибка! Номер оператора неверный.");
            button->Click();
        }
    }
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Form2->LastReply, nullptr);
}

TEST_F(OperatorsTest, SetReadAndDeleteAnOperator) {
    boxes.Expect("Успешно!");
    Form12->Button1->Click();
    // The 0x2F fields come from Edit4, Edit5, Edit1 and Edit2, in that order.
    EXPECT_EQ(fake->LastRequest(), Request(0x2F, "482917;3;482917;OPER3;"));
    boxes.Expect("Успешно!");
    Form12->Button3->Click();
    EXPECT_EQ(fake->LastRequest(), Request(0x30, "482917;3;"));
    EXPECT_EQ(Form12->Edit3->Text(), "OPER3");
    EXPECT_FALSE(Form12->CheckBox1->Checked());
    boxes.Expect("Успешно!");
    Form12->Button4->Click();
    EXPECT_EQ(fake->LastRequest(), Request(0x2C, "482917;3;"));
    EXPECT_EQ(Form2->LastReply, &TheDeviceReply());
}

TEST_F(OperatorsTest, AnEmptyNameIsAnEmptyLastField) {
    Form12->Edit5->SetText("2");
    Form12->Edit2->SetText(QString());
    boxes.Expect("Успешно!");
    Form12->Button1->Click();
    // An empty name still adds its separator, giving the trailing ";;".
    EXPECT_EQ(fake->LastRequest(), Request(0x2F, "482917;2;482917;;"));
}

TEST_F(OperatorsTest, MinusOneDeletesEveryOperator) {
    for (const char* number : {"1", "2"}) {
        Form12->Edit5->SetText(QString::fromUtf8(number));
        boxes.Expect("Успешно!");
        Form12->Button1->Click();
    }
    Form12->Edit5->SetText("-1");
    boxes.Expect("Успешно!");
    Form12->Button4->Click();
    EXPECT_EQ(fake->LastRequest(), Request(0x2C, "482917;-1;"));
    // After "-1" the fake holds no operator 1 or 2.
    EXPECT_TRUE(fake->Stored(0x30, "1").empty());
    EXPECT_TRUE(fake->Stored(0x30, "2").empty());
}

struct SalesCase {
    const char* Field0;
    bool Ticked;
};

class SalesFlag : public OperatorsTest, public ::testing::WithParamInterface<SalesCase> {};

TEST_P(SalesFlag, OnlyExactlyOneTicksTheBox) {
    // The box is set to the opposite of the expected value first, so every case has to change it.
    Form12->CheckBox1->SetChecked(!GetParam().Ticked);
    fake->Reply(0x30, "0000", {GetParam().Field0, "ИВАНОВ"});
    boxes.Expect("Успешно!");
    Form12->Button3->Click();
    EXPECT_EQ(Form12->CheckBox1->Checked(), GetParam().Ticked);
    EXPECT_EQ(Form12->Edit3->Text(), "ИВАНОВ");
}

// Only the exact text "1" ticks the box; "11", " 1" and "" do not.
INSTANTIATE_TEST_SUITE_P(Fields, SalesFlag,
                         ::testing::Values(SalesCase{"1", true}, SalesCase{"0", false}, SalesCase{"11", false},
                                           SalesCase{" 1", false}, SalesCase{"", false}));

TEST_F(OperatorsTest, AReplyWithoutTheNameShowsNone) {
    // When the name is missing, Edit3 is emptied rather than left as "old".
    fake->Reply(0x30, "0000", {"1"});
    boxes.Expect("Успешно!");
    Form12->Button3->Click();
    EXPECT_EQ(Form12->Edit3->Text(), QString());
    EXPECT_TRUE(Form12->CheckBox1->Checked());
}

TEST_F(OperatorsTest, AnUnansweredReadNamesTheOperatorAndKeepsTheFields) {
    Form12->Edit5->SetText("2");
    fake->AddFault(Fault::Silence());
    // Errors carry the operator number as a prefix, and a timeout leaves Edit3 unchanged.
    boxes.Expect("Оператор 2 \n  Таймаут устройства! Ошибка!");
    Form12->Button3->Click();
    EXPECT_EQ(Form12->Edit3->Text(), "old");
    fake->AddFault(Fault::Error(WrongPasswordCode));
    boxes.Expect("Оператор 2 \n  " + WrongPasswordText);
    Form12->Button1->Click();
    fake->AddFault(Fault::Error(WrongPasswordCode));
    boxes.Expect("Оператор 2 \n  " + WrongPasswordText);
    Form12->Button4->Click();
}

TEST_F(OperatorsTest, TextsThatCannotGoOutAreRefused) {
    Form12->Edit2->SetText("A;B");
    boxes.ExpectContaining("Имя");
    Form12->Button1->Click();
    Form12->Edit2->SetText("OPER");
    Form12->Edit1->SetText("日本");
    boxes.ExpectContaining("Пароль оператора");
    Form12->Button1->Click();
    Form12->Edit1->SetText("482917");
    // The access password has no length limit of its own, only the command's.
    Form12->Edit4->SetText(QString(210, u'7'));
    boxes.ExpectContaining("Пароль");
    Form12->Button1->Click();
    boxes.ExpectContaining("Пароль");
    // The read request with 217 sevens plus ";3;" comes to 220 bytes, so it is refused too.
    Form12->Edit4->SetText(QString(217, u'7'));
    Form12->Button3->Click();
    EXPECT_TRUE(Sent().empty());
    Form12->Edit4->SetText(QString(30, u'7'));
    boxes.Expect("Успешно!");
    Form12->Button3->Click();
    // Edit4 supplies the first field, as the 30 sevens show.
    EXPECT_EQ(fake->LastRequest(), Request(0x30, QString(30, u'7') + ";3;"));
}

TEST_F(OperatorsTest, ModePasswordsGoOutInTheirOrder) {
    Form13->Edit5->SetText("111111");
    Form13->Edit2->SetText("222222");
    Form13->Edit3->SetText(QString());
    Form13->Edit4->SetText("444444");
    Form13->Show();
    boxes.Expect("Успешно!");
    Form13->Button1->Click();
    // The 0x2B fields come from Edit5, Edit2, Edit3 and Edit4, and the empty Edit3 leaves an empty
    // field.
    EXPECT_EQ(fake->LastRequest(), Request(0x2B, "111111;222222;;444444;"));
    EXPECT_EQ(Form2->LastReply, &TheDeviceReply());
    for (TEdit* edit : {Form13->Edit2, Form13->Edit3, Form13->Edit4, Form13->Edit5})
        EXPECT_EQ(edit->MaxLength(), 6);
    EXPECT_EQ(Form12->Edit4->MaxLength(), 0);
}

TEST_F(OperatorsTest, AFailedModePasswordSetShowsItsPrefix) {
    Form13->Show();
    fake->AddFault(Fault::Silence());
    boxes.Expect("Ошибка установки паролей: \n  " + TimeoutText);
    Form13->Button1->Click();
    // An error code the decoder has no text for ends the message after the prefix.
    fake->AddFault(Fault::Error("0010"));
    boxes.Expect("Ошибка установки паролей: \n  ");
    Form13->Button1->Click();
    fake->AddFault(Fault::Error("0010"));
    boxes.Expect("Оператор 3 \n  ");
    Form12->Button4->Click();
}

TEST_F(OperatorsTest, TheExchangeLogHoldsNoTypedPassword) {
    const QString saved = QDir::currentPath();
    // Changing to the work directory keeps the log inside it, and the old directory is restored
    // before the file is read.
    ASSERT_TRUE(QDir::setCurrent(workDir.path()));
    ASSERT_TRUE(SetLogFileName("exchange.log"));
    Form13->Edit5->SetText("510001");
    Form13->Edit2->SetText("520002");
    Form13->Edit3->SetText("530003");
    Form13->Edit4->SetText("540004");
    boxes.Expect("Успешно!");
    Form13->Button1->Click();
    Form12->Edit4->SetText("610001");
    Form12->Edit1->SetText("620002");
    boxes.Expect("Успешно!");
    Form12->Button1->Click();
    Form38->Edit2->SetText("710001");
    Form38->Edit3->SetText("720002");
    Form38->Edit4->SetText("720002");
    Form38->Edit5->SetText("7");
    Form38->Memo1->Clear();
    boxes.Expect("Успешно!");
    Form38->Button3->Click();
    QDir::setCurrent(saved);

    QFile file(FilePath("exchange.log"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray log = file.readAll();
    // The memo is empty, so no 0x34 is sent, and the three requests are 0x2B, 0x2F and 0x35.
    EXPECT_EQ(fake->RequestCount(), 3);
    // The password fields are logged as "***", while the operator number and name appear as sent.
    EXPECT_TRUE(log.contains("2B***;***;***;***;")) << log.constData();
    EXPECT_TRUE(log.contains("2F***;3;***;OPER3;")) << log.constData();
    EXPECT_TRUE(log.contains("35***;***;")) << log.constData();
    for (const char* secret : {"510001", "520002", "530003", "540004", "610001", "620002", "710001", "720002"})
        EXPECT_FALSE(log.contains(secret)) << secret;
}

}  // namespace
