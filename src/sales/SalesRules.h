#pragma once
#include <QString>
#include <cstdint>

// Widget-free rules of the sales and report windows.

// The service word of AccessLevel that unlocks the commands of the newer protocol.
inline const QString ServiceAccessLevel = QStringLiteral("peak");

// ---- Service cash

// The amount typed for service cash: read with "." as the decimal separator, else with ",". false (and 0)
// when neither reads the whole text as a finite number.
bool ParseAmount(const QString& text, double& amount);

// Whether service cash goes with the single command 6Eh (the older protocols at the ordinary access level);
// otherwise it goes as a service receipt 63h, 77h, 65h.
bool UsesSingleCashCommand(const QString& protocolVersion, const QString& accessLevel);

// ---- Non-fiscal receipt

// The most characters of a memo line that one printed line carries.
inline constexpr int NonFiscalLineLength = 39;
// What one memo line prints as: its first 39 characters without any ';' (which would end the text field).
QString NonFiscalLine(const QString& memoLine);

// ---- Open receipt

// The registrar's state of the current document: status byte 2.
struct ReceiptStateView {
    bool CanClose = false;
    bool CanAnnul = false;
    QString Text;
};
ReceiptStateView JudgeReceiptState(uint8_t statusByte2);

// ---- Reports

// The last goods code the goods report offers: fourteen nines where the registrar keeps long codes.
QString DefaultLastGoodsCode(const QString& protocolVersion, const QString& accessLevel);

// Whether the daily reports window of the model family offers unloading the control tape.
bool OffersTapeUnload(const QString& protocolVersion, const QString& accessLevel);
