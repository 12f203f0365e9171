#include "protocol/core/PAReportRecordBuilder.h"

#include <QByteArray>
#include <QString>

#include <cstring>

void PAReportRecordBuilder::SetValue(int field, const QVariant &value)
{
    if (Take(field))
        m_record.values[field] = value;
}

void PAReportRecordBuilder::SetBlock(int field, quint8 form, const quint8 *bytes, int n)
{
    if (!Take(field))
        return;
    if (!bytes || n < 0)
        n = 0;
    QVariant &value = m_record.values[field];
    QVariant::Private &d = value.data_ptr();
    if (d.type == uint(QMetaType::QByteArray) && !d.is_shared) {
        // The array lives inside the variant, which is this record's own;
        // the array detaches from a copy the store kept when it is resized
        // or written.
        QByteArray &block = *reinterpret_cast<QByteArray *>(&d.data.ptr);
        // Packets of one length follow each other; data() detaches alike.
        if (block.size() != n + 1)
            block.resize(n + 1);
        char *out = block.data();
        out[0] = char(form);
        if (n > 0)
            std::memcpy(out + 1, bytes, size_t(n));
        return;
    }
    QByteArray block(n + 1, Qt::Uninitialized);
    block[0] = char(form);
    if (n > 0)
        std::memcpy(block.data() + 1, bytes, size_t(n));
    value = block;
}

QChar *PAReportRecordBuilder::SetText(int field, int n)
{
    if (!Take(field))
        return nullptr;
    n = qMax(n, 0);
    QVariant &value = m_record.values[field];
    if (value.data_ptr().type != uint(QMetaType::QString) || value.data_ptr().is_shared)
        value = QString(n, Qt::Uninitialized);
    // The text lives inside the variant, which is this record's own; data()
    // detaches the text from a copy someone kept.
    QString &text = *reinterpret_cast<QString *>(&value.data_ptr().data.ptr);
    if (text.size() != n)
        text.resize(n);
    return text.data();
}

void PAReportRecordBuilder::Clear(int field)
{
    if (uint(field) >= uint(PAReportRecord::kFieldCount))
        return;
    m_set &= ~(1u << field);
    m_record.values[field] = QVariant();
}

void PAReportRecordBuilder::EmptyFields(quint32 fields)
{
    for (int i = 0; i < PAReportRecord::kFieldCount; ++i) {
        if (fields & (1u << i))
            m_record.values[i].clear();
    }
}
