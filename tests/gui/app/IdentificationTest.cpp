// Identification of the registrar after the handshake, the adaptation to its model, and the status button.
#include <memory>
#include <optional>
#include <vector>

#include "app/ModelRules.h"
#include "app/Unit1.h"
#include "device/DeviceErrors.h"
#include "device/DeviceReply.h"
#include "fakedevice/FakeRegistrar.h"
#include "fiscal/Unit26.h"
#include "gui/app/MainWindowFixture.h"
#include "state/Unit2.h"
#include "state/Unit5.h"
#include "utilities/Unit11.h"
#include "utilities/Unit34.h"

using fakedevice::FakeOptions;
using fakedevice::FakeRegistrar;
using fakedevice::Fault;
using fakedevice::Request;
using fakedevice::WireText;

namespace {

// Exact box text expected when a diagnostics request gets no reply; boxes.Expect compares it
// whole, so the heading, the line break and the two spaces must match.
const QString TimeoutMessage = QStringLiteral("Проверка состояния регистратора:\n  Таймаут устройства! Ошибка!");
// Box text expected when field 8 or field 9 of a diagnostics reply is not a number; the three
// tests that expect it end with red lamps.
const QString FieldFailure = QStringLiteral("Ошибка чтения ID_DEV!");
// Form11->Label5 captions: the narrow one follows the "C0" option byte of the 0x28 reply, the wide
// one follows "8F" or a missing 0x28 reply.
const QString NarrowWarning = QStringLiteral("Внимание! В параметрах устройства выбрана узкая лента");
const QString WideWarning = QStringLiteral("Внимание! В параметрах устройства выбрана широкая лента");

// An 80h reply: model, version, third text, then fields 3 to 10.
std::vector<WireText> Diagnostics(const WireText& model, const WireText& lineWidth = "42",
                                  const WireText& taxGroups = "8", const WireText& paymentForms = "6") {
    // Eleven texts in reply order: "3.00" and "1234" reach the status bar, fields 3 to 7 are
    // fixed, and fields 8, 9 and 10 land in LineWidthChars, TaxGroupCount and PaymentFormCount.
    return {model, "3.00", "1234", "0", "0", "0", "96", "384", lineWidth, taxGroups, paymentForms};
}

// The error text of a code as the decoder gives it.
QString ErrorTextOf(const char* code) {
    // Only the error code is filled in, so the decoder sees nothing else that could change its
    // text.
    DeviceReply reply;
    qstrncpy(reply.ErrorCode, code, sizeof reply.ErrorCode);
    QString text;
    // The expected box text is taken from the decoder itself, so these tests keep holding if its
    // wording for a code changes.
    DecodeDeviceError(reply, text);
    return text;
}

// Each test starts with the main window shown from fixed settings and a fresh fake registrar
// listening on its own port.
class IdentificationTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        fake = std::make_unique<FakeRegistrar>();
        ShowMainWindowWith("Address=127.0.0.1\r\nIDDEV=123456789\r\nUseIDdef=1\r\n");
        // The port is set after the window reads its settings and before any press, so every
        // connection reaches this test's fake.
        Form1->ClientSocket1.Port = fake->Port();
        // Pauses made while the window was shown are dropped, so sleep checks see only the test's
        // own connection.
        clock.ClearSleeps();
    }
    void TearDown() override {
        // The socket is closed before the fake goes, so the fake is not destroyed under a live
        // connection.
        Form1->ClientSocket1.Close();
        fake.reset();
        MainWindowTest::TearDown();
    }

    // The registrar's answers: its diagnostics and the tape its option byte selects.
    void Registrar(const std::vector<WireText>& diagnostics, bool narrowTape = false) {
        // Reply answers every later request of that command; a ReplyOnce set earlier takes the
        // first matching request, as the two-reply tests rely on.
        fake->Reply(0x80, "0000", diagnostics);
        // Only the fourth text, the option byte, differs between the tape choices; the other texts
        // stay the same.
        fake->Reply(0x28, "0000", {"115200", "0", "0000", narrowTape ? "C0" : "8F", "0A", "0A", "32"});
    }

    // Button3 toggles: it connects while the lamps are red and disconnects while connected, so
    // calling it twice restores the disconnected state.
    void Connect() { Form1->Button3->Click(); }

    // Frames are cut down to their requests, so comparisons look only at command and argument and
    // not at transport bytes.
    std::vector<Request> Requests() const {
        std::vector<Request> requests;
        for (const auto& frame : fake->Requests())
            requests.push_back(frame.Req);
        return requests;
    }

    // Connected means both lamps lime, the button captioned for disconnecting, and Button3,
    // Button4 and Button5 all enabled; a partial failure leaves some of these off.
    bool Connected() const {
        return LampsOf(*Form1) == Lamps{clLime, clLime} && Form1->Button3->Caption() == "Отключить" &&
               Form1->Button3->Enabled() && Form1->Button4->Enabled() && Form1->Button5->Enabled();
    }

    std::unique_ptr<FakeRegistrar> fake;
};

