// The device clock window: the computer's date and time offered, set and read, and the status view button.
#include "UtilityFixture.h"
#include "state/Unit2.h"
#include "state/Unit5.h"
#include "utilities/Unit27.h"

using fakedevice::Fault;
using fakedevice::Request;

namespace {

class ClockTest : public UtilityWindowTest {
protected:
    // The clock is fixed before Show because the window offers the computer's date and time when
    // it opens. The password in Edit3 is the first field of every request.
    void SetUp() override {
        UtilityWindowTest::SetUp();
        clock.SetNow(QDateTime(QDate(2021, 3, 2), QTime(9, 5, 41)));
        Form27->Edit3->SetText("482917");
        Form27->Show();
    }
    void TearDown() override {
        // TearDown clicks Button1, which hides the window and disables Button4, so each test
        // starts from a closed window.
        Form27->Button1->Click();
        UtilityWindowTest::TearDown();
    }
};

TEST_F(ClockTest, OpensWithTheComputersDateAndTimeAndSendsThem) {
    EXPECT_FALSE(Form27->Button4->Enabled());
    EXPECT_EQ(Form27->DateTimePicker1->Date(), QDate(2021, 3, 2));
    EXPECT_EQ(Form27->DateTimePicker1->Format(), "dd.MM.yy");
    EXPECT_EQ(Form27->Edit2->Text(), "0905");
    boxes.Expect("Успешно!");
    Form27->Button3->Click();
    // The fields are the password, the date as ddMMyy and the time as HHMM, each ended by ';'. The
    // seconds, 41, are dropped. After a success, Form2 keeps a pointer to the device's reply.
    EXPECT_EQ(Sent(), std::vector<Request>({Request(0x20, "482917;020321;0905;")}));
    EXPECT_EQ(Form2->LastReply, &TheDeviceReply());
    EXPECT_TRUE(Form27->Button4->Enabled());
}

TEST_F(ClockTest, TheTimeGoesOutAsTyped) {
    Form27->Edit2->SetText("9:5");
    Form27->Edit3->SetText("111111");
    boxes.Expect("Успешно!");
    Form27->Button3->Click();
    // The time goes out as typed: "9:5" is not padded to "0905".
    EXPECT_EQ(fake->LastRequest(), Request(0x20, "111111;020321;9:5;"));
}

TEST_F(ClockTest, ATimeThatCannotBeAFieldIsRefused) {
    // ';' ends a field on the wire, so a time containing it is refused with a box that names the
    // field, and nothing is sent.
    Form27->Edit2->SetText("09;05");
    boxes.ExpectContaining("Время (HHMM)");
    Form27->Button3->Click();
    EXPECT_TRUE(Sent().empty());
}

TEST_F(ClockTest, AReadShowsTheRegistrarsDateAndTime) {
    // The reply fields "311221" and "2359" become 31 Dec 2021 in the picker, shown as "31.12.21",
    // and "2359" in Edit2.
    fake->Store(0x21, {"311221", "2359"});
    boxes.Expect("Успешно!");
    Form27->Button2->Click();
    EXPECT_EQ(Sent(), std::vector<Request>({Request(0x21, "482917;")}));
    EXPECT_EQ(Form27->DateTimePicker1->Date(), QDate(2021, 12, 31));
    EXPECT_EQ(Form27->DateTimePicker1->text(), "31.12.21");
    EXPECT_EQ(Form27->Edit2->Text(), "2359");
    EXPECT_TRUE(Form27->Button4->Enabled());
    // Reading and setting at once gives the registrar its own date and time.
    boxes.Expect("Успешно!");
    Form27->Button3->Click();
    EXPECT_EQ(fake->LastRequest(), Request(0x20, "482917;311221;2359;"));
}

// A timeout shows the shared text, while an error shows a message for the operation that failed.
// After failures Button4 stays disabled and both fields keep the computer's values.
TEST_F(ClockTest, SilenceAndErrorsShowTheWindowsOwnMessages) {
    fake->AddFault(Fault::Silence());
    boxes.Expect("Таймаут устройства! Ошибка!");
    Form27->Button3->Click();
    fake->AddFault(Fault::Error(WrongPasswordCode));
    boxes.Expect("Ошибка установки времени!");
    Form27->Button3->Click();
    fake->AddFault(Fault::Silence());
    boxes.Expect("Таймаут устройства! Ошибка!");
    Form27->Button2->Click();
    fake->AddFault(Fault::Error(WrongPasswordCode));
    boxes.Expect("Ошибка чтения времени!");
    Form27->Button2->Click();
    EXPECT_FALSE(Form27->Button4->Enabled());
    EXPECT_EQ(Form27->Edit2->Text(), "0905");
    EXPECT_EQ(Form27->DateTimePicker1->Date(), QDate(2021, 3, 2));
}

TEST_F(ClockTest, ADateThatIsNotOneEndsTheReadWithTheConversionError) {
    // Month 13 makes "31.13.21" fail to convert, and the conversion error is what the box shows.
    // Button4 is already enabled at that point, while neither the picker nor Edit2 takes the
    // reply.
    fake->Store(0x21, {"311321", "2359"});
    boxes.ExpectContaining("'31.13.21' is not a valid date");
    Form27->Button2->Click();
    EXPECT_TRUE(Form27->Button4->Enabled());
    EXPECT_EQ(Form27->DateTimePicker1->Date(), QDate(2021, 3, 2));
    EXPECT_EQ(Form27->Edit2->Text(), "0905");
}

TEST_F(ClockTest, StatusButtonShowsTheViewAndExitDisablesIt) {
    boxes.Expect("Успешно!");
    Form27->Button2->Click();
    // The scripted mrOk becomes the result of Form5's ShowModal.
    modals.Return(mrOk);
    Form27->Button4->Click();
    EXPECT_TRUE(modals.WasShown(Form5));
    Form27->Button1->Click();
    EXPECT_FALSE(Form27->Visible());
    EXPECT_FALSE(Form27->Button4->Enabled());
    // Every opening offers the computer's time again.
    clock.SetNow(QDateTime(QDate(2022, 1, 5), QTime(23, 1)));
    Form27->Show();
    EXPECT_EQ(Form27->Edit2->Text(), "2301");
    EXPECT_EQ(Form27->DateTimePicker1->Date(), QDate(2022, 1, 5));
}

}  // namespace
