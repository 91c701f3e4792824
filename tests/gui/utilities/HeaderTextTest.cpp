// The header and advertising text window: the grids and options, the nine operations, centring and the line
// width offered for it.
#include <QTest>
#include <optional>

#include "UtilityFixture.h"
#include "app/Unit1.h"
#include "state/Unit2.h"
#include "utilities/HeaderText.h"
#include "utilities/Unit11.h"

using fakedevice::Fault;
using fakedevice::Request;

namespace {

// The three option-cell texts are compared literally throughout, so any change to the window's
// wording has to be repeated here.
const QString NotWritten = QStringLiteral("не записывать");
const QString Single = QStringLiteral("одинарная ширина");
const QString Double = QStringLiteral("двойная ширина");

class HeaderTextTest : public UtilityWindowTest {
protected:
    void SetUp() override {
        UtilityWindowTest::SetUp();
        // Zero makes every option cell read NotWritten on Show, which
        // EveryRowNotWrittenSendsNothingAndSucceeds depends on.
        Form11->HeadFootDefault = 0;
        Form11->CheckBox1->SetChecked(false);
        // Button3 and Button4 together empty the text cells, as
        // ProgrammingAndReadingBackGiveTheSameLines shows, and Button6 and Button7 untick both
        // sections' centring. Without this, texts or centring left by an earlier test would reach
        // the requests.
        Form11->Button3->Click();
        Form11->Button4->Click();
        Form11->Button6->Click();
        Form11->Button7->Click();
    }
    void TearDown() override {
        Form11->Hide();
        UtilityWindowTest::TearDown();
    }
    // Opens the window and forgets the 28h of its activation.
    void Open() {
        Form11->Show();
        fake->ClearRecord();
    }
    static void Choose(int item) {
        // OnChange is called by hand after the index is set, so the window's reaction to the
        // choice, such as enabling Button2, runs in the test.
        Form11->ComboBox1->SetItemIndex(item);
        Form11->ComboBox1->OnChange(Form11->ComboBox1);
    }
    static QString Header(int col, int line) { return Form11->StringGrid1->Cells(col, line + 1); }
    static QString Footer(int col, int line) { return Form11->StringGrid2->Cells(col, line - 10 + 1); }
};

TEST_F(HeaderTextTest, GridsShowTheirHeadingsRowLabelsAndDefaultOption) {
    // HeadFootDefault selects the option every option cell shows on Show: 2 gives Double, 7
    // NotWritten and 1 Single, as checked below.
    Form11->HeadFootDefault = 2;
    Form11->Show();
    for (TStringGrid* grid : {Form11->StringGrid1, Form11->StringGrid2}) {
        EXPECT_EQ(grid->Cells(0, 0), "Номер");
        EXPECT_EQ(grid->Cells(1, 0), "        Текст");
        EXPECT_EQ(grid->Cells(2, 0), "Параметры");
        EXPECT_EQ(grid->font().family(), "Courier");
    }
    // Each grid has a heading row plus its lines: ten header lines and four advertising lines.
    EXPECT_EQ(Form11->StringGrid1->RowCount(), 11);
    EXPECT_EQ(Form11->StringGrid2->RowCount(), 5);
    for (int row = 1; row <= 10; ++row) {
        EXPECT_EQ(Form11->StringGrid1->Cells(0, row), QString::number(row - 1));
        EXPECT_EQ(Form11->StringGrid1->Cells(2, row), Double);
    }
    for (int row = 1; row <= 4; ++row) {
        EXPECT_EQ(Form11->StringGrid2->Cells(0, row), QString::number(row - 1));
        EXPECT_EQ(Form11->StringGrid2->Cells(2, row), Double);
    }
    // Hide and Show again so that the new HeadFootDefault is applied.
    Form11->Hide();
    Form11->HeadFootDefault = 7;
    Form11->Show();
    EXPECT_EQ(Header(2, 0), NotWritten);
    Form11->Hide();
    Form11->HeadFootDefault = 1;
    Form11->Show();
    EXPECT_EQ(Footer(2, 13), Single);
    EXPECT_EQ(Form11->ComboBox1->Items->Count(), 9);
    EXPECT_EQ(Form11->CheckBox1->Caption(), "Записать  только непустые поля ");
}

TEST_F(HeaderTextTest, SelectingAnOptionCellCyclesItAndIsRefused) {
    Form11->Show();
    TStringGrid* grid = Form11->StringGrid1;
    grid->SetRow(1);
    grid->SetCol(1);
    // By code (the keyboard and mouse take the same path through the current cell).
    grid->SetCol(2);
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_EQ(Header(2, 0), Single);
    // By keyboard: a move to the right from the text cell.
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Right);
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_EQ(Header(2, 0), Double);
    // By mouse: a click on the option cell of line 4.
    const QRect cell = grid->visualItemRect(grid->item(5, 2));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(Header(2, 4), Single);
    EXPECT_EQ(grid->Col(), 1);
    // A click elsewhere between two clicks, so that no two of them make a double click.
    const QRect text = grid->visualItemRect(grid->item(1, 0));
    for (int i = 0; i < 2; ++i) {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, text.center());
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }
    EXPECT_EQ(Header(2, 4), NotWritten);
    // Any other text stays; the advertising grid cycles the same way.
    grid->SetCells(2, 3, "другое");
    grid->SetRow(3);
    grid->SetCol(2);
    EXPECT_EQ(Header(2, 2), "другое");
    Form11->StringGrid2->SetRow(2);
    Form11->StringGrid2->SetCol(2);
    EXPECT_EQ(Footer(2, 11), Single);
}

