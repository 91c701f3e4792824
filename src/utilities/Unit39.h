#pragma once
#include "ui/TForm.h"
#include "ui_Unit39.h"

// Service counters: reads and sets one of the registrar's numbered service settings.
class TForm39 final : public TForm, public Ui::TForm39 {
public:
    explicit TForm39(TApplication& app);

private:
    void FormActivate(TObject* Sender);
    void ComboBox1Change(TObject* Sender);
    void ComboBox1Exit(TObject* Sender);
    void Button1Click(TObject* Sender);  // "Закрыть"
    void Button2Click(TObject* Sender);  // read
    void Button3Click(TObject* Sender);  // set (bound to Button4)

    // Read and set allowed for the selected item.
    void EnableButtons();
    // The setting number of the selected item; -1 for a typed text.
    int SettingNumber() const;
};

extern TForm39* Form39;
