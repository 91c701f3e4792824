/*
 * A monitor window with three ways to talk to the device. A console sends a typed code, password
 * and data and logs the request and reply lines in the memo. A list keeps saved code->data
 * entries, and a double-click loads one back into the edits. A script file is run through the
 * engine ("Выполнить"), or read here line by line to resume from the count in Edit4 ("Продолжить")
 * or to run one line ("Шаг"). Busy is held for a run, resume or step; it drives SetScriptControls
 * and blocks console sends and closing meanwhile. StopRequested, set by "Стоп", and a close
 * request are polled between lines.
 */
#include "console/Unit28.h"

#include <QDir>
#include <QFont>
#include <QTime>
#include <cstdlib>

#include "console/ConsoleCommand.h"
#include "console/ScriptLineReader.h"
#include "console/Unit40.h"
#include "device/DeviceReply.h"
#include "device/Exchange.h"
#include "device/Settings.h"
#include "platform/Clock.h"
#include "platform/Cp1251.h"
#include "platform/Numbers.h"
#include "state/Unit2.h"
#include "state/Unit5.h"

TForm28* Form28 = nullptr;

namespace {

const QString BadCodeMessage = QStringLiteral("Неверный код команды!");
const QString ConsoleTimeoutMessage = QStringLiteral("Ошибка выполнения команды. Таймаут");
const QString ChecksumMessage = QStringLiteral("Неверная контрольная сумма");
const QString EndOfFileMessage = QStringLiteral("Конец файла!");

// How resume and step see a line, by its first byte as read.
enum class LineKind { Empty, Comment, Echo, HiddenEcho, Command };

// Only the first byte decides. An empty line is Empty, ';' is Comment, '+' is Echo, or HiddenEcho
// when data output is muted, and anything else is Command.
LineKind KindOf(const QByteArray& cut, bool hideData) {
    if (cut.isEmpty()) return LineKind::Empty;
    if (cut.front() == ';') return LineKind::Comment;
    if (cut.front() == '+') return hideData ? LineKind::HiddenEcho : LineKind::Echo;
    return LineKind::Command;
}

// Drops the leading '+' and frames the rest, so "+start" becomes "Комментарий:: start!!!".
QString EchoLine(const QByteArray& cut) {
    return QStringLiteral("Комментарий:: ") + FromCp1251(cut.mid(1)) + QStringLiteral("!!!");
}

// The number of lines already done, as "Ном. стр. скрипта:" holds it; a negative one counts as none.
int LinesDone(const QString& text) {
    return qMax(0, StrToInt(text));
}

}  // namespace

// Resume and step show the console's timeout text when no reply arrives, and a general failure
// text on a device error.
TForm28::CommandLineTexts TForm28::ResumeTexts() {
    return {ConsoleTimeoutMessage, QStringLiteral("Ошибка выполнения команды")};
}