TEST_F(HeaderTextTest, ComboEnablesRunAndTheNonEmptyBox) {
    Form11->Show();
    for (int item = 0; item < 9; ++item) {
        Choose(item);
        EXPECT_TRUE(Form11->Button2->Enabled());
        // Only items 0–2 enable CheckBox1; they are the items that send texts in the OperationCase
        // table.
        EXPECT_EQ(Form11->CheckBox1->Enabled(), item <= 2) << item;
    }
}

// Item is the combo index, and Lines are the lines in the order they are sent. Code chooses the
// request shape: 0x22 with text and flag, 0x23 with the line alone, or 0 for a 0x22 with an empty
// text.
struct OperationCase {
    int Item;
    std::vector<int> Lines;  // in the order sent
    int Code;
};

class HeaderOperations : public HeaderTextTest, public ::testing::WithParamInterface<OperationCase> {};

TEST_P(HeaderOperations, SendTheirSectionsInFixedOrder) {
    const OperationCase& c = GetParam();
    Form11->HeadFootDefault = 1;
    Open();
    for (int line = 0; line < 14; ++line) {
        TStringGrid* grid = line < 10 ? Form11->StringGrid1 : Form11->StringGrid2;
        grid->SetCells(1, line < 10 ? line + 1 : line - 9, QStringLiteral("L%1").arg(line));
    }
    Form11->StringGrid1->SetCells(2, 3, Double);  // line 2
    Form11->StringGrid2->SetCells(2, 2, Double);  // line 11
    Choose(c.Item);
    boxes.Expect("Успешно!");
    Form11->Button2->Click();
    std::vector<Request> expected;
    for (int line : c.Lines) {
        const int flag = line == 2 || line == 11 ? 1 : 0;
        if (c.Code == 0x23)
            expected.emplace_back(0x23, QStringLiteral("482917;%1;").arg(line));
        else if (c.Code == 0x22)
            expected.emplace_back(0x22, QStringLiteral("482917;%1;L%1;%2;").arg(line).arg(flag));
        else
            expected.emplace_back(0x22, QStringLiteral("482917;%1;;%2;").arg(line).arg(flag));
    }
    EXPECT_EQ(Sent(), expected);
}

// Both ends are included: Range(10, 13) is 10, 11, 12, 13.
std::vector<int> Range(int first, int last) {
    std::vector<int> lines;
    for (int line = first; line <= last; ++line)
        lines.push_back(line);
    return lines;
}

