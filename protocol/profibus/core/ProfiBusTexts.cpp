/*
 * Supplies the fixed texts that telegram rows and statistics show. Labels are looked up in a table
 * filled during static initialisation, function codes and error codes in small arrays, and the row
 * information texts are statics built on first use. Most results are references to strings that
 * are never changed afterwards, so a caller may keep a pointer to one while it prepares its rows;
 * the address text and the kind name are returned by value.
 */
#include "protocol/profibus/core/ProfiBusTexts.h"

#include "protocol/profibus/core/ProfiBusLayout.h"

#include <array>
#include <cstring>
#include <vector>

using namespace ProfiBusLayout;

namespace ProfiBusTexts {

namespace {
// The order has to follow the Label enum, since the label is the index. The null entry belongs to
// PlainLabel and selects the form without a name.
const char *const kLabelNames[LabelCount] = {"SD1", "SD2", "SD3", "SD4", "SC",  "DA",  "SA",
                                             "FC",  "DSAP", "SSAP", "DU", "FCS", "ED", nullptr};

// Every label of every byte, built before the first capture.
const std::vector<QString> kLabels = [] {
    // Label and byte form one index, label * 256 + byte: DaLabel is 5, so byte 02 lies at 5 * 256
    // + 2 = 1282 and reads "DA (02)". Static initialisers in other source files must not ask for a
    // label, as this table may not be filled by then.
    std::vector<QString> all;
    all.reserve(size_t(LabelCount) * 256);
    for (int label = 0; label < LabelCount; ++label) {
        for (int b = 0; b < 256; ++b) {
            const char *name = kLabelNames[label];
            all.push_back(name ? QString::asprintf("%s (%02X)", name, b) : QString::asprintf("%02X", b));
        }
    }
    return all;
}();

// Functions that return a reference need a lasting object for their "no text" answer.
const QString kEmpty;

// The request list (frame-type bit set) and the response list, by the FC
// byte's low four bits; an empty entry is a code the list does not hold.
const std::array<QString, 16> kRequests = {
    QString(),
    QString(),
    QString(),
    QString(),
    QStringLiteral("SDN low (Send Data with No acknowledge)"),
    QString(),
    QStringLiteral("SDN high (Send Data with No acknowledge)"),
    QStringLiteral("Reserved/Request Diagnostic Data"),
    QString(),
    QStringLiteral("Request FDL Status With Reply"),
    QString(),
    QString(),
    QStringLiteral("SRD low (Send and Request Data with acknowledge)"),
    QStringLiteral("SRD high (Send and Request Data with acknowledge)"),
    QStringLiteral("Request ID With Reply"),
    QStringLiteral("Request LSAP Status With Reply"),
};
const std::array<QString, 16> kResponses = {
    QStringLiteral("ACK Positive"),
    QStringLiteral("ACK Negative (FDL/FMA1/2 user error UE, interface error)"),
    QStringLiteral("ACK Negative (No resource/memory space for Send Data (RR)"),
    QStringLiteral("ACK Negative (No service activated (RS), SAP not activated)"),
    QString(),
    QString(),
    QString(),
    QString(),
    QStringLiteral("Response FDL/FMA1/2 Data low and Send Data OK)"),
    QStringLiteral("ACK Negative (No response FDL/FMA1/2 Data & Send Data OK)"),
    QStringLiteral("Response FDL Data High and Send Data OK"),
    QString(),
    QStringLiteral("Response FDL Data Low, No resource for Send Data"),
    QStringLiteral("Response FDL Data High Resource For Send Data"),
    QString(),
    QString(),
};

// Indexed by ErrorCode, with entry 0 left empty for NoError.
const std::array<QString, CodesWithText> kErrors = {
    QString(),           QStringLiteral("Parity"), QStringLiteral("FCS"), QStringLiteral("SD"),
    QStringLiteral("ED"), QStringLiteral("LE"),    QStringLiteral("SA"),
};

constexpr quint8 kFrameTypeBit = 0x40;
} // namespace

const QString &ByteLabel(Label label, quint8 byte)
{
    // Guards the table against values cast to Label; LabelCount itself is no label.
    if (label < 0 || label >= LabelCount)
        return kEmpty;
    return kLabels[size_t(label) * 256 + byte];
}

QString KindName(quint8 startDelimiter)
{
    switch (startDelimiter) {
    case kSd1:
        return ByteLabel(Sd1Label, startDelimiter);
    case kSd2:
        return ByteLabel(Sd2Label, startDelimiter);
    case kSd3:
        return ByteLabel(Sd3Label, startDelimiter);
    case kSd4:
        return ByteLabel(Sd4Label, startDelimiter);
    case kSc:
        return ByteLabel(ScLabel, startDelimiter);
    default:
        return QStringLiteral("SD");
    }
}

// FC 4D has bit 6 set, so it reads entry 13 of the requests, "SRD high"; FC 08 reads entry 8 of
// the responses. Bits 4, 5 and 7 play no part. An empty entry reports NoList whichever list was
// searched, and the address text then gets no suffix.
const QString &FunctionText(quint8 fc, FunctionList *list)
{
    const bool request = (fc & kFrameTypeBit) != 0;
    const QString &text = (request ? kRequests : kResponses)[fc & 0x0F];
    if (list)
        *list = text.isEmpty() ? NoList : request ? RequestList : ResponseList;
    return text;
}

QString AddressText(quint8 sa, quint8 da, FunctionList list)
{
    // Every telegram's address row: its text is built directly, one
    // allocation ("Addr %02X->%02X", then " (Request)" or " (Response)").
    static const char kDigits[] = "0123456789ABCDEF";
    static const char kRequest[] = " (Request)";
    static const char kResponse[] = " (Response)";
    // The dots hold the places of the digits: 5 and 6 for the source, 9 and 10 for the
    // destination. SA 02 and DA 05 give "Addr 02->05", 11 characters. The longer suffix adds 11
    // more, so 22 of the 32 bytes are used at most.
    char text[32] = "Addr ..->..";
    text[5] = kDigits[sa >> 4];
    text[6] = kDigits[sa & 0xF];
    text[9] = kDigits[da >> 4];
    text[10] = kDigits[da & 0xF];
    int n = 11;
    if (list != NoList) {
        const char *tail = list == RequestList ? kRequest : kResponse;
        // sizeof counts the terminating zero, which is taken off; the string is later built from
        // the length n.
        const int size = list == RequestList ? int(sizeof(kRequest)) - 1 : int(sizeof(kResponse)) - 1;
        std::memcpy(text + n, tail, size_t(size));
        n += size;
    }
    return QString::fromLatin1(text, n);
}

const QString &ErrorText(int code)
{
    // Both bounds are tested because the code is a plain int that indexes the array.
    return code > 0 && code < CodesWithText ? kErrors[size_t(code)] : kEmpty;
}

const QString &IncompleteText()
{
    // Returned by reference to a static, as are the texts below, because row plans store the
    // address of such strings.
    static const QString text = QStringLiteral("incomplete");
    return text;
}

const QString &StartDelimiterText()
{
    static const QString text = QStringLiteral("Start Delimiter");
    return text;
}

const QString &EndDelimiterText()
{
    static const QString text = QStringLiteral("End Delimiter");
    return text;
}

const QString &DataLengthText()
{
    static const QString text = QStringLiteral("DataLen");
    return text;
}

const QString &LengthRepeatErrorText()
{
    static const QString text = QStringLiteral("LEr Error(Not equal to LE)");
    return text;
}

const QString &DelimiterRepeatErrorText()
{
    static const QString text = QStringLiteral("SD2 Error(Not equal to SD2)");
    return text;
}

const QString &DsapErrorText()
{
    static const QString text = QStringLiteral("Error(Not equal to 3C)");
    return text;
}

const QString &SsapErrorText()
{
    static const QString text = QStringLiteral("Error(Not equal to 3E)");
    return text;
}

const QString &UnknownDelimiterText()
{
    static const QString text = QStringLiteral("Error SD!!");
    return text;
}

} // namespace ProfiBusTexts
