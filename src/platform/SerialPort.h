#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// A serial port for the card terminal: 115200 baud, 8 data bits, no parity, one stop bit, raw 8-bit bytes, no
// flow control. Blocking calls with bounded waits, for a dialogue that runs on the user-interface thread.
class SerialPort {
public:
    SerialPort() = default;
    ~SerialPort();  // closes
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // Opens an existing serial device by name for reading and writing, exclusively, and sets the line. A name
    // that is not a character device (a regular file, a missing one) is refused. false with ErrorString().
    bool Open(const QString& name);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }
    QString ErrorString() const { return error_; }

    // Returns once count bytes have arrived or timeoutMs has passed, with what came (possibly nothing).
    QByteArray Read(int count, int timeoutMs);
    // Writes every byte, waiting at most timeoutMs in all; false when not all of them went out.
    bool Write(QByteArrayView bytes, int timeoutMs);

    // Ports open in this process, so tests can see that every way out of a dialogue closed its port.
    static int OpenPorts();

private:
    int fd_ = -1;
    QString error_;
};