TForm28::TForm28(TApplication& app) : TForm(app) {
    setupUi(this);
    OpenDialog1 = new TOpenDialog(this);
    OpenDialog1->DefaultExt = QStringLiteral("txt");
    OpenDialog1->Filter = QStringLiteral("Текстовые файлы (*.txt)|*.TXT|Все|*.*");
    QFont memoFont = Memo1->font();
    memoFont.setPixelSize(15);
    Memo1->setFont(memoFont);
    // A memo of many thousand lines stays fast: appending lays out only the new line.
    Memo1->setUndoRedoEnabled(false);

    // The host is given the engine once both members exist; the engine itself was built from the
    // host in the header.
    ScriptHost.SetEngine(&Script);
    OnShow = [this](TObject* s) { FormShow(s); };
    OnActivate = [this](TObject* s) { FormActivate(s); };
    OnCloseQuery = [this](TObject* s, bool& canClose) { FormCloseQuery(s, canClose); };
    Edit1->OnChange = [this](TObject* s) { Edit1Change(s); };
    Edit2->OnChange = [this](TObject* s) { Edit2Change(s); };
    Edit1->OnKeyDown = [this](TObject* s, Word& key, TShiftState shift) { Edit1KeyDown(s, key, shift); };
    Edit3->OnKeyDown = [this](TObject* s, Word& key, TShiftState shift) { Edit3KeyDown(s, key, shift); };
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
    Button2->OnClick = [this](TObject* s) { Button2Click(s); };
    Button3->OnClick = [this](TObject* s) { Button3Click(s); };
    Button4->OnClick = [this](TObject* s) { Button4Click(s); };
    Button5->OnClick = [this](TObject* s) { Button5Click(s); };
    Button6->OnClick = [this](TObject* s) { Button6Click(s); };
    Button7->OnClick = [this](TObject* s) { Button7Click(s); };
    Button8->OnClick = [this](TObject* s) { Button8Click(s); };
    Button9->OnClick = [this](TObject* s) { Button9Click(s); };
    Button10->OnClick = [this](TObject* s) { Button10Click(s); };
    Button11->OnClick = [this](TObject* s) { Button11Click(s); };
    ListBox1->OnDblClick = [this](TObject* s) { ListBox1DblClick(s); };
    ComboBox1->OnChange = [this](TObject* s) { ComboBox1Change(s); };
    SpeedButton1->OnClick = [this](TObject* s) { SpeedButton1Click(s); };
    // Every change of the busy state sets the script controls, so the handlers never enable or
    // disable them one by one.
    Busy.OnChange = [this](bool busy) { SetScriptControls(busy); };
}

void TForm28::FormShow(TObject*) {
    // The password the settings file names is known once the main window has found the file.
    if (!passwordFilled_) {
        passwordFilled_ = true;
        Edit2->SetText(DefaultPassword());
    }
}

void TForm28::FormActivate(TObject*) {
    // A run, resume or step pumps messages, so the window can be activated in its middle: it must not lose its
    // file, its stop request or its buttons' state.
    if (Busy.Busy()) return;
    GroupBox2->SetEnabled(true);
    Edit1->SetFocus();
    Button2->SetEnabled(true);
    Button3->SetEnabled(true);
    Button5->SetEnabled(true);
    // Each activation resets the repeat count to one. The seed is the seconds since midnight, e.g.
    // 10:05:30 gives 36000 + 300 + 30 = 36330.
    ScriptRepeatCount = 1;
    StopRequested = 0;
    const LocalTime now = GetLocalTime();
    std::srand(unsigned(now.Hour * 3600 + now.Minute * 60 + now.Second));

    // When Form2 does not exist, the recent files come from the default settings file name
    // instead.
    const QString settingsFile = Form2 != nullptr ? Form2->IniFileName : SettingsFileName();
    RecentFiles = ReadRecentFiles(settingsFile);
    ComboBox1->Clear();
    ComboBox1->Items->AddStrings(RecentFileItems(RecentFiles));
    // Index -1 leaves no entry selected; ScriptFileName keeps whatever value it had.
    ComboBox1->SetItemIndex(-1);
}

void TForm28::FormCloseQuery(TObject*, bool& CanClose) {
    // Closing is refused while a run, resume or step holds Busy, because their loops still use
    // this form's edits and memo.
    CanClose = !Busy.Busy();
}

void TForm28::UpdateSendButton() {
    // Enabled only for a two-character code and a six-character password, and never while busy.
    Button2->SetEnabled(!Busy.Busy() && Edit1->Text().size() == 2 && Edit2->Text().size() == 6);
}

void TForm28::ParseCommandCode(const QString& text) {
    const CodeParse parse = ParseCommandCodeText(text);
    // MonitorCommandCode takes whatever part of the code was parsed, even when the parse stopped
    // early.
    MonitorCommandCode = parse.Value;
    if (!parse.Complete) ShowMessage(BadCodeMessage);
}

