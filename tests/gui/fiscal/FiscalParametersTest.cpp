// The fiscal parameter window: its tax group table, reading the fiscal identity and programming it, with the
// confirmation and result dialogs.
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMenu>
#include <QTest>

#include "app/Unit1.h"
#include "fiscal/Unit22.h"
#include "fiscal/Unit36.h"
#include "fiscal/Unit37.h"
#include "gui/fiscal/FiscalFixture.h"
#include "state/Unit2.h"

using fakedevice::Fault;
using fakedevice::Request;

namespace {

// Text of the linked group cell when no group is linked. It is also the first caption of the
// linked group menu.
const QString Absent = QStringLiteral("Отсутствует");

class FiscalParametersTest : public FiscalTest {
protected:
    // Cells of one grid row, from column 0 to column 5.
    static QStringList Row(int row) {
        QStringList cells;
        for (int col = 0; col < 6; ++col)
            cells << Form37->StringGrid1->Cells(col, row);
        return cells;
    }
    // What a click on a cell does: the grid asks whether the selection may move there.
    static void ClickCell(int col, int row) { Form37->StringGrid1->setCurrentCell(row, col); }
    static QString Cell(int col, int row) { return Form37->StringGrid1->Cells(col, row); }
    static void SetCell(int col, int row, const QString& text) { Form37->StringGrid1->SetCells(col, row, text); }

    // Opens the window for a registrar with this many groups and this model.
    static void Open(int groups, const QString& model = TenTypeModel) {
        // Both values are set before Show, because showing the window builds the table from them,
        // or keeps the table when the group count has not changed.
        Form1->TaxGroupCount = groups;
        Form1->DeviceModelName = model;
        Form37->Show();
    }

    // "Запрограммировать" with these boxes ticked and "Продолжить".
    void Program(bool fiscalNumber, bool idNumbers, bool taxes) {
        // The handler is queued before the click because Form22 is modal: Button5's click returns
        // only after the handler has ticked the boxes and pressed Button1.
        modals.Then([=](TForm&) {
            Form22->CheckBox2->SetChecked(fiscalNumber);
            Form22->CheckBox3->SetChecked(idNumbers);
            Form22->CheckBox4->SetChecked(taxes);
            Form22->Button1->Click();
        });
        Form37->Button5->Click();
    }

    static QStringList ResultLines() {
        return {Form36->Label1->Caption(), Form36->Label2->Caption(), Form36->Label3->Caption()};
    }

    // A right click in the middle of a cell.
    static void RightClickCell(int col, int row) {
        // Only a context menu event goes to the viewport, with no mouse press. So this click can
        // open a menu but cannot move the selection.
        TStringGrid* grid = Form37->StringGrid1;
        const QPoint pos = grid->visualItemRect(grid->item(row, col)).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, pos, grid->viewport()->mapToGlobal(pos));
        QCoreApplication::sendEvent(grid->viewport(), &event);
    }
    // A right click as the mouse makes it: press and release of the right button over the cell, then the menu.
    static void RightMouseClickCell(int col, int row) {
        TStringGrid* grid = Form37->StringGrid1;
        const QPoint pos = grid->visualItemRect(grid->item(row, col)).center();
        // The press and release reach the viewport before the menu event. The test using this
        // checks that they move neither the cell text nor the current cell.
        QTest::mousePress(grid->viewport(), Qt::RightButton, {}, pos);
        QTest::mouseRelease(grid->viewport(), Qt::RightButton, {}, pos);
        RightClickCell(col, row);
    }
};

