/*
 * Edits the eight busy commands as hex text, with a pattern of X digits standing for an unset
 * entry. The constructor copies the caller's bytes and flags and shows them; Default changes the
 * text only, and OK parses the text back into the dialog's copies. Edits, bytes and flags are all
 * indexed by list entry, not by the label on screen.
 */
#include "trigger/storage/nand/ui/NAND_CmdBusyDlg.h"

#include "trigger/protocol/core/TriggerPatternText.h"
#include "trigger/protocol/ui/ProtocolButtonRow.h"
#include "trigger/storage/nand/core/NANDTriggerRecord.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstring>

namespace {

// Field label k + 1 edits list entry kEntryOfField[k]: "7" and "8" are
// crossed.
const int kEntryOfField[8] = {0, 1, 2, 3, 4, 5, 7, 6};

// A set command is formatted with all eight bits cared for, so it shows both hex digits.
QString CommandText(quint8 command, bool set)
{
    return set ? QString::fromLatin1(FormatBitPattern(PatternOf(command, 0xFF, 8), 16)) : QStringLiteral("XXh");
}

} // namespace

// Both arrays must hold at least eight bytes, as they are copied whole.
NAND_CmdBusyDlg::NAND_CmdBusyDlg(const quint8 *commands, const quint8 *enabled, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("NAND_CmdBusyDlg"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(tr("Busy Command Settings"));
    auto *column = new QVBoxLayout(this);
    auto *group = new QGroupBox(tr("Commands"), this);
    group->setObjectName(QStringLiteral("groupBox"));
    auto *grid = new QGridLayout(group);
    for (int field = 0; field < 8; ++field) {
        const int k = kEntryOfField[field];
        m_edits[k] = new QLineEdit(group);
        m_edits[k]->setObjectName(QStringLiteral("edData_%1").arg(k));
        m_edits[k]->setAlignment(Qt::AlignCenter);
        // Fields run down two columns of four: field 5, labelled "6", lands in row 1 with its
        // label in grid column 2 and its edit in column 3.
        grid->addWidget(new QLabel(QString::number(field + 1), group), field % 4, 2 * (field / 4));
        grid->addWidget(m_edits[k], field % 4, 2 * (field / 4) + 1);
    }
    column->addWidget(group);
    QPushButton *buttons[3];
    column->addWidget(MakeProtocolButtonRow(this, buttons));
    connect(buttons[0], &QPushButton::clicked, this, &NAND_CmdBusyDlg::on_bnDefault_clicked);
    connect(buttons[1], &QPushButton::clicked, this, &NAND_CmdBusyDlg::on_bnOK_clicked);
    connect(buttons[2], &QPushButton::clicked, this, &NAND_CmdBusyDlg::on_bnCancel_clicked);

    for (QLineEdit *e : m_edits)
        m_checker.AddPatternEdit(e, 8);
    std::memcpy(m_commands, commands, 8);
    std::memcpy(m_enabled, enabled, 8);
    for (int k = 0; k < 8; ++k)
        m_edits[k]->setText(CommandText(m_commands[k], m_enabled[k]));
}

void NAND_CmdBusyDlg::on_bnDefault_clicked()
{
    quint8 commands[8];
    quint8 enabled[8];
    NANDTriggerRecord::SetDefaultBusyCommands(commands, enabled, 8);
    // The unset 7Bh entries show as XXh, so their byte is not carried into the text that OK reads.
    for (int k = 0; k < 8; ++k)
        m_edits[k]->setText(CommandText(commands[k], enabled[k]));
}

void NAND_CmdBusyDlg::on_bnOK_clicked()
{
    for (int k = 0; k < 8; ++k) {
        // Both start at zero for each entry, so nothing carries over from the one before.
        quint64 value = 0;
        quint64 care = 0;
        ReadTriggerPattern(m_edits[k]->text(), 8).ToValueMask(&value, &care);
        m_commands[k] = quint8(value);
        // One cared-for bit is enough to make the entry set. The mask itself is not kept, only
        // this flag.
        m_enabled[k] = care ? 1 : 0;
    }
    accept();
}
