// The daily reports windows: X, Z and the tape reset, the control-tape print, and the unload of the TKM family.
#include <QCoreApplication>
#include <QTest>
#include <atomic>
#include <vector>

#include "gui/sales/ServiceWindowFixture.h"
#include "sales/Unit23.h"
#include "sales/Unit48.h"
#include "state/Unit2.h"

namespace {

// How the fake answers the single report request: as usual, with the wrong-password code, or not
// at all.
enum class Outcome { Success, ErrorCode, Silence };

// Edit3 is the error code expected afterwards, Button4 whether the status button ends enabled, and
// Flag the expected value of Form2->StatusReadFlag.
struct ReportCase {
    const char* Name;
    int Button;  // 2 X, 3 Z, 6 tape reset
    Outcome Result;
    const char* Request;
    QString Edit3;
    bool Button4;
    int Flag;
    QString Box;  // empty: none
};

const QString DailyTitle = QStringLiteral("Печать дневных отчетов:\n  ");
const QString ResetTitle = QStringLiteral("Обнуление контрольной ленты:\n  ");

// A success leaves "0000" and sets the flag. An X error or silence leaves the flag at 0, while a Z
// report sets it in all three outcomes. A failed tape reset leaves the status button disabled.
// Silence empties Edit3.
const std::vector<ReportCase>& ReportCases() {
    static const std::vector<ReportCase> cases = {
        {"X success", 2, Outcome::Success, "111111;1;", "0000", true, 1, {}},
        {"X error", 2, Outcome::ErrorCode, "111111;1;", "0006", true, 0, DailyTitle + WrongPasswordText},
        {"X silence", 2, Outcome::Silence, "111111;1;", "", true, 0, DailyTitle + TimeoutText},
        {"Z success", 3, Outcome::Success, "111111;0;", "0000", true, 1, {}},
        {"Z error", 3, Outcome::ErrorCode, "111111;0;", "0006", true, 1, DailyTitle + WrongPasswordText},
        {"Z silence", 3, Outcome::Silence, "111111;0;", "", true, 1, DailyTitle + TimeoutText},
        {"reset success", 6, Outcome::Success, "111111;2;", "0000", true, 1, {}},
        {"reset error", 6, Outcome::ErrorCode, "111111;2;", "0006", false, 0, ResetTitle + WrongPasswordText},
        {"reset silence", 6, Outcome::Silence, "111111;2;", "", false, 0, ResetTitle + TimeoutText},
    };
    return cases;
}

// A success needs no fault; the other outcomes queue one fault for the next request.
void Prepare(fakedevice::FakeRegistrar& fake, Outcome outcome) {
    if (outcome == Outcome::ErrorCode) fake.AddFault(Fault::Error(WrongPasswordCode));
    if (outcome == Outcome::Silence) fake.AddFault(Fault::Silence());
}

}  // namespace

TEST_F(ServiceWindowTest, DailyReportStepsSetTheErrorCodeTheStatusButtonAndTheFlag) {
    Form23->Show();
    // Each case starts from the same state (password, a stale Edit3, a disabled status button and
    // flag 0), so the checks see only what the click changed.
    for (const ReportCase& c : ReportCases()) {
        SCOPED_TRACE(c.Name);
        ClearSent();
        Form23->Edit1->SetText(QStringLiteral("111111"));
        Form23->Edit3->SetText(QStringLiteral("old"));
        Form23->Button4->SetEnabled(false);
        Form2->StatusReadFlag = 0;
        Prepare(*fake, c.Result);
        if (!c.Box.isEmpty()) boxes.Expect(c.Box);
        TButton* button = c.Button == 2 ? Form23->Button2 : c.Button == 3 ? Form23->Button3 : Form23->Button6;
        button->Click();
        // All three buttons send 0xA1 with the password and a report number: 1 for X, 0 for Z and
        // 2 for the tape reset.
        EXPECT_EQ(Sent(), std::vector<Request>({Request(0xA1, c.Request)}));
        EXPECT_EQ(Form23->Edit3->Text(), c.Edit3);
        EXPECT_EQ(Form23->Button4->Enabled(), c.Button4);
        EXPECT_EQ(Form2->StatusReadFlag, c.Flag);
        // Pending() being 0 means every expected box was actually shown.
        EXPECT_EQ(boxes.Pending(), 0);
    }
}

