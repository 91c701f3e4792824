/*
 * Drives the remote service window. The network view reads D1h into the address and period edits,
 * and DAh into the client server's address and port, which DBh writes back. Both reads run at
 * activation only until the D1h read first succeeds in the program run, because NetworkViewLoaded
 * is static. The events grid gets its count from 8Ch and each event from 8Bh, while 8Ah and 8Dh
 * add and delete one, after which the grid is read again. The log is read record by record with
 * DFh into Memo1 while window events keep being processed, and the memo can be saved to a text
 * file.
 */
#include "network/Unit56.h"

#include "device/DeviceReply.h"
#include "device/Settings.h"
#include "network/SchedulerTexts.h"
#include "network/ServerLink.h"
#include "network/ServerWindowSteps.h"
#include "platform/Clock.h"
#include "platform/Numbers.h"
#include "state/ReplyJudge.h"
#include "state/WindowChecks.h"
#include "ui/Dialogs.h"

#include <QDate>
#include <algorithm>

TForm56* Form56 = nullptr;
// Static, so it is shared by every instance of the window and, once set, stays set for the program
// run.
bool TForm56::NetworkViewLoaded = false;

namespace {

constexpr int GetScheduledEventCount = 0x8C;
constexpr int GetScheduledEvent = 0x8B;
constexpr int AddScheduledEvent = 0x8A;
constexpr int DeleteScheduledEvent = 0x8D;
constexpr int GetRemoteServiceNetwork = 0xD1;
constexpr int GetGprsServer = 0xDA;
constexpr int SetGprsServer = 0xDB;
constexpr int GetLogRecord = 0xDF;

// EventGridRows is the size the grid starts at and is reset to; NumberedRows is how many rows get
// a number at activation.
constexpr int EventGridRows = 14;
constexpr int NumberedRows = 9;
// The whole queue is read up to this record.
constexpr int LastLogRecord = 99999;
// A link that misses this many records in a row is taken for dead and the read ends.
constexpr int TimeoutsThatEndTheLogRead = 3;

const QString Success = QStringLiteral("Успешно!");
const QString AccessTitle = QStringLiteral("Проверка состояния удаленного доступа ");
const QString EventTimeout = QStringLiteral("Ошибка! Таймаут устройства!");
const QString EventReadTitle = QStringLiteral("Ошибка чтение мнформации о событии");
const QString PasswordControl = QStringLiteral("Пароль");

// Zero-pads both parts to two digits: hour 7 and minute 5 give "07:05".
QString TwoDigitTime(int hour, int minute) {
    return QStringLiteral("%1:%2").arg(hour, 2, 10, QLatin1Char('0')).arg(minute, 2, 10, QLatin1Char('0'));
}

}  // namespace

TForm56::TForm56(TApplication& app) : TForm(app), SaveDialog1(this) {
    setupUi(this);
    setWindowFlags(Qt::Tool | Qt::WindowMinimizeButtonHint);
    Edit9->SetText(DefaultPassword());
    StringGrid1->SetColCount(5);
    StringGrid1->SetRowCount(EventGridRows);
    const int widths[] = {50, 99, 88, 85, 96};
    for (int col = 0; col < 5; ++col)
        StringGrid1->SetColWidths(col, widths[col]);
    MaskEdit1->SetEditMask(QStringLiteral("!90:00;1;_"));
    MaskEdit2->SetEditMask(QStringLiteral("!90:00;1;_"));
    // DDMMYY holds the years 2000 to 2099 only.
    DateTimePicker1->setDateRange(QDate(2000, 1, 1), QDate(2099, 12, 31));
    SaveDialog1.DefaultExt = QStringLiteral("txt");
    SaveDialog1.Filter = QStringLiteral("Text files (*.txt)|*.TXT|All files (*.*)|*.*");
    PageControl1->SetActivePage(TabSheet2);

    OnActivate = [this](TObject* s) { FormActivate(s); };
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
    Button2->OnClick = [this](TObject* s) { Button2Click(s); };
    Button3->OnClick = [this](TObject* s) { Button3Click(s); };
    Button4->OnClick = [this](TObject* s) { Button4Click(s); };
    Button5->OnClick = [this](TObject* s) { Button5Click(s); };
    Button6->OnClick = [this](TObject* s) { Button6Click(s); };
    Button7->OnClick = [this](TObject* s) { Button7Click(s); };
    Button8->OnClick = [this](TObject* s) { Button8Click(s); };
    CheckBox2->OnClick = [this](TObject* s) { CheckBox2Click(s); };
}