// Items run in groups of three: all lines, header lines only and advertising lines only, first for
// 0x22 with text, then 0x23, then 0x22 with empty text.
INSTANTIATE_TEST_SUITE_P(Items, HeaderOperations,
                         ::testing::Values(OperationCase{0, Range(0, 13), 0x22}, OperationCase{1, Range(0, 9), 0x22},
                                           OperationCase{2, Range(10, 13), 0x22}, OperationCase{3, Range(0, 13), 0x23},
                                           OperationCase{4, Range(0, 9), 0x23}, OperationCase{5, Range(10, 13), 0x23},
                                           OperationCase{6, Range(0, 13), 0}, OperationCase{7, Range(0, 9), 0},
                                           OperationCase{8, Range(10, 13), 0}));

TEST_F(HeaderTextTest, ProgrammingAndReadingBackGiveTheSameLines) {
    Form11->HeadFootDefault = 1;
    Open();
    Form11->StringGrid1->SetCells(1, 1, "МАГАЗИН");
    Form11->StringGrid1->SetCells(2, 1, Double);
    Form11->StringGrid2->SetCells(1, 4, " СПАСИБО ");
    Choose(0);
    boxes.Expect("Успешно!");
    Form11->Button2->Click();
    // Emptying the texts and reopening with HeadFootDefault 1 resets them all to Single. Any text
    // or Double seen after item 3 therefore comes from the lines the fake stored.
    Form11->Button3->Click();
    Form11->Button4->Click();
    EXPECT_EQ(Header(1, 0), QString());
    Form11->Hide();
    Open();
    EXPECT_EQ(Header(2, 0), Single);
    Choose(3);
    boxes.Expect("Успешно!");
    Form11->Button2->Click();
    EXPECT_EQ(Header(1, 0), "МАГАЗИН");
    EXPECT_EQ(Header(2, 0), Double);
    EXPECT_EQ(Footer(1, 13), " СПАСИБО ");
    EXPECT_EQ(Footer(2, 13), Single);
}

TEST_F(HeaderTextTest, EveryRowNotWrittenSendsNothingAndSucceeds) {
    // With HeadFootDefault 0 every line is NotWritten, so each write item skips all fourteen lines
    // and still reports success.
    Open();
    for (int item : {0, 1, 2, 6, 7, 8}) {
        Choose(item);
        boxes.Expect("Успешно!");
        Form11->Button2->Click();
    }
    EXPECT_TRUE(Sent().empty());
}

TEST_F(HeaderTextTest, TheNonEmptyBoxSkipsEmptyTextsOnly) {
    Form11->HeadFootDefault = 1;
    Open();
    Form11->StringGrid1->SetCells(1, 1, "A");
    Form11->StringGrid1->SetCells(1, 3, "   ");
    Choose(1);
    Form11->CheckBox1->SetChecked(true);
    boxes.Expect("Успешно!");
    Form11->Button2->Click();
    EXPECT_EQ(Sent(), std::vector<Request>({Request(0x22, "482917;0;A;0;"), Request(0x22, "482917;2;   ;0;")}));
}

TEST_F(HeaderTextTest, AReadFailingAtLineThreeKeepsWhatCameBefore) {
    Form11->HeadFootDefault = 1;
    Open();
    for (int line = 0; line < 10; ++line)
        Form11->StringGrid1->SetCells(1, line + 1, QStringLiteral("old%1").arg(line));
    fake->ReplyOnce(0x23, "0000", {"L0", "1"});
    fake->ReplyOnce(0x23, "0000", {"L1", "0"});
    fake->ReplyOnce(0x23, "0000", {"L2"});
    fake->ReplyOnce(0x23, WrongPasswordCode);
    Choose(4);
    // The message combines the section name, the failing line number and the device error text.
    boxes.Expect("Заголовок.\n  Строка 3 :\n  " + WrongPasswordText);
    Form11->Button2->Click();
    EXPECT_EQ(fake->RequestCount(), 4);
    EXPECT_EQ(Header(1, 0), "L0");
    EXPECT_EQ(Header(2, 0), Double);
    EXPECT_EQ(Header(1, 1), "L1");
    EXPECT_EQ(Header(2, 1), Single);
    EXPECT_EQ(Header(1, 2), "L2");
    EXPECT_EQ(Header(2, 2), Single);  // no width field: the option stays
    EXPECT_EQ(Header(1, 3), QString());
    EXPECT_EQ(Header(1, 4), "old4");
    EXPECT_EQ(Header(1, 9), "old9");
}

