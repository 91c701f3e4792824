#pragma once
#include "ui/TForm.h"
#include "ui_Unit19.h"

struct DeviceReply;

// Puts the registrar into fiscal service and has it print a confirmation.
class TForm19 final : public TForm, public Ui::TForm19 {
public:
    explicit TForm19(TApplication& app);

private:
    void Button1Click(TObject* Sender);  // "Закрыть"
    void Button2Click(TObject* Sender);  // "Фискализация"

    // Waits until the registrar answers 80h without error again; false when it has not within the time limit.
    bool PollDiagnostics();
    // Stores the reply, shows its code and, when it failed, the message under title. true when it failed.
    bool StepFailed(DeviceReply* reply, const QString& title);
};

extern TForm19* Form19;