TEST_F(ServiceWindowTest, DailyReportsOfTheFamilyJudgeXAndZTheSameWay) {
    Form48->Show();
    for (const ReportCase& c : ReportCases()) {
        // The tape-reset cases are skipped, because Form48's Button6 runs the unload instead. X
        // and Z must give the same results as on Form23.
        if (c.Button == 6) continue;
        SCOPED_TRACE(c.Name);
        ClearSent();
        Form48->Edit1->SetText(QStringLiteral("111111"));
        Form48->Edit3->SetText(QStringLiteral("old"));
        Form48->Button4->SetEnabled(false);
        Form2->StatusReadFlag = 0;
        Prepare(*fake, c.Result);
        if (!c.Box.isEmpty()) boxes.Expect(c.Box);
        (c.Button == 2 ? Form48->Button2 : Form48->Button3)->Click();
        EXPECT_EQ(Sent(), std::vector<Request>({Request(0xA1, c.Request)}));
        EXPECT_EQ(Form48->Edit3->Text(), c.Edit3);
        EXPECT_EQ(Form48->Button4->Enabled(), c.Button4);
        EXPECT_EQ(Form2->StatusReadFlag, c.Flag);
    }
}

TEST_F(ServiceWindowTest, APasswordWithASeparatorIsRefusedBeforeAnyReport) {
    Form23->Show();
    Form23->Edit1->SetText(QStringLiteral("48;2917"));
    // Both windows refuse the password before sending: Form23 on the Z report and Form48 on the
    // unload.
    boxes.ExpectContaining(QStringLiteral("Команда не отправлена"));
    Form23->Button3->Click();
    Form48->Edit1->SetText(QStringLiteral("48;2917"));
    boxes.ExpectContaining(QStringLiteral("Команда не отправлена"));
    Form48->Button6->Click();
    EXPECT_TRUE(Sent().empty());
}

TEST_F(ServiceWindowTest, ControlTapePrintEndsAtTheFirstFailingStep) {
    // The four requests of the control-tape print, in order. The second one's leading field does
    // not follow Edit1, as the next test also shows.
    const std::vector<Request> all = {
        Request(0x60, "111111;"),
        Request(0x61, "482917;%MHJc*** Контрольная лента ***;"),
        Request(0xA6, "111111;2;;;"),
        Request(0x65, "111111;0;"),
    };
    // Only the third step's failure carries the state-check title; the other failures show just
    // the decoder's text.
    const QString messages[] = {
        WrongPasswordText,
        WrongPasswordText,
        QStringLiteral("Проверка состояния регистратора:\n  ") + WrongPasswordText,
        WrongPasswordText,
    };
    Form23->Show();
    // failing is the index of the step that fails. The value 4 means no step fails, so all four
    // requests go out and the flag is set.
    for (int failing = 0; failing <= 4; ++failing) {
        SCOPED_TRACE(failing);
        ClearSent();
        Form23->Edit1->SetText(QStringLiteral("111111"));
        Form23->Edit3->SetText(QStringLiteral("old"));
        Form23->Button4->SetEnabled(false);
        Form2->StatusReadFlag = 0;
        for (int step = 0; step < failing && step < 4; ++step)
            fake->AddFault(Fault::Split(0));  // answered as usual
        if (failing < 4) {
            fake->AddFault(Fault::Error(WrongPasswordCode));
            boxes.Expect(messages[failing]);
        }
        Form23->Button5->Click();
        // The failing step is the last one sent. For example, failing 1 sends two requests.
        const int sent = failing < 4 ? failing + 1 : 4;
        EXPECT_EQ(Sent(), std::vector<Request>(all.begin(), all.begin() + sent));
        // Whatever the outcome, the print leaves Edit3 as it was and enables Button4.
        EXPECT_EQ(Form23->Edit3->Text(), QStringLiteral("old"));
        EXPECT_TRUE(Form23->Button4->Enabled());
        EXPECT_EQ(Form2->StatusReadFlag, failing == 4 ? 1 : 0);
    }
}

TEST_F(ServiceWindowTest, ControlTapeHeadingGoesOutByteForByte) {
    Form23->Show();
    Form23->Edit1->SetText(QStringLiteral("000000"));
    Form23->Button5->Click();
    ASSERT_GE(fake->Requests().size(), 2u);
    // Compares the raw bytes of the second request, so the heading's wire encoding is checked
    // exactly rather than its decoded text.
    const QByteArray expected = QByteArray("482917;%MHJc*** ") +
                                QByteArray("\xCA\xEE\xED\xF2\xF0\xEE\xEB\xFC\xED\xE0\xFF \xEB\xE5\xED\xF2\xE0") +
                                QByteArray(" ***;");
    EXPECT_EQ(fake->Requests()[1].Req.Text, expected);
}

