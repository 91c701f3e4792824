#pragma once
#include <QObject>
#include <QString>
#include <QStringList>

#include "ui/TApplication.h"

// Message boxes and file dialogs. All of them go through the TApplication hooks, so tests answer them.

inline constexpr unsigned MB_OK = 0x00;
inline constexpr unsigned MB_OKCANCEL = 0x01;
inline constexpr unsigned MB_ABORTRETRYIGNORE = 0x02;
inline constexpr unsigned MB_YESNOCANCEL = 0x03;
inline constexpr unsigned MB_YESNO = 0x04;
inline constexpr unsigned MB_RETRYCANCEL = 0x05;
inline constexpr unsigned MB_ICONHAND = 0x10;
inline constexpr unsigned MB_ICONSTOP = 0x10;
inline constexpr unsigned MB_ICONERROR = 0x10;
inline constexpr unsigned MB_ICONQUESTION = 0x20;
inline constexpr unsigned MB_ICONEXCLAMATION = 0x30;
inline constexpr unsigned MB_ICONWARNING = 0x30;
inline constexpr unsigned MB_ICONASTERISK = 0x40;
inline constexpr unsigned MB_ICONINFORMATION = 0x40;

inline constexpr int IDOK = mrOk;
inline constexpr int IDCANCEL = mrCancel;
inline constexpr int IDABORT = mrAbort;
inline constexpr int IDRETRY = mrRetry;
inline constexpr int IDIGNORE = mrIgnore;
inline constexpr int IDYES = mrYes;
inline constexpr int IDNO = mrNo;

// A box with the application title and an OK button.
void ShowMessage(const QString& text);
// A box titled by its kind ("Warning", "Error", "Information", "Confirmation"; the application title for
// mtCustom); returns the modal result of the pressed button (mrYes, mrNo, ...).
int MessageDlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext = 0);
// Win32-style box; flags MB_OK ... | MB_ICON...; returns IDOK ... .
int MessageBox(const QString& text, const QString& caption, unsigned flags = MB_OK);

namespace ui {
// A "Text (*.txt)|*.txt|All (*.*)|*.*" filter as Qt name filters; each pattern also in the other letter case,
// as file names on this system are case-sensitive.
QStringList QtNameFilters(const QString& filter);
}  // namespace ui

// The file open dialog. Set the fields, call Execute(); true and FileName holds the chosen path when the
// user confirmed, false (and FileName unchanged) when cancelled.
class TOpenDialog : public QObject {
    Q_OBJECT

public:
    explicit TOpenDialog(QObject* owner = nullptr);

    QString Title;
    QString Filter;  // "Text files (*.tx2)|*.TX2|All files (*.*)|*.*"
    int FilterIndex = 1;
    QString DefaultExt;  // without the dot, added to a typed name without extension
    QString FileName;
    QString InitialDir;

    bool Execute();

protected:
    TOpenDialog(TFileDialogKind kind, QObject* owner);

private:
    TFileDialogKind kind_;
};

// The file save dialog; an existing file may be chosen and is replaced by the caller without asking.
class TSaveDialog : public TOpenDialog {
    Q_OBJECT

public:
    explicit TSaveDialog(QObject* owner = nullptr);
};
