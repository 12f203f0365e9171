/*
 * Builds the quick-setup menu from either the decoder names or the fixed table, and decides which
 * table entries are enabled. Each entry that can be chosen carries one int in which the row id or
 * decoder index, the probe index and the flags are packed. KindOf takes the row id out of that int
 * again and finds the row's kind, which tells IsEntryEnabled what to test.
 */
#include "page/core/QuickSetMenuModel.h"

#include "trigger/core/LaTriggerTypes.h"

#include <QCoreApplication>

namespace {
QString DefaultEntryText()
{
    return QCoreApplication::translate("LaToolBar", "Default (LA)");
}
} // namespace

const QList<QuickSetMenuModel::Row> &QuickSetMenuModel::Table()
{
    // Ids have to be unique and fit in 8 bits, since KindOf compares only the low byte and takes
    // the first row that matches.
    static const QList<Row> rows = {
        {0, 1, "", false, {}},
        {22, 16, "MMC", false, {"MMC Probe", "LA Probe"}},
        {23, 17, "NAND Flash", false, {"NAND Probe (HS400)", "NAND Probe", "LA Probe"}},
        {24, 16, "SDIO", false, {"SD 4.0 Probe", "MMC Probe + SD Adapter", "LA Probe"}},
    };
    return rows;
}

QList<QuickSetMenuItem> QuickSetMenuModel::Build(int productLine, const QStringList &decoderNames)
{
    QList<QuickSetMenuItem> items;
    if (OffersDecoders(productLine)) {
        items << QuickSetMenuItem{QuickSetMenuItem::Entry, DefaultEntryText(), 0, {}};
        // '@' comes just before 'A', so empty names and names starting with a digit get no
        // heading. The heading only moves upward: "CAN", "i2c", "I3C" give the headings C and I,
        // and an initial below the last heading opens none.
        ushort heading = '@';
        for (int i = 0; i < decoderNames.size(); ++i) {
            const QString &name = decoderNames.at(i);
            const QChar initial = name.isEmpty() ? QChar() : name.at(0).toUpper();
            if (initial.unicode() > heading) {
                heading = initial.unicode();
                items << QuickSetMenuItem{QuickSetMenuItem::Heading, QString(initial), 0, {}};
            }
            // The index counts names, not menu items, so headings do not shift it: the third name
            // gets 512 + 2 = 514.
            items << QuickSetMenuItem{QuickSetMenuItem::Entry, name, kDecoderBit + i, {}};
        }
        return items;
    }
    for (const Row &row : Table()) {
        const QString name = QString::fromLatin1(row.name);
        if (row.portChoice) {
            QuickSetMenuItem menu{QuickSetMenuItem::Submenu, name, 0, {}};
            const QString port =
                row.kind == 14 ? QStringLiteral("RS485 Port") : name + QStringLiteral(" Port");
            menu.children << QuickSetMenuItem{QuickSetMenuItem::Entry, port, row.id + kPortBit, {}};
            menu.children << QuickSetMenuItem{QuickSetMenuItem::Entry, QStringLiteral("LA Port"), row.id, {}};
            items << menu;
        } else if (!row.subEntries.isEmpty()) {
            QuickSetMenuItem menu{QuickSetMenuItem::Submenu, name, 0, {}};
            // The probe index sits above bit 15: "LA Probe" of NAND Flash, index 2, gets 2 * 65536
            // + 23 = 131095, whose low byte is still 23.
            for (int i = 0; i < row.subEntries.size(); ++i)
                menu.children << QuickSetMenuItem{QuickSetMenuItem::Entry,
                                                  QString::fromLatin1(row.subEntries.at(i)),
                                                  i * 65536 + row.id,
                                                  {}};
            items << menu;
        } else if (!name.isEmpty()) {
            items << QuickSetMenuItem{QuickSetMenuItem::Entry, name, row.id, {}};
        } else {
            items << QuickSetMenuItem{QuickSetMenuItem::Entry, DefaultEntryText(), row.id, {}};
        }
    }
    return items;
}

int QuickSetMenuModel::KindOf(int data)
{
    for (const Row &row : Table()) {
        if (row.id == (data & 0xFF))
            return row.kind;
    }
    return -1;
}

// Takes data of table entries only; the low byte of a decoder entry is part of its list index, not
// a row id.
bool QuickSetMenuModel::IsEntryEnabled(int data, int capabilities, const QList<int> &protocols)
{
    const bool portEntry = data & kPortBit;
    switch (KindOf(data)) {
    case 7:
        return capabilities & 0x2;
    case 8:
    case 26:
    case 27:
    case 28:
        // The capability bit matters only for the port entry; the LA entry of the same row stays
        // enabled without it.
        return !portEntry || (capabilities & 0x4);
    case 12:
        return capabilities & 0x1;
    case 14:
        return !portEntry || (capabilities & 0x1);
    // An unknown id is refused here, before the default case would pass -1 on as a trigger type.
    case -1:
        return false;
    default:
        return LaTriggerTypes::IsSupported(protocols, KindOf(data));
    }
}
