// The monitor's console: the code and password edits, the lines of a send, the quick send, the repeat, the
// replies it must not take, the command list and the status view.
#include "ConsoleFixture.h"

using fakedevice::EncodeReply;
using fakedevice::EncodeRequest;
using fakedevice::Fault;
using fakedevice::Request;

namespace {

class MonitorConsole : public ConsoleTest {
protected:
    void SetUp() override {
        ConsoleTest::SetUp();
        Form28->Show();
    }
    static QStringList MemoLines() { return Form28->Memo1->Lines->ToStringList(); }
};

// Button2 follows both edits and is enabled only with two characters in Edit1 and six in Edit2.
// MonitorCommandCode is parsed from Edit1 only when Edit1 changes while the password is already
// six long. That is why 0x33 survives until "60" is typed again after the password is complete.
TEST_F(MonitorConsole, SendIsEnabledByTwoCodeAndSixPasswordCharacters) {
    Form28->MonitorCommandCode = 0x33;
    Form28->Edit2->SetText(QStringLiteral("48291"));
    Form28->Edit1->SetText(QStringLiteral("6"));
    EXPECT_FALSE(Form28->Button2->Enabled());
    Form28->Edit1->SetText(QStringLiteral("60"));
    EXPECT_FALSE(Form28->Button2->Enabled());
    EXPECT_EQ(Form28->MonitorCommandCode, 0x33);  // not parsed while the password is short
    Form28->Edit2->SetText(QStringLiteral("482917"));
    EXPECT_TRUE(Form28->Button2->Enabled());
    EXPECT_EQ(Form28->MonitorCommandCode, 0x33);  // completing the password parses nothing

    Form28->Edit1->SetText(QStringLiteral("6"));
    EXPECT_FALSE(Form28->Button2->Enabled());
    Form28->Edit1->SetText(QStringLiteral("60"));
    EXPECT_TRUE(Form28->Button2->Enabled());
    EXPECT_EQ(Form28->MonitorCommandCode, 0x60);
    // The box must be expected before the edit change that raises it. The non-hex "6G" is refused,
    // and the last good code, 0x60, stays.
    boxes.Expect(QStringLiteral("Неверный код команды!"));
    Form28->Edit1->SetText(QStringLiteral("6G"));
    EXPECT_EQ(Form28->MonitorCommandCode, 0x60);
}

TEST_F(MonitorConsole, SendShowsTheParameterTextAndTheReplyData) {
    // Each status byte is shown with its top bit cleared, as two hex digits and a space. For
    // example, 0x95 becomes "15" and 0x80 becomes "00", which gives the Edit6 text checked below.
    fake->SetStatusBytes({0x80, 0x81, 0x95, 0x80, 0x86, 0x90});
    fake->Reply(0x60, "0000", {"12", "AB"});
    Form28->Edit1->SetText(QStringLiteral("60"));
    Form28->Edit3->SetText(QStringLiteral("x;y;"));
    Form28->Button2->Click();
    ASSERT_EQ(fake->RequestCount(), 1);
    // The parameter is the password, a semicolon, then Edit3's text exactly as typed.
    EXPECT_EQ(fake->LastRequest(), Request(0x60, "482917;x;y;"));
    const int seq = fake->Requests()[0].Seq;
    // LEN 30h + 6 data bytes, SEQ, CMD, then the error code and the data.
    const QString replyHead = QString(QChar(0x36)) + QChar(seq) + QChar(0x60);
    EXPECT_EQ(MemoLines(), (QStringList{QStringLiteral("PC: (60)482917;x;y;"),
                                        QStringLiteral("FP: ") + replyHead + QStringLiteral("0000;12;AB;")}));
    EXPECT_EQ(Form28->Edit5->Text(), "0000");
    EXPECT_EQ(Form28->Edit6->Text(), "00 01 15 00 06 10 ");
    // The send stores the decoded reply as Form2's last reply.
    EXPECT_EQ(Form2->LastReply, &TheDeviceReply());
    EXPECT_TRUE(boxes.Empty());
}

TEST_F(MonitorConsole, SendTakesItsCodeFromTheEditAsItStands) {
    Form28->Edit2->SetText(QStringLiteral("48291"));
    Form28->Edit1->SetText(QStringLiteral("2B"));  // not parsed: the password is short
    // The stored code is zeroed to show that the send reads Edit1 itself: the request still
    // carries 2B.
    Form28->MonitorCommandCode = 0;
    Form28->Button2->Click();
    EXPECT_EQ(fake->LastRequest(), Request(0x2B, "48291;"));

    // "1F" is valid hex yet refused, "G1" is not hex, and "2" has one character. Each must raise
    // the box and send nothing.
    const char* refused[] = {"1F", "G1", "2"};
    for (const char* code : refused) {
        fake->ClearRecord();
        Form28->Edit1->SetText(QString::fromUtf8(code));
        boxes.Expect(QStringLiteral("Неверный код команды!"));
        Form28->Button2->Click();
        EXPECT_EQ(fake->RequestCount(), 0) << code;
    }
}

TEST_F(MonitorConsole, QuickSendAndRepeatShowWholeFramesWithTheSameSequence) {
    fake->Reply(0x2B, "0000", {"7"});
    Form28->Edit1->SetText(QStringLiteral("2B"));
    Form28->Edit3->SetText(QStringLiteral("1;"));
    Form28->Edit6->SetText(QStringLiteral("kept"));
    Form28->Button2->SetEnabled(false);  // the quick send does not ask the button
    PressEnter(Form28->Edit3);
    ASSERT_EQ(fake->RequestCount(), 1);
    const int seq = fake->Requests()[0].Seq;
    // The PC line shows the encoded request without its last byte, while the FP line shows the
    // whole encoded reply. Both are rebuilt here with the sequence number the fake received.
    const QByteArray request = EncodeRequest(uint8_t(seq), 0x2B, "482917;1;");
    const QByteArray reply = EncodeReply(uint8_t(seq), 0x2B, "0000", "7;", fakedevice::DefaultStatus);
    const QStringList lines{QStringLiteral("PC: ") + FrameText(request.left(request.size() - 1)),
                            QStringLiteral("FP: ") + FrameText(reply)};
    EXPECT_EQ(MemoLines(), lines);
    EXPECT_EQ(Form28->Edit5->Text(), "0000");
    // The quick send leaves the status edit alone. Only the repeat below rewrites it, and the
    // fake's default status reads as six "00" bytes.
    EXPECT_EQ(Form28->Edit6->Text(), "kept");

    Form28->Button9->Click();
    ASSERT_EQ(fake->RequestCount(), 2);
    // The repeat resends with the stored sequence number and appends the same two lines again.
    EXPECT_EQ(fake->Requests()[1].Seq, seq);
    EXPECT_EQ(fake->Requests()[1].Req, Request(0x2B, "482917;1;"));
    EXPECT_EQ(MemoLines(), lines + lines);
    EXPECT_EQ(Form28->Edit6->Text(), "00 00 00 00 00 00 ");
}

TEST_F(MonitorConsole, RepeatBeforeAnyExchangeDoesNothing) {
    Form28->Button9->Click();
    EXPECT_EQ(fake->RequestCount(), 0);
    EXPECT_TRUE(Form28->Memo1->Lines->ToStringList().isEmpty());
}

// Each fault is armed before each of the three sends (button, Enter in Edit3, repeat), and each
// send raises its box. None of them may write the memo or change Edit5 and Edit6.
TEST_F(MonitorConsole, MissingOrCorruptRepliesLeaveLinesAndEditsAlone) {
    struct Row {
        Fault What;
        const char* Message;
    };
    const Row rows[] = {{Fault::Silence(), "Ошибка выполнения команды. Таймаут"},
                        {Fault::BadChecksum(), "Неверная контрольная сумма"}};
    Form28->Edit1->SetText(QStringLiteral("2B"));
    for (const Row& row : rows) {
        Form28->Edit5->SetText(QStringLiteral("E5"));
        Form28->Edit6->SetText(QStringLiteral("E6"));
        for (int send = 0; send < 3; ++send) {
            fake->AddFault(row.What);
            boxes.Expect(QString::fromUtf8(row.Message));
            if (send == 0) Form28->Button2->Click();
            if (send == 1) PressEnter(Form28->Edit3);
            if (send == 2) Form28->Button9->Click();
        }
        EXPECT_TRUE(Form28->Memo1->Lines->ToStringList().isEmpty()) << row.Message;
        EXPECT_EQ(Form28->Edit5->Text(), "E5");
        EXPECT_EQ(Form28->Edit6->Text(), "E6");
    }
}

TEST_F(MonitorConsole, AfterANakTheReplyLineReadsNothingPastIt) {
    Form28->Edit1->SetText(QStringLiteral("2B"));
    Form28->Edit5->SetText(QStringLiteral("0000"));
    // After a NAK the FP line carries nothing, and Edit5 is emptied even though it held "0000"
    // before.
    fake->AddFault(Fault::Nak());
    Form28->Button2->Click();
    EXPECT_EQ(MemoLines(), (QStringList{QStringLiteral("PC: (2B)482917;"), QStringLiteral("FP: ")}));
    EXPECT_EQ(Form28->Edit5->Text(), "");
}

TEST_F(MonitorConsole, NotShowingDataKeepsTheMemoEmpty) {
    // With CheckBox2 checked the exchange lines are hidden, yet Edit5 still receives the reply's
    // error code.
    Form28->CheckBox2->SetChecked(true);
    Form28->Edit1->SetText(QStringLiteral("2B"));
    Form28->Button2->Click();
    EXPECT_EQ(fake->RequestCount(), 1);
    EXPECT_TRUE(Form28->Memo1->Lines->ToStringList().isEmpty());
    EXPECT_EQ(Form28->Edit5->Text(), "0000");
}

TEST_F(MonitorConsole, ATextTheFrameCannotCarryIsRefused) {
    Form28->Edit1->SetText(QStringLiteral("2B"));
    // 213 characters plus the password and its semicolon make 220, one more than the 219 the
    // message names.
    Form28->Edit3->SetText(QString(213, QLatin1Char('d')));
    boxes.ExpectContaining(QStringLiteral("219"));
    Form28->Button2->Click();
    // A text holding a 01h character is refused on Enter too; the box this raises is answered
    // rather than matched. Neither attempt reaches the fake.
    Form28->Edit3->SetText(QStringLiteral("a\x01"));
    boxes.Answer();
    PressEnter(Form28->Edit3);
    EXPECT_EQ(fake->RequestCount(), 0);
}

TEST_F(MonitorConsole, TheListKeepsCodeAndData) {
    // Button3 is enabled without any input, and each entry is stored as the code, "->", then
    // Edit3's text.
    EXPECT_TRUE(Form28->Button3->Enabled());
    Form28->Edit1->SetText(QStringLiteral("2B"));
    Form28->Edit3->SetText(QStringLiteral("abc;d"));
    Form28->Button3->Click();
    ASSERT_EQ(Form28->ListBox1->Items->Count(), 1);
    EXPECT_EQ(Form28->ListBox1->Items->Strings(0), "2B->abc;d");

    Form28->Edit1->SetText(QStringLiteral("30"));
    Form28->Edit3->SetText(QString());
    // With no item selected a double-click changes nothing. With item 0 selected it writes the
    // stored code and data back into Edit1 and Edit3.
    Form28->ListBox1->SetItemIndex(-1);
    Form28->ListBox1->OnDblClick(Form28->ListBox1);  // no entry selected
    EXPECT_EQ(Form28->Edit1->Text(), "30");
    Form28->ListBox1->SetItemIndex(0);
    Form28->ListBox1->OnDblClick(Form28->ListBox1);
    EXPECT_EQ(Form28->Edit1->Text(), "2B");
    EXPECT_EQ(Form28->Edit3->Text(), "abc;d");
}

TEST_F(MonitorConsole, StatusViewOnlyAfterIdentification) {
    // The status view opens modally only once Form2->StatusReadFlag is set; before that the button
    // opens nothing.
    Form28->SpeedButton1->Click();
    EXPECT_EQ(modals.Count(), 0);
    Form2->StatusReadFlag = 1;
    Form28->SpeedButton1->Click();
    EXPECT_EQ(modals.Last(), Form5);
}

TEST_F(MonitorConsole, ClearingTheMessagesEmptiesTheMemo) {
    Form28->Memo1->Lines->Add(QStringLiteral("line"));
    Form28->Button4->Click();
    EXPECT_EQ(Form28->Memo1->Lines->Count(), 0);
}

}  // namespace