TEST_F(HeaderTextTest, AFailureInTheAdvertisingSectionNamesItsLine) {
    Form11->HeadFootDefault = 2;
    Open();
    fake->ReplyOnce(0x22, "0000");
    fake->ReplyOnce(0x22, "0000");
    Choose(8);
    fake->ReplyOnce(0x22, WrongPasswordCode);
    boxes.Expect("Рекламный текст.\n  Строка 12 :\n  " + WrongPasswordText);
    Form11->Button2->Click();
    EXPECT_EQ(fake->RequestCount(), 3);
}

TEST_F(HeaderTextTest, ATimeoutEndsTheRun) {
    Form11->HeadFootDefault = 1;
    Open();
    fake->AddFault(Fault::Silence());
    Choose(6);
    boxes.Expect("Заголовок.\n  Строка 0 :\n  " + TimeoutText);
    Form11->Button2->Click();
    EXPECT_EQ(fake->RequestCount(), 1);
}

struct CentreCase {
    int Width;
    const char* Text;
    bool Single;
    const char* Sent;
};

class Centring : public HeaderTextTest, public ::testing::WithParamInterface<CentreCase> {};

TEST_P(Centring, PadsTheTrimmedTextForTheLineWidth) {
    const CentreCase& c = GetParam();
    Form11->HeadFootDefault = 1;
    Open();
    Form11->Edit2->SetText(QString::number(c.Width));
    Form11->StringGrid1->SetCells(1, 1, QString::fromUtf8(c.Text));
    Form11->StringGrid1->SetCells(2, 1, c.Single ? Single : Double);
    for (int row = 2; row <= 10; ++row)
        Form11->StringGrid1->SetCells(2, row, NotWritten);
    // Button5 ticks header centring before the run.
    Form11->Button5->Click();
    Choose(1);
    boxes.Expect("Успешно!");
    Form11->Button2->Click();
    EXPECT_EQ(Sent(),
              std::vector<Request>({Request(
                  0x22, QStringLiteral("482917;0;%1;%2;").arg(QString::fromUtf8(c.Sent)).arg(c.Single ? 0 : 1))}));
}

const char* const Text45 = "123456789012345678901234567890123456789012345";

// The trimmed text is padded on the left only, and a double-width line gets less padding than a
// single-width one. The Cyrillic text is padded exactly like ABC, so length is counted in
// characters. The 45-character text is wider than 40 and is sent trimmed with no padding, as
// happens with widths 0 and −8.
INSTANTIATE_TEST_SUITE_P(
    Cases, Centring,
    ::testing::Values(CentreCase{40, "  ABC ", true, "                   ABC"},
                      CentreCase{40, "ABC", false, "         ABC"},
                      CentreCase{40, " 123456789012345678901234567890123456789012345 ", true, Text45},
                      CentreCase{40, "ЧЕК", true, "                   ЧЕК"}, CentreCase{0, " ABC ", true, "ABC"},
                      CentreCase{-8, " ABC ", false, "ABC"}, CentreCase{40, "   ", true, ""}));

// CheckBox1 counts blanks as text, so the line is kept. Centring then trims it to nothing, and
// "482917;0;;0;" goes out.
TEST_F(HeaderTextTest, ABlanksOnlyTextCountsAsNotEmptyAndIsCentredToAnEmptyLine) {
    Form11->HeadFootDefault = 1;
    Open();
    Form11->StringGrid1->SetCells(1, 1, "    ");
    Form11->CheckBox2->SetChecked(true);
    Choose(1);
    Form11->CheckBox1->SetChecked(true);
    boxes.Expect("Успешно!");
    Form11->Button2->Click();
    EXPECT_EQ(Sent(), std::vector<Request>({Request(0x22, "482917;0;;0;")}));
}