// Full handshake order: diagnostics, parameters, then diagnostics again; an early failure stops
// the list short.
const std::vector<Request> IdentificationRequests = {Request(0x80, "482917;"), Request(0x28, "482917;"),
                                                     Request(0x80, "482917;")};

TEST_F(IdentificationTest, CompleteIdentificationStoresTheFactsOfTheSecondDiagnostics) {
    // This first reply differs in every field, so each fact checked below can only come from the
    // second reply.
    fake->ReplyOnce(0x80, "0000", {"First", "1.00", "0", "0", "0", "0", "0", "0", "40", "3", "2"});
    Registrar(Diagnostics("Velmar VR-K44", "44", "5", "7"));
    // Preset so the check shows the version was replaced by the reported "3.00".
    Form2->ProtocolVersion = "old";
    Connect();

    EXPECT_TRUE(boxes.Empty());
    EXPECT_EQ(Requests(), IdentificationRequests);
    EXPECT_TRUE(Connected());
    EXPECT_EQ(Form1->DeviceModelName, "Velmar VR-K44");
    EXPECT_EQ(Form1->LineWidthChars, 44);
    EXPECT_EQ(Form1->TaxGroupCount, 5);
    EXPECT_EQ(Form34->PaymentFormCount, 7);
    EXPECT_EQ(Form1->StatusBar1->SimpleText(), "   Модель:Velmar VR-K44,    Версия:3.00,     1234.");
    EXPECT_EQ(Form2->StatusReadFlag, 1);
    EXPECT_EQ(Form2->UkrVersion, -1);
    EXPECT_EQ(Form2->ProtocolVersion, "3.00");
    EXPECT_EQ(Form2->LastReply, &TheDeviceReply());
    EXPECT_EQ(Form11->Edit2->Text(), "44");
    EXPECT_EQ(Form11->Label5->Caption(), WideWarning);
    // The readiness check's two pauses, then the lamps go yellow and lime 20 ms apart.
    const std::vector<int>& sleeps = clock.Sleeps();
    // Earlier pauses may vary, so only the last four are compared.
    ASSERT_GE(sleeps.size(), 4u);
    EXPECT_EQ(std::vector<int>(sleeps.end() - 4, sleeps.end()), (std::vector<int>{20, 20, 20, 20}));
}

TEST_F(IdentificationTest, ServiceModeIsShownInTheStatusBar) {
    Registrar(Diagnostics("Velmar VR-K44"));
    // Status bytes that give the "Сервис.реж." suffix the expected status bar shows.
    fake->SetStatusBytes({0x81, 0x80, 0x80, 0x80, 0x80, 0x80});
    Connect();
    EXPECT_EQ(Form1->StatusBar1->SimpleText(), "   Модель:Velmar VR-K44,    Версия:3.00,     1234. Сервис.реж.");
}

