#pragma once
#include <array>

#include "ui/TForm.h"
#include "ui_Unit5.h"

struct DeviceReply;

// Shows the six status bytes of the last reply bit by bit, and the receipt state of byte 2 in words.
class TForm5 final : public TForm, public Ui::TForm5 {
public:
    explicit TForm5(TApplication& app);

private:
    void FormActivate(TObject* Sender);
    void Button1Click(TObject* Sender);  // "Закрыть"
    void Button2Click(TObject* Sender);  // "Обновить"

    void ShowStatusBytes(const DeviceReply* reply);

    // The box of each status byte's bit, bytes 0 to 5, bits 0 to 7.
    std::array<std::array<TCheckBox*, 8>, 6> bitBoxes_{};
};

extern TForm5* Form5;