void TForm56::FormActivate(TObject*) {
    // -1 marks that no count has been read yet, so Button3Click skips clearing rows until ReRead
    // has run.
    eventCount = -1;
    const QString headings[] = {QStringLiteral("#"), QStringLiteral("Дата начала"), QStringLiteral("Время начапа"),
                                QStringLiteral("Период повтор."), QStringLiteral("Тмп события")};
    for (int col = 0; col < 5; ++col)
        StringGrid1->SetCells(col, 0, headings[col]);
    for (int row = 1; row <= NumberedRows; ++row)
        StringGrid1->SetCells(0, row, QString::number(row));
    // The new event defaults to today, the current time, a 01:00 repeat period and the first event
    // type.
    DateTimePicker1->SetDate(TodayDate());
    const LocalTime time = GetLocalTime();
    MaskEdit1->SetText(TwoDigitTime(time.Hour, time.Minute));
    MaskEdit2->SetText(QStringLiteral("01:00"));
    ComboBox1->SetItemIndex(0);

    // NetworkViewLoaded is set only when the D1h read succeeds, and the DAh read runs only then; a
    // failure of the DAh read does not undo the flag.
    if (!NetworkViewLoaded && ReadNetworkView()) {
        NetworkViewLoaded = true;
        RepNoSuc();
    }
}

bool TForm56::PasswordFits() const {
    return CheckTypedFields({{PasswordControl, Edit9->Text()}});
}

// Stops at the first field that fails to decode, so edits filled before it keep the new values
// while later ones keep the old.
bool TForm56::ReadNetworkView() {
    if (!PasswordFits()) return false;
    const DeviceReply* reply = SendServerCommand(GetRemoteServiceNetwork, Edit9->Text(), QString());
    if (IsNoReply(reply)) {
        ShowMessage(QStringLiteral("Ошибка выполнения команды. Таймаут!"));
        return false;
    }
    if (ReportFailure(reply, AccessTitle)) return false;

    const QString badData = QStringLiteral("Информация переданная регистратором неверна. Чтение данных остановлено.");
    // A reply cut short is as bad as one with a wrong digit: nothing past its end is made up.
    if (reply->FieldCount < 1) {
        ShowMessage(badData);
        return false;
    }
    // Any text other than "0" in field 0, an empty one included, ticks CheckBox1; fields 1 to 3
    // fill Edit4 to Edit6.
    CheckBox1->SetChecked(FieldText(reply, 0) != u"0");
    TEdit* const addresses[] = {Edit4, Edit5, Edit6};
    for (int i = 0; i < 3; ++i) {
        const std::optional<QString> address = HexIPv4::Decode(FieldText(reply, 1 + i));
        if (!address) {
            ShowMessage(badData);
            return false;
        }
        addresses[i]->SetText(*address);
    }
    // The server's own address and port are shown on the page by the DAh read, but they must be sound here too.
    if (!HexIPv4::Decode(FieldText(reply, 4)) || !Hex16LowFirst::Decode(FieldText(reply, 5))) {
        ShowMessage(badData);
        return false;
    }
    // Fields 6 and 7 fill Edit10 and Edit11.
    TEdit* const periods[] = {Edit10, Edit11};
    for (int i = 0; i < 2; ++i) {
        const std::optional<QString> number = Hex16LowFirst::Decode(FieldText(reply, 6 + i));
        if (!number) {
            ShowMessage(badData);
            return false;
        }
        periods[i]->SetText(*number);
    }
    return true;
}