TEST_F(HeaderTextTest, AnUntickedBoxSendsTheTextAsTyped) {
    Form11->HeadFootDefault = 1;
    Open();
    // Centring is off from SetUp, so blanks at both ends reach the request.
    Form11->StringGrid1->SetCells(1, 1, "  A  ");
    Choose(1);
    boxes.Expect("Успешно!");
    Form11->Button2->Click();
    EXPECT_EQ(Sent().front(), Request(0x22, "482917;0;  A  ;0;"));
}

TEST_F(HeaderTextTest, CentringButtonsTickAndUntickTheirSection) {
    // Button5 and Button6 switch the header section's boxes in opposite directions, and Button8
    // and Button7 do the same for the advertising section's CheckBox15.
    Form11->Button5->Click();
    EXPECT_TRUE(Form11->CheckBox2->Checked());
    EXPECT_TRUE(Form11->CheckBox11->Checked());
    EXPECT_FALSE(Form11->CheckBox12->Checked());
    Form11->Button8->Click();
    EXPECT_TRUE(Form11->CheckBox15->Checked());
    Form11->Button6->Click();
    EXPECT_FALSE(Form11->CheckBox2->Checked());
    EXPECT_TRUE(Form11->CheckBox12->Checked());
    Form11->Button7->Click();
    EXPECT_FALSE(Form11->CheckBox15->Checked());
}

TEST_F(HeaderTextTest, AWidthThatIsNotANumberStopsBeforeSending) {
    Form11->HeadFootDefault = 1;
    Open();
    // Edit2 is parsed before any request, even for read item 3, so the integer-parse message
    // appears and nothing is sent.
    Form11->Edit2->SetText("4x");
    Choose(3);
    boxes.ExpectContaining("'4x' is not a valid integer value");
    Form11->Button2->Click();
    EXPECT_TRUE(Sent().empty());
}

TEST_F(HeaderTextTest, ATextThatCannotGoOutIsRefusedBeforeTheRun) {
    Form11->HeadFootDefault = 1;
    Open();
    Form11->StringGrid1->SetCells(1, 1, "A");
    // All lines are checked before anything is sent. A ';', the two CJK characters and an
    // over-long text are each refused with the section and line named.
    Form11->StringGrid2->SetCells(1, 2, "B;C");
    Choose(0);
    boxes.ExpectContaining("Рекламный текст.\n  Строка 11 :\n  ");
    Form11->Button2->Click();
    Form11->StringGrid2->SetCells(1, 2, "日本");
    boxes.ExpectContaining("Рекламный текст.\n  Строка 11 :\n  ");
    Form11->Button2->Click();
    Form11->StringGrid2->SetCells(1, 2, QString());
    // 208 characters give a 220-byte request, one byte over the 219 that 207 characters give.
    Form11->StringGrid1->SetCells(1, 5, QString(208, u'Ж'));
    boxes.ExpectContaining("Заголовок.\n  Строка 4 :\n  ");
    Form11->Button2->Click();
    EXPECT_TRUE(Sent().empty());
    // The longest line that fits: "482917;4;" + 207 + ";0;" is 219 bytes.
    Form11->StringGrid1->SetCells(1, 5, QString(207, u'Ж'));
    Choose(1);
    boxes.Expect("Успешно!");
    Form11->Button2->Click();
    EXPECT_EQ(fake->RequestCount(), 10);
}

// LineWidthChars and Model go to Form1, and Narrow sets field 3 of the 0x28 reply. Expected is the
// value for both Edit2 and HeaderLineChars.
struct WidthCase {
    int LineWidthChars;
    const char* Model;
    bool Narrow;
    int Expected;
};

class LineWidth : public HeaderTextTest, public ::testing::WithParamInterface<WidthCase> {};

