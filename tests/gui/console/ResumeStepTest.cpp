// "Продолжить" and "Шаг": a script walked as plain command lines from the line number the monitor shows, and the
// busy guard while one of them runs.
#include <QMetaObject>
#include <QTimer>
#include <functional>

#include "ConsoleFixture.h"

using fakedevice::Fault;
using fakedevice::Request;

namespace {

// Here Choose sets ScriptFileName straight to the written script, with no file dialog or recent
// list. Sent keeps only the decoded request of each frame the fake received.
class ResumeStep : public ConsoleTest {
protected:
    void SetUp() override {
        ConsoleTest::SetUp();
        Form28->Show();
    }
    void Choose(const QByteArray& script) { Form28->ScriptFileName = Script(script); }
    std::vector<Request> Sent() const {
        std::vector<Request> sent;
        for (const fakedevice::ReceivedFrame& frame : fake->Requests())
            sent.push_back(frame.Req);
        return sent;
    }
    static QStringList MemoLines() { return Form28->Memo1->Lines->ToStringList(); }
};

// Twelve lines done (a run ended with an error on line 12), then two commands.
QByteArray TwelveThenTwo() {
    QByteArray script;
    for (int i = 1; i <= 12; ++i)
        script += "2B482917;line" + QByteArray::number(i) + "\r\n";
    return script + "21482917;L13\r\n22482917;L14\r\n";
}

TEST_F(ResumeStep, ResumeStartsAfterTheLinesDoneAndEndsAtTheEndOfTheFile) {
    Choose(TwelveThenTwo());
    Form28->Edit4->SetText(QStringLiteral("12"));
    boxes.Expect(QStringLiteral("Конец файла!"));
    Form28->Button8->Click();
    EXPECT_EQ(Sent(), (std::vector<Request>{Request(0x21, "482917;L13"), Request(0x22, "482917;L14")}));
    EXPECT_EQ(Form28->Edit4->Text(), "0");
    // The edits show the last sent line split up: code 22, the six-character password, and the
    // rest after its semicolon. CommandParameterText keeps the password and rest together.
    EXPECT_EQ(Form28->Edit1->Text(), "22");
    EXPECT_EQ(Form28->Edit2->Text(), "482917");
    EXPECT_EQ(Form28->Edit3->Text(), "L14");
    EXPECT_EQ(Form28->Edit5->Text(), "0000");
    EXPECT_EQ(Form28->CommandParameterText, "482917;L14");
    // Two exchanges give four memo lines. In the PC line code 21h appears as '!' right before the
    // password.
    ASSERT_EQ(MemoLines().size(), 4);
    EXPECT_TRUE(MemoLines()[0].startsWith(QStringLiteral("PC: ")));
    EXPECT_TRUE(MemoLines()[0].contains(QStringLiteral("!482917;L13")));

    // After the end of the file it starts from the first line again.
    fake->ClearRecord();
    boxes.Expect(QStringLiteral("Конец файла!"));
    Form28->Button8->Click();
    EXPECT_EQ(fake->RequestCount(), 14);
    EXPECT_EQ(fake->Requests()[0].Req, Request(0x2B, "482917;line1"));
}

TEST_F(ResumeStep, CommentsAreSkippedEchoesShownAndStatementsAreCommandLines) {
    // The lines are: 1 comment, 2 empty, 3 a tab, 4 echo, 5 command with a comma, 6 statement, 7
    // never reached. The statement is read as a command line with code "%S" and refused. The count
    // of 6 shows that the refused line still counts as handled.
    Choose("; comment\n\n\t\n+hello\n2B482917,x\n%Set a = \"1\"\n30482917;never\n");
    boxes.Expect(QStringLiteral("Неверный код команды!"));
    Form28->Button8->Click();
    EXPECT_EQ(Sent(), (std::vector<Request>{Request(0x2B, "482917,x")}));
    // The comma line is sent as it stands, with no semicolon after the password.
    EXPECT_EQ(MemoLines().first(), QStringLiteral("Комментарий:: hello!!!"));
    EXPECT_EQ(Form28->Edit4->Text(), "6");
}

TEST_F(ResumeStep, AnEchoIsNeitherShownNorSentWhileDataIsHidden) {
    Choose("+hello\n2B482917;x\n");
    // With CheckBox2 checked the resume writes neither the echo nor the exchange. Unlike a console
    // send, it also leaves Edit5 as it was.
    Form28->CheckBox2->SetChecked(true);
    Form28->Edit5->SetText(QStringLiteral("E5"));
    boxes.Expect(QStringLiteral("Конец файла!"));
    Form28->Button8->Click();
    EXPECT_EQ(Sent(), (std::vector<Request>{Request(0x2B, "482917;x")}));
    EXPECT_TRUE(MemoLines().isEmpty());
    EXPECT_EQ(Form28->Edit5->Text(), "E5");
}

TEST_F(ResumeStep, FailuresEndTheResumeWithTheirMessages) {
    struct Row {
        Fault What;
        const char* Message;
        const char* ErrorCode;
    };
    const Row rows[] = {{Fault::Silence(), "Ошибка выполнения команды. Таймаут", "0000"},
                        {Fault::BadChecksum(), "Неверная контрольная сумма", "0000"},
                        {Fault::Error("0102"), "Ошибка выполнения команды", "0102"},
                        {Fault::Nak(), "Ошибка выполнения команды", ""}};
    for (const Row& row : rows) {
        Choose("2B482917;a\n2C482917;b\n2D482917;c\n");
        Form28->Edit4->SetText(QStringLiteral("0"));
        fake->ClearRecord();
        fake->Script({Fault::Error("0000"), row.What});
        boxes.Expect(QString::fromUtf8(row.Message));
        Form28->Button8->Click();
        EXPECT_EQ(fake->RequestCount(), 2) << row.Message;
        EXPECT_EQ(Form28->Edit4->Text(), "2") << row.Message;
        EXPECT_EQ(Form28->Edit5->Text(), row.ErrorCode) << row.Message;
    }
}

TEST_F(ResumeStep, ALineTooShortOrTooLongForAFrameEndsWithAMessage) {
    // A code followed by a four-character password is too short for a command line, and the
    // message is matched by a fragment only.
    Choose("2B4829\n");
    boxes.ExpectContaining(QStringLiteral("короче"));
    Form28->Button8->Click();
    // The parameter is the password, its semicolon and 213 characters, 220 in all, one past the
    // 219 the message names.
    Choose("2B482917;" + QByteArray(220 - 7, 'z') + "\n");
    // The count goes back to 0 so the new script is read from its first line.
    Form28->Edit4->SetText(QStringLiteral("0"));
    boxes.ExpectContaining(QStringLiteral("219"));
    Form28->Button8->Click();
    EXPECT_EQ(fake->RequestCount(), 0);
}

TEST_F(ResumeStep, AScriptThatCannotBeOpenedGivesAMessage) {
    // Resume and step each open the file themselves and name it in their message when that fails.
    Form28->ScriptFileName = FilePath(QStringLiteral("missing.txt"));
    boxes.ExpectContaining(QStringLiteral("missing.txt"));
    Form28->Button8->Click();
    boxes.ExpectContaining(QStringLiteral("missing.txt"));
    Form28->Button11->Click();
    EXPECT_EQ(fake->RequestCount(), 0);
}

TEST_F(ResumeStep, StepOnACommentOnlyAdvances) {
    // Each press handles one line. The comment advances the count to 1 without a send, the command
    // line sends and gives 2, and the press past the end shows the end-of-file box and resets the
    // count to 0.
    Choose("; one\n2B482917;x\n");
    Form28->Button11->Click();
    EXPECT_EQ(Form28->Edit4->Text(), "1");
    EXPECT_EQ(fake->RequestCount(), 0);
    Form28->Button11->Click();
    EXPECT_EQ(Form28->Edit4->Text(), "2");
    EXPECT_EQ(Sent(), (std::vector<Request>{Request(0x2B, "482917;x")}));
    boxes.Expect(QStringLiteral("Конец файла!"));
    Form28->Button11->Click();
    EXPECT_EQ(Form28->Edit4->Text(), "0");
}

TEST_F(ResumeStep, StepPassesOverEmptyLinesInTheSamePress) {
    Choose("\r\n \t\r\nA\n2B482917;x\n");
    Form28->Button11->Click();
    EXPECT_EQ(Form28->Edit4->Text(), "4");
    EXPECT_EQ(Sent(), (std::vector<Request>{Request(0x2B, "482917;x")}));
    EXPECT_TRUE(boxes.Empty());
}

TEST_F(ResumeStep, StepOnAStatementLineSendsNothing) {
    // A statement line is read as a command line, refused, and still counted.
    Choose("%Print x\n");
    boxes.Expect(QStringLiteral("Неверный код команды!"));
    Form28->Button11->Click();
    EXPECT_EQ(fake->RequestCount(), 0);
    EXPECT_EQ(Form28->Edit4->Text(), "1");
}

TEST_F(ResumeStep, StepEchoesAndEnds) {
    Choose("+note\n2B482917;x\n");
    Form28->Button11->Click();
    EXPECT_EQ(MemoLines(), QStringList{QStringLiteral("Комментарий:: note!!!")});
    EXPECT_EQ(fake->RequestCount(), 0);
}

TEST_F(ResumeStep, StopEndsAResumeAfterTheNextSuccessfulCommandLine) {
    Choose("2B482917;a\n2C482917;b\n2D482917;c\n");
    Form28->Memo1->OnChange = [](TObject*) { Form28->Button7->Click(); };
    Form28->Button8->Click();
    EXPECT_EQ(Sent(), (std::vector<Request>{Request(0x2B, "482917;a")}));
    EXPECT_EQ(Form28->Edit4->Text(), "1");
    EXPECT_TRUE(boxes.Empty());

    // The next resume clears the stop and goes on with line 2.
    Form28->Memo1->OnChange = nullptr;
    boxes.Expect(QStringLiteral("Конец файла!"));
    Form28->Button8->Click();
    EXPECT_EQ(fake->RequestCount(), 3);
}

TEST_F(ResumeStep, StopIsHonouredAfterALineReadToo) {
    Choose("; a\n; b\n; c\n2B482917;x\n");
    QTimer::singleShot(0, [] { Form28->Button7->Click(); });
    Form28->Button8->Click();
    // The line read when the stop came was not handled: it is not counted.
    EXPECT_EQ(Form28->Edit4->Text(), "0");
    EXPECT_EQ(fake->RequestCount(), 0);
    EXPECT_TRUE(boxes.Empty());
}

TEST_F(ResumeStep, WhileAResumeRunsOnlyStopAndVariablesAreUsable) {
    Choose("2B482917;a\n2C482917;b\n");
    fake->AddFault(Fault::Split(50));
    Form28->ScriptRepeatCount = 1;
    bool checked = false;
    // Checked while the resume goes on: right after the delayed reply of line 1 is shown.
    Form28->Memo1->OnChange = [&](TObject*) {
        if (checked) return;
        checked = true;
        // Every console and script control is off; only Stop and the variables button stay on.
        for (TButton* off : {Form28->Button1, Form28->Button2, Form28->Button3, Form28->Button4, Form28->Button5,
                             Form28->Button6, Form28->Button8, Form28->Button9, Form28->Button11})
            EXPECT_FALSE(off->isEnabled()) << off->objectName().toStdString();
        EXPECT_FALSE(Form28->SpeedButton1->isEnabled());
        EXPECT_FALSE(Form28->ComboBox1->isEnabled());
        EXPECT_TRUE(Form28->Button7->isEnabled());
        EXPECT_TRUE(Form28->Button10->isEnabled());
        // The edits' rule does not switch the console back on.
        Form28->Edit2->SetText(QStringLiteral("482917"));
        Form28->Edit1->SetText(QStringLiteral("30"));
        EXPECT_FALSE(Form28->Button2->isEnabled());
        // Neither a second resume or step nor a console send or repeat starts inside this one.
        Form28->Button11->Click();
        Form28->Button8->Click();
        PressEnter(Form28->Edit3);
        Form28->Button2->Click();
        Form28->Button9->Click();
        // An activation changes nothing of the script state; the close box is refused.
        Form28->ScriptRepeatCount = 1;
        Form28->Button7->Click();
        Application->ActivateForm(*Form28);
        EXPECT_EQ(Form28->StopRequested, 1);
        EXPECT_FALSE(Form28->Button8->isEnabled());
        Form28->Close();
        EXPECT_TRUE(Form28->Visible());
    };
    Form28->Button8->Click();
    Form28->Memo1->OnChange = nullptr;
    EXPECT_TRUE(checked);
    EXPECT_EQ(fake->RequestCount(), 1);  // the stop ended the resume after line 1
    EXPECT_EQ(Form28->Edit4->Text(), "1");
    // Once the resume ends, the controls come back on. Button2 follows the edits' rule again, with
    // code 30 and a six-character password set inside the check.
    EXPECT_TRUE(Form28->Button8->isEnabled());
    EXPECT_TRUE(Form28->Button1->isEnabled());
    EXPECT_TRUE(Form28->ComboBox1->isEnabled());
    EXPECT_TRUE(Form28->Button2->isEnabled());
    fake->ClearRecord();
    boxes.Expect(QStringLiteral("Конец файла!"));
    Form28->Button8->Click();
    EXPECT_EQ(Sent(), (std::vector<Request>{Request(0x2C, "482917;b")}));
}

}  // namespace

