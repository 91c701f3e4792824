// The factory number window: the clock at opening, the clock set with its restart, and the factory number.
#include "fiscal/Unit15.h"
#include "gui/fiscal/FiscalFixture.h"
#include "state/Unit2.h"

using fakedevice::Fault;
using fakedevice::Request;

namespace {

// Each test starts with Form15 shown at a fixed clock, with "482917" in Edit3 and Label6 hidden.
class FactoryNumberTest : public FiscalTest {
protected:
    void SetUp() override {
        FiscalTest::SetUp();
        // Form15 reads this clock when it opens. 5 March 2009 07:04 becomes "050309" in Edit1
        // (DDMMYY) and "0704" in Edit2 (HHMM).
        clock.SetNow(QDateTime(QDate(2009, 3, 5), QTime(7, 4), Qt::UTC));
        // This text leads every request the window sends. An empty Edit3 leaves that first field
        // empty.
        Form15->Edit3->SetText(QStringLiteral("482917"));
        Form15->Label6->SetVisible(false);
        Form15->Show();
    }
};

// This is the box text for a silent device, for both the clock and the factory number.
const QString Timeout = QStringLiteral("Таймаут устройства! Ошибка!");

TEST_F(FactoryNumberTest, OpeningTakesDateAndTimeFromTheClock) {
    EXPECT_EQ(Form15->Edit1->Text(), QStringLiteral("050309"));
    EXPECT_EQ(Form15->Edit2->Text(), QStringLiteral("0704"));
    EXPECT_FALSE(Form15->Label6->Visible());
    EXPECT_EQ(Form15->StatusBar1->SimpleText(), QStringLiteral("Установка текущего времени и заводского номера"));
}

TEST_F(FactoryNumberTest, ClockSetRestartsTheRegistrarOnlyAfterSuccess) {
    Form15->Edit1->SetText(QStringLiteral("311224"));
    Form15->Edit2->SetText(QStringLiteral("2359"));
    Form15->Button3->Click();
    // The second request is sent only after the first is answered. It carries just the Edit3 text,
    // while the first also carries the date and time fields.
    EXPECT_EQ(Codes(), std::vector<int>({0x20, 0xF3}));
    EXPECT_EQ(fake->Requests()[0].Req, Request(0x20, "482917;311224;2359;"));
    EXPECT_EQ(fake->Requests()[1].Req, Request(0xF3, "482917;"));
    EXPECT_TRUE(Form15->Label6->Visible());

    struct Case {
        bool Silent;
        QString Message;
    };
    // Either failure of the first request (an error reply or silence) stops the run there. No
    // second request goes out, Label6 stays hidden, and the typed date stays.
    for (const Case& c : {Case{false, "Ошибка установки времени!"}, Case{true, Timeout}}) {
        fake->ClearRecord();
        Form15->Label6->SetVisible(false);
        fake->AddFault(c.Silent ? Fault::Silence() : Fault::Error("0006"));
        boxes.Expect(c.Message);
        Form15->Button3->Click();
        EXPECT_EQ(Codes(), std::vector<int>({0x20})) << c.Message.toStdString();
        EXPECT_FALSE(Form15->Label6->Visible());
        EXPECT_EQ(Form15->Edit1->Text(), QStringLiteral("311224"));  // a box does not refill the clock
    }
}

TEST_F(FactoryNumberTest, AnUnansweredRestartGoesUnnoticed) {
    // Syn(0) lets the first request be answered as usual, so the error hits the second one. That
    // failure brings no box, and Label6 still shows.
    fake->AddFault(Fault::Syn(0));
    fake->AddFault(Fault::Error("0006"));
    Form15->Button3->Click();
    EXPECT_EQ(Codes(), std::vector<int>({0x20, 0xF3}));
    EXPECT_TRUE(Form15->Label6->Visible());
    EXPECT_EQ(boxes.Count(), 0);
}

// A six-character number is refused before any request and hides Label6. Seven characters are
// enough to send.
TEST_F(FactoryNumberTest, FactoryNumberNeedsMoreThanSixCharacters) {
    Form15->Label6->SetVisible(true);
    Form15->Edit4->SetText(QStringLiteral("123456"));
    boxes.Expect(QStringLiteral("Неверное количество символов в номере! \n Заводской номер не установлен!"));
    Form15->Button2->Click();
    EXPECT_EQ(fake->RequestCount(), 0);
    EXPECT_FALSE(Form15->Label6->Visible());

    struct Case {
        std::optional<Fault> Answer;
        QString Message;
    };
    const std::vector<Case> cases = {
        {std::nullopt, "Успешно. Заводской номер установлен!"},
        {Fault::Error("0006"), "Заводской номер не установлен!"},
        {Fault::Silence(), Timeout},
    };
    Form15->Edit4->SetText(QStringLiteral("1234567"));
    // Each case sends exactly one request with the same fields, whatever the answer. Only the box
    // text differs.
    for (const Case& c : cases) {
        fake->ClearRecord();
        if (c.Answer) fake->AddFault(*c.Answer);
        boxes.Expect(c.Message);
        Form15->Button2->Click();
        EXPECT_EQ(fake->LastRequest(), Request(0x41, "482917;1234567;")) << c.Message.toStdString();
        EXPECT_EQ(fake->RequestCount(), 1);
    }
    // After the loop, whose last case is silence, Form2's last reply still records the code that
    // was sent.
    EXPECT_EQ(Form2->LastReply->SentCommandCode, 0x41);
}

TEST_F(FactoryNumberTest, TypedValuesWithASeparatorAreRefused) {
    Form15->Edit2->SetText(QStringLiteral("12;0"));
    // A ";" in a typed field brings a box that names the field. No request leaves for either
    // button.
    boxes.ExpectContaining(QStringLiteral("\"Время (HHMM)\""));
    Form15->Button3->Click();
    Form15->Edit4->SetText(QStringLiteral("1234;678"));
    boxes.ExpectContaining(QStringLiteral("\"Заводской номер\""));
    Form15->Button2->Click();
    EXPECT_EQ(fake->RequestCount(), 0);
}

TEST_F(FactoryNumberTest, AnEmptyPasswordGoesOutAsAnEmptyField) {
    Form15->Edit3->SetText(QString());
    Form15->Edit4->SetText(QStringLiteral("1234567"));
    boxes.Expect(QStringLiteral("Успешно. Заводской номер установлен!"));
    Form15->Button2->Click();
    EXPECT_EQ(fake->LastRequest(), Request(0x41, ";1234567;"));
}

}  // namespace
