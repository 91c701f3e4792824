#pragma once
#include <QString>

#include "ui/TApplication.h"
#include "ui/TForm.h"
#include "ui_Unit38.h"

// Maintenance reminder: programs the registrar's reminder of the next service (message, date, advance days,
// how it reminds, password), reads it back and prints the registrar's reminder report.
class TForm38 final : public TForm, public Ui::TForm38 {
public:
    explicit TForm38(TApplication& app);

private:
    void FormCreate(TObject* Sender);
    void DoShowHint(QString& HintStr, bool& CanShow, THintInfo& HintInfo);
    void FormActivate(TObject* Sender);
    void Button1Click(TObject* Sender);  // "Отчет"
    void Button2Click(TObject* Sender);  // "Закрыть"
    void Button3Click(TObject* Sender);  // "Установить"
    void Button4Click(TObject* Sender);  // "Прочитать"

    int Mask() const;
    void ShowMask(int mask);
};

extern TForm38* Form38;
