#include "sales/ArticleUpload.h"

#include "device/DeviceReply.h"
#include "device/Exchange.h"
#include "device/Frame.h"
#include "platform/Cp1251.h"
#include "state/WindowChecks.h"

#include <QElapsedTimer>

namespace {

constexpr int ArticleCommand = 0x24;

QString LineNumbers(const QList<int>& numbers) {
    QStringList shown;
    for (int i = 0; i < numbers.size() && i < UnconfirmedLinesShown; ++i)
        shown.append(QString::number(numbers[i]));
    if (numbers.size() > UnconfirmedLinesShown) shown.append(QStringLiteral("..."));
    return shown.join(QStringLiteral(", "));
}

// A list ends its sentence with a full stop, unless it already ends in "...".
QString Sentence(const QString& list) {
    return list.endsWith(QLatin1String("...")) ? list : list + QLatin1Char('.');
}

// What the status bar says, kept to one line: the time-out text when a reply was missing, the lines that were
// not confirmed, and how a run that ended early ended. Why lines were not sent is the final message's.
class UploadStatus {
public:
    explicit UploadStatus(const ArticleUploadEvents& events) : events_(events) {}

    void Timeout() { timeout_ = true; }
    void Unconfirmed(int lineNumber) {
        unconfirmed_.append(lineNumber);
        Publish();
    }
    void Ended(const ArticleUploadResult& result) {
        ended_ = QStringLiteral("Загрузка прервана: отправлено строк %1 из %2.").arg(result.Sent()).arg(result.Total);
        Publish();
    }

private:
    void Publish() {
        if (!events_.Status) return;
        QString text;
        if (timeout_) text += QString::fromUtf16(UploadTimeoutText);
        if (unconfirmed_.size() == 1)
            text += QStringLiteral("Не подтверждена строка %1. ").arg(unconfirmed_.front());
        else if (!unconfirmed_.isEmpty())
            text += QStringLiteral("Не подтверждены строки: %1 ").arg(Sentence(LineNumbers(unconfirmed_)));
        text += ended_;
        events_.Status(text);
    }

    const ArticleUploadEvents& events_;
    bool timeout_ = false;
    QList<int> unconfirmed_;
    QString ended_;
};

enum class LineOutcome { Confirmed, Rejected, Unanswered, NotSent };

// A reply counts for its line only when the request reached the registrar: an exchange that the link's
// reconnect took sent nothing, whatever is left in the reply record.
LineOutcome OutcomeOfLine(const DeviceReply* reply) {
    if (!LastRequestDelivered()) return LineOutcome::NotSent;
    switch (OutcomeOf(reply)) {
        case ReplyOutcome::Success:
            return LineOutcome::Confirmed;
        case ReplyOutcome::Missing:
            return LineOutcome::Unanswered;
        case ReplyOutcome::Failed:
            break;
    }
    return LineOutcome::Rejected;
}

}  // namespace

ArticleUploadResult UploadArticles(const QString& password, const QStringList& lines,
                                   const ArticleUploadEvents& events) {
    ArticleUploadResult result;
    result.Total = static_cast<int>(lines.size());
    UploadStatus status(events);
    int silentInARow = 0;
    QElapsedTimer sinceEvents;
    sinceEvents.start();
    for (int i = 0; i < result.Total; ++i) {
        const QString text = password + QLatin1Char(';') + lines[i];
        const ValueFault fault = FreeTextFault(text);
        LineOutcome outcome = LineOutcome::NotSent;
        if (fault != ValueFault::None) {
            if (result.Refused.isEmpty()) result.RefusalReason = FaultReason(fault);
            result.Refused.append(i + 1);
        } else {
            DeviceReply* reply = SendCommand(ArticleCommand, *ToCp1251(text));
            if (events.Reply) events.Reply(reply);
            outcome = OutcomeOfLine(reply);
        }
        switch (outcome) {
            case LineOutcome::Confirmed:
                ++result.Confirmed;
                break;
            case LineOutcome::Rejected:
                ++result.Rejected;
                break;
            case LineOutcome::Unanswered:
                ++result.Unanswered;
                status.Timeout();
                break;
            case LineOutcome::NotSent:
                ++result.NotSent;
                break;
        }
        // A line swallowed by a reconnect is as silent as an unanswered one: the link is in doubt.
        const bool silent =
            outcome == LineOutcome::Unanswered || (outcome == LineOutcome::NotSent && fault == ValueFault::None);
        silentInARow = silent ? silentInARow + 1 : 0;
        result.Done = i + 1;
        if (outcome != LineOutcome::Confirmed) {
            result.Unconfirmed.append(i + 1);
            status.Unconfirmed(i + 1);
        }
        const bool last = i + 1 == result.Total;
        if (silentInARow >= UploadSilentRepliesLimit && !last) {
            result.LinkDead = true;
            status.Ended(result);
            if (events.Progress) events.Progress(i + 1, result.Total);
            break;
        }
        // Progress and pending events are handled between lines, but not more often than the eye can follow:
        // a repaint after every line of a fast registrar would cost more than the exchange itself.
        if (last || sinceEvents.elapsed() >= UploadEventIntervalMs) {
            if (events.Progress) events.Progress(i + 1, result.Total);
            if (events.ProcessEvents) events.ProcessEvents();
            sinceEvents.restart();
        }
        if (events.StopRequested && events.StopRequested() && !last) {
            result.Stopped = true;
            status.Ended(result);
            if (events.Progress) events.Progress(i + 1, result.Total);
            break;
        }
    }
    return result;
}

QString UploadOutcomeMessage(const ArticleUploadResult& result) {
    if (result.AllConfirmed()) return QStringLiteral("Завершено");
    QString message = result.LinkDead
                          ? QStringLiteral("Загрузка прервана: регистратор не отвечает. Подтверждено строк %1 из %2.")
                          : QStringLiteral("Загрузка завершена с ошибками: подтверждено строк %1 из %2.");
    message = message.arg(result.Confirmed).arg(result.Total);
    if (result.Rejected > 0) message += QStringLiteral("\nОтклонено регистратором: %1.").arg(result.Rejected);
    if (result.Unanswered > 0) message += QStringLiteral("\nБез ответа: %1.").arg(result.Unanswered);
    if (result.NotSent > 0) message += QStringLiteral("\nНе отправлено: %1.").arg(result.NotSent);
    if (result.Refused.size() == 1)
        message +=
            QStringLiteral("\nСтрока %1 не отправлена: %2.").arg(result.Refused.front()).arg(result.RefusalReason);
    else if (!result.Refused.isEmpty())
        message += QStringLiteral("\nНе отправлены строки %1: длина больше %2 байт или недопустимые символы.")
                       .arg(LineNumbers(result.Refused))
                       .arg(MaxParameterTextLength);
    if (result.Done < result.Total) message += QStringLiteral("\nНе обработано: %1.").arg(result.Total - result.Done);
    return message;
}
