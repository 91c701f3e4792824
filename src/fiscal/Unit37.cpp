/*
 * Holds the registrar's fiscal numbers in edit fields and its tax groups in a six-column grid, one
 * row per group, and reads or programs both. FormActivate picks the highest tax type code for the
 * connected model and builds the grid only when the group count changes. BuildGrid also fills
 * LinkedGroupNames, which GroupRows and every linked-group lookup depend on. Type and linked-group
 * cells change by click cycling or through two context menus, whose items write to the cell
 * recorded when the menu opened. Reading runs 42h, 44h and 46h, then 48h per group. Programming
 * validates the whole run first, then sends 47h per group and the number commands, and shows the
 * results in Form36.
 */
#include "fiscal/Unit37.h"

#include <QCursor>
#include <QRegularExpression>
#include <algorithm>
#include <optional>
#include <vector>

#include "app/Unit1.h"
#include "device/DeviceApi.h"
#include "device/DeviceReply.h"
#include "device/Settings.h"
#include "fiscal/Unit22.h"
#include "fiscal/Unit36.h"
#include "platform/Numbers.h"
#include "state/ReplyJudge.h"
#include "state/Unit2.h"
#include "state/WindowChecks.h"
#include "ui/Dialogs.h"

TForm37* Form37 = nullptr;

// The index is the group number: group 0 is А and group 8 is the last letter, so the list's size
// is MaxTaxGroups.
const QStringList TForm37::TaxGroupLetters = {
    QStringLiteral("А"), QStringLiteral("Б"), QStringLiteral("В"), QStringLiteral("Г"), QStringLiteral("Д"),
    QStringLiteral("Є"), QStringLiteral("Ж"), QStringLiteral("И"), QStringLiteral("Ї"),
};

namespace {

const QString NoLinkedGroup = QStringLiteral("Отсутствует");

// Grid column indices, matching the order of HeaderTexts and the widths set in the constructor.
enum Column { NumberCol = 0, GroupCol = 1, TypeCol = 2, RateCol = 3, NameCol = 4, LinkedCol = 5 };

// The model whose registrars take the three commission tax types.
constexpr char WideTaxTypeModel[] = "eVR-7350";

// A linked group number as 48h reports it: a whole number, else nothing (the text is then shown as it came).
std::optional<int> WholeNumber(const QString& text) {
    // At most nine digits, so toInt cannot overflow: " -1 " gives -1, while a ten-digit text or
    // "2a" gives nothing.
    static const QRegularExpression whole(QStringLiteral("^\\s*[+-]?\\d{1,9}\\s*$"));
    if (!whole.match(text).hasMatch()) return std::nullopt;
    return text.trimmed().toInt();
}

const QStringList& HeaderTexts() {
    static const QStringList texts = {
        QStringLiteral("#"),
        QStringLiteral("Налог"),
        QStringLiteral("Тип налога"),
        QStringLiteral("Ставка налога"),
        QStringLiteral("Наименование"),
        QStringLiteral("Связанная налоговая группа"),
    };
    return texts;
}

}  // namespace

