// Passwords the design shows as stars stay masked while they are typed; the other secrets show only then.
#include <QTest>

#include "fiscal/Unit19.h"
#include "support/ConnectedTest.h"
#include "utilities/Unit13.h"
#include "utilities/Unit38.h"

namespace {

using PasswordMaskTest = ConnectedTest;

TEST_F(PasswordMaskTest, TheNewTaxInspectorPasswordAndItsRepeatShowOnlyStarsWhileTyped) {
    QString shownWhileTyped[2];
    QString typed[2];
    modals.Then([&](TForm&) {
        TEdit* edits[2] = {Form19->Edit1, Form19->Edit2};
        for (int i = 0; i < 2; ++i) {
            edits[i]->setFocus();
            QTest::keyClicks(edits[i], "123456");
            shownWhileTyped[i] = edits[i]->displayText();
            typed[i] = edits[i]->Text();
        }
    });
    Form19->ShowModal();
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(typed[i], "123456");
        EXPECT_EQ(shownWhileTyped[i].size(), 6);
        EXPECT_FALSE(shownWhileTyped[i].contains(QRegularExpression("[0-9]"))) << shownWhileTyped[i].toStdString();
    }
}

TEST_F(PasswordMaskTest, EveryPasswordShownAsStarsIsAlwaysMasked) {
    for (TEdit* edit : {Form19->Edit1, Form19->Edit2, Form38->Edit2, Form38->Edit3, Form38->Edit4, Form13->Edit4})
        EXPECT_EQ(edit->echoMode(), QLineEdit::Password)
            << edit->window()->objectName().toStdString() << " " << edit->objectName().toStdString();
    // The other secrets show while they are edited, as before.
    for (TEdit* edit : {Form19->Edit3, Form13->Edit5})
        EXPECT_EQ(edit->echoMode(), QLineEdit::PasswordEchoOnEdit) << edit->objectName().toStdString();
}

}  // namespace
