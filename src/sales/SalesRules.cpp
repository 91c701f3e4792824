/*
 * Holds the widget-free decisions of the sales and report windows: reading a typed amount,
 * choosing the command path by protocol version and access level, and reading the open-document
 * state from status byte 2.
 */
#include "sales/SalesRules.h"

#include <cmath>

#include "platform/Numbers.h"

namespace {

// StrToFloat signals unreadable text with EConvertError, and infinities or NaN are refused as
// well, so only a finite number counts.
bool ReadWhole(const QString& text, double& amount) {
    try {
        amount = StrToFloat(text);
    } catch (const EConvertError&) {
        return false;
    }
    return std::isfinite(amount);
}

}  // namespace

bool ParseAmount(const QString& text, double& amount) {
    // With "," as the separator a "." is no part of a number, so "1.5,0" is refused like "1,5,0".
    if (ReadWhole(text, amount)) return true;
    // The retry swaps every ',' for '.', so "1,5" reads as 1.5.
    if (!text.contains(QLatin1Char('.')) &&
        ReadWhole(QString(text).replace(QLatin1Char(','), QLatin1Char('.')), amount))
        return true;
    amount = 0;
    return false;
}

bool UsesSingleCashCommand(const QString& protocolVersion, const QString& accessLevel) {
    const bool olderProtocol = protocolVersion == QLatin1String("2.01") || protocolVersion == QLatin1String("2.02") ||
                               protocolVersion == QLatin1String("2.03");
    // The service access level always takes the receipt path, even on the older protocols.
    return olderProtocol && accessLevel != ServiceAccessLevel;
}

QString NonFiscalLine(const QString& memoLine) {
    return memoLine.left(NonFiscalLineLength).remove(QLatin1Char(';'));
}

ReceiptStateView JudgeReceiptState(uint8_t statusByte2) {
    // The low four bits give the state and bit 4 marks a return. For example, 14h gives state 4,
    // which can be closed and annulled, and shows "Открыт чек возврата". 05h is a non-fiscal
    // receipt, which can be closed but not annulled.
    const int state = statusByte2 & 0x0F;
    if (state == 0) return {false, false, QStringLiteral("Нет открытых чеков")};
    if (state == 5) return {true, false, QStringLiteral("Открыт нефискальный чек")};
    const bool closable = (state & 0x04) != 0;
    const bool returnReceipt = (statusByte2 & 0x10) != 0;
    return {closable, true,
            returnReceipt ? QStringLiteral("Открыт чек возврата") : QStringLiteral("Открыт фискальный чек")};
}

QString DefaultLastGoodsCode(const QString& protocolVersion, const QString& accessLevel) {
    const bool longCodes = protocolVersion == QLatin1String("2.02") || protocolVersion == QLatin1String("2.03") ||
                           protocolVersion == QLatin1String("3.00") || accessLevel == ServiceAccessLevel;
    // For example, "2.01" at the ordinary level gives nine nines, while "3.00" gives fourteen.
    return QString(longCodes ? 14 : 9, QLatin1Char('9'));
}

bool OffersTapeUnload(const QString& protocolVersion, const QString& accessLevel) {
    return protocolVersion == QLatin1String("3.02") || accessLevel == ServiceAccessLevel;
}
