// Arbitrary bytes as a server-settings file under every window's layout: nothing may overrun, a value never
// keeps its line end, and no value is longer than its line's limit.
#include "network/ServerSettingsFile.h"

#include <QByteArrayView>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

using ServerSettingsFile::Line;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Four layouts of line kinds. The same bytes are parsed under each of them.
    static const std::vector<std::vector<Line>> layouts = {
        {Line::FirstCheckBox, Line::Value, Line::Value, Line::Value, Line::Value, Line::Value, Line::Value, Line::Value,
         Line::DnsName, Line::LastCheckBox},
        {Line::FirstCheckBox, Line::Value, Line::Value, Line::DnsName, Line::LastCheckBox},
        {Line::Value, Line::Value, Line::Value, Line::Value, Line::DnsName, Line::LastCheckBox},
        {Line::Value, Line::Value, Line::DnsName, Line::LastCheckBox},
    };
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (const std::vector<Line>& layout : layouts) {
        // The required count steps by 3 up to the layout's length: 0, 3, 6 and 9 for the ten-line
        // layout, 0 and 3 for the four-line one.
        for (int required = 0; required <= static_cast<int>(layout.size()); required += 3) {
            const ServerSettingsFile::Loaded loaded = ServerSettingsFile::Parse(bytes, layout, required);
            // The error text is empty exactly when at least the required number of values was
            // read.
            Check(loaded.Error.isEmpty() == (loaded.Values.size() >= required));
            Check(loaded.Values.size() <= static_cast<qsizetype>(layout.size()));
            for (qsizetype i = 0; i < loaded.Values.size(); ++i) {
                // Value and FirstCheckBox lines hold at most 29 characters, other lines at most
                // 999.
                const qsizetype limit = layout[i] == Line::Value || layout[i] == Line::FirstCheckBox ? 29 : 999;
                Check(loaded.Values[i].size() <= limit);
                Check(!loaded.Values[i].endsWith(u'\n'));
                // The results are discarded. The calls are made only so that both checkbox reads
                // run on every value read.
                ServerSettingsFile::FirstCheckBoxChecked(loaded.Values[i]);
                ServerSettingsFile::LastCheckBoxChecked(loaded.Values[i]);
            }
        }
    }
    return 0;
}