TEST_F(FiscalParametersTest, ThreeGroupsGiveTheDefaultTable) {
    Open(3);
    // There is a header row plus one row per group. Default rates are 20.00 for the first group
    // and 0.00 for the rest, and the third group starts as "Налог запрещен".
    ASSERT_EQ(Form37->StringGrid1->RowCount(), 4);
    EXPECT_EQ(Row(0),
              QStringList({"#", "Налог", "Тип налога", "Ставка налога", "Наименование", "Связанная налоговая группа"}));
    EXPECT_EQ(Row(1), QStringList({"0", "Налог А", "Вложенный", "20.00", "ПДВ_А", Absent}));
    EXPECT_EQ(Row(2), QStringList({"1", "Налог Б", "Вложенный", "0.00", "ПДВ_Б", Absent}));
    EXPECT_EQ(Row(3), QStringList({"2", "Налог В", "Налог запрещен", "0.00", "ПДВ_В", Absent}));
    // The linked menu has items tagged 0 to 9. Visible items are "Отсутствует" plus one letter per
    // group, so three groups show four items.
    QStringList offered;
    for (int tag = 0; tag < 10; ++tag)
        if (Form37->LinkedItem(tag)->Visible()) offered << Form37->LinkedItem(tag)->Caption();
    EXPECT_EQ(offered, QStringList({Absent, "А", "Б", "В"}));
    // These are lower bounds, since the grid may size columns wider to fit their text.
    const int widths[6] = {64, 80, 194, 84, 103, 163};
    for (int col = 0; col < 6; ++col)
        EXPECT_GE(Form37->StringGrid1->ColWidths(col), widths[col]);
}

// Reopening with the same count keeps the edited rate. Another count rebuilds every row from the
// defaults, including the rows that existed before.
TEST_F(FiscalParametersTest, TableIsKeptForTheSameGroupCountAndRebuiltForANewOne) {
    Open(3);
    SetCell(3, 2, QStringLiteral("7.00"));
    Form37->Hide();
    Open(3);
    EXPECT_EQ(Cell(3, 2), QStringLiteral("7.00"));
    Form37->Hide();
    Open(5);
    EXPECT_EQ(Form37->StringGrid1->RowCount(), 6);
    EXPECT_EQ(Cell(3, 2), QStringLiteral("0.00"));
    EXPECT_EQ(Row(5), QStringList({"4", "Налог Д", "Налог запрещен", "0.00", "ПДВ_Д", Absent}));
}

TEST_F(FiscalParametersTest, GroupCountsOutsideTheLettersAreHeldToNineRowsOrNone) {
    // Twelve groups are capped at nine data rows, the last lettered "Ї". A negative count leaves
    // only the header row.
    Open(12);
    EXPECT_EQ(Form37->StringGrid1->RowCount(), 10);
    EXPECT_EQ(Cell(1, 9), QStringLiteral("Налог Ї"));
    Form37->Hide();
    Open(-2);
    EXPECT_EQ(Form37->StringGrid1->RowCount(), 1);
    EXPECT_EQ(Cell(1, 0), QStringLiteral("Налог"));
}

// A click on a type cell replaces its text with the next type in the model's list and moves the
// selection off the column. Text the model does not offer restarts at "Вложенный". After "Акцизный
// сбор (налож)", the ten-type model wraps to "Налог запрещен", while the thirteen-type model goes
// on to "Вложенный комиссионный".
TEST_F(FiscalParametersTest, TypeCellMovesToTheNextTypeOfTheModel) {
    struct Case {
        QString Model;
        QString From;
        QString To;
    };
    const std::vector<Case> cases = {
        {TenTypeModel, "Налог запрещен", "Вложенный"},
        {TenTypeModel, "Налог 2  Вложенный +", "Налог 2  Наложенный +"},
        {TenTypeModel, "Акцизный сбор (налож)", "Налог запрещен"},
        {TenTypeModel, "Вложенный комиссионный", "Вложенный"},  // not offered for this model
        {TenTypeModel, "что-то", "Вложенный"},
        {ThirteenTypeModel, "Акцизный сбор (налож)", "Вложенный комиссионный"},
        {ThirteenTypeModel, "Не облагаемый налогом комиссионный", "Налог запрещен"},
        {ThirteenTypeModel, "что-то", "Вложенный"},
    };
    for (const Case& c : cases) {
        Open(3, c.Model);
        SetCell(2, 2, c.From);
        ClickCell(2, 2);
        EXPECT_EQ(Cell(2, 2), c.To) << c.Model.toStdString() << " " << c.From.toStdString();
        EXPECT_NE(Form37->StringGrid1->currentColumn(), 2);
        Form37->Hide();
    }
}