namespace {

TEST_F(ResumeStep, ALineNumberThatIsNoIntegerStopsWithTheConversionError) {
    Choose("2B482917;x\n");
    // The line count must convert to an integer, and "1x" fails for both resume and step.
    Form28->Edit4->SetText(QStringLiteral("1x"));
    // The application object shows the conversion's message; the guard is released all the same.
    boxes.Expect(QStringLiteral("'1x' is not a valid integer value"));
    Form28->Button8->Click();
    boxes.Expect(QStringLiteral("'1x' is not a valid integer value"));
    Form28->Button11->Click();
    EXPECT_EQ(fake->RequestCount(), 0);
    // Busy is released and Button8 enabled again even though the conversion failed.
    EXPECT_FALSE(Form28->Busy.Busy());
    EXPECT_TRUE(Form28->Button8->isEnabled());
}

}  // namespace

namespace {

// The monitor opened as the menu opens it: modally, the action running while it is shown, then "Выход".
class MonitorModal : public ConsoleTest {
protected:
    // The request hook and memo handler capture Form28 and the fake. Clearing them keeps one
    // test's handler from firing in the next.
    void TearDown() override {
        fake->SetRequestHook({});
        Form28->Memo1->OnChange = nullptr;
        ConsoleTest::TearDown();
    }
    // modals.Then runs the action while Form28 is shown modally, then presses Button1 to end it.
    // Capturing the action by reference holds only because ShowModal returns after the action has
    // run.
    void ShowModalAnd(const std::function<void()>& action) {
        modals.Then([&](TForm&) {
            action();
            Form28->Button1->Click();
        });
        Form28->ShowModal();
        EXPECT_FALSE(Form28->Visible());
    }
    std::vector<Request> Sent() const {
        std::vector<Request> sent;
        for (const fakedevice::ReceivedFrame& frame : fake->Requests())
            sent.push_back(frame.Req);
        return sent;
    }
    // The click is queued, so Stop is pressed at the next event pump of whatever is running, not
    // at once.
    static void QueueStop() {
        QMetaObject::invokeMethod(
            Form28, [] { Form28->Button7->Click(); }, Qt::QueuedConnection);
    }
};

// One place where a stop can fall during the three-line resume, with its setup and the line count
// and requests it must leave.
struct StopPoint {
    const char* Name;
    std::function<void(MonitorModal&, fakedevice::FakeRegistrar&)> Arrange;
    QString LinesDone;                     // "Ном. стр. скрипта:" after the stop
    std::vector<Request> BeforeStop;       // sent by the stopped resume
    std::vector<Request> ByTheNextResume;  // sent by the next "Продолжить"
};

// An echoed comment, then two command lines. However the stop falls, the line number names the last line that
// was handled and the next "Продолжить" starts with the first line that was not.
TEST_F(MonitorModal, StopDuringAResumeLeavesTheLineNumberAtTheLastLineHandled) {
    const Request a(0x2B, "482917;a");
    const Request b(0x2C, "482917;b");
    // The script's lines are: 1 echo, 2 command a, 3 command b.
    const std::vector<StopPoint> points = {
        // Pressed while the echo was shown: it arrives once line 2 has been read.
        {"after the read",
         [](MonitorModal&, fakedevice::FakeRegistrar&) {
             Form28->Memo1->OnChange = [](TObject*) {
                 Form28->Memo1->OnChange = nullptr;
                 QueueStop();
             };
         },
         "1",
         {},
         {a, b}},
        {"during the reply",
         [](MonitorModal&, fakedevice::FakeRegistrar& fake) {
             fake.SetRequestHook([](int count, const Request&) {
                 if (count == 1) QueueStop();
             });
         },
         "2",
         {a},
         {b}},
        // Pressed the moment line 2's frames are shown.
        {"after the reply",
         [](MonitorModal&, fakedevice::FakeRegistrar&) {
             Form28->Memo1->OnChange = [](TObject*) {
                 if (Form28->Memo1->Lines->Count() < 3) return;
                 Form28->Memo1->OnChange = nullptr;
                 Form28->Button7->Click();
             };
         },
         "2",
         {a},
         {b}},
    };
    for (const StopPoint& point : points) {
        SCOPED_TRACE(point.Name);
        // Each point starts from a reset monitor, an empty record and no pending boxes.
        ResetMonitor();
        fake->ClearRecord();
        boxes.Clear();
        Form28->ScriptFileName = Script("+echo\r\n2B482917;a\r\n2C482917;b\r\n");
        ShowModalAnd([&] {
            point.Arrange(*this, *fake);
            Form28->Button8->Click();
            // The hook and handler are dropped before the next resume so they cannot stop it as
            // well.
            fake->SetRequestHook({});
            Form28->Memo1->OnChange = nullptr;
            EXPECT_EQ(Form28->Edit4->Text(), point.LinesDone);
            EXPECT_EQ(Sent(), point.BeforeStop);
            EXPECT_TRUE(boxes.Empty());

            fake->ClearRecord();
            boxes.Expect(QStringLiteral("Конец файла!"));
            Form28->Button8->Click();
            EXPECT_EQ(Sent(), point.ByTheNextResume);
        });
    }
}

TEST_F(MonitorModal, StopBeforeAStepRunsItsLineLeavesTheLineToTheNextStep) {
    Form28->ScriptFileName = Script("2B482917;a\r\n2C482917;b\r\n");
    ShowModalAnd([&] {
        // Pressed just as "Шаг" is: it arrives once the step has read its line.
        QueueStop();
        Form28->Button11->Click();
        EXPECT_EQ(Form28->Edit4->Text(), "0");
        EXPECT_EQ(fake->RequestCount(), 0);
        Form28->Button11->Click();
        EXPECT_EQ(Form28->Edit4->Text(), "1");
        EXPECT_EQ(Sent(), (std::vector<Request>{Request(0x2B, "482917;a")}));
    });
}

TEST_F(MonitorModal, TheCloseBoxIsRefusedWhileAScriptRuns) {
    files.Choose(Script("2B482917;a\r\n2C482917;b\r\n"));
    ShowModalAnd([&] {
        // Button5 opens the chosen file and Button6 runs it. The close from the memo handler comes
        // mid-run and is refused, both lines are sent, and no modal result is set.
        Form28->Button5->Click();
        Form28->Memo1->OnChange = [](TObject*) {
            Form28->Memo1->OnChange = nullptr;
            Form28->close();
        };
        boxes.Expect(QStringLiteral("Конец файла!"));
        Form28->Button6->Click();
        EXPECT_EQ(fake->RequestCount(), 2);
        EXPECT_TRUE(Form28->Visible());
        EXPECT_EQ(Form28->ModalResult(), mrNone);
    });
}

TEST_F(MonitorModal, TheCloseBoxIsRefusedWhileAResumeRunsAndTheWindowStaysOpenAfterIt) {
    Form28->ScriptFileName = Script("2B482917;a\r\n2C482917;b\r\n");
    ShowModalAnd([&] {
        // close() is called from inside the resume. CloseRequested stays false both then and after
        // the resume ends, so the window stays open.
        Form28->Memo1->OnChange = [](TObject*) {
            Form28->Memo1->OnChange = nullptr;
            Form28->close();
            EXPECT_FALSE(Form28->CloseRequested());
        };
        boxes.Expect(QStringLiteral("Конец файла!"));
        Form28->Button8->Click();
        EXPECT_EQ(fake->RequestCount(), 2);
        EXPECT_TRUE(Form28->Visible());
        EXPECT_EQ(Form28->ModalResult(), mrNone);
        EXPECT_FALSE(Form28->CloseRequested());
    });
}

}  // namespace
