/*
 * Shows and programs the registrar's payment forms in a grid with one row per form under a header
 * row. Until the first read sets PaymentFormsRead, each activation prepares numbered rows, the
 * header and empty input fields. The read button asks for each form in turn and turns its
 * permission mask into one text per column. The add button builds a mask from the check boxes and
 * sends it with the typed number and name. Every device reply is stored in Form2->LastReply before
 * ReportFailure judges it, and PaymentFormCount decides how many rows there are.
 */
#include "utilities/Unit34.h"

#include <algorithm>

#include "app/Unit1.h"
#include "device/DeviceApi.h"
#include "device/Settings.h"
#include "platform/Numbers.h"
#include "state/ReplyJudge.h"
#include "state/Unit2.h"
#include "state/WindowChecks.h"
#include "ui/Dialogs.h"

TForm34* Form34 = nullptr;

namespace {

// The model whose payment forms may work with the card terminal.
const QString TerminalModelCode = QStringLiteral("VR-630");

// Bits of a form's permission mask; each maps to one check box and one grid column: sale to column
// 2, return to 3, change to 4, terminal to 5.
constexpr int MaskSale = 0x01;
constexpr int MaskReturn = 0x02;
constexpr int MaskTerminal = 0x10;
constexpr int MaskChange = 0x80;

// Minimum column widths in pixels, in the same order as Headers; the constructor widens any column
// whose heading needs more.
const int ColumnWidths[6] = {60, 174, 71, 74, 105, 141};
const char* const Headers[6] = {"Номер", "Название", "Продажа", "Возврат", "Сдача наличными", "Работа с терминалом"};
constexpr int RowHeight = 20;

// Gives the allowed or forbidden text for one bit; for example, mask 0x81 with MaskReturn gives
// "Запрещено".
QString PermissionText(int mask, int bit) {
    return (mask & bit) != 0 ? QStringLiteral("Разрешено") : QStringLiteral("Запрещено");
}

// True only when the main form exists and its model name contains the code anywhere, so a longer
// name that includes "VR-630" matches too.
bool TerminalModel() {
    return Form1 != nullptr && Form1->DeviceModelName.contains(TerminalModelCode);
}

}  // namespace

TForm34::TForm34(TApplication& app) : TForm(app) {
    setupUi(this);
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Each column at least as wide as its heading in the font the grid shows.
    int gridWidth = 2 * StringGrid1->frameWidth() + 2;
    for (int col = 0; col < 6; ++col) {
        // The measured heading gets 12 pixels of padding; a heading measuring 70 gives 82, which
        // replaces column 0's minimum of 60.
        const int heading = StringGrid1->fontMetrics().horizontalAdvance(QString::fromUtf8(Headers[col])) + 12;
        StringGrid1->SetColWidths(col, std::max(ColumnWidths[col], heading));
        gridWidth += StringGrid1->ColWidths(col);
    }
    StringGrid1->SetDefaultRowHeight(RowHeight);
    // The minimum width covers both frame sides and all six columns, including the terminal column
    // when activation hides it.
    StringGrid1->setMinimumWidth(gridWidth);

    OnActivate = [this](TObject* s) { FormActivate(s); };
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
    Button2->OnClick = [this](TObject* s) { Button2Click(s); };
    Button3->OnClick = [this](TObject* s) { Button3Click(s); };
    Edit1->OnChange = [this](TObject* s) { Edit1Change(s); };
    Edit2->OnChange = [this](TObject* s) { Edit2Change(s); };
}

// Lets the header loop and the terminal column write to column 5 without first checking whether
// the grid has five or six columns.
void TForm34::SetCellIfShown(int col, int row, const QString& text) {
    if (col < StringGrid1->ColCount() && row < StringGrid1->RowCount()) StringGrid1->SetCells(col, row, text);
}

// Example: a grid with 3 rows and count 5 grows to 6 rows, and rows 3 to 5 get the numbers 2 to 4;
// existing rows keep their text.
void TForm34::EnsureRows(int count) {
    if (StringGrid1->RowCount() >= count + 1) return;
    const int before = StringGrid1->RowCount();
    StringGrid1->SetRowCount(count + 1);
    StringGrid1->SetFixedRows(1);
    // Numbering starts at row 1 even on an empty grid, so header row 0 is never overwritten.
    for (int row = std::max(1, before); row <= count; ++row)
        StringGrid1->SetCells(0, row, QString::number(row - 1));
}

