// Every input of every window has a name a screen reader can announce.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStringList>
#include <QTextEdit>

#include "gui/app/EveryWindowFixture.h"
#include "ui/AccessibleNames.h"
#include "ui/Controls.h"
#include "ui/TForm.h"

namespace {

bool IsInput(const QWidget* w, const QWidget* window) {
    // A combo box's drop-down list is a window of its own, and a view's viewport or cell editor is part of the
    // view; the text box of an editable combo box is an input in its own right.
    if (w->window() != window) return false;
    for (const QWidget* p = w->parentWidget(); p != nullptr; p = p->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(p) != nullptr || qobject_cast<const QAbstractSpinBox*>(p) != nullptr)
            return false;
    return qobject_cast<const QLineEdit*>(w) != nullptr || qobject_cast<const QPlainTextEdit*>(w) != nullptr ||
           qobject_cast<const QTextEdit*>(w) != nullptr || qobject_cast<const QComboBox*>(w) != nullptr ||
           qobject_cast<const QAbstractSpinBox*>(w) != nullptr ||
           qobject_cast<const QAbstractItemView*>(w) != nullptr || qobject_cast<const QCheckBox*>(w) != nullptr ||
           qobject_cast<const QRadioButton*>(w) != nullptr;
}

QString NameOf(const QWidget* w) {
    if (!w->accessibleName().isEmpty()) return w->accessibleName();
    // A check box or radio button is named by its own caption.
    if (const auto* button = qobject_cast<const QAbstractButton*>(w)) return QString(button->text()).remove('&');
    return {};
}

}  // namespace

using AccessibleNameTest = EveryWindowTest;

TEST_F(AccessibleNameTest, EveryInputOfEveryWindowHasAName) {
    ASSERT_GE(Application->FormCount(), 58);
    QStringList unnamed;
    int inputs = 0;
    ForEveryWindow([&](TForm& form) {
        for (QWidget* w : form.findChildren<QWidget*>()) {
            if (!IsInput(w, &form)) continue;
            ++inputs;
            if (NameOf(w).trimmed().isEmpty())
                unnamed << QStringLiteral("%1.%2 (%3)")
                               .arg(form.objectName(), w->objectName(),
                                    QString::fromLatin1(w->metaObject()->className()));
        }
    });
    EXPECT_GT(inputs, 300);
    EXPECT_TRUE(unnamed.isEmpty()) << unnamed.size() << " unnamed:\n" << unnamed.join('\n').toStdString();
}

TEST_F(AccessibleNameTest, AnInputIsNamedByItsLabelWithoutTheAcceleratorAndFollowsIt) {
    QWidget window;
    auto* label = new TLabel(&window);
    auto* edit = new TEdit(&window);
    auto* named = new TEdit(&window);
    auto* namedLabel = new TLabel(&window);
    label->setText(QStringLiteral("&Код ошибки: "));
    label->setBuddy(edit);
    named->setAccessibleName(QStringLiteral("Пароль"));
    namedLabel->setText(QStringLiteral("Другое:"));
    namedLabel->setBuddy(named);
    auto* comboLabel = new TLabel(&window);
    auto* combo = new TComboBox(&window);
    combo->setEditable(true);
    comboLabel->setText(QStringLiteral("Служебный счетчик:"));
    comboLabel->setBuddy(combo);
    NameInputsByTheirLabels(window);
    EXPECT_EQ(edit->accessibleName(), "Код ошибки:");
    EXPECT_EQ(combo->lineEdit()->accessibleName(), "Служебный счетчик:");
    EXPECT_EQ(named->accessibleName(), "Пароль");  // a name of the window's own is kept
    label->setText(QStringLiteral("Статус:"));
    NameInputsByTheirLabels(window);
    EXPECT_EQ(edit->accessibleName(), "Статус:");
}
