// Arbitrary bytes as escaped packet data and as a fiscal memory block: decoding stays within its limits and
// never reads past the text.
#include "device/PacketData.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const DecodedPacket packet = DecodePacketEscape(text);
    Check(packet.Bytes.size() <= MaxPacketBytes);
    Check(packet.Bytes.size() <= text.size());

    const int count = size > 0 ? data[0] : 0;
    const HexBlock block = DecodeFlashBlock(text.sliced(size > 0 ? 1 : 0), count);
    Check(block.Bytes.size() <= count);
    Check(block.Complete == (block.Bytes.size() == count));
    Check(FlashWriteField(block.Bytes.left(FlashBlockBytes)).size() == 2 * FlashBlockBytes);
    return 0;
}
