/*
 * Replaces the modal loop with a script. A Return step skips showing the form. A Then step, or the
 * default when nothing is queued, shows the form, runs the action and closes it.
 */
#include "support/FakeModals.h"

#include <algorithm>

void FakeModals::Then(std::function<void(TForm&)> action) {
    script_.push_back({std::move(action), true, mrNone});
}

void FakeModals::Return(int result) {
    script_.push_back({nullptr, false, result});
}

bool FakeModals::WasShown(const TForm* form) const {
    return std::find(shown_.begin(), shown_.end(), form) != shown_.end();
}

void FakeModals::Clear() {
    script_.clear();
    shown_.clear();
}

int FakeModals::Show(TForm& form) {
    // The form is recorded before the script is read, so WasShown is true for Return steps too.
    shown_.push_back(&form);
    Step step;
    if (!script_.empty()) {
        step = std::move(script_.front());
        script_.pop_front();
    }
    if (!step.ShowForm) return step.Result;
    form.Show();
    // The action is skipped when showing the form already closed it.
    if (step.Action && form.isVisible()) step.Action(form);
    if (form.isVisible()) {
        // What the modal loop does when control comes back to it.
        if (form.ModalResult() == mrNone) form.Close();
        form.App().EndModal(form);
        if (form.isVisible()) form.Hide();
    }
    return form.ModalResult();
}
