#pragma once
#include <QStringList>

#include "ui/Dialogs.h"
#include "ui/TForm.h"
#include "ui_Unit6.h"

// Loads a bitmap, fits it to the logo size the registrar allows and uploads it in chunks of 24 bytes (29h),
// followed by the logo's size (31h).
class TForm6 final : public TForm, public Ui::TForm6 {
public:
    explicit TForm6(TApplication& app);

    int LogoWidth = 0;
    int LogoHeight = 0;
    TOpenDialog* OpenDialog1;

private:
    void FormActivate(TObject* Sender);
    void Button1Click(TObject* Sender);  // "Закрыть"
    void Button2Click(TObject* Sender);  // "Открыть"
    void Button3Click(TObject* Sender);  // "Программировать"

    // Sends the chunks in order; false when one failed (its message shown) or the window is being closed.
    bool SendChunks(const QStringList& chunks);
    void SetRunning(bool running);
    bool running_ = false;
};

extern TForm6* Form6;
