/*
 * Checks the controls built on Qt widgets. Each control keeps the VCL-like calling form: string
 * grid cells are given as column then row while Qt items are row then column, fixed rows act as
 * headers, and out-of-range indexes raise EInvalidOperation or EStringListError. TColor keeps the
 * Windows byte order and converts to QColor both ways. The other tests cover menus, status bar,
 * progress bar and gauge, date picker, image loading and the page control, mostly which changes
 * fire events and which values are clamped.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>

#include "TestForms.h"
#include "support/GuiTest.h"
#include "ui/Menus.h"

namespace {

using ControlsTest = GuiTest;

TEST_F(ControlsTest, StringGridCellsAreAddressedColumnFirst) {
    TStringGrid grid;
    grid.SetColCount(6);
    grid.SetRowCount(11);
    grid.SetCells(2, 1, "x");
    EXPECT_EQ(grid.Cells(2, 1), "x");
    // SetCells(2, 1) sets column 2, row 1, which is Qt's item at row 1, column 2.
    ASSERT_NE(grid.item(1, 2), nullptr);  // Qt: row, column
    EXPECT_EQ(grid.item(1, 2)->text(), "x");
    // The transposed cell stays empty, so the order is not simply swapped in both directions.
    EXPECT_EQ(grid.Cells(1, 2), "");
    EXPECT_EQ(grid.ColCount(), 6);
    EXPECT_EQ(grid.RowCount(), 11);
}

TEST_F(ControlsTest, StringGridIndexOutsideTheGridRaises) {
    TStringGrid grid;
    grid.SetColCount(3);
    grid.SetRowCount(2);
    EXPECT_THROW(grid.SetCells(3, 0, "x"), EInvalidOperation);
    EXPECT_THROW(grid.Cells(0, 2), EInvalidOperation);
    EXPECT_THROW(grid.Cells(-1, 0), EInvalidOperation);
    // With 2 rows, 2 fixed rows are refused: fixed rows must be fewer than the rows.
    EXPECT_THROW(grid.SetFixedRows(2), EInvalidOperation);
}

TEST_F(ControlsTest, StringGridFixedCellsAreHeadersTheUserCannotSelect) {
    TStringGrid grid;
    grid.SetColCount(3);
    grid.SetRowCount(3);
    // With no fixed columns, cell (0, 0) is a header only through the one default fixed row.
    grid.SetFixedCols(0);
    grid.SetCells(0, 0, "Header");
    EXPECT_EQ(grid.FixedRows(), 1);
    EXPECT_FALSE(grid.item(0, 0)->flags() & Qt::ItemIsSelectable);
    grid.SetCells(1, 1, "cell");
    EXPECT_TRUE(grid.item(1, 1)->flags() & Qt::ItemIsSelectable);
    // Cutting the rows to one leaves no room for a fixed row, so FixedRows drops to 0.
    grid.SetRowCount(1);  // fewer rows than fixed ones
    EXPECT_EQ(grid.FixedRows(), 0);
}

TEST_F(ControlsTest, StringGridSelectCellMayRefuseAMove) {
    TStringGrid grid;
    // The start cell is set before the handler exists, so it is not asked about.
    grid.SetRow(1);
    grid.SetCol(1);
    std::vector<std::pair<int, int>> asked;
    grid.OnSelectCell = [&](TObject*, int col, int row, bool& canSelect) {
        asked.emplace_back(col, row);
        canSelect = row != 3;
    };
    grid.SetRow(2);
    grid.SetRow(3);
    // The move to row 3 was refused, so the grid stays on row 2, and both moves were asked about
    // as (col, row).
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{1, 2}, {1, 3}}));
}

TEST_F(ControlsTest, StringGridMouseToCellFindsTheCellUnderAPoint) {
    TStringGrid grid;
    grid.resize(400, 200);
    grid.SetDefaultColWidth(50);
    grid.SetDefaultRowHeight(20);
    int col = 0;
    int row = 0;
    grid.MouseToCell(75, 45, col, row);
    // 75 / 50 gives column 1 and 45 / 20 gives row 2, with 50 by 20 cells.
    EXPECT_EQ(col, 1);
    EXPECT_EQ(row, 2);
    grid.MouseToCell(390, 190, col, row);
    // No cell lies under this point, so both results are -1.
    EXPECT_EQ(col, -1);
    EXPECT_EQ(row, -1);
}

TEST_F(ControlsTest, ColoursUseTheWindowsByteOrder) {
    // TColor holds 0x00BBGGRR, so red is the low byte.
    EXPECT_EQ(clRed, 0x0000FF);
    EXPECT_EQ(clYellow, 0x00FFFF);
    EXPECT_EQ(clGreen, 0x008000);
    EXPECT_EQ(clLime, 0x00FF00);
    EXPECT_EQ(clAqua, 0xFFFF00);
    EXPECT_EQ(ToQColor(clRed), QColor(255, 0, 0));
    EXPECT_EQ(ToQColor(clGreen), QColor(0, 128, 0));
    EXPECT_EQ(ToQColor(clAqua), QColor(0, 255, 255));
    // Red 12h, green 34h and blue 56h pack as 563412h.
    EXPECT_EQ(RGBColor(0x12, 0x34, 0x56), static_cast<TColor>(0x563412));
    EXPECT_EQ(FromQColor(QColor(0x12, 0x34, 0x56)), static_cast<TColor>(0x563412));
    EXPECT_EQ(ColorToRGB(clBtnFace), FromQColor(QGuiApplication::palette().color(QPalette::Button)));
    // System colours such as clBtnFace are negative, and ColorToRGB turns them into the palette's
    // colour.
    EXPECT_LT(clBtnFace, 0);
}

TEST_F(ControlsTest, ShapeKeepsItsColours) {
    TShape lamp;
    lamp.SetBrushColor(clLime);
    lamp.SetShape(stRoundRect);
    EXPECT_EQ(lamp.BrushColor(), clLime);
    EXPECT_EQ(lamp.Shape(), stRoundRect);
    lamp.resize(20, 20);
    const QImage shown = lamp.grab().toImage();
    // The middle pixel of the grabbed widget shows the brush colour.
    EXPECT_EQ(shown.pixelColor(10, 10), QColor(0, 255, 0));
}

TEST_F(ControlsTest, MenusShowVisibleAndEnabledState) {
    TTestForm form(*Application);
    TMainMenu menu(&form);
    TMenuItem* sales = menu.Add("Продажа");
    TMenuItem* receipt = sales->Add("Фискальный чек");
    // A caption of "-" makes a separator, which still counts among the submenu's actions.
    TMenuItem* separator = sales->Add("-");
    int clicks = 0;
    receipt->OnClick = [&](TObject* sender) {
        EXPECT_EQ(sender, receipt);
        ++clicks;
    };
    ASSERT_NE(menu.MenuBar(), nullptr);
    ASSERT_NE(sales->SubMenu(), nullptr);
    EXPECT_EQ(menu.MenuBar()->actions().size(), 1);
    EXPECT_EQ(sales->SubMenu()->actions().size(), 2);
    EXPECT_TRUE(separator->Action()->isSeparator());

    receipt->Action()->trigger();  // the user chose it
    // Qt's trigger and Click() both reach OnClick, with the item as sender.
    receipt->Click();
    EXPECT_EQ(clicks, 2);

    sales->SetEnabled(false);
    EXPECT_FALSE(sales->Action()->isEnabled());
    EXPECT_TRUE(receipt->Enabled());
    // Disabling the parent leaves the item's own Enabled flag set, but the item is not available.
    EXPECT_FALSE(receipt->Available());
    sales->SetEnabled(true);
    receipt->SetEnabled(false);
    receipt->Click();
    // Click() on a disabled item runs nothing, so the count stays at 2.
    EXPECT_EQ(clicks, 2);
    receipt->SetVisible(false);
    EXPECT_FALSE(receipt->Action()->isVisible());
    EXPECT_FALSE(receipt->Visible());

    receipt->SetEnabled(true);
    receipt->SetVisible(true);
    receipt->SetChecked(true);
    receipt->Action()->trigger();
    EXPECT_TRUE(receipt->Checked());  // choosing does not toggle it
    EXPECT_TRUE(receipt->Action()->isChecked());
    EXPECT_EQ(sales->IndexOf(receipt), 0);
    // Index 1 is the separator, so only the receipt item stays and index 1 then raises.
    sales->Delete(1);
    EXPECT_EQ(sales->Count(), 1);
    EXPECT_THROW(sales->Items(1), EInvalidOperation);
}

TEST_F(ControlsTest, PopupMenuItemsCarryTags) {
    TTestForm form(*Application);
    TPopupMenu popup(&form);
    TMenuItem* none = popup.Add("Отсутствует");
    none->Tag = 0;
    TMenuItem* first = popup.Add("А");
    first->Tag = 1;
    int chosenTag = -1;
    first->OnClick = [&](TObject* sender) { chosenTag = static_cast<TMenuItem*>(sender)->Tag; };
    EXPECT_EQ(popup.Items->Count(), 2);
    // The handler reads the tag from the sender, so one handler can serve every item.
    popup.Items->Items(1)->Click();
    EXPECT_EQ(chosenTag, 1);
}

TEST_F(ControlsTest, StatusBarSimpleTextStays) {
    TTestForm form(*Application);
    form.Show();
    form.StatusBar1->SetSimpleText("   Модель:X,    Версия:1,     2.");
    form.StatusBar1->showMessage("temporary");
    form.StatusBar1->clearMessage();
    // A Qt temporary message and its clearing leave the simple text and its label in place.
    EXPECT_EQ(form.StatusBar1->SimpleText(), "   Модель:X,    Версия:1,     2.");
    EXPECT_TRUE(form.StatusBar1->findChildren<QLabel*>().constFirst()->isVisible());
}

TEST_F(ControlsTest, StatusBarPanelsHoldTheirTexts) {
    TStatusBar bar;
    bar.AddPanel(200);
    bar.SetSimplePanel(false);
    bar.SetPanelText(0, "   Тест команд:  ");
    EXPECT_EQ(bar.PanelText(0), "   Тест команд:  ");
    // There is only one panel, so index 1 raises.
    EXPECT_THROW(bar.SetPanelText(1, "x"), EStringListError);
}

TEST_F(ControlsTest, ProgressBarKeepsThePositionInRange) {
    TProgressBar bar;
    bar.SetMax(0);  // an empty range is a bar at its start, not a busy bar
    // Qt shows a 0..0 range as a busy bar, so the maximum becomes 1.
    EXPECT_EQ(bar.maximum(), 1);
    bar.SetMax(3);
    bar.StepBy(1);
    bar.StepBy(5);
    // Steps clamp at the maximum: 1 + 5 would be 6, the position is 3.
    EXPECT_EQ(bar.Position(), 3);
    EXPECT_EQ(bar.value(), 3);
    // A minimum above the maximum raises, and a position below the minimum is clamped to it.
    EXPECT_THROW(bar.SetMin(4), EInvalidOperation);
    bar.SetPosition(-2);
    EXPECT_EQ(bar.Position(), 0);
}

TEST_F(ControlsTest, GaugeShowsThePercentDone) {
    TCGauge gauge;
    gauge.SetMaxValue(200);
    gauge.SetProgress(50);
    // 50 of 200 is 25 percent, shown as "25%".
    EXPECT_EQ(gauge.PercentDone(), 25);
    EXPECT_EQ(gauge.text(), "25%");
    gauge.AddProgress(1000);
    EXPECT_EQ(gauge.Progress(), 200);
    gauge.SetMaxValue(0);
    // With a maximum of 0 the percent is 0 rather than a division by zero.
    EXPECT_EQ(gauge.PercentDone(), 0);
}

TEST_F(ControlsTest, DateTimePickerSetByCodeFiresNothing) {
    TDateTimePicker picker;
    int changes = 0;
    picker.OnChange = [&](TObject*) { ++changes; };
    picker.SetFormat("dd.MM.yy");
    picker.SetDate(QDate(2024, 3, 15));
    EXPECT_EQ(picker.Date(), QDate(2024, 3, 15));
    // The format uses Qt's letters, so "dd.MM.yy" shows 15.03.24.
    EXPECT_EQ(picker.text(), "15.03.24");
    EXPECT_EQ(changes, 0);
}

TEST_F(ControlsTest, ImageLoadsABitmapAndReadsItsPoints) {
    QTemporaryDir dir;
    QImage picture(3, 2, QImage::Format_Mono);
    picture.fill(1);
    // In a one-bit picture one pixel differs from the rest, whatever colours the two indexes stand
    // for.
    picture.setPixel(1, 0, 0);
    ASSERT_TRUE(picture.save(dir.filePath("logo.bmp"), "BMP"));
    TImage image;
    image.LoadFromFile(dir.filePath("logo.bmp"));
    EXPECT_EQ(image.PictureWidth(), 3);
    EXPECT_EQ(image.PictureHeight(), 2);
    const TColor set = image.Pixel(1, 0);
    const TColor other = image.Pixel(0, 0);
    EXPECT_NE(set, other);
    EXPECT_TRUE(set == clWhite || other == clWhite);
    // A point outside the picture gives -1.
    EXPECT_EQ(image.Pixel(3, 0), static_cast<TColor>(-1));
}

TEST_F(ControlsTest, ImageThatCannotBeLoadedRaisesAndKeepsThePicture) {
    QTemporaryDir dir;
    QFile junk(dir.filePath("junk.bmp"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a picture");
    junk.close();
    TImage image;
    image.SetPicture(QImage(4, 4, QImage::Format_RGB32));
    EXPECT_THROW(image.LoadFromFile(junk.fileName()), EInvalidGraphic);
    EXPECT_THROW(image.LoadFromFile(dir.filePath("missing.bmp")), EInvalidGraphic);
    // Both a file that is no picture and a missing file raise, and the 4 by 4 picture set before
    // stays.
    EXPECT_EQ(image.PictureWidth(), 4);
}

TEST_F(ControlsTest, VisibleAndEnabledAreTheControlsOwnFlags) {
    TTestForm form(*Application);
    EXPECT_FALSE(form.Visible());
    // Visible is the control's own flag: it is true while its form is still hidden.
    EXPECT_TRUE(form.Button1->Visible());  // shown with its form
    form.Button1->SetVisible(false);
    EXPECT_FALSE(form.Button1->Visible());
    form.setEnabled(false);
    // Disabling the form leaves the edit's own Enabled flag set.
    EXPECT_TRUE(form.Edit1->Enabled());
    form.Edit1->SetEnabled(false);
    EXPECT_FALSE(form.Edit1->Enabled());
}

TEST_F(ControlsTest, PageControlPagesAndCaptions) {
    TPageControl pages;
    auto* first = new TTabSheet;
    auto* second = new TTabSheet;
    pages.addTab(first, "Управление событиями");
    pages.addTab(second, QString());
    second->SetCaption("Параметры сервера GPRS");
    int changes = 0;
    pages.OnChange = [&](TObject*) { ++changes; };
    pages.SetActivePageIndex(1);
    // Choosing a page from code fires no OnChange.
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(pages.Pages(1), second);
    EXPECT_EQ(second->PageIndex(), 1);
    EXPECT_EQ(pages.tabText(1), "Параметры сервера GPRS");
    EXPECT_EQ(first->Caption(), "Управление событиями");
    pages.tabBar()->setCurrentIndex(0);  // the user's click on the tab
    // A change made through the tab bar, as the user's click does, fires OnChange once.
    EXPECT_EQ(changes, 1);
}

}  // namespace
