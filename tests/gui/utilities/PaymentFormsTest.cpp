// The payment forms window: the grid built from the number of forms, the read of every form and the add.
#include "UtilityFixture.h"
#include "app/Unit1.h"
#include "state/Unit2.h"
#include "utilities/Unit34.h"

using fakedevice::Request;

namespace {

// Cell text for a permission whose bit is set in the form's mask; Denied below is the text for a
// clear bit.
const QString Allowed = QStringLiteral("Разрешено");
const QString Denied = QStringLiteral("Запрещено");

// Form34 is one shared window, so SetUp puts back a count of 10 and a read counter of 0 before
// each test, and TearDown hides it so the next test's Show starts from a hidden window.
class PaymentFormsTest : public UtilityWindowTest {
protected:
    void SetUp() override {
        UtilityWindowTest::SetUp();
        Form34->PaymentFormsRead = 0;
        Form34->PaymentFormCount = 10;
    }
    void TearDown() override {
        Form34->Hide();
        UtilityWindowTest::TearDown();
    }
    // Column comes first, then row; row 0 is the header, so form n sits in row n + 1.
    static QString Cell(int col, int row) { return Form34->StringGrid1->Cells(col, row); }
    // Forms 0 to count - 1 with no permission and a name each (a reply with an empty name has one field only).
    void StoreForms(int count) {
        // Every form gets the mask "00", so all its permission cells read Denied; a later Store
        // for the same key replaces the reply, which is how tests give single forms a real mask.
        for (int i = 0; i < count; ++i)
            fake->Store(0x2E, {"00", QStringLiteral("F%1").arg(i)}, QByteArray::number(i));
    }
};

// With no forms the grid keeps only its header row, a read sends no request, and both buttons stay
// enabled without any message box.
TEST_F(PaymentFormsTest, WithoutFormsTheGridIsItsHeaderAndAReadSendsNothing) {
    Form34->PaymentFormCount = 0;
    Form34->Show();
    EXPECT_EQ(Form34->StringGrid1->RowCount(), 1);
    EXPECT_EQ(Cell(0, 0), "Номер");
    Form34->Button3->Click();
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(Form34->Button2->Enabled());
    EXPECT_TRUE(Form34->Button3->Enabled());
    EXPECT_TRUE(boxes.Empty());
}

// The default model has no terminal column, so the grid has five columns and CheckBox4 stays
// disabled; row r shows number r - 1 in column 0.
TEST_F(PaymentFormsTest, TenFormsOnAModelWithoutTerminal) {
    StoreForms(10);
    fake->Store(0x2E, {"83", "НАЛИЧНЫЕ"}, "0");
    fake->Store(0x2E, {"01", "КАРТА"}, "1");
    Form34->Show();
    ASSERT_EQ(Form34->StringGrid1->RowCount(), 11);
    EXPECT_EQ(Form34->StringGrid1->ColCount(), 5);
    EXPECT_FALSE(Form34->CheckBox4->Enabled());
    const QStringList headers = {"Номер", "Название", "Продажа", "Возврат", "Сдача наличными"};
    for (int col = 0; col < 5; ++col)
        EXPECT_EQ(Cell(col, 0), headers[col]);
    for (int row = 1; row <= 10; ++row)
        EXPECT_EQ(Cell(0, row), QString::number(row - 1));

    // A read sends one 2Dh... no, one 2Eh request per form, in order from 0, each carrying the
    // form number as its second field.
    Form34->Button3->Click();
    std::vector<Request> expected;
    for (int i = 0; i < 10; ++i)
        expected.emplace_back(0x2E, QStringLiteral("482917;%1;").arg(i));
    EXPECT_EQ(Sent(), expected);
    EXPECT_EQ(Cell(1, 1), "НАЛИЧНЫЕ");
    // Mask 83h has bits 0, 1 and 7 set, so sale, return and change are all allowed.
    EXPECT_EQ(QStringList({Cell(2, 1), Cell(3, 1), Cell(4, 1)}), QStringList({Allowed, Allowed, Allowed}));
    EXPECT_EQ(Cell(1, 2), "КАРТА");
    // Mask 01h sets only bit 0, so only sale is allowed.
    EXPECT_EQ(QStringList({Cell(2, 2), Cell(3, 2), Cell(4, 2)}), QStringList({Allowed, Denied, Denied}));
    EXPECT_EQ(Cell(2, 10), Denied);
    EXPECT_TRUE(Form34->Button2->Enabled());
    EXPECT_TRUE(Form34->Button3->Enabled());
    EXPECT_TRUE(boxes.Empty());
}

// The model name VR-630T adds a sixth column for the terminal bit.
TEST_F(PaymentFormsTest, TheMaskIsReadAsHexAndOnlyItsLowestByteCounts) {
    Form1->DeviceModelName = QStringLiteral("VR-630T");
    Form34->PaymentFormCount = 4;
    fake->Store(0x2E, {"81", "A"}, "0");
    fake->Store(0x2E, {" 0x12", "B"}, "1");
    fake->Store(0x2E, {"1FF", "C"}, "2");
    fake->Store(0x2E, {"zz", "D"}, "3");
    Form34->Show();
    EXPECT_EQ(Form34->StringGrid1->ColCount(), 6);
    EXPECT_EQ(Cell(5, 0), "Работа с терминалом");
    Form34->Button3->Click();
    // Worked masks: "81" is bits 0 and 7, sale and change; " 0x12" (a leading space and 0x prefix
    // accepted) is bits 1 and 4, return and terminal; "1FF" keeps only its low byte FFh, all
    // allowed; "zz" does not parse and leaves every bit clear.
    const std::vector<QStringList> rows = {{Allowed, Denied, Allowed, Denied},
                                           {Denied, Allowed, Denied, Allowed},
                                           {Allowed, Allowed, Allowed, Allowed},
                                           {Denied, Denied, Denied, Denied}};
    for (int row = 1; row <= 4; ++row)
        EXPECT_EQ(QStringList({Cell(2, row), Cell(3, row), Cell(4, row), Cell(5, row)}), rows[row - 1]) << row;
}

// One add: the form number typed, the four boxes ticked, and the exact 2Dh request text expected.
struct AddCase {
    const char* Number;
    bool Sale, Return, Change, Terminal;
    const char* Sent;
};

class PaymentFormAdd : public PaymentFormsTest, public ::testing::WithParamInterface<AddCase> {};

// Button2 turns on only once both the number (Edit2) and the name (Edit1) hold text.
TEST_P(PaymentFormAdd, SendsTheMaskOfTheTickedBoxes) {
    const AddCase& c = GetParam();
    Form1->DeviceModelName = QStringLiteral("VR-630T");
    Form34->Show();
    ASSERT_TRUE(Form34->CheckBox4->Enabled());
    EXPECT_FALSE(Form34->Button2->Enabled());
    Form34->Edit2->SetText(QString::fromUtf8(c.Number));
    EXPECT_FALSE(Form34->Button2->Enabled());
    Form34->Edit1->SetText(QStringLiteral("КАРТА"));
    EXPECT_TRUE(Form34->Button2->Enabled());
    Form34->CheckBox1->SetChecked(c.Sale);
    Form34->CheckBox2->SetChecked(c.Return);
    Form34->CheckBox3->SetChecked(c.Change);
    Form34->CheckBox4->SetChecked(c.Terminal);
    boxes.Expect("Успешно!");
    Form34->Button2->Click();
    // The add is one 2Dh request: number, the mask as two upper hex digits, then the name.
    EXPECT_EQ(Sent(), std::vector<Request>({Request(0x2D, c.Sent)}));
    // The device reply of the add is left in Form2 as its last reply.
    EXPECT_EQ(Form2->LastReply, &TheDeviceReply());
}

// Bits are sale 01h, return 02h, change 80h, terminal 10h: number 3 with all four gives 93h,
// number 1 with sale and change gives 81h, but number 0 with all four expects 83h, without the
// terminal bit.
INSTANTIATE_TEST_SUITE_P(Masks, PaymentFormAdd,
                         ::testing::Values(AddCase{"0", true, true, true, true, "482917;0;83;КАРТА;"},
                                           AddCase{"3", true, true, true, true, "482917;3;93;КАРТА;"},
                                           AddCase{"1", true, false, true, false, "482917;1;81;КАРТА;"},
                                           AddCase{"2", false, true, false, false, "482917;2;02;КАРТА;"},
                                           AddCase{"5", false, false, false, true, "482917;5;10;КАРТА;"},
                                           AddCase{"9", false, false, false, false, "482917;9;00;КАРТА;"}));

// Both an error reply and a silent device are shown behind the prefix "Добавление формы оплаты:"
// and an indented line with the error text.
TEST_F(PaymentFormsTest, AFailedAddShowsItsPrefix) {
    Form34->Show();
    Form34->Edit2->SetText("1");
    Form34->Edit1->SetText("X");
    fake->AddFault(fakedevice::Fault::Error(WrongPasswordCode));
    boxes.Expect("Добавление формы оплаты:\n  " + WrongPasswordText);
    Form34->Button2->Click();
    fake->AddFault(fakedevice::Fault::Silence());
    boxes.Expect("Добавление формы оплаты:\n  " + TimeoutText);
    Form34->Button2->Click();
}

// A name holding the field separator ";" or characters that cannot go out is refused with a
// message naming "Наименование", and no request is sent.
TEST_F(PaymentFormsTest, ANameThatCannotGoOutIsRefusedBeforeSending) {
    Form34->Show();
    Form34->Edit2->SetText("1");
    for (const QString& name : {QStringLiteral("A;B"), QStringLiteral("€€ 日本")}) {
        Form34->Edit1->SetText(name);
        boxes.ExpectContaining("Наименование");
        Form34->Button2->Click();
    }
    EXPECT_TRUE(Sent().empty());
}

// The number is converted only when the add is pressed; a non-integer reaches the error display
// and nothing is sent.
TEST_F(PaymentFormsTest, ANumberThatIsNotAnIntegerReachesTheErrorDisplay) {
    Form34->Show();
    Form34->Edit2->SetText("x");
    Form34->Edit1->SetText("A");
    boxes.ExpectContaining("'x' is not a valid integer value");
    Form34->Button2->Click();
    EXPECT_TRUE(Sent().empty());
}

// The third reply fails, so only three requests go out; rows 1 and 2 keep their forms, while rows
// 3 to 5, including the "old" text planted in row 4, are blank.
TEST_F(PaymentFormsTest, AFailureStopsTheReadAtItsForm) {
    Form34->PaymentFormCount = 5;
    Form34->Show();
    Form34->StringGrid1->SetCells(1, 4, "old");
    fake->ReplyOnce(0x2E, "0000", {"01", "A"});
    fake->ReplyOnce(0x2E, "0000", {"03", "B"});
    fake->ReplyOnce(0x2E, WrongPasswordCode);
    boxes.Expect("Чтение форм оплаты:\n  " + WrongPasswordText);
    Form34->Button3->Click();
    EXPECT_EQ(fake->RequestCount(), 3);
    EXPECT_EQ(Cell(1, 1), "A");
    EXPECT_EQ(Cell(1, 2), "B");
    for (int row = 3; row <= 5; ++row)
        for (int col = 1; col <= 4; ++col)
            EXPECT_EQ(Cell(col, row), QString()) << col << "," << row;
    EXPECT_TRUE(Form34->Button2->Enabled());
    EXPECT_TRUE(Form34->Button3->Enabled());
}

// The second reply has a mask but no name, so the read stops there with the numeric-data error and
// the buttons stay enabled.
TEST_F(PaymentFormsTest, AReplyWithoutMaskOrNameStopsTheRead) {
    Form34->PaymentFormCount = 3;
    Form34->Show();
    fake->ReplyOnce(0x2E, "0000", {"01", "A"});
    fake->ReplyOnce(0x2E, "0000", {"01"});
    boxes.Expect("Некорректные числовые данные... Ошибка.");
    Form34->Button3->Click();
    EXPECT_EQ(fake->RequestCount(), 2);
    EXPECT_EQ(Cell(1, 1), "A");
    EXPECT_EQ(Cell(1, 2), QString());
    EXPECT_TRUE(Form34->Button2->Enabled());
    EXPECT_TRUE(Form34->Button3->Enabled());
}

// Once a read has run, showing the window again keeps its grid of 4 rows and 5 columns, its cells,
// the typed number and the disabled terminal box, although both the model and the count changed.
TEST_F(PaymentFormsTest, AfterAReadReopeningChangesNothing) {
    Form34->PaymentFormCount = 3;
    StoreForms(3);
    fake->Store(0x2E, {"01", "A"}, "0");
    Form34->Show();
    Form34->Button3->Click();
    Form34->Edit2->SetText("2");
    Form34->Hide();
    Form1->DeviceModelName = QStringLiteral("VR-630T");
    Form34->PaymentFormCount = 1;
    Form34->Show();
    EXPECT_EQ(Form34->StringGrid1->RowCount(), 4);
    EXPECT_EQ(Form34->StringGrid1->ColCount(), 5);
    EXPECT_EQ(Cell(1, 1), "A");
    EXPECT_EQ(Form34->Edit2->Text(), "2");
    EXPECT_FALSE(Form34->CheckBox4->Enabled());
}

// After Reconnect a larger count does rebuild the grid: 4 forms give 5 rows and 4 requests, and
// the mask "02" of form 3 allows only return.
TEST_F(PaymentFormsTest, ALargerCountAfterAReconnectionGrowsTheGrid) {
    Form34->PaymentFormCount = 2;
    StoreForms(2);
    Form34->Show();
    Form34->Button3->Click();
    Form34->Hide();
    Reconnect(fakedevice::FakeOptions{});
    StoreForms(4);
    fake->Store(0x2E, {"02", "ЧЕК"}, "3");
    Form34->PaymentFormCount = 4;
    Form34->Show();
    Form34->Button3->Click();
    ASSERT_EQ(Form34->StringGrid1->RowCount(), 5);
    EXPECT_EQ(fake->RequestCount(), 4);
    EXPECT_EQ(Cell(0, 4), "3");
    EXPECT_EQ(Cell(1, 4), "ЧЕК");
    EXPECT_EQ(Cell(3, 4), Allowed);
    EXPECT_TRUE(boxes.Empty());
}

// A negative count behaves like zero: header only, no request and no message.
TEST_F(PaymentFormsTest, ANegativeCountCountsAsNone) {
    Form34->PaymentFormCount = -3;
    Form34->Show();
    EXPECT_EQ(Form34->StringGrid1->RowCount(), 1);
    Form34->Button3->Click();
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(boxes.Empty());
}

}  // namespace
