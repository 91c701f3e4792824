#pragma once
#include "sales/ReportKinds.h"
#include "ui/TForm.h"
#include "ui_Unit23.h"

// Daily reports: X, Z, the control-tape reset and the control-tape print.
class TForm23 final : public TForm, public Ui::TForm23 {
public:
    explicit TForm23(TApplication& app);

private:
    void Button1Click(TObject* Sender);  // "Закрыть"
    void Button2Click(TObject* Sender);  // "X-отчет"
    void Button3Click(TObject* Sender);  // "Z-отчет"
    void Button4Click(TObject* Sender);  // status-byte view
    void Button5Click(TObject* Sender);  // "Печать контрольной ленты"
    void Button6Click(TObject* Sender);  // "Обнуления контрольной ленты"

    // Sends A1h with the kind; judges it under the title.
    void ReportStep(ReportKind kind, const QString& title);
};

extern TForm23* Form23;