TEST_F(FiscalParametersTest, TypeMenuShowsTheTypesOfTheModel) {
    Open(3, TenTypeModel);
    int visible = 0;
    // Captions follow TaxTypeNames by code for all thirteen codes. Visibility is what differs by
    // model: ten items are visible for one model, all thirteen for the other.
    for (int code = 0; code < 13; ++code) {
        EXPECT_EQ(Form37->TypeItem(code)->Caption(), Form37->TaxTypeNames[code]);
        visible += Form37->TypeItem(code)->Visible() ? 1 : 0;
    }
    EXPECT_EQ(visible, 10);
    Form37->Hide();
    Open(3, ThirteenTypeModel);
    for (int code = 0; code < 13; ++code)
        EXPECT_TRUE(Form37->TypeItem(code)->Visible()) << code;
}

TEST_F(FiscalParametersTest, LinkedCellCyclesWithoutTheRowsOwnLetter) {
    struct Case {
        int Groups;
        int Row;
        QStringList Cycle;
    };
    // Each click steps from the current value to the next group letter, skipping the row's own
    // letter, and returns to "Отсутствует" where the next letter would be its own. For example,
    // with five groups, row 3 owns "В", so clicks from "Отсутствует" give Г, Д, А, Б, then
    // "Отсутствует". With one group, there is no other letter to reach.
    const std::vector<Case> cases = {
        {5, 3, {"Г", "Д", "А", "Б", "Отсутствует"}},
        {3, 1, {"Б", "В", "Отсутствует"}},
        {3, 3, {"А", "Б", "Отсутствует"}},
        {1, 1, {"Отсутствует", "Отсутствует"}},
    };
    for (const Case& c : cases) {
        Open(c.Groups);
        QStringList seen;
        for (int i = 0; i < c.Cycle.size(); ++i) {
            ClickCell(5, c.Row);
            seen << Cell(5, c.Row);
        }
        EXPECT_EQ(seen, c.Cycle) << c.Groups << " groups, row " << c.Row;
        Form37->Hide();
    }
    Open(3);
    SetCell(5, 3, QStringLiteral("Ї"));  // not a group of this table: moves on as if it were "А"
    ClickCell(5, 3);
    EXPECT_EQ(Cell(5, 3), QStringLiteral("Б"));
}

TEST_F(FiscalParametersTest, NumberAndGroupColumnsCannotBeSelectedRateAndNameCan) {
    Open(3);
    // A click on column 3 selects it. A click on column 1 leaves the selection on column 3 and its
    // text unchanged, while column 4 can be selected.
    ClickCell(3, 1);
    EXPECT_EQ(Form37->StringGrid1->currentColumn(), 3);
    ClickCell(1, 2);
    EXPECT_EQ(Form37->StringGrid1->currentColumn(), 3);
    ClickCell(4, 2);
    EXPECT_EQ(Form37->StringGrid1->currentColumn(), 4);
    EXPECT_EQ(Cell(1, 2), QStringLiteral("Налог Б"));
}

