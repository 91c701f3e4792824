#include "ui/AccessibleNames.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QVariant>
#include <QWidget>

namespace {

// Marks a name this helper gave, as opposed to one of the window's own.
const char* const kNamedByLabel = "kastorNamedByLabel";

}  // namespace

void NameInputsByTheirLabels(QWidget& window) {
    for (QLabel* label : window.findChildren<QLabel*>()) {
        QWidget* input = label->buddy();
        if (input == nullptr) continue;
        if (!input->accessibleName().isEmpty() && !input->property(kNamedByLabel).toBool()) continue;
        const QString name = QString(label->text()).remove(QLatin1Char('&')).trimmed();
        if (name.isEmpty()) continue;
        input->setAccessibleName(name);
        input->setProperty(kNamedByLabel, true);
    }
    // The text box of a combo box the engineer may type into is announced by itself: it takes the box's name.
    for (QComboBox* combo : window.findChildren<QComboBox*>()) {
        QLineEdit* edit = combo->lineEdit();
        if (edit == nullptr || combo->accessibleName().isEmpty()) continue;
        if (!edit->accessibleName().isEmpty() && !edit->property(kNamedByLabel).toBool()) continue;
        edit->setAccessibleName(combo->accessibleName());
        edit->setProperty(kNamedByLabel, true);
    }
}
