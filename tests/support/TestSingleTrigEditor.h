#pragma once

#include "protocol/ui/SingleTrigEditor.h"

#include <QByteArray>
#include <QSpinBox>
#include <QStringList>
#include <QtEndian>

#include <cstring>
#include <memory>

// The trigger object editor of the single-trigger dialogs' tests. Its
// object is an entry of `entryBytes` bytes at `entryOffset` of the record
// and four 32-bit selections at selection offsets 4, 12, 20 and 28 (the
// second the command, which the spin box edits). Reset gives selections 0
// and the entry bytes kResetEntry + i; a save also writes kStrayByte at
// record byte kStrayOffset, outside every slot, which no host may take.
// What the host asked of it goes to the shared log.
class TestSingleTrigEditor : public SingleTrigEditor
{
public:
    static constexpr int kSelectionOffset = 112;
    static constexpr int kCommandSelection = 1;
    static constexpr quint8 kResetEntry = 0x30;
    static constexpr int kStrayOffset = 2000;
    static constexpr quint8 kStrayByte = 0xEE;

    struct Log
    {
        QStringList calls;
        // The record of the last load, as the host built it.
        QByteArray loaded;
    };

    TestSingleTrigEditor(int entryOffset, int entryBytes, std::shared_ptr<Log> log)
        : m_entryOffset(entryOffset), m_entry(entryBytes, '\0'), m_log(std::move(log)), m_spin(new QSpinBox)
    {
        m_spin->setObjectName(QStringLiteral("spTestCommand"));
        m_spin->setRange(0, 255);
    }

    // Registers the editor for `kind`; the log is the test's to read.
    static std::shared_ptr<Log> RegisterFor(int kind, int entryOffset, int entryBytes)
    {
        auto log = std::make_shared<Log>();
        SingleTrigEditors::Register(kind, [=] {
            return std::unique_ptr<SingleTrigEditor>(new TestSingleTrigEditor(entryOffset, entryBytes, log));
        });
        return log;
    }

    void Exchange(bool save, quint8 *record) override
    {
        m_log->calls << (save ? QStringLiteral("save") : QStringLiteral("load"));
        quint8 *selections = record + kSelectionOffset;
        if (save) {
            m_selections[kCommandSelection] = quint32(m_spin->value());
            for (int i = 0; i < 4; ++i)
                qToLittleEndian<quint32>(m_selections[i], selections + 4 + 8 * i);
            std::memcpy(record + m_entryOffset, m_entry.constData(), size_t(m_entry.size()));
            record[kStrayOffset] = kStrayByte;
            return;
        }
        m_log->loaded = QByteArray(reinterpret_cast<const char *>(record), 2288);
        for (int i = 0; i < 4; ++i)
            m_selections[i] = qFromLittleEndian<quint32>(selections + 4 + 8 * i);
        std::memcpy(m_entry.data(), record + m_entryOffset, size_t(m_entry.size()));
    }

    void Reset() override
    {
        m_log->calls << QStringLiteral("Reset");
        for (quint32 &selection : m_selections)
            selection = 0;
        for (int i = 0; i < m_entry.size(); ++i)
            m_entry[i] = char(kResetEntry + i);
        m_spin->setValue(0);
    }

    void RefreshEditor() override
    {
        m_log->calls << QStringLiteral("RefreshEditor");
        m_spin->setValue(int(m_selections[kCommandSelection]));
    }

    QWidget *Widget() override { return m_spin; }

private:
    int m_entryOffset;
    QByteArray m_entry;
    quint32 m_selections[4] = {};
    std::shared_ptr<Log> m_log;
    QSpinBox *m_spin;
};
