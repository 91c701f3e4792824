#pragma once
#include <QString>
#include <deque>
#include <optional>
#include <vector>

#include "ui/TApplication.h"

// Stands in for the file dialogs: answers from a script and records each request. A dialog with no scripted
// answer fails the test at once and is cancelled.
class FakeFileDialogs {
public:
    void Choose(const QString& path);  // the next dialog is confirmed with this path
    void Cancel();                     // the next dialog is cancelled

    const std::vector<TFileDialogRequest>& Requests() const { return requests_; }
    int Count() const { return static_cast<int>(requests_.size()); }
    const TFileDialogRequest& Last() const;
    int Pending() const { return static_cast<int>(script_.size()); }
    void Clear();

    // The hook.
    std::optional<QString> Show(const TFileDialogRequest& request);

private:
    struct Step {
        bool Confirmed = false;
        QString Path;
    };
    std::deque<Step> script_;
    std::vector<TFileDialogRequest> requests_;
};
