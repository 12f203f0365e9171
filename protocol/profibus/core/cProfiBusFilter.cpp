/*
 * Judges rows one at a time by the start of their label text, with two flags that carry over
 * whether the current telegram is being hidden or kept. PrepareFilter clears the flags, and
 * RecordPasses then needs the rows in ascending order, since a row between the delimiters is
 * judged by its flag alone. Options that hide are tried before options that keep, so hiding wins
 * where both apply.
 */
#include "protocol/profibus/core/cProfiBusFilter.h"

#include "protocol/core/PAReportRecord.h"

using namespace ProfiBusLayout;

namespace {
struct Telegram
{
    int plain;
    int keep;
    QLatin1String label;
};
// The start delimiters in the order the options are tried.
const Telegram kTelegrams[] = {
    {Sd1Option, NotSd1Option, QLatin1String("SD1")},
    {Sd2Option, NotSd2Option, QLatin1String("SD2")},
    {Sd3Option, NotSd3Option, QLatin1String("SD3")},
    {Sd4Option, NotSd4Option, QLatin1String("SD4")},
};
const QLatin1String kScLabel("SC");
// The end delimiter's label. With its blank and bracket: a byte shown as
// its two digits alone (an LE of 0xED) must not end the telegram.
const QLatin1String kEdLabel("ED (");
} // namespace

cProfiBusFilter::cProfiBusFilter(cProtocolModule *owner) : cProtocolFilter(owner, m_block, kFilterSize) {}

bool cProfiBusFilter::LoadBlock(const void *stored, qint32 byteCount)
{
    if (!stored) {
        ResetBlock();
        return true;
    }
    return cProtocolFilter::LoadBlock(stored, byteCount);
}

bool cProfiBusFilter::PrepareFilter()
{
    // A pass that stopped inside a telegram leaves its flag set, and the next pass would judge its
    // first rows by it.
    m_hiding = false;
    m_keeping = false;
    return cProtocolFilter::PrepareFilter();
}

bool cProfiBusFilter::RecordPasses(const PAReportRecord &record) const
{
    const auto prepared = PreparedBlock();
    const quint8 *b = prepared->data();
    if (b[kEnabledOffset] == 0)
        return true;
    const quint8 *options = b + kOptionOffset;
    const QString text = record.values[LabelField].toString();
    for (const Telegram &t : kTelegrams) {
        if (!options[t.plain])
            continue;
        if (text.startsWith(t.label))
            m_hiding = true;
        // The ED row clears the flag but is itself still hidden, so the row after it is the first
        // that can pass.
        if (m_hiding) {
            if (text.startsWith(kEdLabel))
                m_hiding = false;
            return false;
        }
    }
    if (options[ScOption] && text.startsWith(kScLabel))
        return false;
    // The first "Not" option set decides alone.
    for (const Telegram &t : kTelegrams) {
        if (!options[t.keep])
            continue;
        if (text.startsWith(t.label))
            m_keeping = true;
        // With both "Not SD1" and "Not SD2" set, the loop returns in its SD1 round, so SD2
        // telegrams are dropped too.
        if (!m_keeping)
            return false;
        if (text.startsWith(kEdLabel))
            m_keeping = false;
        return true;
    }
    if (options[NotScOption])
        return text.startsWith(kScLabel);
    return true;
}

bool cProfiBusFilter::Option(int option) const
{
    return option >= 0 && option < kOptionCount && m_block[kOptionOffset + option] != 0;
}

void cProfiBusFilter::SetOption(int option, bool set)
{
    if (option >= 0 && option < kOptionCount)
        m_block[kOptionOffset + option] = set ? 1 : 0;
}
