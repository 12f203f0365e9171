#pragma once

// The storage filter panels as a test reads and drives them: the lists of
// their filter block as text, a stored block's lists filled in, the rows
// and boxes checked in form order, and rows or boxes checked by name.

#include "protocol/core/ProtocolConfigBlock.h"

#include <QCheckBox>
#include <QListWidget>
#include <QString>
#include <QStringList>
#include <QtTest>

#include <algorithm>
#include <cstring>

namespace StorageFilterPanel {

// One list of a filter block: its 16-byte slots and its count word.
struct StoredList
{
    const char *name;
    int offset;
    int countOffset;
};

inline QString SlotText(const quint8 *block, int at)
{
    const char *text = reinterpret_cast<const char *>(block + at);
    return QString::fromLatin1(text, int(strnlen(text, 16)));
}

// A list as "[entry],[entry]" (brackets show the blanks).
inline QString ListText(const quint8 *block, const StoredList &list)
{
    const int count = ProtocolConfigBlock::Read<qint32>(block, list.countOffset);
    QStringList entries;
    for (int i = 0; i < count && i < 150; ++i)
        entries << QLatin1Char('[') + SlotText(block, list.offset + 16 * i) + QLatin1Char(']');
    return entries.join(QLatin1Char(','));
}

// Every list, joined by "|" in the given order.
template <int N> QString ListsText(const quint8 *block, const StoredList (&lists)[N])
{
    QStringList parts;
    for (const StoredList &list : lists)
        parts << ListText(block, list);
    return parts.join(QLatin1Char('|'));
}

template <int N> const StoredList &ListNamed(const StoredList (&lists)[N], const QString &name)
{
    for (const StoredList &list : lists) {
        if (name == QLatin1String(list.name))
            return list;
    }
    return lists[0];
}

// These entries in one list's slots (cut to 16 bytes) and the count stored.
inline void Store(quint8 *block, const StoredList &list, const QStringList &entries, qint32 count)
{
    for (int i = 0; i < entries.size(); ++i) {
        const QByteArray text = entries[i].toLatin1();
        std::memcpy(block + list.offset + 16 * i, text.constData(), size_t(std::min(int(text.size()), 16)));
    }
    ProtocolConfigBlock::Write<qint32>(block, list.countOffset, count);
}

template <class W> W *Child(QWidget *panel, const QString &name)
{
    return panel->findChild<W *>(name);
}

inline QCheckBox *Box(QWidget *panel, const QString &name)
{
    return Child<QCheckBox>(panel, name);
}

inline QListWidget *List(QWidget *panel)
{
    return Child<QListWidget>(panel, QStringLiteral("listWidget"));
}

inline QListWidgetItem *Row(QWidget *panel, const QString &text)
{
    const QList<QListWidgetItem *> rows = List(panel)->findItems(text, Qt::MatchExactly);
    return rows.isEmpty() ? nullptr : rows.first();
}

// The checked rows, then the checked boxes among `boxNames`, in form order.
template <int N> QStringList Checked(QWidget *panel, const char *const (&boxNames)[N])
{
    QStringList out;
    QListWidget *list = List(panel);
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->checkState() != Qt::Unchecked)
            out << list->item(i)->text();
    }
    for (const char *name : boxNames) {
        if (Box(panel, QLatin1String(name))->isChecked())
            out << QLatin1String(name);
    }
    return out;
}

// Checks rows (by their text) and boxes (by object name).
inline void Check(QWidget *panel, const QStringList &items)
{
    for (const QString &item : items) {
        if (QListWidgetItem *row = Row(panel, item))
            row->setCheckState(Qt::Checked);
        else if (QCheckBox *box = Box(panel, item))
            box->setChecked(true);
        else
            QFAIL(qPrintable(QStringLiteral("no row or box ") + item));
    }
}

} // namespace StorageFilterPanel
