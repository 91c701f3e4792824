// "Выполнить" of the monitor's script part against the fake registrar: device lines and %RunCommand with their
// texts, lines and edits, every failure of a reply, %RetN after a reply with data, the variables window, "Стоп"
// while a delayed reply is awaited, and the busy guard while a run goes on.
#include <QMetaObject>
#include <QTest>
#include <QTimer>
#include <atomic>

#include "ConsoleFixture.h"
#include "console/ConsoleCommand.h"

using fakedevice::Fault;
using fakedevice::Request;

namespace {

class ScriptRun : public ConsoleTest {
protected:
    void SetUp() override {
        ConsoleTest::SetUp();
        Form28->Show();
    }
    void TearDown() override {
        fake->SetTrace(nullptr);
        Form28->Memo1->OnChange = nullptr;
        ConsoleTest::TearDown();
    }
    // The script chosen by "Открыть файл", as the engineer does it.
    void Choose(const QByteArray& script) {
        files.Choose(Script(script));
        Form28->Button5->Click();
    }
    std::vector<Request> Sent() const {
        std::vector<Request> sent;
        for (const fakedevice::ReceivedFrame& frame : fake->Requests())
            sent.push_back(frame.Req);
        return sent;
    }
    static QStringList MemoLines() { return Form28->Memo1->Lines->ToStringList(); }
    // The frame as the memo shows it: from its second byte up to its 03h.
    static QString SentLine(const fakedevice::ReceivedFrame& frame) {
        return QStringLiteral("PC: ") + FromCp1251(frame.Raw.mid(1, frame.Raw.lastIndexOf('\x03')));
    }
};

TEST_F(ScriptRun, NothingRunsWithoutAChosenFile) {
    Form28->ScriptFileName = Script("2B482917;x\n");
    Application->ActivateForm(*Form28);  // an activation leaves the recent list without a selection
    boxes.Expect(QStringLiteral("Внимание! Файл не выбран!"));
    Form28->Button6->Click();
    EXPECT_EQ(fake->RequestCount(), 0);
}

TEST_F(ScriptRun, DeviceLinesAndCallsShowWhatTheyExchange) {
    fake->Reply(0x2C, "0000", {"F0", "F1"});
    Choose(
        "%DeclareBeg\r\n%New p\r\n%New r\r\n%DeclareEnd\r\n%Set p = \"482917\"\r\n"
        "2B482917;a\r\n"
        "%RunCommand (44, p, \"x\", 7)\r\n"
        "%Set r = %Ret1\r\n%Print r\r\n%Print %Ret0\r\n");
    boxes.Expect(QStringLiteral("Конец файла!"));
    Form28->Button6->Click();

    EXPECT_EQ(Sent(), (std::vector<Request>{Request(0x2B, "482917;a"), Request(0x2C, "482917;x;7;")}));
    const QStringList memo = MemoLines();
    ASSERT_EQ(memo.size(), 4);
    EXPECT_EQ(memo[0], SentLine(fake->Requests()[0]));
    const QByteArray reply =
        fakedevice::EncodeReply(uint8_t(fake->Requests()[0].Seq), 0x2B, "0000", "", fakedevice::DefaultStatus);
    EXPECT_EQ(memo[1], QStringLiteral("FP: ") + FrameText(reply));
    EXPECT_EQ(memo[2], QStringLiteral(";r=F1"));
    EXPECT_EQ(memo[3], QStringLiteral(";%Ret0=F0"));
    EXPECT_EQ(Form28->Edit1->Text(), "2B");
    EXPECT_EQ(Form28->Edit2->Text(), "482917");
    EXPECT_EQ(Form28->Edit3->Text(), "a");
    EXPECT_EQ(Form28->Edit5->Text(), "0000");
    EXPECT_EQ(Form28->Edit6->Text(), StatusBytesText(Form2->LastReply));
    EXPECT_EQ(Form28->Edit4->Text(), "0");
    EXPECT_EQ(Form28->VariableCount, 2);
    EXPECT_EQ(Form40->StringGrid1->Cells(1, 1), "p");
    EXPECT_EQ(Form40->StringGrid1->Cells(2, 1), "482917");
    EXPECT_EQ(Form40->StringGrid1->Cells(2, 2), "F1");
    EXPECT_EQ(FieldText(Form2->LastReply, 1), "F1");
}

TEST_F(ScriptRun, AFailedDeviceLineEndsThePassWithItsMessage) {
    struct Row {
        Fault What;
        const char* Message;
        const char* ErrorCode;
    };
    const Row rows[] = {{Fault::Silence(), "Ошибка выполнении команды. Таймаут.", "E5"},
                        {Fault::BadChecksum(), "Неверная контрольная сумма", "E5"},
                        {Fault::Error("0102"), "Ошибка выполнения команды.", "0102"},
                        {Fault::Nak(), "Ошибка выполнения команды.", ""}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Message);
        Choose("; first\r\n2B482917;a\r\n2C482917;b\r\n");
        fake->ClearRecord();
        Form28->Memo1->Clear();
        Form28->Edit5->SetText(QStringLiteral("E5"));
        fake->Script({row.What});
        boxes.Expect(QString::fromUtf8(row.Message));
        Form28->Button6->Click();
        EXPECT_EQ(fake->RequestCount(), 1);
        EXPECT_EQ(Form28->Edit4->Text(), "2");
        EXPECT_EQ(Form28->Edit5->Text(), row.ErrorCode);
        EXPECT_TRUE(MemoLines().isEmpty());
    }
}

