#pragma once
#include <deque>
#include <functional>
#include <vector>

#include "ui/TForm.h"

// Stands in for the modal loop of ShowModal, without any event loop. It records each form shown modally.
// By default it shows the form (OnShow, OnActivate), runs the scripted action on it if any, then closes it
// as a modal loop would (its modal result, or Close's mrCancel; OnCloseQuery and OnClose) and returns the
// modal result. The opener's OnActivate follows, fired by TApplication.
class FakeModals {
public:
    // The next modal form runs this while it is shown (e.g. fills an edit and clicks its OK button).
    void Then(std::function<void(TForm&)> action);
    // The next modal form is not shown at all; ShowModal returns result.
    void Return(int result);

    const std::vector<TForm*>& Shown() const { return shown_; }
    int Count() const { return static_cast<int>(shown_.size()); }
    TForm* Last() const { return shown_.empty() ? nullptr : shown_.back(); }
    bool WasShown(const TForm* form) const;
    int Pending() const { return static_cast<int>(script_.size()); }
    void Clear();

    // The hook.
    int Show(TForm& form);

private:
    struct Step {
        std::function<void(TForm&)> Action;
        bool ShowForm = true;
        int Result = mrNone;
    };
    std::deque<Step> script_;
    std::vector<TForm*> shown_;
};
