#pragma once

#include <QString>
#include <QtGlobal>

// The texts of one UHS-II packet (header to CRC, as captured on a lane):
// the two short texts of its packet-list row and its detail report.
//
// The decoder asks ColumnText as bytes arrive, in stream order, on the
// reader thread; the page asks DetailText for one row at a time on its own
// threads, possibly during a capture. The column texts carry a transfer
// context (direction and data address of the last command) to label the
// DATA packets that follow; DetailText is const and decodes on its own
// stack, so both may run at once without a lock and a detail never changes
// the column texts that come after it.
namespace UHSIIReport {
struct PacketView;
}

class UHSIIReportBuilder
{
public:
    enum ColumnKind
    {
        SummaryColumn = 0, // replaces the lane's event text
        FieldColumn = 2,   // replaces the lane's information text
    };
    // Packets of this many bytes and more get no detail text.
    static constexpr int kDetailLimit = 10240;

    UHSIIReportBuilder();

    // Writes the summary (kind 0) or field (kind 2) text of a packet into
    // `text` and returns its length; any other kind empties the text and
    // returns 0. The decoder asks as the byte at index `count` arrives:
    // `bytes` holds the `count` bytes before it and that byte itself, and
    // nothing beyond index `count` is read (fields not yet there read as
    // zero). A null `bytes` reads as no bytes.
    int ColumnText(int kind, const quint8 *bytes, int count, QString &text);

    // Writes the HTML detail report of a complete packet into `text` and
    // returns its length. `key` is the row's detail key: bits 16-31 lane
    // 0's argument word (bits 16-22 the command index a DATA row belongs
    // to), bits 0-15 lane 1's, non-zero for a two-lane DATA packet. Reads
    // only bytes below `length`; packets of kDetailLimit bytes or more,
    // and a null `bytes`, give an empty text.
    int DetailText(quint32 key, const quint8 *bytes, int length, QString &text) const;

    // Forgets the transfer context (the decoder's capture start).
    void ResetContext();

private:
    // What the column texts carry from one packet to the next.
    struct TransferContext
    {
        int previousType = 0; // TYP of the last packet
        bool valid = false;   // DATA packets have a direction
        int direction = 0;    // 0 read, 1 write
        bool addressValid = false;
        quint32 address = 0; // running data address
        bool fixedAddress = false;
        int dataCount = 0;     // DATA packets since the command
        int lastCommandRw = 0; // native CCMD/DCMD, SD-TRAN DCMD 17/18/24/25
        int dcmdDuplex = 0;    // of the last DCMD
        quint32 dcmdAddress = 0;
        bool dcmdFixedAddress = false;
    };

    QString NativeColumnText(int kind, const UHSIIReport::PacketView &p);
    QString SdTranColumnText(int kind, const UHSIIReport::PacketView &p);
    QString DataColumnText(int kind, bool showAddress);

    TransferContext m_context;
};
