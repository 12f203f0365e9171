/*
 * Gathers byte records into PROFIBUS telegrams and writes one row per byte, or a single row when
 * the start delimiter is unknown. A start record opens a telegram and an end record closes it;
 * closing first lays out a plan of rows by the telegram's form and then emits it, so that an error
 * can be put on the last row. The gathered bytes, their times, the first error code and the plan
 * are shared by these steps. Closing leaves the bytes in place, and its callers clear them.
 */
#include "protocol/profibus/core/cPAProfiBus_FWData.h"

#include "protocol/profibus/core/ProfiBusLayout.h"
#include "protocol/profibus/core/cProfiBusStat.h"

using namespace ProfiBusLayout;
using namespace ProfiBusTexts;

namespace {
const Label kSd1Form[kSd1Length] = {Sd1Label, DaLabel, SaLabel, FcLabel, FcsLabel, EdLabel};
// Eight DU bytes stand between FC and FCS: 4 + 8 + 2 = 14.
const Label kSd3Form[kSd3Length] = {Sd3Label, DaLabel, SaLabel, FcLabel, DuLabel, DuLabel,  DuLabel,
                                    DuLabel,  DuLabel, DuLabel, DuLabel, DuLabel, FcsLabel, EdLabel};
const Label kSd4Form[kSd4Length] = {Sd4Label, DaLabel, SaLabel, EdLabel};
const Label kScForm[1] = {ScLabel};
// Places of the fixed forms.
constexpr int kDaPosition = 1;
constexpr int kSaPosition = 2;
constexpr int kFcPosition = 3;
} // namespace

cPAProfiBus_FWData::cPAProfiBus_FWData(cProtocolModule *owner, int fieldCount) : cPAFWData(owner, fieldCount)
{
    m_plan.reserve(PacketByteCollector::kCapacity);
}

int cPAProfiBus_FWData::LineBit() const
{
    return ByteRecordFields::kLineBit;
}

cProfiBusStat *cPAProfiBus_FWData::ProfiBusStat() const
{
    return static_cast<cProfiBusStat *>(Stat());
}

void cPAProfiBus_FWData::ResetDecoder()
{
    m_bytes.Clear();
    m_times.fill(0);
    m_currentTime = 0;
    m_inTelegram = m_endSeen = false;
    m_errorCode = 0;
    m_startDelimiter = 0;
    m_plan.clear();
    SetPacketOpen(false);
}

void cPAProfiBus_FWData::ConsumeChunk()
{
    WalkChunk([this](quint64 data) { Consume(data); });
}

void cPAProfiBus_FWData::ConsumeRecord()
{
    Consume(Data());
}

void cPAProfiBus_FWData::ClosePacket()
{
    // Shows a telegram whose end record has not come; the statistics get no TelegramDone for it.
    CloseTelegram();
    m_bytes.Clear();
    m_inTelegram = m_endSeen = false;
}

void cPAProfiBus_FWData::Consume(quint64 data)
{
    const ByteRecordFields fields = ByteRecordFields::Of(data);
    cProfiBusStat *stat = ProfiBusStat();
    if (fields.start) {
        // A start while a telegram is open shows the open one first.
        if (!m_bytes.IsEmpty())
            CloseTelegram();
        m_bytes.Clear();
        m_inTelegram = true;
        m_endSeen = false;
        m_errorCode = 0;
        m_currentTime = Time();
        // Slot 0 holds the time of the start record; byte k has its time in slot k + 1.
        m_times[0] = m_currentTime;
    }
    if (fields.end)
        m_endSeen = true;
    // The first code from 1 to 6 is kept until the next start. This runs after the start branch,
    // so a code on the start record itself is not wiped.
    if (fields.code != 0 && fields.code < CodesWithText && m_errorCode == 0)
        m_errorCode = int(fields.code);
    // Tested before the push, so the buffer cannot overrun. A start record has already shown and
    // cleared a full telegram above and does not end up here.
    if (m_bytes.IsFull()) {
        // Beyond the buffer: the telegram is lost; the next start begins anew.
        m_inTelegram = m_endSeen = false;
        m_bytes.Clear();
        SetPacketOpen(false);
        return;
    }
    if (!m_inTelegram)
        return; // bytes between telegrams
    if (fields.valid) {
        const quint8 byte = quint8(fields.byte);
        m_currentTime = Time();
        if (stat) {
            // The statistics come before the push, while an empty buffer still identifies the
            // first byte.
            if (m_bytes.IsEmpty())
                stat->FirstByte(byte);
            else
                stat->NextByte(m_startDelimiter, byte);
        }
        if (m_bytes.IsEmpty())
            m_startDelimiter = byte;
        m_bytes.Push(byte, 0);
        // Count() already includes the new byte, so the first byte's time goes to slot 1, where
        // ByteTime(0) looks for it.
        m_times[size_t(m_bytes.Count())] = m_currentTime;
    }
    // The end is handled after the byte, so a byte delivered by the end record still belongs to
    // the telegram.
    if (m_endSeen) {
        CloseTelegram();
        if (stat)
            stat->TelegramDone(m_startDelimiter);
        m_inTelegram = m_endSeen = false;
        m_bytes.Clear();
    }
    SetPacketOpen(m_inTelegram && !m_bytes.IsEmpty());
}

