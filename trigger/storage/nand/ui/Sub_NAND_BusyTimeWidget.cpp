/*
 * Edits one busy-time entry as a time in microseconds and four command bytes. LoadEntry turns the
 * entry's bytes into text, and TimeTicks and Command turn the text back into numbers when asked;
 * the widget keeps no copy of the entry, so the edits are the only state. m_tickRate must be the
 * same clock in both directions, or the time changes on the way.
 */
#include "trigger/storage/nand/ui/Sub_NAND_BusyTimeWidget.h"

#include "trigger/core/ClauseArea.h"
#include "trigger/protocol/core/TriggerPatternText.h"
#include "trigger/storage/nand/core/NANDBusyTime.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

Sub_NAND_BusyTimeWidget::Sub_NAND_BusyTimeWidget(quint64 tickRate, QWidget *parent)
    : QWidget(parent), m_tickRate(tickRate)
{
    setObjectName(QStringLiteral("Sub_NAND_BusyTimeWidget"));
    auto *column = new QVBoxLayout(this);
    auto *timeGroup = new QGroupBox(tr("tBusy (Range: 0.1us-250ms)"), this);
    timeGroup->setObjectName(QStringLiteral("groupBox"));
    auto *timeRow = new QHBoxLayout(timeGroup);
    timeRow->addWidget(new QLabel(tr(">= "), timeGroup));
    edTimeEdit = new QLineEdit(timeGroup);
    edTimeEdit->setObjectName(QStringLiteral("edTimeEdit"));
    timeRow->addWidget(edTimeEdit, 1);
    timeRow->addWidget(new QLabel(tr("us"), timeGroup));
    column->addWidget(timeGroup);
    auto *commandGroup = new QGroupBox(tr("Command"), this);
    commandGroup->setObjectName(QStringLiteral("groupBox_2"));
    auto *grid = new QGridLayout(commandGroup);
    for (int j = 0; j < 4; ++j) {
        edCmd[j] = new QLineEdit(commandGroup);
        edCmd[j]->setObjectName(QStringLiteral("edCmd_%1").arg(j));
        edCmd[j]->setAlignment(Qt::AlignCenter);
        // Two fields per row, each a label followed by its edit: j = 3 lands in row 1 with the
        // label in column 2 and the edit in column 3.
        grid->addWidget(new QLabel(QString::number(j + 1), commandGroup), j / 2, 2 * (j % 2));
        grid->addWidget(edCmd[j], j / 2, 2 * (j % 2) + 1);
    }
    column->addWidget(commandGroup);
    // The limits are in microseconds, so the 250 ms of the title is 250000.
    m_checker.AddRangeEdit(edTimeEdit, 250000, 0.1);
    ResetRow();
}

void Sub_NAND_BusyTimeWidget::ResetRow()
{
    for (QLineEdit *e : edCmd)
        e->setText(QStringLiteral("XXh"));
    edTimeEdit->setText(QStringLiteral("250000"));
    m_checker.RecheckAll();
}

void Sub_NAND_BusyTimeWidget::LoadEntry(const quint8 *entry)
{
    // Bit 7 of byte 3 marks the entry as in use.
    if (!(entry[3] & 0x80)) {
        ResetRow();
        return;
    }
    edTimeEdit->setText(NANDBusyTime::TimeText(ClauseArea::ReadU32(entry), m_tickRate));
    int commands[4];
    NANDBusyTime::EntryCommands(entry, commands);
    for (int j = 0; j < 4; ++j) {
        edCmd[j]->setText(commands[j] < 0 ? QStringLiteral("XXh")
                                          : QString::fromLatin1(FormatBitPattern(PatternOf(quint64(commands[j]), 0xFF, 8), 16)));
    }
    m_checker.RecheckAll();
}

int Sub_NAND_BusyTimeWidget::TimeTicks() const
{
    return int(NANDBusyTime::TimeTicks(edTimeEdit->text(), m_tickRate));
}

bool Sub_NAND_BusyTimeWidget::HasCommand() const
{
    for (int j = 0; j < 4; ++j) {
        if (Command(j) >= 0)
            return true;
    }
    return false;
}

// Returns -1 for a field outside 0-3 and for a text without any fixed bit, such as "XXh"; 0 is
// therefore a real command, 00h.
int Sub_NAND_BusyTimeWidget::Command(int field) const
{
    if (field < 0 || field > 3)
        return -1;
    quint64 value = 0;
    quint64 care = 0;
    ReadTriggerPattern(edCmd[field]->text(), 8).ToValueMask(&value, &care);
    return care ? int(value & 0xFF) : -1;
}