TEST_F(IdentificationTest, PaymentFormsAreTenWhenTheRegistrarReportsNone) {
    // Zero, empty and non-numeric field 10 are all read as none; the preset 3 shows the 10 is
    // newly written each time.
    for (const char* field10 : {"0", "", "abc"}) {
        Registrar(Diagnostics("M", "42", "8", field10));
        Form34->PaymentFormCount = 3;
        Connect();
        EXPECT_EQ(Form34->PaymentFormCount, 10) << field10;
        // The second press disconnects, so each pass starts from the red state.
        Connect();  // disconnects
    }
}

struct VersionCase {
    const char* Settings;
    const char* Expected;
};

class ProtocolVersion : public IdentificationTest, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(ProtocolVersion, FollowsTheSettingsFileSelector) {
    // The settings file is rewritten before the press, so the selector is read during this
    // connection.
    WriteIni(QByteArray("[Communication]\r\nAddress=127.0.0.1\r\nIDDEV=123456789\r\nUseIDdef=1\r\n") +
             GetParam().Settings);
    Registrar(Diagnostics("M"));
    Form2->ProtocolVersion = "old";
    Connect();
    EXPECT_EQ(Form2->ProtocolVersion, GetParam().Expected);
}

// With no section or -1 the reported "3.00" is kept; 0 to 3 force fixed versions; 4 leaves the
// earlier "old" as it was.
INSTANTIATE_TEST_SUITE_P(Selectors, ProtocolVersion,
                         ::testing::Values(VersionCase{"", "3.00"}, VersionCase{"[UkrVer]\r\nVersion=-1\r\n", "3.00"},
                                           VersionCase{"[UkrVer]\r\nVersion=0\r\n", "2.01"},
                                           VersionCase{"[UkrVer]\r\nVersion=1\r\n", "2.02"},
                                           VersionCase{"[UkrVer]\r\nVersion=2\r\n", "3.00"},
                                           VersionCase{"[UkrVer]\r\nVersion=3\r\n", "3.01"},
                                           VersionCase{"[UkrVer]\r\nVersion=4\r\n", "old"}));

// The registrar reports "4.07", so "3.00" can only come from selector 2.
TEST_F(IdentificationTest, ForcedVersionIgnoresWhatTheRegistrarReports) {
    WriteIni("[Communication]\r\nAddress=127.0.0.1\r\nIDDEV=123456789\r\nUseIDdef=1\r\n[UkrVer]\r\nVersion=2\r\n");
    Registrar({"M", "4.07", "T", "0", "0", "0", "0", "0", "42", "8", "10"});
    Connect();
    EXPECT_EQ(Form2->UkrVersion, 2);
    EXPECT_EQ(Form2->ProtocolVersion, "3.00");
}

struct ModelCase {
    const char* Model;
    const char* LineWidth;
    bool Narrow;
    const char* TapeWidth;
    bool Modem;
    OptionalParameterBox Box;  // CheckBox17 or CheckBox18
    bool Tkm;
};
// Gives the case name from the model and line width, since several rows share a model.
void PrintTo(const ModelCase& c, std::ostream* out) {
    *out << '"' << c.Model << "\" " << c.LineWidth;
}

constexpr OptionalParameterBox ControlTape = OptionalParameterBox::ControlTapeSmallFont;
constexpr OptionalParameterBox Paper57 = OptionalParameterBox::Paper57mm;
constexpr OptionalParameterBox NoBox = OptionalParameterBox::None;

class ModelSetup : public IdentificationTest, public ::testing::WithParamInterface<ModelCase> {};

