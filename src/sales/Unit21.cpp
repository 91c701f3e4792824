/*
 * Drives the receipt window. Each button builds one registrar command from the typed fields, sends
 * it, stores the reply in Form2's LastReply, shows its error code in Edit7 and reports the
 * outcome. Most buttons go through StandardOutcome, which treats a call refused before sending
 * (negative error) apart from a sent one. Sales take their article from the list Form20 holds;
 * that list is loaded on the first activation after showing when no file is named. Card payment
 * either sends an identifier the user typed, or first runs the terminal dialogue and then prints
 * slip lines around the payment command.
 */
#include "sales/Unit21.h"

#include <utility>

#include "device/DeviceApi.h"
#include "device/DeviceReply.h"
#include "device/Exchange.h"
#include "device/Frame.h"
#include "device/Settings.h"
#include "platform/Cp1251.h"
#include "platform/Numbers.h"
#include "sales/ArticleFile.h"
#include "sales/CardTerminalExchange.h"
#include "sales/Unit20.h"
#include "state/ReplyJudge.h"
#include "state/Unit2.h"
#include "state/Unit5.h"
#include "state/WindowChecks.h"
#include "ui/Dialogs.h"
#include "utilities/Unit34.h"

#include <QScopedValueRollback>

TForm21* Form21 = nullptr;

namespace {

// These command numbers go out through SendCommand with a parameter text built in this file.
constexpr int ArticleCommand = 0x24;
constexpr int BarcodeCommand = 0x71;
constexpr int CardPaymentCommand = 0x78;
// Only this many characters of a typed identifier are kept, and the rest of Edit13 is dropped
// before checking.
constexpr int TransactionIdBytes = 20;
// This message covers both an unreadable type or amount and an amount the terminal cannot charge
// exactly.
const QString PaymentTypeFault = QStringLiteral("Ошибочный тип оплаты");
const QString CardFailure = QStringLiteral("Ошибка оплаты банковской картой!");
const QString PasswordControl = QStringLiteral("Пароль");
const QString DiscountTimeout = QStringLiteral("Таймаут устройства! Ошибка надбавки-скидки!");
const QString DiscountError = QStringLiteral("Ошибка надбавки-скидки");
const QString AnnulTimeout = QStringLiteral("Таймаут устройства! Ошибка аннулирования!");
const QString AnnulError = QStringLiteral("Ошибка аннулирования");

// The byte that stands for ';' inside a barcode text (code page 1251 A0h), which the field cannot carry.
constexpr QChar BarcodeSeparatorStandIn(0x00A0);

// A terminal's text for a slip line: no ';' (it would end the 61h field) and no control bytes.
QByteArray SlipText(const QByteArray& text) {
    // The test is on the unsigned byte, so code page 1251 letters (80h and up) pass. For example,
    // "VISA;\r" gives "VISA".
    QByteArray clean;
    for (const char c : text)
        if (c != ';' && static_cast<unsigned char>(c) >= 0x20) clean.append(c);
    return clean;
}

}  // namespace

// Button16, the status-byte view, starts disabled; the first command that actually goes out
// enables it.
TForm21::TForm21(TApplication& app) : TForm(app) {
    setupUi(this);
    // Blanks that hold the sum's place until the first total (a form file keeps no text of blanks alone).
    Label5->SetCaption(QString(27, QLatin1Char(' ')));
    // Both barcode combos start with no selection, and the user's pick fills them.
    ComboBox3->SetItemIndex(-1);
    ComboBox4->SetItemIndex(-1);
    Button16->SetEnabled(false);
    // This flag marks the next activation as the first one after showing, which is the only one
    // that may offer the file dialog.
    OnShow = [this](TObject*) { openingActivation_ = true; };
    OnActivate = [this](TObject* s) { FormActivate(s); };
    ListBox1->OnClick = [this](TObject* s) { ListBox1Click(s); };
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
    Button2->OnClick = [this](TObject* s) { Button2Click(s); };
    Button3->OnClick = [this](TObject* s) { Button3Click(s); };
    Button4->OnClick = [this](TObject* s) { Button4Click(s); };
    Button5->OnClick = [this](TObject* s) { Button5Click(s); };
    Button6->OnClick = [this](TObject* s) { Button6Click(s); };
    Button7->OnClick = [this](TObject* s) { Button7Click(s); };
    Button8->OnClick = [this](TObject* s) { Button8Click(s); };
    Button9->OnClick = [this](TObject* s) { Button9Click(s); };
    Button10->OnClick = [this](TObject* s) { Button10Click(s); };
    Button11->OnClick = [this](TObject* s) { Button11Click(s); };
    Button12->OnClick = [this](TObject* s) { Button12Click(s); };
    Button13->OnClick = [this](TObject* s) { Button13Click(s); };
    Button14->OnClick = [this](TObject* s) { Button14Click(s); };
    Button15->OnClick = [this](TObject* s) { Button15Click(s); };
    Button16->OnClick = [this](TObject* s) { Button16Click(s); };
    Button17->OnClick = [this](TObject* s) { Button17Click(s); };
    Button18->OnClick = [this](TObject* s) { Button18Click(s); };
    Button19->OnClick = [this](TObject* s) { Button19Click(s); };
    Button20->OnClick = [this](TObject* s) { Button20Click(s); };
    Label5->OnClick = [this](TObject* s) { Label5Click(s); };
}

