// The registrar parameters window (28h, 27h) and the decimal point window (4Ah, 49h).
#include <QDir>
#include <QFile>

#include "device/Exchange.h"
#include "fiscal/Unit26.h"
#include "fiscal/Unit32.h"
#include "gui/fiscal/FiscalFixture.h"
#include "platform/Cp1251.h"
#include "platform/Numbers.h"
#include "state/Unit5.h"

using fakedevice::Fault;
using fakedevice::Request;

namespace {

// Fixture for Form26: password 482917 in Edit5, and no baud rate chosen, so each test sets or
// reads one.
class RegistrarParametersTest : public FiscalTest {
protected:
    void SetUp() override {
        FiscalTest::SetUp();
        Form26->Edit5->SetText(QStringLiteral("482917"));
        Form26->ComboBox2->SetItemIndex(-1);
        Form26->Show();
    }

    // The document option boxes by mask, and the extended print option boxes.
    static std::vector<std::pair<TCheckBox*, unsigned>> DocumentBoxes() {
        // These masks cover 0x0001, 0x0002, 0x0008 and the whole high byte; all ticked they make
        // 0xFF0B, and bits 0x0004 and 0x00F0 have no box.
        return {{Form26->CheckBox9, 0x0001}, {Form26->CheckBox10, 0x0002}, {Form26->CheckBox19, 0x0008},
                {Form26->CheckBox1, 0x0100}, {Form26->CheckBox2, 0x0200},  {Form26->CheckBox3, 0x0400},
                {Form26->CheckBox4, 0x0800}, {Form26->CheckBox5, 0x1000},  {Form26->CheckBox6, 0x2000},
                {Form26->CheckBox7, 0x4000}, {Form26->CheckBox8, 0x8000}};
    }
    static std::vector<std::pair<TCheckBox*, unsigned>> PrintBoxes() {
        // The six masks OR to 0x7B; bits 0x04 and 0x80 have no box.
        return {{Form26->CheckBox11, 0x01}, {Form26->CheckBox12, 0x02}, {Form26->CheckBox14, 0x08},
                {Form26->CheckBox16, 0x10}, {Form26->CheckBox17, 0x20}, {Form26->CheckBox18, 0x40}};
    }
    // Rebuilds a flag word from the ticked boxes, so a read can be checked as one number.
    static unsigned Shown(const std::vector<std::pair<TCheckBox*, unsigned>>& boxes) {
        unsigned flags = 0;
        for (const auto& [box, mask] : boxes)
            if (box->Checked()) flags |= mask;
        return flags;
    }
};

TEST_F(RegistrarParametersTest, ReadShowsTheReplyInTheControls) {
    struct Case {
        std::vector<fakedevice::WireText> Fields;
        int Rate;
        int Contrast;
        unsigned Document;
        unsigned Print;
        QString Open, Close, Chars;
    };
    // Rates select positions, 19200 as 7, 110 as 0 and 115200 as 10, while 14400 leaves the
    // previous 7; contrast 7 likewise leaves the previous 4; flag text is read as hex in either
    // case, so "ff04" shows as FF00 once the boxless 0x04 bit drops; empty fields give zero and
    // empty edits.
    const std::vector<Case> cases = {
        {{"19200", "3", "FF00", "7B", "1F", "02", "32"}, 7, 3, 0xFF00, 0x7B, "1F", "02", "32"},
        {{"14400", "1", "000B", "84", "", "", ""}, 7, 1, 0x000B, 0x00, "", "", ""},  // 14400 keeps the rate
        {{"110", "4", "ff04", "ff", "1", "2", "3"}, 0, 4, 0xFF00, 0x7B, "1", "2", "3"},
        {{"115200", "7", "", "", "", "", ""}, 10, 4, 0x0000, 0x00, "", "", ""},  // contrast 7 keeps the choice
    };
    for (const Case& c : cases) {
        fake->ReplyOnce(0x28, "0000", c.Fields);
        boxes.Expect(QStringLiteral("Успешно!"));
        Form26->Button7->Click();
        const std::string at = c.Fields[0].Bytes().toStdString();
        EXPECT_EQ(Form26->ComboBox2->ItemIndex(), c.Rate) << at;
        EXPECT_EQ(Form26->ComboBox1->ItemIndex(), c.Contrast) << at;
        EXPECT_EQ(Shown(DocumentBoxes()), c.Document) << at;
        EXPECT_EQ(Shown(PrintBoxes()), c.Print) << at;
        EXPECT_EQ(Form26->Edit2->Text(), c.Open) << at;
        EXPECT_EQ(Form26->Edit3->Text(), c.Close) << at;
        EXPECT_EQ(Form26->Edit4->Text(), c.Chars) << at;
        EXPECT_EQ(Form26->Edit8->Text(), QStringLiteral("0000"));
        // Button8 is enabled after each successful read.
        EXPECT_TRUE(Form26->Button8->Enabled());
    }
    EXPECT_EQ(fake->LastRequest(), Request(0x28, "482917;"));
}

TEST_F(RegistrarParametersTest, AContrastThatIsNotANumberStopsTheRead) {
    Form26->Edit2->SetText(QStringLiteral("AA"));
    // The rate is taken before the contrast: it already moved to 7 when the conversion error stops
    // the read, so the hex edits are never reached and Edit2 keeps "AA".
    fake->ReplyOnce(0x28, "0000", {"19200", "x", "FF00", "7B", "1F", "02", "32"});
    boxes.Expect(QStringLiteral("'x' is not a valid integer value"));  // shown by the application
    Form26->Button7->Click();
    EXPECT_EQ(Form26->ComboBox2->ItemIndex(), 7);
    EXPECT_EQ(Form26->Edit2->Text(), QStringLiteral("AA"));
}

TEST_F(RegistrarParametersTest, AFailedReadShowsTheTitledErrorAndKeepsTheControls) {
    Form26->Edit2->SetText(QStringLiteral("AA"));
    fake->ReplyOnce(0x28, "0006");
    boxes.Expect(QStringLiteral("Параметры регистратора:\n  Неверный пароль доступа!"));
    Form26->Button7->Click();
    // A refused read writes only the code edit and keeps Button8 enabled; the other controls keep
    // their values.
    EXPECT_EQ(Form26->Edit8->Text(), QStringLiteral("0006"));
    EXPECT_TRUE(Form26->Button8->Enabled());
    EXPECT_EQ(Form26->Edit2->Text(), QStringLiteral("AA"));
}

TEST_F(RegistrarParametersTest, WriteSendsTheControlsAndClosesTheSerialPort) {
    // The log goes to the working directory, so the test switches there and switches back at its
    // end.
    const QString previousDir = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(workDir.path()));
    ASSERT_TRUE(SetLogFileName(QStringLiteral("exchange.log")));

