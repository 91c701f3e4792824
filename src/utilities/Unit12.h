#pragma once
#include <optional>

#include "ui/TForm.h"
#include "ui_Unit12.h"

struct DeviceReply;

// Operators: sets an operator's name and password, reads the name and whether sales were made, deletes one
// operator or all of them.
class TForm12 final : public TForm, public Ui::TForm12 {
public:
    explicit TForm12(TApplication& app);

private:
    void Button1Click(TObject* Sender);  // set
    void Button2Click(TObject* Sender);  // "Закрыть"
    void Button3Click(TObject* Sender);  // read
    void Button4Click(TObject* Sender);  // delete

    // The operator number typed, or nothing after the refusal message.
    std::optional<int> OperatorNumber() const;
    // Judges the reply; on failure shows "Оператор N \n  <error text>". true when it succeeded.
    bool Succeeded(DeviceReply* reply, int number) const;
};

extern TForm12* Form12;
