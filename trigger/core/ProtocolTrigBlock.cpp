/*
 * Assembles a fixed-size trigger block from channel, protocol and object bytes. Encode checks a
 * module's request, finds the kind for its protocol id and hands over to BuildProtocolTrigBlock,
 * which takes every length from the table of kinds. The block starts out all zero, so whatever is
 * not supplied stays 0, except channel bytes, which become 0xFF.
 */
#include "trigger/core/ProtocolTrigBlock.h"

#include "trigger/core/ClauseArea.h"

#include <algorithm>
#include <cstring>

namespace ProtocolTrigBlock {

namespace {
// kind, channel bytes, protocol bytes, bytes per object, body, object room
constexpr KindSizes kKinds[] = {
    {16, 40, 79, 36, 456, 8 * 36}, {17, 40, 75, 33, 428, 8 * 33}, {18, 40, 47, 62, 631, 495},
    {20, 12, 3, 43, 436, 8 * 43},  {21, 18, 7, 55, 536, 8 * 55},  {23, 4, 15, 8, 168, 8 * 8},
};
} // namespace

const KindSizes *Sizes(int kind)
{
    for (const KindSizes &k : kKinds) {
        if (k.kind == kind)
            return &k;
    }
    return nullptr;
}

int KindOfProtocol(int protocolId)
{
    // Id 1340 becomes 340 and so kind 16; 1000 itself is not reduced.
    if (protocolId > 1000)
        protocolId -= 1000;
    switch (protocolId) {
    case 310:
    case 340:
        return 16;
    case 320:
        return 17;
    case 330:
        return 18;
    case 770:
        return 21;
    case 780:
        return 23;
    default:
        return 0;
    }
}

QByteArray Encode(int protocolId, const void *record, int recordLength, int extra)
{
    Q_UNUSED(extra);
    const int kind = KindOfProtocol(protocolId);
    // The length is the only check that the untyped pointer really leads to a Request.
    if (!kind || !record || recordLength != int(sizeof(Request)))
        return QByteArray();
    const Request &r = *static_cast<const Request *>(record);
    // A null pointer turns its count into 0, so a request without objects gets no trigger state.
    return BuildProtocolTrigBlock(kind, r.channels, r.channels ? r.channelCount : 0, r.protocolBytes, r.objects,
                                  r.objects ? r.objectCount : 0, r.highRate);
}

} // namespace ProtocolTrigBlock

QByteArray BuildProtocolTrigBlock(int kind, const quint8 *channels, int channelCount, const quint8 *protocolBytes,
                                  const quint8 *objects, int objectCount, bool highRate)
{
    using namespace ProtocolTrigBlock;
    const KindSizes *k = Sizes(kind);
    if (!k)
        return QByteArray();
    QByteArray block(kHeadSize + k->bodyBytes, '\0');
    auto *out = reinterpret_cast<quint8 *>(block.data());
    for (int i = 0; i < k->channelBytes; ++i) {
        quint8 mapped = 0xFF;
        // 255 is "no channel" here too; mapping it as a number would name a
        // real channel (251).
        if (channels && i < channelCount && channels[i] != 0xFF)
            mapped = MapTrigChannel(channels[i], true, highRate);
        out[kChannelOffset + i] = mapped;
    }
    objectCount = std::max(0, objectCount);
    quint8 area[ClauseArea::kAreaSize] = {};
    if (objectCount > 0) {
        area[ClauseArea::kFirstState] = 1;
        quint8 *state0 = area + ClauseArea::FullState(0);
        // One mask bit per object: three objects give (1 << 3) - 1 = 0x07, and eight or more fill
        // the byte.
        state0[ClauseArea::kMaskA] = quint8(objectCount >= 8 ? 0xFF : (1u << objectCount) - 1);
        ClauseArea::WriteU16(state0 + ClauseArea::kFlagsA, ClauseArea::kTrigger);
        state0[ClauseArea::kLink] = 1;
    }
    ClauseArea::PackClauseProgram(area, out + kProgramOffset, false);
    // The caller must supply the kind's full number of protocol bytes; no length comes with the
    // pointer.
    if (protocolBytes)
        std::memcpy(out + kBodyOffset, protocolBytes, size_t(k->protocolBytes));
    // Only whole entries are copied. Kind 18 has room for 495 / 62 = 7 of them, 434 bytes.
    // Limiting the count before multiplying also keeps a huge count from overflowing.
    const int objectBytes = std::min(objectCount, k->objectRoom / k->objectBytes) * k->objectBytes;
    if (objects && objectBytes > 0)
        std::memcpy(out + kBodyOffset + k->protocolBytes, objects, size_t(objectBytes));
    return block;
}
