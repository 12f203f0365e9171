#pragma once

#include <QString>
#include <QtGlobal>

// The bytes of a DDR3 memory module's serial presence detect EEPROM (the
// SMBus addresses 0xA0-0xBF): the name of a byte offset and the text of the
// byte read or written there. Some bytes are read in the light of earlier
// ones (the medium timebase, the upper nibbles of tRAS and tRC, the
// manufacturer's code bank), so each decoder keeps one of these for the
// whole life of its page: its captures share what it learnt, two pages
// never do.
class SpdDecode
{
public:
    // Always a name: a row of the table or the name of the range.
    static QString FieldName(int offset);

    // The text of the data at `offset`: the last of the `count` bytes of
    // `bytes` from `first` on (0 when there are none). `state` is the first
    // data byte of the packet before (the dividend the divisor needs); it
    // is left holding this packet's first data byte. False with no text for
    // the offsets that have none.
    bool FormatValue(int &state, int offset, const quint8 *bytes, int count, int first, QString *out);

    // The values learnt so far, back to their start.
    void Reset();

    double Timebase() const { return m_timebase; }
    // The JEP106 bank of the manufacturer code, from the continuation count
    // of byte 117 (count + 1); 0 before it was read.
    int ManufacturerBank() const { return m_bank; }

private:
    QString Text(int state, int offset, quint8 b);

    double m_timebase = 0; // ns
    int m_upperNibbles = 0;
    int m_bank = 0;
};
