#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One item of the toolbar's quick-setup menu.
struct QuickSetMenuItem
{
    enum Kind
    {
        Entry,   // chooses `data`
        Heading, // a titled separator (the initial letter of decoder names)
        Submenu, // `children` under the title `text`
    };
    Kind kind;
    QString text;
    int data;
    QList<QuickSetMenuItem> children;
};

// The quick environments of an LA page and how the toolbar offers them.
//
// Entry data: bits 0-7 the row id of the quick-setup table, bit 8 the port
// entry of a row with a port choice, bits 16-23 the sub-entry (probe) index;
// bit 9 marks a decoder entry, whose data is 512 + its index in the decoder
// list.
class QuickSetMenuModel
{
public:
    static constexpr int kPortBit = 0x100;
    static constexpr int kDecoderBit = 0x200;

    struct Row
    {
        int id;
        int kind; // a trigger type
        const char *name;
        bool portChoice;
        QList<const char *> subEntries;
    };
    static const QList<Row> &Table();

    // Product lines 2 and 3 offer the decoder list instead of the table.
    static bool OffersDecoders(int productLine) { return productLine == 2 || productLine == 3; }
    static QList<QuickSetMenuItem> Build(int productLine, const QStringList &decoderNames);

    // The trigger type of the table row named by the data's low byte; -1
    // when no row has that id.
    static int KindOf(int data);
    // Whether a table entry can run on the device: capability bits of device
    // information item 13 and the device's protocol list.
    static bool IsEntryEnabled(int data, int capabilities, const QList<int> &protocols);
};