void TForm21::FormActivate(TObject*) {
    // The file dialog and its messages must not start a second load while the first one is under way.
    if (loadingArticles_) return;
    // std::exchange reads the flag and clears it in one step. Activations that follow, such as
    // returning from a message box, only refill the lists.
    const bool opening = std::exchange(openingActivation_, false);
    ListBox1->Clear();
    QStringList types;
    // The payment types offered are 0 up to PaymentFormCount - 1. A count of 3 gives "0", "1" and
    // "2", and a count of 0 leaves the combo empty.
    for (int i = 0; i < Form34->PaymentFormCount; ++i)
        types.append(QString::number(i));
    ComboBox1->Items->Assign(types);
    ComboBox1->SetItemIndex(0);
    // ComboBox2's index is what Button18 passes to DisplayText.
    ComboBox2->SetItemIndex(1);
    if (opening && Form20->Label3->Caption().isEmpty()) {
        // The guard keeps loadingArticles_ true while the dialog runs and restores false on
        // return, so activations fired by the dialog stop at the top.
        QScopedValueRollback<bool> guard(loadingArticles_, true);
        Form20->LoadArticleFile();
    }
    // The list is refilled from Form20's memo on every activation, and the memo is unchanged when
    // loading was cancelled or failed.
    ListBox1->Items->Assign(Form20->Memo1->Lines->ToStringList());
}

void TForm21::ListBox1Click(TObject*) {
    const int index = ListBox1->ItemIndex();
    // A click outside the items gives index -1 and leaves Edit3, the line Button2 sells, as it
    // was.
    if (index >= 0) Edit3->SetText(ListBox1->Items->Strings(index));
}

bool TForm21::PasswordAccepted() {
    return CheckTypedFields({{PasswordControl, Edit1->Text()}});
}

// The reply is returned only when ShowOutcome judges it a Success, so callers may read its fields.
// A refused call or any other outcome gives nullptr.
DeviceReply* TForm21::StandardOutcome(DeviceReply* reply, int error, const QString& timeoutText,
                                      const QString& errorText, const QString& refusedCause) {
    if (error < 0) {
        // Nothing went out: no earlier code may pass for this command's.
        Edit7->Clear();
        ReportRefusedCall(
            error, errorText,
            refusedCause.isEmpty() ? QStringLiteral("значения не приняты, команда не отправлена") : refusedCause);
        return nullptr;
    }
    // Only a command that went out replaces LastReply and enables the status view.
    Form2->LastReply = reply;
    Edit7->SetText(ErrorCodeOf(reply));
    Button16->SetEnabled(true);
    return ShowOutcome(reply, timeoutText, QString(), errorText) == ReplyOutcome::Success ? reply : nullptr;
}

void TForm21::Button1Click(TObject*) {
    if (!PasswordAccepted()) return;
    const int operatorNumber = StrToInt(Edit12->Text());
    const int returnFlag = CheckBox1->Checked() ? 1 : 0;
    int error = 0;
    // The third argument is fixed at 1, and CheckBox1 gives the return flag as 1 or 0.
    DeviceReply* reply = OpenFiscalReceipt(Edit1->Text(), operatorNumber, 1, returnFlag, error);
    StandardOutcome(reply, error, QStringLiteral("Таймаут устройства! Ошибка открытия чека!"),
                    QStringLiteral("Ошибка открытия чека"));
}

