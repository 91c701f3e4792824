#pragma once
#include "ui/TForm.h"
#include "ui_Unit40.h"

// The script variables beside the monitor: row numbers, names and values; shown modeless. While the monitor
// is open it is a tool window of the monitor: above it, usable although the monitor is modal, and closed with it.
class TForm40 final : public TForm, public Ui::TForm40 {
public:
    explicit TForm40(TApplication& app);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow(TObject* Sender);
    void FormActivate(TObject* Sender);
    void Button1Click(TObject* Sender);  // "Закрыть"
};

extern TForm40* Form40;