void TForm28::Edit1Change(TObject*) {
    UpdateSendButton();
    // A command line checks its own code and shows a bad one once.
    if (settingCommandLine_) return;
    // The check runs only once both code and password are complete, so typing the first digit
    // shows no message.
    if (Edit1->Text().size() == 2 && Edit2->Text().size() == 6) ParseCommandCode(Edit1->Text());
}

void TForm28::Edit2Change(TObject*) {
    UpdateSendButton();
}

void TForm28::Edit1KeyDown(TObject*, Word& Key, TShiftState) {
    if (Key == VK_RETURN) Edit3->SetFocus();
}

void TForm28::Edit3KeyDown(TObject*, Word& Key, TShiftState) {
    // Enter in the data edit logs whole-frame lines and leaves "Статус:" as it is. Button2 logs
    // console lines and fills "Статус:".
    if (Key == VK_RETURN) SendConsoleCommand(true, false);
}

void TForm28::Button1Click(TObject*) {
    Close();
}

void TForm28::Button2Click(TObject*) {
    SendConsoleCommand(false, true);
}

void TForm28::SendConsoleCommand(bool frameLines, bool fillStatus) {
    // Between the lines of a run the console must not send in its place.
    if (Busy.Busy()) return;
    // The code goes out as the edit shows it, whatever an earlier parse against another password reached.
    const std::optional<int> code = CommandCodeOf(Edit1->Text());
    if (!code) {
        ShowMessage(BadCodeMessage);
        return;
    }
    MonitorCommandCode = *code;
    const ParameterCheck text = CheckParameterText(Edit2->Text() + QLatin1Char(';') + Edit3->Text());
    if (!text.Ok()) {
        ShowMessage(text.Error);
        return;
    }
    DeviceReply* reply = SendCommand(MonitorCommandCode, text.Bytes);
    // Stored before any check, so a missing or corrupt reply also replaces the previous one.
    Form2->LastReply = reply;
    ShowConsoleReply(reply, frameLines, fillStatus);
}

void TForm28::ShowConsoleReply(const DeviceReply* reply, bool frameLines, bool fillStatus) {
    if (IsNoReply(reply)) {
        ShowMessage(ConsoleTimeoutMessage);
        return;
    }
    if (reply->ChecksumError != 0 || (reply->StatusFlags & ChecksumMismatch) != 0) {
        ShowMessage(ChecksumMessage);
        return;
    }
    if (!CheckBox2->Checked()) {
        // Two memo lines per exchange, request then reply, unless CheckBox2 mutes data output. The
        // result edits are filled either way.
        Memo1->Lines->Add(frameLines ? FrameRequestLine(*reply) : ConsoleRequestLine(Edit1->Text(), *reply));
        Memo1->Lines->Add(frameLines ? FrameReplyLine(*reply) : ConsoleReplyLine(*reply));
    }
    Edit5->SetText(ErrorCodeOf(reply));
    if (fillStatus) Edit6->SetText(StatusBytesText(reply));
}

void TForm28::Button9Click(TObject*) {
    if (Busy.Busy()) return;
    // A null result leaves LastReply and the window unchanged.
    DeviceReply* reply = RepeatLastCommand(0);
    if (reply == nullptr) return;
    Form2->LastReply = reply;
    ShowConsoleReply(reply, true, true);
}

void TForm28::Button3Click(TObject*) {
    // Entries are code, "->", data, e.g. "A1->abc". ListBox1DblClick reads them back by position.
    ListBox1->Items->Add(Edit1->Text() + QStringLiteral("->") + Edit3->Text());
}

void TForm28::ListBox1DblClick(TObject*) {
    const int index = ListBox1->ItemIndex();
    if (index < 0 || index >= ListBox1->Items->Count()) return;
    const QString entry = ListBox1->Items->Strings(index);
    // Characters 0-1 become the code and the text from index 4 the data, skipping the "->" at 2-3.
    // This lines up only for entries saved with a two-character code.
    Edit1->SetText(entry.left(2));
    Edit3->SetText(entry.mid(4));
}

