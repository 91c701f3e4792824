#include "utilities/Unit6.h"

#include <QDir>

#include "device/DeviceApi.h"
#include "device/Exchange.h"
#include "device/Settings.h"
#include "platform/Cp1251.h"
#include "platform/Numbers.h"
#include "state/Unit2.h"
#include "state/WindowChecks.h"
#include "ui/Dialogs.h"
#include "utilities/LogoPacking.h"

TForm6* Form6 = nullptr;

namespace {

const QString Timeout = QStringLiteral("Ошибка! Таймаут устройства!");
const QString WriteError = QStringLiteral("Ошибка записи логотипа");
// A 29h text besides the password: chunk number, 48 digits and three separators.
constexpr int ChunkTextBesidePassword = 11 + 2 * LogoChunkBytes + 3;
// Far beyond any registrar's logo memory; keeps a mistyped size from filling the memory of this machine.
constexpr int64_t MaxLogoBytes = 1 << 20;

}  // namespace

TForm6::TForm6(TApplication& app) : TForm(app) {
    setupUi(this);
    Edit1->SetText(DefaultPassword());
    // A tool window without title-bar buttons: it is closed with its own button.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    Position = poScreenCenter;
    OpenDialog1 = new TOpenDialog(this);
    OpenDialog1->Filter = QStringLiteral("BMP файл|*.BMP");
    Button3->SetEnabled(false);
    OnActivate = [this](TObject* s) { FormActivate(s); };
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
    Button2->OnClick = [this](TObject* s) { Button2Click(s); };
    Button3->OnClick = [this](TObject* s) { Button3Click(s); };
}

void TForm6::FormActivate(TObject*) {
    // The upload handles events between chunks: an activation in its middle must not send 80h among them.
    if (running_) return;
    if (!CheckTypedFields({{QStringLiteral("Пароль для программирования"), Edit1->Text()}})) return;
    int error = 0;
    const DeviceReply* reply = GetDiagnosticInfo2(Edit1->Text(), error);
    Form2->LastReply = const_cast<DeviceReply*>(reply);
    if (IsNoReply(reply)) {
        ShowMessage(Timeout);
        return;
    }
    // A reply without the two fields, or a width of 0, gives no limit to divide by.
    const int64_t width = LeadingDecimal64(FieldText(reply, 7));
    const int64_t memory = LeadingDecimal64(FieldText(reply, 6));
    Label5->SetCaption(reply->FieldCount > 7 ? FieldText(reply, 7) : QStringLiteral("0"));
    Label6->SetCaption(QString::number(width > 0 ? memory * 8 / width : 0));
}

void TForm6::Button1Click(TObject*) {
    Close();
}

void TForm6::Button2Click(TObject*) {
    OpenDialog1->InitialDir = QDir::currentPath();
    if (!OpenDialog1->Execute()) return;
    Image1->LoadFromFile(OpenDialog1->FileName);
    Button3->SetEnabled(true);
    Label9->SetCaption(QString::number(Image1->PictureWidth()));
    Label10->SetCaption(QString::number(Image1->PictureHeight()));
    Edit2->SetText(LeadingDecimal(Label5->Caption()) < LeadingDecimal(Label9->Caption()) ? Label5->Caption()
                                                                                         : Label9->Caption());
    Edit3->SetText(LeadingDecimal(Label6->Caption()) < LeadingDecimal(Label10->Caption()) ? Label6->Caption()
                                                                                          : Label10->Caption());
}

bool TForm6::SendChunks(const QStringList& chunks) {
    for (int n = 0; n < chunks.size(); ++n) {
        int error = 0;
        const DeviceReply* reply = SetUserLogo(Edit1->Text(), n, chunks[n], error);
        Form2->LastReply = const_cast<DeviceReply*>(reply);
        const ReplyOutcome outcome = ShowOutcome(reply, Timeout, QString(), WriteError);
        if (outcome != ReplyOutcome::Success) return false;
        ProgressBar1->StepBy(LogoChunkBytes);
        Repaint();
        App().ProcessMessages();
        // A window being closed ends the upload without its size: the registrar keeps no finished logo.
        if (CloseRequested()) return false;
    }
    return true;
}

void TForm6::SetRunning(bool running) {
    running_ = running;
    Button2->SetEnabled(!running);
    Button3->SetEnabled(!running);
}

void TForm6::Button3Click(TObject*) {
    if (running_) return;
    LogoWidth = StrToInt(Edit2->Text());
    LogoHeight = StrToInt(Edit3->Text());
    if (LogoWidth <= 0 || LogoHeight <= 0) {
        ShowMessage(QStringLiteral("Ошибка! Размер для загрузки должен быть больше 0."));
        return;
    }
    if (PackedLogoBytes(LogoWidth, LogoHeight) > MaxLogoBytes) {
        ShowMessage(QStringLiteral("Ошибка! Размер для загрузки слишком велик."));
        return;
    }
    if (!CheckFieldFits(QStringLiteral("Пароль для программирования"), Edit1->Text(), ChunkTextBesidePassword) ||
        !CheckTypedFields({{QStringLiteral("Размер для загрузки (по X)"), Edit2->Text()},
                           {QStringLiteral("Размер для загрузки (по Y)"), Edit3->Text()}}))
        return;
    ProgressBar1->SetMax(static_cast<int>(static_cast<int64_t>(LogoWidth) * LogoHeight / 8));
    const QStringList chunks = LogoChunks(PackLogo(Image1->Picture(), LogoWidth, LogoHeight));
    // Events are handled between chunks, so "Закрыть" can end the upload; the start buttons are off meanwhile.
    SetRunning(true);
    const bool sent = SendChunks(chunks);
    SetRunning(false);
    if (!sent) return;
    // The size closes the upload; judged like a chunk, so success is never claimed for a logo left unfinished.
    const QByteArray sizeText =
        ToCp1251Lossy(Edit1->Text()) + ';' + ToCp1251Lossy(Edit2->Text()) + ';' + ToCp1251Lossy(Edit3->Text()) + ';';
    if (ShowOutcome(SendCommand(0x31, sizeText), Timeout, QString(), WriteError) != ReplyOutcome::Success) return;
    ShowMessage(QStringLiteral("Успешно!"));
    ProgressBar1->SetPosition(0);
}
