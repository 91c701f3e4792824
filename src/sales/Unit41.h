#pragma once
#include "ui/TForm.h"
#include "ui_Unit41.h"

// Finds the documents stored in a date and time range and prints copies of documents by their numbers.
class TForm41 final : public TForm, public Ui::TForm41 {
public:
    explicit TForm41(TApplication& app);

private:
    void FormActivate(TObject* Sender);
    void Button1Click(TObject* Sender);  // find by dates
    void Button2Click(TObject* Sender);  // "Закрыть"
    void Button3Click(TObject* Sender);  // print by numbers
    void Label3Click(TObject* Sender);
    void Label3DblClick(TObject* Sender);
    void Label4Click(TObject* Sender);

    // The reply of EEh or EBh: the window's own time-out text, else the error code and the decoder's text.
    bool JudgeCopyReply();
};

extern TForm41* Form41;