TEST_F(FiscalParametersTest, LinkedGroupMenuDisablesTheRowsOwnLetter) {
    Open(3);
    // Row 2 owns "Б", so its item N9 is the only one disabled. N8 writes "А".
    RightClickCell(5, 2);
    ASSERT_TRUE(Form37->PopupMenu2->Menu()->isVisible());
    EXPECT_TRUE(Form37->N7->Enabled());
    EXPECT_TRUE(Form37->N8->Enabled());
    EXPECT_FALSE(Form37->N9->Enabled());
    EXPECT_TRUE(Form37->N10->Enabled());
    Form37->N8->Click();
    Form37->PopupMenu2->Menu()->hide();
    EXPECT_EQ(Cell(5, 2), QStringLiteral("А"));

    RightClickCell(2, 3);
    ASSERT_TRUE(Form37->PopupMenu1->Menu()->isVisible());
    Form37->N6->Click();
    Form37->PopupMenu1->Menu()->hide();
    EXPECT_EQ(Cell(2, 3), QStringLiteral("Акцизный сбор (налож)"));

    RightClickCell(3, 1);  // no menu for a rate
    EXPECT_FALSE(Form37->PopupMenu1->Menu()->isVisible());
    EXPECT_FALSE(Form37->PopupMenu2->Menu()->isVisible());

    // The sent fields show the encoding: "А" is sent as group 0, "Отсутствует" as -1, and
    // "Акцизный сбор (налож)" as type 09.
    Program(false, false, true);
    const auto taxes = RequestsWith(0x47);
    ASSERT_EQ(taxes.size(), 3u);
    EXPECT_EQ(taxes[1], Request(0x47, "482917;1;01;0.00;ПДВ_Б;0;"));
    EXPECT_EQ(taxes[2], Request(0x47, "482917;2;09;0.00;ПДВ_В;-1;"));
}

TEST_F(FiscalParametersTest, ARightClickOnlyOpensTheMenuAndADismissedMenuChangesNothing) {
    Open(3);
    const int currentCol = Form37->StringGrid1->currentColumn();
    const int currentRow = Form37->StringGrid1->currentRow();
    struct Case {
        int Col;
        TPopupMenu* Menu;
    };
    for (const Case& c : {Case{2, Form37->PopupMenu1}, Case{5, Form37->PopupMenu2}}) {
        SCOPED_TRACE(c.Col);
        const QString before = Cell(c.Col, 1);
        // A press, a release, a double click and the menu event together must leave the cell text
        // and the current cell as they were. Only the menu opens.
        RightMouseClickCell(c.Col, 1);
        QTest::mouseDClick(Form37->StringGrid1->viewport(), Qt::RightButton, {},
                           Form37->StringGrid1->visualItemRect(Form37->StringGrid1->item(1, c.Col)).center());
        ASSERT_TRUE(c.Menu->Menu()->isVisible());
        c.Menu->Menu()->hide();  // dismissed without a choice
        EXPECT_EQ(Cell(c.Col, 1), before);
        EXPECT_EQ(Form37->StringGrid1->currentColumn(), currentCol);
        EXPECT_EQ(Form37->StringGrid1->currentRow(), currentRow);
    }
    Program(false, false, true);
    const auto taxes = RequestsWith(0x47);
    ASSERT_EQ(taxes.size(), 3u);
    // Row 1 goes out with its default values, which shows that the dismissed menus changed
    // nothing.
    EXPECT_EQ(taxes[0], Request(0x47, "482917;0;01;20.00;ПДВ_А;-1;"));
}

// ---- Reading

class ReadingTest : public FiscalParametersTest {
protected:
    void AnswerEverything() {
        // The three number commands answer once each. The 0x48 store keys, "0" to "2", are the
        // group index, and each holds a type code, rate, name and linked index. For example, type
        // 9 is read as "Акцизный сбор (налож)" and linked 0 as "А".
        fake->ReplyOnce(0x42, "0000", {"ZZ12345678"});
        fake->ReplyOnce(0x44, "0000", {"1234567890"});
        fake->ReplyOnce(0x46, "0000", {"123456789012", "1234567890123"});
        fake->Store(0x48, {"1", "20.00", "ПДВ", "-1"}, "0");
        fake->Store(0x48, {"9", "5.00", "Акциз", "0"}, "1");
        fake->Store(0x48, {"0", "0.00", "Нет", "2"}, "2");
    }
};

