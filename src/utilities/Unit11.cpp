#include "utilities/Unit11.h"

#include <QFont>
#include <QHeaderView>

#include "app/Unit1.h"
#include "device/DeviceApi.h"
#include "device/Settings.h"
#include "platform/Numbers.h"
#include "state/ReplyJudge.h"
#include "state/Unit2.h"
#include "state/WindowChecks.h"
#include "ui/Dialogs.h"
#include "utilities/HeaderText.h"

TForm11* Form11 = nullptr;

namespace {

const QString NotWritten = QStringLiteral("не записывать");
const QString SingleWidth = QStringLiteral("одинарная ширина");
const QString DoubleWidth = QStringLiteral("двойная ширина");

constexpr int RowHeight = 22;
constexpr int OptionColumn = 2;
constexpr int TextColumn = 1;

// 1 gives single width, 2 gives double width, and any other value means the line is not written.
QString DefaultOption(int headFootDefault) {
    switch (headFootDefault) {
        case 1:
            return SingleWidth;
        case 2:
            return DoubleWidth;
        default:
            return NotWritten;
    }
}

// Anything but exactly the single-width text prints at double width.
int WidthFlag(const QString& option) {
    return option == SingleWidth ? 0 : 1;
}

// A missing reply reads as wide tape. Otherwise field 3 is read as hex and bit 0x40 marks narrow
// tape, so "4C" is narrow and "0C" is wide.
bool NarrowTapeFlag(const DeviceReply* reply) {
    constexpr int64_t NarrowTapeBit = 0x40;
    return !IsNoReply(reply) && (ReadHex(FieldText(reply, 3)) & NarrowTapeBit) != 0;
}

}  // namespace

TForm11::TForm11(TApplication& app) : TForm(app) {
    setupUi(this);
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    header_ = {StringGrid1,
               0,
               10,
               {CheckBox2, CheckBox3, CheckBox4, CheckBox5, CheckBox6, CheckBox7, CheckBox8, CheckBox9, CheckBox10,
                CheckBox11},
               QStringLiteral("Заголовок")};
    footer_ = {StringGrid2, 10, 4, {CheckBox12, CheckBox13, CheckBox14, CheckBox15}, QStringLiteral("Рекламный текст")};

    QFont courier(QStringLiteral("Courier"));
    courier.setStyleHint(QFont::TypeWriter);
    for (const Section* section : {&header_, &footer_}) {
        TStringGrid* grid = section->Grid;
        grid->setFont(courier);
        grid->SetDefaultRowHeight(RowHeight);
        grid->SetColWidths(0, 60);
        grid->SetColWidths(TextColumn, 360);
        grid->SetColWidths(OptionColumn, 170);
        grid->SetEditing(true);
        grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        const int frame = 2 * grid->frameWidth();
        // The fixed height fits the title row plus every data row exactly. The header grid is 11 *
        // 22 pixels plus the frame, so turning the scrollbars off hides nothing.
        grid->setFixedSize(60 + 360 + 170 + frame, (section->Rows + 1) * RowHeight + frame);
        // Each centring box stands beside the row it centres.
        QHBoxLayout* row = section == &header_ ? headerLayout : footerLayout;
        row->setAlignment(grid, Qt::AlignTop);
        QVBoxLayout* boxes = section == &header_ ? centreLayout1 : centreLayout2;
        boxes->setSpacing(0);
        // The top margin skips the title row and half the frame, so the first box lines up with
        // grid row 1.
        boxes->setContentsMargins(0, RowHeight + frame / 2, 0, 0);
        for (int line = 0; line < section->Rows; ++line)
            section->Centre[line]->setFixedHeight(RowHeight);
    }

    // ComboBox1Change and Button2Click depend on this order: items 0 to 2 program, 3 to 5 read,
    // and 6 to 8 clear.
    static const char* const operations[] = {"Программировать все",
                                             "Программировать заголовок чека",
                                             "Программировать рекламный текст",
                                             "Читать все",
                                             "Читать заголовок чека",
                                             "Читать рекламный текст",
                                             "Обнулить заголовок и рекламный текст",
                                             "Обнулить заголовок чека",
                                             "Обнулить рекламный текст"};
    for (const char* operation : operations)
        ComboBox1->Items->Add(QString::fromUtf8(operation));
    ComboBox1->SetStyle(csDropDownList);
    // With no item chosen, Button2Click returns at once. ComboBox1Change enables Button2 once a
    // choice is made.
    ComboBox1->SetItemIndex(-1);

    OnActivate = [this](TObject* s) { FormActivate(s); };
    ComboBox1->OnChange = [this](TObject* s) { ComboBox1Change(s); };
    StringGrid1->OnSelectCell = [this](TObject*, int col, int row, bool& can) {
        StringGridSelectCell(StringGrid1, col, row, can);
    };
    StringGrid2->OnSelectCell = [this](TObject*, int col, int row, bool& can) {
        StringGridSelectCell(StringGrid2, col, row, can);
    };
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
    Button2->OnClick = [this](TObject* s) { Button2Click(s); };
    // These buttons only empty or check cells in the window; nothing is sent to the registrar.
    Button3->OnClick = [this](TObject*) { ClearTexts(header_); };
    Button4->OnClick = [this](TObject*) { ClearTexts(footer_); };
    Button5->OnClick = [this](TObject*) { SetCentring(header_, true); };
    Button6->OnClick = [this](TObject*) { SetCentring(header_, false); };
    Button8->OnClick = [this](TObject*) { SetCentring(footer_, true); };
    Button7->OnClick = [this](TObject*) { SetCentring(footer_, false); };
}

