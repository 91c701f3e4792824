#pragma once
#include <QString>
#include <cstdint>

#include "ui/TForm.h"
#include "ui_Unit2.h"

struct DeviceReply;

// The values every window shares for the whole run. The form is created second and never shown; modules read
// and assign the fields in place.
class TForm2 final : public TForm, public Ui::TForm2 {
public:
    explicit TForm2(TApplication& app);

    // The reply of the last command a window stored; not owned (the one reply record of the link, or null).
    DeviceReply* LastReply = nullptr;
    QString WorkingDirectory;  // taken once, at the first activation of the main window
    QString IniFileName;       // the settings file, rebuilt from WorkingDirectory at every activation
    QString ProtocolVersion;   // "2.01", "3.00" ...; empty before the first identification
    QString AccessLevel;       // "medium" by default, "peak" for the service level; at most 19 characters
    QString ElJournalText;     // at most 19 characters
    int32_t UkrVersion = 0;    // -1: the version the registrar reports; 0 to 3: a fixed version
    uint8_t StatusReadFlag = 0;
    uint8_t ModelFamilyFlag = 0;
};

extern TForm2* Form2;
