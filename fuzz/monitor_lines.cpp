// Arbitrary bytes as a monitor script, read line by line as resume and step read it, each line cut and taken
// apart as a command line, its code and parameter text checked as before a send; and arbitrary bytes as the
// frames of an exchange shown as the monitor's lines. Reads never exceed their size and give the file back whole,
// and nothing that passes a check could not be sent.
#include "FuzzSupport.h"
#include "console/ConsoleCommand.h"
#include "console/ScriptLineReader.h"
#include "device/DeviceReply.h"
#include "platform/Cp1251.h"

#include <QBuffer>
#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

using fuzz::Check;

void CheckCommandLine(const QByteArray& read) {
    const QByteArray cut = CutTrailingControls(read);
    Check(read.startsWith(cut));
    Check(cut.isEmpty() || uint8_t(cut.back()) >= 0x20);
    const QString line = FromCp1251(cut);
    const CommandLineColumns columns = SplitCommandLine(line);
    Check(columns.Code + columns.Password + columns.Separator + columns.Rest == line);
    Check(columns.Code.size() <= 2 && columns.Password.size() <= 6 && columns.Separator.size() <= 1);

    const std::optional<int> code = CommandCodeOf(columns.Code);
    const CodeParse parse = ParseCommandCodeText(columns.Code);
    if (code) Check(*code >= 0x20 && *code <= 0xFF && parse.Complete && parse.Value == *code);
    Check(parse.Value >= 0 && parse.Value <= 0xFF);

    const ParameterCheck text = CheckParameterText(columns.Password + columns.Separator + columns.Rest);
    if (text.Ok()) {
        Check(text.Bytes.size() <= MaxConsoleTextBytes);
        for (const char byte : text.Bytes)
            Check(uint8_t(byte) >= 0x20);
    } else {
        Check(text.Bytes.isEmpty());
    }
}

void CheckMonitorLines(const QByteArray& bytes) {
    DeviceReply reply;
    const size_t sent = qMin<size_t>(size_t(bytes.size()), sizeof reply.SentFrame - 1);
    std::memcpy(reply.SentFrame, bytes.constData(), sent);
    const int received = bytes.isEmpty() ? 0 : uint8_t(bytes.back()) + 60;
    std::memcpy(reply.RawReceived, bytes.constData(), qMin<size_t>(size_t(bytes.size()), sizeof reply.RawReceived));
    // A length out of the record's bounds must not lead a read past it.
    reply.RawReceivedLength = bytes.size() % 2 ? -received : received;
    Check(SentFrameBytes(reply).size() < qsizetype(sizeof reply.SentFrame));
    Check(ReceivedBytes(reply).size() < qsizetype(sizeof reply.RawReceived));
    Check(ConsoleRequestLine(QStringLiteral("4A"), reply).startsWith(QStringLiteral("PC: (4A)")));
    Check(ConsoleReplyLine(reply).startsWith(QStringLiteral("FP: ")));
    Check(FrameRequestLine(reply).startsWith(QStringLiteral("PC: ")));
    Check(FrameReplyLine(reply).startsWith(QStringLiteral("FP: ")));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer buffer;
    buffer.setData(bytes);
    Check(buffer.open(QIODevice::ReadOnly));
    ScriptLineReader reader(buffer);
    Check(reader.Opened());
    QByteArray whole;
    int reads = 0;
    while (const std::optional<QByteArray> read = reader.ReadLine()) {
        Check(!read->isEmpty() && read->size() <= ScriptLineReader::MaxReadBytes);
        // A read ends at its line feed or at its size, never earlier.
        Check(read->indexOf('\n') < 0 || read->indexOf('\n') == read->size() - 1);
        Check(read->endsWith('\n') || read->size() == ScriptLineReader::MaxReadBytes || buffer.atEnd());
        whole += *read;
        if (++reads <= 64) CheckCommandLine(*read);
    }
    // Nothing lost: the reads give the file back with its CR LF pairs as LF.
    QByteArray expected = bytes;
    expected.replace("\r\n", "\n");
    Check(whole == expected);
    CheckMonitorLines(bytes);
    return 0;
}
