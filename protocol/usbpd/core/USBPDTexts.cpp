/*
 * Turns the payload of USB PD messages into readable text. DataObjectText handles one 32-bit
 * object at a time and picks the decoder by message code; the vendor-defined decoder keeps its
 * place in the caller's state, so the objects of a message must arrive in order and with the same
 * state. Extended messages go through ExtendedText byte by byte: Begin, then AddByte for each
 * byte, then Finish for whatever is left over. Both paths depend on the specification revision or
 * on a byte limit per message type.
 */
#include "USBPDTexts.h"

namespace USBPDTexts {
namespace {

// These tables are indexed directly by bit fields, so they need an entry for every value the field
// can hold: four for two bits, eight for three, sixteen for four. The "Reserved" fillers keep such
// an index inside the table. The BIST mode and VDM command tables are shorter than their fields,
// and their readers limit the index first.
const char *const UsbPdFastSwapTexts[] = {"Fast Swap not supported", "Default USB Power", "1.5A @ 5V",
                                          "3.0A @ 5V"};
const char *const UsbPdBistModeTexts[] = {
    "BIST Receiver Mode",  "BIST Transmit Mode",  "Returned BIST Counters",
    "BIST Carrier Mode 0", "BIST Carrier Mode 1", "BIST Carrier Mode 2",
    "BIST Carrier Mode 3", "BIST Eye Pattern",    "BIST Test Data"};
const char *const UsbPdBatteryStateTexts[] = {"Battery is Charging", "Battery is Discharging",
                                              "Battery is Idle", "Reserved"};
// Each mask is a bit of the alert type after AlertText has shifted it down from the object's top
// byte.
struct AlertRow
{
    quint32 mask;
    const char *text;
};
const AlertRow UsbPdAlertTexts[] = {{0x02, "Battery Status Change;"},
                                    {0x04, "OCP event;"},
                                    {0x08, "OTP event;"},
                                    {0x10, "Operating Condition Change;"},
                                    {0x20, "Source Input Change Event;"},
                                    {0x40, "OVP event"}};
const char *const UsbPdVdmCommandTypeTexts[] = {"Initiator", "Responder ACK", "Responder NAK",
                                                "Responder BUSY"};
// The command field has five bits, so VdmObjectText folds or checks the value before it indexes
// these eight texts.
const char *const UsbPdVdmCommandTexts[] = {
    "Reserved",   "Discover Identity", "Discover SVIDs", "Discover Modes",
    "Enter Mode", "Exit Mode",         "Attention",      "SVID Specific Commands"};
const char *const UsbPdProductTypeTexts[] = {"Undefined",     "Hub",          "Peripheral",
                                             "Passive Cable", "Active Cable", "Alternate Mode Adapter (AMA)",
                                             "Reserved",      "Reserved"};
const char *const UsbPdDfpProductTypeTexts[] = {"Undefined", "PDUSB Hub", "PDUSB Host", "Power Brick",
                                                "AMC",       "Reserved",  "Reserved",   "Reserved"};
const char *const UsbPdPlugTypeTexts[] = {"Type C to Type A", "Type C to Type B", "Type C to Type C",
                                          "Reserved"};
const char *const UsbPdPlugKindTexts[] = {"Type C to Plug", "Type C to Receptacle"};
const char *const UsbPdCableLatencyTexts[] = {
    "Reserved",           "<10ns (~1m)",        "10ns to 20ns (~2m)", "20ns to 30ns (~3m)",
    "30ns to 40ns (~4m)", "40ns to 50ns (~5m)", "50ns to 60ns (~6m)", "60ns to 70ns (~7m)",
    "1000ns (~100m)",     "2000ns (~200m)",     "3000ns (~300m)",     "Reserved",
    "Reserved",           "Reserved",           "Reserved",           "Reserved"};
const char *const UsbPdCableTerminationTexts[] = {
    "Both ends Passive, VCONN not required", "Both ends Passive, VCONN required",
    "One end Active, one end passive, VCONN required", "Both ends Active, VCONN required"};
const char *const UsbPdFixedConfigurableTexts[] = {"Fixed", "Configurable"};
const char *const UsbPdCableCurrentTexts[] = {"1.5A", "3A", "5A", "Reserved"};
const char *const UsbPdNoYesTexts[] = {"No", "Yes"};
const char *const UsbPdSuperSpeedTexts[] = {"USB2.0 only", "USB3.1 Gen1", "USB3.1 Gen1 and Gen2",
                                            "Reserved",    "Reserved",    "Reserved",
                                            "Reserved",    "Reserved"};
const char *const UsbPdVconnPowerTexts[] = {"1 W", "1.5 W", "2 W", "3 W", "4 W", "5 W", "6 W", "Reserved"};
const char *const UsbPdMaxVbusTexts[] = {"20V", "30V", "40V", "50V"};
const char *const UsbPdVdoVersionTexts[] = {"1.0", "Reserved", "Reserved", "Reserved"};
const char *const UsbPdIocTexts[] = {"25% IoC", "90% IoC"};
const char *const UsbPdLoadStepTexts[] = {"150mA/us Load Step", "", "", ""};

// The codes are those of USBPDLayout::MessageCode. A limit of 23 for code 81 means that byte
// indexes 0 to 22 are taken, and index 22 is where AddByte completes that row.
struct ExtendedLimit
{
    int code;
    int maxBytes;
};
// {80 + type, the bytes its handler takes}.
const ExtendedLimit UsbPdExtendedLimits[] = {{81, 23}, {82, 3},   {83, 1},   {84, 1},   {85, 9},  {86, 2},
                                             {87, 26}, {88, 260}, {89, 260}, {90, 260}, {91, 260}};

// Takes `width` bits starting at bit `low`. For 0x0001912C, low 10 and width 10 give 100. The
// width must stay below 32, since shifting a 32-bit value by 32 is undefined.
inline quint32 PdBits(quint32 v, int low, int width)
{
    return (v >> low) & ((1u << width) - 1u);
}

QString PdCableVdoText(quint32 o, bool rev3)
{
    // The VBUS current is a two-bit field (bits 6-5): reading bit 5 alone
    // shows a 5 A cable as 1.5A.
    const char *plug = UsbPdPlugTypeTexts[PdBits(o, 18, 2)];
    const char *kind = UsbPdPlugKindTexts[PdBits(o, 17, 1)];
    const char *latency = UsbPdCableLatencyTexts[PdBits(o, 13, 4)];
    const char *termination = UsbPdCableTerminationTexts[PdBits(o, 11, 2)];
    const char *current = UsbPdCableCurrentTexts[PdBits(o, 5, 2)];
    const char *thru = UsbPdNoYesTexts[PdBits(o, 4, 1)];
    const char *speed = UsbPdSuperSpeedTexts[PdBits(o, 0, 3)];
    // Bits 10 to 7 change meaning with the revision: 3.0 takes bits 10-9 as the maximum VBUS
    // voltage, while the older layout has four separate fixed/configurable flags there. The
    // remaining fields are shared.
    if (rev3)
        return QString::asprintf(
            "%s;%s;Cable Latency(%s);Cable Termination Type(%s);Maximum VBUS Voltage(%s);"
            "VBus Current Handling Capability(%s);%s VBus thru cable;"
            "USB Superspeed Signaling Support(%s)",
            plug, kind, latency, termination, UsbPdMaxVbusTexts[PdBits(o, 9, 2)], current, thru, speed);
    return QString::asprintf("%s;%s;Cable Latency(%s);Cable Termination Type(%s);"
                             "SSTX1(%s)/SSTX2(%s)/SSRX1(%s)/SSRX2(%s)Support;"
                             "VBus Current Handling Capability(%s);%s VBus thru cable;"
                             "USB Superspeed Signaling Support(%s)",
                             plug, kind, latency, termination, UsbPdFixedConfigurableTexts[PdBits(o, 10, 1)],
                             UsbPdFixedConfigurableTexts[PdBits(o, 9, 1)],
                             UsbPdFixedConfigurableTexts[PdBits(o, 8, 1)],
                             UsbPdFixedConfigurableTexts[PdBits(o, 7, 1)], current, thru, speed);
}

// The low byte reads the same in both revisions and forms the tail; only the text in front of it
// differs.
QString PdAmaVdoText(quint32 o, bool rev3)
{
    const QString tail = QString::asprintf(
        "Vconn Power(%s);Vconn Required(%s);VBus Required(%s);USB Superspeed Signaling Support(%s)",
        UsbPdVconnPowerTexts[PdBits(o, 5, 3)], UsbPdNoYesTexts[PdBits(o, 4, 1)],
        UsbPdNoYesTexts[PdBits(o, 3, 1)], UsbPdSuperSpeedTexts[PdBits(o, 0, 3)]);
    if (rev3)
        return QString::asprintf("VDO Version(%s);", UsbPdVdoVersionTexts[0]) + tail;
    return QString::asprintf(
               "SSTX1(%s)/SSTX2(%s)/SSRX1(%s)/SSRX2(%s)Support;",
               UsbPdFixedConfigurableTexts[PdBits(o, 11, 1)], UsbPdFixedConfigurableTexts[PdBits(o, 10, 1)],
               UsbPdFixedConfigurableTexts[PdBits(o, 9, 1)], UsbPdFixedConfigurableTexts[PdBits(o, 8, 1)]) +
           tail;
}

// objectCounter tells which object after the VDM header this is. Objects 0 to 2 have a fixed
// meaning; from object 3 on, the layout depends on the product type found in object 0.
QString PdIdentityText(VdmState &state, quint32 o, bool rev3)
{
    switch (state.objectCounter) {
    case 0:
        // Kept in the state because later calls need it: type 3 or 4 sends object 3 to the cable
        // decoder, type 5 to the AMA decoder.
        state.productType = int(PdBits(o, 27, 3));
        if (rev3)
            return QString::asprintf("Product Type(%s); DFP Product Type(%s); USB Vendor ID(%X).",
                                     UsbPdProductTypeTexts[state.productType],
                                     UsbPdDfpProductTypeTexts[PdBits(o, 23, 3)], unsigned(PdBits(o, 0, 16)));
        return QString::asprintf("Product Type(%s); USB Vendor ID(%X).",
                                 UsbPdProductTypeTexts[state.productType], unsigned(PdBits(o, 0, 16)));
    case 1:
        return QString::asprintf("XID(%X)", unsigned(o));
    case 2:
        return QString::asprintf("USB Product ID(%X); bcdDevice(%X).", unsigned(PdBits(o, 16, 16)),
                                 unsigned(PdBits(o, 0, 16)));
    default:
        break;
    }
    switch (state.productType) {
    case 3:
    case 4:
        return PdCableVdoText(o, rev3);
    case 5:
        return PdAmaVdoText(o, rev3);
    default:
        return QString::asprintf("VDO(%X)", unsigned(o));
    }
}

// A battery reference byte: one index over the fixed (0-3) and the
// hot-swappable (4-7) batteries.
QString PdBatteryRefText(quint8 ref)
{
    // Reference 2 reads "Fixed Battery(2)", while 5 reads "Hot Swappable Battery(1)" because the
    // second group is numbered from 0 again.
    if (ref < 4)
        return QString::asprintf("Fixed Battery(%d)", ref);
    if (ref < 8)
        return QString::asprintf("Hot Swappable Battery(%d)", ref - 4);
    return QString::asprintf("Reserved(%d)", ref);
}

// The values 0 and 0xFFFF are markers and must be tested before scaling. Others count tenths of a
// watt-hour: 500 gives "50.0 WH".
QString PdCapacityText(quint32 value, const char *unknown)
{
    if (value == 0)
        return QStringLiteral("Battery not present");
    if (value == 0xFFFF)
        return QString::fromLatin1(unknown);
    return QString::asprintf("%.1f WH", value * 0.1);
}

} // namespace

// Scales the raw fields into volts, amperes and watts according to the supply kind. The fixed
// supply 0x0001912C has 100 in bits 19-10 and 300 in bits 9-0, which gives 100 * 0.05 = 5.00 V and
// 300 * 0.01 = 3.00 A.
QString PdoText(quint32 pdo, bool sinkCapabilities, bool rev3)
{
    switch (KindOfPdo(pdo)) {
    case FixedPdo:
        // The fast swap field in bits 24-23 is read just for a sink's object under revision 3.0;
        // otherwise those bits are left out of the text.
        if (sinkCapabilities && rev3)
            return QString::asprintf("Fixed supply;%s;Voltage(%.2f V);Maximum Current(%.2f A)",
                                     UsbPdFastSwapTexts[PdBits(pdo, 23, 2)], PdBits(pdo, 10, 10) * 0.05,
                                     PdBits(pdo, 0, 10) * 0.01);
        return QString::asprintf("Fixed supply;Voltage(%.2f V);Maximum Current(%.2f A)",
                                 PdBits(pdo, 10, 10) * 0.05, PdBits(pdo, 0, 10) * 0.01);
    // The voltage fields match those of a variable supply, but the low ten bits are power in steps
    // of 0.25 W, not current in steps of 0.01 A.
    case BatteryPdo:
        return QString::asprintf(
            "Battery;Maximum Voltage(%.2f V);Minimum Voltage(%.2f V);Maximum Allowable Power(%.2f W)",
            PdBits(pdo, 20, 10) * 0.05, PdBits(pdo, 10, 10) * 0.05, PdBits(pdo, 0, 10) * 0.25);
    case VariablePdo:
        return QString::asprintf("Variable Supply (non-Battery);Maximum Voltage(%.2f V);Minimum Voltage(%.2f "
                                 "V);Maximum Current(%.2f A)",
                                 PdBits(pdo, 20, 10) * 0.05, PdBits(pdo, 10, 10) * 0.05,
                                 PdBits(pdo, 0, 10) * 0.01);
    // For the augmented kind, bits 29-28 select the subtype. Zero is the programmable supply, with
    // 0.1 V and 0.05 A steps, so a voltage field of 110 is 11.00 V; other subtypes are printed as
    // raw hex.
    default:
        if (PdBits(pdo, 28, 2) == 0)
            return QString::asprintf(
                "Programmable Power Supply;Maximum Voltage(%.2f V);Minimum Voltage(%.2f V);"
                "Maximum Current(%.2f A)",
                PdBits(pdo, 17, 8) * 0.1, PdBits(pdo, 8, 8) * 0.1, PdBits(pdo, 0, 7) * 0.05);
        return QString::asprintf("APDO(%08X)", unsigned(pdo));
    }
}

// A request does not say which layout it uses. That follows from the source capability it points
// to, so the caller supplies the list the request answers.
QString RequestText(quint32 rdo, const quint32 *sourceCaps, int capCount)
{
    // Positions count from 1: position 2 refers to sourceCaps[1].
    const int position = int(PdBits(rdo, 28, 3));
    // With no list, position 0 or a position beyond the list, the request is read as fixed, and
    // nothing outside the array is touched.
    const int kind =
        sourceCaps && position >= 1 && position <= capCount ? KindOfPdo(sourceCaps[position - 1]) : FixedPdo;
    if (kind == BatteryPdo)
        return QString::asprintf("Battery Request;GiveBackFlag(%d);Operating Power(%.2f W);Maximum/Minimum "
                                 "Operating Power(%.2f W)",
                                 int(PdBits(rdo, 27, 1)), PdBits(rdo, 10, 10) * 0.25,
                                 PdBits(rdo, 0, 10) * 0.25);
    // The programmable layout has its own field widths and steps: a voltage field of 450 gives 450
    // * 0.02 = 9.00 V.
    if (kind == AugmentedPdo)
        return QString::asprintf("Programmable Request;Output Voltage(%.2f V);Operating Current(%.2f A)",
                                 PdBits(rdo, 9, 11) * 0.02, PdBits(rdo, 0, 7) * 0.05);
    return QString::asprintf("Fixed and Variable Request;GiveBackFlag(%d);Operating Current(%.2f "
                             "A);Maximum/Minimum Operating Current(%.2f A)",
                             int(PdBits(rdo, 27, 1)), PdBits(rdo, 10, 10) * 0.01, PdBits(rdo, 0, 10) * 0.01);
}

QString BistText(quint32 object, bool rev3)
{
    const int mode = int(PdBits(object, 28, 4));
    // Under revision 3.0 modes 5 and 8 have a text and the other modes read "Reserved"; the table
    // serves the older revision.
    if (rev3) {
        if (mode == 5)
            return QStringLiteral("BIST Carrier Mode");
        if (mode == 8)
            return QStringLiteral("BIST Test Data");
        return QStringLiteral("Reserved");
    }
    // Mode 2 is handled ahead of the plain lookup because its low 16 bits carry a counter that is
    // printed with the name.
    if (mode == 2)
        return QString::asprintf("%s:%d", UsbPdBistModeTexts[2], int(PdBits(object, 0, 16)));
    // The field can reach 15 but the table ends at 8.
    if (mode <= 8)
        return QString::fromLatin1(UsbPdBistModeTexts[mode]);
    return QStringLiteral("Reserved");
}

QString BatteryStatusText(quint32 object)
{
    const quint32 soc = PdBits(object, 16, 16);
    // The charge counts tenths of a watt-hour, so 505 reads 50.5. Five significant digits are
    // enough for the largest real value, 65534, which reads 6553.4.
    const QString capacity = soc == 0xFFFF ? QStringLiteral("unknown") : QString::asprintf("%.5g", soc * 0.1);
    QString info;
    // The invalid-reference bit is tested before the present bit, so it wins when both are set.
    // The charging state in bits 11-10 is used only for a battery that is present.
    if (object & (1u << 8))
        info = QStringLiteral("Invalid Battery reference");
    else if (object & (1u << 9))
        info = QString::fromLatin1(UsbPdBatteryStateTexts[PdBits(object, 10, 2)]);
    else
        info = QStringLiteral("Battery not present");
    return QStringLiteral("Battery's SOC(") + capacity + QStringLiteral(" WH);Battery Info(") + info +
           QLatin1Char(')');
}

QString AlertText(quint32 object)
{
    const quint32 type = PdBits(object, 24, 8);
    QString text;
    // Several events can be set at once, and their texts are joined in table order. A type byte of
    // 0x06 gives "Battery Status Change;OCP event;"; a bit without a row adds nothing, so the
    // result may be empty.
    for (const auto &row : UsbPdAlertTexts)
        if (type & row.mask)
            text += QString::fromLatin1(row.text);
    return text;
}

// The first call for a message takes the object as the VDM header and remembers its command; later
// calls read their objects by that command. The state must therefore be fresh at the start of each
// message.
QString VdmObjectText(VdmState &state, quint32 object, bool rev3)
{
    if (!state.headerSeen) {
        state.headerSeen = true;
        state.command = int(PdBits(object, 0, 5));
        const unsigned svid = PdBits(object, 16, 16);
        // Bit 15 marks a structured header. Without it the command type is not decoded, and just
        // the vendor id is shown.
        if (!(object & (1u << 15)))
            return QString::asprintf("Vendor ID(%X);Unstructured VDM", svid);
        const char *type = UsbPdVdmCommandTypeTexts[PdBits(object, 6, 2)];
        if (svid == 0xFF00)
            return QString::asprintf("PD SID;Structured VDM;Command Type(%s)", type);
        if (svid == 0)
            return QString::asprintf("VID Unassigned;Structured VDM;Command Type(%s)", type);
        // Folds the five-bit command onto the eight texts: 16 to 31 become 7, "SVID Specific
        // Commands", and 7 to 15 become 0, "Reserved". Command 18 thus ends as 7 and command 9 as
        // 0. The 16-and-up test must come first, or those values would be caught by the second
        // one.
        if (state.command >= 16)
            state.command = 7;
        else if (state.command >= 7)
            state.command = 0;
        return QString::asprintf("Standard/Vendor ID(%X);Structured VDM;Command Type(%s);Command(%s)", svid,
                                 type, UsbPdVdmCommandTexts[state.command]);
    }
    QString text;
    switch (state.command) {
    case 1:
        // The text is made before the counter moves, because PdIdentityText numbers its objects
        // from 0.
        text = PdIdentityText(state, object, rev3);
        ++state.objectCounter;
        return text;
    case 2:
        ++state.svidCounter;
        ++state.objectCounter;
        return QString::asprintf("VDO %d(SVID%d:%X;SVID%d:%X)", state.objectCounter, state.svidCounter,
                                 unsigned(PdBits(object, 16, 16)), state.svidCounter,
                                 unsigned(PdBits(object, 0, 16)));
    case 3:
        // Raised before printing, so the first object reads "Mode 1".
        ++state.objectCounter;
        return QString::asprintf("Mode %d(%X)", state.objectCounter, unsigned(object));
    default:
        ++state.objectCounter;
        // Headers with id 0xFF00 or 0 return before the command is folded, so it can still be as
        // high as 31 here and is checked before the lookup.
        return QString::asprintf("%s Data(%X)",
                                 state.command < 8 ? UsbPdVdmCommandTexts[state.command] : "Reserved",
                                 unsigned(object));
    }
}

// The code is the data group base plus the message type. Types without a decoder, and those that
// exist only from revision 3.0 on, end at the shared "Reserved" below.
QString DataObjectText(int code, quint32 object, DataMessageState &state)
{
    switch (code) {
    case USBPDLayout::SourceCapabilitiesCode:
    case USBPDLayout::SinkCapabilitiesCode:
        return PdoText(object, code == USBPDLayout::SinkCapabilitiesCode, state.rev3);
    case USBPDLayout::RequestCode:
        return RequestText(object, state.sourceCaps, state.capCount);
    case USBPDLayout::BistCode:
        return BistText(object, state.rev3);
    case USBPDLayout::BatteryStatusCode:
        // Under an older revision the break leads to "Reserved" instead of decoding a layout that
        // revision does not have.
        if (state.rev3)
            return BatteryStatusText(object);
        break;
    case USBPDLayout::AlertCode:
        if (state.rev3)
            return AlertText(object);
        break;
    case USBPDLayout::VendorDefinedCode:
        return VdmObjectText(state.vdm, object, state.rev3);
    default:
        break;
    }
    return QStringLiteral("Reserved");
}

// Returns 0 for a code without a decoder. Begin and Finish both depend on that: the first then
// accepts no bytes, the second writes a "Reserved" row.
int ExtendedMaxBytes(int code)
{
    for (const auto &row : UsbPdExtendedLimits)
        if (row.code == code)
            return row.maxBytes;
    return 0;
}

// Must run before the bytes of each message, since AddByte and Finish work on the code, limit and
// flags set here.
void ExtendedText::Begin(int code, int expectedBytes)
{
    m_code = code;
    const int maxBytes = ExtendedMaxBytes(code);
    // The shorter of the announced length and the type's limit counts. Code 81 with 10 announced
    // bytes gives a last index of 9; with 0 or less, meaning no usable length, it gives 22. An
    // unknown code gives -1, which turns away every byte.
    const int taken = expectedBytes > 0 ? qMin(expectedBytes, maxBytes) : maxBytes;
    m_lastIndex = taken - 1;
    m_value = 0;
    m_text.clear();
    m_pending = false;
    // These flags carry a finding from one byte to a later one in the same message. Left set, they
    // would change the text of the next message.
    m_batteryInput = false;
    m_batteryTarget = false;
    m_labelDone = false;
}

// Collects a little-endian number over several calls and returns true on its last byte, when
// m_value is complete. Bytes 0x34 and 0x12 at indexes 0 and 1 give 0x1234. The bytes must come in
// index order.
bool ExtendedText::Field(quint8 byte, int index, int first, int last)
{
    // An index outside the range leaves m_value alone, which lets callers chain several Field
    // tests for one byte.
    if (index < first || index > last)
        return false;
    if (index == first)
        m_value = 0;
    m_value |= quint32(byte) << (8 * (index - first));
    return index == last;
}

void ExtendedText::VendorProduct(quint8 byte, int index)
{
    // Bytes 0-3 of several messages: the vendor and product ids.
    if (Field(byte, index, 0, 1))
        m_text += QString::asprintf("VID = %X;", m_value);
    else if (Field(byte, index, 2, 3))
        m_text += QString::asprintf("PID = %X;", m_value);
}

// Hands over the gathered text and empties it for the next row. It returns true so that callers
// can pass the result straight on as "a row is ready".
bool ExtendedText::Complete(QString *row)
{
    *row = m_text;
    m_text.clear();
    m_pending = false;
    return true;
}

void ExtendedText::AppendBatteryRef(const char *label, quint8 byte)
{
    m_text += QLatin1String(label) + PdBatteryRefText(byte);
}

// Adds one byte's text and returns true when that byte finishes a row; otherwise *row is not
// written. The caller passes consecutive indexes counted from 0, as the multi-byte fields rely on
// it.
bool ExtendedText::AddByte(quint8 byte, int index, QString *row)
{
    if (index < 0 || index > m_lastIndex)
        return false;
    // Set even for bytes that add no text, such as 11 to 21 of Source_Capabilities_Extended, so
    // that Finish still reports a message that stops there.
    m_pending = true;
    switch (m_code) {
    case USBPDLayout::SourceCapabilitiesExtendedCode:
        if (index < 4)
            VendorProduct(byte, index);
        else if (Field(byte, index, 4, 7))
            m_text += QString::asprintf("XID = %X;", m_value);
        else if (index == 8)
            m_text += QString::asprintf("FW Ver. = %X;", byte);
        else if (index == 9)
            m_text += QString::asprintf("HW Ver. = %X;", byte);
        else if (index == 10)
            m_text += QString::asprintf("Voltage Regulation = %s;%s;", UsbPdIocTexts[PdBits(byte, 2, 1)],
                                        UsbPdLoadStepTexts[PdBits(byte, 0, 2)]);
        else if (index == 22) {
            // Byte 22 is the last one, so the row ends here. A message announced with fewer bytes
            // does not get this far and is closed by Finish.
            m_text += QString::asprintf("Batteries = %d Hot Swappable Batteries;%d Fixed Batteries",
                                        int(PdBits(byte, 4, 4)), int(PdBits(byte, 0, 4)));
            return Complete(row);
        }
        return false;
    case USBPDLayout::StatusCode:
        // Values 0 and 1 are special cases; from 2 on the byte is the temperature itself, so 45
        // reads 45 degrees.
        if (index == 0) {
            if (byte == 0)
                m_text += QStringLiteral("Internal Temp = Feature not supported;");
            else if (byte == 1)
                m_text += QStringLiteral("Internal Temp = < 2 degree C;");
            else
                m_text += QString::asprintf("Internal Temp = %d degree C;", byte);
        } else if (index == 1) {
            m_text += QStringLiteral("Present Input =");
            if (byte & 0x02)
                m_text += (byte & 0x04) ? QStringLiteral("External Power; AC;")
                                        : QStringLiteral("External Power; DC;");
            if (byte & 0x08) {
                m_text += QStringLiteral("Internal Power from Battery;");
                // Remembered for byte 2, whose battery numbers have a meaning only when a battery
                // supplies power.
                m_batteryInput = true;
            }
            if (byte & 0x10)
                m_text += QStringLiteral("Internal Power from non-Battery;");
        } else if (index == 2) {
            if (m_batteryInput)
                m_text +=
                    QString::asprintf("Present Battery Input = Hot Swappable Battery (%d);Fixed Battery (%d)",
                                      int(PdBits(byte, 4, 4)), int(PdBits(byte, 0, 4)));
            else
                m_text += QStringLiteral("Present Battery Input = Reserved");
            return Complete(row);
        }
        return false;
    case USBPDLayout::GetBatteryCapCode:
        // The message is a single byte, so its row is complete at once.
        AppendBatteryRef("Battery Cap Ref = ", byte);
        return Complete(row);
    case USBPDLayout::GetBatteryStatusCode:
        AppendBatteryRef("Battery Status Ref = ", byte);
        return Complete(row);
    case USBPDLayout::BatteryCapabilitiesCode:
        if (index < 4)
            VendorProduct(byte, index);
        else if (Field(byte, index, 4, 5))
            m_text += QStringLiteral("Battery Design Capacity = ") +
                      PdCapacityText(m_value, "design capacity unknown") + QLatin1Char(';');
        else if (Field(byte, index, 6, 7))
            m_text += QStringLiteral("Battery Last Full Charge Capacity = ") +
                      PdCapacityText(m_value, "last full charge capacity unknown") + QLatin1Char(';');
        else if (index == 8) {
            m_text += QStringLiteral("Battery Type =");
            if (byte & 0x01)
                m_text += QStringLiteral("Invalid Battery reference");
            if (byte & 0x02)
                m_text += QStringLiteral("Hot Swappable Battery when set");
            return Complete(row);
        }
        return false;
    case USBPDLayout::GetManufacturerInfoCode:
        if (index == 0) {
            m_text += QStringLiteral("Manufacturer Info Target =");
            if (byte == 0)
                m_text += QStringLiteral("Port/Cable Plug;");
            else if (byte == 1) {
                m_text += QStringLiteral("Battery;");
                // Byte 1 is a battery reference only for this target; for the others it is shown
                // as reserved.
                m_batteryTarget = true;
            }
            return false;
        }
        if (m_batteryTarget)
            AppendBatteryRef("Manufacturer Info Ref = ", byte);
        else
            m_text += QStringLiteral("Manufacturer Info Ref = Reserved");
        return Complete(row);
    case USBPDLayout::ManufacturerInfoCode:
        if (index < 4)
            VendorProduct(byte, index);
        else {
            // The label belongs once in front of the first character, although this branch runs
            // for each byte from index 4 on.
            if (!m_labelDone) {
                m_text += QStringLiteral("Manufacturer String =");
                m_labelDone = true;
            }
            // The byte is taken as a Latin-1 character; one that cannot be printed becomes a dot,
            // so control characters do not reach the row.
            const QChar c = QChar(ushort(byte));
            m_text += c.isPrint() ? c : QChar('.');
        }
        if (index == m_lastIndex) {
            // A message that ends within the ids has not passed the branch above, so the label is
            // added here with an empty string behind it.
            if (!m_labelDone)
                m_text += QStringLiteral("Manufacturer String =");
            return Complete(row);
        }
        return false;
    case USBPDLayout::SecurityRequestCode:
    case USBPDLayout::SecurityResponseCode:
    case USBPDLayout::FirmwareUpdateRequestCode:
    case USBPDLayout::FirmwareUpdateResponseCode: {
        // The order follows the four consecutive codes 88 to 91: code 89 minus 88 selects
        // "SRPDB:".
        static const char *const labels[] = {"SRQDB:", "SRPDB:", "FRQDB:", "FRPDB:"};
        // Complete empties the text, so each further row of a long message gets its label again.
        if (m_text.isEmpty())
            m_text = QLatin1String(labels[m_code - USBPDLayout::SecurityRequestCode]);
        m_text += QString::asprintf("%x ", byte);
        // Each row holds its own group of bytes: 0-20, 21-40, 41-60 ...
        if ((index > 0 && index % 20 == 0) || index == m_lastIndex)
            return Complete(row);
        return false;
    }
    default:
        return false;
    }
}

// Closes the message after its last byte and returns true if one more row is due: "Reserved" for
// an unknown type, or the partial text of a message that stopped early.
bool ExtendedText::Finish(QString *row)
{
    const int code = m_code;
    // Cleared first, so a second call without a new Begin returns false and does not repeat the
    // row.
    m_code = -1;
    if (code < 0)
        return false;
    if (ExtendedMaxBytes(code) == 0) {
        *row = QStringLiteral("Reserved");
        return true;
    }
    // Either no byte arrived or the last one already completed a row, so nothing is left to show.
    if (!m_pending)
        return false;
    // Separates the mark from the partial text. Source_Capabilities_Extended cut after byte 9 with
    // value 1 ends in "HW Ver. = 1;Incomplete".
    if (!m_text.isEmpty() && !m_text.endsWith(QLatin1Char(';')))
        m_text += QLatin1Char(';');
    m_text += QStringLiteral("Incomplete");
    return Complete(row);
}

} // namespace USBPDTexts