void TForm28::SpeedButton1Click(TObject*) {
    // The status view opens only once StatusReadFlag is non-zero.
    if (Form2->StatusReadFlag != 0) Form5->ShowModal();
}

void TForm28::Button4Click(TObject*) {
    Memo1->Clear();
    Memo1->Repaint();
}

void TForm28::Button7Click(TObject*) {
    // This only raises a request; the resume and step loops here, and the engine through its
    // window, poll it between lines.
    StopRequested = 1;
}

void TForm28::Button5Click(TObject*) {
    OpenDialog1->InitialDir = QDir::currentPath();
    if (!OpenDialog1->Execute()) return;
    ChooseScriptFile(OpenDialog1->FileName);
}

void TForm28::ChooseScriptFile(const QString& path) {
    // The settings file holds code page 1251 only: a path it cannot hold would come back changed.
    const QChar outside = FirstCharOutsideCp1251(path);
    if (!outside.isNull()) {
        ShowMessage(QStringLiteral("Имя файла содержит символ \"%1\", которого нет в кодовой странице 1251.\n"
                                   "Выберите файл с другим именем.")
                        .arg(outside));
        return;
    }
    ScriptFileName = path;
    Edit4->SetText(QStringLiteral("0"));
    ClearScriptVariables();
    QStringList items;
    for (int i = 0; i < ComboBox1->Items->Count(); ++i)
        items.append(ComboBox1->Items->Strings(i));
    // RecentFiles is set to mirror the combo's current items first, with empty names in slots past
    // the last item. ChooseRecentFile then builds the new list.
    for (int i = 0; i < RecentFileCount; ++i)
        RecentFiles[size_t(i)] = i < items.size() ? items[i] : QString();
    const RecentFileChoice choice = ChooseRecentFile(items, path, Form2->IniFileName);
    // The combo is refilled only when the new list was written. Its selection is set either way.
    if (choice.Wrote) {
        ComboBox1->Clear();
        ComboBox1->Items->AddStrings(choice.Items);
    }
    ComboBox1->SetItemIndex(choice.Selected);
}

void TForm28::ComboBox1Change(TObject*) {
    ScriptFileName = ComboBox1->Text();
    Edit4->SetText(QStringLiteral("0"));
    ClearScriptVariables();
}

void TForm28::ClearScriptVariables() {
    VariableCount = 0;
    Script.ClearVariables();
}

void TForm28::Button10Click(TObject*) {
    TStringGrid* grid = Form40->StringGrid1;
    // The grid needs a header row, one row per variable and one spare, e.g. 3 variables give 5
    // rows numbered 1-4. It only grows here, never shrinks.
    if (grid->RowCount() < VariableCount + 2) grid->SetRowCount(VariableCount + 2);
    grid->SetCells(1, 0, QStringLiteral("Переменные"));
    grid->SetCells(2, 0, QStringLiteral("Значения"));
    for (int row = 1; row <= VariableCount + 1; ++row)
        grid->SetCells(0, row, QString::number(row));
    Form40->Show();
}

void TForm28::Button6Click(TObject*) {
    // The guard holds Busy for this handler's span. When a run, resume or step already holds it,
    // the click does nothing.
    ScriptBusyGuard guard(Busy);
    if (!guard.Taken()) return;
    // The combo's text decides whether a file was chosen, although the engine is given
    // ScriptFileName.
    if (ComboBox1->Text().isEmpty()) {
        ShowMessage(QStringLiteral("Внимание! Файл не выбран!"));
        return;
    }
    StopRequested = 0;
    Script.RunFile(ScriptFileName, ScriptRepeatCount);
    // Copied back so that "Переменные" sizes its grid by the variables the engine declared.
    ScriptLineNumber = Script.ScriptLineNumber;
    VariableCount = Script.VariableCount;
}

