#pragma once

#include "USBPDLayout.h"

#include <QString>
#include <QtGlobal>

// The texts of the "Data Object(s)" column of USB PD rows: one text per
// data object of a data message, and the texts an extended message's data
// bytes add up to. Every number is written printf-style in the C locale;
// `rev3` is the header's specification revision field being 2.
namespace USBPDTexts {

// The kind of a power data object (bits 31-30).
enum PdoKind
{
    FixedPdo = 0,
    BatteryPdo = 1,
    VariablePdo = 2,
    AugmentedPdo = 3,
};
inline int KindOfPdo(quint32 pdo)
{
    return int(pdo >> 30);
}

// A power data object of Source_ or Sink_Capabilities.
QString PdoText(quint32 pdo, bool sinkCapabilities, bool rev3);
// A request; its form follows the PDO its object position (bits 30-28,
// from 1) names among the latest source capabilities. Without such a PDO
// it is read as a fixed or variable request.
QString RequestText(quint32 rdo, const quint32 *sourceCaps, int capCount);
QString BistText(quint32 object, bool rev3);
QString BatteryStatusText(quint32 object); // revision 3.0 only
QString AlertText(quint32 object);         // revision 3.0 only

// What a Vendor_Defined message keeps from object to object.
struct VdmState
{
    bool headerSeen = false;
    int command = 0;     // index into the command texts (raw 0-31 where no SVID rule applies)
    int productType = 0; // from the identity header
    int objectCounter = 0;
    int svidCounter = 0;
};
QString VdmObjectText(VdmState &state, quint32 object, bool rev3);

// What the data objects of one message share; reset with every packet.
struct DataMessageState
{
    bool rev3 = false;
    const quint32 *sourceCaps = nullptr; // the capture's latest Source_Capabilities
    int capCount = 0;
    VdmState vdm;
};
// The text of one data object of data message `code`; every code gets one.
QString DataObjectText(int code, quint32 object, DataMessageState &state);

// The handler's size limit for an extended code: bytes from this index on
// are not looked at. 0 for a code without a handler.
int ExtendedMaxBytes(int code);

// Builds the rows of one extended message from its data bytes, handed in
// order with their index from 0.
class ExtendedText
{
public:
    // `expectedBytes` as the header announces it; 0 means as many as the
    // handler takes.
    void Begin(int code, int expectedBytes);
    // True with the row's text when this byte completes one.
    bool AddByte(quint8 byte, int index, QString *row);
    // At the packet's end: true with a last row for a text left open
    // (marked ";Incomplete"), or "Reserved" for a code without handler.
    bool Finish(QString *row);

private:
    bool Field(quint8 byte, int index, int first, int last);
    void VendorProduct(quint8 byte, int index);
    bool Complete(QString *row);
    void AppendBatteryRef(const char *label, quint8 byte);

    int m_code = -1;      // -1 no message open
    int m_lastIndex = -1; // the last byte that belongs to a text
    quint32 m_value = 0;
    QString m_text;
    bool m_pending = false;       // bytes taken since the last row
    bool m_batteryInput = false;  // Status
    bool m_batteryTarget = false; // Get_Manufacturer_Info
    bool m_labelDone = false;     // Manufacturer_Info's string label
};

} // namespace USBPDTexts
