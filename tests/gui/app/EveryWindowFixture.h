#pragma once
#include <functional>

#include "app/Unit1.h"
#include "network/Unit56.h"
#include "support/ConnectedTest.h"
#include "ui/TForm.h"

// Fixture of the checks over every window: each is shown in turn, connected to the fake registrar, with what it
// fills in when shown (headings, values read from the registrar); whatever it asks on the way gets the default
// answer. What a window loads once per run is as before afterwards, so later tests see a fresh run.
class EveryWindowTest : public ConnectedTest {
protected:
    void TearDown() override {
        TForm56::NetworkViewLoaded = networkViewLoaded_;
        ConnectedTest::TearDown();
    }

    void ForEveryWindow(const std::function<void(TForm&)>& check) {
        Application->SetHooks(testsupport::QuietHooks());
        for (int i = 0; i < Application->FormCount(); ++i) {
            TForm* form = Application->Forms(i);
            form->Show();
            check(*form);
            if (form != Form1) form->Hide();
        }
    }

private:
    bool networkViewLoaded_ = TForm56::NetworkViewLoaded;
};