TEST_P(ModelSetup, AdaptsTheWindowsAndMenusToTheModel) {
    const ModelCase& c = GetParam();
    Registrar(Diagnostics(c.Model, c.LineWidth), c.Narrow);
    // Start from the opposite of every expected state, so that a rule left out shows.
    Form26->CheckBox16->SetVisible(true);
    const bool controlTape = c.Box == OptionalParameterBox::ControlTapeSmallFont;
    const bool paper57mm = c.Box == OptionalParameterBox::Paper57mm;
    Form26->CheckBox17->SetVisible(!controlTape);
    // The control-tape model leaves the 57 mm box as it was: shown here.
    Form26->CheckBox18->SetVisible(!paper57mm);
    Form1->N42->SetVisible(c.Modem);
    Form1->IDDEV1->SetVisible(c.Modem);
    Form1->TKM2K81->SetEnabled(!c.Tkm);
    Form1->N12->SetEnabled(c.Tkm);
    // Set opposite to the family the model should select, so the expected flag must be written by
    // the press.
    Form2->ModelFamilyFlag = c.Tkm ? 0 : 1;

    Connect();

    ASSERT_TRUE(boxes.Empty());
    EXPECT_EQ(Form11->Edit2->Text(), c.TapeWidth);
    EXPECT_EQ(Form11->Label5->Caption(), c.Narrow ? NarrowWarning : WideWarning);
    EXPECT_EQ(Form1->N42->Visible(), !c.Modem);
    EXPECT_EQ(Form1->IDDEV1->Visible(), !c.Modem);
    EXPECT_EQ(Form5->CheckBox41->Caption(),
              c.Modem ? "(1)Блокировка 72 часа данные не переданыв" : "(1) Денежный ящик закрыт");
    EXPECT_EQ(Form5->CheckBox42->Caption(),
              c.Modem ? "(2)Не все чеки переданы в модем, база данных не обнулена" : "(2) Резерв");
    EXPECT_FALSE(Form26->CheckBox16->Visible());
    EXPECT_EQ(Form26->CheckBox17->Visible(), controlTape);
    EXPECT_EQ(Form26->CheckBox18->Visible(), paper57mm || controlTape);
    EXPECT_EQ(Form1->TKM2K81->Enabled(), c.Tkm);
    EXPECT_EQ(Form1->N12->Enabled(), !c.Tkm);
    EXPECT_TRUE(Form1->TKM2K81->Visible());
    EXPECT_TRUE(Form1->N12->Visible());
    EXPECT_EQ(Form2->ModelFamilyFlag, c.Tkm ? 1 : 0);
}

// A nonzero field 8 wins for most models: "FAKE-01" gives 40 with "0" and 42 with "42". "Velmar
// KD-07" stays 32 despite "48". For "Velmar VR-K44" with "0", the tape option picks 40 or 42.
INSTANTIATE_TEST_SUITE_P(Models, ModelSetup,
                         ::testing::Values(ModelCase{"FAKE-01", "0", false, "40", false, NoBox, false},
                                           ModelCase{"FAKE-01", "42", false, "42", false, NoBox, false},
                                           ModelCase{"Velmar VR-4Q72", "0", false, "38", true, NoBox, false},
                                           ModelCase{"Velmar KSM-20", "0", false, "32", true, ControlTape, false},
                                           ModelCase{"KSM-20L", "0", true, "32", false, Paper57, false},
                                           ModelCase{"KSM-20L", "46", true, "46", false, Paper57, false},
                                           ModelCase{"KSM-20M", "0", false, "32", false, Paper57, false},
                                           ModelCase{"Velmar VR-K44", "0", true, "40", false, Paper57, false},
                                           ModelCase{"Velmar VR-K44", "0", false, "42", false, Paper57, false},
                                           ModelCase{"Velmar VR-K44", "44", false, "44", false, Paper57, false},
                                           ModelCase{"Velmar KD-07", "48", false, "32", false, NoBox, false},
                                           ModelCase{"4Q72-6W20", "0", false, "36", true, NoBox, false},
                                           ModelCase{"Velmar VR-9M6", "0", false, "48", false, Paper57, false},
                                           ModelCase{"Velmar VR-5Z83", "0", true, "42", false, NoBox, false},
                                           ModelCase{"Velmar eVR-7350", "0", false, "42", false, Paper57, false},
                                           ModelCase{"TKM2K8", "0", false, "32", false, NoBox, true}));

