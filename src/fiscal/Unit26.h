#pragma once
#include <array>
#include <cstdint>

#include "ui/TForm.h"
#include "ui_Unit26.h"

// Reads and writes the printer and document parameters.
class TForm26 final : public TForm, public Ui::TForm26 {
public:
    explicit TForm26(TApplication& app);

private:
    struct FlagBox {
        TCheckBox* Box;
        uint16_t Mask;
    };

    void FormActivate(TObject* Sender);
    void Button1Click(TObject* Sender);  // document options: "Очистить все"
    void Button2Click(TObject* Sender);  // document options: "Установить все"
    void Button3Click(TObject* Sender);  // extended print options: "Очистить все"
    void Button4Click(TObject* Sender);  // extended print options: "Установить все"
    void Button5Click(TObject* Sender);  // "Закрыть"
    void Button6Click(TObject* Sender);  // "Записать"
    void Button7Click(TObject* Sender);  // "Прочитать"
    void Button8Click(TObject* Sender);  // status-byte view

    template <size_t N>
    static void ShowFlags(const std::array<FlagBox, N>& boxes, unsigned flags);
    template <size_t N>
    static unsigned FlagsOf(const std::array<FlagBox, N>& boxes);
    template <size_t N>
    static void CheckAll(const std::array<FlagBox, N>& boxes, bool checked);

    // DocumentFlags and ExtendedPrintFlags: a box per bit; bits without a box are read past and written as 0.
    std::array<FlagBox, 11> documentBoxes_{};
    std::array<FlagBox, 6> printBoxes_{};
};

extern TForm26* Form26;
