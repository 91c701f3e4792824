#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

struct DeviceReply;

// Sends an article list to the registrar, one article command (24h) "<password>;<line>" per line, empty lines
// included. A long transfer on the user-interface thread: events are processed between lines, so the window
// stays responsive and its closing can end the run.

// Missing replies in a row after which the link counts as dead and the upload ends, so that a registrar that
// fell silent does not cost a full reply wait for every remaining line.
inline constexpr int UploadSilentRepliesLimit = 3;

// The least time between two rounds of progress and event handling, in ms.
inline constexpr int UploadEventIntervalMs = 40;

// The status text of a missing reply.
inline constexpr char16_t UploadTimeoutText[] = u"Ошибка! Таймаут устройства! ";

// Line numbers the status bar and the message name before they cut the list with "...".
inline constexpr int UnconfirmedLinesShown = 10;

struct ArticleUploadEvents {
    // Lines done (sent or not), before each round of event handling and after the last line.
    std::function<void(int done, int total)> Progress;
    std::function<void(const QString&)> Status;  // the status bar text, whenever it changes
    // Between lines, at most every UploadEventIntervalMs (a line that took longer is always followed by it).
    std::function<void()> ProcessEvents;
    std::function<bool()> StopRequested;      // asked after the events: true ends the run
    std::function<void(DeviceReply*)> Reply;  // every reply, as it comes
};

struct ArticleUploadResult {
    int Total = 0;
    int Done = 0;        // lines handled before the run ended (all of them unless it ended early)
    int Confirmed = 0;   // answered without an error
    int Rejected = 0;    // answered with an error code or a NAK, or with a corrupt frame
    int Unanswered = 0;  // sent, no reply
    // Not sent: refused before sending (too long, not device text), or swallowed by a dropped link whose
    // reconnect took the exchange.
    int NotSent = 0;
    QList<int> Unconfirmed;  // 1-based numbers of the lines that were not confirmed, handled ones only
    QList<int> Refused;      // 1-based numbers of the lines refused before sending
    QString RefusalReason;   // why the first of them was refused
    bool Stopped = false;    // ended by StopRequested
    bool LinkDead = false;   // ended by UploadSilentRepliesLimit missing replies in a row

    int Sent() const { return Confirmed + Rejected + Unanswered; }
    bool AllConfirmed() const { return Confirmed == Total; }
};

// The password must already be checked as a field value. A line whose command text would not fit a request
// frame or holds a character the registrar cannot take is not sent; the status names it and the run goes on.
ArticleUploadResult UploadArticles(const QString& password, const QStringList& lines,
                                   const ArticleUploadEvents& events);

// The message that ends a run that was not stopped: "Завершено" only when every line was confirmed, else the
// counts of what became of the lines and why lines were not sent.
QString UploadOutcomeMessage(const ArticleUploadResult& result);