// The window's Edit2 and the free function HeaderLineChars must give the same number.
TEST_P(LineWidth, FollowsTheReportedWidthTheModelAndTheTape) {
    const WidthCase& c = GetParam();
    Form1->LineWidthChars = c.LineWidthChars;
    Form1->DeviceModelName = QString::fromUtf8(c.Model);
    fake->StoreField(0x28, 3, c.Narrow ? "40" : "00");
    Form11->Show();
    EXPECT_EQ(Form11->Edit2->Text(), QString::number(c.Expected));
    EXPECT_EQ(HeaderLineChars(c.LineWidthChars, QString::fromUtf8(c.Model), c.Narrow), c.Expected);
}

// A positive reported width is used as is, e.g. 32 and 50. A width of −1 or 0 falls back to the
// model name, where narrow tape can lower the result. An empty or unmatched name gives 40.
INSTANTIATE_TEST_SUITE_P(Models, LineWidth,
                         ::testing::Values(WidthCase{-1, "", false, 40}, WidthCase{0, "X", false, 40},
                                           WidthCase{32, "VR-9M6", false, 32}, WidthCase{50, "4Q72", true, 50},
                                           WidthCase{-1, "VR-4Q72T", false, 38}, WidthCase{-1, "KSM-20", false, 32},
                                           WidthCase{-1, "VR-K8R1", false, 40}, WidthCase{-1, "VR6W20T", false, 36},
                                           WidthCase{-1, "TKM2K8", false, 32}, WidthCase{-1, "KD-07", true, 32},
                                           WidthCase{-1, "5Z83", true, 42}, WidthCase{-1, "5Z83", false, 44},
                                           WidthCase{-1, "VR-9M6", true, 42}, WidthCase{-1, "VR-9M6", false, 48},
                                           WidthCase{0, "Velmar VR-K44", true, 40},
                                           WidthCase{0, "Velmar VR-630", false, 42},
                                           WidthCase{0, "eVR-7350", false, 42}, WidthCase{-1, "4Q72 9M6", false, 48},
                                           WidthCase{-1, "KSM-20 8R1", false, 40}));

// Field3 is the fourth field of the 0x28 reply; nullopt leaves that field out.
struct TapeCase {
    std::optional<const char*> Field3;
    bool Narrow;
};

class TapeWarning : public HeaderTextTest, public ::testing::WithParamInterface<TapeCase> {};

TEST_P(TapeWarning, FollowsBit40hOfTheOptionByte) {
    // "40" and "C1" have bit 40h set and mean narrow tape. "00", a missing field and "0x4" all
    // mean wide tape.
    const TapeCase& c = GetParam();
    if (c.Field3)
        fake->Reply(0x28, "0000", {"115200", "0", "0000", *c.Field3});
    else
        fake->Reply(0x28, "0000", {"115200", "0", "0000"});
    Form11->Show();
    // Show sends 0x28 with only the first field and shows no message box.
    EXPECT_EQ(fake->LastRequest(), Request(0x28, "482917;"));
    EXPECT_EQ(Form2->LastReply, &TheDeviceReply());
    EXPECT_EQ(Form11->Label5->Caption(), c.Narrow ? "Внимание! В парметрах устройства выбрана узкая лента"
                                                  : "Внимание! В парметрах устройства выбрана широкая лента");
    EXPECT_TRUE(boxes.Empty());
}

INSTANTIATE_TEST_SUITE_P(Fields, TapeWarning,
                         ::testing::Values(TapeCase{"40", true}, TapeCase{"00", false}, TapeCase{std::nullopt, false},
                                           TapeCase{"C1", true}, TapeCase{"0x4", false}));

TEST_F(HeaderTextTest, AnUnansweredOptionsReadMeansWideTape) {
    // An unanswered options read is treated as wide tape without any box. The width then comes
    // from the model name alone, giving 48.
    fake->AddFault(Fault::Silence());
    Form1->DeviceModelName = QStringLiteral("VR-9M6");
    Form11->Show();
    EXPECT_EQ(Form11->Label5->Caption(), "Внимание! В парметрах устройства выбрана широкая лента");
    EXPECT_EQ(Form11->Edit2->Text(), "48");
    EXPECT_TRUE(boxes.Empty());
}

}  // namespace