// Reads DAh: field 0 is the server address for Edit7 and field 1 its port for Edit8. The error
// code reaches Edit12 before the reply is judged.
bool TForm56::RepNoSuc() {
    if (!PasswordFits()) return false;
    const DeviceReply* reply = SendServerCommand(GetGprsServer, Edit9->Text(), QString());
    if (IsNoReply(reply)) {
        ShowMessage(QStringLiteral("Ошибка выполнения команды. Таймаут."));
        return false;
    }
    Edit12->SetText(ErrorCodeOf(reply));
    if (ReportFailure(reply, AccessTitle)) return false;

    const QString badData = QStringLiteral("Операция переданная регистратором неверна. Чтение данных остановлено.");
    const std::optional<QString> address = HexIPv4::Decode(FieldText(reply, 0));
    if (!address) {
        ShowMessage(badData);
        return false;
    }
    Edit7->SetText(*address);
    const std::optional<QString> port = Hex16LowFirst::Decode(FieldText(reply, 1));
    if (!port) {
        ShowMessage(badData);
        return false;
    }
    Edit8->SetText(*port);
    return true;
}

void TForm56::Button5Click(TObject*) {
    if (RepNoSuc()) ShowMessage(Success);
}

void TForm56::Button6Click(TObject*) {
    if (!PasswordFits()) return;
    const std::optional<QString> address = HexIPv4::Encode(Edit7->Text());
    if (!address) {
        ShowMessage(QStringLiteral("Некорректный IP-адрес. Ошибка!"));
        return;
    }
    const std::optional<QString> port = Hex16LowFirst::Encode(Edit8->Text());
    if (!port) {
        ShowMessage(QStringLiteral("Некорректный номер порта. Ошибка!"));
        return;
    }
    // The encoded address and port are joined directly with one ';' at the end; nothing is sent
    // unless both encode.
    const DeviceReply* reply = SendServerCommand(SetGprsServer, Edit9->Text(), *address + *port + u';');
    if (IsNoReply(reply)) {
        ShowMessage(QStringLiteral("Ошибка выполнения команды. Таймаут."));
        return;
    }
    Edit12->SetText(ErrorCodeOf(reply));
    if (ReportFailure(reply, QStringLiteral("Ошибка! Настройка IP-адреса и порта сервера клиента"))) return;
    ShowMessage(Success);
}

// Clears every column from row 1 to lastRow, clamped to the last grid row, so the row-0 headings
// stay. A larger count clears only rows that exist: with 14 rows, a lastRow of 20 clears rows 1 to
// 13.
void TForm56::ClearEventRows(int lastRow) {
    for (int row = 1; row <= std::min(lastRow, StringGrid1->RowCount() - 1); ++row)
        for (int col = 0; col < 5; ++col)
            StringGrid1->SetCells(col, row, QString());
}

