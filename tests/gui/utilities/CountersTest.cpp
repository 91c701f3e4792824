// The service counters window: the items with their numbers, the enabling rules, the read and the set.
#include "UtilityFixture.h"
#include "state/Unit2.h"
#include "utilities/Unit39.h"

using fakedevice::Fault;
using fakedevice::Request;

namespace {

class CountersTest : public UtilityWindowTest {
protected:
    void SetUp() override {
        UtilityWindowTest::SetUp();
        Form39->Show();
    }
    void TearDown() override {
        Form39->Hide();
        UtilityWindowTest::TearDown();
    }
    // Choose sets the index and calls OnChange itself, as a user's pick would. The enabling rules
    // and the starting value in Edit1 come from that handler.
    static void Choose(int item) {
        Form39->ComboBox1->SetItemIndex(item);
        Form39->ComboBox1->OnChange(Form39->ComboBox1);
    }
};

TEST_F(CountersTest, OpensAtTheBatteryItemWithReadOnly) {
    // The list has 34 items. Choosing item 7 and typing "5" before reopening shows that each Show
    // resets the window to item 0, with read only and an empty value.
    ASSERT_EQ(Form39->ComboBox1->Items->Count(), 34);
    EXPECT_EQ(Form39->ComboBox1->Items->Strings(2), "Время засыпания аппарата при бездействии аппарата ");
    EXPECT_EQ(Form39->ComboBox1->Items->Strings(22),
              "Индикаия сообщений об ошибках для VR6W20T.  0 (по умолчанию) отключена, 1 - включена.");
    EXPECT_EQ(Form39->ComboBox1->Items->Strings(33),
              "1-включен автоматический перевод часов на летнее время и обратно, 0-выключен");
    Choose(7);
    Form39->Edit1->SetText("5");
    Form39->Hide();
    Form39->Show();
    EXPECT_EQ(Form39->ComboBox1->ItemIndex(), 0);
    EXPECT_TRUE(Form39->Button2->Enabled());
    EXPECT_FALSE(Form39->Button4->Enabled());
    EXPECT_EQ(Form39->Edit1->Text(), QString());
}

// Item is the list index and Number is the counter sent on the wire. The two are equal except for
// item 33, which sends 71.
struct CounterCase {
    int Item;
    int Number;
    bool CanRead, CanSet;
    std::vector<const char*> Reply;  // fields of the 89h reply
    const char* Shown;               // in Edit1 after the read
};

class Counters : public CountersTest, public ::testing::WithParamInterface<CounterCase> {};

TEST_P(Counters, ReadAndShowTheValueByTheItemsRules) {
    const CounterCase& c = GetParam();
    Choose(c.Item);
    EXPECT_EQ(Form39->Button2->Enabled(), c.CanRead);
    EXPECT_EQ(Form39->Button4->Enabled(), c.CanSet);
    // Choosing item 1 or 2 puts "0" in Edit1, and every other item clears it.
    EXPECT_EQ(Form39->Edit1->Text(), c.Item == 1 || c.Item == 2 ? "0" : "");
    if (!c.CanRead) return;
    std::vector<fakedevice::WireText> fields(c.Reply.begin(), c.Reply.end());
    fake->Reply(0x89, "0000", fields);
    // "old" is replaced by the read, so a case whose Shown is empty proves that the read cleared
    // Edit1.
    Form39->Edit1->SetText("old");
    boxes.Expect("Успешно!");
    Form39->Button2->Click();
    EXPECT_EQ(fake->LastRequest(), Request(0x89, QStringLiteral("482917;%1;").arg(c.Number)));
    EXPECT_EQ(Form39->Edit1->Text(), QString::fromUtf8(c.Shown));
    EXPECT_EQ(Form2->LastReply, &TheDeviceReply());
}

// Item 0 shows the first field with "%" added and ignores a second field. Item 1 names 0, 2 and 3,
// reading "3x" as 3, and shows any other value bare. Items 3 to 5 cannot be read. Item 6 shows
// nothing when the reply has two fields.
INSTANTIATE_TEST_SUITE_P(
    Items, Counters,
    ::testing::Values(CounterCase{0, 0, true, false, {"87"}, "87%"}, CounterCase{0, 0, true, false, {"87", "1"}, "87%"},
                      CounterCase{1, 1, true, true, {"2"}, "2. USB"}, CounterCase{1, 1, true, true, {"0"}, "0. Auto"},
                      CounterCase{1, 1, true, true, {"3x"}, "3. Bluetooth"}, CounterCase{1, 1, true, true, {"7"}, "7"},
                      CounterCase{2, 2, true, true, {"30", "1"}, "30"}, CounterCase{3, 3, false, true, {}, ""},
                      CounterCase{4, 4, false, true, {}, ""}, CounterCase{5, 5, false, true, {}, ""},
                      CounterCase{6, 6, true, true, {"1", "2"}, ""}, CounterCase{6, 6, true, true, {"1"}, "1"},
                      CounterCase{16, 16, true, true, {"1460"}, "1460"}, CounterCase{33, 71, true, true, {"1"}, "1"}));

// Both failures show the read prefix before the shared error text, and Edit1 keeps "5".
TEST_F(CountersTest, AFailedReadKeepsTheValue) {
    Choose(6);
    Form39->Edit1->SetText("5");
    fake->AddFault(Fault::Error(WrongPasswordCode));
    boxes.Expect("Чтение служебных счетчиков:\n  " + WrongPasswordText);
    Form39->Button2->Click();
    fake->AddFault(Fault::Silence());
    boxes.Expect("Чтение служебных счетчиков:\n  " + TimeoutText);
    Form39->Button2->Click();
    EXPECT_EQ(Form39->Edit1->Text(), "5");
}

TEST_F(CountersTest, SetSendsTheValueAndReadsItBack) {
    Choose(33);
    Form39->Edit1->SetText("-5");
    boxes.Expect("Успешно!");
    Form39->Button4->Click();
    // A set sends the password, the counter number 71 and the value as typed, and the read that
    // follows returns the value that was set.
    EXPECT_EQ(fake->LastRequest(), Request(0x88, "482917;71;-5;"));
    boxes.Expect("Успешно!");
    Form39->Button2->Click();
    EXPECT_EQ(Form39->Edit1->Text(), "-5");
}

TEST_F(CountersTest, AnEmptyValueSendsZeroAndANumberRightAfterChoosing) {
    Choose(7);
    boxes.Expect("Успешно!");
    Form39->Button4->Click();
    // An empty Edit1 is sent as 0. Choosing item 2 fills Edit1 with "0", so that value goes out as
    // well.
    EXPECT_EQ(fake->LastRequest(), Request(0x88, "482917;7;0;"));
    Choose(2);
    boxes.Expect("Успешно!");
    Form39->Button4->Click();
    EXPECT_EQ(fake->LastRequest(), Request(0x88, "482917;2;0;"));
}

TEST_F(CountersTest, ATypedTextSendsMinusOneWithBothButtons) {
    // Text that is not in the list counts as counter -1 and enables both read and set.
    Form39->ComboBox1->SetText("мой счетчик");
    Form39->ComboBox1->OnChange(Form39->ComboBox1);
    EXPECT_TRUE(Form39->Button2->Enabled());
    EXPECT_TRUE(Form39->Button4->Enabled());
    Form39->Edit1->SetText("4");
    boxes.Expect("Успешно!");
    Form39->Button4->Click();
    EXPECT_EQ(fake->LastRequest(), Request(0x88, "482917;-1;4;"));
    boxes.Expect("Успешно!");
    Form39->Button2->Click();
    EXPECT_EQ(fake->LastRequest(), Request(0x89, "482917;-1;"));
}

TEST_F(CountersTest, LeavingTheBoxAppliesTheRulesWithoutTouchingTheValue) {
    Form39->ComboBox1->SetItemIndex(4);
    Form39->Edit1->SetText("9");
    // OnExit applies the enabling rules of item 4, set only, but unlike OnChange it leaves the
    // typed value "9" alone.
    Form39->ComboBox1->OnExit(Form39->ComboBox1);
    EXPECT_FALSE(Form39->Button2->Enabled());
    EXPECT_TRUE(Form39->Button4->Enabled());
    EXPECT_EQ(Form39->Edit1->Text(), "9");
}

TEST_F(CountersTest, AValueThatIsNotANumberSendsNothing) {
    Choose(7);
    // "87%" is how item 0 shows its value, but it is not an integer, so the set fails on
    // conversion and sends nothing.
    Form39->Edit1->SetText("87%");
    boxes.ExpectContaining("'87%' is not a valid integer value");
    Form39->Button4->Click();
    EXPECT_TRUE(Sent().empty());
}

TEST_F(CountersTest, SettingTheUsbDriveModeKeepsTheConnection) {
    Choose(3);
    Form39->Edit1->SetText("1");
    boxes.Expect("Успешно!");
    Form39->Button4->Click();
    EXPECT_EQ(fake->LastRequest(), Request(0x88, "482917;3;1;"));
    EXPECT_TRUE(Form39->Visible());
    Choose(7);
    boxes.Expect("Успешно!");
    Form39->Button2->Click();
    // Two requests means the set of item 3 left the window open and the link usable for the next
    // read.
    EXPECT_EQ(fake->RequestCount(), 2);
}

TEST_F(CountersTest, AFailedSetShowsItsPrefix) {
    Choose(7);
    fake->AddFault(Fault::Error(WrongPasswordCode));
    // A failed set shows its own prefix, in place of the read's.
    boxes.Expect("Установка служебных счетчиков:\n  " + WrongPasswordText);
    Form39->Button4->Click();
}

}  // namespace
