#pragma once
#include "device/DeviceReply.h"

#include <QString>
#include <cstdint>

// The command layer: one function per device command that the windows send with fixed fields.
//
// Each function takes the access password first and the command's values after it, formats the parameter
// text (every field followed by ';') into the layer's one command text buffer, hands it to ExchangeCommand
// with the command's fixed code and returns the address of the reply record, which it also stores in
// LastApiReply. The layer never reads or judges the reply.
//
// Texts are converted to code page 1251 here, at the device edge, and go out unchanged (a ';' inside a value
// is not escaped). Numbers are formatted with '.' whatever the locale.
//
// The int& error out-parameter is set to 0 when the command was handed to the exchange (whatever the device
// answers), or to one of the negative codes below when the values were refused. A refused call sends nothing
// and returns the reply record marked RequestNotSent with its reason (DeviceReply.h), also in LastApiReply:
// nothing of an earlier reply is left for the caller to take as this command's answer. The four functions
// without an error out-parameter refuse the same way.

// Refusal codes written to the error out-parameter.
inline constexpr int ApiEanCodeLength = -100;        // PrintEAN13Code: the code is not 12 characters long
inline constexpr int ApiEanCodeNotDigits = -101;     // PrintEAN13Code: the code holds a character other than 0-9
inline constexpr int ApiLogoLineNegative = -110;     // SetUserLogo: logo line below 0
inline constexpr int ApiLogoPixelsLength = -111;     // SetUserLogo: pixel text not exactly 48 characters long
inline constexpr int ApiSetHeaderLine = -121;        // SetHeaderFooter: line above 20
inline constexpr int ApiGetHeaderLine = -131;        // GetHeaderFooter: line above 20
inline constexpr int ApiPaymentType = -151;          // MakePayment: payment type above 9
inline constexpr int ApiQuantityNotPositive = -151;  // SellItemChecked: quantity 0 or below (tested first)
inline constexpr int ApiPriceNegative = -152;        // SellItemChecked: price below 0
// Every function, after the tests above: a text value (the password included) holds a character that code
// page 1251 cannot hold, or a zero character, which would cut the command short.
inline constexpr int ApiTextNotDeviceText = -201;
// Every function, last: the whole parameter text would be longer than a request frame can carry
// (MaxParameterTextLength of device/Frame.h, 219 bytes).
inline constexpr int ApiTextTooLong = -202;

// 20h..2Fh: clock, header lines, articles, registrar parameters, logo, passwords, payment forms, operators.
DeviceReply* SetDateTime(const QString& password, const QString& date, const QString& time, int& error);
DeviceReply* GetDateTime(const QString& password, int& error);
DeviceReply* SetHeaderFooter(const QString& password, unsigned line, const QString& text, int width, int& error);
DeviceReply* GetHeaderFooter(const QString& password, unsigned line, int& error);
DeviceReply* GetArticulIndex(const QString& password, int articleCode, int& error);
DeviceReply* GetArticulDataByIndex(const QString& password, int articleIndex, int& error);
DeviceReply* SetRegistratorParams(const QString& password, int baudRate, int printContrast, int documentFlags,
                                  int printFlags, int drawerOpenPulse, int drawerClosePulse, int articleNameChars,
                                  int& error);
DeviceReply* GetRegistratorParams(const QString& password, int& error);
DeviceReply* SetUserLogo(const QString& password, int logoLine, const QString& pixels, int& error);
DeviceReply* SetModePsw(const QString& password, const QString& programmingPassword, const QString& reportsPassword,
                        const QString& administratorPassword, int& error);
DeviceReply* ClearOpetratorPsw(const QString& password, int operatorNumber, int& error);
DeviceReply* SetPaymentParams(const QString& password, int paymentNumber, int permissionMask, const QString& name,
                              int& error);
DeviceReply* GetPaymentParams(const QString& password, int paymentNumber, int& error);
DeviceReply* SetOperatorParams(const QString& password, int operatorNumber, const QString& operatorPassword,
                               const QString& name, int& error);

// 30h..4Ah: operators, text buffer, maintenance reminder, fiscalisation, numbers, taxes, decimal point.
DeviceReply* GetOperatorParams(const QString& password, int operatorNumber, int& error);
DeviceReply* AddTextBufferLine(const QString& password, int mode, const QString& text, int& error);
// The password is the current one, which newPassword replaces.
DeviceReply* SetServiceReminder(const QString& password, const QString& newPassword, const QString& date, int days,
                                int mask, int& error);
DeviceReply* GetServiceReminder(const QString& password, int& error);
DeviceReply* Fiscalize(const QString& password, const QString& factoryNumber, const QString& newPassword, int& error);
DeviceReply* SetSerialNumber(const QString& password, const QString& factoryNumber, int& error);
DeviceReply* GetSerialNumber(const QString& password, int& error);
DeviceReply* SetFiscalNumber(const QString& password, const QString& fiscalNumber, int& error);
DeviceReply* GetFiscalNumber(const QString& password, int& error);
DeviceReply* SetTaxIdNumber(const QString& password, const QString& idNumber, const QString& taxNumber, int& error);
DeviceReply* GetTaxIdNumber(const QString& password, int& error);
// Sends "-1" as the linked group.
DeviceReply* SetTaxes(const QString& password, int group, int type, const QString& rate, const QString& name,
                      int& error);
