#include <QAction>
#include <QMenuBar>
#include <QScreen>
#include <vector>

#include "app/Unit1.h"
#include "gui/app/MainWindowFixture.h"
#include "utilities/Unit11.h"

namespace {

// The widgets that Tab reaches from the window's first stop on, in the order it reaches them.
std::vector<QWidget*> TabStopsFrom(QWidget* first) {
    std::vector<QWidget*> stops{first};
    for (QWidget* w = first->nextInFocusChain(); w != first; w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) != 0 && w->window() == first->window()) stops.push_back(w);
    return stops;
}

}  // namespace

TEST_F(MainWindowTest, LabelsOfTheConnectionEditsAreTheirBuddies) {
    EXPECT_EQ(Form1->Label1->buddy(), Form1->Edit1);
    EXPECT_EQ(Form1->Label2->buddy(), Form1->Edit2);
}

TEST_F(MainWindowTest, TabGoesThroughTheEditsThenDownTheButtonColumn) {
    const std::vector<QWidget*> expected = {Form1->Edit1,   Form1->Edit2,   Form1->Button3, Form1->Button4,
                                            Form1->Button5, Form1->Button2, Form1->Button1};
    EXPECT_EQ(TabStopsFrom(Form1->Edit1), expected);
    // The edits stand left of the buttons, and each column reads from the top down.
    ShowMainWindowWith("");
    auto left = [](QWidget* w) { return w->mapTo(Form1, QPoint(0, 0)).x(); };
    auto top = [](QWidget* w) { return w->mapTo(Form1, QPoint(0, 0)).y(); };
    EXPECT_LT(left(Form1->Edit1) + Form1->Edit1->width(), left(Form1->Button3));
    for (size_t i = 1; i < expected.size(); ++i) {
        if (i == 2) continue;  // from the ID_DEV edit up to the top of the button column
        EXPECT_LT(top(expected[i - 1]), top(expected[i])) << i;
    }
}

TEST_F(MainWindowTest, MenuBarShowsEveryMenuWithoutFoldingAny) {
    ShowMainWindowWith("");
    QMenuBar* bar = Form1->MainMenu1->MenuBar();
    for (TMenuItem* menu : {Form1->N6, Form1->N4, Form1->N2, Form1->N17, Form1->N28, Form1->N5})
        EXPECT_TRUE(bar->rect().contains(bar->actionGeometry(menu->Action())))
            << menu->Caption().toStdString() << " lies outside a bar of width " << bar->width();
}

TEST_F(MainWindowTest, MainWindowStartsCentredOnTheScreen) {
    ShowMainWindowWith("");
    const QPoint screenCentre = Form1->screen()->availableGeometry().center();
    const QPoint windowCentre = Form1->frameGeometry().center();
    // The frame is not known until the window is shown, so the centre may be off by its width.
    EXPECT_LE(std::abs(windowCentre.x() - screenCentre.x()), 8) << windowCentre.x() << " " << screenCentre.x();
    EXPECT_LE(std::abs(windowCentre.y() - screenCentre.y()), 8) << windowCentre.y() << " " << screenCentre.y();
}

TEST_F(MainWindowTest, LampsAreNamedByTheirLabelsAndDescribedByTheirColour) {
    EXPECT_EQ(Form1->Shape1->accessibleName(), "Подключение регистратора:");
    EXPECT_EQ(Form1->Shape2->accessibleName(), "Состояние сокета:");
    const std::pair<TColor, const char*> colours[] = {
        {clRed, "красный"}, {clYellow, "жёлтый"}, {clGreen, "зелёный"}, {clLime, "ярко-зелёный"}};
    for (const auto& [colour, name] : colours) {
        Form1->Shape1->SetBrushColor(colour);
        Form1->Shape2->SetBrushColor(colour);
        EXPECT_EQ(Form1->Shape1->accessibleDescription(), name);
        EXPECT_EQ(Form1->Shape2->accessibleDescription(), name);
    }
}

TEST_F(MainWindowTest, TapeWidthEditOfTheHeaderWindowIsNamedByItsLabel) {
    EXPECT_EQ(Form11->Label4->Caption(), "Ширина ленты (симв.):");
    EXPECT_EQ(Form11->Label4->buddy(), Form11->Edit2);
}
