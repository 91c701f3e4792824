// Tab walks every window in reading order: top to bottom, left to right within a row, a group or page as a block.
#include <QStringList>
#include <QTabWidget>

#include "app/Unit1.h"
#include "gui/app/MainWindowFixture.h"

namespace {

// The controls Tab stops at, in the order Tab visits them (parts of compound controls left out).
std::vector<QWidget*> TabStops(TForm& form) {
    std::vector<QWidget*> stops;
    for (QWidget* w = form.nextInFocusChain(); w != &form; w = w->nextInFocusChain()) {
        if (w->window() != &form || !w->isVisibleTo(&form) || !(w->focusPolicy() & Qt::TabFocus)) continue;
        if (w->parentWidget() != nullptr && w->parentWidget()->focusProxy() == w) continue;
        stops.push_back(w);
    }
    return stops;
}

// The ancestor of w (or w itself) that is a direct child of container.
QWidget* ChildOn(QWidget* container, QWidget* w) {
    while (w->parentWidget() != container)
        w = w->parentWidget();
    return w;
}

QWidget* CommonAncestor(QWidget* a, QWidget* b) {
    for (QWidget* p = a->parentWidget(); p != nullptr; p = p->parentWidget())
        if (p->isAncestorOf(b)) return p;
    return nullptr;
}

// Whether Tab going from a to b goes back against the reading order: the blocks that hold them in their closest
// common container are compared, so that a group box or a page is read as a whole. A step up into a column
// wholly to the right starts that column and is no step back.
bool GoesBack(QWidget* a, QWidget* b) {
    QWidget* common = CommonAncestor(a, b);
    if (common == nullptr) return false;
    const QRect from = ChildOn(common, a)->geometry();
    const QRect to = ChildOn(common, b)->geometry();
    const bool nextColumn = to.left() > from.right();
    const bool above = to.bottom() < from.top() && !nextColumn;
    const bool leftInTheSameRow = to.right() < from.left() && to.center().y() < from.bottom();
    return above || leftInTheSameRow;
}

QString NameOf(const QWidget* w) {
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// The back steps of Tab's walk from the first stop, the one a window opened afresh starts at, to the last.
QStringList BackSteps(TForm& form) {
    const std::vector<QWidget*> stops = TabStops(form);
    QStringList back;
    for (size_t i = 1; i < stops.size(); ++i)
        if (GoesBack(stops[i - 1], stops[i])) back << NameOf(stops[i - 1]) + QStringLiteral(" -> ") + NameOf(stops[i]);
    return back;
}

}  // namespace

TEST_F(MainWindowTest, TabFollowsTheReadingOrderInEveryWindow) {
    ShowMainWindowWith("");
    QStringList faults;
    for (int i = 0; i < Application->FormCount(); ++i) {
        TForm* form = Application->Forms(i);
        if (form != Form1) ShowQuietly(*form);
        const QList<QTabWidget*> pageControls = form->findChildren<QTabWidget*>();
        auto check = [&](const QString& where) {
            const QStringList back = BackSteps(*form);
            if (!back.isEmpty())
                faults << QStringLiteral("%1 \"%2\"%3: %4")
                              .arg(form->objectName(), form->Caption(), where, back.join(QStringLiteral(", ")));
        };
        if (pageControls.isEmpty()) check(QString());
        for (QTabWidget* pages : pageControls) {
            const int shown = pages->currentIndex();
            for (int page = 0; page < pages->count(); ++page) {
                pages->setCurrentIndex(page);
                check(QStringLiteral(" page %1").arg(page));
            }
            pages->setCurrentIndex(shown);
        }
        if (form != Form1) HideQuietly(*form);
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}
