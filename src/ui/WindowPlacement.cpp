#include "ui/WindowPlacement.h"

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>

namespace {

// The client size the window was designed at, taken at its first showing.
constexpr char kDesignSize[] = "kastorDesignSize";

// A window manager's frame on a common desktop, for a window whose frame no window has shown yet.
constexpr QMargins kTypicalFrame{4, 30, 4, 4};

QMargins FrameOf(const QWidget& window) {
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
}

// The frame is only known once the window system has shown a window; until then the main window's frame
// is the best guess, as every window of the program gets the same decoration.
QMargins ExpectedFrame(const QWidget& window, const QWidget* mainWindow) {
    if (const QMargins own = FrameOf(window); !own.isNull()) return own;
    if (mainWindow != nullptr && mainWindow != &window)
        if (const QMargins main = FrameOf(*mainWindow); !main.isNull()) return main;
    return kTypicalFrame;
}

const QScreen* ScreenFor(const QWidget& window, const QWidget* anchor) {
    if (anchor != nullptr)
        if (const QScreen* screen = QGuiApplication::screenAt(anchor->frameGeometry().center())) return screen;
    if (const QScreen* screen = window.screen()) return screen;
    return QGuiApplication::primaryScreen();
}

QSize MinimumClientSize(QWidget& window) {
    window.ensurePolished();
    if (QLayout* layout = window.layout()) layout->activate();
    return window.minimumSizeHint().expandedTo(window.minimumSize()).expandedTo(QSize(0, 0));
}

// Moves the window's layout into a scroll area that fills the window; its menu bar stays outside.
void ScrollContents(QWidget& window) {
    QLayout* contents = window.layout();
    QWidget* menuBar = contents->menuBar();
    contents->setMenuBar(nullptr);
    auto* inner = new QWidget;
    inner->setLayout(contents);  // takes the layout and its widgets over from the window
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("WindowScrollArea"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(inner);
    auto* outer = new QVBoxLayout(&window);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setMenuBar(menuBar);
    outer->addWidget(scroll);
    window.setMinimumSize(0, 0);
    window.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

}  // namespace

void FitAndPlaceWindow(QWidget& window, TPosition position, const QWidget* mainWindow) {
    const bool overMain =
        position == poMainFormCenter && mainWindow != nullptr && mainWindow != &window && mainWindow->isVisible();
    const QScreen* screen = ScreenFor(window, overMain ? mainWindow : nullptr);
    if (screen == nullptr) return;
    const QRect available = screen->availableGeometry();
    const QMargins frame = ExpectedFrame(window, mainWindow);
    const QSize largest = (available.size().shrunkBy(frame)).boundedTo(MaxWindowClientSize);

    const bool firstShowing = !window.property(kDesignSize).isValid();
    if (firstShowing) window.setProperty(kDesignSize, window.size());
    const QSize wanted = firstShowing ? window.property(kDesignSize).toSize() : window.size();

    QSize minimum = MinimumClientSize(window);
    if ((minimum.width() > largest.width() || minimum.height() > largest.height()) && window.layout() != nullptr &&
        window.findChild<QScrollArea*>(QStringLiteral("WindowScrollArea"), Qt::FindDirectChildrenOnly) == nullptr) {
        ScrollContents(window);
        minimum = MinimumClientSize(window);
    }
    const QSize client = wanted.expandedTo(minimum).boundedTo(window.maximumSize()).boundedTo(largest);
    window.resize(client);

    QRect placed(QPoint(0, 0), client.grownBy(frame));
    switch (position) {
        case poDesigned:
            placed.moveTopLeft(window.frameGeometry().topLeft());
            break;
        case poMainFormCenter:
            placed.moveCenter((overMain ? mainWindow->frameGeometry() : available).center());
            break;
        case poScreenCenter:
            placed.moveCenter(available.center());
            break;
    }
    // Wholly on the screen; where it cannot be, the title bar's corner stays reachable.
    placed.moveLeft(std::max(available.left(), std::min(placed.left(), available.right() + 1 - placed.width())));
    placed.moveTop(std::max(available.top(), std::min(placed.top(), available.bottom() + 1 - placed.height())));
    window.move(placed.topLeft());
}
