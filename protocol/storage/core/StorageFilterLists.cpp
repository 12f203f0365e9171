/*
 * Converts between the fixed text slots of a filter block and strings, and tests row names against
 * command keys. Entries and SetEntries check each slot against the block size before touching it,
 * so a list that runs out of the block ends the loop early. CommandKeys groups its keys by first
 * character once, and HeldBy then walks a name using those groups.
 */
#include "protocol/storage/core/StorageFilterLists.h"

#include <QByteArray>
#include <QtEndian>

#include <algorithm>

namespace StorageFilterLists {

QVector<QString> Entries(const quint8 *block, int blockSize, const List &list)
{
    QVector<QString> out;
    if (!block || list.countOffset < 0 || list.countOffset + 4 > blockSize)
        return out;
    const qint32 stored = qFromLittleEndian<qint32>(block + list.countOffset);
    const int count = std::clamp<qint32>(stored, 0, list.slotCount);
    for (int i = 0; i < count; ++i) {
        const int at = list.offset + i * kSlotBytes;
        if (at < 0 || at + kSlotBytes > blockSize)
            break;
        const char *text = reinterpret_cast<const char *>(block + at);
        // The search stops one byte short of the slot's end, so an entry without a zero byte gives
        // 15 characters and never runs into the next slot.
        const int length = int(std::find(text, text + kSlotBytes - 1, '\0') - text);
        if (length > 0)
            out.append(QString::fromLatin1(text, length));
    }
    return out;
}

int SetEntries(quint8 *block, int blockSize, const List &list, const QVector<QString> &entries)
{
    if (!block || list.countOffset < 0 || list.countOffset + 4 > blockSize)
        return 0;
    int count = 0;
    for (const QString &entry : entries) {
        const int at = list.offset + count * kSlotBytes;
        if (count >= list.slotCount || at < 0 || at + kSlotBytes > blockSize)
            break;
        const QByteArray text = entry.toLatin1().left(kSlotBytes - 1);
        std::fill(block + at, block + at + kSlotBytes, quint8(0));
        std::copy(text.constBegin(), text.constEnd(), block + at);
        ++count;
    }
    // Written last, with the number of entries that really went in: five entries for a list of
    // four slots store 4.
    qToLittleEndian<qint32>(count, block + list.countOffset);
    return count;
}

QString WithoutBlankPairs(const QString &name)
{
    QString out;
    out.reserve(name.size());
    const QChar *p = name.constData();
    const QChar *const end = p + name.size();
    while (p < end) {
        if (*p == QLatin1Char(' ') && p + 1 < end && p[1] == QLatin1Char(' ')) {
            p += 2;
            continue;
        }
        out.append(*p++);
    }
    return out;
}

QString CommandKey(const QString &entry)
{
    // "ACMD" digit blank: one digit, written with two in the row names.
    if (entry.size() >= 6 && entry.startsWith(QLatin1String("ACMD")) && entry[4].isDigit() &&
        !entry[5].isDigit())
        return entry.left(4) + QLatin1Char('0') + entry.mid(4);
    return entry;
}

CommandKeys::CommandKeys(const QVector<QString> &keys) : m_byFirst(256)
{
    for (const QString &key : keys) {
        if (key.isEmpty())
            continue;
        m_keys.append(key);
        m_byFirst[key[0].unicode() & 0xFF].append(m_keys.size() - 1);
    }
}

bool CommandKeys::HeldBy(const QString &name) const
{
    // This also guards the lookup below: a default-made object has no groups in m_byFirst at all,
    // so indexing it would be out of range.
    if (m_keys.isEmpty())
        return false;
    const int n = name.size();
    const QChar *text = name.constData();
    for (int at = 0; at < n; ++at) {
        if (at > 0 && text[at - 1].isLetterOrNumber())
            continue;
        const ushort first = text[at].unicode();
        if (first > 0xFF)
            continue;
        for (int k : m_byFirst[first]) {
            const QString &key = m_keys[k];
            // The length is compared first so that the view stays inside the name: with 3
            // characters left, a 6-character key is passed over.
            if (key.size() <= n - at && QStringView(text + at, key.size()) == key)
                return true;
        }
    }
    return false;
}

} // namespace StorageFilterLists
