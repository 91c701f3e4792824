#pragma once
// A bank card terminal on a pseudo-terminal pair, for the card payment tests: the program opens SlaveName()
// as its serial port; the terminal answers on the master side from its own thread, by a script.
#include <QByteArray>
#include <QString>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace fakedevice {

struct CardTerminalScript {
    // Where the terminal stops answering (it keeps the line open and reads on).
    enum class Silence { Never, Opening, FirstResponse, RequestAck, SecondResponse };
    Silence SilentAt = Silence::Never;
    bool NakOpening = false;         // answers the opening with 00 01 15
    bool NakRequest = false;         // answers the payment request with 00 01 15
    QByteArray First;                // body of the first response
    std::optional<int> FirstLength;  // the announced length when it is not First's size
    QByteArray Second;               // body of the second response
    std::optional<int> SecondLength;
    QByteArray ExpectedRequest;  // the payment request frame, length bytes included; empty: not compared
};

class FakeCardTerminal {
public:
    explicit FakeCardTerminal(CardTerminalScript script);
    ~FakeCardTerminal();
    FakeCardTerminal(const FakeCardTerminal&) = delete;
    FakeCardTerminal& operator=(const FakeCardTerminal&) = delete;

    QString SlaveName() const { return slaveName_; }

    // Every byte the program wrote, in order.
    QByteArray Received() const;
    // The payment request frame as it arrived (empty before), and whether it equals the expected one.
    QByteArray Request() const;
    bool RequestMatched() const;
    // Whether the dialogue ran to its end (the program's last acknowledgement read).
    bool Finished() const;
    // Waits until the script has run as far as it goes.
    bool WaitDone(int timeoutMs = 5000) const;

private:
    void Serve();
    QByteArray ReadExactly(int count);
    void Write(const QByteArray& bytes);

    CardTerminalScript script_;
    int master_ = -1;
    int slave_ = -1;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    QString slaveName_;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    QByteArray received_;
    QByteArray request_;
    bool finished_ = false;
    bool done_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace fakedevice