void TForm21::Button10Click(TObject*) {
    if (!CheckTypedFields({{PasswordControl, Edit1->Text()}, {QStringLiteral("Текст"), Edit2->Text()}})) return;
    // The fields are checked alone and then joined as sent, "password;text;", so the text is also
    // checked as the whole parameter text.
    if (!CheckTypedTexts(
            {{QStringLiteral("Текст"), Edit1->Text() + QLatin1Char(';') + Edit2->Text() + QLatin1Char(';')}}))
        return;
    int error = 0;
    DeviceReply* reply = PrintText2(Edit1->Text(), Edit2->Text(), error);
    StandardOutcome(reply, error, QStringLiteral("Таймаут устройства! Ошибка печати комментария!"),
                    QStringLiteral("Ошибка печати комментария"));
}

void TForm21::Button3Click(TObject*) {
    if (!PasswordAccepted()) return;
    // The percent buttons (3, 6, 19) read Edit4 and the absolute ones (4, 7, 20) read Edit5, and
    // all of them share the discount messages.
    const double value = StrToFloat(Edit4->Text());
    int error = 0;
    DeviceReply* reply = DiscountItemPercent(Edit1->Text(), value, error);
    StandardOutcome(reply, error, DiscountTimeout, DiscountError);
}

void TForm21::Button4Click(TObject*) {
    if (!PasswordAccepted()) return;
    const double value = StrToFloat(Edit5->Text());
    int error = 0;
    DeviceReply* reply = DiscountItemAbsolute(Edit1->Text(), value, error);
    StandardOutcome(reply, error, DiscountTimeout, DiscountError);
}

void TForm21::Button6Click(TObject*) {
    if (!PasswordAccepted()) return;
    const double value = StrToFloat(Edit4->Text());
    int error = 0;
    DeviceReply* reply = DiscountSubtotalPercent(Edit1->Text(), value, error);
    StandardOutcome(reply, error, DiscountTimeout, DiscountError);
}

void TForm21::Button7Click(TObject*) {
    if (!PasswordAccepted()) return;
    const double value = StrToFloat(Edit5->Text());
    int error = 0;
    DeviceReply* reply = DiscountSubtotalAbsolute(Edit1->Text(), value, error);
    StandardOutcome(reply, error, DiscountTimeout, DiscountError);
}

void TForm21::Button19Click(TObject*) {
    if (!PasswordAccepted()) return;
    const double value = StrToFloat(Edit4->Text());
    // The tax group comes from Edit6 here and from Edit15 for the absolute discount in Button20.
    const int group = StrToInt(Edit6->Text());
    int error = 0;
    DeviceReply* reply = DiscountTaxGroupPercent(Edit1->Text(), value, group, error);
    StandardOutcome(reply, error, DiscountTimeout, DiscountError);
}

void TForm21::Button20Click(TObject*) {
    if (!PasswordAccepted()) return;
    const double value = StrToFloat(Edit5->Text());
    const int group = StrToInt(Edit15->Text());
    int error = 0;
    DeviceReply* reply = DiscountTaxGroupAbsolute(Edit1->Text(), value, group, error);
    StandardOutcome(reply, error, DiscountTimeout, DiscountError);
}

// The kind is sent as given: buttons 12, 5, 14 and 15 pass 0, 1, 2 and 3.
void TForm21::Annul(int kind) {
    if (!PasswordAccepted()) return;
    int error = 0;
    DeviceReply* reply = AnnulReceipt(Edit1->Text(), kind, error);
    StandardOutcome(reply, error, AnnulTimeout, AnnulError);
}

void TForm21::Button12Click(TObject*) {
    Annul(0);
}
void TForm21::Button5Click(TObject*) {
    Annul(1);
}
void TForm21::Button14Click(TObject*) {
    Annul(2);
}
void TForm21::Button15Click(TObject*) {
    Annul(3);
}

