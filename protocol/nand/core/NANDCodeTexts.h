#pragma once

#include <QMutex>
#include <QStringList>
#include <QtGlobal>

// The texts of the code values the NAND rows carry in their " CE" and
// "Command(h)" columns: the command item texts of the chosen part (in item
// order, "Unknown Cmd(%1)" at the first unrecognised item), the busy row
// names and the chip-enable masks. The decoder writes the list on the
// reader thread, the page and the display filter read it on theirs.
class NANDCodeTexts
{
public:
    // Code value forms of the current layout.
    static constexpr quint32 kUnknownFlag = 0x10000;
    static constexpr quint32 kBusyStart = 0x20000;
    static constexpr quint32 kBusyEnd = 0x40000;
    static constexpr quint32 kChipEnableFlag = 0x80000;
    // Layouts before this version (byte 14 of the settings block) show the
    // text list alone.
    static constexpr int kFlaggedLayout = 32;
    static constexpr int kMaxTexts = 256;

    // Replaces the list (at most kMaxTexts texts are kept) and the layout.
    void SetTexts(const QStringList &texts, int layoutVersion);
    QStringList Texts() const;
    int LayoutVersion() const;

    // The text of a code value; a value naming no text gives an empty
    // text, a chip-enable mask out of the table " ".
    QString FieldName(quint32 value) const;
    // The chip enables of a mask (bit 0 = CE1): "1,2"; " " for none and
    // for a mask out of the table.
    static QString ChipEnableText(quint32 mask);

private:
    mutable QMutex m_lock;
    QStringList m_texts;
    int m_layout = 33;
};