// Empties the number column of the first nine rows, reads the count into Edit1 and eventCount,
// then requests each event by zero-based index and puts event i in row i+1. A count of zero or
// less returns true. The grid grows to count + 1 rows, so 20 events give 21 rows, and it is never
// shrunk here. The first timeout or failed reply returns false, with the earlier rows already
// filled.
bool TForm56::ReRead() {
    for (int row = 1; row <= NumberedRows; ++row)
        StringGrid1->SetCells(0, row, QString());
    if (!PasswordFits()) return false;
    const QString password = Edit9->Text();
    const DeviceReply* reply = SendServerCommand(GetScheduledEventCount, password, QString());
    if (IsNoReply(reply)) {
        ShowMessage(EventTimeout);
        return false;
    }
    Edit2->SetText(ErrorCodeOf(reply));
    if (ReportFailure(reply, EventReadTitle)) return false;
    Edit1->SetText(FieldText(reply, 0));
    eventCount = StrToInt(Edit1->Text());
    if (eventCount <= 0) return true;

    // The grid grows to hold every event the registrar reports.
    if (StringGrid1->RowCount() < eventCount + 1) StringGrid1->SetRowCount(eventCount + 1);
    for (int i = 0; i < eventCount; ++i) {
        reply = SendServerCommand(GetScheduledEvent, password, QString::number(i) + u';');
        if (IsNoReply(reply)) {
            ShowMessage(EventTimeout);
            return false;
        }
        Edit2->SetText(ErrorCodeOf(reply));
        if (ReportFailure(reply, EventReadTitle)) return false;
        const int row = i + 1;
        StringGrid1->SetCells(0, row, FieldText(reply, 0));
        StringGrid1->SetCells(1, row, EventDateText(FieldText(reply, 1)));
        StringGrid1->SetCells(2, row, EventTimeText(FieldText(reply, 2)));
        StringGrid1->SetCells(3, row, EventTimeText(FieldText(reply, 3)));
        StringGrid1->SetCells(4, row, FieldText(reply, 4));
    }
    return true;
}

// Empties every row and cuts the grid back to 14 rows before reading, so rows from an earlier,
// longer list do not linger.
void TForm56::Button2Click(TObject*) {
    ClearEventRows(StringGrid1->RowCount() - 1);
    StringGrid1->SetRowCount(EventGridRows);
    if (ReRead()) ShowMessage(Success);
}

void TForm56::Button4Click(TObject*) {
    if (!PasswordFits()) return;
    // The fields are the date as DDMMYY, start and repeat as HHMM, and the event type, each ended
    // by ';'. The type is the combo index plus one, so the first item sends type 1.
    const QString fields = DateDDMMYY(DateTimePicker1->Date()) + u';' + HHMMOfTimeText(MaskEdit1->Text()) + u';' +
                           HHMMOfTimeText(MaskEdit2->Text()) + u';' + QString::number(ComboBox1->ItemIndex() + 1) +
                           u';';
    if (!CheckTypedTexts({{PasswordControl, Edit9->Text() + u';' + fields}})) return;
    const DeviceReply* reply = SendServerCommand(AddScheduledEvent, Edit9->Text(), fields);
    if (IsNoReply(reply)) {
        ShowMessage(QStringLiteral("Ошибка! Тфймаут событие!"));
        return;
    }
    Edit2->SetText(ErrorCodeOf(reply));
    if (ReportFailure(reply, QStringLiteral("Ошибка добавления события"))) return;
    ReRead();
    ShowMessage(QStringLiteral("Успешно! Событие добавлено!"));
}

// The index must be a non-negative whole number before the password is even checked; the text of
// Edit3 itself is what is sent.
void TForm56::Button3Click(TObject*) {
    int index = 0;
    try {
        index = StrToInt(Edit3->Text());
    } catch (const EConvertError&) {
        ShowMessage(QStringLiteral("Некорректный номер удаляемого сообщения!"));
        return;
    }
    if (index < 0) {
        ShowMessage(QStringLiteral("Неправильный индекс события!"));
        return;
    }
    if (!PasswordFits()) return;
    const DeviceReply* reply = SendServerCommand(DeleteScheduledEvent, Edit9->Text(), Edit3->Text() + u';');
    if (IsNoReply(reply)) {
        ShowMessage(QStringLiteral("Ошибка! Таймаут события!"));
        return;
    }
    Edit2->SetText(ErrorCodeOf(reply));
    if (ReportFailure(reply, QStringLiteral("Ошибка удаления события"))) return;
    ShowMessage(QStringLiteral("Успешно! Событие удалено!"));
    // Rows up to the last count read are cleared first, since ReRead fills only as many rows as
    // events remain.
    if (eventCount > 0) ClearEventRows(eventCount);
    ReRead();
}

