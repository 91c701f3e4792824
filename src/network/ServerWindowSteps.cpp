/*
 * Holds the steps that the server windows share. SendServerCommand sends every command with the
 * password first and records the reply in Form2->LastReply. The file also covers DNS read and set
 * (BFh), the 96h read of address, port and period, the 95h fields, and saving and loading settings
 * files through the dialogs. ReportFailure judges replies and shows the failure text. Callers get
 * back a reply, a bool or an optional to decide whether to go on.
 */
#include "network/ServerWindowSteps.h"

#include "device/DeviceReply.h"
#include "device/Exchange.h"
#include "device/Frame.h"
#include "platform/Cp1251.h"
#include "state/ReplyJudge.h"
#include "state/Unit2.h"
#include "state/WindowChecks.h"
#include "ui/Controls.h"
#include "ui/Dialogs.h"

namespace {

const QString NoFileChosen = QStringLiteral("Файл не выбран. Ошибка.");

// The missing reply's own message, then the failure the decoder reports (for a missing reply as well).
bool ReportDnsFailure(const DeviceReply* reply, const DnsStepTexts& texts) {
    // For a missing reply both the time-out text and ReportFailure's message appear; the result is
    // ReportFailure's, true meaning the step failed.
    if (IsNoReply(reply)) ShowMessage(texts.Timeout);
    return ReportFailure(reply, texts.FailureTitle);
}

}  // namespace

DeviceReply* SendServerCommand(int code, const QString& password, const QString& fields) {
    const std::optional<QByteArray> text = ServerCommandText(password, fields);
    // A text that cannot be encoded is never sent; RefuseRequest gives a record that carries the
    // reason.
    DeviceReply* reply = text ? SendCommand(code, *text) : RefuseRequest(code, NotSentReason::TextNotSendable);
    // Without Form2 the reply is only returned.
    if (Form2 != nullptr) Form2->LastReply = reply;
    return reply;
}

bool DnsSettingsFit(ServerSlot slot, const QString& password, const TEdit* name, const TCheckBox* useName,
                    const QString& control) {
    const QString fields = DnsSettings::SetFields(slot, name->Text(), useName->Checked());
    // The lossy conversions are used only to count bytes, and 1 is the ";" after the password: a
    // 4-byte password and 20 bytes of fields make 25, which must not exceed
    // MaxParameterTextLength.
    if (ToCp1251Lossy(password).size() + 1 + ToCp1251Lossy(fields).size() <= MaxParameterTextLength) return true;
    ShowMessage(RefusalMessage(control, ValueFault::TooLong));
    return false;
}

DeviceReply* ReadDnsSettings(ServerSlot slot, const QString& password, TEdit* name, TCheckBox* useName,
                             const DnsStepTexts& texts) {
    DeviceReply* reply = SendServerCommand(DnsSettings::Command, password, DnsSettings::ReadFields(slot));
    // Emptied after the send but before the reply is judged, so a time-out or failure leaves both
    // blank rather than showing an earlier value.
    name->Clear();
    useName->SetChecked(false);
    if (ReportDnsFailure(reply, texts)) return reply;
    name->SetText(DnsSettings::NameOf(reply));
    useName->SetChecked(DnsSettings::UsesName(reply));
    return reply;
}

DeviceReply* SetDnsSettings(ServerSlot slot, const QString& password, const TEdit* name, const TCheckBox* useName,
                            const DnsStepTexts& texts) {
    DeviceReply* reply = SendServerCommand(DnsSettings::Command, password,
                                           DnsSettings::SetFields(slot, name->Text(), useName->Checked()));
    // The verdict is not used here; the caller decides from the returned reply.
    ReportDnsFailure(reply, texts);
    return reply;
}

bool ReadServerParams(const QString& password, const QString& first, const ServerParamsRead& read) {
    // The only field is the first one, e.g. "2" sends "<password>;2;".
    const DeviceReply* reply = SendServerCommand(GetServerParams, password, first + u';');
    // Returning before the edits are emptied keeps what they showed.
    if (IsNoReply(reply)) {
        ShowMessage(read.Timeout);
        return false;
    }
    // The error code is shown before the edits are emptied and before the reply is judged, so a
    // failure still shows it.
    read.ErrorCode->SetText(ErrorCodeOf(reply));
    read.Period->Clear();
    read.Address->Clear();
    read.Port->Clear();
    if (ReportFailure(reply, read.FailureTitle)) return false;

    // Fields 0, 1 and 2 are taken in turn, so a bad address leaves port and period empty, and a
    // bad port leaves the period empty.
    const std::optional<QString> address = HexIPv4::Decode(FieldText(reply, 0));
    if (!address) {
        ShowMessage(read.BadData);
        return false;
    }
    read.Address->SetText(*address);
    const std::optional<QString> port = Hex16LowFirst::Decode(FieldText(reply, 1));
    if (!port) {
        ShowMessage(read.BadData);
        return false;
    }
    read.Port->SetText(*port);
    // The period is shown as the registrar sends it, but a reply without it is not a complete one.
    if (reply->FieldCount < 3) {
        ShowMessage(read.BadData);
        return false;
    }
    read.Period->SetText(FieldText(reply, 2));
    return true;
}

std::optional<QString> ServerParamsFields(const QString& first, const QString& address, const QString& port,
                                          const QString& period, const QString& badAddress) {
    // The address is checked first, so its message comes before the port is looked at.
    const std::optional<QString> addressField = HexIPv4::Encode(address);
    if (!addressField) {
        ShowMessage(badAddress);
        return std::nullopt;
    }
    const std::optional<QString> portField = Hex16LowFirst::Encode(port);
    if (!portField) {
        ShowMessage(QStringLiteral("Некорректный номер порта. Ошибка!"));
        return std::nullopt;
    }
    return first + u';' + *addressField + *portField + u';' + period + u';';
}

void SaveServerSettings(TSaveDialog& dialog, const std::vector<ServerSettingsFile::Value>& lines) {
    // A cancelled dialog writes nothing.
    if (!dialog.Execute()) {
        ShowMessage(NoFileChosen);
        return;
    }
    const QString error = ServerSettingsFile::Save(dialog.FileName, lines);
    if (!error.isEmpty()) ShowMessage(error);
}

std::optional<QStringList> LoadServerSettings(TOpenDialog& dialog, const std::vector<ServerSettingsFile::Line>& layout,
                                              int required) {
    if (!dialog.Execute()) {
        ShowMessage(NoFileChosen);
        return std::nullopt;
    }
    // Load fills either Error or Values; a non-empty Error means no values.
    ServerSettingsFile::Loaded loaded = ServerSettingsFile::Load(dialog.FileName, layout, required);
    if (!loaded.Error.isEmpty()) {
        ShowMessage(loaded.Error);
        return std::nullopt;
    }
    // The values are moved out, since loaded is not used again.
    return std::move(loaded.Values);
}
