#pragma once

#include "protocol/core/cProtocolFilter.h"
#include "protocol/lin/core/LINLayout.h"

#include <QString>

// The LIN display filter: hides the frames of one identifier, of one
// protected identifier, or with one data byte. Each field is typed as two
// hexadecimal digits; the texts as typed are kept beside the block (they
// are not saved with it).
class cLINFilter : public cProtocolFilter
{
public:
    enum Entry
    {
        IdEntry = 0,
        PidEntry = 1,
        DataEntry = 2,
        EntryCount = 3,
    };

    explicit cLINFilter(cProtocolModule *owner);

    bool RecordPasses(const PAReportRecord &record) const override;

    // The value of a typed entry: its first two characters as hexadecimal
    // digits (either case; later characters are ignored). False for a text
    // of fewer than two characters or another character among the two.
    static bool ParseEntry(const QString &text, quint8 *value);

    // The panel's side (it holds BlockLock() to write): a flag and its
    // value, and the text as typed.
    bool Hides(Entry entry) const;
    quint32 Value(Entry entry) const;
    void SetHides(Entry entry, bool hides, quint32 value = 0);
    QString Text(Entry entry) const;
    void SetText(Entry entry, const QString &text);

private:
    quint8 m_block[LINLayout::kFilterSize] = {};
    QString m_texts[EntryCount];
};