void TForm28::SetScriptControls(bool busy) {
    // While a run, resume or step goes on only "Стоп" and "Переменные" stay usable.
    for (TButton* button : {Button1, Button3, Button4, Button5, Button6, Button8, Button9, Button11})
        button->SetEnabled(!busy);
    SpeedButton1->SetEnabled(!busy);
    ComboBox1->SetEnabled(!busy);
    // When idle, Button2 follows UpdateSendButton's rule rather than simply being enabled.
    if (busy)
        Button2->SetEnabled(false);
    else
        UpdateSendButton();
}

void TForm28::RepaintUnlessFrozen() {
    // CheckBox1 freezes the window: no repaint between lines.
    if (!CheckBox1->Checked()) Repaint();
}

bool TForm28::StopAsked() const {
    return StopRequested != 0 || CloseRequested();
}

void TForm28::ShowLineNumber(int number) {
    Edit4->SetText(QString::number(number));
    Edit4->Repaint();
}

void TForm28::ShowEndOfFile() {
    ShowMessage(EndOfFileMessage);
    Edit4->SetText(QStringLiteral("0"));
}

TForm28::CommandLineOutcome TForm28::ExecuteCommandLine(const QString& line, const CommandLineTexts& texts) {
    CommandLineText = line;
    const CommandLineColumns columns = SplitCommandLine(line);
    {
        // The code is judged below from the line itself, not through the edit against the old password.
        const bool wasSetting = settingCommandLine_;
        // The flag stops Edit1Change from parsing the new code against the old password and
        // showing a second bad-code message. The saved value is restored, so an enclosing setter
        // keeps its own flag.
        settingCommandLine_ = true;
        Edit1->SetText(columns.Code);
        settingCommandLine_ = wasSetting;
    }
    Edit2->SetText(columns.Password);
    Edit3->SetText(columns.Rest);
    // Pumped so the edits show the line before the exchange blocks.
    App().ProcessMessages();

    const std::optional<int> code = CommandCodeOf(columns.Code);
    if (!code) {
        ShowMessage(BadCodeMessage);
        return CommandLineOutcome::Ended;
    }
    MonitorCommandCode = *code;
    // The length is checked only after the code, so a short line with a bad code reports the code.
    if (line.size() < MinCommandLineLength) {
        ShowMessage(QStringLiteral("Строка команды короче %1 символов:\n%2").arg(MinCommandLineLength).arg(line));
        return CommandLineOutcome::Ended;
    }
    // The separator is the line's own ninth column, taken as written, so the parameter text
    // repeats the line's password, separator and data.
    CommandParameterText = Edit2->Text() + columns.Separator + Edit3->Text();
    const ParameterCheck text = CheckParameterText(CommandParameterText);
    if (!text.Ok()) {
        ShowMessage(text.Error);
        return CommandLineOutcome::Ended;
    }

    DeviceReply* reply = SendCommand(MonitorCommandCode, text.Bytes);
    Form2->LastReply = reply;
    if (IsNoReply(reply)) {
        ShowMessage(texts.NoReply);
        return CommandLineOutcome::Ended;
    }
    if (reply->ChecksumError != 0 || (reply->StatusFlags & ChecksumMismatch) != 0) {
        ShowMessage(ChecksumMessage);
        return CommandLineOutcome::Ended;
    }
    const QString errorCode = ErrorCodeOf(reply);
    const bool nak = (reply->StatusFlags & NakReceived) != 0;
    // Success needs both no NAK and the error code "0000"; only then does the caller go on.
    if (!nak && errorCode == QLatin1String("0000")) {
        if (!CheckBox2->Checked()) {
            Memo1->Lines->Add(FrameRequestLine(*reply));
            Memo1->Lines->Add(FrameReplyLine(*reply));
            Edit5->SetText(errorCode);
            Edit6->SetText(StatusBytesText(reply));
        }
        App().ProcessMessages();
        return CommandLineOutcome::Sent;
    }
    // On failure the error code and status are shown even when data output is muted, and only then
    // the message.
    Edit5->SetText(errorCode);
    Edit6->SetText(StatusBytesText(reply));
    ShowMessage(texts.DeviceError);
    return CommandLineOutcome::Ended;
}