    // Button2 ticks every document box and Button4 every print box, which is why the write carries
    // FF0B and 7B.
    Form26->Button2->Click();
    Form26->Button4->Click();
    // Rate position 11 goes out as 0, and contrast position 3 as 3.
    Form26->ComboBox2->SetItemIndex(11);
    Form26->ComboBox1->SetItemIndex(3);
    Form26->Edit2->SetText(QStringLiteral("1F"));
    Form26->Edit3->SetText(QStringLiteral("2"));
    Form26->Edit4->SetText(QStringLiteral("32"));
    boxes.Expect(QStringLiteral("Успешно!"));
    Form26->Button6->Click();
    // Pulse edits go out as two upper-case hex digits and the line width as two decimal digits, so
    // "2" becomes 02.
    EXPECT_EQ(fake->LastRequest(), Request(0x27, "482917;0;3;FF0B;7B;1F;02;32;"));
    EXPECT_EQ(Form26->Edit8->Text(), QStringLiteral("0000"));

    // Counts the session-end marker in the log, searched for in its CP1251 form.
    const auto closings = [this] {
        QFile log(FilePath(QStringLiteral("exchange.log")));
        if (!log.open(QIODevice::ReadOnly)) return 0;
        return static_cast<int>(log.readAll().count(ToCp1251Lossy(QStringLiteral("Конец Сеанса"))));
    };
    // A successful write closes the port once.
    EXPECT_EQ(closings(), 1);
    fake->ReplyOnce(0x27, "0006");
    boxes.Expect(QStringLiteral("Параметры регистратора:\n  Неверный пароль доступа!"));
    Form26->Button6->Click();
    // A refused write leaves the count at one.
    EXPECT_EQ(closings(), 1);
    QDir::setCurrent(previousDir);
}

