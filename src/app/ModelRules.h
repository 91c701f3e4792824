#pragma once
#include <QString>
#include <cstdint>
#include <optional>

// How the program adapts itself to the registrar it has identified. Models are recognised only by searching
// the model name the registrar reports (case-sensitive); there is no model table. Nothing here touches a
// window: the main window applies the results.

// The 28h option byte as the registrar reports it (hexadecimal text): bit 40h selects the narrow tape.
bool NarrowTapeSelected(const QString& optionByteText);

// Characters per line of the header text window for this model. lineWidthChars is what the registrar
// reports (a positive value wins over the model's own width, except for the models that always print 32).
int TapeWidthChars(const QString& model, int lineWidthChars, bool narrowTape);

// The warning of the header text window about the selected tape.
QString TapeWarningText(bool narrowTape);

// Models with a data-transfer module: their bits 0 and 1 of status byte 5 report the module, and the acquirer
// settings and ID_DEV menu items do not apply to them.
bool HasDataTransferModule(const QString& model);

// Captions of the status-byte view's boxes for bits 0 and 1 of status byte 5.
struct CashDrawerBitCaptions {
    QString Bit0;
    QString Bit1;
};
CashDrawerBitCaptions StatusByte5Captions(bool dataTransferModule);

// Which optional box of the registrar parameters window this model gets; one chain, the first match wins. The
// small-font box of the receipt tape is offered to none.
enum class OptionalParameterBox {
    // "Мелкий шрифт в контрольной ленте"; the 57 mm box keeps its state.
    ControlTapeSmallFont,
    // "Использовать бумагу шириной 57 мм" instead of the control-tape box.
    Paper57mm,
    // No 57 mm box.
    None,
};
OptionalParameterBox OptionalParameterBoxFor(const QString& model);

// Models of the TKM family have daily reports of their own.
bool IsTkmFamily(const QString& model);

// Bit 0 of status byte 0: the registrar is in service mode.
inline bool InServiceMode(uint8_t statusByte0) {
    return (statusByte0 & 0x01) != 0;
}

// The main window's status-bar text of an identified registrar (fields 0, 1 and 2 of the 80h reply).
QString ModelStatusText(const QString& model, const QString& version, const QString& third, bool serviceMode = false);

// Payment forms the registrar has, from field 10 of the 80h reply: its leading number, 10 when that is 0.
int PaymentFormCountFrom(const QString& field10);

// The protocol version chosen by the settings file's selector: -1 takes the version the registrar reports,
// 0 to 3 a fixed one; any other selector leaves the version as it was (nullopt).
std::optional<QString> ProtocolVersionFor(int ukrVersion, const QString& reportedVersion);

// A reply field that must be a decimal whole number (characters per line, tax groups); nullopt when it is not.
std::optional<int> WholeNumberField(const QString& text);