TEST_F(ServiceWindowTest, CloseEmptiesTheCodeDisablesTheStatusButtonAndMarksTheStatusRead) {
    for (TForm* form : std::vector<TForm*>{Form23, Form48}) {
        form->Show();
        TEdit* edit3 = form == Form23 ? Form23->Edit3 : Form48->Edit3;
        TButton* button4 = form == Form23 ? Form23->Button4 : Form48->Button4;
        edit3->SetText(QStringLiteral("0006"));
        button4->SetEnabled(true);
        Form2->StatusReadFlag = 0;
        (form == Form23 ? Form23->Button1 : Form48->Button1)->Click();
        EXPECT_FALSE(form->Visible());
        EXPECT_EQ(edit3->Text(), QString());
        EXPECT_FALSE(button4->Enabled());
        EXPECT_EQ(Form2->StatusReadFlag, 1);
    }
    EXPECT_TRUE(Sent().empty());
}

TEST_F(ServiceWindowTest, UnloadAndResetSendsTheGoodsBaseResetOnlyWhenTicked) {
    Form48->Show();
    for (bool ticked : {false, true}) {
        SCOPED_TRACE(ticked);
        ClearSent();
        Form48->Edit1->SetText(QStringLiteral("111111"));
        Form48->CheckBox1->SetChecked(ticked);
        Form48->Button4->SetEnabled(false);
        Form2->StatusReadFlag = 0;
        Form48->Button6->Click();
        // The unload sends 0xA1 with 5 and then with 2, and sends 0x3B only when CheckBox1 is
        // ticked.
        std::vector<Request> expected = {Request(0xA1, "111111;5;"), Request(0xA1, "111111;2;")};
        if (ticked) expected.emplace_back(0x3B, "482917;");
        EXPECT_EQ(Sent(), expected);
        EXPECT_EQ(Form48->Edit3->Text(), QStringLiteral("0000"));
        EXPECT_TRUE(Form48->Button4->Enabled());
        EXPECT_EQ(Form2->StatusReadFlag, 1);
    }
}

TEST_F(ServiceWindowTest, UnloadAndResetEndsAtAFailedUnload) {
    Form48->Show();
    Form48->Edit1->SetText(QStringLiteral("111111"));
    Form48->CheckBox1->SetChecked(true);
    // ReplyOnce answers only the first 0xA1 with the code, so the second report request and the
    // goods reset never follow.
    fake->ReplyOnce(0xA1, WrongPasswordCode);
    boxes.Expect(QStringLiteral("Печать дневных отчетов:\n  ") + WrongPasswordText);
    Form48->Button6->Click();
    EXPECT_EQ(Sent(), std::vector<Request>({Request(0xA1, "111111;5;")}));
    EXPECT_EQ(Form48->Edit3->Text(), QStringLiteral("0006"));
}

TEST_F(ServiceWindowTest, GoodsBaseResetIsJudgedByItsOwnTexts) {
    Form48->Show();
    Form48->Edit1->SetText(QStringLiteral("111111"));
    Form48->CheckBox1->SetChecked(true);

    // A goods reset refused with "0A0A" raises its own box, "Ошибка ", instead of the decoder's
    // text, and the code still lands in Edit3.
    fake->ReplyOnce(0x3B, "0A0A");
    boxes.Expect(QStringLiteral("Ошибка "));
    Form48->Button6->Click();
    EXPECT_EQ(Form48->Edit3->Text(), QStringLiteral("0A0A"));

    // Both report requests are answered normally and the goods reset gets no answer, so Edit3 is
    // emptied and the timeout text is shown.
    fake->Script({Fault::Split(0), Fault::Split(0), Fault::Silence()});
    Form2->StatusReadFlag = 0;
    boxes.Expect(TimeoutText);
    Form48->Button6->Click();
    EXPECT_EQ(Form48->Edit3->Text(), QString());
    EXPECT_EQ(Form2->StatusReadFlag, 1);  // set when the handler started
}

