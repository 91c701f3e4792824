#pragma once
#include <QString>

#include "sales/ReportKinds.h"

class TButton;
class TEdit;

// What the two daily reports windows share.

inline const QString DailyReportsTitle = QStringLiteral("Печать дневных отчетов");
inline const QString TapeResetTitle = QStringLiteral("Обнуление контрольной ленты");

// The password edit checked before anything is sent (a ';' would shift every field after it).
bool DailyReportsPasswordAccepted(const TEdit& passwordEdit);

// Sends A1h with the kind and the password; the reply goes into LastReply and its error code into the error
// edit. Success enables the status button and marks the status as read; a failure shows "<title>:\n  " and the
// error text. true on success.
bool SendDailyReport(ReportKind kind, const QString& password, TEdit& errorEdit, TButton& statusButton,
                     const QString& title);

// The close step of both windows: the error edit emptied, the status button disabled, the status marked read.
void CloseDailyReports(TEdit& errorEdit, TButton& statusButton);