void TForm21::Button13Click(TObject*) {
    if (!PasswordAccepted()) return;
    // CheckBox2 gives the same display flag to both the total and the closing command.
    const int displayFlag = CheckBox2->Checked() ? 1 : 0;
    int error = 0;
    DeviceReply* reply = PrintTotal(Edit1->Text(), displayFlag, error);
    // A reply without its sum leaves the label empty rather than showing an earlier one.
    if (StandardOutcome(reply, error, QStringLiteral("Таймаут устройства! Ошибка печати итога!"),
                        QStringLiteral("Ошибка печати итога")) != nullptr)
        Label5->SetCaption(FieldText(reply, 0));
}

void TForm21::Button9Click(TObject*) {
    if (!PasswordAccepted()) return;
    const int displayFlag = CheckBox2->Checked() ? 1 : 0;
    int error = 0;
    DeviceReply* reply = CloseFiscalReceipt(Edit1->Text(), displayFlag, error);
    StandardOutcome(reply, error, QStringLiteral("Таймаут устройства! Ошибка закрыиия чека!"),
                    QStringLiteral("Ошибка закрытия чека"));
}

void TForm21::Button2Click(TObject*) {
    const QString line = Edit3->Text();
    // An empty article line is refused before the password is checked.
    if (line.isEmpty()) {
        ShowMessage(QStringLiteral("Не выбран товар!"));
        return;
    }
    // With ModelFamilyFlag 0 the article line first goes out as command 24h, and the sale follows
    // only when that reply is a Success. Other families go straight to the sale.
    if (Form2->ModelFamilyFlag == 0) {
        // The article line is a whole parameter text by design: its ';' stay.
        if (!PasswordAccepted() ||
            !CheckTypedTexts({{QStringLiteral("Товар"), Edit1->Text() + QLatin1Char(';') + line}}))
            return;
        DeviceReply* reply = SendCommand(ArticleCommand, *ToCp1251(Edit1->Text() + QLatin1Char(';') + line));
        Form2->LastReply = reply;
        Edit7->SetText(ErrorCodeOf(reply));
        if (ShowOutcome(reply, QStringLiteral("Таймаут устройства! Ошибка!"), QString(), QStringLiteral("Ошибка ")) !=
            ReplyOutcome::Success)
            return;
    }
    // The sale uses the code taken from the article line and the default password, not Edit1.
    const int64_t code = StrToInt64(ArticleCodeText(line));
    const double price = StrToFloat(Edit9->Text());
    const double quantity = StrToFloat(Edit10->Text());
    int error = 0;
    DeviceReply* reply = SellItemChecked(DefaultPassword(), code, price, quantity, error);
    // Only the two known refusals get a cause of their own. For example, a quantity of "0" gives
    // ApiQuantityNotPositive and "количество должно быть больше нуля". Any other refusal gets
    // StandardOutcome's generic cause.
    const QString cause = error == ApiQuantityNotPositive ? QStringLiteral("количество должно быть больше нуля")
                          : error == ApiPriceNegative ? QStringLiteral("цена не может быть отрицательной")
                                                      : QString();
    StandardOutcome(reply, error, QStringLiteral("Таймаут устройства! Ошибка продажи!"),
                    QStringLiteral("Ошибка продажи"), cause);
}

void TForm21::Button17Click(TObject*) {
    try {
        (void)StrToInt(Edit14->Text());
    } catch (const EConvertError&) {
        ShowMessage(QStringLiteral("Некорректно указана высота штрих-кода! Ошибка!"));
        return;
    }
    // Barcode type 1 needs exactly 12 characters. "12345678901" (11) is refused.
    if (ComboBox4->ItemIndex() == 1 && Edit11->Text().size() != 12) {
        ShowMessage(QStringLiteral("Длина штрих-кода не равна 12 символов! Ошибка!"));
        return;
    }
    QString code = Edit11->Text();
    code.replace(QLatin1Char(';'), BarcodeSeparatorStandIn);
    const QString text = Edit1->Text() + QLatin1Char(';') + Edit14->Text() + QLatin1Char(';') + ComboBox3->Text() +
                         QLatin1Char(';') + QString::number(ComboBox4->ItemIndex()) + QLatin1Char(';') +
                         (CheckBox5->Checked() ? QStringLiteral("1") : QStringLiteral("0")) + QLatin1Char(';') + code +
                         QLatin1Char(';');
    // The code is checked after the ';' replacement, so a typed ';' does not fail the field check.
    if (!CheckTypedFields({{PasswordControl, Edit1->Text()},
                           {QStringLiteral("Высота"), Edit14->Text()},
                           {QStringLiteral("Штрих-код"), code}}) ||
        !CheckTypedTexts({{QStringLiteral("Штрих-код"), text}}))
        return;
    DeviceReply* reply = SendCommand(BarcodeCommand, *ToCp1251(text));
    Form2->LastReply = reply;
    // This reports a failure without StandardOutcome, so the status view is not enabled here and
    // Edit7 is set only after any message.
    ReportFailure(reply, QStringLiteral("Ошибка печати штрих-кода"));
    Edit7->SetText(ErrorCodeOf(reply));
}

