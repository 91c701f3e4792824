// A run whose whole parameter text cannot go out: nothing reaches the registrar, the window says why, and no
// earlier reply passes for the answer of a command that was never sent.
#include <QString>
#include <functional>
#include <vector>

#include "app/Unit1.h"
#include "device/DeviceApi.h"
#include "device/Settings.h"
#include "fiscal/Unit22.h"
#include "fiscal/Unit36.h"
#include "fiscal/Unit37.h"
#include "sales/Unit23.h"
#include "sales/Unit25.h"
#include "sales/Unit8.h"
#include "sales/Unit9.h"
#include "state/Unit2.h"
#include "support/ConnectedTest.h"

namespace {

// One window whose parameter text would exceed 219 bytes. Prepare fills its fields, Run drives it
// through modal handlers, Box is the single expected box, and SuccessText and CodeField are
// checked only when set.
struct OverLongCase {
    const char* Name;
    std::function<void()> Prepare;
    std::function<void(FakeModals&)> Run;  // opens the window as the menu does and clicks
    QString Box;
    QString SuccessText;                 // must not be shown
    std::function<QString()> CodeField;  // the window's error-code field, when it has one
};

// The refusal for the whole parameter text, with no field named. The Z report case prefixes it
// with the window title.
const QString TooLongBox = QStringLiteral("Команда не отправлена: текст параметров длиннее 219 байт.");

// The refusal for one control whose text alone is over the limit. It names the control as the
// window labels it.
QString Refusal(const QString& control) {
    return QStringLiteral("Поле \"%1\": длина больше 219 байт.\nКоманда не отправлена.").arg(control);
}

// 1e300 parses as a number, but its two-decimal text runs to hundreds of digits, so only the
// length check can stop it. Edit2 is set to "old" so that a reply written there would show.
void CashIn(const char* protocol) {
    Form2->ProtocolVersion = QString::fromLatin1(protocol);
    Form2->AccessLevel = QStringLiteral("medium");
    Form9->Edit5->SetText(QStringLiteral("482917"));
    Form9->Edit1->SetText(QStringLiteral("1e300"));  // a number, whose "%-#.2f" text has 300 digits
    Form9->Edit3->SetText(QStringLiteral("1"));
    Form9->Edit2->SetText(QStringLiteral("old"));
}

// The handler must be queued before ShowModal, because ShowModal runs the handler from inside its
// loop and returns only after the click closes or settles the window.
void ClickIn(FakeModals& modals, TForm* form, TButton* button) {
    modals.Then([button](TForm&) { button->Click(); });
    form->ShowModal();
}

// Built once on first call; ValuesIn copies from it when the suite is instantiated.
const std::vector<OverLongCase>& Cases() {
    static const std::vector<OverLongCase> cases = {
        {"CashInOfThreeCommands", [] { CashIn("3.01"); }, [](FakeModals& m) { ClickIn(m, Form9, Form9->Button3); },
         Refusal(QStringLiteral("Сумма")), QStringLiteral("Служебный внос денег - Успешно!"),
         [] { return Form9->Edit2->Text(); }},
        {"CashInOfOneCommand", [] { CashIn("2.02"); }, [](FakeModals& m) { ClickIn(m, Form9, Form9->Button3); },
         Refusal(QStringLiteral("Сумма")), QStringLiteral("Служебный внос денег - Успешно!"),
         [] { return Form9->Edit2->Text(); }},
        {"ZReportWithALongPassword",
         [] {
             // 217 characters of password alone; the box then reports the whole text rather than a
             // field. Edit3 starts as "old" so any copied reply code would show.
             Form23->Edit1->SetText(QString(217, QLatin1Char('1')));
             Form23->Edit3->SetText(QStringLiteral("old"));
         },
         [](FakeModals& m) { ClickIn(m, Form23, Form23->Button3); },
         QStringLiteral("Печать дневных отчетов:\n  ") + TooLongBox, QString(), [] { return Form23->Edit3->Text(); }},
        {"NonFiscalLineWithALongPassword",
         [] {
             // A 190-character password plus one comment line: the refusal names the line, not the
             // password.
             Form8->Edit1->SetText(QString(190, QLatin1Char('1')));
             Form8->Memo1->Lines->Assign({QStringLiteral("Строка комментария на тридцать")});
         },
         [](FakeModals& m) { ClickIn(m, Form8, Form8->Button2); }, Refusal(QStringLiteral("Строка 1")), QString(),
         nullptr},
        {"PeriodicReportWithALongPassword",
         [] {
             // A 205-character password with date mode chosen; the refusal names the password
             // field.
             Form25->Edit3->SetText(QString(205, QLatin1Char('1')));
             Form25->RadioGroup1->SetItemIndex(0);  // by date: two DDMMYY fields
             Form25->RadioGroup2->SetItemIndex(0);
         },
         [](FakeModals& m) { ClickIn(m, Form25, Form25->Button2); }, Refusal(QStringLiteral("Пароль")), QString(),
         [] { return Form25->Edit8->Text(); }},
        {"TaxGroupWithALongName",
         [] {
             // Three tax groups and a model name are set before Form37 opens.
             Form1->TaxGroupCount = 3;
             Form1->DeviceModelName = QStringLiteral("FAKE-01");
         },
         [](FakeModals& m) {
             // Runs when Form37 shows. It writes a 215-character name into cell (4,2) and queues
             // the next handler for the window Button5 opens. That handler sets Form22's boxes and
             // clicks Button1, so the refusal comes from inside the second modal window.
             m.Then([&m](TForm&) {
                 Form37->StringGrid1->SetCells(4, 2, QString(215, QChar(u'Н')));
                 m.Then([](TForm&) {
                     Form22->CheckBox2->SetChecked(false);
                     Form22->CheckBox3->SetChecked(false);
                     Form22->CheckBox4->SetChecked(true);
                     Form22->Button1->Click();
                 });
                 Form37->Button5->Click();
             });
             Form37->ShowModal();
         },
         Refusal(QStringLiteral("Наименование (Налог Б)")), QString(), nullptr},
    };
    return cases;
}

// Parameterised over the cases; each instance gets a fresh connected fixture.
class OverLongText : public ConnectedTest, public testing::WithParamInterface<OverLongCase> {};

// Prints the case name in failure messages in place of raw bytes.
void PrintTo(const OverLongCase& c, std::ostream* out) {
    *out << c.Name;
}

TEST_P(OverLongText, SendsNothingAndSaysWhyWithoutAnEarlierReplyStandingIn) {
    const OverLongCase& c = GetParam();
    // An earlier command succeeded: its "0000" must not stand in for the refused one.
    int error = -1;
    // A real diagnostic request first, so LastReply holds a successful "0000" that a refused run
    // must not report as its own.
    Form2->LastReply = GetDiagnosticInfo(DefaultPassword(), error);
    ASSERT_EQ(ErrorCodeOf(Form2->LastReply), QStringLiteral("0000"));
    // Forgets the diagnostic request, so Sent() afterwards holds only what the refused run sent.
    fake->ClearRecord();

    c.Prepare();
    boxes.Expect(c.Box);
    c.Run(modals);

    EXPECT_TRUE(Sent().empty()) << "a command of a refused run went out";
    // Exactly one box: the refusal, with no success or timeout box after it.
    EXPECT_EQ(boxes.Count(), 1);
    if (!c.SuccessText.isEmpty()) {
        EXPECT_FALSE(boxes.Texts().contains(c.SuccessText));
    }
    // CodeField is null for windows without a code field.
    if (c.CodeField) {
        EXPECT_NE(c.CodeField(), QStringLiteral("0000"));
    }
    // Form36 must never be shown during a refused run.
    EXPECT_FALSE(modals.WasShown(Form36));
    // Every queued modal handler was used, so each planned window actually opened.
    EXPECT_EQ(modals.Pending(), 0);
}

// Each test is named after its case's Name.
INSTANTIATE_TEST_SUITE_P(Windows, OverLongText, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<OverLongCase>& info) { return std::string(info.param.Name); });

}  // namespace