TEST_F(ReadingTest, FillsTheNumbersAndTheTable) {
    Open(3);
    AnswerEverything();
    boxes.Expect(QStringLiteral("Успешно!"));
    Form37->Button1->Click();
    // Each number command is sent once, then one 0x48 per table row, with the group index
    // following the password.
    EXPECT_EQ(Codes(), std::vector<int>({0x42, 0x44, 0x46, 0x48, 0x48, 0x48}));
    EXPECT_EQ(fake->Requests()[0].Req, Request(0x42, "482917;"));
    EXPECT_EQ(fake->Requests()[4].Req, Request(0x48, "482917;1;"));
    EXPECT_EQ(Form37->Edit2->Text(), QStringLiteral("ZZ12345678"));
    EXPECT_EQ(Form37->Edit15->Text(), QStringLiteral("1234567890"));
    EXPECT_EQ(Form37->Edit3->Text(), QStringLiteral("123456789012"));
    EXPECT_EQ(Form37->Edit1->Text(), QStringLiteral("1234567890123"));
    EXPECT_EQ(Row(1), QStringList({"0", "Налог А", "Вложенный", "20.00", "ПДВ", Absent}));
    EXPECT_EQ(Row(2), QStringList({"1", "Налог Б", "Акцизный сбор (налож)", "5.00", "Акциз", "А"}));
    EXPECT_EQ(Row(3), QStringList({"2", "Налог В", "Налог запрещен", "0.00", "Нет", "В"}));
    EXPECT_EQ(Form2->LastReply->SentCommandCode, 0x48);
}

TEST_F(ReadingTest, EmptyNumbersClearTheEdits) {
    // With no groups, no 0x48 is sent. A single empty field in the reply empties both Edit3 and
    // Edit1.
    Open(0);
    Form37->Edit3->SetText(QStringLiteral("old"));
    Form37->Edit1->SetText(QStringLiteral("old"));
    fake->ReplyOnce(0x46, "0000", {""});
    boxes.Expect(QStringLiteral("Успешно!"));
    Form37->Button1->Click();
    EXPECT_EQ(Codes(), std::vector<int>({0x42, 0x44, 0x46}));
    EXPECT_EQ(Form37->Edit3->Text(), QString());
    EXPECT_EQ(Form37->Edit1->Text(), QString());
}

TEST_F(ReadingTest, ValuesOutsideTheTablesAreShownAsTheyCame) {
    Open(3);
    fake->Store(0x48, {"13", "1.00", "A", "9"}, "0");
    fake->Store(0x48, {"12", "1.00", "B", "x"}, "1");
    fake->Store(0x48, {"-1", "1.00", "C", ""}, "2");
    boxes.Expect(QStringLiteral("Успешно!"));
    Form37->Button1->Click();
    // Type codes outside 0 to 12 ("13", "-1") stay as raw text, while 12 maps to the last name.
    // Linked values that are not a group index of this table, including an empty one, also stay as
    // received.
    EXPECT_EQ(Cell(2, 1), QStringLiteral("13"));
    EXPECT_EQ(Cell(5, 1), QStringLiteral("9"));
    EXPECT_EQ(Cell(2, 2), QStringLiteral("Не облагаемый налогом комиссионный"));
    EXPECT_EQ(Cell(5, 2), QStringLiteral("x"));
    EXPECT_EQ(Cell(2, 3), QStringLiteral("-1"));
    EXPECT_EQ(Cell(5, 3), QString());
}

