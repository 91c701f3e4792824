// The free resources view.
#include <array>

#include "gui/sales/ServiceWindowFixture.h"
#include "sales/Unit10.h"
#include "state/Unit5.h"

namespace {

// The message every successful request in this view expects; the failure messages reuse the same
// title followed by a colon, a line break, two spaces and the failure text.
const QString Success = QStringLiteral("Информация о свободных ресурсах и статусе - Успешно!");

// Reads CheckBox1 to CheckBox6 in order, so a single comparison checks all six boxes against the
// first six reply fields.
std::array<bool, 6> Ticks() {
    return {Form10->CheckBox1->Checked(), Form10->CheckBox2->Checked(), Form10->CheckBox3->Checked(),
            Form10->CheckBox4->Checked(), Form10->CheckBox5->Checked(), Form10->CheckBox6->Checked()};
}
// Reads Edit2 to Edit7 in order; they are compared with reply fields seven to twelve.
QStringList Texts() {
    return {Form10->Edit2->Text(), Form10->Edit3->Text(), Form10->Edit4->Text(),
            Form10->Edit5->Text(), Form10->Edit6->Text(), Form10->Edit7->Text()};
}

}  // namespace

// Trace of the first six fields: "1", " 1" and "1x" tick their boxes (1, 5 and 6), while "0", "2"
// and the empty field untick boxes 2, 3 and 4.
TEST_F(ServiceWindowTest, FreeResourcesTickABoxForAFieldThatReadsAsOne) {
    Form10->Show();
    Form10->Edit1->SetText(QStringLiteral("111111"));
    for (TCheckBox* box : {Form10->CheckBox1, Form10->CheckBox2, Form10->CheckBox3, Form10->CheckBox4,
                           Form10->CheckBox5, Form10->CheckBox6})
        box->SetChecked(true);
    // Boxes 2 to 6 start ticked and box 1 unticked, so the reply has to both set and clear boxes
    // for the expected result to hold.
    Form10->CheckBox1->SetChecked(false);
    fake->ReplyOnce(0xA0, "0000", {"1", "0", "2", "", " 1", "1x", "3", "1792", "170614", "0930", "4000", "12"});
    boxes.Expect(Success);
    Form10->Button1->Click();
    // The request carries only Edit1's text followed by a semicolon.
    EXPECT_EQ(Sent(), std::vector<Request>({Request(0xA0, "111111;")}));
    EXPECT_EQ(Ticks(), (std::array<bool, 6>{true, false, false, false, true, true}));
    // Fields seven to twelve are copied to Edit2 to Edit7 as text, with leading zeros such as
    // "0930" kept.
    EXPECT_EQ(Texts(), QStringList({"3", "1792", "170614", "0930", "4000", "12"}));
    EXPECT_EQ(Form10->Edit8->Text(), QStringLiteral("0000"));
}

// The first click fills the view, and the snapshot taken after it is what the two failures below
// must leave in place.
TEST_F(ServiceWindowTest, FreeResourcesOfAFailedRequestKeepTheOldValuesWithTheNewCode) {
    Form10->Show();
    fake->ReplyOnce(0xA0, "0000", {"1", "1", "0", "0", "1", "0", "2", "3", "4", "5", "6", "7"});
    boxes.Expect(Success);
    Form10->Button1->Click();
    const std::array<bool, 6> ticks = Ticks();
    const QStringList texts = Texts();

    // A failure reply leaves the boxes and edits as they were, but Edit8 still takes the failed
    // reply's code, "0006" here.
    fake->ReplyOnce(0xA0, WrongPasswordCode);
    boxes.Expect(QStringLiteral("Информация о свободных ресурсах и статусе:\n  ") + WrongPasswordText);
    Form10->Button1->Click();
    EXPECT_EQ(Ticks(), ticks);
    EXPECT_EQ(Texts(), texts);
    EXPECT_EQ(Form10->Edit8->Text(), QStringLiteral("0006"));

    // With no reply at all, Edit8 is emptied instead of keeping "0006", while the edits still keep
    // their values.
    fake->AddFault(Fault::Silence());
    boxes.Expect(QStringLiteral("Информация о свободных ресурсах и статусе:\n  ") + TimeoutText);
    Form10->Button1->Click();
    EXPECT_EQ(Texts(), texts);
    EXPECT_EQ(Form10->Edit8->Text(), QString());
}

TEST_F(ServiceWindowTest, FreeResourcesOfAShortReplyShowTheMissingFieldsEmpty) {
    Form10->Show();
    fake->ReplyOnce(0xA0, "0000", {"1", "1", "0", "0", "1", "0", "2", "3", "4", "5", "6", "7"});
    boxes.Expect(Success);
    Form10->Button1->Click();
    // Seven fields tick all six boxes and put "9" in Edit2; the five absent fields empty Edit3 to
    // Edit7 instead of keeping "3" to "7".
    fake->ReplyOnce(0xA0, "0000", {"1", "1", "1", "1", "1", "1", "9"});
    boxes.Expect(Success);
    Form10->Button1->Click();
    EXPECT_EQ(Ticks(), (std::array<bool, 6>{true, true, true, true, true, true}));
    EXPECT_EQ(Texts(), QStringList({"9", "", "", "", "", ""}));
    // A single field: box 1 ticks and each absent field unticks its box, just as an empty field
    // would.
    fake->ReplyOnce(0xA0, "0000", {"1"});
    boxes.Expect(Success);
    Form10->Button1->Click();
    EXPECT_EQ(Ticks(), (std::array<bool, 6>{true, false, false, false, false, false}));
    EXPECT_EQ(Texts(), QStringList({"", "", "", "", "", ""}));
}

TEST_F(ServiceWindowTest, FreeResourcesStatusButtonNeedsARequestSinceTheLastActivation) {
    // Button4 is enabled and Edit8 is filled before Show, so the checks after Show prove that
    // activation resets both.
    Form10->Button4->SetEnabled(true);
    Form10->Edit8->SetText(QStringLiteral("0006"));
    Form10->Show();
    EXPECT_FALSE(Form10->Button4->Enabled());
    EXPECT_EQ(Form10->Edit8->Text(), QString());
    boxes.Expect(Success);
    // Button4 turns on only after a request made since this activation; opening Form5 through it
    // turns it off, and so does Button2, which also hides the view.
    Form10->Button1->Click();
    EXPECT_TRUE(Form10->Button4->Enabled());
    Form10->Button4->Click();
    EXPECT_TRUE(modals.WasShown(Form5));
    EXPECT_FALSE(Form10->Button4->Enabled());
    boxes.Expect(Success);
    Form10->Button1->Click();
    EXPECT_TRUE(Form10->Button4->Enabled());
    Form10->Button2->Click();
    EXPECT_FALSE(Form10->Button4->Enabled());
    EXPECT_FALSE(Form10->Visible());
}
