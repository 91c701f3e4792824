#pragma once
#include <QPoint>
#include <QString>
#include <QStringList>

#include "ui/Menus.h"
#include "ui/TForm.h"
#include "ui_Unit37.h"

struct DeviceReply;

// Reads and programs the fiscal identity (factory, fiscal, ID and tax numbers) and the tax group table.
class TForm37 final : public TForm, public Ui::TForm37 {
public:
    explicit TForm37(TApplication& app);

    // The tax group letters, by group number.
    static const QStringList TaxGroupLetters;
    // The most groups the table can hold: one per letter.
    static constexpr int MaxTaxGroups = 9;

    // Tax type names by the code 47h sends and 48h reports.
    QStringList TaxTypeNames;
    // The largest type code this registrar's model takes.
    int MaxTaxTypeIndex = 9;
    // "Отсутствует", then the letter of each group of the table: position minus one is a linked group number.
    QStringList LinkedGroupNames;
    // The cell a context menu was opened for.
    int MenuTargetCol = 0;
    int MenuTargetRow = 0;
    // Whether the table was built, and for which group count: it is rebuilt only for a new count.
    bool GridBuilt = false;
    int BuiltGroupCount = 0;

    TPopupMenu* PopupMenu1 = nullptr;  // tax types
    TMenuItem* N1 = nullptr;
    TMenuItem* N2 = nullptr;
    TMenuItem* N3 = nullptr;
    TMenuItem* N4 = nullptr;
    TMenuItem* N21 = nullptr;
    TMenuItem* N22 = nullptr;
    TMenuItem* N23 = nullptr;
    TMenuItem* N24 = nullptr;
    TMenuItem* N5 = nullptr;
    TMenuItem* N6 = nullptr;
    TMenuItem* N17 = nullptr;
    TMenuItem* N18 = nullptr;
    TMenuItem* N19 = nullptr;
    TPopupMenu* PopupMenu2 = nullptr;  // linked groups: N7 "Отсутствует", N8 to N16 the letters
    TMenuItem* N7 = nullptr;
    TMenuItem* N8 = nullptr;
    TMenuItem* N9 = nullptr;
    TMenuItem* N10 = nullptr;
    TMenuItem* N11 = nullptr;
    TMenuItem* N12 = nullptr;
    TMenuItem* N13 = nullptr;
    TMenuItem* N14 = nullptr;
    TMenuItem* N15 = nullptr;
    TMenuItem* N16 = nullptr;

    // The type menu items in code order, and the linked group menu items by tag.
    TMenuItem* TypeItem(int code) const { return typeItems_[code]; }
    TMenuItem* LinkedItem(int tag) const { return linkedItems_[tag]; }

    void FormActivate(TObject* Sender);
    void StringGrid1SelectCell(TObject* Sender, int ACol, int ARow, bool& CanSelect);
    void StringGrid1ContextPopup(TObject* Sender, QPoint MousePos, bool& Handled);

private:
    void Button1Click(TObject* Sender);  // "Прочитать"
    void Button5Click(TObject* Sender);  // "Запрограммировать"
    void Button4Click(TObject* Sender);  // "Закрыть"
    void N1Click(TObject* Sender);
    void N2Click(TObject* Sender);
    void N3Click(TObject* Sender);
    void N4Click(TObject* Sender);
    void N21Click(TObject* Sender);
    void N22Click(TObject* Sender);
    void N23Click(TObject* Sender);
    void N24Click(TObject* Sender);
    void N5Click(TObject* Sender);
    void N6Click(TObject* Sender);
    void N17Click(TObject* Sender);
    void N18Click(TObject* Sender);
    void N19Click(TObject* Sender);
    void N7Click(TObject* Sender);  // every item of the linked group menu

    void BuildGrid(int groupCount);
    // Groups in the table (its data rows).
    int GroupRows() const;
    void WriteMenuTarget(const QString& text);
    // 42h, 44h and 46h: false after a failure (its message shown).
    bool ReadNumbers();
    // Whether a reply of 42h ... 46h or 43h, 45h arrived with "0000"; otherwise shows the command's message.
    bool JudgeNumberReply(const DeviceReply* reply, const QString& functionName);
    void ShowGroupFailure(int row, const QString& errorText);
    // Before any command of a programming run: the type and linked group of every row are ones the window offers
    // and every typed value fits its field. False after showing why not.
    bool CheckProgrammingRun(bool taxes, bool fiscalNumber, bool idNumbers);

    TMenuItem* typeItems_[13] = {};
    TMenuItem* linkedItems_[10] = {};
};

extern TForm37* Form37;