TEST_F(ServiceWindowTest, StatusButtonOfTheFamilyShowsTheUnloadForTheNewerProtocolOrTheServiceLevel) {
    struct Case {
        const char* Version;
        const char* Level;
        bool Visible;
    };
    // The unload button appears for version "3.02" or level "peak", compared exactly, so "3.020"
    // and "Peak" do not count.
    const Case cases[] = {
        {"3.02", "medium", true},  {"3.01", "peak", true},     {"3.02", "peak", true},
        {"3.01", "medium", false}, {"3.020", "medium", false}, {"", "Peak", false},
    };
    Form48->Show();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Version) + "/" + c.Level);
        Form2->ProtocolVersion = QString::fromLatin1(c.Version);
        Form2->AccessLevel = QString::fromLatin1(c.Level);
        // Visibility is first set opposite to the expected value, so the click itself must set it.
        Form48->Button6->SetVisible(!c.Visible);
        Form48->Button4->Click();
        EXPECT_EQ(Form48->Button6->Visible(), c.Visible);
    }
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(modals.Count(), 0);
}

TEST_F(ServiceWindowTest, StatusButtonOfTheFamilyFollowsTheStatusFlag) {
    Form48->Show();
    for (int flag : {0, 1}) {
        Form2->StatusReadFlag = static_cast<uint8_t>(flag);
        Form48->Button4->SetEnabled(true);
        Form48->Edit3->SetText(QStringLiteral("0006"));
        // Button4 always empties Edit3, and stays enabled only when the flag is 1.
        Form48->Button4->Click();
        EXPECT_EQ(Form48->Button4->Enabled(), flag == 1);
        EXPECT_EQ(Form48->Edit3->Text(), QString());
    }
}

TEST_F(ServiceWindowTest, StatusButtonOfTheDailyReportsOpensTheStatusView) {
    Form23->Show();
    // Form23's Button4 opens one modal window and sends nothing.
    Form23->Button4->Click();
    EXPECT_EQ(modals.Count(), 1);
    EXPECT_TRUE(Sent().empty());
}

// The window does not answer while the registrar takes its time over a Z report; a second click made then
// must not print a second report once the first one is done.
TEST_F(ServiceWindowTest, ClicksMadeWhileTheZReportWaitsAreDroppedNotReplayed) {
    Form23->Edit1->SetText(QStringLiteral("111111"));
    Timings().WaitsPerSeries = 30;  // the registrar's slow answer is still taken
    fake->AddFault(Fault::Split(500));
    std::atomic<bool> clicked{false};
    // The trace fires on the fake's first logged request and posts two clicks on Z while the
    // report is still waiting. exchange(true) makes that happen only once.
    fake->SetTrace([&clicked](const QString& line) {
        if (!line.startsWith(QLatin1String("request")) || clicked.exchange(true)) return;
        testsupport::PostClick(Form23->Button3);  // a double click on "Z-отчет"
        testsupport::PostClick(Form23->Button3);
    });
    // Runs inside the modal loop: a real click on Z starts the report, then processEvents handles
    // whatever is queued after it.
    modals.Then([](TForm&) {
        QTest::mouseClick(Form23->Button3, Qt::LeftButton);
        QCoreApplication::processEvents();
    });
    Form23->ShowModal();
    fake->SetTrace(nullptr);
    QCoreApplication::processEvents();
    EXPECT_TRUE(clicked);
    // A single Z request is seen, so the two posted clicks were dropped rather than replayed.
    EXPECT_EQ(RequestsWith(0xA1), std::vector<Request>({Request(0xA1, "111111;0;")}));
    EXPECT_EQ(Form23->Edit3->Text(), QStringLiteral("0000"));
}

// Only input queued while nothing answered is dropped: the next click after the report is a click again.
TEST_F(ServiceWindowTest, AClickAfterADelayedReportStillWorks) {
    Form23->Edit1->SetText(QStringLiteral("111111"));
    Timings().WaitsPerSeries = 30;
    fake->AddFault(Fault::Split(300));
    // mouseClick returns only after the Z report, so the click on X is posted afterwards and is
    // handled normally, which makes X follow Z.
    modals.Then([](TForm&) {
        QTest::mouseClick(Form23->Button3, Qt::LeftButton);
        testsupport::PostClick(Form23->Button2);
        QCoreApplication::processEvents();
    });
    Form23->ShowModal();
    EXPECT_EQ(RequestsWith(0xA1), std::vector<Request>({Request(0xA1, "111111;0;"), Request(0xA1, "111111;1;")}));
    EXPECT_EQ(Form23->Edit3->Text(), QStringLiteral("0000"));
}