TEST_F(ScriptRun, ABadCodeIsNeitherSentNorParsedThroughTheOldPassword) {
    Form28->Edit2->SetText(QStringLiteral("12345"));
    Choose("2B482917;a\r\n%Foo482917;\r\n2C482917;b\r\n");
    boxes.Expect(QStringLiteral("Неверный код команды!"));  // once, and the pass ends
    Form28->Button6->Click();
    EXPECT_EQ(Sent(), (std::vector<Request>{Request(0x2B, "482917;a")}));
}

TEST_F(ScriptRun, RunCommandReportsOnlyAMissingReply) {
    Choose("%DeclareBeg\r\n%New p\r\n%DeclareEnd\r\n%RunCommand (44)\r\n%RunCommand (45)\r\n%RunCommand (46)\r\n");
    fake->Script({Fault::Error("0102"), Fault::Silence()});
    boxes.Expect(QStringLiteral("Ошибка выполнения уоманды. Таймаут."));
    Form28->Button6->Click();
    EXPECT_EQ(Sent(), (std::vector<Request>{Request(0x2C, ""), Request(0x2D, "")}));
    EXPECT_TRUE(MemoLines().isEmpty());
    EXPECT_EQ(Form28->Edit4->Text(), "5");
}

TEST_F(ScriptRun, StopPressedWhileADelayedReplyIsAwaitedEndsTheRunAfterThatLine) {
    Choose("2B482917;a\r\n2C482917;b\r\n");
    fake->AddFault(Fault::Split(100));
    // The fake presses "Стоп" as soon as the request is in; the click reaches the monitor at its next pump.
    fake->SetTrace([](const QString&) {
        QMetaObject::invokeMethod(
            Form28, [] { Form28->Button7->Click(); }, Qt::QueuedConnection);
    });
    Form28->Button6->Click();
    fake->SetTrace(nullptr);
    EXPECT_EQ(Sent(), (std::vector<Request>{Request(0x2B, "482917;a")}));
    EXPECT_EQ(MemoLines().size(), 2);
    EXPECT_EQ(Form28->Edit4->Text(), "1");
    EXPECT_TRUE(boxes.Empty());

    // The next run clears the stop.
    QCoreApplication::processEvents();
    boxes.Expect(QStringLiteral("Конец файла!"));
    Form28->Button6->Click();
    EXPECT_EQ(fake->RequestCount(), 3);
}

// The same with the engineer's own clicks: the run is started by a click, and the click on "Стоп" made while the
// window waits for the registrar is input like any other; the run's pump still takes it.
TEST_F(ScriptRun, AStopClickedWhileADelayedReplyIsAwaitedStillStopsTheRun) {
    Choose("2B482917;a\r\n2C482917;b\r\n");
    Timings().WaitsPerSeries = 30;  // the slow answer is still taken
    fake->AddFault(Fault::Split(300));
    std::atomic<bool> clicked{false};
    fake->SetTrace([&clicked](const QString& line) {
        if (!line.startsWith(QLatin1String("request")) || clicked.exchange(true)) return;
        testsupport::PostClick(Form28->Button7);
    });
    QTest::mouseClick(Form28->Button6, Qt::LeftButton);
    fake->SetTrace(nullptr);
    EXPECT_TRUE(clicked);
    EXPECT_EQ(Sent(), (std::vector<Request>{Request(0x2B, "482917;a")}));
    EXPECT_EQ(Form28->Edit4->Text(), "1");
    EXPECT_TRUE(boxes.Empty());
}

TEST_F(ScriptRun, ALoopOfStatementsStopsToo) {
    Choose(
        "%DeclareBeg\r\n%New i\r\n%DeclareEnd\r\n%Set i = \"0\"\r\n%While (0 < 1)\r\n%Oper (i, 1, 0, i)\r\n"
        "%EndWhile\r\n");
    QTimer::singleShot(0, [] { Form28->Button7->Click(); });
    Form28->Button6->Click();
    EXPECT_TRUE(boxes.Empty());
    EXPECT_EQ(Form28->Edit4->Text(), "1");
}

TEST_F(ScriptRun, WhileARunGoesOnOnlyStopAndVariablesAreUsable) {
    Choose("%DeclareBeg\r\n%New v\r\n%DeclareEnd\r\n2B482917;a\r\n2C482917;b\r\n");
    bool checked = false;
    Form28->Memo1->OnChange = [&](TObject*) {
        if (checked) return;
        checked = true;
        for (TButton* off : {Form28->Button1, Form28->Button5, Form28->Button6, Form28->Button8, Form28->Button11})
            EXPECT_FALSE(off->isEnabled()) << off->objectName().toStdString();
        EXPECT_FALSE(Form28->ComboBox1->isEnabled());
        EXPECT_TRUE(Form28->Button7->isEnabled());
        EXPECT_TRUE(Form28->Button10->isEnabled());
        Form28->Button6->Click();  // no second run inside this one
        Form28->Button10->Click();
        EXPECT_EQ(Form40->StringGrid1->Cells(0, 2), "2");  // one row more than there are variables
        Form28->Button7->Click();
    };
    Form28->Button6->Click();
    Form28->Memo1->OnChange = nullptr;
    Form40->Hide();
    EXPECT_TRUE(checked);
    EXPECT_EQ(fake->RequestCount(), 1);
    EXPECT_TRUE(Form28->Button6->isEnabled());
    EXPECT_TRUE(boxes.Empty());
}

}  // namespace