// Walks models in turn to show the control-tape model keeping CheckBox18 as the model before it
// left it: shown after VR-K44, hidden after FAKE-01.
TEST_F(IdentificationTest, TheControlTapeModelLeavesThe57mmBoxAsThePreviousModelLeftIt) {
    Registrar(Diagnostics("Velmar VR-K44"));
    Connect();
    ASSERT_TRUE(Form26->CheckBox18->Visible());
    Connect();  // disconnects

    Registrar(Diagnostics("Velmar KSM-20"));
    Connect();
    EXPECT_TRUE(Form26->CheckBox17->Visible());
    EXPECT_TRUE(Form26->CheckBox18->Visible());
    Connect();

    Registrar(Diagnostics("FAKE-01"));
    Connect();
    EXPECT_FALSE(Form26->CheckBox17->Visible());
    EXPECT_FALSE(Form26->CheckBox18->Visible());
    Connect();

    Registrar(Diagnostics("Velmar KSM-20"));
    Connect();
    EXPECT_TRUE(boxes.Empty());
    EXPECT_TRUE(Form26->CheckBox17->Visible());
    EXPECT_FALSE(Form26->CheckBox18->Visible());
}

TEST_F(IdentificationTest, FirstDiagnosticsWithoutReplyLeavesTheRegistrarDisconnected) {
    Registrar(Diagnostics("M"));
    // Silence on the first request stops the handshake there, as the single recorded request
    // shows.
    fake->AddFault(Fault::Silence());
    // Preset to 1, so the 0 checked below shows the failure clears it.
    Form2->StatusReadFlag = 1;
    boxes.Expect(TimeoutMessage);
    Connect();

    EXPECT_EQ(Requests(), std::vector<Request>{Request(0x80, "482917;")});
    EXPECT_EQ(LampsOf(*Form1), (Lamps{clRed, clRed}));
    EXPECT_EQ(Form1->Button3->Caption(), "Подключить");
    EXPECT_TRUE(Form1->Button3->Enabled());
    EXPECT_FALSE(Form1->Button4->Enabled());
    EXPECT_FALSE(Form1->Button5->Enabled());
    // The socket stays open even though the lamps say disconnected; only the identification
    // failed.
    EXPECT_TRUE(Form1->ClientSocket1.Active());
    EXPECT_TRUE(Form1->N28->Enabled());
    EXPECT_EQ(Form2->StatusReadFlag, 0);
    EXPECT_TRUE(IsNoReply(Form2->LastReply));
}

TEST_F(IdentificationTest, FirstDiagnosticsWithAnErrorShowsItsText) {
    Registrar(Diagnostics("M"));
    fake->AddFault(Fault::Error("0101"));
    // The error box uses the same heading as the timeout box, followed by the decoder's text for
    // the code.
    boxes.Expect(QStringLiteral("Проверка состояния регистратора:\n  ") + ErrorTextOf("0101"));
    Connect();
    // An error reply to the first diagnostics also stops the handshake after one request.
    EXPECT_EQ(fake->RequestCount(), 1);
    EXPECT_EQ(LampsOf(*Form1), (Lamps{clRed, clRed}));
    EXPECT_EQ(Form1->Button3->Caption(), "Подключить");
}

// A fault for a request that is to be answered as usual: one SYN byte ahead of the reply.
Fault Answered() {
    // Script gives one entry per request in order, so this entry lets a request through and places
    // the fault on the one after it.
    return Fault::Syn(1);
}

