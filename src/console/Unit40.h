#pragma once
#include "ui/TForm.h"
#include "ui_Unit40.h"

// The script variables beside the monitor: row numbers, names and values; shown modeless and on top.
class TForm40 final : public TForm, public Ui::TForm40 {
public:
    explicit TForm40(TApplication& app);

private:
    void FormActivate(TObject* Sender);
    void Button1Click(TObject* Sender);  // "Закрыть"
};

extern TForm40* Form40;
