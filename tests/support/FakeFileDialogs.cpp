/*
 * Answers each file dialog from a first-in, first-out script of confirmations and cancellations,
 * and records every request, unscripted ones included, so Count and Last see them.
 */
#include "support/FakeFileDialogs.h"

#include <gtest/gtest.h>

void FakeFileDialogs::Choose(const QString& path) {
    script_.push_back({true, path});
}

void FakeFileDialogs::Cancel() {
    script_.push_back({false, QString()});
}

const TFileDialogRequest& FakeFileDialogs::Last() const {
    // After the failure, a shared empty request is returned, so callers still get a valid
    // reference.
    static const TFileDialogRequest none;
    if (requests_.empty()) {
        ADD_FAILURE() << "no file dialog was shown";
        return none;
    }
    return requests_.back();
}

void FakeFileDialogs::Clear() {
    script_.clear();
    requests_.clear();
}

std::optional<QString> FakeFileDialogs::Show(const TFileDialogRequest& request) {
    requests_.push_back(request);
    if (script_.empty()) {
        ADD_FAILURE() << "unexpected file dialog \"" << request.Title.toStdString() << "\"";
        return std::nullopt;
    }
    const Step step = script_.front();
    script_.pop_front();
    if (!step.Confirmed) return std::nullopt;
    return step.Path;
}