// Does nothing after the first read, so the read results stay in place when the window is
// reopened.
void TForm34::FormActivate(TObject*) {
    if (PaymentFormsRead != 0) return;
    // A negative count is treated as 0, which leaves only the header row.
    const int count = std::max(0, static_cast<int>(PaymentFormCount));
    StringGrid1->SetRowCount(count + 1);
    // The header row stays fixed whenever there is a row under it.
    if (count > 0) StringGrid1->SetFixedRows(1);
    // The terminal column exists only for the model that has a terminal; set before the header is written.
    const bool terminal = TerminalModel();
    // Five columns hide the terminal column; the terminal check box is disabled along with it.
    StringGrid1->SetColCount(terminal ? 6 : 5);
    CheckBox4->SetEnabled(terminal);
    for (int col = 0; col < 6; ++col)
        SetCellIfShown(col, 0, QString::fromUtf8(Headers[col]));
    for (int row = 1; row <= count; ++row)
        StringGrid1->SetCells(0, row, QString::number(row - 1));
    for (int row = count; row >= 2; --row)
        for (int col = 1; col <= 4; ++col)
            StringGrid1->SetCells(col, row, QString());
    StringGrid1->Repaint();

    Edit1->Clear();
    Edit2->Clear();
    CheckBox1->SetChecked(false);
    CheckBox2->SetChecked(false);
    CheckBox3->SetChecked(false);
    // Both flags are cleared along with the fields, so Button2 stays off until a number and a name
    // are typed again.
    NumberEntered = 0;
    NameEntered = 0;
    Button2->SetEnabled(false);
}

void TForm34::Edit2Change(TObject*) {
    // Each edit's change recomputes only its own flag; Button2 needs both flags set.
    NumberEntered = Edit2->Text().isEmpty() ? 0 : 1;
    Button2->SetEnabled(NumberEntered != 0 && NameEntered != 0);
}

void TForm34::Edit1Change(TObject*) {
    NameEntered = Edit1->Text().isEmpty() ? 0 : 1;
    Button2->SetEnabled(NumberEntered != 0 && NameEntered != 0);
}

void TForm34::EnableButtons() {
    Button2->SetEnabled(true);
    Button3->SetEnabled(true);
}

void TForm34::Button2Click(TObject*) {
    int mask = 0;
    // Example: sale and change checked give 0x01 | 0x80 = 0x81.
    if (CheckBox1->Checked()) mask |= MaskSale;
    if (CheckBox2->Checked()) mask |= MaskReturn;
    if (CheckBox3->Checked()) mask |= MaskChange;
    // Payment form 0 is cash: it never works with the terminal.
    if (CheckBox4->Checked() && Edit2->Text() != QLatin1String("0")) mask |= MaskTerminal;
    // The number is taken from Edit2 before the name check; a failed name check sends nothing.
    const int number = StrToInt(Edit2->Text());
    if (!CheckTypedFields({{QStringLiteral("Наименование"), Edit1->Text()}})) return;

    int error = 0;
    // One form is programmed per click, using the default password.
    DeviceReply* reply = SetPaymentParams(DefaultPassword(), number, mask, Edit1->Text(), error);
    Form2->LastReply = reply;
    if (ReportFailure(reply, QStringLiteral("Добавление формы оплаты"))) return;
    ShowMessage(QStringLiteral("Успешно!"));
}

void TForm34::Button3Click(TObject*) {
    // Set before anything else, so any later activation leaves the grid untouched.
    PaymentFormsRead = 1;
    // Both buttons stay off during the read; every exit path calls EnableButtons to turn them back
    // on.
    Button2->SetEnabled(false);
    Button3->SetEnabled(false);
    const int count = std::max(0, static_cast<int>(PaymentFormCount));
    // A registrar with more forms than the grid has rows (after a reconnection) gets rows for all of them.
    EnsureRows(count);
    for (int row = count; row >= 2; --row)
        for (int col = 1; col <= 5; ++col)
            SetCellIfShown(col, row, QString());
    StringGrid1->Repaint();

    const bool terminal = TerminalModel();
    // Forms are numbered from 0 on the registrar and shown in row i + 1.
    for (int i = 0; i < count; ++i) {
        int error = 0;
        DeviceReply* reply = GetPaymentParams(DefaultPassword(), i, error);
        Form2->LastReply = reply;
        // The first failing form ends the loop; rows read before it keep their text.
        if (ReportFailure(reply, QStringLiteral("Чтение форм оплаты"))) {
            EnableButtons();
            return;
        }
        // A reply without its mask and name cannot be shown.
        if (reply->FieldCount < 2) {
            EnableButtons();
            ShowMessage(QStringLiteral("Некорректные числовые данные... Ошибка."));
            return;
        }
        // Only the low byte of the hex field counts; "91" gives 0x91, which allows sale, terminal
        // and change and forbids return.
        const int mask = static_cast<int>(ReadHex(FieldText(reply, 0)) & 0xFF);
        const int row = i + 1;
        StringGrid1->SetCells(1, row, FieldText(reply, 1));
        StringGrid1->SetCells(2, row, PermissionText(mask, MaskSale));
        StringGrid1->SetCells(3, row, PermissionText(mask, MaskReturn));
        StringGrid1->SetCells(4, row, PermissionText(mask, MaskChange));
        // The terminal column is filled only for the terminal model; for other models the grid has
        // no column 5.
        if (terminal) SetCellIfShown(5, row, PermissionText(mask, MaskTerminal));
        StringGrid1->Repaint();
    }
    EnableButtons();
}

void TForm34::Button1Click(TObject*) {
    Close();
}
