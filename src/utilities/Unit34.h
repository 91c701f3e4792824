#pragma once
#include <cstdint>

#include "ui/TForm.h"
#include "ui_Unit34.h"

// Payment forms: reads every form with its permissions into the grid and programs one form at a time.
class TForm34 final : public TForm, public Ui::TForm34 {
public:
    explicit TForm34(TApplication& app);

    // Payment forms of the registrar; set at connection and by every diagnostics request.
    int32_t PaymentFormCount = 0;
    // Set by the first read of the run and never cleared: from then on activation leaves the window as it is.
    uint8_t PaymentFormsRead = 0;

private:
    void FormActivate(TObject* Sender);
    void Button1Click(TObject* Sender);  // "Выход"
    void Button2Click(TObject* Sender);  // "Добавить"
    void Button3Click(TObject* Sender);  // "Прочитать"
    void Edit1Change(TObject* Sender);
    void Edit2Change(TObject* Sender);

    // Grows the grid to hold rows 1..count (numbered in column 0); never shrinks it.
    void EnsureRows(int count);
    // Writes a cell only when the grid has it.
    void SetCellIfShown(int col, int row, const QString& text);
    void EnableButtons();

    uint8_t NumberEntered = 0;
    uint8_t NameEntered = 0;
};

extern TForm34* Form34;
