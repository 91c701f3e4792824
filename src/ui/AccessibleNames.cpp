#include "ui/AccessibleNames.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QVariant>
#include <QWidget>

namespace {

// Marks a name this helper gave, as opposed to one of the window's own.
const char* const kNamedByLabel = "kastorNamedByLabel";

// Gives the input that name unless it has one of the window's own.
void NameUnlessNamed(QWidget& input, const QString& name) {
    if (!input.accessibleName().isEmpty() && !input.property(kNamedByLabel).toBool()) return;
    input.setAccessibleName(name);
    input.setProperty(kNamedByLabel, true);
}

}  // namespace

void NameInputsByTheirLabels(QWidget& window) {
    for (QLabel* label : window.findChildren<QLabel*>()) {
        QWidget* input = label->buddy();
        const QString name = QString(label->text()).remove(QLatin1Char('&')).trimmed();
        if (input != nullptr && !name.isEmpty()) NameUnlessNamed(*input, name);
    }
    // The text box of a combo box the engineer may type into is announced by itself: it takes the box's name.
    for (QComboBox* combo : window.findChildren<QComboBox*>()) {
        QLineEdit* edit = combo->lineEdit();
        if (edit != nullptr && !combo->accessibleName().isEmpty()) NameUnlessNamed(*edit, combo->accessibleName());
    }
}