void TForm21::Button18Click(TObject*) {
    const QString password = DefaultPassword();
    const QString text = Edit2->Text();
    if (!CheckTypedFields({{QStringLiteral("Текст"), text}})) return;
    // The check reproduces the text as DisplayText's fields would join it, with the default
    // password and two zero fields.
    if (!CheckTypedTexts({{QStringLiteral("Текст"), password + QStringLiteral(";0;0;") + text + QLatin1Char(';')}}))
        return;
    int error = 0;
    DeviceReply* reply = DisplayText(password, text, ComboBox2->ItemIndex(), 0, error);
    // A refused call changes nothing and shows no message.
    if (error < 0) return;
    Form2->LastReply = reply;
    Edit7->SetText(ErrorCodeOf(reply));
}

void TForm21::Label5Click(TObject*) {
    // Clicking the total copies it into the payment amount, Edit8.
    Edit8->SetText(Label5->Caption());
}

void TForm21::Button16Click(TObject*) {
    Form5->ShowModal();
}

void TForm21::Button11Click(TObject*) {
    // The status view is disabled so the next opening starts without it.
    Button16->SetEnabled(false);
    Close();
}

void TForm21::Button8Click(TObject*) {
    int type = 0;
    double amount = 0;
    // Both values are parsed in one try, so an unreadable type or an unreadable amount gives the
    // same message.
    try {
        type = StrToInt(ComboBox1->Text());
        amount = StrToFloat(Edit8->Text().trimmed());
    } catch (const EConvertError&) {
        ShowMessage(PaymentTypeFault);
        return;
    }
    const QString& version = Form2->ProtocolVersion;
    // Card payment is offered when the protocol version contains "4.00" or "5.00", or when the
    // electronic journal text matches. Type 0 always goes as a plain payment.
    const bool cardSupport = version.contains(QStringLiteral("4.00")) || version.contains(QStringLiteral("5.00")) ||
                             Form2->ElJournalText == QStringLiteral("КСЕФ");
    // With card support, CheckBox3 chooses a typed identifier; otherwise the terminal is asked.
    if (!cardSupport || type == 0)
        PlainPayment(type, amount);
    else if (CheckBox3->Checked())
        TypedIdentifierPayment(type);
    else
        TerminalPayment(type);
}

void TForm21::PlainPayment(int type, double amount) {
    if (!PasswordAccepted()) return;
    int error = 0;
    // A negative type reads as a large unsigned one, which the command function refuses like any above 9.
    DeviceReply* reply = MakePayment(Edit1->Text(), static_cast<unsigned>(type), amount, error);
    StandardOutcome(reply, error, QStringLiteral("Таймаут устройства! Ошибка оплаты чека!"),
                    QStringLiteral("Ошибка оплаты чека"), QStringLiteral("тип оплаты вне 0..9"));
}

void TForm21::ShowCardOutcome(ReplyOutcome outcome, const QString& errorCode) {
    Edit7->SetText(errorCode);
    Button16->SetEnabled(true);
    // A Success shows nothing, and any other outcome besides these two shows nothing either.
    if (outcome == ReplyOutcome::Missing)
        ShowMessage(QStringLiteral("Таймаут устройства! Ошибка оплаты банковской картой!"));
    else if (outcome == ReplyOutcome::Failed)
        ShowMessage(QStringLiteral("Ошибка оплаты чека банковской картой"));
}

