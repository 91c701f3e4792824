// Edits for registrar values and grid headings keep their text whole whatever the font.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QStyle>
#include <QStyleOptionFrame>

#include "support/GuiTest.h"
#include "ui/Controls.h"

namespace {

using ValueFitTest = GuiTest;

QFont ScaledFont(const QWidget& w, qreal factor) {
    QFont font = w.font();
    font.setPointSizeF(font.pointSizeF() * factor);
    return font;
}

}  // namespace

TEST_F(ValueFitTest, AnEditForARegistrarValueIsNeverLaidOutTooNarrowForIt) {
    struct Case {
        const char* sample;
        QLineEdit::EchoMode echo;
        const char* widestShown;  // what the edit may show at its widest, in hex digits the font's widest
    };
    const Case cases[] = {{"0000", QLineEdit::Normal, "0000"},
                          {"FF FF FF FF FF FF", QLineEdit::Normal, "00 00 00 00 00 00"},
                          {"000000", QLineEdit::PasswordEchoOnEdit, "000000"},
                          {"000000", QLineEdit::Password, "000000"}};
    for (qreal factor : {1.0, 2.0}) {
        for (const Case& c : cases) {
            QWidget window;
            auto* layout = new QHBoxLayout(&window);
            auto* edit = new TEdit(&window);
            auto* greedy = new TEdit(&window);
            layout->addWidget(edit);
            layout->addWidget(greedy);
            window.setFont(ScaledFont(window, factor));
            edit->setEchoMode(c.echo);
            edit->setProperty("widestValue", QString::fromLatin1(c.sample));
            window.resize(10, 40);  // squeezed as far as the layout lets it
            window.show();
            const QFontMetrics metrics(edit->font());
            QChar widestHex = '0';
            for (QChar d : QStringLiteral("0123456789ABCDEF"))
                if (metrics.horizontalAdvance(d) > metrics.horizontalAdvance(widestHex)) widestHex = d;
            const QString shown = QString::fromLatin1(c.widestShown).replace('0', widestHex);
            int needed = metrics.horizontalAdvance(shown);
            if (c.echo != QLineEdit::Normal) {
                const QChar mask(edit->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, edit));
                needed = std::max(needed, metrics.horizontalAdvance(QString(shown.size(), mask)));
            }
            // The room the edit paints its text in: inside the frame, 2 pixels each side, and the cursor.
            QStyleOptionFrame option;
            option.initFrom(edit);
            option.lineWidth = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit);
            const int room =
                edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit).width() - 2 * 2 - 1;
            EXPECT_GE(room, needed) << c.sample << " at " << factor;
            EXPECT_EQ(edit->width(), edit->minimumSizeHint().width()) << c.sample << " at " << factor;
        }
    }
}

TEST_F(ValueFitTest, AGridHeadingWidensItsColumnButNeverNarrowsIt) {
    TStringGrid grid;
    grid.SetColCount(3);
    grid.SetRowCount(3);
    grid.setFont(ScaledFont(grid, 1.5));
    grid.SetColWidths(1, 20);
    grid.SetColWidths(2, 300);
    grid.SetCells(1, 0, QStringLiteral("Период повтор."));
    grid.SetCells(2, 0, QStringLiteral("#"));
    grid.SetCells(1, 1, QStringLiteral("Очень длинное значение ячейки"));  // an ordinary cell widens nothing
    const int widened = grid.ColWidths(1);
    EXPECT_GT(widened, QFontMetricsF(grid.font()).horizontalAdvance(QStringLiteral("Период повтор.")));
    EXPECT_EQ(grid.ColWidths(2), 300);
    grid.SetColWidths(1, 10);  // a design width below the heading's need
    EXPECT_EQ(grid.ColWidths(1), widened);
}
