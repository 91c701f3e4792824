/*
 * Checks the form life cycle: Show and ShowModal, how often OnActivate fires, and the ways a form
 * can be closed. The fixture's modals object drives each modal show: Then queues a callback that
 * runs while the next form is shown modally, taken one per ShowModal in order, and Return gives a
 * result without showing the form. The boxes object expects each message box text in turn.
 * ScopedApplication puts a second TApplication in place for the CreateForm tests and puts the
 * saved global pointer back at the end.
 */
#include <gtest/gtest.h>

#include "TestForms.h"
#include "support/GuiTest.h"
#include "ui/Dialogs.h"

namespace {

// Two forms under the program's application, with activation counters hooked up after the base
// SetUp has run.
class ActivationTest : public GuiTest {
protected:
    TTestForm opener{*Application, QStringLiteral("Opener")};
    TTestForm dialog{*Application, QStringLiteral("Dialog")};
    int openerActivations = 0;
    int dialogActivations = 0;

    void SetUp() override {
        GuiTest::SetUp();
        opener.OnActivate = [this](TObject*) { ++openerActivations; };
        dialog.OnActivate = [this](TObject*) { ++dialogActivations; };
    }
};

TEST_F(ActivationTest, ShowingAFormFiresOnShowThenOnActivateOnce) {
    QStringList order;
    opener.OnShow = [&](TObject*) { order << "show"; };
    // This replaces the counting handler from SetUp, so only the order list records the
    // activation.
    opener.OnActivate = [&](TObject*) { order << "activate"; };
    opener.Show();
    opener.Show();  // already the active form
    EXPECT_EQ(order, QStringList({"show", "activate"}));
    EXPECT_TRUE(opener.Visible());
    EXPECT_TRUE(opener.Active());
}

TEST_F(ActivationTest, ModalFormClosingActivatesItsOpenerAgain) {
    opener.Show();
    ASSERT_EQ(openerActivations, 1);
    opener.Button1->OnClick = [this](TObject*) { dialog.ShowModal(); };
    opener.Button1->Click();
    EXPECT_EQ(modals.Shown(), std::vector<TForm*>{&dialog});
    EXPECT_EQ(dialogActivations, 1);
    // The opener counts twice: once when shown, and again when the modal dialog closed.
    EXPECT_EQ(openerActivations, 2);
    EXPECT_FALSE(dialog.Visible());
    EXPECT_TRUE(opener.Active());
}

TEST_F(ActivationTest, MessageBoxDoesNotFireOnActivate) {
    opener.Show();
    opener.Button1->OnClick = [](TObject*) { ShowMessage("Успешно!"); };
    boxes.Expect("Успешно!");
    opener.Button1->Click();
    // Returning from a message box does not count as a new activation of the opener.
    EXPECT_EQ(openerActivations, 1);
}

TEST_F(ActivationTest, ModalResultOfTheButtonEndsTheModalShow) {
    dialog.Button2->SetModalResult(mrOk);
    modals.Then([this](TForm&) {
        EXPECT_TRUE(dialog.Visible());
        EXPECT_TRUE(dialog.Modal());
        // The button's modal result ends the modal show from inside the queued callback, and
        // ShowModal returns mrOk.
        dialog.Button2->Click();
    });
    opener.Show();
    EXPECT_EQ(dialog.ShowModal(), mrOk);
    EXPECT_FALSE(dialog.Visible());
    EXPECT_FALSE(dialog.Modal());
}

TEST_F(ActivationTest, ClosingAModalFormGivesCancelAndRunsOnClose) {
    int closes = 0;
    dialog.OnClose = [&](TObject*, TCloseAction&) { ++closes; };
    modals.Then([this](TForm&) { dialog.Close(); });
    // Closing a modal form without a modal result gives mrCancel.
    EXPECT_EQ(dialog.ShowModal(), mrCancel);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(dialog.Visible());
}

TEST_F(ActivationTest, HidingAModalFormEndsItWithCancel) {
    modals.Then([this](TForm&) { dialog.Hide(); });
    EXPECT_EQ(dialog.ShowModal(), mrCancel);
}

TEST_F(ActivationTest, FormKeepsItsValuesWhileHidden) {
    modals.Then([this](TForm&) { dialog.Edit1->SetText("42"); });
    dialog.ShowModal();
    EXPECT_EQ(dialog.Edit1->Text(), "42");
    // The second show keeps the text typed during the first, as the form was only hidden.
    dialog.ShowModal();
    EXPECT_EQ(dialog.Edit1->Text(), "42");
}

TEST_F(ActivationTest, ScriptedReturnSkipsShowingButStillActivatesTheOpener) {
    opener.Show();
    modals.Return(mrYes);
    EXPECT_EQ(dialog.ShowModal(), mrYes);
    // With a scripted result the dialog is never activated, but the opener is activated again as
    // after a real modal show.
    EXPECT_EQ(dialogActivations, 0);
    EXPECT_EQ(openerActivations, 2);
    EXPECT_TRUE(modals.WasShown(&dialog));
}

TEST_F(ActivationTest, NestedModalFormsActivateTheirOwnOpeners) {
    TTestForm inner(*Application, QStringLiteral("Inner"));
    opener.Show();
    modals.Then([&](TForm&) { inner.ShowModal(); });
    // The second queued callback belongs to the inner form; it does nothing, so the inner show
    // ends at once.
    modals.Then([](TForm&) {});
    dialog.ShowModal();
    EXPECT_EQ(modals.Shown(), (std::vector<TForm*>{&dialog, &inner}));
    EXPECT_EQ(dialogActivations, 2);  // shown, then again when inner closed
    EXPECT_EQ(openerActivations, 2);
}

TEST_F(ActivationTest, ShowModalOfAVisibleFormIsRefusedWithAMessage) {
    dialog.Show();
    opener.Button1->OnClick = [this](TObject*) { dialog.ShowModal(); };
    boxes.Expect("Cannot make a visible window modal");
    opener.Button1->Click();
    // The refused call records no modal show.
    EXPECT_TRUE(modals.Shown().empty());
}

TEST_F(ActivationTest, CloseQueryCanKeepAFormOpen) {
    opener.Show();
    dialog.Show();
    bool allow = false;
    dialog.OnCloseQuery = [&](TObject*, bool& canClose) { canClose = allow; };
    dialog.Close();
    // OnCloseQuery answered false, so the form stays visible; once the same flag is true, the next
    // Close hides it.
    EXPECT_TRUE(dialog.Visible());
    allow = true;
    dialog.Close();
    EXPECT_FALSE(dialog.Visible());
}

TEST_F(ActivationTest, OnCloseWithNoneKeepsAFormOpen) {
    dialog.Show();
    dialog.OnClose = [](TObject*, TCloseAction& action) { action = caNone; };
    dialog.Close();
    EXPECT_TRUE(dialog.Visible());
}

TEST_F(ActivationTest, TitleBarCloseGoesThroughClose) {
    dialog.Show();
    int closes = 0;
    dialog.OnClose = [&](TObject*, TCloseAction&) { ++closes; };
    // Lowercase close() is the Qt close, as the title bar's close box sends it, and it still runs
    // OnClose.
    dialog.close();
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(dialog.Visible());
}

// Long work inside a modal form's handler: the form stays shown until the handler returns, so the work learns
// of a close from CloseRequested, whichever way the engineer closed the form.
TEST_F(ActivationTest, ModalFormSeesACloseRequestWhileItsHandlerRuns) {
    struct Way {
        const char* name;
        std::function<void(TForm&)> close;
        bool staysShown;  // until the handler returns to the modal loop
    };
    const std::vector<Way> ways = {
        {"Close()", [](TForm& form) { form.Close(); }, true},
        {"close box", [](TForm& form) { form.close(); }, true},
        {"modal result", [](TForm& form) { form.SetModalResult(mrOk); }, true},
        {"Hide()", [](TForm& form) { form.Hide(); }, false},
    };
    // Each way runs the same handler: it closes the dialog at step 2, so steps 0, 1 and 2 run and
    // CloseRequested stops the loop before step 3.
    for (const auto& [name, close, staysShown] : ways) {
        SCOPED_TRACE(name);
        int stepsRun = 0;
        bool visibleWhenStopped = false;
        dialog.Button1->OnClick = [&](TObject*) {
            for (int step = 0; step < 10 && !dialog.CloseRequested(); ++step) {
                ++stepsRun;
                if (step == 2) close(dialog);
            }
            visibleWhenStopped = dialog.Visible();
        };
        // The cast reaches Button1, so the handler runs while the dialog is modal.
        modals.Then([](TForm& form) { static_cast<TTestForm&>(form).Button1->Click(); });
        dialog.ShowModal();
        EXPECT_EQ(stepsRun, 3);
        EXPECT_FALSE(dialog.Visible());
        // Only Hide() makes the form invisible before the handler returns; the other ways leave it
        // shown until the modal loop takes over.
        EXPECT_EQ(visibleWhenStopped, staysShown);
    }
}

TEST_F(ActivationTest, RefusedCloseIsNoCloseRequestAndShowingClearsIt) {
    bool allow = false;
    dialog.OnCloseQuery = [&](TObject*, bool& canClose) { canClose = allow; };
    bool requested = true;
    modals.Then([&](TForm& form) {
        form.close();
        // A close that OnCloseQuery refused does not set CloseRequested.
        requested = form.CloseRequested();
        allow = true;
    });
    dialog.ShowModal();
    EXPECT_FALSE(requested);
    // Once allow is true the show ends as a close, and the request stays set after ShowModal
    // returns, until the next modal show clears it.
    EXPECT_TRUE(dialog.CloseRequested());
    modals.Then([&](TForm& form) { requested = form.CloseRequested(); });
    dialog.ShowModal();
    EXPECT_FALSE(requested);
}

// A second application object owns the forms of one test, so that the forms of the program are not touched.
class ScopedApplication {
public:
    ScopedApplication() : saved_(Application) {
        app_ = std::make_unique<TApplication>();
        app_->SetHooks(saved_->Hooks());
    }
    // The second application is destroyed first, with its forms, and only then is the saved global
    // pointer put back.
    ~ScopedApplication() {
        app_.reset();
        Application = saved_;
    }
    TApplication& operator*() { return *app_; }

private:
    TApplication* saved_;
    std::unique_ptr<TApplication> app_;
};

// CreateForm fills these pointers, and they are null again once their forms are destroyed.
TTestForm* FormA = nullptr;
TTestForm* FormB = nullptr;

class TCreatedForm : public TForm {
public:
    static inline TCreatedForm* Instance = nullptr;
    static inline TCreatedForm* SeenAtCreate = nullptr;
    explicit TCreatedForm(TApplication& app) : TForm(app) {
        // OnCreate records what Instance holds at that moment, so the test shows whether
        // CreateForm set the pointer before OnCreate ran.
        OnCreate = [](TObject*) { SeenAtCreate = Instance; };
    }
};

TEST_F(ActivationTest, OnCreateRunsOnceTheGlobalPointerIsSet) {
    ScopedApplication app;
    (*app).CreateForm(TCreatedForm::Instance);
    EXPECT_NE(TCreatedForm::SeenAtCreate, nullptr);
    EXPECT_EQ(TCreatedForm::SeenAtCreate, TCreatedForm::Instance);
}

TEST_F(ActivationTest, CreateFormKeepsTheOrderAndTheFirstFormIsTheMainForm) {
    QStringList events;
    {
        ScopedApplication app;
        (*app).CreateForm(FormA);
        FormA->OnDestroy = [&](TObject*) { events << "destroy A"; };
        (*app).CreateForm(FormB);
        FormB->OnDestroy = [&](TObject*) { events << "destroy B"; };
        EXPECT_EQ((*app).MainForm(), FormA);
        EXPECT_EQ((*app).FormCount(), 2);
        EXPECT_EQ((*app).Forms(1), FormB);
    }
    // Forms are destroyed in the reverse order of creation when the scoped application ends.
    EXPECT_EQ(events, QStringList({"destroy B", "destroy A"}));
    EXPECT_EQ(FormA, nullptr);
    EXPECT_EQ(FormB, nullptr);
}

TEST_F(ActivationTest, ClosingTheMainFormTerminatesTheRun) {
    ScopedApplication app;
    (*app).CreateForm(FormA);
    FormA->Show();
    EXPECT_FALSE((*app).Terminated());
    FormA->Close();
    // Closing the first created form, the main form, ends the application's run.
    EXPECT_TRUE((*app).Terminated());
    EXPECT_FALSE(FormA->Visible());
}

}  // namespace
