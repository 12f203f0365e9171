#pragma once

#include "protocol/core/PAReportRecord.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QtGlobal>

#include <new>
#include <type_traits>
#include <utility>

// The record of the packet a decoder is building, kept from packet to
// packet: a value set to the type it held before is overwritten in place,
// and a byte block keeps its buffer unless the store still shares it (then
// the block gets a buffer of its own and the stored record stays as it
// was), so a decoder that fills the same fields every packet allocates
// nothing per packet. A field that was not set since the last Finish() is
// emptied there, so no value of an earlier packet reaches a later record.
class PAReportRecordBuilder
{
public:
    // Starts the next packet's record.
    void Begin(qint64 time, quint8 flags = 0)
    {
        m_record.time = time;
        m_record.flags = flags;
        m_set = 0;
    }
    void SetFlags(quint8 flags) { m_record.flags = flags; }

    // A number field, stored as QVariant(value) would store it. Fields
    // outside 0..11 are ignored.
    template <typename T> void Set(int field, const T &value)
    {
        if (!Take(field))
            return;
        Put(m_record.values[field], value);
    }
    void SetValue(int field, const QVariant &value);
    // Texts and byte arrays, the values decoders set most: put into the
    // variant's own room (a shared text costs a reference, no variant
    // copy). The variant ends as QVariant(value) would be.
    void SetValue(int field, const QString &text)
    {
        if (Take(field))
            PutInPlace(m_record.values[field], QMetaType::QString, text);
    }
    void SetValue(int field, QString &&text)
    {
        if (Take(field))
            PutInPlace(m_record.values[field], QMetaType::QString, std::move(text));
    }
    void SetValue(int field, const QByteArray &bytes)
    {
        if (Take(field))
            PutInPlace(m_record.values[field], QMetaType::QByteArray, bytes);
    }
    // A byte block: the form byte, then n bytes (none for a null pointer
    // or n below 1).
    void SetBlock(int field, quint8 form, const quint8 *bytes, int n);
    // A text of n characters (none below 1) that the caller writes at the
    // pointer returned; its room is kept from packet to packet like a
    // block's. Null for a field outside 0..11.
    QChar *SetText(int field, int n);
    // Empties a field now (Finish() empties the fields not set anyway).
    void Clear(int field);

    // The record, with every field that was not set since the last
    // Finish() emptied; the next Begin() starts a new packet.
    const PAReportRecord &Finish()
    {
        // Only fields that hold a value from an earlier packet need work.
        if (const quint32 stale = m_held & ~m_set)
            EmptyFields(stale);
        m_held = m_set;
        m_set = 0;
        return m_record;
    }
    const PAReportRecord &Record() const { return m_record; }

private:
    // The numbers decoders set are kept inside the variant; one that holds
    // a number of the same type is overwritten there, without QVariant's
    // out-of-line calls. The variant ends as QVariant(x) would be.
    template <typename T>
    static void PutNumber(QVariant &v, QMetaType::Type type, T QVariant::Private::Data::*slot, T x)
    {
        QVariant::Private &d = v.data_ptr();
        if (d.type == uint(type) && !d.is_shared) {
            d.is_null = false;
            d.data.*slot = x;
        } else {
            v = QVariant(x);
        }
    }
    static void Put(QVariant &v, int x) { PutNumber(v, QMetaType::Int, &QVariant::Private::Data::i, x); }
    static void Put(QVariant &v, uint x) { PutNumber(v, QMetaType::UInt, &QVariant::Private::Data::u, x); }
    static void Put(QVariant &v, qlonglong x) { PutNumber(v, QMetaType::LongLong, &QVariant::Private::Data::ll, x); }
    static void Put(QVariant &v, qulonglong x)
    {
        PutNumber(v, QMetaType::ULongLong, &QVariant::Private::Data::ull, x);
    }
    // A text or byte array (both live inside the variant): assigned over
    // the one the variant holds, or made in an empty variant's room.
    template <typename T> static void PutInPlace(QVariant &v, QMetaType::Type type, T &&x)
    {
        using Value = typename std::decay<T>::type;
        static_assert(sizeof(Value) <= sizeof(QVariant::Private::Data), "kept inside the variant");
        QVariant::Private &d = v.data_ptr();
        if (!d.is_shared && d.type == uint(type)) {
            *reinterpret_cast<Value *>(&d.data.ptr) = std::forward<T>(x);
        } else if (!d.is_shared && d.type == uint(QMetaType::UnknownType)) {
            new (&d.data.ptr) Value(std::forward<T>(x));
            d.type = uint(type);
            d.is_null = false;
        } else {
            v = QVariant(x);
        }
    }
    // Any other type: QVariant's own reuse of its room.
    template <typename T> static void Put(QVariant &v, const T &x) { v.setValue(x); }

    void EmptyFields(quint32 fields);
    bool Take(int field)
    {
        if (uint(field) >= uint(PAReportRecord::kFieldCount))
            return false;
        m_set |= 1u << field;
        return true;
    }

    PAReportRecord m_record;
    quint32 m_set = 0;  // bit i: field i was set for this packet
    quint32 m_held = 0; // bit i: field i may hold a value (set for an earlier packet)
};