quint64 cPAProfiBus_FWData::ByteTime(int position) const
{
    // The time of the record that delivered the byte.
    return m_times[size_t(position + 1)];
}

// Only the pointer to the information is stored: the text must live, unchanged, until EmitPlan()
// has run.
void cPAProfiBus_FWData::Plan(int position, Label label, const QString *information, quint8 flags)
{
    m_plan.push_back({position, label, information, flags});
}

const QString *cPAProfiBus_FWData::AddressInformation(int sa, int da, int fc)
{
    FunctionList list = NoList;
    if (fc >= 0 && fc < m_bytes.Count())
        FunctionText(m_bytes.Byte(fc), &list);
    // The plan points to this one member, so a telegram may plan only one address row; a second
    // call would change the first row's text. An fc of -1, or one beyond the bytes received,
    // leaves the suffix out.
    m_address = AddressText(m_bytes.Byte(sa), m_bytes.Byte(da), list);
    return &m_address;
}

// Labels the bytes that are there and shows surplus ones plainly: an SD1 telegram of 4 bytes gets
// 4 rows, one of 8 bytes gets 6 labelled rows and 2 plain ones.
void cPAProfiBus_FWData::PlanFixed(const Label *labels, int length, bool addressWithFunction)
{
    const int n = m_bytes.Count();
    for (int position = 0; position < length && position < n; ++position) {
        const Label label = labels[position];
        const QString *information = nullptr;
        if (position == 0)
            information = &StartDelimiterText();
        else if (label == SaLabel)
            information = AddressInformation(kSaPosition, kDaPosition, addressWithFunction ? kFcPosition : -1);
        else if (label == FcLabel)
            information = &FunctionText(m_bytes.Byte(position));
        else if (label == EdLabel)
            information = &EndDelimiterText();
        Plan(position, label, information);
    }
    PlanRest(length);
}

void cPAProfiBus_FWData::PlanRest(int from)
{
    for (int position = from; position < m_bytes.Count(); ++position)
        Plan(position, PlainLabel);
}

// The places follow from the number of bytes received; LE is only shown and compared with its
// repeat. FCS and ED take the last two bytes, so a field at position p is planned only when last >
// p + 1. With 9 bytes, last is 8: DA, SA and FC fill 4 to 6, FCS is 7 and ED is 8.
void cPAProfiBus_FWData::PlanSd2()
{
    const int n = m_bytes.Count();
    const quint8 sd = m_bytes.Byte(0);
    const quint8 le = m_bytes.Byte(1);
    Plan(0, Sd2Label, &StartDelimiterText());
    if (n > 1)
        Plan(1, PlainLabel, &DataLengthText());
    if (n > 2) {
        const bool same = m_bytes.Byte(2) == le;
        Plan(2, PlainLabel, same ? nullptr : &LengthRepeatErrorText(), same ? kDefaultFlags : kCheckFlags);
    }
    if (n > 3) {
        const bool same = m_bytes.Byte(3) == sd;
        Plan(3, Sd2Label, same ? nullptr : &DelimiterRepeatErrorText(), same ? kDefaultFlags : kCheckFlags);
    }
    if (n < kSd2ShortestLength) {
        // No room for FCS and ED behind the header: the bytes as they came.
        PlanRest(kSd2HeaderLength);
        return;
    }
    const int last = n - 1;
    if (last > 5)
        Plan(4, DaLabel);
    if (last > 7) {
        Plan(5, SaLabel, AddressInformation(5, 4, 6));
        Plan(6, FcLabel, &FunctionText(m_bytes.Byte(6)));
    } else if (last == 7) {
        // SA without FC: position 6 is the FCS, so the address says no more.
        Plan(5, SaLabel, AddressInformation(5, 4, -1));
    }
    if (last > 8) {
        const quint8 b = m_bytes.Byte(7);
        const bool ok = b == kDsap;
        // The top bit of DA picks the label: DA 85 gives DSAP, DA 05 the plain digits. SA does the
        // same for the SSAP row.
        Plan(7, (m_bytes.Byte(4) & 0x80) ? DsapLabel : PlainLabel, ok ? nullptr : &DsapErrorText(),
             ok ? kDefaultFlags : kCheckFlags);
    }
    if (last > 9) {
        const quint8 b = m_bytes.Byte(8);
        const bool ok = b == kSsap;
        Plan(8, (m_bytes.Byte(5) & 0x80) ? SsapLabel : PlainLabel, ok ? nullptr : &SsapErrorText(),
             ok ? kDefaultFlags : kCheckFlags);
    }
    if (last > 10) {
        // The first DU row appears at 12 bytes, where n - 3 is 9.
        for (int position = 9; position <= n - 3; ++position)
            Plan(position, DuLabel);
    }
    Plan(n - 2, FcsLabel);
    Plan(n - 1, EdLabel, &EndDelimiterText());
}

