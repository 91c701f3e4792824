/*
 * Checks what happens when an exception leaves an event handler. The exception is shown in an
 * error box whose title is the application title, and the program then goes on handling events.
 * Each test sets handlers on a TTestForm, scripts the expected box text with boxes.Expect, and
 * then triggers the event. The cases are a value that is not a std::exception, Cyrillic text, a
 * click raised inside another handler, an OnChange raised by SetText, OnActivate, and a handler in
 * a modal form.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "TestForms.h"
#include "support/GuiTest.h"
#include "ui/Dialogs.h"

namespace {

class ExceptionTest : public GuiTest {
protected:
    TTestForm form{*Application};
    // GuiTest::SetUp runs first. The title is then set before the form is shown, because every
    // error box takes its title from the application, as the first test checks.
    void SetUp() override {
        GuiTest::SetUp();
        Application->SetTitle("Kastor");
        form.Show();
    }
};

TEST_F(ExceptionTest, ExceptionEscapingAHandlerIsShownAndTheProgramGoesOn) {
    form.Button1->OnClick = [](TObject*) { throw std::runtime_error("'12a' is not a valid integer value"); };
    // The box is scripted before the click because it is shown inside Click itself.
    boxes.Expect("'12a' is not a valid integer value");
    form.Button1->Click();
    EXPECT_EQ(boxes.Last().Title, "Kastor");
    EXPECT_EQ(boxes.Last().Type, mtError);

    bool secondRan = false;
    form.Button2->OnClick = [&](TObject*) { secondRan = true; };
    form.Button2->Click();
    EXPECT_TRUE(secondRan);
    // The count is still one, so the handler that ran normally showed no box.
    EXPECT_EQ(boxes.Count(), 1);
}

TEST_F(ExceptionTest, ExceptionNotDerivedFromStdExceptionShowsAnEmptyMessage) {
    // An int is not a std::exception and has no message, so the box text is empty.
    form.Button1->OnClick = [](TObject*) { throw 42; };
    boxes.Expect("");
    form.Button1->Click();
}

TEST_F(ExceptionTest, CyrillicMessageArrivesIntact) {
    form.Button1->OnClick = [](TObject*) { throw EInvalidOperation("Ошибка чтения"); };
    boxes.Expect("Ошибка чтения");
    form.Button1->Click();
}

// The inner Click does not catch the exception. It leaves the outer handler as well, so restRan
// stays false and only the box "inner" appears.
TEST_F(ExceptionTest, ExceptionInAClickRunByAnotherHandlerEndsThatHandlerToo) {
    bool restRan = false;
    form.Button2->OnClick = [](TObject*) { throw std::runtime_error("inner"); };
    form.Button1->OnClick = [&](TObject*) {
        form.Button2->Click();
        restRan = true;
    };
    boxes.Expect("inner");
    form.Button1->Click();
    EXPECT_FALSE(restRan);
}

// Unlike a nested Click, an exception from OnChange is handled inside SetText, so the outer
// handler goes on to set restRan.
TEST_F(ExceptionTest, ExceptionInAnEditsOnChangeDoesNotEndTheHandlerThatSetTheText) {
    bool restRan = false;
    form.Edit1->OnChange = [](TObject*) { throw std::runtime_error("change"); };
    form.Button1->OnClick = [&](TObject*) {
        form.Edit1->SetText("x");
        restRan = true;
    };
    boxes.Expect("change");
    form.Button1->Click();
    EXPECT_TRUE(restRan);
}

// Show still completes, and the form is visible, even though OnActivate threw.
TEST_F(ExceptionTest, ExceptionInOnActivateIsShownAndTheFormIsStillShown) {
    TTestForm other(*Application);
    other.OnActivate = [](TObject*) { throw std::runtime_error("activate"); };
    boxes.Expect("activate");
    other.Show();
    EXPECT_TRUE(other.Visible());
}

TEST_F(ExceptionTest, ExceptionInAModalFormsHandlerLeavesItOpenUntilClosed) {
    TTestForm dialog(*Application);
    dialog.Button1->OnClick = [](TObject*) { throw std::runtime_error("in dialog"); };
    // The scripted step runs while ShowModal is still open. The failing click must leave the
    // dialog visible, and it is hidden only once ShowModal has returned.
    modals.Then([&](TForm&) {
        dialog.Button1->Click();
        EXPECT_TRUE(dialog.Visible());
    });
    boxes.Expect("in dialog");
    form.Button1->OnClick = [&](TObject*) { dialog.ShowModal(); };
    form.Button1->Click();
    EXPECT_FALSE(dialog.Visible());
}

}  // namespace
