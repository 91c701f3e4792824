/*
 * Checks when control events fire: which setters run OnChange or OnClick from code, which only for
 * the user, and how key handlers can change or swallow input. It also covers edit length limits,
 * mask edits, memo and string list line handling, and the dropping of clicks that queued up while
 * a clicked handler kept the window from answering. The fixture shows a form before each test so
 * simulated keys and mouse clicks reach its controls, and every test shares one counting handler.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <chrono>
#include <thread>

#include "TestForms.h"
#include "support/GuiTest.h"

namespace {

class EventTest : public GuiTest {
protected:
    TTestForm form{*Application};
    int count = 0;
    // One handler shared by the tests; each call adds one to count.
    TNotifyEvent counter = [this](TObject*) { ++count; };

    void SetUp() override {
        GuiTest::SetUp();
        form.Show();
    }
};

TEST_F(EventTest, EditOnChangeFiresWhenCodeSetsTheText) {
    TObject* sender = nullptr;
    form.Edit1->OnChange = [&](TObject* s) {
        ++count;
        sender = s;
    };
    form.Edit1->SetText("482917");
    EXPECT_EQ(count, 1);
    EXPECT_EQ(sender, form.Edit1);
    // Setting the same text again is no change and fires nothing; Clear() is a change.
    form.Edit1->SetText("482917");  // unchanged
    EXPECT_EQ(count, 1);
    form.Edit1->Clear();
    EXPECT_EQ(count, 2);
}

TEST_F(EventTest, EditOnChangeFiresForEachTypedCharacter) {
    form.Edit1->OnChange = counter;
    form.Edit1->SetFocus();
    QTest::keyClicks(form.Edit1, "12");
    EXPECT_EQ(form.Edit1->Text(), "12");
    EXPECT_EQ(count, 2);
}

TEST_F(EventTest, EditMaxLengthLimitsTypingButKeepsTextSetByCode) {
    form.Edit1->SetMaxLength(3);
    QTest::keyClicks(form.Edit1, "12345");
    // The length limit cuts typing at 3 characters, but text set by code may be longer.
    EXPECT_EQ(form.Edit1->Text(), "123");
    form.Edit1->SetText("1234567890");
    EXPECT_EQ(form.Edit1->Text(), "1234567890");
    // The cursor moves to the end, so the backspace removes the last of the ten characters.
    form.Edit1->end(false);
    QTest::keyClick(form.Edit1, Qt::Key_Backspace);
    EXPECT_EQ(form.Edit1->Text(), "123456789");
}

TEST_F(EventTest, EditTakesOverAMaxLengthSetTheQtWay) {
    TEdit edit;
    edit.setMaxLength(4);  // what a .ui file does
    edit.SetText("123456");
    // A limit set through Qt is read back as MaxLength, yet code may still set longer text.
    EXPECT_EQ(edit.Text(), "123456");
    EXPECT_EQ(edit.MaxLength(), 4);
}

TEST_F(EventTest, CheckBoxOnClickFiresWhenCodeChangesChecked) {
    form.CheckBox1->OnClick = counter;
    form.CheckBox1->SetChecked(true);
    // Setting the same state twice fires OnClick only once.
    form.CheckBox1->SetChecked(true);
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(form.CheckBox1->Checked());
    form.CheckBox1->SetChecked(false);
    EXPECT_EQ(count, 2);
}

TEST_F(EventTest, CheckBoxOnClickFiresOnceForAUserClick) {
    form.CheckBox1->OnClick = counter;
    // The click lands 6 pixels from the left, on the box itself, and fires OnClick once, not once
    // per state change.
    QTest::mouseClick(form.CheckBox1, Qt::LeftButton, {}, QPoint(6, form.CheckBox1->height() / 2));
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(form.CheckBox1->Checked());
}

TEST_F(EventTest, ComboBoxOnChangeFiresOnUserChoiceOnly) {
    form.ComboBox1->Items->AddStrings({"0", "1", "2", "3"});
    EXPECT_EQ(form.ComboBox1->ItemIndex(), -1);  // adding items chooses none
    form.ComboBox1->OnChange = counter;
    form.ComboBox1->SetItemIndex(2);
    form.ComboBox1->SetText("3");
    // SetText to an item's text selects that item, here index 3, without OnChange.
    EXPECT_EQ(form.ComboBox1->ItemIndex(), 3);
    EXPECT_EQ(count, 0);
    form.ComboBox1->setCurrentIndex(1);
    // OnChange follows Qt's activated signal, which only user choices send; setCurrentIndex alone
    // fires nothing.
    emit form.ComboBox1->activated(1);  // the user picked item 1
    EXPECT_EQ(count, 1);
    EXPECT_EQ(form.ComboBox1->ItemIndex(), 1);
    EXPECT_EQ(form.ComboBox1->Text(), "1");
}

TEST_F(EventTest, EditableComboBoxReportsNoItemForTypedText) {
    form.ComboBox1->SetStyle(csDropDown);
    form.ComboBox1->Items->AddStrings({"110", "300"});
    form.ComboBox1->OnChange = counter;
    form.ComboBox1->SetItemIndex(1);
    EXPECT_EQ(form.ComboBox1->Text(), "300");
    QTest::keyClicks(form.ComboBox1->lineEdit(), "0");
    EXPECT_EQ(count, 1);
    EXPECT_EQ(form.ComboBox1->Text(), "3000");
    // Typing 0 after 300 gives 3000, which is no item, so the index is -1.
    EXPECT_EQ(form.ComboBox1->ItemIndex(), -1);
    form.ComboBox1->SetItemIndex(-1);
    // Index -1 clears the typed text.
    EXPECT_EQ(form.ComboBox1->Text(), "");
}

TEST_F(EventTest, RadioGroupOnClickFiresWhenTheChoiceChanges) {
    form.RadioGroup1->Items->AddStrings({"По дате", "По номеру"});
    form.RadioGroup1->OnClick = counter;
    form.RadioGroup1->SetItemIndex(0);
    form.RadioGroup1->SetItemIndex(0);
    // Choosing the same item again is no change, so only one OnClick.
    EXPECT_EQ(count, 1);
    QTest::mouseClick(form.RadioGroup1->Buttons(1), Qt::LeftButton);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(form.RadioGroup1->ItemIndex(), 1);
    EXPECT_FALSE(form.RadioGroup1->Buttons(0)->isChecked());
    form.RadioGroup1->SetItemIndex(-1);
    // Clearing the choice unchecks every button and fires no OnClick.
    EXPECT_EQ(count, 2);
    EXPECT_FALSE(form.RadioGroup1->Buttons(1)->isChecked());
}

TEST_F(EventTest, ListBoxOnClickFiresForTheUserNotForCode) {
    form.ListBox1->Items->AddStrings({"a", "b"});
    form.ListBox1->OnClick = counter;
    form.ListBox1->SetItemIndex(1);
    // Choosing from code fires nothing; the mouse click on item 0 fires once.
    EXPECT_EQ(count, 0);
    EXPECT_EQ(form.ListBox1->ItemIndex(), 1);
    const QRect first = form.ListBox1->visualItemRect(form.ListBox1->item(0));
    QTest::mouseClick(form.ListBox1->viewport(), Qt::LeftButton, {}, first.center());
    EXPECT_EQ(count, 1);
    EXPECT_EQ(form.ListBox1->ItemIndex(), 0);
}

TEST_F(EventTest, ButtonClickFromCodeAndFromTheUserRunTheHandler) {
    form.Button1->OnClick = counter;
    form.Button1->Click();
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    EXPECT_EQ(count, 2);
}

TEST_F(EventTest, HandlerMayReplaceItself) {
    form.Button1->OnClick = [this](TObject*) {
        form.Button1->OnClick = [this](TObject*) { count += 10; };
        ++count;
    };
    form.Button1->Click();
    form.Button1->Click();
    // The first click runs the old handler (+1), the second the new one (+10): 11.
    EXPECT_EQ(count, 11);
}

TEST_F(EventTest, EnterKeyReachesOnKeyDownAndCanBeSwallowed) {
    Word seen = 0;
    form.Edit1->OnKeyDown = [&](TObject*, Word& key, TShiftState) {
        seen = key;
        // Setting key to 0 swallows Return; other keys pass, and A arrives as the upper-case
        // virtual key code.
        if (key == VK_RETURN) key = 0;
    };
    QTest::keyClick(form.Edit1, Qt::Key_Return);
    EXPECT_EQ(seen, VK_RETURN);
    QTest::keyClick(form.Edit1, Qt::Key_A);
    EXPECT_EQ(seen, Word{'A'});
}

TEST_F(EventTest, OnKeyPressCanDropOrReplaceATypedCharacter) {
    form.Edit1->OnKeyPress = [](TObject*, QChar& key) {
        if (key == QLatin1Char(',')) key = QLatin1Char('.');
        // The comma becomes a point and the x is dropped, so "1,5x" is typed as "1.5".
        if (!key.isDigit() && key != QLatin1Char('.')) key = QChar();
    };
    QTest::keyClicks(form.Edit1, "1,5x");
    EXPECT_EQ(form.Edit1->Text(), "1.5");
}

TEST_F(EventTest, MaskEditKeepsTheLiteralsOfATimeMask) {
    TMaskEdit edit;
    // The 1 after the first semicolon keeps the colon in Text; with 0 the literals are left out,
    // so 12:30 reads 1230.
    edit.SetEditMask("!90:00;1;_");
    edit.SetText("01:00");
    EXPECT_EQ(edit.Text(), "01:00");
    edit.SetText("12:30");
    EXPECT_EQ(edit.Text(), "12:30");
    edit.SetEditMask("00:00;0;_");
    edit.SetText("12:30");
    EXPECT_EQ(edit.Text(), "1230");
}

TEST_F(EventTest, MemoLinesAndText) {
    form.Memo1->OnChange = counter;
    form.Memo1->Lines->Add("first");
    form.Memo1->Lines->Add("");
    form.Memo1->Lines->Add("third");
    // Each added line fires OnChange, the empty one too.
    EXPECT_EQ(count, 3);
    EXPECT_EQ(form.Memo1->Lines->Count(), 3);
    EXPECT_EQ(form.Memo1->Lines->Strings(2), "third");
    // Lines join with CRLF, with a CRLF after the last line.
    EXPECT_EQ(form.Memo1->Lines->Text(), "first\r\n\r\nthird\r\n");
    EXPECT_EQ(form.Memo1->Text(), "first\r\n\r\nthird\r\n");
    form.Memo1->Lines->Delete(0);
    form.Memo1->Lines->Insert(1, "second");
    // The list goes first, empty, third; then empty, third; then empty, second, third; then zero,
    // second, third.
    form.Memo1->Lines->SetStrings(0, "zero");
    EXPECT_EQ(form.Memo1->Lines->ToStringList(), QStringList({"zero", "second", "third"}));
    form.Memo1->Lines->Delete(2);
    EXPECT_EQ(form.Memo1->Lines->ToStringList(), QStringList({"zero", "second"}));
    form.Memo1->SetText("a\r\nb");
    EXPECT_EQ(form.Memo1->Lines->Count(), 2);
    form.Memo1->Lines->Add("c");
    // After text set without a final break, adding a line keeps the text without one.
    EXPECT_EQ(form.Memo1->Text(), "a\r\nb\r\nc");
    form.Memo1->Clear();
    EXPECT_EQ(form.Memo1->Lines->Count(), 0);
}

TEST_F(EventTest, ListIndexOutOfBoundsRaises) {
    form.ListBox1->Items->Add("only");
    EXPECT_THROW(form.ListBox1->Items->Strings(1), EStringListError);
    EXPECT_THROW(form.Memo1->Lines->Strings(0), EStringListError);
    EXPECT_THROW(form.ComboBox1->Items->Delete(-1), EStringListError);
    // IndexOf ignores case.
    EXPECT_EQ(form.ListBox1->Items->IndexOf("ONLY"), 0);
}

TEST_F(EventTest, StringListSplitsTextAtAnyLineBreak) {
    TStringList list;
    list.SetText("a\r\nb\nc\rd\r\n");
    EXPECT_EQ(list.ToStringList(), QStringList({"a", "b", "c", "d"}));
    // Any of CRLF, LF or CR ends a line, and Text joins them again with CRLF.
    EXPECT_EQ(list.Text(), "a\r\nb\r\nc\r\nd\r\n");
}

// A handler that keeps the window from answering (as a command waiting for the registrar does) stands for it
// here by sleeping: the clicks that queued up meanwhile are dropped when it returns, not replayed.
void BlockTheWindow() {
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
}

TEST_F(EventTest, ClicksQueuedWhileAClickedHandlerBlockedAreDropped) {
    form.Button1->OnClick = [&](TObject*) {
        // Only the first call posts clicks and blocks; the later calls are just counted.
        if (++count > 1) return;
        testsupport::PostClick(form.Button1);
        testsupport::PostClick(form.Button1);
        BlockTheWindow();
    };
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    QCoreApplication::processEvents();
    // The two clicks posted during the block are dropped when the events are processed, so the
    // count stays 1.
    EXPECT_EQ(count, 1);
    // The window answers again: the next click is a click.
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    // A new click after the window answers again runs the handler.
    EXPECT_EQ(count, 2);
}

// A handler that answered at once leaves later input alone, and so does code that calls Click() itself.
TEST_F(EventTest, InputAfterAQuickHandlerOrACodedClickIsKept) {
    form.Button1->OnClick = [&](TObject*) {
        if (++count == 1) testsupport::PostClick(form.Button1);
    };
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    QCoreApplication::processEvents();
    // The click posted by a handler that returned at once is kept, so the handler runs twice.
    EXPECT_EQ(count, 2);

    count = 0;
    form.Button1->OnClick = [&](TObject*) {
        if (++count > 1) return;
        testsupport::PostClick(form.Button1);
        BlockTheWindow();
    };
    form.Button1->Click();
    QCoreApplication::processEvents();
    // A blocking handler started by Click() from code does not drop the posted click, so it runs
    // once more.
    EXPECT_EQ(count, 2);
}

}  // namespace