void cPAProfiBus_FWData::CloseTelegram()
{
    const int n = m_bytes.Count();
    if (n == 0)
        return;
    m_plan.clear();
    bool incomplete = false;
    const quint8 sd = m_bytes.Byte(0);
    switch (sd) {
    case kSd1:
        PlanFixed(kSd1Form, kSd1Length, true);
        incomplete = n < kSd1Length;
        break;
    case kSd3:
        PlanFixed(kSd3Form, kSd3Length, true);
        incomplete = n < kSd3Length;
        break;
    case kSd4:
        PlanFixed(kSd4Form, kSd4Length, false);
        incomplete = n < kSd4Length;
        break;
    case kSc:
        PlanFixed(kScForm, 1, false);
        // The SC row names no start delimiter.
        m_plan.front().information = nullptr;
        break;
    case kSd2:
        PlanSd2();
        incomplete = n < kSd2ShortestLength;
        break;
    default: {
        // An unknown start delimiter: one row that says so.
        const QString &error = ErrorText(m_errorCode);
        // The row carries the time of the latest byte. The null label keeps both the label and the
        // value column unset, so the -1 is not shown.
        EmitRow(qint64(m_currentTime), nullptr, -1, error, &UnknownDelimiterText(),
                error.isEmpty() ? kDefaultFlags : kErrorFlags);
        return;
    }
    }
    EmitPlan(incomplete);
}

void cPAProfiBus_FWData::EmitPlan(bool incomplete)
{
    const QString none;
    const QString &instrument = ErrorText(m_errorCode);
    // The instrument's error wins over "incomplete". All the choices are const QString objects
    // that outlive the loop, so the reference stays valid.
    const QString &error = !instrument.isEmpty() ? instrument : incomplete ? IncompleteText() : none;
    const size_t count = m_plan.size();
    for (size_t i = 0; i < count; ++i) {
        const RowPlan &p = m_plan[i];
        const quint8 b = m_bytes.Byte(p.position);
        const bool last = i + 1 == count;
        quint8 flags = p.flags;
        // The error colour replaces even a check colour on the last row; earlier rows keep theirs.
        if (last && !error.isEmpty())
            flags = kErrorFlags;
        EmitRow(qint64(ByteTime(p.position)), &ByteLabel(p.label, b), b, last ? error : none, p.information, flags);
    }
}

void cPAProfiBus_FWData::EmitRow(qint64 time, const QString *label, int value, const QString &error,
                                 const QString *information, quint8 flags)
{
    PAReportRecordBuilder &row = PacketRecord();
    row.Begin(time, flags);
    if (label) {
        row.Set(LabelField, *label);
        row.Set(ValueField, value);
    }
    if (!error.isEmpty())
        row.Set(ErrorField, error);
    // FunctionText() gives an empty string for a code outside its list, and the column then stays
    // unset.
    if (information && !information->isEmpty())
        row.Set(InformationField, *information);
    // A row is counted only when the add does not return a negative value.
    if (AddPacketRecord() >= 0)
        CountResult();
}
