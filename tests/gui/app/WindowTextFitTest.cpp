// Every caption, heading and registrar value of every window shows whole at the program's smallest screen.
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>
#include <QStyleOptionTab>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QtMath>
#include <algorithm>
#include <set>

#include "gui/app/EveryWindowFixture.h"
#include "ui/Controls.h"

namespace {

// Drops every '&', the mnemonic marks, so the text is measured and compared as the user reads it.
QString PlainCaption(QString text) {
    return text.remove(QLatin1Char('&'));
}

// The widest text the registrar can put into an edit, judged by the label that names it: a four-digit error
// code, six status bytes in hex with their blanks, a six-digit password (masked or typed). Other edits: none.
QString WidestValueFor(const QString& label, const QFontMetrics& metrics) {
    const QString hexDigits = QStringLiteral("0123456789ABCDEF");
    // The hex digit with the largest advance in this font, so the string built from it is the
    // widest value any real code or byte can give.
    const QChar widestHex = *std::max_element(hexDigits.begin(), hexDigits.end(), [&](QChar a, QChar b) {
        return metrics.horizontalAdvance(a) < metrics.horizontalAdvance(b);
    });
    // A label such as "Код ошибки" gets four copies of the widest hex digit.
    if (label.startsWith(QStringLiteral("Код ошиб"))) return QString(4, widestHex);
    if (label.startsWith(QStringLiteral("Статус"))) {
        const QString byte(2, widestHex);
        // Six two-digit bytes joined by single blanks, 17 characters in all.
        return QStringList(6, byte).join(QLatin1Char(' '));
    }
    if (label.startsWith(QStringLiteral("Пароль"))) {
        const QString digits = QStringLiteral("0123456789");
        const QChar widestDigit = *std::max_element(digits.begin(), digits.end(), [&](QChar a, QChar b) {
            return metrics.horizontalAdvance(a) < metrics.horizontalAdvance(b);
        });
        return QString(6, widestDigit);
    }
    // An empty result makes CheckValueEdit skip the edit.
    return {};
}

// What one window shows cut: a line per caption, heading or value that does not fit its control.
class CutTextFinder {
public:
    // Keeps a reference to the form, so the form must outlive the finder.
    explicit CutTextFinder(TForm& form) : form_(form) {}

    // The checked_ set lasts across calls, so each widget is measured once even though this runs
    // again for every tab page. Widgets hidden now are not added to it, so they are picked up on a
    // later call when their page shows.
    void CheckVisibleControls() {
        for (QWidget* w : form_.findChildren<QWidget*>()) {
            if (!w->isVisibleTo(&form_) || checked_.count(w) != 0) continue;
            checked_.insert(w);
            Check(w);
        }
    }

    QStringList Cuts() const { return cuts_; }

private:
    // The first type that matches decides which check runs, and a widget of any other type is left
    // unchecked.
    void Check(QWidget* w) {
        if (auto* label = qobject_cast<QLabel*>(w)) return CheckLabel(label);
        if (auto* button = qobject_cast<QPushButton*>(w)) return CheckButton(button);
        if (auto* box = qobject_cast<QCheckBox*>(w)) return CheckIndicatorButton(box, QStyle::SE_CheckBoxContents);
        if (auto* radio = qobject_cast<QRadioButton*>(w))
            return CheckIndicatorButton(radio, QStyle::SE_RadioButtonContents);
        if (auto* group = qobject_cast<QGroupBox*>(w)) return CheckGroupTitle(group);
        if (auto* header = qobject_cast<QHeaderView*>(w)) return CheckHeader(header);
        if (auto* tabs = qobject_cast<QTabBar*>(w)) return CheckTabs(tabs);
        if (auto* grid = qobject_cast<TStringGrid*>(w)) return CheckFixedCells(grid);
        if (auto* edit = qobject_cast<QLineEdit*>(w)) return CheckValueEdit(edit);
    }