TForm37::TForm37(TApplication& app) : TForm(app) {
    setupUi(this);
    Edit8->SetText(DefaultPassword());

    // The position in this list is the type code, 0 to 12; MaxTaxTypeIndex limits how many of
    // these codes a given model is offered.
    TaxTypeNames = {
        QStringLiteral("Налог запрещен"),
        QStringLiteral("Вложенный"),
        QStringLiteral("Наложенный"),
        QStringLiteral("Группа не облагаемая налогом"),
        QStringLiteral("Вложенный 2"),
        QStringLiteral("Наложенный 2"),
        QStringLiteral("Налог 2  Вложенный +"),
        QStringLiteral("Налог 2  Наложенный +"),
        QStringLiteral("Акцизный сбор (влож)"),
        QStringLiteral("Акцизный сбор (налож)"),
        QStringLiteral("Вложенный комиссионный"),
        QStringLiteral("Наложенный комиссионный"),
        QStringLiteral("Не облагаемый налогом комиссионный"),
    };

    StringGrid1->SetColCount(6);
    // The designed widths, widened where a header would be cut in this font.
    const int widths[6] = {64, 80, 194, 84, 103, 163};
    for (int col = 0; col < 6; ++col)
        StringGrid1->SetColWidths(
            col, std::max(widths[col], StringGrid1->fontMetrics().horizontalAdvance(HeaderTexts()[col]) + 12));
    StringGrid1->SetEditing(true);

    PopupMenu1 = new TPopupMenu(StringGrid1);
    PopupMenu1->PopupComponent = StringGrid1;
    // The N names do not follow code order: N21 to N24 are codes 4 to 7, and N17 to N19 are codes
    // 10 to 12.
    TMenuItem** typeItems[13] = {&N1, &N2, &N3, &N4, &N21, &N22, &N23, &N24, &N5, &N6, &N17, &N18, &N19};
    for (int code = 0; code < 13; ++code) {
        *typeItems[code] = PopupMenu1->Add(TaxTypeNames[code]);
        typeItems_[code] = *typeItems[code];
    }
    N1->OnClick = [this](TObject* s) { N1Click(s); };
    N2->OnClick = [this](TObject* s) { N2Click(s); };
    N3->OnClick = [this](TObject* s) { N3Click(s); };
    N4->OnClick = [this](TObject* s) { N4Click(s); };
    N21->OnClick = [this](TObject* s) { N21Click(s); };
    N22->OnClick = [this](TObject* s) { N22Click(s); };
    N23->OnClick = [this](TObject* s) { N23Click(s); };
    N24->OnClick = [this](TObject* s) { N24Click(s); };
    N5->OnClick = [this](TObject* s) { N5Click(s); };
    N6->OnClick = [this](TObject* s) { N6Click(s); };
    N17->OnClick = [this](TObject* s) { N17Click(s); };
    N18->OnClick = [this](TObject* s) { N18Click(s); };
    N19->OnClick = [this](TObject* s) { N19Click(s); };

    PopupMenu2 = new TPopupMenu(StringGrid1);
    PopupMenu2->PopupComponent = StringGrid1;
    TMenuItem** linkedItems[10] = {&N7, &N8, &N9, &N10, &N11, &N12, &N13, &N14, &N15, &N16};
    for (int tag = 0; tag < 10; ++tag) {
        // Tag 0 means no linked group and tag k means letter k-1. All ten items share N7Click,
        // which tells them apart only by Tag.
        TMenuItem* item = PopupMenu2->Add(tag == 0 ? NoLinkedGroup : TaxGroupLetters[tag - 1]);
        item->Tag = tag;
        item->OnClick = [this](TObject* s) { N7Click(s); };
        *linkedItems[tag] = item;
        linkedItems_[tag] = item;
    }

    OnActivate = [this](TObject* s) { FormActivate(s); };
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
    Button5->OnClick = [this](TObject* s) { Button5Click(s); };
    Button4->OnClick = [this](TObject* s) { Button4Click(s); };
    StringGrid1->OnSelectCell = [this](TObject* s, int col, int row, bool& can) {
        StringGrid1SelectCell(s, col, row, can);
    };
    StringGrid1->OnContextPopup = [this](TObject* s, QPoint pos, bool& handled) {
        StringGrid1ContextPopup(s, pos, handled);
    };
}

// Runs on opening and on return from the two dialogs; the table keeps what was typed or read unless the
// registrar now has another number of groups.
void TForm37::FormActivate(TObject*) {
    // The model check controls only codes 10 to 12; their menu items are hidden for any other
    // model, whose highest code is 9.
    MaxTaxTypeIndex = Form1->DeviceModelName.contains(QLatin1String(WideTaxTypeModel)) ? 12 : 9;
    for (int code = 10; code < 13; ++code)
        typeItems_[code]->SetVisible(MaxTaxTypeIndex == 12);
    // Rebuilding resets every row to its defaults, so the rebuild happens only on the first
    // activation or when Form1 reports a different group count.
    if (GridBuilt && Form1->TaxGroupCount == BuiltGroupCount) return;
    BuildGrid(Form1->TaxGroupCount);
}