TEST_F(ReadingTest, TheFirstFailureEndsTheRun) {
    struct Case {
        int FailingRequest;  // 0: 42h, 1: 44h, 2: 46h, 3: 48h of group 0, 4: of group 1
        bool Silent;
        QString Message;
    };
    const std::vector<Case> cases = {
        {0, true, "Таймаут устройства! GetSerialNumber Ошибка!"}, {0, false, "Ошибка GetSerialNumber!"},
        {1, true, "Таймаут устройства! GetFiscalNumber Ошибка!"}, {1, false, "Ошибка GetFiscalNumber!"},
        {2, true, "Таймаут устройства! GetTaxIdNumber Ошибка!"},  {2, false, "Ошибка GetTaxIdNumber!"},
        {3, true, "Налог А: \n  Таймаут устройства! Ошибка!"},    {4, false, "Налог Б: \n  Неверный пароль доступа!"},
    };
    const int codes[5] = {0x42, 0x44, 0x46, 0x48, 0x48};
    for (const Case& c : cases) {
        Open(3);
        fake->ClearRecord();
        // Each Syn(0) lets one earlier request be answered as usual, so the fault lands on the
        // request at FailingRequest.
        for (int i = 0; i < c.FailingRequest; ++i)
            fake->AddFault(Fault::Syn(0));  // answered as usual
        fake->AddFault(c.Silent ? Fault::Silence() : Fault::Error("0006"));
        Form37->Edit2->SetText(QStringLiteral("before"));
        boxes.Expect(c.Message);
        Form37->Button1->Click();
        // The sent codes are the prefix of the codes array up to the failing request. For example,
        // FailingRequest 3 gives 42h, 44h, 46h, 48h.
        std::vector<int> expected(codes, codes + c.FailingRequest + 1);
        EXPECT_EQ(Codes(), expected) << c.Message.toStdString();
        // When the first request fails, nothing is written to Edit2.
        if (c.FailingRequest == 0) {
            EXPECT_EQ(Form37->Edit2->Text(), QStringLiteral("before"));
        }
        Form37->Hide();
    }
}

// ---- Programming

TEST_F(FiscalParametersTest, CancelOrTheCloseBoxSendsNothing) {
    // Button2 on Form22 sets CancelFlag and sends nothing. The ticks remain for the next time the
    // window opens.
    Open(3);
    modals.Then([](TForm&) {
        Form22->CheckBox4->SetChecked(true);
        Form22->Button2->Click();
    });
    Form37->Button5->Click();
    EXPECT_EQ(modals.Count(), 1);
    EXPECT_TRUE(Form22->CancelFlag);
    EXPECT_TRUE(Form22->CheckBox4->Checked());  // the ticks stay for the next use

    // Closed by its close box after an earlier "Продолжить": still no consent.
    Program(false, false, false);
    // The earlier run showed Form36 and sent requests, so the modal and request logs are cleared
    // before this check.
    modals.Clear();
    fake->ClearRecord();
    Form22->CheckBox4->SetChecked(true);
    modals.Then([](TForm& form) { form.Close(); });
    Form37->Button5->Click();
    EXPECT_EQ(modals.Count(), 1);
    EXPECT_TRUE(Form22->CancelFlag);
    EXPECT_EQ(fake->RequestCount(), 0);
    EXPECT_FALSE(modals.WasShown(Form36));
}

// Even with nothing ticked, the result window opens, and each line reads as not programmed.
TEST_F(FiscalParametersTest, NoTicksSendNothingAndReportNothingProgrammed) {
    Open(3);
    Program(false, false, false);
    EXPECT_EQ(fake->RequestCount(), 0);
    ASSERT_EQ(modals.Last(), Form36);
    EXPECT_EQ(ResultLines(),
              QStringList({"Фискальный номер - не программировался.", "Регистрационный номер - не программировался.",
                           "Ставки налогов - не программировались."}));
}

// All tax groups go first, then the fiscal number, then both ids in one request. The default types
// "Вложенный" and "Налог запрещен" go out as 01 and 00.
TEST_F(FiscalParametersTest, EverythingTickedSendsTaxesFiscalNumberAndIds) {
    Open(3);
    Form37->Edit15->SetText(QStringLiteral("1234567890"));
    Form37->Edit3->SetText(QStringLiteral("123456789012"));
    Form37->Edit1->SetText(QStringLiteral("1234567890123"));
    Program(true, true, true);
    const std::vector<Request> expected = {
        Request(0x47, "482917;0;01;20.00;ПДВ_А;-1;"),        Request(0x47, "482917;1;01;0.00;ПДВ_Б;-1;"),
        Request(0x47, "482917;2;00;0.00;ПДВ_В;-1;"),         Request(0x43, "482917;1234567890;"),
        Request(0x45, "482917;123456789012;1234567890123;"),
    };
    std::vector<Request> sent;
    for (const auto& frame : fake->Requests())
        sent.push_back(frame.Req);
    EXPECT_EQ(sent, expected);
    ASSERT_EQ(modals.Last(), Form36);
    EXPECT_EQ(ResultLines(), QStringList({"Фискальный номер - успешно.", "Регистрационный номер - успешно.",
                                          "Ставки налогов - успешно."}));
    EXPECT_EQ(Form2->LastReply->SentCommandCode, 0x45);
}

