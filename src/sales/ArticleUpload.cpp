#include "sales/ArticleUpload.h"

#include "device/DeviceReply.h"
#include "device/Exchange.h"
#include "device/Frame.h"
#include "platform/Cp1251.h"
#include "state/WindowChecks.h"

#include <QElapsedTimer>

namespace {

constexpr int ArticleCommand = 0x24;
constexpr int RefusedLinesShown = 10;

// What the status bar says: the time-out text of the Part when a reply was missing, the lines that were
// not sent, and how a run that ended early ended.
class UploadStatus {
public:
    explicit UploadStatus(const ArticleUploadEvents& events) : events_(events) {}

    void Timeout() {
        if (timeout_) return;
        timeout_ = true;
        Publish();
    }
    void Refused(int lineNumber, ValueFault fault) {
        refused_.append(lineNumber);
        lastFault_ = fault;
        Publish();
    }
    void Ended(const ArticleUploadResult& result) {
        ended_ = QStringLiteral("Загрузка прервана: отправлено строк %1 из %2.").arg(result.Sent).arg(result.Total);
        Publish();
    }

private:
    void Publish() {
        if (!events_.Status) return;
        QString text;
        if (timeout_) text += QString::fromUtf16(UploadTimeoutText);
        if (refused_.size() == 1) {
            text += QStringLiteral("Строка %1 не отправлена: %2. ").arg(refused_.front()).arg(FaultReason(lastFault_));
        } else if (!refused_.isEmpty()) {
            QStringList numbers;
            for (int i = 0; i < refused_.size() && i < RefusedLinesShown; ++i)
                numbers.append(QString::number(refused_[i]));
            if (refused_.size() > RefusedLinesShown) numbers.append(QStringLiteral("..."));
            text += QStringLiteral("Не отправлены строки %1: длина больше %2 байт или недопустимые символы. ")
                        .arg(numbers.join(QStringLiteral(", ")))
                        .arg(MaxParameterTextLength);
        }
        text += ended_;
        events_.Status(text);
    }

    const ArticleUploadEvents& events_;
    bool timeout_ = false;
    QList<int> refused_;
    ValueFault lastFault_ = ValueFault::None;
    QString ended_;
};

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
        if (fault != ValueFault::None) {
            ++result.Refused;
            status.Refused(i + 1, fault);
        } else {
            DeviceReply* reply = SendCommand(ArticleCommand, *ToCp1251(text));
            ++result.Sent;
            if (events.Reply) events.Reply(reply);
            if (IsNoReply(reply)) {
                ++result.Missing;
                ++silentInARow;
                status.Timeout();
            } else {
                silentInARow = 0;
            }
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