// A count past the nine letters gives nine rows, a negative one none.
void TForm37::BuildGrid(int groupCount) {
    // The unclamped count is stored so the comparison in FormActivate still matches a count above
    // nine and no rebuild follows.
    BuiltGroupCount = groupCount;
    const int n = std::clamp(groupCount, 0, MaxTaxGroups);
    StringGrid1->SetRowCount(n + 1);
    // With zero groups the grid keeps only the header row, and no fixed row is set.
    if (n > 0) StringGrid1->SetFixedRows(1);
    for (int col = 0; col < 6; ++col)
        StringGrid1->SetCells(col, 0, HeaderTexts()[col]);

    // For example, n=3 gives [Отсутствует, А, Б, В], so a cell's index minus one is the linked
    // group number from -1 to 2.
    LinkedGroupNames = QStringList{NoLinkedGroup} + TaxGroupLetters.mid(0, n);
    for (int tag = 0; tag < 10; ++tag)
        linkedItems_[tag]->SetVisible(tag <= n);

    for (int row = 1; row <= n; ++row) {
        const QString& letter = TaxGroupLetters[row - 1];
        StringGrid1->SetCells(NumberCol, row, QString::number(row - 1));
        StringGrid1->SetCells(GroupCol, row, QStringLiteral("Налог ") + letter);
        // Defaults: groups А and Б are Вложенный at rates 20.00 and 0.00, and every later group is
        // Налог запрещен.
        StringGrid1->SetCells(TypeCol, row, TaxTypeNames[row <= 2 ? 1 : 0]);
        StringGrid1->SetCells(RateCol, row, row == 1 ? QStringLiteral("20.00") : QStringLiteral("0.00"));
        StringGrid1->SetCells(NameCol, row, QStringLiteral("ПДВ_") + letter);
        StringGrid1->SetCells(LinkedCol, row, NoLinkedGroup);
    }
    GridBuilt = true;
}

int TForm37::GroupRows() const {
    // LinkedGroupNames holds one entry per row plus "Отсутствует", so this gives the clamped row
    // count built last.
    return GridBuilt ? static_cast<int>(LinkedGroupNames.size()) - 1 : 0;
}

// Type and linked group cells are not edited: a click moves them on to the next value.
void TForm37::StringGrid1SelectCell(TObject*, int ACol, int ARow, bool& CanSelect) {
    const int n = GroupRows();
    if (ACol == NumberCol || ACol == GroupCol) {
        CanSelect = false;
        return;
    }
    if (ARow < 1 || ARow > n) return;
    if (ACol == TypeCol) {
        const QStringList offered = TaxTypeNames.mid(0, MaxTaxTypeIndex + 1);
        qsizetype i = offered.indexOf(StringGrid1->Cells(TypeCol, ARow));
        // Text outside the offered list counts as index Max+1, which wraps to code 1: with Max 9,
        // (10+1)%10 gives 1, Вложенный. Code 9 itself wraps to 0.
        if (i < 0) i = MaxTaxTypeIndex + 1;
        StringGrid1->SetCells(TypeCol, ARow, TaxTypeNames[(i + 1) % (MaxTaxTypeIndex + 1)]);
        // Refusing the selection keeps the cell from opening an editor, so only the cycled value
        // changes.
        CanSelect = false;
    } else if (ACol == LinkedCol) {
        // The row's cycle runs through the letters of the rows after it, then those before it; its own letter
        // is never offered.
        QString next = NoLinkedGroup;
        // With one group there is no other letter to link to, so the cell always becomes
        // "Отсутствует".
        if (n >= 2) {
            qsizetype k = LinkedGroupNames.indexOf(StringGrid1->Cells(LinkedCol, ARow));
            // Unknown text gets k=n+1, which (k%n)+1 turns into letter index 2 (Б); if that is the
            // row's own letter, the cell becomes "Отсутствует" instead.
            if (k < 0) k = n + 1;
            if (k == 0)
                next = LinkedGroupNames[(ARow % n) + 1];
            else if ((k % n) + 1 != ARow)
                next = LinkedGroupNames[(k % n) + 1];
        }
        StringGrid1->SetCells(LinkedCol, ARow, next);
        CanSelect = false;
    }
}

void TForm37::StringGrid1ContextPopup(TObject*, QPoint MousePos, bool& Handled) {
    int col = -1;
    int row = -1;
    StringGrid1->MouseToCell(MousePos.x(), MousePos.y(), col, row);
    const int n = GroupRows();
    // Only data rows get a menu; header and empty space leave Handled unset.
    if (row < 1 || row > n) return;
    if (col == TypeCol) {
        // The target is stored before the popup because the item handlers write only through
        // MenuTargetCol and MenuTargetRow.
        MenuTargetCol = col;
        MenuTargetRow = row;
        Handled = true;
        PopupMenu1->Popup(QCursor::pos().x(), QCursor::pos().y());
    } else if (col == LinkedCol) {
        for (int tag = 0; tag <= n; ++tag)
            linkedItems_[tag]->SetEnabled(tag != row);
        MenuTargetCol = col;
        MenuTargetRow = row;
        Handled = true;
        PopupMenu2->Popup(QCursor::pos().x(), QCursor::pos().y());
    }
}