TEST_F(IdentificationTest, ParametersWithoutReplyDoNotStopTheIdentification) {
    // The option byte asks for narrow tape, but the silent parameters request means it is never
    // read.
    Registrar(Diagnostics("Velmar VR-K44", "0"), true);
    // Preset narrow so the wide caption checked below must be written on the silent path.
    Form11->Label5->SetCaption(NarrowWarning);
    fake->Script({Answered(), Fault::Silence()});
    Connect();

    EXPECT_TRUE(boxes.Empty());
    EXPECT_EQ(Requests(), IdentificationRequests);
    EXPECT_TRUE(Connected());
    // With no parameters reply the wide caption and the model's wide width, 42 for VR-K44 at field
    // 8 "0", are used.
    EXPECT_EQ(Form11->Label5->Caption(), WideWarning);
    EXPECT_EQ(Form11->Edit2->Text(), "42");
    EXPECT_EQ(Form2->StatusReadFlag, 1);
}

TEST_F(IdentificationTest, ParametersWithAnErrorDoNotStopTheIdentification) {
    Registrar(Diagnostics("M"));
    // Errors in the parameters reply are swallowed like silence: no box, full connection.
    fake->Script({Answered(), Fault::Error("0101")});
    Connect();
    EXPECT_TRUE(boxes.Empty());
    EXPECT_TRUE(Connected());
    EXPECT_EQ(Form2->StatusReadFlag, 1);
}

TEST_F(IdentificationTest, SecondDiagnosticsWithoutReplyKeepsTheLampsLimeAndTheNextPressDisconnects) {
    // The first reply's line width 44 and tax groups 5 are stored; the second reply never arrives.
    fake->ReplyOnce(0x80, "0000", Diagnostics("Velmar VR-K44", "44", "5"));
    Registrar(Diagnostics("Other", "40", "3"));
    // The model name stays "earlier", so it is written only after the second diagnostics.
    Form1->DeviceModelName = "earlier";
    Form2->StatusReadFlag = 1;
    fake->Script({Answered(), Answered(), Fault::Silence()});
    boxes.Expect(TimeoutMessage);
    Connect();

    EXPECT_EQ(Requests(), IdentificationRequests);
    EXPECT_EQ(LampsOf(*Form1), (Lamps{clLime, clLime}));
    EXPECT_EQ(Form1->Button3->Caption(), "Отключить");
    EXPECT_TRUE(Form1->Button3->Enabled());
    // Lamps stay lime and the caption reads "Отключить", but Button4 and Button5 stay off.
    EXPECT_FALSE(Form1->Button4->Enabled());
    EXPECT_FALSE(Form1->Button5->Enabled());
    EXPECT_EQ(Form1->LineWidthChars, 44);
    EXPECT_EQ(Form1->TaxGroupCount, 5);
    EXPECT_EQ(Form1->DeviceModelName, "earlier");
    EXPECT_EQ(Form2->StatusReadFlag, 0);

    // This press takes the disconnect branch because of the caption, and it also clears the status
    // bar.
    Connect();
    EXPECT_FALSE(Form1->ClientSocket1.Active());
    EXPECT_EQ(LampsOf(*Form1), (Lamps{clRed, clRed}));
    EXPECT_EQ(Form1->Button3->Caption(), "Подключить");
    EXPECT_EQ(Form1->StatusBar1->SimpleText(), "");
}

TEST_F(IdentificationTest, SecondDiagnosticsWithAnErrorShowsItsText) {
    Registrar(Diagnostics("M"));
    fake->Script({Answered(), Answered(), Fault::Error("0101")});
    boxes.Expect(QStringLiteral("Проверка состояния регистратора:\n  ") + ErrorTextOf("0101"));
    Connect();
    EXPECT_EQ(LampsOf(*Form1), (Lamps{clLime, clLime}));
    // As with silence, lamps stay lime after the second diagnostics fails, and the read flag is
    // cleared.
    EXPECT_EQ(Form2->StatusReadFlag, 0);
}