void TForm11::SetOption(TStringGrid* grid, int row, const QString& option) {
    grid->SetCells(OptionColumn, row, option);
    // The option changes only by selection, never by typing into the cell.
    if (QTableWidgetItem* cell = grid->item(row, OptionColumn)) cell->setFlags(cell->flags() & ~Qt::ItemIsEditable);
}

void TForm11::PrepareGrid(const Section& section, const QString& option) {
    TStringGrid* grid = section.Grid;
    grid->SetCells(0, 0, QStringLiteral("Номер"));
    grid->SetCells(TextColumn, 0, QStringLiteral("        Текст"));
    grid->SetCells(OptionColumn, 0, QStringLiteral("Параметры"));
    // The first column numbers lines within the section (0, 1, ...), not device lines.
    for (int row = 1; row <= section.Rows; ++row) {
        grid->SetCells(0, row, QString::number(row - 1));
        SetOption(grid, row, option);
    }
}

// Runs at every activation. Each option cell is reset to the default, while typed texts stay.
void TForm11::FormActivate(TObject*) {
    const QString option = DefaultOption(HeadFootDefault);
    PrepareGrid(footer_, option);
    PrepareGrid(header_, option);

    // The registrar's options tell the tape width; the reply is read as it comes, a failure reads as wide tape.
    int error = 0;
    // The options are read with the default password, not the password typed in Edit1.
    DeviceReply* reply = GetRegistratorParams(DefaultPassword(), error);
    Form2->LastReply = reply;
    const bool narrow = NarrowTapeFlag(reply);
    Label5->SetCaption(narrow ? QStringLiteral("Внимание! В парметрах устройства выбрана узкая лента")
                              : QStringLiteral("Внимание! В парметрах устройства выбрана широкая лента"));
    // Edit2 gets the centring width. The user may change it before Button2Click reads it.
    Edit2->SetText(QString::number(HeaderLineChars(Form1->LineWidthChars, Form1->DeviceModelName, narrow)));
}

void TForm11::StringGridSelectCell(TStringGrid* grid, int ACol, int ARow, bool& CanSelect) {
    // Only option cells of data rows are handled here; every other cell selects and edits
    // normally.
    if (ACol != OptionColumn || ARow < 1) return;
    // Refusing the selection keeps the cell out of editing. The click only advances the cycle not
    // written, single, double, not written. A cell holding any other text stays as it is.
    CanSelect = false;
    const QString option = grid->Cells(ACol, ARow);
    if (option == NotWritten)
        SetOption(grid, ARow, SingleWidth);
    else if (option == SingleWidth)
        SetOption(grid, ARow, DoubleWidth);
    else if (option == DoubleWidth)
        SetOption(grid, ARow, NotWritten);
}

void TForm11::ComboBox1Change(TObject*) {
    if (ComboBox1->ItemIndex() < 0) return;
    Button2->SetEnabled(true);
    // The box that skips empty lines matters only for the programming items 0 to 2.
    CheckBox1->SetEnabled(ComboBox1->ItemIndex() <= 2);
}

void TForm11::SetCentring(const Section& section, bool centre) {
    // Centre is indexed from 0, so box 0 belongs to grid row 1.
    for (int row = 0; row < section.Rows; ++row)
        section.Centre[row]->SetChecked(centre);
}

void TForm11::ClearTexts(const Section& section) {
    // Only the text column is emptied; options and the title row stay.
    for (int row = 1; row <= section.Rows; ++row)
        section.Grid->SetCells(TextColumn, row, QString());
}

void TForm11::ShowLineFailure(const Section& section, int line, const QString& text) const {
    ShowMessage(section.Title + QStringLiteral(".\n  Строка ") + QString::number(line) + QStringLiteral(" :\n  ") +
                text);
}

// Skips exactly the rows Program skips: a line that is not written, or an empty one while
// CheckBox1 is checked. The texts therefore line up with what Program sends, and skipped rows stay
// empty.
bool TForm11::ProgrammedTexts(const Section& section, int width, std::array<QString, 10>& texts) const {
    for (int row = 1; row <= section.Rows; ++row) {
        const QString option = section.Grid->Cells(OptionColumn, row);
        const QString typed = section.Grid->Cells(TextColumn, row);
        if (option == NotWritten || (typed.isEmpty() && CheckBox1->Checked())) continue;
        QString text = typed;
        // Centring follows the line's own option. Width 40 at single width puts 20 - length / 2
        // blanks in front.
        if (section.Centre[row - 1]->Checked()) text = CentredHeaderLine(text, width, WidthFlag(option) == 0);
        const int line = section.FirstLine + row - 1;
        ValueFault fault = SingleFieldFault(text);
        // The length check runs only on a text that already passes as a single field. It uses the
        // same four parameters SetHeaderFooter receives: password, line, text and width flag.
        if (fault == ValueFault::None &&
            !ParameterTextFits({Edit1->Text(), QString::number(line), text, QString::number(WidthFlag(option))}))
            fault = ValueFault::TooLong;
        if (fault != ValueFault::None) {
            ShowLineFailure(section, line, RefusalMessage(QStringLiteral("Текст"), fault));
            return false;
        }
        texts[row - 1] = text;
    }
    return true;
}