    // Adds a line such as "Form3.Label2 "Text": needs 120, has 96" to the list.
    void Cut(QWidget* w, const QString& text, int needed, int room) {
        cuts_ << QStringLiteral("%1.%2 \"%3\": needs %4, has %5")
                     .arg(form_.objectName(), w->objectName(), text)
                     .arg(needed)
                     .arg(room);
    }

    // Blank and rich-text labels are skipped.
    void CheckLabel(QLabel* label) {
        const QString text = label->text();
        if (text.trimmed().isEmpty() || label->textFormat() == Qt::RichText) return;
        const QFontMetrics metrics(label->font());
        // The room is the contents width less the margin on both sides and any positive indent. A
        // framed label with a negative, automatic indent also loses half the width of an 'x'.
        int room = label->contentsRect().width() - 2 * label->margin();
        if (label->indent() > 0) room -= label->indent();
        if (label->frameWidth() > 0 && label->indent() < 0) room -= metrics.horizontalAdvance(QLatin1Char('x')) / 2;
        const QString shown = PlainCaption(text);
        // Wrapped text can break only between words, so each word must fit one line on its own,
        // and the height the label needs at its present width must fit its height.
        if (label->wordWrap()) {
            for (const QString& word : shown.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
                if (metrics.horizontalAdvance(word) > room) Cut(label, text, metrics.horizontalAdvance(word), room);
            const int height = label->heightForWidth(label->width());
            if (height > label->height()) Cut(label, text + QStringLiteral(" (height)"), height, label->height());
            return;
        }
        // TextShowMnemonic measures the text with the '&' marks hidden, as they are drawn.
        const QSize needed = metrics.size(Qt::TextShowMnemonic, text);
        if (needed.width() > room) Cut(label, text, needed.width(), room);
        if (needed.height() > label->contentsRect().height())
            Cut(label, text + QStringLiteral(" (height)"), needed.height(), label->contentsRect().height());
    }

    // The style option is filled as the button paints itself, default and auto-default flags
    // included, so that the style's contents rect is the room the text really gets.
    void CheckButton(QPushButton* button) {
        if (button->text().isEmpty()) return;
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        if (button->isDefault()) option.features |= QStyleOptionButton::DefaultButton;
        if (button->autoDefault()) option.features |= QStyleOptionButton::AutoDefaultButton;
        const QRect contents = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        int needed = button->fontMetrics().size(Qt::TextShowMnemonic, button->text()).width();
        // An icon takes its own width plus 4 pixels before the text.
        if (!button->icon().isNull()) needed += button->iconSize().width() + 4;
        if (needed > contents.width()) Cut(button, button->text(), needed, contents.width());
    }

    void CheckIndicatorButton(QAbstractButton* button, QStyle::SubElement contentsElement) {
        if (button->text().isEmpty()) return;
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        // The contents element is the text area beside the check or radio indicator, so the
        // indicator's room is already left out.
        const QRect contents = button->style()->subElementRect(contentsElement, &option, button);
        const int needed = button->fontMetrics().size(Qt::TextShowMnemonic, button->text()).width();
        if (needed > contents.width()) Cut(button, button->text(), needed, contents.width());
    }

    // A title counts as cut only when the style places its rect past the box's left or right edge.
    // For example, left 8, width 200 in a box 150 wide gives a right edge of 207 >= 150, so it
    // needs 200 and has 150 - 8 = 142.
    void CheckGroupTitle(QGroupBox* group) {
        if (group->title().isEmpty()) return;
        QStyleOptionGroupBox option;
        option.initFrom(group);
        option.text = group->title();
        option.lineWidth = 1;
        option.midLineWidth = 0;
        option.textAlignment = group->alignment();
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        if (group->isCheckable()) option.subControls |= QStyle::SC_GroupBoxCheckBox;
        if (group->isFlat()) option.features |= QStyleOptionFrame::Flat;
        const QRect title =
            group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
        if (title.left() < 0 || title.right() >= group->width())
            Cut(group, group->title(), title.width(), group->width() - std::max(0, title.left()));
    }

    // Headers without a model are skipped.
    void CheckHeader(QHeaderView* header) {
        if (header->model() == nullptr) return;
        const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        const QFontMetrics metrics(header->font());
        for (int i = 0; i < header->count(); ++i) {
            if (header->isSectionHidden(i)) continue;
            const QString text = header->model()->headerData(i, header->orientation(), Qt::DisplayRole).toString();
            if (text.isEmpty()) continue;
            // Flags 0 means no mnemonic handling, since header text is shown as it is.
            const QSize textSize = metrics.size(0, text);
            // In a horizontal header each section's text plus a margin on both sides must fit that
            // section's width. In a vertical header every row shares the header's whole width.
            if (header->orientation() == Qt::Horizontal) {
                if (textSize.width() + 2 * margin > header->sectionSize(i))
                    Cut(header, text, textSize.width() + 2 * margin, header->sectionSize(i));
            } else if (textSize.width() + 2 * margin > header->width()) {
                Cut(header, text, textSize.width() + 2 * margin, header->width());
            }
        }
    }

    void CheckTabs(QTabBar* tabs) {
        for (int i = 0; i < tabs->count(); ++i) {
            if (!tabs->isTabVisible(i)) continue;
            QStyleOptionTab option;
            option.initFrom(tabs);
            option.rect = tabs->tabRect(i);
            option.text = tabs->tabText(i);
            option.shape = tabs->shape();
            const QRect text = tabs->style()->subElementRect(QStyle::SE_TabBarTabText, &option, tabs);
            const int needed = tabs->fontMetrics().size(Qt::TextShowMnemonic, option.text).width();
            // A tab is also cut when its own rect reaches past the bar, even if its text fits the
            // tab. The room reported is then the smaller of the text rect and what is left from
            // the tab's left edge to the bar's end.
            if (needed > text.width() || !tabs->rect().contains(option.rect))
                Cut(tabs, option.text, needed, std::min(text.width(), tabs->width() - option.rect.left()));
        }
    }

    // The grid's fixed rows and columns are its headings, drawn as cells: the text must fit the room the style
    // leaves it in the cell as the grid paints it.
    void CheckFixedCells(TStringGrid* grid) {
        const int textMargin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
        const QFontMetricsF metrics(grid->font());  // the grid elides at fractions of a pixel
        for (int row = 0; row < grid->RowCount(); ++row)
            for (int col = 0; col < grid->ColCount(); ++col) {
                // Only cells in a fixed row or a fixed column are checked: with one of each, cell
                // [2,0] is checked and cell [2,3] is skipped.
                if (row >= grid->FixedRows() && col >= grid->FixedCols()) continue;
                if (grid->isColumnHidden(col) || grid->isRowHidden(row)) continue;
                const QString text = grid->Cells(col, row);
                if (text.isEmpty()) continue;
                QStyleOptionViewItem option;
                option.initFrom(grid->viewport());
                option.font = grid->font();
                option.text = text;
                option.features = QStyleOptionViewItem::HasDisplay;
                // Cells takes column first while the model index takes row first. The rect is the
                // cell as laid out now, so the present column widths count.
                option.rect = grid->visualRect(grid->model()->index(row, col));
                const int room =
                    grid->style()->subElementRect(QStyle::SE_ItemViewItemText, &option, grid).width() - 2 * textMargin;
                const qreal needed = metrics.horizontalAdvance(text);
                // The fractional width is compared with the whole-pixel room, so even a fraction
                // over counts as cut; the report rounds it up.
                if (needed > room)
                    Cut(grid, QStringLiteral("%1 [%2,%3]").arg(text).arg(col).arg(row), qCeil(needed), room);
            }
    }

    // The edit is named by the last label on the form whose buddy it is. With no such label the
    // text stays empty and the edit is not checked.
    void CheckValueEdit(QLineEdit* edit) {
        QString labelText;
        for (QLabel* label : form_.findChildren<QLabel*>())
            if (label->buddy() == edit) labelText = PlainCaption(label->text()).trimmed();
        const QFontMetrics metrics(edit->font());
        QString widest = WidestValueFor(labelText, metrics);
        if (widest.isEmpty()) return;
        int needed = metrics.horizontalAdvance(widest);
        // A masked edit shows one mask character per typed character, and PasswordEchoOnEdit shows
        // the digits while typing, so the wider of the two must fit.
        if (edit->echoMode() == QLineEdit::Password || edit->echoMode() == QLineEdit::PasswordEchoOnEdit) {
            const QChar mask(edit->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, edit));
            needed = std::max(needed, metrics.horizontalAdvance(QString(widest.size(), mask)));
        }
        // The edit's own text margins and the room its frame and cursor take, as QLineEdit lays out its text.
        QStyleOptionFrame option;
        option.initFrom(edit);
        option.lineWidth =
            edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
        option.midLineWidth = 0;
        option.state |= QStyle::State_Sunken;
        option.features = QStyleOptionFrame::None;
        const QMargins textMargins = edit->textMargins();
        const int horizontalMargin = 2;
        const int room = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit).width() -
                         textMargins.left() - textMargins.right() - 2 * horizontalMargin - 1;
        if (needed > room) Cut(edit, labelText + QStringLiteral(" ") + widest, needed, room);
    }