void TForm37::WriteMenuTarget(const QString& text) {
    // The row count is checked again at write time, since the grid may have been rebuilt smaller
    // after the menu opened.
    if (MenuTargetRow < 1 || MenuTargetRow >= StringGrid1->RowCount()) return;
    StringGrid1->SetCells(MenuTargetCol, MenuTargetRow, text);
}

void TForm37::N1Click(TObject*) {
    WriteMenuTarget(TaxTypeNames[0]);
}
void TForm37::N2Click(TObject*) {
    WriteMenuTarget(TaxTypeNames[1]);
}
void TForm37::N3Click(TObject*) {
    WriteMenuTarget(TaxTypeNames[2]);
}
void TForm37::N4Click(TObject*) {
    WriteMenuTarget(TaxTypeNames[3]);
}
void TForm37::N21Click(TObject*) {
    WriteMenuTarget(TaxTypeNames[4]);
}
void TForm37::N22Click(TObject*) {
    WriteMenuTarget(TaxTypeNames[5]);
}
void TForm37::N23Click(TObject*) {
    WriteMenuTarget(TaxTypeNames[6]);
}
void TForm37::N24Click(TObject*) {
    WriteMenuTarget(TaxTypeNames[7]);
}
void TForm37::N5Click(TObject*) {
    WriteMenuTarget(TaxTypeNames[8]);
}
void TForm37::N6Click(TObject*) {
    WriteMenuTarget(TaxTypeNames[9]);
}
void TForm37::N17Click(TObject*) {
    WriteMenuTarget(TaxTypeNames[10]);
}
void TForm37::N18Click(TObject*) {
    WriteMenuTarget(TaxTypeNames[11]);
}
void TForm37::N19Click(TObject*) {
    WriteMenuTarget(TaxTypeNames[12]);
}

void TForm37::N7Click(TObject* Sender) {
    const auto* item = qobject_cast<TMenuItem*>(Sender);
    // Tags outside 0 to MaxTaxGroups are ignored rather than used as an index into
    // TaxGroupLetters.
    if (item == nullptr || item->Tag < 0 || item->Tag > MaxTaxGroups) return;
    WriteMenuTarget(item->Tag == 0 ? NoLinkedGroup : TaxGroupLetters[item->Tag - 1]);
}

void TForm37::Button4Click(TObject*) {
    Close();
}

bool TForm37::JudgeNumberReply(const DeviceReply* reply, const QString& functionName) {
    // True only for ReplyOutcome::Success; each other outcome shows its own message with the
    // function name.
    return ShowOutcome(reply, QStringLiteral("Таймаут устройства! %1 Ошибка!").arg(functionName), QString(),
                       QStringLiteral("Ошибка %1!").arg(functionName)) == ReplyOutcome::Success;
}

void TForm37::ShowGroupFailure(int row, const QString& errorText) {
    ShowMessage(StringGrid1->Cells(GroupCol, row) + QStringLiteral(": \n  ") + errorText);
}

bool TForm37::ReadNumbers() {
    const QString password = Edit8->Text();
    int error = 0;
    DeviceReply* reply = GetSerialNumber(password, error);
    Form2->LastReply = reply;
    // The three reads run in order and stop at the first failure, leaving the fields already
    // filled by earlier reads.
    if (!JudgeNumberReply(reply, QStringLiteral("GetSerialNumber"))) return false;
    Edit2->SetText(FieldText(reply, 0));

    reply = GetFiscalNumber(password, error);
    Form2->LastReply = reply;
    if (!JudgeNumberReply(reply, QStringLiteral("GetFiscalNumber"))) return false;
    Edit15->SetText(FieldText(reply, 0));

    reply = GetTaxIdNumber(password, error);
    Form2->LastReply = reply;
    if (!JudgeNumberReply(reply, QStringLiteral("GetTaxIdNumber"))) return false;
    QString id = FieldText(reply, 0);
    for (int i = 0; i < 2 && id.endsWith(QLatin1Char(';')); ++i)
        id.chop(1);
    // An empty ID, or one that starts with a semicolon, clears the field instead of showing
    // separators.
    if (id.isEmpty() || id.startsWith(QLatin1Char(';')))
        Edit3->Clear();
    else
        Edit3->SetText(id);
    const QString taxNumber = FieldText(reply, 1);
    if (taxNumber.isEmpty() || taxNumber.startsWith(QLatin1Char(';')))
        Edit1->Clear();
    else
        Edit1->SetText(taxNumber);
    return true;
}

