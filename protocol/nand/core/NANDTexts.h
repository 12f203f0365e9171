#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// The chip-enable texts of the " CE" column, by mask of the chip enables
// seen (bit 0 CE1 ... bit 3 CE4); " " for an index outside 0-15.
QString NandCeText(int index);

// The text of a code value of the " CE" and "Command(h)" columns over the
// decoder's code texts: with a packet-list layout version below 32 text v;
// otherwise the unrecognised-command form (bit 16, "%1" replaced by bits
// 8-15 in two hexadecimal digits), "    BUSY START" (bit 17), "    BUSY END"
// (bit 18), the chip-enable text (bit 19) or text (v & 0xFF). A text the
// list does not hold is empty, a chip-enable text outside the table " ".
QString NANDFieldName(const QStringList &texts, quint8 layoutVersion, qint64 value);
