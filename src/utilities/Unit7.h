#pragma once
#include "ui/Dialogs.h"
#include "ui/TForm.h"
#include "ui_Unit7.h"

struct DeviceReply;
struct TransferHooks;

// Clears the registrar's fiscal memory, reads a range of it into a file and writes a file into it, 50 bytes a
// block, with a gauge and a stop button.
class TForm7 final : public TForm, public Ui::TForm7 {
public:
    explicit TForm7(TApplication& app);

    bool StopRequested = false;
    TSaveDialog* SaveDialog1;
    TOpenDialog* OpenDialog1;

private:
    void FormActivate(TObject* Sender);
    void Edit4Change(TObject* Sender);
    void Edit5Change(TObject* Sender);
    void Button1Click(TObject* Sender);  // "Закрыть"
    void Button2Click(TObject* Sender);  // "Обнулить флеш-память"
    void Button3Click(TObject* Sender);  // "Читать флеш-память"
    void Button4Click(TObject* Sender);  // "Записать флеш-память"
    void Button5Click(TObject* Sender);  // "Остановить"

    void AddressOrCountChanged(TEdit* changed);
    void ShowReply(const DeviceReply* reply);
    TransferHooks Hooks(int64_t start, int count);
    // The start buttons are off while a transfer runs, so no second one starts inside it; "Закрыть" stays on
    // and ends the transfer after the block under way.
    void SetRunning(bool running);
    bool running_ = false;
};

extern TForm7* Form7;