TEST_F(FiscalParametersTest, AFailingGroupStopsTheTaxesButNotTheNumbers) {
    Open(3);
    Form37->Edit15->SetText(QString());
    Form37->Edit3->SetText(QString());
    Form37->Edit1->SetText(QString());
    // The first 0x47 succeeds and the second fails. The third group is then skipped, but both
    // number commands are still sent, with empty edits as empty fields.
    fake->AddFault(Fault::Syn(0));
    fake->AddFault(Fault::Error("0006"));
    fake->ReplyOnce(0x45, "0006");
    boxes.Expect(QStringLiteral("Налог Б: \n  Неверный пароль доступа!"));
    boxes.Expect(QStringLiteral("Ошибка SetTaxIdNumber!"));
    Program(true, true, true);
    EXPECT_EQ(Codes(), std::vector<int>({0x47, 0x47, 0x43, 0x45}));
    EXPECT_EQ(RequestsWith(0x43)[0], Request(0x43, "482917;;"));
    EXPECT_EQ(RequestsWith(0x45)[0], Request(0x45, "482917;;;"));
    EXPECT_EQ(ResultLines(), QStringList({"Фискальный номер - успешно.", "Регистрационный номер - ошибка.",
                                          "Ставки налогов - ошибка."}));
}

TEST_F(FiscalParametersTest, MissingRepliesOfTheNumberCommandsHaveTheirOwnTexts) {
    // With no groups there is no tax request, and the taxes line reports success. Each silent
    // number command gets its own timeout box.
    Open(0);
    fake->AddFault(Fault::Silence());
    fake->AddFault(Fault::Silence());
    boxes.Expect(QStringLiteral("Таймаут устройства! SetFiscalNumber Ошибка!"));
    boxes.Expect(QStringLiteral("Таймаут устройства! SetTaxIdNumber Ошибка!"));
    Form37->Edit15->SetText(QString());
    Form37->Edit3->SetText(QString());
    Form37->Edit1->SetText(QString());
    Program(true, true, true);
    EXPECT_EQ(Codes(), std::vector<int>({0x43, 0x45}));
    EXPECT_EQ(ResultLines(), QStringList({"Фискальный номер - ошибка.", "Регистрационный номер - ошибка.",
                                          "Ставки налогов - успешно."}));
}

TEST_F(FiscalParametersTest, AWrongLengthEndsTheRunAfterTheTaxes) {
    struct Case {
        QString Fiscal;
        QString Id;
        QString Tax;
        QString Message;
        std::vector<int> Sent;
    };
    // These lengths are refused before their command is sent, and the run ends without the result
    // window. The fiscal number is checked before 0x43, the two ids after it, and the tax groups
    // are already sent by then.
    const std::vector<Case> cases = {
        {"123456789", "", "", "Неверная длина фискального номера, исправьте!", {0x47, 0x47, 0x47}},
        {"", "12345678901", "", "Неверный длина идентификационного номера, исправьте!", {0x47, 0x47, 0x47, 0x43}},
        {"", "12345678901", "1", "Неверный длина идентификационного номера, исправьте!", {0x47, 0x47, 0x47, 0x43}},
        {"", "", "12345678901", "Неверный длина налогового номера, исправьте!", {0x47, 0x47, 0x47, 0x43}},
        {"", "", "12345678901234", "Неверный длина налогового номера, исправьте!", {0x47, 0x47, 0x47, 0x43}},
    };
    for (const Case& c : cases) {
        Open(3);
        fake->ClearRecord();
        modals.Clear();
        Form37->Edit15->SetText(c.Fiscal);
        Form37->Edit3->SetText(c.Id);
        Form37->Edit1->SetText(c.Tax);
        boxes.Expect(c.Message);
        Program(true, true, true);
        EXPECT_EQ(Codes(), c.Sent) << c.Message.toStdString();
        EXPECT_FALSE(modals.WasShown(Form36));
        Form37->Hide();
    }
}

