#pragma once
#include <QString>
#include <cstdint>

#include "console/MonitorScriptHost.h"
#include "console/RecentFiles.h"
#include "console/ScriptBusy.h"
#include "console/script/ScriptEngine.h"
#include "ui/Dialogs.h"
#include "ui/TForm.h"
#include "ui_Unit28.h"

struct DeviceReply;

// The exchange monitor: a console that sends typed commands and shows their frames, a list of commands, the
// recent script files, and the script's run, stop, resume and single step.
class TForm28 final : public TForm, public Ui::TForm28 {
public:
    explicit TForm28(TApplication& app);

    // The texts a command line shows when it ends its run, resume or step.
    struct CommandLineTexts {
        QString NoReply;      // no reply arrived
        QString DeviceError;  // an error code other than "0000", or a NAK
    };
    // Resume and step end with these; a run has its own.
    static CommandLineTexts ResumeTexts();

    enum class CommandLineOutcome {
        Sent,  // the registrar answered "0000"; the line's frames are shown (unless "Не выводить данные")
        Ended,  // a message was shown (bad code or text, no reply, checksum, error code): the caller ends
    };
    // One command line of a script (columns: code 1-2, password 3-8, separator 9, the rest from 10): sets the
    // code, password and data edits, sends exactly the code it shows and the text it holds, and shows the
    // outcome as a run, resume or step does. The caller holds the busy guard, ends on Ended and reads
    // StopRequested after Sent.
    CommandLineOutcome ExecuteCommandLine(const QString& line, const CommandLineTexts& texts);

    // Held while a run, resume or step goes on; the monitor's buttons follow it.
    ScriptBusy Busy;

    int32_t MonitorCommandCode = 0;
    QString ScriptFileName;
    int32_t ScriptRepeatCount = 1;
    uint8_t StopRequested = 0;
    // "Стоп" was pressed, or the window is being closed: runs end after the line in hand.
    bool StopAsked() const;
    int32_t ScriptLineNumber = 0;
    QString CommandLineText;
    QString CommandParameterText;
    int32_t VariableCount = 0;
    RecentFileList RecentFiles;

    // The script interpreter of "Выполнить" and the monitor as it sees it; its variables outlive a run.
    MonitorScriptHost ScriptHost{*this};
    ScriptEngine Script{ScriptHost, ScriptHost};

    TOpenDialog* OpenDialog1 = nullptr;

private:
    void FormShow(TObject* Sender);
    void FormActivate(TObject* Sender);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void Edit1Change(TObject* Sender);
    void Edit2Change(TObject* Sender);
    void Edit1KeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void Edit3KeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void Button1Click(TObject* Sender);   // "Выход"
    void Button2Click(TObject* Sender);   // "Выполнить" of the console
    void Button3Click(TObject* Sender);   // "В список"
    void Button4Click(TObject* Sender);   // "Очистить сообщения"
    void Button5Click(TObject* Sender);   // "Открыть файл"
    void Button6Click(TObject* Sender);   // "Выполнить" of the script
    void Button7Click(TObject* Sender);   // "Стоп"
    void Button8Click(TObject* Sender);   // "Продолжить"
    void Button9Click(TObject* Sender);   // "Повторить команду"
    void Button10Click(TObject* Sender);  // "Переменные"
    void Button11Click(TObject* Sender);  // "Шаг"
    void ListBox1DblClick(TObject* Sender);
    void ComboBox1Change(TObject* Sender);
    void SpeedButton1Click(TObject* Sender);

    // The edits' rule for the console's "Выполнить".
    void UpdateSendButton();
    // The code edit's rule: the code as far as its digits go, a message at the first that is not hexadecimal.
    void ParseCommandCode(const QString& text);
    // Sends the console's command (the typed code, password and data) and shows it; frameLines selects the
    // whole-frame lines of the quick send, fillStatus whether "Статус:" is written.
    void SendConsoleCommand(bool frameLines, bool fillStatus);
    // Shows a console reply (a send or a repeat); false when it was missing or corrupt.
    void ShowConsoleReply(const DeviceReply* reply, bool frameLines, bool fillStatus);
    void ChooseScriptFile(const QString& path);
    void ClearScriptVariables();
    void SetScriptControls(bool busy);
    void RepaintUnlessFrozen();
    void ShowEndOfFile();
    void ShowLineNumber(int number);

    bool settingCommandLine_ = false;  // the code edit is being set by a command line: no parse of its own
    bool passwordFilled_ = false;
};

extern TForm28* Form28;