void TForm37::Button1Click(TObject*) {
    if (!CheckTypedFields({{QStringLiteral("Пароль"), Edit8->Text()}})) return;
    // The longest text of the run is 48h of the last group.
    if (!CheckParameterText(QStringLiteral("Пароль"), {Edit8->Text(), QString::number(std::max(GroupRows() - 1, 0))}))
        return;
    if (!ReadNumbers()) return;
    const QString password = Edit8->Text();
    const int n = GroupRows();
    // A failed group ends the read with its message, leaving earlier rows updated and later rows
    // as they were.
    for (int group = 0; group < n; ++group) {
        int error = 0;
        DeviceReply* reply = GetTaxes(password, group, error);
        Form2->LastReply = reply;
        QString text;
        if (!JudgeReplyRecord(reply, text)) {
            ShowGroupFailure(group + 1, text);
            return;
        }
        const int row = group + 1;
        // Values outside the window's tables are shown as they came, never used as an index.
        const QString typeField = FieldText(reply, 0);
        const int type = LeadingDecimal(typeField);
        // For example, "1" shows Вложенный, while "20" or "x" appears exactly as it came.
        StringGrid1->SetCells(TypeCol, row, type >= 0 && type < TaxTypeNames.size() ? TaxTypeNames[type] : typeField);
        StringGrid1->SetCells(RateCol, row, FieldText(reply, 1));
        StringGrid1->SetCells(NameCol, row, FieldText(reply, 2));
        const QString linkedField = FieldText(reply, 3);
        const std::optional<int> linked = WholeNumber(linkedField);
        QString linkedText = linkedField;
        // -1 means no linked group, 0 to 8 give a letter such as "2" for В, and anything else is
        // shown unchanged.
        if (linked == -1)
            linkedText = NoLinkedGroup;
        else if (linked && *linked >= 0 && *linked < MaxTaxGroups)
            linkedText = TaxGroupLetters[*linked];
        StringGrid1->SetCells(LinkedCol, row, linkedText);
    }
    ShowMessage(QStringLiteral("Успешно!"));
}

bool TForm37::CheckProgrammingRun(bool taxes, bool fiscalNumber, bool idNumbers) {
    std::vector<TypedValue> values = {{QStringLiteral("Пароль"), Edit8->Text()}};
    if (taxes) {
        // Only types this model is offered count as valid, so a code-10 name read from another
        // model is refused here.
        const QStringList offeredTypes = TaxTypeNames.mid(0, MaxTaxTypeIndex + 1);
        for (int row = 1; row <= GroupRows(); ++row) {
            const QString group = StringGrid1->Cells(GroupCol, row);
            const QString type = StringGrid1->Cells(TypeCol, row);
            if (!offeredTypes.contains(type)) {
                ShowMessage(QStringLiteral("%1: тип налога \"%2\" не из списка типов этого регистратора.\n"
                                           "Ничего не отправлено.")
                                .arg(group, type));
                return false;
            }
            const QString linked = StringGrid1->Cells(LinkedCol, row);
            if (!LinkedGroupNames.contains(linked)) {
                ShowMessage(QStringLiteral("%1: связанной налоговой группы \"%2\" нет в таблице.\n"
                                           "Ничего не отправлено.")
                                .arg(group, linked));
                return false;
            }
            values.push_back({QStringLiteral("Ставка налога (%1)").arg(group), StringGrid1->Cells(RateCol, row)});
            values.push_back({QStringLiteral("Наименование (%1)").arg(group), StringGrid1->Cells(NameCol, row)});
        }
    }
    if (fiscalNumber) values.push_back({QStringLiteral("Фискальный номер"), Edit15->Text()});
    if (idNumbers) {
        values.push_back({QStringLiteral("Регистрационный номер РРО (ІД)"), Edit3->Text()});
        values.push_back({QStringLiteral("Налоговый номер (ПН)"), Edit1->Text()});
    }
    // All typed values are checked together, before any length check of a whole command.
    if (!CheckTypedFields(values)) return false;

    // Each command's whole text must fit before the first one goes out, so that a run is never left half done.
    const QString password = Edit8->Text();
    if (taxes) {
        for (int row = 1; row <= GroupRows(); ++row) {
            // "Отсутствует" is at index 0, so it is sent as "-1"; letter А becomes "0".
            const QString linked = QString::number(LinkedGroupNames.indexOf(StringGrid1->Cells(LinkedCol, row)) - 1);
            if (!CheckParameterText(QStringLiteral("Наименование (%1)").arg(StringGrid1->Cells(GroupCol, row)),
                                    {password, QString::number(row - 1), QStringLiteral("00"),
                                     StringGrid1->Cells(RateCol, row), StringGrid1->Cells(NameCol, row), linked}))
                return false;
        }
    }
    if (fiscalNumber && !CheckParameterText(QStringLiteral("Фискальный номер"), {password, Edit15->Text()}))
        return false;
    if (idNumbers &&
        !CheckParameterText(QStringLiteral("Налоговый номер (ПН)"), {password, Edit3->Text(), Edit1->Text()}))
        return false;
    return true;
}

