#pragma once
#include <array>
#include <cstdint>

#include "ui/TForm.h"
#include "ui_Unit11.h"

// Receipt header and advertising lines: shows the fourteen stored lines in two grids and programs, clears or
// reads them; centres a line by blanks for the connected model's line width.
class TForm11 final : public TForm, public Ui::TForm11 {
public:
    explicit TForm11(TApplication& app);

    // Default line option of the header and advertising rows; the main window sets it at each activation.
    int32_t HeadFootDefault = 0;

private:
    // One of the two grids with its device lines and centring boxes.
    struct Section {
        TStringGrid* Grid;
        int FirstLine;  // device line of row 1
        int Rows;
        std::array<TCheckBox*, 10> Centre;
        QString Title;  // names the section in a failure message
    };

    void FormActivate(TObject* Sender);
    void ComboBox1Change(TObject* Sender);
    void StringGridSelectCell(TStringGrid* grid, int ACol, int ARow, bool& CanSelect);
    void Button1Click(TObject* Sender);  // "Закрыть"
    void Button2Click(TObject* Sender);  // "Выполнить"

    void PrepareGrid(const Section& section, const QString& option);
    void SetCentring(const Section& section, bool centre);
    void ClearTexts(const Section& section);
    // Writes an option cell, which the user changes only by selecting it.
    void SetOption(TStringGrid* grid, int row, const QString& option);
    // The texts the programming section sends, by row (empty: skipped); false when one of them cannot go out
    // (the refusal is shown).
    bool ProgrammedTexts(const Section& section, int width, std::array<QString, 10>& texts) const;
    bool Program(const Section& section, const std::array<QString, 10>& texts);
    bool Clear(const Section& section);
    bool Read(const Section& section);
    void ShowLineFailure(const Section& section, int line, const QString& text) const;

    Section header_;
    Section footer_;
};

extern TForm11* Form11;
