#pragma once
#include "ui/Dialogs.h"
#include "ui/TForm.h"
#include "ui_Unit20.h"

// The article list and its upload.
class TForm20 final : public TForm, public Ui::TForm20 {
public:
    explicit TForm20(TApplication& app);

    // Asks for an article file and, once it has been read, shows its lines and names it in Label3. true when a
    // file was loaded; a cancelled dialog or a file that cannot be read changes nothing.
    bool LoadArticleFile();

    TOpenDialog* OpenDialog1;

private:
    void Button1Click(TObject* Sender);  // "Загрузить"
    void Button2Click(TObject* Sender);  // "Записать в регистратор"
    void Button3Click(TObject* Sender);  // "Очистить"
    void Button4Click(TObject* Sender);  // "Выход"
    void SetRunning(bool running);

    bool uploading_ = false;
};

extern TForm20* Form20;
