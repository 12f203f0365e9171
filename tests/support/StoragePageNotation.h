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
#include <QPushButton>
#include <QSpinBox>
#include <QStringList>
#include <QVector>
#include <QtTest>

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

} // namespace StoragePageNotation