TEST_F(FiscalParametersTest, ResultLinesFollowTheirFields) {
    // 1 reads "успешно.", 0 reads "ошибка.", and -1 reads as not programmed. Any other value, such
    // as 7, leaves the caption ending at the dash.
    Form36->FiscalNumberResult = 1;
    Form36->RegNumberResult = 0;
    Form36->TaxRatesResult = -1;
    Form36->ShowModal();
    EXPECT_EQ(ResultLines(), QStringList({"Фискальный номер - успешно.", "Регистрационный номер - ошибка.",
                                          "Ставки налогов - не программировались."}));
    Form36->FiscalNumberResult = -1;
    Form36->RegNumberResult = 7;
    Form36->TaxRatesResult = 0;
    Form36->ShowModal();
    EXPECT_EQ(ResultLines(), QStringList({"Фискальный номер - не программировался.", "Регистрационный номер - ",
                                          "Ставки налогов - ошибка."}));
}

TEST_F(FiscalParametersTest, RowsWithoutAnOfferedValueStopBeforeAnyCommand) {
    struct Case {
        int Col;
        QString Text;
        QString Message;
    };
    // Both kinds of bad cell are found before any request: a type the model does not offer or that
    // is not a type name, and a linked value that is not a letter of the table.
    const std::vector<Case> cases = {
        {2, "Вложенный комиссионный",
         "Налог Б: тип налога \"Вложенный комиссионный\" не из списка типов этого регистратора.\n"
         "Ничего не отправлено."},
        {2, "13", "Налог Б: тип налога \"13\" не из списка типов этого регистратора.\nНичего не отправлено."},
        {5, "Ї", "Налог Б: связанной налоговой группы \"Ї\" нет в таблице.\nНичего не отправлено."},
        {5, "-1", "Налог Б: связанной налоговой группы \"-1\" нет в таблице.\nНичего не отправлено."},
    };
    for (const Case& c : cases) {
        Open(3);
        SetCell(c.Col, 2, c.Text);
        boxes.Expect(c.Message);
        Program(true, true, true);
        EXPECT_EQ(fake->RequestCount(), 0) << c.Text.toStdString();
        EXPECT_FALSE(modals.WasShown(Form36));
        // Clearing GridBuilt makes the next Open rebuild the table. Otherwise the same group count
        // would keep the bad cell into the next case.
        Form37->GridBuilt = false;
        Form37->Hide();
    }
}

TEST_F(FiscalParametersTest, ASeparatorInATypedValueIsRefusedBeforeAnyCommand) {
    Open(3);
    Form37->Edit15->SetText(QString());
    Form37->Edit3->SetText(QString());
    Form37->Edit1->SetText(QString());
    // The first box names the name cell with its row. After that cell is fixed, the fiscal number
    // edit is checked next.
    SetCell(4, 3, QStringLiteral("ПДВ;1"));
    boxes.ExpectContaining(QStringLiteral("\"Наименование (Налог В)\""));
    Program(true, true, true);
    Form37->Edit15->SetText(QStringLiteral("12345;7890"));
    SetCell(4, 3, QStringLiteral("ПДВ_В"));
    boxes.ExpectContaining(QStringLiteral("\"Фискальный номер\""));
    Program(true, true, true);
    Form37->Edit15->SetText(QString());
    // A control character in the password edit is also refused, on reading as well as on
    // programming.
    Form37->Edit8->SetText(
        QStringLiteral("48\x01"
                       "917"));
    boxes.ExpectContaining(QStringLiteral("\"Пароль\""));
    Form37->Button1->Click();
    EXPECT_EQ(fake->RequestCount(), 0);
    // Form37 is shared by all tests, so the password edit goes back to the value the other
    // requests in this file carry.
    Form37->Edit8->SetText(QStringLiteral("482917"));
}

}  // namespace