TEST_F(RegistrarParametersTest, PulsesAreHexadecimalAndTheLineWidthHasTwoDigits) {
    // Button1 and Button3 clear every document and print box, so the flag fields go out as 0000
    // and 00.
    Form26->Button1->Click();
    Form26->Button3->Click();
    Form26->ComboBox2->SetItemIndex(7);
    Form26->ComboBox1->SetItemIndex(0);
    // "zz" is not hex and goes out as 00, "a" becomes 0A, and a width of 5 becomes 05.
    Form26->Edit2->SetText(QStringLiteral("zz"));
    Form26->Edit3->SetText(QStringLiteral("a"));
    Form26->Edit4->SetText(QStringLiteral("5"));
    boxes.Expect(QStringLiteral("Успешно!"));
    Form26->Button6->Click();
    EXPECT_EQ(fake->LastRequest(), Request(0x27, "482917;19200;0;0000;00;00;0A;05;"));
}

TEST_F(RegistrarParametersTest, BitsWithoutABoxAreWrittenAsZero) {
    // Reading every bit set and writing it back shows boxless bits return as zero: FFFF goes out
    // as FF0B and FF as 7B.
    fake->ReplyOnce(0x28, "0000", {"9600", "2", "FFFF", "FF", "01", "02", "40"});
    boxes.Expect(QStringLiteral("Успешно!"));
    Form26->Button7->Click();
    boxes.Expect(QStringLiteral("Успешно!"));
    Form26->Button6->Click();
    EXPECT_EQ(fake->LastRequest(), Request(0x27, "482917;9600;2;FF0B;7B;01;02;40;"));
}

TEST_F(RegistrarParametersTest, SetAllTicksTheBoxesTheModelHides) {
    // Button4 ticks hidden boxes too, and their bits still go out in the print field.
    Form26->CheckBox16->SetVisible(false);
    Form26->CheckBox17->SetVisible(false);
    Form26->Button1->Click();
    Form26->Button3->Click();
    Form26->Button4->Click();
    EXPECT_TRUE(Form26->CheckBox16->Checked());
    Form26->ComboBox2->SetItemIndex(11);
    Form26->Edit4->SetText(QStringLiteral("32"));
    boxes.Expect(QStringLiteral("Успешно!"));
    Form26->Button6->Click();
    // Counting from the password at 0, field 4 of the text is the print flags.
    EXPECT_EQ(fake->LastRequest().Text.split(';')[4], QByteArray("7B"));
    Form26->CheckBox16->SetVisible(true);
    Form26->CheckBox17->SetVisible(true);
}

TEST_F(RegistrarParametersTest, WriteWithoutARateOrWithABadLineWidthSendsNothing) {
    Form26->Edit4->SetText(QStringLiteral("32"));
    // With no rate chosen, the empty rate text fails conversion and nothing is sent.
    boxes.Expect(QStringLiteral("'' is not a valid integer value"));  // shown by the application
    Form26->Button6->Click();
    Form26->ComboBox2->SetItemIndex(7);
    // A width that is not a number fails the same way.
    Form26->Edit4->SetText(QStringLiteral("3x"));
    boxes.Expect(QStringLiteral("'3x' is not a valid integer value"));  // shown by the application
    Form26->Button6->Click();
    Form26->Edit4->SetText(QStringLiteral("32"));
    // A ';' in the password is refused by the field check before any request.
    Form26->Edit5->SetText(QStringLiteral("48;917"));
    boxes.ExpectContaining(QStringLiteral("\"Пароль\""));
    Form26->Button6->Click();
    EXPECT_EQ(fake->RequestCount(), 0);
}