    TForm& form_;
    // Widgets already measured for this window, kept across the pages.
    std::set<QWidget*> checked_;
    // Every cut found so far in this window, in the order found.
    QStringList cuts_;
};

}  // namespace

using WindowTextFitTest = EveryWindowTest;

TEST_F(WindowTextFitTest, EveryCaptionHeadingAndRegistrarValueShowsWhole) {
    // Same screen and window count as the size test, so "fits" is judged on the smallest screen
    // and across all windows.
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry().size(), QSize(1366, 768));
    ASSERT_GE(Application->FormCount(), 58);
    QStringList cuts;
    // KASTOR_WINDOW_PICTURES=<folder> keeps a picture of every window and page as checked, to look at by eye.
    const QString pictures = qEnvironmentVariable("KASTOR_WINDOW_PICTURES");
    // Page -1 stands for the window as it opens, saved as objectName.png; pages are saved as
    // objectName-N.png. Nothing is saved when the variable is unset.
    const auto keepPicture = [&](TForm& form, int page) {
        if (pictures.isEmpty()) return;
        const QString name = form.objectName() + (page < 0 ? QString() : QStringLiteral("-%1").arg(page));
        form.grab().save(QDir(pictures).filePath(name + QStringLiteral(".png")));
    };
    ForEveryWindow([&](TForm& form) {
        // Delivers pending posted events, such as deferred layout, before anything is measured, so
        // geometries are the ones the user would see.
        QCoreApplication::sendPostedEvents();
        CutTextFinder finder(form);
        finder.CheckVisibleControls();
        keepPicture(form, -1);
        // Pages behind the shown one count as much as the shown one.
        for (QTabWidget* pages : form.findChildren<QTabWidget*>()) {
            // Only tab widgets visible when the window opens are stepped through.
            if (!pages->isVisibleTo(&form)) continue;
            const int shown = pages->currentIndex();
            for (int page = 0; page < pages->count(); ++page) {
                pages->setCurrentIndex(page);
                QCoreApplication::sendPostedEvents();
                finder.CheckVisibleControls();
                keepPicture(form, page);
            }
            // Puts back the page that was shown, so the window is left as it opened.
            pages->setCurrentIndex(shown);
        }
        cuts << finder.Cuts();
    });
    EXPECT_TRUE(cuts.isEmpty()) << cuts.size() << " cut:\n" << cuts.join(QLatin1Char('\n')).toStdString();
}
