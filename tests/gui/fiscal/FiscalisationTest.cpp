// The fiscalisation window: its input checks, 40h, the 80h poll and the confirmation document.
#include <QFile>
#include <QMetaObject>
#include <functional>

#include "device/Exchange.h"
#include "fiscal/Unit19.h"
#include "gui/fiscal/FiscalFixture.h"
#include "state/Unit2.h"

using fakedevice::Fault;
using fakedevice::Request;

namespace {

// Fixture for the fiscalisation window: each test starts with valid inputs typed and the window
// shown, so a test changes only the field it is about.
class FiscalisationTest : public FiscalTest {
protected:
    // The factory number and both new-password entries are valid, Edit3 holds the access password
    // that leads each request, and Edit5, where the window shows the last error code, starts empty
    // so a test can see it filled.
    void SetUp() override {
        FiscalTest::SetUp();
        Fill(QStringLiteral("ZZ1234567"), QStringLiteral("135791"), QStringLiteral("135791"));
        Form19->Edit3->SetText(QStringLiteral("482917"));
        Form19->Edit5->SetText(QString());
        Form19->Show();
    }

    // Types the factory number into Edit4 and the two new-password entries into Edit1 and Edit2,
    // which the window checks against each other.
    static void Fill(const QString& factory, const QString& password, const QString& again) {
        Form19->Edit4->SetText(factory);
        Form19->Edit1->SetText(password);
        Form19->Edit2->SetText(again);
    }

