/*
 * Routes message boxes and file dialogs through the hooks of the global Application, so whatever
 * Application supplies for ShowMessageBox, MessageBox and RunFileDialog answers them. When
 * Application is null, a message box logs its text and answers mrCancel, and a file dialog reports
 * a cancel.
 */
#include "ui/Dialogs.h"

#include <QDebug>

namespace {

// With no application there is nobody to answer, so the text goes to the log and the caller sees
// mrCancel, as if the box had been cancelled.
int Ask(const TMessageBoxRequest& request) {
    if (Application == nullptr) {
        qWarning("message box without an application: %s", qPrintable(request.Text));
        return mrCancel;
    }
    return Application->ShowMessageBox(request);
}

QString TitleOf(TMsgDlgType type) {
    switch (type) {
        case mtWarning:
            return QStringLiteral("Warning");
        case mtError:
            return QStringLiteral("Error");
        case mtInformation:
            return QStringLiteral("Information");
        case mtConfirmation:
            return QStringLiteral("Confirmation");
        case mtCustom:
            break;
    }
    // mtCustom falls through to here; the title is empty when there is no application.
    return Application != nullptr ? Application->Title() : QString();
}

}  // namespace

void ShowMessage(const QString& text) {
    Ask({Application != nullptr ? Application->Title() : QString(), text, mbOK, mtCustom});
}

int MessageDlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons, int /*helpContext*/) {
    return Ask({TitleOf(type), text, buttons, type});
}

int MessageBox(const QString& text, const QString& caption, unsigned flags) {
    // Without an application the flags are dropped and Ask answers mrCancel.
    if (Application == nullptr) return Ask({caption, text, mbOK, mtCustom});
    return Application->MessageBox(text, caption, flags);
}

QStringList ui::QtNameFilters(const QString& filter) {
    QStringList result;
    const QStringList parts = filter.split(QLatin1Char('|'));
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString& raw : parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString pattern = raw.trimmed();
            for (const QString& variant : {pattern, pattern.toLower(), pattern.toUpper()})
                if (!variant.isEmpty() && !patterns.contains(variant)) patterns.append(variant);
        }
        // A pair whose pattern part is empty or blank yields no filter.
        if (patterns.isEmpty()) continue;
        result.append(QStringLiteral("%1 (%2)").arg(parts.at(i).trimmed(), patterns.join(QLatin1Char(' '))));
    }
    return result;
}

TOpenDialog::TOpenDialog(QObject* owner) : TOpenDialog(TFileDialogKind::Open, owner) {}

TOpenDialog::TOpenDialog(TFileDialogKind kind, QObject* owner) : QObject(owner), kind_(kind) {}

bool TOpenDialog::Execute() {
    if (Application == nullptr) return false;
    const std::optional<QString> chosen =
        Application->RunFileDialog({kind_, Title, Filter, FilterIndex, DefaultExt, FileName, InitialDir});
    // On cancel FileName keeps its old value.
    if (!chosen) return false;
    FileName = *chosen;
    return true;
}

TSaveDialog::TSaveDialog(QObject* owner) : TOpenDialog(TFileDialogKind::Save, owner) {}
