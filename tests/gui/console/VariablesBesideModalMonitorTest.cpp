// The variables window beside the monitor, which the main window shows application-modal.
#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include "ConsoleFixture.h"

namespace {

class VariablesBesideMonitor : public ConsoleTest {
protected:
    // A click as the window system delivers it, so that modality can refuse it.
    static void RealClick(QWidget* widget) {
        QWidget* top = widget->window();
        ASSERT_NE(top->windowHandle(), nullptr);
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          widget->mapTo(top, widget->rect().center()));
    }
};

TEST_F(VariablesBesideMonitor, TakeClicksWhileTheMonitorIsModalAndCloseWithIt) {
    Form1->N24->SetEnabled(true);
    int hidden = 0;
    modals.Then([&](TForm&) {
        ASSERT_EQ(QApplication::activeModalWidget(), Form28);
        Form28->Button10->Click();
        ASSERT_TRUE(Form40->Visible());
        EXPECT_TRUE(Form40->isEnabled());
        // It sits against the monitor's right side as far as the screen allows, and stays above the monitor.
        const QRect monitor = Form28->frameGeometry();
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        const QRect variables = Form40->frameGeometry();
        EXPECT_TRUE(screen.contains(variables));
        EXPECT_EQ(variables.topLeft(),
                  QPoint(std::min(monitor.x() + monitor.width(), screen.right() + 1 - variables.width()), monitor.y()));
        EXPECT_EQ(Form40->windowType(), Qt::Tool);
        // The grid takes the current cell from a click, and "Закрыть" closes the window.
        Form40->StringGrid1->SetRowCount(3);
        const QRect cell = Form40->StringGrid1->visualRect(Form40->StringGrid1->model()->index(2, 2));
        QWidget* viewport = Form40->StringGrid1->viewport();
        QTest::mouseClick(Form40->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          viewport->mapTo(Form40, cell.center()));
        EXPECT_EQ(Form40->StringGrid1->Row(), 2);
        EXPECT_EQ(Form40->StringGrid1->Col(), 2);
        RealClick(Form40->Button1);
        EXPECT_FALSE(Form40->Visible());
        // Open again and leave it open: the monitor's close takes it along, as a close of its own.
        Form28->Button10->Click();
        EXPECT_TRUE(Form40->Visible());
        Form40->OnHide = [&](TObject*) { ++hidden; };
        Form28->Button1->Click();
    });

    Form1->N24->Click();

    ASSERT_TRUE(modals.WasShown(Form28));
    EXPECT_FALSE(Form28->Visible());
    EXPECT_FALSE(Form40->Visible());
    EXPECT_EQ(hidden, 1);
    EXPECT_TRUE(Form40->CloseRequested());
    // On its own again: nothing keeps it above the windows that open later.
    EXPECT_EQ(Form40->parentWidget(), nullptr);
    EXPECT_FALSE(Form40->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_NE(Form40->App().ActiveForm(), Form40);
}

TEST_F(VariablesBesideMonitor, OpenAgainWithTheNextMonitor) {
    Form1->N24->SetEnabled(true);
    modals.Then([&](TForm&) { Form28->Button10->Click(); });
    modals.Then([&](TForm&) {
        EXPECT_FALSE(Form40->Visible());
        Form28->Button10->Click();
        ASSERT_TRUE(Form40->Visible());
        RealClick(Form40->Button1);
        EXPECT_FALSE(Form40->Visible());
    });
    Form1->N24->Click();
    EXPECT_FALSE(Form40->Visible());
    Form1->N24->Click();
    EXPECT_EQ(modals.Count(), 2);
    EXPECT_FALSE(Form40->Visible());
}

}  // namespace
