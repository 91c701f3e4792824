// Every window of the program opens within a small laptop screen, at the size and place its design gives.
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QStringList>

#include "app/Unit1.h"
#include "gui/app/MainWindowFixture.h"
#include "state/Unit5.h"
#include "ui/WindowPlacement.h"

namespace {

// Manhattan distance between two points, the sum of the x and y differences: (10,20) against
// (12,19) gives 2 + 1 = 3. The tests below use it to allow a pixel or two of slack.
int Distance(QPoint a, QPoint b) {
    return (a - b).manhattanLength();
}

}  // namespace

TEST_F(MainWindowTest, EveryWindowOpensInsideALaptopScreen) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry().size(), QSize(1366, 768));
    // Every form the program creates, whatever their number when this runs.
    ASSERT_GE(Application->FormCount(), 58);
    ShowMainWindowWith("");
    QStringList outside;
    for (int i = 0; i < Application->FormCount(); ++i) {
        TForm* form = Application->Forms(i);
        if (form != Form1) ShowQuietly(*form);
        const QRect frame = form->frameGeometry();
        // The frame, with the title bar and borders, must lie inside the available area, while the
        // client size is held separately to MaxWindowClientSize.
        if (!screen.contains(frame) || form->width() > MaxWindowClientSize.width() ||
            form->height() > MaxWindowClientSize.height())
            outside << QStringLiteral("%1 \"%2\" at %3,%4 size %5 x %6")
                           .arg(form->objectName(), form->Caption())
                           .arg(frame.x())
                           .arg(frame.y())
                           .arg(frame.width())
                           .arg(frame.height());
        if (form != Form1) HideQuietly(*form);
    }
    EXPECT_TRUE(outside.isEmpty()) << outside.join(QLatin1Char('\n')).toStdString();
}

TEST_F(MainWindowTest, TaskWindowsOpenCentredOverTheMainWindowAsFarAsTheScreenAllows) {
    ShowMainWindowWith("");
    Form1->move(40, 30);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QPoint mainCentre = Form1->frameGeometry().center();
    auto clamp = [](int centred, int low, int high) { return std::max(low, std::min(centred, high)); };
    int checked = 0;
    for (int i = 0; i < Application->FormCount(); ++i) {
        TForm* form = Application->Forms(i);
        if (form == Form1 || form->Position != poMainFormCenter) continue;
        ShowQuietly(*form);
        const QRect frame = form->frameGeometry();
        // The expected left edge is centred on the main window, then clamped onto the screen.
        // QRect::right() is left + width - 1, hence the + 1. With a screen 0..1365 and a frame 600
        // wide, x may run from 0 to 766, and a centre at 200 gives 200 - 300 = -100, which clamps
        // to 0.
        const int x = clamp(mainCentre.x() - frame.width() / 2, screen.left(), screen.right() + 1 - frame.width());
        const int y = clamp(mainCentre.y() - frame.height() / 2, screen.top(), screen.bottom() + 1 - frame.height());
        EXPECT_LE(Distance(frame.topLeft(), QPoint(x, y)), 2) << form->objectName().toStdString();
        HideQuietly(*form);
        ++checked;
    }
    // More than 50 windows must have been checked, so a filter that lets almost nothing through
    // cannot pass unnoticed.
    EXPECT_GT(checked, 50);
}

TEST_F(MainWindowTest, StatusViewOpensNearItsDesignSizeCentredOnTheScreen) {
    ShowMainWindowWith("");
    Form1->move(0, 0);
    ShowQuietly(*Form5);
    // Within a tenth of the design's client area, and every box in view without scrolling.
    EXPECT_LE(std::abs(Form5->width() - 756) * 10, 756) << Form5->width();
    EXPECT_LE(std::abs(Form5->height() - 564) * 10, 564) << Form5->height();
    // A QScrollArea anywhere under the window would mean some boxes need scrolling to be seen.
    EXPECT_EQ(Form5->findChild<QScrollArea*>(), nullptr);
    EXPECT_LE(Distance(Form5->frameGeometry().center(), QGuiApplication::primaryScreen()->availableGeometry().center()),
              2);
    HideQuietly(*Form5);
}
