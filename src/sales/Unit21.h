#pragma once
#include "ui/TForm.h"
#include "ui_Unit21.h"

struct DeviceReply;
enum class ReplyOutcome;

// Drives a fiscal receipt by hand.
class TForm21 final : public TForm, public Ui::TForm21 {
public:
    explicit TForm21(TApplication& app);

    // The serial port of the card terminal; the main window sets it from the settings file.
    QString TerminalPortName;

private:
    void FormActivate(TObject* Sender);
    void ListBox1Click(TObject* Sender);
    void Button1Click(TObject* Sender);   // "Открыть чек"
    void Button2Click(TObject* Sender);   // "Продать"
    void Button3Click(TObject* Sender);   // percent discount on the item
    void Button4Click(TObject* Sender);   // absolute discount on the item
    void Button5Click(TObject* Sender);   // "Начало аннулирования"
    void Button6Click(TObject* Sender);   // percent discount on the subtotal
    void Button7Click(TObject* Sender);   // absolute discount on the subtotal
    void Button8Click(TObject* Sender);   // "Оплатить"
    void Button9Click(TObject* Sender);   // "Закрыть чек"
    void Button10Click(TObject* Sender);  // "Печать комментария"
    void Button11Click(TObject* Sender);  // "Закрыть"
    void Button12Click(TObject* Sender);  // "Аннулирование всего чека"
    void Button13Click(TObject* Sender);  // "Печать итога"
    void Button14Click(TObject* Sender);  // "Конец аннулирования"
    void Button15Click(TObject* Sender);  // "Отмена аннулирования"
    void Button16Click(TObject* Sender);  // status-byte view
    void Button17Click(TObject* Sender);  // barcode
    void Button18Click(TObject* Sender);  // customer display
    void Button19Click(TObject* Sender);  // percent discount on a tax group
    void Button20Click(TObject* Sender);  // absolute discount on a tax group
    void Label5Click(TObject* Sender);

    // The outcome of a one-command handler: stores the reply, shows its code, enables the status view and shows
    // the timeout or error text. A command function that refused its values (error below 0) sent nothing: the
    // error text with the cause is shown and the code field is emptied. The reply on success, else null.
    DeviceReply* StandardOutcome(DeviceReply* reply, int error, const QString& timeoutText, const QString& errorText,
                                 const QString& refusedCause = QString());
    void Annul(int kind);
    void PlainPayment(int type, double amount);
    void TypedIdentifierPayment(int type);
    void TerminalPayment(int type);
    // A line of the card slip (61h): ';' and control bytes removed, cut to what one command carries. Its
    // outcome is not judged.
    void PrintCardLine(const QByteArray& line);
    // The outcome of a card payment's 78h, judged after the lines that follow it were printed.
    void ShowCardOutcome(ReplyOutcome outcome, const QString& errorCode);
    bool PasswordAccepted();

    bool loadingArticles_ = false;
    // Set when the window is shown, cleared by the activation that follows: only that one asks for an article
    // file, not the one after a window it opened (the status view) closes.
    bool openingActivation_ = false;
};

extern TForm21* Form21;