void TForm37::Button5Click(TObject*) {
    // Form22 chooses which of the three parts the run includes; cancelling it sends nothing.
    Form22->ShowModal();
    if (Form22->CancelFlag) return;
    const bool taxes = Form22->CheckBox4->Checked();
    const bool fiscalNumber = Form22->CheckBox2->Checked();
    const bool idNumbers = Form22->CheckBox3->Checked();
    if (!CheckProgrammingRun(taxes, fiscalNumber, idNumbers)) return;
    const QString password = Edit8->Text();
    int error = 0;

    // -1 stays for a part that was not chosen; Form36 shows this as "не программировались".
    Form36->TaxRatesResult = -1;
    if (taxes) {
        // Set to success up front and lowered to 0 at the first failing group; the break means
        // later groups are not sent.
        Form36->TaxRatesResult = 1;
        const QStringList offeredTypes = TaxTypeNames.mid(0, MaxTaxTypeIndex + 1);
        for (int row = 1; row <= GroupRows(); ++row) {
            // CheckProgrammingRun already required each type and linked cell to be in these lists,
            // so neither lookup gives -1 here except "Отсутствует" as linked.
            const int type = static_cast<int>(offeredTypes.indexOf(StringGrid1->Cells(TypeCol, row)));
            const int linked = static_cast<int>(LinkedGroupNames.indexOf(StringGrid1->Cells(LinkedCol, row))) - 1;
            DeviceReply* reply = SetTaxesLinked(password, row - 1, type, StringGrid1->Cells(RateCol, row),
                                                StringGrid1->Cells(NameCol, row), linked, error);
            Form2->LastReply = reply;
            QString text;
            if (!JudgeReplyRecord(reply, text)) {
                ShowGroupFailure(row, text);
                Form36->TaxRatesResult = 0;
                break;
            }
        }
    }

    // Lengths are checked only now, after the taxes: a wrong length ends the run without the result dialog.
    Form36->FiscalNumberResult = -1;
    if (fiscalNumber) {
        const QString number = Edit15->Text();
        // An empty number passes; any other length than 10 stops the run here.
        if (number.size() != 10 && !number.isEmpty()) {
            ShowMessage(QStringLiteral("Неверная длина фискального номера, исправьте!"));
            return;
        }
        // Set to 0 before sending, so a failed reply is reported as an error.
        Form36->FiscalNumberResult = 0;
        DeviceReply* reply = SetFiscalNumber(password, number, error);
        Form2->LastReply = reply;
        if (JudgeNumberReply(reply, QStringLiteral("SetFiscalNumber"))) Form36->FiscalNumberResult = 1;
    }

    Form36->RegNumberResult = -1;
    if (idNumbers) {
        const QString id = Edit3->Text();
        const QString taxNumber = Edit1->Text();
        if (id.size() != 12 && !id.isEmpty()) {
            ShowMessage(QStringLiteral("Неверный длина идентификационного номера, исправьте!"));
            return;
        }
        // The ID takes 12 characters and the tax number 12 or 13; either may be left empty.
        if (taxNumber.size() != 12 && taxNumber.size() != 13 && !taxNumber.isEmpty()) {
            ShowMessage(QStringLiteral("Неверный длина налогового номера, исправьте!"));
            return;
        }
        Form36->RegNumberResult = 0;
        DeviceReply* reply = SetTaxIdNumber(password, id, taxNumber, error);
        Form2->LastReply = reply;
        if (JudgeNumberReply(reply, QStringLiteral("SetTaxIdNumber"))) Form36->RegNumberResult = 1;
    }

    Form36->ShowModal();
}
