#pragma once
#include <array>

#include "ui/TForm.h"
#include "ui_Unit10.h"

// Free resources of the registrar and the fiscal programming steps it still permits.
class TForm10 final : public TForm, public Ui::TForm10 {
public:
    explicit TForm10(TApplication& app);

private:
    void FormActivate(TObject* Sender);
    void Button1Click(TObject* Sender);  // "Сделать отчет"
    void Button2Click(TObject* Sender);  // "Закрыть"
    void Button4Click(TObject* Sender);  // status-byte view

    std::array<TCheckBox*, 6> permissionBoxes_{};  // reply fields 0 to 5
    std::array<TEdit*, 6> resourceEdits_{};        // reply fields 6 to 11
};

extern TForm10* Form10;
