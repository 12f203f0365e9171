/*
 * Turns numeric codes into NAND display texts taken from a replaceable list. SetTexts changes the
 * list and its layout version under one lock, and FieldName reads both under the same lock, so a
 * code is not decoded with the list of one version and the rules of another.
 */
#include "protocol/nand/core/NANDCodeTexts.h"

#include <QMutexLocker>

namespace {
// Indexed by a bit mask in which bit 0 stands for "1": mask 5 (binary 101) gives "1,3". Masks 0
// and 16 are blank.
const char *const kNandChipEnableTexts[] = {
    " ",   "1",   "2",     "1,2", "3",     "1,3",   "2,3",     "1,2,3", "4",
    "1,4", "2,4", "1,2,4", "3,4", "1,3,4", "2,3,4", "1,2,3,4", " ",
};
constexpr quint32 kNandChipEnableTextCount = sizeof(kNandChipEnableTexts) / sizeof(kNandChipEnableTexts[0]);
} // namespace

void NANDCodeTexts::SetTexts(const QStringList &texts, int layoutVersion)
{
    QMutexLocker lock(&m_lock);
    m_texts = texts.mid(0, kMaxTexts);
    m_layout = layoutVersion;
}

QStringList NANDCodeTexts::Texts() const
{
    QMutexLocker lock(&m_lock);
    return m_texts;
}

int NANDCodeTexts::LayoutVersion() const
{
    QMutexLocker lock(&m_lock);
    return m_layout;
}

QString NANDCodeTexts::ChipEnableText(quint32 mask)
{
    return QString::fromLatin1(mask < kNandChipEnableTextCount ? kNandChipEnableTexts[mask] : " ");
}

QString NANDCodeTexts::FieldName(quint32 value) const
{
    QMutexLocker lock(&m_lock);
    // Runs with m_lock held; an index past the list gives an empty text.
    const auto text = [this](quint32 i) {
        return i < quint32(m_texts.size()) ? m_texts.at(int(i)) : QString();
    };
    if (m_layout < kFlaggedLayout)
        return text(value);
    if (value & kUnknownFlag) {
        // The low byte picks the text and the next byte fills its "%1" as two hex digits, so 0x0A
        // appears as "0A".
        QString t = text(value & 0xFF);
        return t.replace(QLatin1String("%1"),
                         QStringLiteral("%1").arg((value >> 8) & 0xFF, 2, 16, QLatin1Char('0')).toUpper());
    }
    if (value & kBusyStart)
        return QStringLiteral("    BUSY START");
    if (value & kBusyEnd)
        return QStringLiteral("    BUSY END");
    if (value & kChipEnableFlag)
        return ChipEnableText(value & 0x1F);
    return text(value & 0xFF);
}