TEST_F(IdentificationTest, Field9ThatIsNotANumberEndsAsNotConnected) {
    // Field 9 is "x8" after a valid field 8 of "42".
    Registrar(Diagnostics("Velmar VR-K44", "42", "x8"));
    Form2->StatusReadFlag = 1;
    boxes.Expect(FieldFailure);
    Connect();

    EXPECT_EQ(fake->RequestCount(), 1);
    EXPECT_EQ(LampsOf(*Form1), (Lamps{clRed, clRed}));
    EXPECT_TRUE(Form1->Button3->Enabled());
    EXPECT_FALSE(Form1->Button4->Enabled());
    EXPECT_FALSE(Form1->Button5->Enabled());
    // The status bar and line width were written before field 9 failed, so fields are taken in
    // order and earlier ones stay.
    EXPECT_EQ(Form1->StatusBar1->SimpleText(), "   Модель:Velmar VR-K44,    Версия:3.00,     1234.");
    EXPECT_EQ(Form1->LineWidthChars, 42);
    EXPECT_EQ(Form1->TaxGroupCount, 0);
    EXPECT_EQ(Form2->StatusReadFlag, 0);
}

TEST_F(IdentificationTest, Field8ThatIsNotANumberEndsAsNotConnected) {
    Registrar(Diagnostics("Velmar VR-K44", "4x"));
    // Preset 17 shows a bad field 8 stores nothing.
    Form1->LineWidthChars = 17;
    boxes.Expect(FieldFailure);
    Connect();

    EXPECT_EQ(fake->RequestCount(), 1);
    EXPECT_EQ(LampsOf(*Form1), (Lamps{clRed, clRed}));
    EXPECT_EQ(Form1->Button3->Caption(), "Подключить");
    EXPECT_TRUE(Form1->Button3->Enabled());
    EXPECT_FALSE(Form1->Button4->Enabled());
    EXPECT_FALSE(Form1->Button5->Enabled());
    EXPECT_EQ(Form1->LineWidthChars, 17);
    EXPECT_EQ(Form2->StatusReadFlag, 0);

    // The red lamp means not connected: the next press connects again.
    Registrar(Diagnostics("Velmar VR-K44"));
    // With the lamps red, the next press connects again instead of disconnecting.
    Connect();
    EXPECT_TRUE(Connected());
}

TEST_F(IdentificationTest, Field8OfTheSecondReplyThatIsNotANumberEndsAsNotConnected) {
    fake->ReplyOnce(0x80, "0000", Diagnostics("Velmar VR-K44", "44"));
    // An empty field 8 in the second reply fails after all three requests; 44 from the first reply
    // remains.
    Registrar(Diagnostics("Velmar VR-K44", ""));
    boxes.Expect(FieldFailure);
    Connect();

    EXPECT_EQ(Requests(), IdentificationRequests);
    EXPECT_EQ(LampsOf(*Form1), (Lamps{clRed, clRed}));
    EXPECT_EQ(Form1->Button3->Caption(), "Подключить");
    EXPECT_TRUE(Form1->Button3->Enabled());
    EXPECT_FALSE(Form1->Button4->Enabled());
    EXPECT_FALSE(Form1->Button5->Enabled());
    EXPECT_EQ(Form1->LineWidthChars, 44);
    EXPECT_EQ(Form2->StatusReadFlag, 0);
}

// The status button of the connected main window.
class StatusButtonTest : public IdentificationTest {
protected:
    // Starts connected, then clears the record and presets values, so each test sees only what
    // Button2 changes.
    void SetUp() override {
        IdentificationTest::SetUp();
        Registrar(Diagnostics("Velmar VR-K44", "44", "5", "7"));
        Connect();
        ASSERT_TRUE(Connected());
        // The handshake's requests are dropped so Requests() shows only the status button's.
        fake->ClearRecord();
        Form1->StatusBar1->SetSimpleText("before");
        Form34->PaymentFormCount = 3;
        Form1->LineWidthChars = 17;
        Form2->StatusReadFlag = 0;
    }
};

