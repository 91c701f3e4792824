#pragma once

#include <QString>

struct DeviceReply;

// The status check with the diagnostics command (80h), shared by the status-byte view, the main window's
// status button and the goods report window.

// The title of a failed status check.
inline const QString StatusCheckTitle = QStringLiteral("Проверка состояния регистратора");

// Sends 80h with the default password and stores the reply in LastReply. On failure shows
// "Проверка состояния регистратора:\n  " and the error text, and returns false.
bool RequestDiagnostics();

// Takes the facts of the diagnostics reply: the payment form count (field 10) and the model and version text
// of the main window's status bar (fields 0 to 2). A missing reply leaves the fields empty.
void TakeDiagnostics(const DeviceReply* reply);

// Both of the above: true when the registrar answered without error and its facts were taken.
bool StatusRefresh();
