#include "sales/Unit20.h"

#include "sales/ArticleFile.h"
#include "sales/ArticleUpload.h"
#include "state/Unit2.h"
#include "state/WindowChecks.h"

TForm20* Form20 = nullptr;

TForm20::TForm20(TApplication& app) : TForm(app), OpenDialog1(new TOpenDialog(this)) {
    setupUi(this);
    StatusBar1->SetSimplePanel(true);
    ProgressBar1->SetMin(0);
    ProgressBar1->SetMax(100);
    OpenDialog1->Filter = QStringLiteral("Product filse -  ART|*.ART|AllFiles (*.*)|*.*");
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
    Button2->OnClick = [this](TObject* s) { Button2Click(s); };
    Button3->OnClick = [this](TObject* s) { Button3Click(s); };
    Button4->OnClick = [this](TObject* s) { Button4Click(s); };
}

bool TForm20::LoadArticleFile() {
    OpenDialog1->DefaultExt = QStringLiteral("ART");
    OpenDialog1->FileName = QStringLiteral("*.art");
    if (!OpenDialog1->Execute()) return false;
    const QString name = OpenDialog1->FileName;
    QString error;
    const std::optional<QStringList> lines = ReadArticleFile(name, error);
    if (!lines) {
        // Label3 names only a file that was read, so the receipt window asks again.
        ShowMessage(QStringLiteral("Файл артикулов \"%1\" не загружен:\n  %2").arg(name, error));
        return false;
    }
    Memo1->Lines->Assign(*lines);
    Label3->SetCaption(name);
    return true;
}

void TForm20::Button1Click(TObject*) {
    LoadArticleFile();
}

void TForm20::SetRunning(bool running) {
    uploading_ = running;
    Button1->SetEnabled(!running);
    Button2->SetEnabled(!running);
    Button3->SetEnabled(!running);
}

void TForm20::Button2Click(TObject*) {
    if (uploading_) return;
    if (!CheckTypedFields({{QStringLiteral("Пароль"), Edit1->Text()}})) return;
    const QStringList lines = Memo1->Lines->ToStringList();
    const int total = static_cast<int>(lines.size());
    ProgressBar1->SetMin(0);
    ProgressBar1->SetMax(total);
    ProgressBar1->SetPosition(0);

    ArticleUploadEvents events;
    // The bar is painted when events are handled between lines, not once per line.
    events.Progress = [this](int done, int) { ProgressBar1->SetPosition(done); };
    events.Status = [this](const QString& text) {
        StatusBar1->SetSimpleText(text);
        // A long list may not fit the bar: the whole text is one hover away.
        StatusBar1->setToolTip(text);
    };
    events.ProcessEvents = [this] { App().ProcessMessages(); };
    // Closing the window (its button, the close box) ends a running upload between two lines.
    events.StopRequested = [this] { return CloseRequested(); };
    events.Reply = [](DeviceReply* reply) { Form2->LastReply = reply; };

    // Each upload reports its own lines only.
    StatusBar1->SetSimpleText(QString());
    StatusBar1->setToolTip(QString());
    SetRunning(true);
    const ArticleUploadResult result = UploadArticles(Edit1->Text(), lines, events);
    SetRunning(false);
    ProgressBar1->SetPosition(result.Done);
    // A window being closed shows nothing more; the status bar keeps the outcome.
    if (!result.Stopped && !CloseRequested()) ShowMessage(UploadOutcomeMessage(result));
}

void TForm20::Button3Click(TObject*) {
    Memo1->Clear();
}

void TForm20::Button4Click(TObject*) {
    Close();
}