TEST_F(StatusButtonTest, ShowsTheStatusViewAndSetsTheReadFlagAfterIt) {
    Registrar(Diagnostics("Velmar VR-K44", "46", "5", "4"));
    fake->SetStatusBytes({0x81, 0x80, 0x95, 0x80, 0x80, 0x80});
    // 9 is neither 0 nor 1, so a callback that never ran would show.
    uint8_t flagWhileShown = 9;
    QString comboWhileShown;
    // Runs while Form5 is modal, catching the read flag and combo text before the handler
    // continues.
    modals.Then([&](TForm&) {
        flagWhileShown = Form2->StatusReadFlag;
        comboWhileShown = Form5->ComboBox1->Text();
    });
    Form1->Button2->Click();

    EXPECT_TRUE(boxes.Empty());
    // The status button sends one diagnostics request and no parameters request.
    EXPECT_EQ(Requests(), std::vector<Request>{Request(0x80, "482917;")});
    ASSERT_EQ(modals.Count(), 1);
    EXPECT_EQ(modals.Last(), Form5);
    EXPECT_EQ(flagWhileShown, 0);
    EXPECT_EQ(comboWhileShown, "5. Произвольный текстовый документ открыт");
    EXPECT_EQ(Form2->StatusReadFlag, 1);
    EXPECT_EQ(Form1->LineWidthChars, 46);
    // Line width and payment forms come from the new reply: 46 and 4.
    EXPECT_EQ(Form34->PaymentFormCount, 4);
    // The status button leaves out the service mode.
    EXPECT_EQ(Form1->StatusBar1->SimpleText(), "   Модель:Velmar VR-K44,    Версия:3.00,     1234.");
}

TEST_F(StatusButtonTest, WithoutReplyShowsOneMessageAndNoView) {
    // The first request goes silent.
    fake->AddFault(Fault::Silence());
    boxes.Expect(TimeoutMessage);
    Form1->Button2->Click();

    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_EQ(modals.Count(), 0);
    // Nothing preset in SetUp changes when the reply is missing.
    EXPECT_EQ(Form1->StatusBar1->SimpleText(), "before");
    EXPECT_EQ(Form34->PaymentFormCount, 3);
    EXPECT_EQ(Form1->LineWidthChars, 17);
    EXPECT_EQ(Form2->StatusReadFlag, 0);
}

TEST_F(StatusButtonTest, AnErrorCodeIsShownAndTheViewStillOpens) {
    // An error code arrives with a full reply, so its fields are still taken and the view still
    // opens.
    fake->Reply(0x80, "0101", Diagnostics("Velmar VR-K44", "40", "5", "2"));
    boxes.Expect(QStringLiteral("Проверка состояния регистратора:\n  ") + ErrorTextOf("0101"));
    Form1->Button2->Click();

    EXPECT_TRUE(modals.WasShown(Form5));
    EXPECT_EQ(Form1->LineWidthChars, 40);
    EXPECT_EQ(Form34->PaymentFormCount, 2);
    EXPECT_EQ(Form2->StatusReadFlag, 1);
}

// Payment forms become 2 and the status bar is rewritten, but line width stays 17 and no view
// opens, so the handler stops at field 8.
TEST_F(StatusButtonTest, LineWidthThatIsNotANumberEndsTheHandlerWithItsMessage) {
    Registrar(Diagnostics("Velmar VR-K44", "wide", "5", "2"));
    boxes.ExpectContaining("wide");
    Form1->Button2->Click();

    EXPECT_EQ(modals.Count(), 0);
    EXPECT_EQ(Form34->PaymentFormCount, 2);
    EXPECT_EQ(Form1->StatusBar1->SimpleText(), "   Модель:Velmar VR-K44,    Версия:3.00,     1234.");
    EXPECT_EQ(Form1->LineWidthChars, 17);
    EXPECT_EQ(Form2->StatusReadFlag, 0);
}

}  // namespace
