#pragma once

// The storage settings pages as their suites drive them: block fields
// written as "offset:width=value ..." (width 1, 2, 4 or 8 bytes; the value
// decimal, negative or 0x hexadecimal), the user's steps on the page's
// widgets, a widget as the user reads it, and doubles of the storage
// trigger dialogs over prepared bytes.

#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/storage/ui/StorageTrigDialogs.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QPushButton>
#include <QSpinBox>
#include <QStringList>
#include <QVector>
#include <QtTest>

#include <algorithm>
#include <cstring>
#include <memory>

namespace StoragePageNotation {

struct BlockField
{
    int offset;
    int width;
    qint64 value;
};

inline QVector<BlockField> Fields(const QString &notation)
{
    QVector<BlockField> fields;
    for (const QString &item : notation.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const int colon = item.indexOf(QLatin1Char(':'));
        const int equals = item.indexOf(QLatin1Char('='));
        bool ok = false;
        const QString text = item.mid(equals + 1);
        qint64 value = text.toLongLong(&ok, 0);
        if (!ok) // a 64-bit word with its top bit set
            value = qint64(text.toULongLong(&ok, 0));
        Q_ASSERT(colon > 0 && equals > colon && ok);
        fields.push_back({item.left(colon).toInt(), item.mid(colon + 1, equals - colon - 1).toInt(), value});
    }
    return fields;
}

// A negative expected value reads the field as signed.
inline qint64 ReadField(const quint8 *block, const BlockField &f)
{
    namespace Block = ProtocolConfigBlock;
    switch (f.width) {
    case 1:
        return f.value < 0 ? qint64(qint8(block[f.offset])) : qint64(block[f.offset]);
    case 2:
        return f.value < 0 ? qint64(Block::Read<qint16>(block, f.offset))
                           : Block::Read<quint16>(block, f.offset);
    case 4:
        return f.value < 0 ? qint64(Block::Read<qint32>(block, f.offset))
                           : Block::Read<quint32>(block, f.offset);
    default:
        return qint64(Block::Read<quint64>(block, f.offset));
    }
}

inline void WriteField(quint8 *block, const BlockField &f)
{
    namespace Block = ProtocolConfigBlock;
    switch (f.width) {
    case 1:
        block[f.offset] = quint8(f.value);
        break;
    case 2:
        Block::Write<quint16>(block, f.offset, quint16(f.value));
        break;
    case 4:
        Block::Write<quint32>(block, f.offset, quint32(f.value));
        break;
    default:
        Block::Write<quint64>(block, f.offset, quint64(f.value));
        break;
    }
}

// The bytes a block holds, field by field, with the offset that differs.
inline void VerifyFields(const quint8 *block, const QString &notation)
{
    for (const BlockField &f : Fields(notation))
        QVERIFY2(ReadField(block, f) == f.value, qPrintable(QStringLiteral("offset %1: %2, expected %3")
                                                                .arg(f.offset)
                                                                .arg(ReadField(block, f))
                                                                .arg(f.value)));
}

// What the command dialog double hands back: CMD17 with its whole command
// byte compared, at the list entry the suite names.
const quint8 kCmd17Object[36] = {0, 1, 0x51, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF};

class CmdDialogDouble : public StorageCmdTrigDialog
{
public:
    CmdDialogDouble(int result, qint8 entry) : m_result(result), m_entry(entry) {}
    int exec() override { return m_result; }
    void GetCmdTrigSetting(quint8 *object, qint8 *listIndex) override
    {
        std::memcpy(object, kCmd17Object, sizeof kCmd17Object);
        *listIndex = m_entry;
    }

private:
    int m_result;
    qint8 m_entry;
};

// The data dialog double: a two-byte pattern "3f X5" after CMD17, its
// clause area and options marked, the command index it was shown kept.
class DataDialogDouble : public StorageDataTrigDialog
{
public:
    explicit DataDialogDouble(int result) : m_result(result) {}
    void SetDataTrigSetting(const quint8 *, const quint8 *options) override { m_shownIndex = options[17]; }
    int exec() override { return m_result; }
    void GetDataTrigSetting(quint8 *copy, quint8 *options) override
    {
        std::memset(copy, 0, kCopyBytes);
        copy[0] = 0xA5;        // clause area
        copy[249 + 30] = 2;    // pattern length
        copy[249 + 31] = 0x05; // the first byte, its low half
        copy[249 + 47] = 0x0F;
        copy[249 + 32] = 0x3F; // the second, whole
        copy[249 + 48] = 0xFF;
        copy[328 + 1] = 1; // the command object: CMD17
        copy[328 + 2] = 0x51;
        copy[328 + 19] = 0xFF;
        std::memset(options, 0, kOptionBytes);
        options[16] = 0x05;
        options[17] = m_shownIndex;
    }

private:
    int m_result;
    quint8 m_shownIndex = 0;
};

// Both doubles answering `result`; the command dialog only when asked for
// the page's lists (`mmc`), commands only, from the first entry.
inline void RegisterDoubles(int result, bool mmc, qint8 cmd17Entry)
{
    StorageTrigDialogs::Register(
        [result, mmc, cmd17Entry](const quint8 *, int, bool mmcLists, bool commandsOnly, bool skipFirst,
                                  QWidget *) {
            return mmcLists != mmc || !commandsOnly || skipFirst
                       ? nullptr
                       : std::make_unique<CmdDialogDouble>(result, cmd17Entry);
        },
        [result](QWidget *) { return std::make_unique<DataDialogDouble>(result); });
}

// The steps every page takes: "click NAME" (a checkable group box toggles
// and is clicked), "spin NAME value", "combo NAME item". False for another
// step, which the suite takes itself. A user reaches enabled controls only.
inline bool Act(QWidget &page, const QString &step)
{
    const QStringList w = step.split(QLatin1Char(' '));
    if (w[0] != QLatin1String("click") && w[0] != QLatin1String("spin") && w[0] != QLatin1String("combo"))
        return false;
    QWidget *target = w.size() > 1 ? page.findChild<QWidget *>(w[1]) : nullptr;
    [&] {
        QVERIFY2(target, qPrintable(QStringLiteral("no widget: ") + step));
        QVERIFY2(target->isEnabled(), qPrintable(QStringLiteral("disabled: ") + step));
        if (w[0] == QLatin1String("click")) {
            if (auto *group = qobject_cast<QGroupBox *>(target)) {
                group->setChecked(!group->isChecked());
                emit group->clicked(group->isChecked());
            } else if (auto *button = qobject_cast<QAbstractButton *>(target)) {
                button->click();
            } else {
                QFAIL(qPrintable(QStringLiteral("no button ") + step));
            }
        } else if (w[0] == QLatin1String("spin")) {
            QVERIFY2(qobject_cast<QSpinBox *>(target), qPrintable(step));
            qobject_cast<QSpinBox *>(target)->setValue(w[2].toInt());
        } else {
            QVERIFY2(qobject_cast<QComboBox *>(target), qPrintable(step));
            qobject_cast<QComboBox *>(target)->setCurrentIndex(w[2].toInt());
        }
    }();
    return true;
}

// A widget as the user reads it: a list's current text, a spin box's value,
// a push button's text, on/off for the checkable others.
inline QString Shown(QWidget *widget)
{
    if (auto *box = qobject_cast<QComboBox *>(widget))
        return box->currentText();
    if (auto *spin = qobject_cast<QSpinBox *>(widget))
        return QString::number(spin->value());
    if (auto *button = qobject_cast<QPushButton *>(widget))
        return button->text();
    if (auto *group = qobject_cast<QGroupBox *>(widget))
        return group->isChecked() ? QStringLiteral("on") : QStringLiteral("off");
    if (auto *button = qobject_cast<QAbstractButton *>(widget))
        return button->isChecked() ? QStringLiteral("on") : QStringLiteral("off");
    return QStringLiteral("?");
}

// "NAME=text;NAME=text" as the page shows them.
inline void VerifyShown(QWidget &page, const QString &shown)
{
    for (const QString &item : shown.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const int equals = item.indexOf(QLatin1Char('='));
        QWidget *widget = page.findChild<QWidget *>(item.left(equals));
        QVERIFY2(widget, qPrintable(item));
        QCOMPARE(Shown(widget), item.mid(equals + 1));
    }
}

// Bytes changed without OK: only the listed fields, and the bytes from
// `freeFrom` up to `freeTo` (the tuning record before any accepted tuning
// run, which the default taps go into; an empty range frees none).
inline void VerifyOnlyListedChanged(const quint8 *block, const QByteArray &opened, const QString &listed,
                                    int freeFrom, int freeTo)
{
    QVector<bool> free(opened.size(), false);
    for (const BlockField &f : Fields(listed))
        std::fill(free.begin() + f.offset, free.begin() + f.offset + f.width, true);
    std::fill(free.begin() + freeFrom, free.begin() + freeTo, true);
    for (int i = 0; i < opened.size(); ++i)
        QVERIFY2(free[i] || block[i] == quint8(opened[i]),
                 qPrintable(QStringLiteral("offset %1 changed").arg(i)));
}

// The rows of the trigger, supply-drop and data-length pieces the storage
// pages share, over a page's offsets: "{name}" in a row stands for the
// page's value of name (on: "Trigger on", kind, group: CMD/DATA, cmd, data,
// end, crc7, crc16, vcc: the supply drop, lenOn, len: the data-length
// filter, entry: CMD17's entry in the page's command list). `atOnce` is
// what the page writes at once when it opens, listed for rows without OK.
// The table has the columns before, steps, ok, after, shown.
inline void AddSharedPageRows(const QHash<QString, QString> &names, const QString &atOnce)
{
    auto x = [&names](QString text) {
        for (auto it = names.begin(); it != names.end(); ++it)
            text.replace(QLatin1Char('{') + it.key() + QLatin1Char('}'), it.value());
        return text;
    };
    auto row = [&x, &atOnce](const char *name, const char *before, const QStringList &steps, bool ok,
                             const char *after, const char *shown) {
        QTest::newRow(name) << x(QLatin1String(before)) << steps << ok
                            << (ok ? QString() : atOnce) + x(QLatin1String(after)) << x(QLatin1String(shown));
    };

    // Trigger flags.
    row("both trigger flags set open cleared",
        "{group}:1=1 {cmd}:1=1 {data}:1=1 {kind}:4=0 15479:1=5 15480:1=1 15481:1=0x51 15498:1=0xFF 15514:1=7 "
        "15515:1=9 15400:1=3 15430:1=2 15435:1=9 15436:1=4 15788:4={entry}",
        {}, false,
        " {cmd}:1=0 {data}:1=0 {kind}:4=-1 15479:1=0 15480:1=0 15481:1=0 15498:1=0 15514:1=0 15515:1=9 "
        "15400:1=0 15430:1=0 15435:1=0 15436:1=4 15788:4=-1 {group}:1=1",
        "m_gpTrig_CD=on;m_rbTrig_DATA=on");
    row("group on, no flag: command kind only after a click",
        "{group}:1=1 15480:1=1 15481:1=0x51 15498:1=0xFF 15788:4={entry}", {}, true,
        "{group}:1=1 {cmd}:1=0 {data}:1=0 {kind}:4=-1 15480:1=0 15481:1=0 15498:1=0 15788:4=-1",
        "m_rbTrig_CMD=on");
    row("command trigger kept",
        "{on}:1=1 {group}:1=1 {cmd}:1=1 15480:1=1 15481:1=0x51 15498:1=0xFF 15788:4={entry}", {}, true,
        "{on}:1=1 {group}:1=1 {cmd}:1=1 {data}:1=0 {kind}:4=0 15788:4={entry}",
        "m_TrigOn=on;m_btnTrig_CD=CMD17");
    row("data trigger kept",
        "{group}:1=1 {data}:1=1 15430:1=2 15431:1=5 15447:1=0x0F 15432:1=0x3F 15448:1=0xFF", {}, true,
        "{group}:1=1 {cmd}:1=0 {data}:1=1 {kind}:4=1", "m_rbTrig_DATA=on;m_btnTrig_CD=3f X5");
    row("data trigger from nothing shows eight empty bytes", "{on}:1=1 {group}:1=1 {cmd}:1=1",
        {"click m_rbTrig_DATA"}, true, "{kind}:4=1 {cmd}:1=0 {data}:1=1 15430:1=8 15431:4=0 15447:4=0",
        "m_btnTrig_CD=XX XX XX XX");
    row("list index past the list", "{group}:1=1 {cmd}:1=1 15480:1=1 15788:4=999", {}, false,
        " 15788:4=-1 {kind}:4=0", "");
    row("list index below -1", "{group}:1=1 {cmd}:1=1 15480:1=1 15788:4=-7", {}, false,
        " 15788:4=-1 {kind}:4=0", "");

    // The trigger dialogs (doubles over prepared bytes).
    row("command dialog accepted", "{on}:1=1 {group}:1=1 {cmd}:1=1", {"dialogs accept", "click m_btnTrig_CD"},
        true, "{cmd}:1=1 {kind}:4=0 15480:1=1 15481:1=0x51 15498:1=0xFF 15788:4={entry}",
        "m_btnTrig_CD=CMD17");
    row("data dialog accepted: the list entry of its command",
        "{on}:1=1 {group}:1=1 {data}:1=1 15430:1=1 15788:4=3", {"dialogs accept", "click m_btnTrig_CD"}, true,
        "{data}:1=1 {kind}:4=1 15151:1=0xA5 15430:1=2 15431:1=5 15432:1=0x3F 15481:1=0x51 15768:1=0 "
        "15784:1=5 "
        "15785:1=0 15788:4={entry}",
        "m_btnTrig_CD=3f X5");
    row("data dialog cancelled", "{on}:1=1 {group}:1=1 {data}:1=1 15430:1=1 15431:1=0xAB 15447:1=0xFF",
        {"dialogs cancel", "click m_btnTrig_CD"}, false, " 15151:1=0 15430:1=1 15431:1=0xAB {kind}:4=1",
        "m_btnTrig_CD=ab");

    // Errors and the supply drop.
    row("error triggers", "{on}:1=1",
        {"click m_Trig_Err_END", "click m_Trig_Err_CRC7", "click m_Trig_Err_CRC16"}, true,
        "{end}:1=1 {crc7}:1=1 {crc16}:1=1 {vcc}:1=0", "");
    row("error triggers read back", "{end}:1=1 {crc16}:1=1", {}, true, "{end}:1=1 {crc7}:1=0 {crc16}:1=1",
        "m_Trig_Err_END=on;m_Trig_Err_CRC7=off;m_Trig_Err_CRC16=on");
    row("supply drop shows its range", "{vcc}:1=1", {}, true, "{vcc}:1=1 604:4=60 608:4=350",
        "m_btnTrig_VccDrop=0.6 V - 3.5 V;m_Trig_VccDrop=on");
    row("supply drop off", "{on}:1=1 {vcc}:1=1", {"click m_Trig_VccDrop"}, true, "{vcc}:1=0",
        "m_btnTrig_VccDrop=...");

    // Data-length filter.
    row("length filter off shows 512", "{lenOn}:1=0 {len}:4=4", {}, true, "{lenOn}:1=0 {len}:4=512",
        "m_cbFilter_DATA=512");
    row("length filter on at 64", "{lenOn}:1=1 {len}:4=64", {}, true, "{lenOn}:1=1 {len}:4=64",
        "m_cbFilter_DATA=64");
    row("length filter lowest bit", "{lenOn}:1=1 {len}:4=0x30", {}, true, "{len}:4=16", "m_cbFilter_DATA=16");
    row("length filter on without a bit", "{lenOn}:1=1 {len}:4=0x400", {}, true, "{len}:4=256",
        "m_cbFilter_DATA=256");
    row("Default selects 256", "{lenOn}:1=1 {len}:4=4", {"default"}, true, "{lenOn}:1=0 {len}:4=256",
        "m_cbFilter_DATA=256;m_Filter_DATA=off");
}

} // namespace StoragePageNotation
