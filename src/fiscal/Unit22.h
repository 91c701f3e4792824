#pragma once
#include "ui/TForm.h"
#include "ui_Unit22.h"

// Asks which fiscal parameters to program, and whether to go on at all. The ticks stay as the last use left them.
class TForm22 final : public TForm, public Ui::TForm22 {
public:
    explicit TForm22(TApplication& app);

    // Read by the caller once the dialog has closed: true unless "Продолжить" closed it.
    bool CancelFlag = false;

private:
    void FormShow(TObject* Sender);
    void Button1Click(TObject* Sender);  // "Продолжить"
    void Button2Click(TObject* Sender);  // "Отменить"
};

extern TForm22* Form22;
