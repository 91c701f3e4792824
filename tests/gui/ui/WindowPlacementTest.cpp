// Size and place of a window as it is shown: design size, the layout's needs, the screen and the main window.
#include <gtest/gtest.h>

#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <memory>

#include "support/GuiTest.h"
#include "ui/Controls.h"
#include "ui/TForm.h"
#include "ui/WindowPlacement.h"

namespace {

// A form designed at the given client size whose layout needs at least minimum.
class TSizedForm : public TForm {
public:
    // The button's minimum size is what the grid layout needs, and resize records the design size
    // before any Show fits it.
    TSizedForm(TApplication& app, QSize design, QSize minimum) : TForm(app) {
        auto* layout = new QGridLayout(this);
        Button1->setMinimumSize(minimum);
        layout->addWidget(Button1, 0, 0);
        resize(design);
    }
    TButton* Button1 = new TButton(this);
};

// All placement checks use the primary screen's available area, which leaves out space the desktop
// reserves.
QRect Available() {
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// The frame geometry is used, so the title bar and borders must fit as well as the client area.
bool OnScreen(const QWidget& w) {
    return Available().contains(w.frameGeometry());
}

// Centre checks allow up to 2 pixels in x and y together.
int Distance(QPoint a, QPoint b) {
    return (a - b).manhattanLength();
}

class WindowPlacementTest : public GuiTest {
protected:
    // The default minimum of 50×20 is below every design size used, so only the design size counts
    // unless a test passes a larger minimum.
    std::unique_ptr<TSizedForm> Form(QSize design, QSize minimum = {50, 20}) {
        return std::make_unique<TSizedForm>(*Application, design, minimum);
    }
};

// The other expectations assume this 1366×768 screen.
TEST_F(WindowPlacementTest, TestScreenIsASmallLaptopScreen) {
    EXPECT_EQ(QGuiApplication::primaryScreen()->geometry().size(), QSize(1366, 768));
}

TEST_F(WindowPlacementTest, FormOpensAtItsDesignSizeCentredOnTheScreenWhenItSaysSo) {
    auto form = Form({500, 300});
    form->Position = poScreenCenter;
    form->Show();
    EXPECT_EQ(form->size(), QSize(500, 300));
    EXPECT_LE(Distance(form->frameGeometry().center(), Available().center()), 2);
}

// The design size of 200×100 is below the layout's need of 300×150. The form grows to at least
// that need, with up to 40 pixels more for the layout's margins.
TEST_F(WindowPlacementTest, FormGrowsToWhatItsLayoutNeedsInQtsFonts) {
    auto form = Form({200, 100}, {300, 150});
    form->Show();
    EXPECT_GE(form->width(), 300);
    EXPECT_GE(form->height(), 150);
    EXPECT_LE(form->width(), 340);
    EXPECT_LE(form->height(), 190);
}

TEST_F(WindowPlacementTest, FormOpensCentredOverTheMainWindowWhereverThatIs) {
    auto main = Form({400, 300});
    main->Position = poDesigned;
    main->move(100, 80);
    main->Show();
    auto task = Form({200, 100});
    FitAndPlaceWindow(*task, poMainFormCenter, main.get());
    task->QWidget::show();
    // The second call comes after the native show, when the window has a frame, so the centre is
    // measured on the frame geometry.
    FitAndPlaceWindow(*task, poMainFormCenter, main.get());
    EXPECT_LE(Distance(task->frameGeometry().center(), main->frameGeometry().center()), 2);
}

TEST_F(WindowPlacementTest, FormCentredOverAMainWindowAtTheScreenEdgeIsMovedOntoTheScreen) {
    auto main = Form({400, 300});
    main->Position = poDesigned;
    // Centring a 900×600 form over a main window in the bottom-right corner would push it past the
    // screen edge. It is moved onto the screen but keeps its size.
    main->move(Available().right() - 420, Available().bottom() - 320);
    main->Show();
    auto task = Form({900, 600});
    FitAndPlaceWindow(*task, poMainFormCenter, main.get());
    task->QWidget::show();
    FitAndPlaceWindow(*task, poMainFormCenter, main.get());
    EXPECT_EQ(task->size(), QSize(900, 600));
    EXPECT_TRUE(OnScreen(*task)) << task->frameGeometry().x() << "," << task->frameGeometry().y();
}

TEST_F(WindowPlacementTest, FormThatPlacesItselfStaysThereButOnTheScreen) {
    auto form = Form({300, 200});
    form->Position = poDesigned;
    form->move(50, 60);
    form->Show();
    EXPECT_EQ(form->frameGeometry().topLeft(), QPoint(50, 60));
    form->Hide();
    // poDesigned keeps a given position, but one far off the screen is brought back when the form
    // is shown again.
    form->move(-200, 5000);
    form->Show();
    EXPECT_TRUE(OnScreen(*form));
}

TEST_F(WindowPlacementTest, FormDesignedLargerThanTheLaptopScreenIsCutDownToIt) {
    // A design of 1600×1000 is cut to MaxWindowClientSize. The layout can shrink that far, so no
    // scroll area is added.
    auto form = Form({1600, 1000});
    form->Show();
    EXPECT_LE(form->width(), MaxWindowClientSize.width());
    EXPECT_LE(form->height(), MaxWindowClientSize.height());
    EXPECT_TRUE(OnScreen(*form));
    EXPECT_EQ(form->findChild<QScrollArea*>(), nullptr) << "a layout that can shrink needs no scroll bars";
}

TEST_F(WindowPlacementTest, LayoutLargerThanTheScreenScrollsSoThatEveryControlStaysReachable) {
    // A minimum of 1500×900 cannot fit the screen. The content is put in a QScrollArea where the
    // button keeps its full size, and showing the form again reuses that area.
    auto form = Form({400, 300}, {1500, 900});
    form->Show();
    EXPECT_TRUE(OnScreen(*form));
    auto* scroll = form->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_TRUE(scroll->widget()->isAncestorOf(form->Button1));
    EXPECT_EQ(form->Button1->size(), QSize(1500, 900));
    // A second showing finds the scroll area already there.
    form->Hide();
    form->Show();
    EXPECT_EQ(form->findChildren<QScrollArea*>().size(), 1);
}

TEST_F(WindowPlacementTest, ShownAgainTheFormKeepsTheSizeItWasLeftAtAndIsCentredAgain) {
    auto form = Form({300, 200});
    form->Position = poScreenCenter;
    form->Show();
    // A size the user left is kept on the next Show, while poScreenCenter centres the form again
    // each time.
    form->resize(420, 260);
    form->move(0, 0);
    form->Hide();
    form->Show();
    EXPECT_EQ(form->size(), QSize(420, 260));
    EXPECT_LE(Distance(form->frameGeometry().center(), Available().center()), 2);
}

}  // namespace
