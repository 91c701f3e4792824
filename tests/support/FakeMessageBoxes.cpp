/*
 * Answers message boxes from a first-in, first-out script whose steps may also check the text,
 * exactly or by fragment, and records every box with the answer it got. A mismatched text still
 * uses up its step and returns its scripted result. An unscripted box fails the test and gets
 * DefaultAnswer.
 */
#include "support/FakeMessageBoxes.h"

#include <gtest/gtest.h>

// The checks favour the least committal button offered: Cancel, else No, else OK, and mrCancel
// when none of them is offered. For example, Yes|No|Cancel gives mrCancel and Yes|No gives mrNo.
int DefaultAnswer(TMsgDlgButtons buttons) {
    if (buttons & mbCancel) return mrCancel;
    if (buttons & mbNo) return mrNo;
    if (buttons & mbOK) return mrOk;
    return mrCancel;
}

void FakeMessageBoxes::Answer(int result) {
    script_.push_back({result, std::nullopt, false});
}

void FakeMessageBoxes::Expect(const QString& text, int result) {
    script_.push_back({result, text, false});
}

void FakeMessageBoxes::ExpectContaining(const QString& fragment, int result) {
    script_.push_back({result, fragment, true});
}

const ShownBox& FakeMessageBoxes::Last() const {
    static const ShownBox none;
    if (shown_.empty()) {
        ADD_FAILURE() << "no message box was shown";
        return none;
    }
    return shown_.back();
}

QStringList FakeMessageBoxes::Texts() const {
    QStringList texts;
    for (const ShownBox& box : shown_)
        texts.append(box.Text);
    return texts;
}

void FakeMessageBoxes::Clear() {
    script_.clear();
    shown_.clear();
}

int FakeMessageBoxes::Show(const TMessageBoxRequest& request) {
    // The default answer is filled in first and is replaced only when a scripted step exists.
    ShownBox box{request.Title, request.Text, request.Buttons, request.Type, DefaultAnswer(request.Buttons)};
    if (script_.empty()) {
        ADD_FAILURE() << "unexpected message box \"" << request.Title.toStdString() << "\": \""
                      << request.Text.toStdString() << "\"";
    } else {
        const Step step = script_.front();
        script_.pop_front();
        box.Answer = step.Result;
        if (step.Text) {
            const bool matches = step.Containing ? request.Text.contains(*step.Text) : request.Text == *step.Text;
            if (!matches)
                ADD_FAILURE() << "message box \"" << request.Text.toStdString() << "\" where "
                              << (step.Containing ? "a text containing \"" : "\"") << step.Text->toStdString()
                              << "\" was expected";
        }
    }
    shown_.push_back(box);
    return box.Answer;
}
