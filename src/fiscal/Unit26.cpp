/*
 * Window that reads the registrar's printer and document parameters into its controls and writes
 * them back. Reading fills the rate and contrast lists, two groups of check boxes from hexadecimal
 * flag fields, and three edits. Writing gathers the same controls into SetRegistratorParams. Both
 * store the reply in Form2->LastReply, show its error code in Edit8 and enable the status-byte
 * view. The four check-all buttons only change boxes and send nothing.
 */
#include "fiscal/Unit26.h"

#include "device/DeviceApi.h"
#include "device/DeviceReply.h"
#include "device/Exchange.h"
#include "device/Settings.h"
#include "platform/Numbers.h"
#include "state/ReplyJudge.h"
#include "state/Unit2.h"
#include "state/Unit5.h"
#include "state/WindowChecks.h"
#include "ui/Dialogs.h"

TForm26* Form26 = nullptr;

namespace {

const QString Title = QStringLiteral("Параметры регистратора");

// Rates in the order of the rate list; the list's last item keeps the registrar's rate.
constexpr int Rates[] = {110, 300, 600, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
// Index of "Не изменять", added just after the eleven rates; choosing it makes a write send rate
// 0.
constexpr int KeepRateIndex = 11;
// Number of items put into ComboBox1; a contrast that is read must be below this to be selected.
constexpr int ContrastCount = 5;

}  // namespace

TForm26::TForm26(TApplication& app) : TForm(app) {
    setupUi(this);
    for (const int rate : Rates)
        ComboBox2->Items->Add(QString::number(rate));
    ComboBox2->Items->Add(QStringLiteral("Не изменять"));
    // No rate is selected until a read matches one or the user picks one.
    ComboBox2->SetItemIndex(-1);
    for (const char* contrast : {"По умолчанию (2)", "Светлая", "Нормальнаяl", "Темная", " Экстра-Темная"})
        ComboBox1->Items->Add(QString::fromUtf8(contrast));
    ComboBox1->SetItemIndex(0);
    Edit5->SetText(DefaultPassword());

    // Each box stands for its mask bit of field 2 of a read reply; bits 0x0004 and 0x0010 to
    // 0x0080 have no box.
    documentBoxes_ = {{{CheckBox9, 0x0001},
                       {CheckBox10, 0x0002},
                       {CheckBox19, 0x0008},
                       {CheckBox1, 0x0100},
                       {CheckBox2, 0x0200},
                       {CheckBox3, 0x0400},
                       {CheckBox4, 0x0800},
                       {CheckBox5, 0x1000},
                       {CheckBox6, 0x2000},
                       {CheckBox7, 0x4000},
                       {CheckBox8, 0x8000}}};
    // Boxes for field 3; bits 0x04 and 0x80 have none.
    printBoxes_ = {{{CheckBox11, 0x01},
                    {CheckBox12, 0x02},
                    {CheckBox14, 0x08},
                    {CheckBox16, 0x10},
                    {CheckBox17, 0x20},
                    {CheckBox18, 0x40}}};

    OnActivate = [this](TObject* s) { FormActivate(s); };
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
    Button2->OnClick = [this](TObject* s) { Button2Click(s); };
    Button3->OnClick = [this](TObject* s) { Button3Click(s); };
    Button4->OnClick = [this](TObject* s) { Button4Click(s); };
    Button5->OnClick = [this](TObject* s) { Button5Click(s); };
    Button6->OnClick = [this](TObject* s) { Button6Click(s); };
    Button7->OnClick = [this](TObject* s) { Button7Click(s); };
    Button8->OnClick = [this](TObject* s) { Button8Click(s); };
}

// Also on return from the status-byte view; message boxes do not activate, so a contrast just read stays.
void TForm26::FormActivate(TObject*) {
    // Each activation resets the contrast to its default item, disables the status-byte view until
    // the next exchange, and clears the shown error code.
    ComboBox1->SetItemIndex(0);
    Button8->SetEnabled(false);
    Edit8->Clear();
}

template <size_t N>
void TForm26::ShowFlags(const std::array<FlagBox, N>& boxes, unsigned flags) {
    // A box is checked when its mask bit is set: flags 0x0101 check CheckBox9 and CheckBox1 and
    // clear the rest.
    for (const FlagBox& flag : boxes)
        flag.Box->SetChecked((flags & flag.Mask) != 0);
}

template <size_t N>
unsigned TForm26::FlagsOf(const std::array<FlagBox, N>& boxes) {
    // The OR of the masks of the checked boxes: CheckBox9 and CheckBox8 give 0x8001.
    unsigned flags = 0;
    for (const FlagBox& flag : boxes)
        if (flag.Box->Checked()) flags |= flag.Mask;
    return flags;
}

// Boxes the model hides count like the others.
template <size_t N>
void TForm26::CheckAll(const std::array<FlagBox, N>& boxes, bool checked) {
    for (const FlagBox& flag : boxes)
        flag.Box->SetChecked(checked);
}

void TForm26::Button1Click(TObject*) {
    CheckAll(documentBoxes_, false);
}
void TForm26::Button2Click(TObject*) {
    CheckAll(documentBoxes_, true);
}
void TForm26::Button3Click(TObject*) {
    CheckAll(printBoxes_, false);
}
void TForm26::Button4Click(TObject*) {
    CheckAll(printBoxes_, true);
}

void TForm26::Button5Click(TObject*) {
    Close();
}

void TForm26::Button8Click(TObject*) {
    Form5->ShowModal();
}

void TForm26::Button7Click(TObject*) {
    if (!CheckTypedFields({{QStringLiteral("Пароль"), Edit5->Text()}})) return;
    int error = 0;
    DeviceReply* reply = GetRegistratorParams(Edit5->Text(), error);
    Form2->LastReply = reply;
    Edit8->SetText(ErrorCodeOf(reply));
    // Enabled even when the request failed, so the status bytes of a failed reply can be viewed.
    Button8->SetEnabled(true);
    if (ReportFailure(reply, Title)) return;

    // A rate or contrast outside the lists leaves the selection as it was.
    const int rate = LeadingDecimal(FieldText(reply, 0));
    for (int index = 0; index < static_cast<int>(std::size(Rates)); ++index)
        if (Rates[index] == rate) ComboBox2->SetItemIndex(index);
    const int contrast = StrToInt(FieldText(reply, 1));
    if (contrast >= 0 && contrast < ContrastCount) ComboBox1->SetItemIndex(contrast);
    // Fields 2 and 3 are hexadecimal flag words.
    ShowFlags(documentBoxes_, static_cast<unsigned>(ReadHex(FieldText(reply, 2))));
    ShowFlags(printBoxes_, static_cast<unsigned>(ReadHex(FieldText(reply, 3))));
    // Fields 4 to 6 are shown as received; a write reads Edit2 and Edit3 back as hexadecimal and
    // Edit4 as decimal.
    Edit2->SetText(FieldText(reply, 4));
    Edit3->SetText(FieldText(reply, 5));
    Edit4->SetText(FieldText(reply, 6));
    ShowMessage(QStringLiteral("Успешно!"));
}

void TForm26::Button6Click(TObject*) {
    // All values are taken from the controls before the password check, and the password is the
    // only field checked.
    const unsigned documentFlags = FlagsOf(documentBoxes_);
    const unsigned printFlags = FlagsOf(printBoxes_);
    // With no rate chosen yet the empty text fails the conversion, and nothing is sent.
    const int rate = ComboBox2->ItemIndex() == KeepRateIndex ? 0 : StrToInt(ComboBox2->Text());
    const QString password = Edit5->Text();
    // Sent as the list index 0 to 4, so the default item sends 0.
    const int contrast = ComboBox1->ItemIndex();
    const int openPulse = static_cast<int>(ReadHex(Edit2->Text()));
    const int closePulse = static_cast<int>(ReadHex(Edit3->Text()));
    const int lineChars = StrToInt(Edit4->Text());
    if (!CheckTypedFields({{QStringLiteral("Пароль"), password}})) return;

    int error = 0;
    DeviceReply* reply = SetRegistratorParams(password, rate, contrast, static_cast<int>(documentFlags),
                                              static_cast<int>(printFlags), openPulse, closePulse, lineChars, error);
    Form2->LastReply = reply;
    Edit8->SetText(ErrorCodeOf(reply));
    Button8->SetEnabled(true);
    if (ReportFailure(reply, Title)) return;
    CloseSerialPort();
    ShowMessage(QStringLiteral("Успешно!"));
}
