#pragma once
#include <array>

#include "ui/TForm.h"
#include "ui_Unit51.h"

// Data-transfer module state, and the request to send the stored documents to the acquirer now.
class TForm51 final : public TForm, public Ui::TForm51 {
public:
    explicit TForm51(TApplication& app);

private:
    void Button1Click(TObject* Sender);   // "Закрыть"
    void Button2Click(TObject* Sender);   // "Отправить данные на эквайер"
    void Button28Click(TObject* Sender);  // "Получить отчет"

    // The status byte's boxes, bit 0 first.
    std::array<TCheckBox*, 8> statusBoxes_{};
};

extern TForm51* Form51;