void TForm21::TypedIdentifierPayment(int type) {
    // A 25-character entry keeps its first 20 characters.
    const QString identifier = Edit13->Text().left(TransactionIdBytes);
    const QString text = Edit1->Text() + QLatin1Char(';') + QString::number(type) + QLatin1Char(';') + Edit8->Text() +
                         QLatin1Char(';') + identifier + QLatin1Char(';');
    if (!CheckTypedFields({{PasswordControl, Edit1->Text()},
                           {QStringLiteral("Сумма"), Edit8->Text()},
                           {QStringLiteral("Идентификатор"), identifier}}) ||
        !CheckTypedTexts({{QStringLiteral("Идентификатор"), text}}))
        return;
    // The whole parameter text goes out as one raw command 78h.
    DeviceReply* reply = SendCommand(CardPaymentCommand, *ToCp1251(text));
    Form2->LastReply = reply;
    ShowCardOutcome(OutcomeOf(reply), ErrorCodeOf(reply));
}

void TForm21::PrintCardLine(const QByteArray& line) {
    const QByteArray clean = SlipText(line);
    // The 2 leaves room for the two ';' of "password;text;". A 6-byte password leaves
    // MaxParameterTextLength - 8 bytes, and a negative room is clipped to 0, which prints an empty
    // line.
    const qsizetype room = MaxParameterTextLength - ToCp1251Lossy(Edit1->Text()).size() - 2;
    int error = 0;
    DeviceReply* reply = PrintText2(Edit1->Text(), FromCp1251(clean.left(std::max<qsizetype>(room, 0))), error);
    // A slip line's outcome is never shown; a refused call leaves LastReply untouched.
    if (error >= 0) Form2->LastReply = reply;
}

void TForm21::TerminalPayment(int type) {
    if (!CheckTypedFields({{PasswordControl, Edit1->Text()}, {QStringLiteral("Сумма"), Edit8->Text()}})) return;
    // The terminal charges what the amount means, in kopecks; one that it cannot mean exactly is not sent.
    const std::optional<QByteArray> kopecks = CardAmountDigits(Edit8->Text());
    if (!kopecks) {
        ShowMessage(PaymentTypeFault);
        return;
    }
    // This blocks until the dialogue ends, including the wait for the customer to pay.
    const CardTerminalResult card = CardTerminalExchange(TerminalPortName, *kopecks);
    // The typed part is converted to code page 1251, while the identifier is appended as the
    // terminal sent it, already in that code page.
    const QByteArray text = *ToCp1251(Edit1->Text() + QLatin1Char(';') + QString::number(type) + QLatin1Char(';') +
                                      Edit8->Text() + QLatin1Char(';')) +
                            card.TransactionId + ';';
    // The identifier must pass the free-text check, hold no ';', and leave the whole text within
    // MaxParameterTextLength.
    const bool identifierFits = FreeTextFault(FromCp1251(card.TransactionId)) == ValueFault::None &&
                                !card.TransactionId.contains(';') && text.size() <= MaxParameterTextLength;
    // A payment the terminal accepted but whose identifier does not fit also shows CardFailure,
    // and the registrar gets no payment command.
    if (!card.Paid || !identifierFits) {
        ShowMessage(CardFailure);
        return;
    }
    // CheckBox4 unchecked means the slip lines are printed before the payment and the signature
    // lines after it.
    const bool slip = !CheckBox4->Checked();
    if (slip) {
        PrintCardLine(card.CardType + " CARD");
        const QByteArray digits = SlipText(card.CardDigits);
        // The digits are split after the fourth: "123456" prints as "**** **** 1234 56".
        PrintCardLine("**** **** " + digits.left(4) + ' ' + digits.mid(4));
        PrintCardLine(card.CardName);
    }
    DeviceReply* reply = SendCommand(CardPaymentCommand, text);
    Form2->LastReply = reply;
    // The slip lines overwrite the reply record: the payment's outcome is kept apart.
    const ReplyOutcome outcome = OutcomeOf(reply);
    const QString errorCode = ErrorCodeOf(reply);
    if (slip) {
        // The literals are UTF-8 and are converted to code page 1251 before each PrintCardLine.
        for (const char* line : {"ПІДПИС ", "КАСИРА . . . . . . . . ", "ПІДПИС ", "КЛІЄНТА. . . . . . . . "})
            PrintCardLine(*ToCp1251(QString::fromUtf8(line)));
    }
    // The outcome and error code saved before the signature lines are the ones shown.
    ShowCardOutcome(outcome, errorCode);
}