    // Keeps only command and text of each frame the registrar received, in order, so a whole
    // sequence compares with one EXPECT_EQ.
    std::vector<Request> Sent() const {
        std::vector<Request> sent;
        for (const auto& frame : fake->Requests())
            sent.push_back(frame.Req);
        return sent;
    }
};

const QString Success = QStringLiteral("Фіскаліз. реєстратора - Успішно!");

// With every reply successful the run is 40h (access password, factory number, new password), the
// 80h poll, then 60h, 84h, 61h and 65h, each led by the access password; the shared last reply
// ends on 65h, the final step.
TEST_F(FiscalisationTest, ASuccessfulRunSendsTheWholeSequence) {
    boxes.Expect(Success);
    Form19->Button2->Click();
    const std::vector<Request> expected = {
        Request(0x40, "482917;ZZ1234567;135791;"),
        Request(0x80, "482917;"),
        Request(0x60, "482917;"),
        Request(0x84, "482917;1;"),
        Request(0x61, "482917;РЕЄСТРАТОР ФІСКАЛІЗОВАНО УСПІШНО!;"),
        Request(0x65, "482917;0;"),
    };
    EXPECT_EQ(Sent(), expected);
    EXPECT_EQ(Form19->Edit5->Text(), QStringLiteral("0000"));
    EXPECT_EQ(Form2->LastReply->SentCommandCode, 0x65);
}

// With the exchange log on, the engineer fiscalises as the menu opens the window: neither the access password
// nor the new tax-inspector password reaches the log; the factory number does.
TEST_F(FiscalisationTest, TheExchangeLogNeverHoldsThePasswords) {
    // The log file is named before the window opens, so the whole exchange is written to it.
    ASSERT_TRUE(SetLogFileName(QStringLiteral("fiscal.log")));
    Form19->Hide();
    Fill(QStringLiteral("AB12345678"), QStringLiteral("777777"), QStringLiteral("777777"));
    // ShowModal blocks, so the clicks run from this callback once the window is up; Button1 closes
    // it and lets ShowModal return.
    modals.Then([&](TForm&) {
        boxes.Expect(Success);
        Form19->Button2->Click();
        Form19->Button1->Click();
    });
    Form19->ShowModal();
    EXPECT_EQ(fake->Requests().front().Req, Request(0x40, "482917;AB12345678;777777;"));
    QFile file(FilePath(QStringLiteral("fiscal.log")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray log = file.readAll();
    EXPECT_FALSE(log.contains("777777")) << log.constData();
    EXPECT_FALSE(log.contains("482917")) << log.constData();
    // Both password fields of 40h become three asterisks while the factory number between them is
    // kept, so masking goes by field position; the wire above still carried the real values.
    EXPECT_TRUE(log.contains("\r\n40***;AB12345678;***;\r\n")) << log.constData();
}

TEST_F(FiscalisationTest, InputIsRefusedBeforeAnythingIsSent) {
    struct Case {
        QString Factory;
        QString Password;
        QString Again;
        QString Message;  // a fragment for the field checks
    };
    // Each entry must be exactly six characters, the two must match including letter case, and
    // neither factory number nor password may hold ';', which separates the fields of the request
    // text.
    const std::vector<Case> cases = {
        {"ZZ1", "13579", "135791", "Довжина пароля - 6!"},
        {"ZZ1", "135791", "13579", "Довжина пароля - 6!"},
        {"ZZ1", "135791", "135792", "Повторно зроби ввод паролей та фіскалізацію"},
        {"ZZ1", "abcdef", "abcdeF", "Повторно зроби ввод паролей та фіскалізацію"},
        {"ZZ;1", "135791", "135791", "\"Заводской номер ККМ\""},
        {"ZZ1", "1357;1", "1357;1", "\"Пароль налогового инспектора\""},
    };
    for (const Case& c : cases) {
        Fill(c.Factory, c.Password, c.Again);
        boxes.ExpectContaining(c.Message);
        Form19->Button2->Click();
        EXPECT_EQ(fake->RequestCount(), 0) << c.Message.toStdString();
        EXPECT_EQ(Form19->Edit1->Text(), c.Password);
    }
    Fill(QStringLiteral("ZZ1"), QStringLiteral("135791"), QStringLiteral("135791"));
    // The access password is checked as well: a line break inside it is refused before 40h goes
    // out.
    Form19->Edit3->SetText(QStringLiteral("48\n917"));
    boxes.ExpectContaining(QStringLiteral("\"Пароль\""));
    Form19->Button2->Click();
    EXPECT_EQ(fake->RequestCount(), 0);
}

TEST_F(FiscalisationTest, AnEmptyFactoryNumberGoesOutAsAnEmptyField) {
    Fill(QString(), QStringLiteral("135791"), QStringLiteral("135791"));
    boxes.Expect(Success);
    Form19->Button2->Click();
    // No check demands a factory number, so an empty one leaves two separators side by side.
    EXPECT_EQ(Sent().front(), Request(0x40, "482917;;135791;"));
}

TEST_F(FiscalisationTest, AFailedStepEndsTheRunWithItsCode) {
    struct Case {
        int Code;
        std::vector<int> Sent;
    };
    // Each case lists the commands sent up to and including the failing one; 84h is absent because
    // its failure does not end the run.
    const std::vector<Case> cases = {
        {0x40, {0x40}},
        {0x60, {0x40, 0x80, 0x60}},
        {0x61, {0x40, 0x80, 0x60, 0x84, 0x61}},
        {0x65, {0x40, 0x80, 0x60, 0x84, 0x61, 0x65}},
    };
    for (const Case& c : cases) {
        fake->ClearRecord();
        // Only the first reply to that command carries 0006, so the run reaches exactly that step
        // and Edit5 then shows its code.
        fake->ReplyOnce(c.Code, "0006");
        boxes.Expect(QStringLiteral("Фіскаліз. реєстратора:\n  Неверный пароль доступа!"));
        Form19->Button2->Click();
        EXPECT_EQ(Codes(), c.Sent) << std::hex << c.Code;
        EXPECT_EQ(Form19->Edit5->Text(), QStringLiteral("0006"));
    }
}

TEST_F(FiscalisationTest, AMissingReplyToFiscalisationIsATimeout) {
    // Silence on the first request leaves 40h unanswered; the run stops there and the poll never
    // starts.
    fake->AddFault(Fault::Silence());
    boxes.Expect(QStringLiteral("Фіскаліз. реєстратора:\n  Таймаут устройства! Ошибка!"));
    Form19->Button2->Click();
    EXPECT_EQ(Codes(), std::vector<int>({0x40}));
}

TEST_F(FiscalisationTest, ThePollAsksAgainUntilTheRegistrarAnswers) {
    // Three queued 0006 replies make three failed polls; the fourth gets the normal answer, so 80h
    // appears four times before the run goes on.
    for (int i = 0; i < 3; ++i)
        fake->ReplyOnce(0x80, "0006");
    boxes.Expect(Success);
    Form19->Button2->Click();
    EXPECT_EQ(Codes(), std::vector<int>({0x40, 0x80, 0x80, 0x80, 0x80, 0x60, 0x84, 0x61, 0x65}));
}

TEST_F(FiscalisationTest, ThePollEndsAtItsLimitWithTheLastError) {
    // The limit is a time: the real clock has to run for it.
    clock.Uninstall();
    // With a 300 ms limit and every 80h answered 0006, how many attempts fit depends on the real
    // clock, so only the first and last codes are checked.
    Timings().FiscalisationPollMs = 300;
    fake->Reply(0x80, "0006");
    boxes.Expect(QStringLiteral("Фіскаліз. реєстратора:\n  Неверный пароль доступа!"));
    Form19->Button2->Click();
    const std::vector<int> codes = Codes();
    ASSERT_GE(codes.size(), 2u);
    EXPECT_EQ(codes.front(), 0x40);
    EXPECT_EQ(codes.back(), 0x80);
    // A poll ended by its limit ends the run: 60h is never sent and the last poll's code stays in
    // Edit5.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 0x60), 0);
    EXPECT_EQ(Form19->Edit5->Text(), QStringLiteral("0006"));
}

TEST_F(FiscalisationTest, AFailedInfoBlockIsOnlyAWarning) {
    fake->ReplyOnce(0x84, "0006");
    // The 84h failure shows a box of its own, under a title unlike the run's other messages, and
    // the run then finishes with the success box.
    boxes.Expect(QStringLiteral("Фискализация регистратора:\n  Неверный пароль доступа!"));
    boxes.Expect(Success);
    Form19->Button2->Click();
    EXPECT_EQ(Codes(), std::vector<int>({0x40, 0x80, 0x60, 0x84, 0x61, 0x65}));
    EXPECT_EQ(Form19->Edit5->Text(), QStringLiteral("0000"));
}

TEST_F(FiscalisationTest, OnlyFiscalisationTakesThePasswordEdit) {
    // The ini file names another password: 40h still takes the one typed in Edit3, while the five
    // later commands start with the password from the file.
    QFile file(FilePath(QStringLiteral("fpinit.ini")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Communication]\r\nPassword=777777\r\n");
    file.close();
    Form19->Edit3->SetText(QStringLiteral("111111"));
    boxes.Expect(Success);
    Form19->Button2->Click();
    const std::vector<Request> sent = Sent();
    ASSERT_EQ(sent.size(), 6u);
    EXPECT_EQ(sent[0], Request(0x40, "111111;ZZ1234567;135791;"));
    for (size_t i = 1; i < sent.size(); ++i)
        EXPECT_TRUE(sent[i].Text.startsWith("777777;")) << i;
}

// Opened as the menu opens it (modally): closing the window while the registrar is asked 80h again and again
// ends the wait after the attempt in flight, without a message and without the confirmation document.
TEST_F(FiscalisationTest, ClosingTheModalWindowEndsTheDiagnosticsPoll) {
    const std::vector<std::pair<const char*, std::function<void()>>> ways = {
        {"Закрыть", [] { Form19->Button1->Click(); }},
        {"close box", [] { Form19->close(); }},
    };
    // Every poll is answered 0101, so without the close the poll would go on to its time limit.
    fake->Reply(0x80, "0101");
    for (const auto& [name, close] : ways) {
        SCOPED_TRACE(name);
        Form19->Hide();
        // 40h, then 80h four times; the close comes while the fourth is answered.
        OnRequest(5, close);
        // Button2 being enabled once the click returns shows the window is ready for another run
        // after the interrupted one.
        ShowModalAnd(*Form19, [] {
            Form19->Button2->Click();
            EXPECT_TRUE(Form19->Button2->isEnabled());
        });
        EXPECT_EQ(Codes(), (std::vector<int>{0x40, 0x80, 0x80, 0x80, 0x80}));
        // A close during the poll ends it silently: neither a success nor an error box is shown.
        EXPECT_TRUE(boxes.Empty());
    }
}

}  // namespace