// Sends the prepared texts line by line. A refusal stops the loop, and lines programmed before it
// keep their new text.
bool TForm11::Program(const Section& section, const std::array<QString, 10>& texts) {
    for (int row = 1; row <= section.Rows; ++row) {
        const QString option = section.Grid->Cells(OptionColumn, row);
        if (option == NotWritten) continue;
        // This must stay the same test as in ProgrammedTexts, or texts[row - 1] would be an empty
        // unprepared slot.
        if (section.Grid->Cells(TextColumn, row).isEmpty() && CheckBox1->Checked()) continue;
        const int line = section.FirstLine + row - 1;
        int error = 0;
        DeviceReply* reply = SetHeaderFooter(Edit1->Text(), line, texts[row - 1], WidthFlag(option), error);
        Form2->LastReply = reply;
        QString failure;
        if (!JudgeReplyRecord(reply, failure)) {
            ShowLineFailure(section, line, failure);
            return false;
        }
    }
    return true;
}

// Writes an empty text to each line that is to be written, keeping its width flag. CheckBox1 has
// no effect here, and nothing is checked beforehand.
bool TForm11::Clear(const Section& section) {
    for (int row = 1; row <= section.Rows; ++row) {
        const QString option = section.Grid->Cells(OptionColumn, row);
        if (option == NotWritten) continue;
        const int line = section.FirstLine + row - 1;
        int error = 0;
        DeviceReply* reply = SetHeaderFooter(Edit1->Text(), line, QString(), WidthFlag(option), error);
        Form2->LastReply = reply;
        QString failure;
        if (!JudgeReplyRecord(reply, failure)) {
            ShowLineFailure(section, line, failure);
            return false;
        }
    }
    return true;
}

// Reads every line whatever its option, overwriting the typed text with the registrar's.
bool TForm11::Read(const Section& section) {
    for (int row = 1; row <= section.Rows; ++row) {
        const int line = section.FirstLine + row - 1;
        int error = 0;
        DeviceReply* reply = GetHeaderFooter(Edit1->Text(), line, error);
        Form2->LastReply = reply;
        // The text is taken before the reply is judged, as the registrar sent it.
        section.Grid->SetCells(TextColumn, row, FieldText(reply, 0));
        QString failure;
        if (!JudgeReplyRecord(reply, failure)) {
            ShowLineFailure(section, line, failure);
            return false;
        }
        // A reply with fewer than two fields leaves the option cell unchanged.
        if (reply->FieldCount < 2) continue;
        const QString width = FieldText(reply, 1);
        // A width field beginning "0" sets single width and one beginning "1" sets double;
        // anything else leaves the option.
        if (width.startsWith(u'0'))
            SetOption(section.Grid, row, SingleWidth);
        else if (width.startsWith(u'1'))
            SetOption(section.Grid, row, DoubleWidth);
    }
    return true;
}

void TForm11::Button2Click(TObject*) {
    // The centring width is taken from Edit2 as it stands when the button is pressed.
    const int width = StrToInt(Edit2->Text());
    const int item = ComboBox1->ItemIndex();
    if (item < 0) return;
    // Each item sets flags of one kind only: item 0 sets both program flags, and item 4 sets only
    // readHeader.
    const bool programHeader = item == 0 || item == 1;
    const bool programFooter = item == 0 || item == 2;
    const bool readHeader = item == 3 || item == 4;
    const bool readFooter = item == 3 || item == 5;
    const bool clearHeader = item == 6 || item == 7;
    const bool clearFooter = item == 6 || item == 8;

    // Everything the run sends is checked before its first command, so a refused line leaves the registrar as
    // it was.
    if (!CheckTypedFields({{QStringLiteral("Пароль"), Edit1->Text()}})) return;
    std::array<QString, 10> headerTexts;
    std::array<QString, 10> footerTexts;
    if (programHeader && !ProgrammedTexts(header_, width, headerTexts)) return;
    if (programFooter && !ProgrammedTexts(footer_, width, footerTexts)) return;

    // A refused line stops the run, so the advertising lines are not programmed after a header
    // refusal.
    if (programHeader && !Program(header_, headerTexts)) return;
    if (programFooter && !Program(footer_, footerTexts)) return;
    if (clearHeader && !Clear(header_)) return;
    if (clearFooter && !Clear(footer_)) return;
    if (readHeader && !Read(header_)) return;
    if (readFooter && !Read(footer_)) return;
    // Shown only when every step the item chose succeeded.
    ShowMessage(QStringLiteral("Успешно!"));
}

void TForm11::Button1Click(TObject*) {
    Close();
}