void TForm28::Button8Click(TObject*) {
    ScriptBusyGuard guard(Busy);
    if (!guard.Taken()) return;
    StopRequested = 0;
    for (int pass = 0; pass < ScriptRepeatCount; ++pass) {
        ScriptLineReader file(ScriptFileName);
        if (!file.Opened()) {
            ShowMessage(QStringLiteral("Не удалось открыть файл скрипта \"%1\".").arg(ScriptFileName));
            return;
        }
        ScriptLineNumber = LinesDone(Edit4->Text());
        // Skipping ends early when the file has fewer lines than the count.
        for (int i = 0; i < ScriptLineNumber && file.ReadLine(); ++i) {
        }
        for (;;) {
            const std::optional<QByteArray> read = file.ReadLine();
            App().ProcessMessages();
            // "Ном. стр. скрипта:" counts lines handled: a stop between reading a line and running it leaves
            // the line to the next "Продолжить".
            if (StopAsked()) return;
            ShowLineNumber(++ScriptLineNumber);
            if (!read) {
                ShowEndOfFile();
                break;
            }
            const QByteArray cut = CutTrailingControls(*read);
            const LineKind kind = KindOf(cut, CheckBox2->Checked());
            if (kind == LineKind::Echo) Memo1->Lines->Add(EchoLine(cut));
            // Empty, comment and hidden-echo lines are passed over without a send. An echo line is
            // logged and then passed over too.
            if (kind != LineKind::Command) continue;
            // Any outcome but Sent ends the whole resume, remaining passes included, since its
            // message has already been shown.
            if (ExecuteCommandLine(FromCp1251(cut), ResumeTexts()) != CommandLineOutcome::Sent) return;
            if (StopAsked()) return;
            RepaintUnlessFrozen();
        }
        RepaintUnlessFrozen();
    }
}

void TForm28::Button11Click(TObject*) {
    ScriptBusyGuard guard(Busy);
    if (!guard.Taken()) return;
    // A stop pressed before this step is not this step's.
    StopRequested = 0;
    // A step resumes from the same count as "Продолжить" but handles at most one line that does
    // something.
    int done = LinesDone(Edit4->Text());
    ScriptLineReader file(ScriptFileName);
    if (!file.Opened()) {
        ShowMessage(QStringLiteral("Не удалось открыть файл скрипта \"%1\".").arg(ScriptFileName));
        return;
    }
    for (int i = 0; i < done && file.ReadLine(); ++i) {
    }
    for (;;) {
        const std::optional<QByteArray> read = file.ReadLine();
        App().ProcessMessages();
        // As in "Продолжить": a line counts once it has been handled.
        if (StopAsked()) return;
        ScriptLineNumber = ++done;
        ShowLineNumber(ScriptLineNumber);
        if (!read) {
            ShowEndOfFile();
            return;
        }
        const QByteArray cut = CutTrailingControls(*read);
        const LineKind kind = KindOf(cut, CheckBox2->Checked());
        // Empty lines and command lines shorter than two bytes are counted and passed over, e.g. a
        // lone "A".
        if (kind == LineKind::Empty || (kind == LineKind::Command && cut.size() < 2)) continue;
        if (kind == LineKind::Echo) Memo1->Lines->Add(EchoLine(cut));
        // A comment or echo line ends the step on its own: it is counted but nothing is sent.
        if (kind != LineKind::Command) return;
        if (ExecuteCommandLine(FromCp1251(cut), ResumeTexts()) != CommandLineOutcome::Sent) return;
        if (!StopAsked()) RepaintUnlessFrozen();
        return;
    }
}