DeviceReply* SetTaxesLinked(const QString& password, int group, int type, const QString& rate, const QString& name,
                            int linkedGroup, int& error);
DeviceReply* GetTaxes(const QString& password, int group, int& error);
DeviceReply* SetDecimalPoint(const QString& password, int position, int& error);
DeviceReply* GetDecimalPoint(const QString& password, int& error);

// 60h..77h: receipts, sales, payments, discounts, totals, cash, barcode.
DeviceReply* OpenNonFiscalReceipt(const QString& password, int& error);
DeviceReply* PrintText(const QString& password, const QString& text, int& error);
DeviceReply* PrintText2(const QString& password, const QString& text, int& error);
DeviceReply* OpenFiscalReceipt(const QString& password, int operatorNumber, int till, int returnFlag, int& error);
// Quantity and price go out as the caller typed them.
DeviceReply* SellItem(const QString& password, int articleCode, const QString& quantity, const QString& price,
                      int& error);
// Sends code, quantity (three decimals) and price (two decimals), in this order.
DeviceReply* SellItemChecked(const QString& password, int64_t articleCode, double price, double quantity, int& error);
// Both send 65h: the first always with "0".
DeviceReply* CloseNonFiscalReceipt(const QString& password, int& error);
DeviceReply* CloseFiscalReceipt(const QString& password, int flag, int& error);
DeviceReply* MakePayment(const QString& password, unsigned paymentType, double amount, int& error);
DeviceReply* DiscountItemPercent(const QString& password, double value, int& error);
DeviceReply* DiscountItemAbsolute(const QString& password, double value, int& error);
DeviceReply* AnnulReceipt(const QString& password, int kind, int& error);
// Sends "1" for any non-zero flag.
DeviceReply* PrintTotal(const QString& password, int displayFlag, int& error);
DeviceReply* ServiceCashInOut(const QString& password, int operatorNumber, double amount, int& error);
// Prints the EAN-13 symbol of a 12-digit code (the check digit is computed here) as one line of 128 modules
// sent as 32 hexadecimal digits. The caller's code is left as it is.
DeviceReply* PrintEAN13Code(const QString& password, int barHeight, const QString& code, int& error);
DeviceReply* DiscountSubtotalPercent(const QString& password, double value, int& error);
DeviceReply* DiscountSubtotalAbsolute(const QString& password, double value, int& error);
DeviceReply* DiscountTaxGroupPercent(const QString& password, double value, int group, int& error);
DeviceReply* DiscountTaxGroupAbsolute(const QString& password, double value, int group, int& error);
DeviceReply* ServiceCashAmount(const QString& password, int value, double amount, int& error);

// 80h..A6h: diagnostics, display, info block, service counters, resources, reports.
DeviceReply* GetDiagnosticInfo(const QString& password, int& error);
DeviceReply* GetDiagnosticInfo2(const QString& password, int& error);
// Sends function, second value and text, in this order.
DeviceReply* DisplayText(const QString& password, const QString& text, int function, int second, int& error);
DeviceReply* PrintInfoBlock(const QString& password, int kind, int& error);
DeviceReply* SetServiceCounter(const QString& password, int counter, int value, int& error);
DeviceReply* GetServiceCounter(const QString& password, int counter, int& error);
DeviceReply* GetFreeResources(const QString& password, int& error);
DeviceReply* PrintReport(const QString& password, int kind, int& error);
DeviceReply* PrintPeriodicReportByDate(const QString& password, const QString& firstDate, const QString& lastDate,
                                       int full, int& error);
DeviceReply* PrintPeriodicReport(const QString& password, int firstReport, int lastReport, int full, int& error);
DeviceReply* PrintSalesReport(const QString& password, int64_t firstArticle, int64_t lastArticle, int& error);
// The two texts are not sent: the command takes the kind and two empty fields.
DeviceReply* PrintAdditionalReport(const QString& password, int kind, const QString& unusedFirst,
                                   const QString& unusedSecond, int& error);

// E7h..F3h: data source and packets, documents, restart. Only RestartDevice has an error out-parameter.
// Source types 0, 1 and 3 send the number, 2 and 5 do not; type 4 and every type above 5 send nothing.
// The text is not sent.
DeviceReply* SetDataSource(const QString& password, unsigned sourceType, const QString& unused, int number);
DeviceReply* ReadDataFromBuf(const QString& password);
DeviceReply* PrintDocumentsByNumber(const QString& password, int firstDocument, int lastDocument);
DeviceReply* FindDocumentsByDate(const QString& password, const QString& firstDate, const QString& firstTime,
                                 const QString& lastDate, const QString& lastTime, int printFlag);
DeviceReply* RestartDevice(const QString& password, int& error);
