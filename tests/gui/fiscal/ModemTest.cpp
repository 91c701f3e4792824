// The data-transfer module windows, ID_DEV and the last acquirer session.
#include "fiscal/ModemReport.h"
#include "fiscal/Unit44.h"
#include "fiscal/Unit50.h"
#include "fiscal/Unit51.h"
#include "fiscal/Unit53.h"
#include "gui/fiscal/FiscalFixture.h"
#include "platform/Numbers.h"
#include "state/Unit2.h"

using fakedevice::Fault;
using fakedevice::Request;

namespace {

// Box text for a registrar that does not answer, shared by the modem windows.
const QString Timeout = QStringLiteral("Таймаут устройства! Ошибка!");
// Box text Form51, the 88h send and Form53 show when a reply carries a nonzero code.
const QString ModemFailure = QStringLiteral("Состояние модема. Ошибка!");

// The text is read as five pairs: "2512231745" becomes date 25-12-23 and time 17:45; six digits
// keep the date and leave only the time's colon, and an empty text gives ": --".
TEST(ModemReportTest, DateTimeDisplayPutsInTheSeparators) {
    EXPECT_EQ(DateTimeDisplay(QStringLiteral("2512231745")), QStringLiteral("25-12-23 17:45"));
    EXPECT_EQ(DateTimeDisplay(QStringLiteral("251223")), QStringLiteral("25-12-23 :"));
    EXPECT_EQ(DateTimeDisplay(QString()), QStringLiteral(": --"));
}

// The two characters are the high and low nibbles; anything but 0–9 or A–F counts as zero, and so
// does a missing character, so "0a" is 0, "F" is F0 and "G7x" is 07.
TEST(ModemReportTest, StatusByteTakesOnlyUpperCaseHexDigits) {
    EXPECT_EQ(ModemStatusByte(QStringLiteral("0A")), 0x0A);
    EXPECT_EQ(ModemStatusByte(QStringLiteral("81")), 0x81);
    EXPECT_EQ(ModemStatusByte(QStringLiteral("0a")), 0x00);
    EXPECT_EQ(ModemStatusByte(QStringLiteral("F")), 0xF0);
    EXPECT_EQ(ModemStatusByte(QStringLiteral("G7x")), 0x07);
}

class ModemTest : public FiscalTest {
protected:
    // Each window under test gets the same password edit text, so every request is expected to
    // start with "482917;".
    void SetUp() override {
        FiscalTest::SetUp();
        for (TEdit* edit : {Form44->Edit3, Form51->Edit3, Form50->Edit6, Form53->Edit3})
            edit->SetText(QStringLiteral("482917"));
    }
    // Captions of the ticked status boxes in a fixed order; the expected lists follow that order
    // because QStringList comparison is order-sensitive.
    static QStringList CheckedStatusBoxes() {
        QStringList names;
        for (TCheckBox* box : {Form51->CheckBox9, Form51->CheckBox10, Form51->CheckBox12, Form51->CheckBox11,
                               Form51->CheckBox13, Form51->CheckBox14, Form51->CheckBox15, Form51->CheckBox16})
            if (box->Checked()) names << box->Caption();
        return names;
    }
};

// Form44 fills its edits from 0xEA even with code 0101 and shows no box for it; the second and
// third fields go through DateTimeDisplay, the empty fourth becomes ": --", and the fifth goes to
// Edit1 unchanged.
TEST_F(ModemTest, ModemReportOfTheModemModelsShowsItsFields) {
    Form44->Show();
    fake->ReplyOnce(0xEA, "0101", {"123456789", "2512231745", "251223", "", "17"});
    Form44->Button2->Click();
    EXPECT_EQ(fake->LastRequest(), Request(0xEA, "482917;"));
    EXPECT_EQ(Form44->Edit32->Text(), QStringLiteral("123456789"));
    EXPECT_EQ(Form44->Edit35->Text(), QStringLiteral("25-12-23 17:45"));
    EXPECT_EQ(Form44->Edit36->Text(), QStringLiteral("25-12-23 :"));
    EXPECT_EQ(Form44->Edit37->Text(), QStringLiteral(": --"));
    EXPECT_EQ(Form44->Edit1->Text(), QStringLiteral("17"));
    EXPECT_TRUE(boxes.Empty());  // no message for an error code

    // A timeout shows its box and leaves the fields of the last good read.
    fake->AddFault(Fault::Silence());
    boxes.Expect(Timeout);
    Form44->Button2->Click();
    EXPECT_EQ(Form44->Edit35->Text(), QStringLiteral("25-12-23 17:45"));
    EXPECT_EQ(Form44->Edit1->Text(), QStringLiteral("17"));
}

TEST_F(ModemTest, ModemReportSetsTheStatusBoxesAndTheFields) {
    Form51->Show();
    struct Case {
        QString Status;
        QStringList Checked;
    };
    // "0A" ticks two boxes and "81" two others; lower-case "0a" decodes to zero, as
    // ModemStatusByte shows, and clears every box.
    const std::vector<Case> cases = {
        {"0A", {"Карта памяти неисправна", "ID_DEV установлен"}},
        {"81", {"МБ_SAM неисправен", "Есть данные для отправки"}},
        {"0a", {}},
    };
    for (const Case& c : cases) {
        fake->ReplyOnce(0xEA, "0000", {c.Status, "010124", "1200", "020224", "1300"});
        Form51->Button28->Click();
        EXPECT_EQ(CheckedStatusBoxes(), c.Checked) << c.Status.toStdString();
    }
    EXPECT_EQ(Form51->Edit32->Text(), QStringLiteral("010124"));
    EXPECT_EQ(Form51->Edit35->Text(), QStringLiteral("1200"));
    EXPECT_EQ(Form51->Edit36->Text(), QStringLiteral("020224"));
    EXPECT_EQ(Form51->Edit37->Text(), QStringLiteral("1300"));
    EXPECT_EQ(Form51->Edit7->Text(), QStringLiteral("0000"));
    // With CheckBox8 clear the 0xEA request adds 0 after the password; ticked, it adds 1.
    EXPECT_EQ(fake->LastRequest(), Request(0xEA, "482917;0;"));

    Form51->CheckBox8->SetChecked(true);
    fake->ReplyOnce(0xEA, "0000", {"81"});
    Form51->Button28->Click();
    EXPECT_EQ(fake->LastRequest(), Request(0xEA, "482917;1;"));
    Form51->CheckBox8->SetChecked(false);
}

TEST_F(ModemTest, ModemReportFailuresKeepTheFields) {
    Form51->Show();
    fake->ReplyOnce(0xEA, "0000", {"81", "010124", "1200", "020224", "1300"});
    Form51->Button28->Click();
    // A 0101 reply counts as a failure and its fields are ignored: the edits and the boxes ticked
    // by "81" stay, and only Edit7 takes the code.
    fake->ReplyOnce(0xEA, "0101", {"0A", "x", "x", "x", "x"});
    boxes.Expect(ModemFailure);
    Form51->Button28->Click();
    EXPECT_EQ(Form51->Edit7->Text(), QStringLiteral("0101"));
    EXPECT_EQ(Form51->Edit32->Text(), QStringLiteral("010124"));
    EXPECT_TRUE(Form51->CheckBox16->Checked());
    fake->AddFault(Fault::Silence());
    boxes.Expect(Timeout);
    Form51->Button28->Click();
    // A timeout does not write Edit7, so it keeps the earlier 0101.
    EXPECT_EQ(Form51->Edit7->Text(), QStringLiteral("0101"));
}

TEST_F(ModemTest, SendNowGoesWithTheDefaultPassword) {
    Form51->Show();
    // The 88h request ignores this edit and still starts with 482917; its other fields, 21 and 1,
    // are fixed.
    Form51->Edit3->SetText(QStringLiteral("111111"));
    Form51->Button2->Click();
    EXPECT_EQ(fake->LastRequest(), Request(0x88, "482917;21;1;"));
    EXPECT_TRUE(boxes.Empty());
    fake->ReplyOnce(0x88, "0101");
    boxes.Expect(ModemFailure);
    Form51->Button2->Click();
    EXPECT_EQ(Form51->Edit7->Text(), QStringLiteral("0101"));
}

TEST_F(ModemTest, IdDevReadShowsDecimalAndHexadecimal) {
    // The ID_DEV window's close button carries this caption.
    Form50->Show();
    EXPECT_EQ(Form50->Button3->Caption(), QStringLiteral("Закрыть"));
    struct Case {
        int Item;
        QString Field;
        QString Hex;
    };
    // The hex label shows the 32-bit pattern padded to eight digits: 123456789 is 075BCD15, and -2
    // in two's complement is FFFFFFFE.
    const std::vector<Case> cases = {
        {0, "123456789", "075BCD15"},
        {1, "-2", "FFFFFFFE"},
        {0, "0", "00000000"},
    };
    for (const Case& c : cases) {
        fake->ClearRecord();
        clock.ClearSleeps();
        // Item 1 reads with 4Dh and item 0 with 4Ch; both results go to the same edit and label.
        Form50->RadioGroup1->SetItemIndex(c.Item);
        fake->ReplyOnce(c.Item == 1 ? 0x4D : 0x4C, "0000", {c.Field});
        boxes.Expect(QStringLiteral("Успешно!"));
        Form50->Button1->Click();
        EXPECT_EQ(fake->LastRequest(), Request(c.Item == 1 ? 0x4D : 0x4C, "482917;"));
        EXPECT_EQ(Form50->Edit1->Text(), c.Field);
        EXPECT_EQ(Form50->Label3->Caption(), QStringLiteral("Значение ID_DEV (Hex): ") + c.Hex);
        // Each read pauses once for 500 ms on the test clock; ClearSleeps keeps one case's pauses
        // out of the next.
        EXPECT_EQ(clock.Sleeps(), std::vector<int>({500}));
    }
    Form50->RadioGroup1->SetItemIndex(0);
}

TEST_F(ModemTest, IdDevReadFailures) {
    Form50->Show();
    // A field that is not an integer raises the conversion error: the text stays in Edit1 but the
    // hex label gets no value.
    fake->ReplyOnce(0x4C, "0000", {"12x"});
    boxes.Expect(QStringLiteral("'12x' is not a valid integer value"));  // shown by the application
    Form50->Button1->Click();
    EXPECT_EQ(Form50->Edit1->Text(), QStringLiteral("12x"));
    EXPECT_EQ(Form50->Label3->Caption(), QStringLiteral("Значение ID_DEV (Hex): "));

    // 4294967295 fits in 32 unsigned bits yet is refused the same way.
    fake->ReplyOnce(0x4C, "0000", {"4294967295"});
    boxes.Expect(QStringLiteral("'4294967295' is not a valid integer value"));  // shown by the application
    Form50->Button1->Click();

    // A nonzero code empties Edit1 and names the code in the box, even though the reply carries a
    // field.
    fake->ReplyOnce(0x4C, "0A01", {"123"});
    boxes.Expect(QStringLiteral("Чтение ID_DEV, код ошибки:\n  0A01"));
    Form50->Button1->Click();
    EXPECT_EQ(Form50->Edit1->Text(), QString());

    fake->AddFault(Fault::Silence());
    boxes.Expect(QStringLiteral("Ошибка выполнения команды. Таймаут"));
    Form50->Button1->Click();
}

TEST_F(ModemTest, IdDevSet) {
    Form50->Show();
    // The edit is checked first: an empty value and one holding ';' are both refused with no
    // request.
    Form50->Edit1->SetText(QString());
    boxes.Expect(QStringLiteral("Не введён ID_DEV. Ошибка!"));
    Form50->Button2->Click();
    EXPECT_EQ(fake->RequestCount(), 0);

    Form50->Edit1->SetText(QStringLiteral("12;34"));
    boxes.ExpectContaining(QStringLiteral("\"Значение ID_DEV\""));
    Form50->Button2->Click();
    EXPECT_EQ(fake->RequestCount(), 0);

    // Only an empty text is refused: three spaces pass and go out unchanged in 4Bh.
    Form50->Edit1->SetText(QStringLiteral("   "));
    boxes.Expect(QStringLiteral("Успешно!"));
    Form50->Button2->Click();
    EXPECT_EQ(fake->LastRequest(), Request(0x4B, "482917;   ;"));

    Form50->Edit1->SetText(QStringLiteral("123456789"));
    fake->ReplyOnce(0x4B, "0006");
    // A refused 4Bh names its code in a titled box, and silence gives its own timeout text.
    boxes.Expect(QStringLiteral("Проверка состояния регистратора:\n  Неверный пароль доступа!"));
    Form50->Button2->Click();
    fake->AddFault(Fault::Silence());
    boxes.Expect(QStringLiteral("Ошибка выполнения команды установка ID_DEV. Таймаут"));
    Form50->Button2->Click();
}

TEST_F(ModemTest, LastAcquirerSession) {
    Form53->Show();
    // The two 0xFC fields go to Edit1 and Edit2, and a zero code shows no box.
    fake->ReplyOnce(0xFC, "0000", {"010124", "1230"});
    Form53->Button2->Click();
    EXPECT_EQ(fake->LastRequest(), Request(0xFC, "482917;"));
    EXPECT_EQ(Form53->Edit1->Text(), QStringLiteral("010124"));
    EXPECT_EQ(Form53->Edit2->Text(), QStringLiteral("1230"));
    EXPECT_TRUE(boxes.Empty());

    // With code 0101 the box appears yet the fields are still copied; a 0101 reply without fields
    // empties them.
    fake->ReplyOnce(0xFC, "0101", {"020224", "1300"});
    boxes.Expect(ModemFailure);
    Form53->Button2->Click();
    EXPECT_EQ(Form53->Edit7->Text(), QStringLiteral("0101"));
    EXPECT_EQ(Form53->Edit1->Text(), QStringLiteral("020224"));

    fake->ReplyOnce(0xFC, "0101");
    boxes.Expect(ModemFailure);
    Form53->Button2->Click();
    EXPECT_EQ(Form53->Edit1->Text(), QString());

    fake->AddFault(Fault::Silence());
    // A timeout leaves Edit7 at the previous code.
    boxes.Expect(Timeout);
    Form53->Button2->Click();
    EXPECT_EQ(Form53->Edit7->Text(), QStringLiteral("0101"));
}

}  // namespace