TEST_F(RegistrarParametersTest, ActivationResetsContrastStatusButtonAndErrorCode) {
    fake->ReplyOnce(0x28, "0000", {"19200", "3", "FF00", "7B", "1F", "02", "32"});
    boxes.Expect(QStringLiteral("Успешно!"));
    Form26->Button7->Click();
    // The box did not activate the window: the contrast just read stays.
    EXPECT_EQ(Form26->ComboBox1->ItemIndex(), 3);
    EXPECT_TRUE(Form26->Button8->Enabled());

    // Back from the status-byte view: an activation.
    Form26->Button8->Click();
    // Button8 opens Form5 modally; returning from it re-activates Form26.
    ASSERT_EQ(modals.Last(), Form5);
    // Activation resets contrast to position 0, disables Button8 and empties the code edit, but
    // keeps the rate and the boxes.
    EXPECT_EQ(Form26->ComboBox1->ItemIndex(), 0);
    EXPECT_FALSE(Form26->Button8->Enabled());
    EXPECT_EQ(Form26->Edit8->Text(), QString());
    EXPECT_EQ(Form26->ComboBox2->ItemIndex(), 7);
    EXPECT_TRUE(Form26->CheckBox1->Checked());
}

// ---- Decimal point

class DecimalPointTest : public FiscalTest {
protected:
    // Sets the password edit and shows the decimal point window, which selects position 2 on
    // opening.
    void SetUp() override {
        FiscalTest::SetUp();
        Form32->Edit1->SetText(QStringLiteral("482917"));
        Form32->Show();
    }
};

TEST_F(DecimalPointTest, OpeningSelectsTwoAndSetSendsIt) {
    // Set sends the selected position as 49h's field, and a zero code shows no box.
    EXPECT_EQ(Form32->ComboBox1->ItemIndex(), 2);
    Form32->Button2->Click();
    EXPECT_EQ(fake->LastRequest(), Request(0x49, "482917;2;"));
    EXPECT_EQ(Form32->Edit3->Text(), QStringLiteral("0000"));
    EXPECT_TRUE(boxes.Empty());
}

TEST_F(DecimalPointTest, ReadSelectsThePositionTheRegistrarReports) {
    struct Case {
        std::vector<fakedevice::WireText> Fields;
        int Selected;
    };
    // 3 and 1 are selected as given, while an empty field, 7 and a reply without fields all select
    // 0.
    const std::vector<Case> cases = {{{"3"}, 3}, {{""}, 0}, {{"7"}, 0}, {{}, 0}, {{"1"}, 1}};
    for (const Case& c : cases) {
        fake->ReplyOnce(0x4A, "0000", c.Fields);
        Form32->Button3->Click();
        EXPECT_EQ(Form32->ComboBox1->ItemIndex(), c.Selected);
    }
    EXPECT_EQ(fake->LastRequest(), Request(0x4A, "482917;"));
    EXPECT_TRUE(boxes.Empty());
}

TEST_F(DecimalPointTest, FailuresShowTheTitledErrorAndKeepTheSelection) {
    Form32->ComboBox1->SetItemIndex(1);
    fake->ReplyOnce(0x4A, "0006");
    boxes.Expect(QStringLiteral("Позиция десятичной точки:\n  Неверный пароль доступа!"));
    // A refused read and a silent set both keep the selection; the code edit shows the refusal's
    // code.
    Form32->Button3->Click();
    EXPECT_EQ(Form32->ComboBox1->ItemIndex(), 1);
    EXPECT_EQ(Form32->Edit3->Text(), QStringLiteral("0006"));
    fake->AddFault(Fault::Silence());
    boxes.Expect(QStringLiteral("Позиция десятичной точки:\n  Таймаут устройства! Ошибка!"));
    Form32->Button2->Click();
    EXPECT_EQ(Form32->ComboBox1->ItemIndex(), 1);
}

TEST_F(DecimalPointTest, ReturnFromTheStatusViewSelectsTwoAgain) {
    fake->ReplyOnce(0x4A, "0000", {"3"});
    Form32->Button3->Click();
    // Returning from the status view re-activates the window, which selects 2 again even after a
    // read of 3.
    Form32->Button4->Click();
    ASSERT_EQ(modals.Last(), Form5);
    EXPECT_EQ(Form32->ComboBox1->ItemIndex(), 2);
}

}  // namespace
