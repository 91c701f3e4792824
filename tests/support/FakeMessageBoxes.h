#pragma once
#include <QString>
#include <QStringList>
#include <deque>
#include <optional>
#include <vector>

#include "ui/TApplication.h"

// One message box the program showed.
struct ShownBox {
    QString Title;
    QString Text;
    TMsgDlgButtons Buttons = mbOK;
    TMsgDlgType Type = mtCustom;
    int Answer = mrNone;
};

// Stands in for every message box: answers from a script and records each box. A box with no scripted answer
// fails the test at once (ADD_FAILURE) and gets a safe default answer (Cancel, else No, else OK).
class FakeMessageBoxes {
public:
    // Scripts the next box: answered with result, whatever it says.
    void Answer(int result = mrOk);
    // Scripts the next box: it must show exactly this text (the test fails otherwise) and gets result.
    void Expect(const QString& text, int result = mrOk);
    // Scripts the next box: its text must contain the fragment.
    void ExpectContaining(const QString& fragment, int result = mrOk);

    const std::vector<ShownBox>& Shown() const { return shown_; }
    int Count() const { return static_cast<int>(shown_.size()); }
    bool Empty() const { return shown_.empty(); }
    // The last box shown (a failure and an empty box when none was).
    const ShownBox& Last() const;
    QStringList Texts() const;
    // Scripted answers not used yet.
    int Pending() const { return static_cast<int>(script_.size()); }
    void Clear();

    // The hook.
    int Show(const TMessageBoxRequest& request);

private:
    struct Step {
        int Result = mrOk;
        std::optional<QString> Text;
        bool Containing = false;
    };
    std::deque<Step> script_;
    std::vector<ShownBox> shown_;
};

// The answer an unexpected box gets.
int DefaultAnswer(TMsgDlgButtons buttons);
