// The command test console: the code it sends, the text, the decoded reply and the replies it must not take.
#include <optional>

#include "ConsoleFixture.h"

using fakedevice::Fault;
using fakedevice::Request;

namespace {

class CommandTestConsole : public ConsoleTest {
protected:
    // Each test starts with password 482917, command code 2B and the command line "abc;", so a
    // plain send carries "482917;abc;".
    void SetUp() override {
        ConsoleTest::SetUp();
        Form14->Show();
        Form14->Edit5->SetText(QStringLiteral("482917"));
        Form14->Edit6->SetText(QStringLiteral("2B"));
        Form14->Edit1->SetText(QStringLiteral("abc;"));
    }
};

TEST_F(CommandTestConsole, SendsTheCodeItShowsOrNothing) {
    struct Row {
        const char* Code;
        std::optional<int> Sent;
    };
    // The codes 2b, 2B and 7e are sent, and lowercase gives the same value as uppercase. Each of
    // the others must raise the box "Неверный код команды" and send nothing.
    const Row rows[] = {{"2b", 0x2B},        {"2B", 0x2B},         {"7e", 0x7E},      {"G1", std::nullopt},
                        {"2", std::nullopt}, {"1F", std::nullopt}, {"", std::nullopt}};
    for (const Row& row : rows) {
        fake->ClearRecord();
        // The result edit is primed with text, so the test shows a refused send empties it and an
        // accepted one replaces it with the reply code.
        Form14->Edit3->SetText(QStringLiteral("stale"));
        Form14->Edit6->SetText(QString::fromUtf8(row.Code));
        if (!row.Sent) boxes.Expect(QStringLiteral("Неверный код команды"));
        Form14->Button1->Click();
        if (row.Sent) {
            EXPECT_EQ(fake->LastRequest(), Request(*row.Sent, "482917;abc;")) << row.Code;
            EXPECT_EQ(Form14->Edit3->Text(), "0000") << row.Code;
        } else {
            EXPECT_EQ(fake->RequestCount(), 0) << row.Code;
            EXPECT_EQ(Form14->Edit3->Text(), "") << row.Code;
        }
    }
}

TEST_F(CommandTestConsole, ParameterTextIsPasswordSemicolonAndCommandLine) {
    // The status edit shows each byte less 0x80 in hex, each followed by a blank: 0x95 gives 15
    // and 0x90 gives 10.
    fake->SetStatusBytes({0x80, 0x81, 0x95, 0x80, 0x86, 0x90});
    fake->Reply(0x2B, "0000", {"12", "Текст"});
    Form14->Edit5->SetText(QStringLiteral("000001"));
    Form14->Edit1->SetText(QStringLiteral("1;2;;Я"));
    Form14->Button1->Click();
    EXPECT_EQ(fake->LastRequest(), Request(0x2B, "000001;1;2;;Я"));
    EXPECT_EQ(Form14->Edit3->Text(), "0000");
    // Each reply field is followed by a ';'.
    EXPECT_EQ(Form14->Edit2->Text(), "12;Текст;");
    EXPECT_EQ(Form14->Edit4->Text(), "00 01 15 00 06 10 ");
    EXPECT_TRUE(Form14->SpeedButton2->Enabled());
    EXPECT_EQ(Form2->LastReply, &TheDeviceReply());
    EXPECT_TRUE(boxes.Empty());
}

TEST_F(CommandTestConsole, EnterInTheCommandLineSendsAsTheButtonDoes) {
    PressEnter(Form14->Edit1);
    EXPECT_EQ(fake->LastRequest(), Request(0x2B, "482917;abc;"));
    EXPECT_EQ(Form14->Edit3->Text(), "0000");
}

// Each row first makes a good exchange, so the code edit holds "0000" before the fault, and the
// fault must then empty it. NAK raises no box, so only the other rows check the text and status
// edits.
TEST_F(CommandTestConsole, AMissingOrCorruptReplyNeverShowsAsSuccess) {
    struct Row {
        Fault What;
        const char* Message;
    };
    const Row rows[] = {{Fault::Silence(), "Таймаут устройства! Ошибка!"},
                        {Fault::BadChecksum(), "Неверная контрольная сумма"},
                        {Fault::Nak(), nullptr}};
    for (const Row& row : rows) {
        Form14->Button1->Click();
        ASSERT_EQ(Form14->Edit3->Text(), "0000");
        fake->AddFault(row.What);
        if (row.Message != nullptr) boxes.Expect(QString::fromUtf8(row.Message));
        Form14->Button1->Click();
        EXPECT_EQ(Form14->Edit3->Text(), "") << (row.Message ? row.Message : "NAK");
        if (row.Message != nullptr) {
            EXPECT_EQ(Form14->Edit2->Text(), "");
            EXPECT_EQ(Form14->Edit4->Text(), "");
        }
        EXPECT_TRUE(Form14->SpeedButton2->Enabled());
    }
}

TEST_F(CommandTestConsole, ATextTheFrameCannotCarryIsRefusedBeforeSending) {
    // 213 characters are refused while 212 are sent. The tab and the character outside code page
    // 1251 are refused too.
    const QString refused[] = {QString(213, QLatin1Char('x')), QStringLiteral("a\tb"), QStringLiteral("漢")};
    for (const QString& text : refused) {
        Form14->Edit1->SetText(text);
        boxes.Answer();
        Form14->Button1->Click();
        EXPECT_EQ(fake->RequestCount(), 0);
    }
    Form14->Edit1->SetText(QString(212, QLatin1Char('x')));
    Form14->Button1->Click();
    EXPECT_EQ(fake->LastRequest(), Request(0x2B, "482917;" + QByteArray(212, 'x')));
}

// Opening the status view must empty the code and status, keep the reply text and disable the
// button until the next reply.
TEST_F(CommandTestConsole, ReturningFromTheStatusViewEmptiesCodeAndStatus) {
    fake->Reply(0x2B, "0000", {"data"});
    Form14->Button1->Click();
    EXPECT_TRUE(Form14->SpeedButton2->Enabled());
    Form14->SpeedButton2->Click();
    EXPECT_EQ(modals.Last(), Form5);
    EXPECT_EQ(Form14->Edit3->Text(), "");
    EXPECT_EQ(Form14->Edit4->Text(), "");
    EXPECT_EQ(Form14->Edit2->Text(), "data;");
    EXPECT_FALSE(Form14->SpeedButton2->Enabled());
}

}  // namespace
