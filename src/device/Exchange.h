#pragma once
#include "device/DeviceReply.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>

class LinkStream;
class TClientSocket;

// What the exchange needs of the main window's connection: the socket and the two edits it reconnects with.
struct DeviceLink {
    TClientSocket* Socket = nullptr;
    std::function<QString()> HostText;   // the address edit
    std::function<QString()> IdDevText;  // the ID_DEV edit
    // When set, the exchange talks over this stream instead of the socket; a stream failure then reports a
    // missing reply and reconnects only a socket that is set as well.
    LinkStream* Stream = nullptr;
};
void SetDeviceLink(DeviceLink link);
const DeviceLink& CurrentDeviceLink();

// Every wait of the link in one place, so that tests can shorten them. The defaults are the program's.
struct LinkTimings {
    int WaitSliceMs = 2000;       // one WaitForData
    int WaitsPerSeries = 60;      // waits in one series
    int ReplySeries = 2;          // series an exchange waits for its reply
    int HandshakeSeries = 4;      // series the handshake waits for the ready word
    int StreamTimeoutMs = 60000;  // the socket stream's own time-out
    // How long fiscalisation keeps asking 80h for the registrar to come back before it gives up; a dead link
    // overruns it by at most one reply wait.
    int FiscalisationPollMs = 120000;
    // The card terminal's serial port.
    int CardReadMs = 20000;       // one read: an acknowledgement, a response length or body
    int CardCustomerMs = 180000;  // the second response, which waits for the customer at the terminal
    int CardWriteMs = 5000;       // one frame written
};
LinkTimings& Timings();

// The endpoint's answer once it has attached the registrar with the sent ID_DEV.
inline constexpr char ReadyWord[] = "READY";

// One exchange: logs, frames and sends the command, waits for and decodes the reply into the reply record.
// Bytes left on the socket are dropped before the request goes out; the reply is read until its frame is
// complete or the waits run out, and only a frame with the request's SEQ (or a NAK) answers it.
// Refused at once, with NoReply and nothing sent: a parameter text longer than 219 bytes (the frame's LEN is
// one byte), a reserved link, an exchange already under way. A socket error reconnects with the ID_DEV
// handshake and reports NoReply. The parameter text ends at its first zero byte.
int ExchangeCommand(int code, QByteArrayView parameterText);
// For a request its caller refuses before it is made (a text that cannot be put into code page 1251): nothing
// is sent, and the reply record, whose address is returned, reports RequestNotSent with the reason.
DeviceReply* RefuseRequest(int code, NotSentReason reason);
// The raw entry the windows use: the address of the reply record, never null.
DeviceReply* SendCommand(int code, QByteArrayView parameterText);
// Sends the last request again (0: with the same sequence byte); null when there is nothing to repeat: before
// the first exchange, and after an exchange that ended in a reconnect or was refused.
DeviceReply* RepeatLastCommand(int newSequence);

// Whether the last exchange's frame went out on a link that held until the reply wait ended. false when the
// exchange was refused, the socket was not connected, or a socket failure ended it in a reconnect: the registrar
// may never have seen the request, whatever the reply record says.
bool LastRequestDelivered();

// The reply of the last exchange made by a command function (null before the first one).
extern DeviceReply* LastApiReply;

// While the handshake waits (and events are pumped) no command may take the link: an exchange then
// returns a missing reply without touching the socket.
void SetLinkReserved(bool reserved);
bool LinkReserved();

// Exchange log.
bool SetLogFileName(const QString& name);  // false (and logging unchanged) for a name with a path in it
void WriteLogEntry(QByteArrayView header, QByteArrayView data);
bool CloseSerialPort();
int GetRetryCount();

// Every module state of the link (receiver, sequence counter, last request, reply record, LastApiReply, log
// name and path, reservation) back to its start values. The device link and Timings() are left as they are.
void ResetDeviceLinkState();
