#pragma once

#include <QByteArray>
#include <QtGlobal>

// The single-state trigger blocks that protocol configuration blocks embed
// (storage, eSPI and SVID modules): the 48-byte head with the mapped channel
// bytes, a one-state program that fires on any of the given objects, then
// the protocol bytes and the object entries. Sizes are fixed per kind.
namespace ProtocolTrigBlock {

struct KindSizes
{
    int kind;
    int channelBytes;
    int protocolBytes;
    int objectBytes;
    int bodyBytes; // after the 48-byte head
    int objectRoom; // bytes of the body left for objects
};

constexpr int kHeadSize = 48;
constexpr int kChannelOffset = 8;
constexpr int kProgramOffset = 48;
constexpr int kBodyOffset = 137;

// The kind's sizes, or null for a kind outside the table.
const KindSizes *Sizes(int kind);
// The kind a protocol module's embedded trigger has (310/340 SD 3.0 and
// eMMC 16, 320 NAND 17, 330 UHS-II 18, 770 eSPI 21, 780 SVID 23; the +1000
// ids alike); 0 for modules without one.
int KindOfProtocol(int protocolId);

// What a module hands the framework's encoder hook as its "record".
struct Request
{
    const quint8 *channels = nullptr;
    int channelCount = 0;
    const quint8 *protocolBytes = nullptr; // the kind's count of them, or null (zeros)
    const quint8 *objects = nullptr;       // objectCount packed entries
    int objectCount = 0;
    bool highRate = false;
};

// The encoder the protocol framework's trigger-block holder calls: the
// record is a Request of recordLength sizeof(Request); extra is unused.
// Empty for a protocol without a kind or a malformed request.
QByteArray Encode(int protocolId, const void *record, int recordLength, int extra);

} // namespace ProtocolTrigBlock

// Builds the block; empty (no block) for a kind outside the table. A channel
// byte 255 stays 255 (no channel); objects beyond the body's room are not
// copied.
QByteArray BuildProtocolTrigBlock(int kind, const quint8 *channels, int channelCount, const quint8 *protocolBytes,
                                  const quint8 *objects, int objectCount, bool highRate);