// With the whole-queue box ticked, the range edits are disabled, since Button7Click then ignores
// them.
void TForm56::CheckBox2Click(TObject*) {
    Edit13->setEnabled(!CheckBox2->Checked());
    Edit14->setEnabled(!CheckBox2->Checked());
}

void TForm56::Button7Click(TObject*) {
    // The guard stops a second read from starting while ProcessMessages lets clicks through during
    // this one.
    if (logReading_) return;
    int first = 1;
    int last = LastLogRecord;
    if (!CheckBox2->Checked()) {
        first = StrToInt(Edit13->Text());
        last = StrToInt(Edit14->Text());
    }
    // The log is read with the default password, not the one typed in Edit9.
    const QString password = DefaultPassword();
    // Record 1 is asked for first only to learn the queue length from its reply; the loop may read
    // it again as a real record.
    const DeviceReply* reply = SendServerCommand(GetLogRecord, password, QStringLiteral("1;"));
    if (IsNoReply(reply)) {
        ShowMessage(QStringLiteral("Чтение длины очереди. Таймаут."));
        return;
    }
    Edit12->SetText(ErrorCodeOf(reply));
    if (QString text; !JudgeReplyRecord(reply, text)) {
        ShowMessage(QStringLiteral("Чтение длины очереди. Ошибка."));
        return;
    }
    const int length = LogQueueLength(reply);
    // Refuses an inverted range or one that starts past the end of the queue. A range past the end
    // is cut: a length of 250 with the range 100 to 500 reads records 100 to 250.
    if (first > last || length < first) {
        ShowMessage(QStringLiteral("Данные находятся вне выбранных границ. Ошибка."));
        return;
    }
    Edit15->SetText(QString::number(length));

    // The read lets events through between records, so the window can be closed; the counters show progress.
    logReading_ = true;
    Button7->setEnabled(false);
    const int end = std::min(length, last);
    int bad = 0;
    int good = 0;
    int timeoutsInARow = 0;
    bool closed = false;
    const auto showCounts = [&] {
        Edit16->SetText(QString::number(bad));
        Edit17->SetText(QString::number(good));
    };
    for (int record = first; record <= end; ++record) {
        // Pending window events are handled before each record, so a close request is seen; the
        // loop then stops without a closing message.
        App().ProcessMessages();
        if (CloseRequested()) {
            closed = true;
            break;
        }
        reply = SendServerCommand(GetLogRecord, password, QString::number(record) + u';');
        if (IsNoReply(reply)) {
            ++bad;
            showCounts();
            ShowMessage(QStringLiteral("Ошибка выполнении команды. Таймаут"));
            // Only consecutive timeouts count: any answered reply resets the counter, so three
            // scattered timeouts never end the read. Each timeout also shows a message.
            if (++timeoutsInARow == TimeoutsThatEndTheLogRead) break;
            continue;
        }
        timeoutsInARow = 0;
        Edit12->SetText(ErrorCodeOf(reply));
        // A record judged failed is counted as bad and adds no memo line.
        if (QString text; !JudgeReplyRecord(reply, text)) {
            ++bad;
        } else {
            Memo1->Lines->Add(LogRecordLine(reply));
            ++good;
        }
        showCounts();
    }
    showCounts();
    logReading_ = false;
    Button7->setEnabled(true);
    if (closed || CloseRequested()) return;
    if (timeoutsInARow == TimeoutsThatEndTheLogRead) {
        ShowMessage(QStringLiteral("Чтение прервано: регистратор не отвечает."));
        return;
    }
    ShowMessage(QStringLiteral("Чтение завершено!"));
}

void TForm56::Button8Click(TObject*) {
    if (!SaveDialog1.Execute()) return;
    // SaveLogLines returns an error text, which is empty when the lines were written.
    const QString error = SaveLogLines(SaveDialog1.FileName, Memo1->Lines->ToStringList());
    if (!error.isEmpty()) ShowMessage(error);
}

void TForm56::Button1Click(TObject*) {
    Close();
}
