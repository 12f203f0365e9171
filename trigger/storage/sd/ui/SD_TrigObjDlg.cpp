/*
 * Edits a private copy of one event entry. The command or response choice selects the type list,
 * the chosen type selects the field table, and the field area holds the pattern until StoreEntry
 * packs it into the bytes. After acceptance the caller fetches the bytes and the type index with
 * GetCmdTrigSetting.
 */
#include "trigger/storage/sd/ui/SD_TrigObjDlg.h"

#include "trigger/storage/sd/ui/SDFrameFieldArea.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <cstring>

namespace {

// The two patterns are adjacent: value bytes 2 to 18, care bytes 19 to 35. A single memset of 34
// bytes relies on this.
constexpr int kObjectValueAt = 2;
constexpr int kObjectCareAt = 19;
constexpr int kObjectPatternBytes = 17;

} // namespace

SD_TrigObjDlg::SD_TrigObjDlg(const quint8 *entry, int savedIndex, bool eMMC, bool commandOnly, bool restricted,
                             QWidget *parent)
    : SDFrameDialog("SD_TrigObjDlg", parent), m_savedIndex(savedIndex), m_sd(!eMMC), m_commandOnly(commandOnly),
      m_restricted(restricted)
{
    if (entry)
        std::memcpy(m_entry, entry, kEntryBytes);
    else
        m_savedIndex = -1;
    if (commandOnly) {
        m_form.raCmd->hide();
        m_form.raResp->hide();
    }
    // A response frame sends a transmission bit of 0.
    const bool response = (m_entry[kObjectCareAt] & 0x40) && !(m_entry[kObjectValueAt] & 0x40);
    // Only a cared-for bit of 0 opens as a response: care 0x40 with value 0x00. If the care bit is
    // clear, the entry opens as a command.
    m_command = commandOnly || !response;
    m_form.raCmd->setChecked(m_command);
    m_form.raResp->setChecked(!m_command);
    // Uses clicked, which setChecked does not emit, so setting the radios in code does not clear
    // the pattern.
    connect(m_form.raCmd, &QRadioButton::clicked, this, &SD_TrigObjDlg::on_CmdRespTypeChanged);
    connect(m_form.raResp, &QRadioButton::clicked, this, &SD_TrigObjDlg::on_CmdRespTypeChanged);
    Open();
    setFixedWidth(qMax(330, sizeHint().width()));
    resize(width(), qMax(360, sizeHint().height()));
}

void SD_TrigObjDlg::FillTypeList()
{
    // SD adds 2 and command adds 1, so an eMMC command gives 1 and an SD response gives 2.
    const int list = (m_sd ? 2 : 0) + (m_command ? 1 : 0);
    static const SDFrameTableRef *const lists[4] = {MmcResponseTables, MmcCommandTables, SdResponseTables,
                                                    SdCommandTables};
    const unsigned skip = SDFrameTypeList::SkipFilter | (m_restricted ? SDFrameTypeList::SkipAnyAndUser : 0u);
    m_types.Fill(m_form.cbCmdType, lists[list], skip, {}, nullptr,
                 m_command ? AnyCommandFields : (m_sd ? SdR1Fields : MmcR1Fields));
}

void SD_TrigObjDlg::Open()
{
    if (m_savedIndex < 0) {
        on_bnDefault_clicked();
        return;
    }
    m_form.raResp->setEnabled(!m_commandOnly);
    FillTypeList();
    // A saved index beyond the current list falls back to the first type.
    const int index = m_savedIndex < m_types.Count() ? m_savedIndex : 0;
    quint8 kept[kEntryBytes];
    // Selecting a type zeroes the pattern, so the entry is saved first, then restored and loaded
    // into the new table's fields.
    std::memcpy(kept, m_entry, kEntryBytes);
    {
        // Blocks the signal so that the handler runs just once, through the direct call below.
        const QSignalBlocker blocker(m_form.cbCmdType);
        m_form.cbCmdType->setCurrentIndex(index);
    }
    on_cbCmdType_currentIndexChanged(index);
    std::memcpy(m_entry, kept, kEntryBytes);
    m_form.area->LoadPattern(m_entry + kObjectValueAt, m_entry + kObjectCareAt);
}

void SD_TrigObjDlg::on_cbCmdType_currentIndexChanged(int index)
{
    std::memset(m_entry + kObjectValueAt, 0, 2 * kObjectPatternBytes);
    const QByteArray name = m_types.Name(index);
    m_form.area->SetTable(m_types.Table(index), name, name);
}

void SD_TrigObjDlg::on_CmdRespTypeChanged()
{
    const bool command = m_commandOnly || m_form.raCmd->isChecked();
    // Clicking the radio already selected must not wipe the pattern.
    if (command == m_command)
        return;
    m_command = command;
    FillTypeList();
    on_cbCmdType_currentIndexChanged(0);
}

void SD_TrigObjDlg::StoreEntry()
{
    const int count = m_form.area->StorePattern(m_entry + kObjectValueAt, m_entry + kObjectCareAt);
    // Keeps bit 5 and replaces the low five bits with the count: 0x25 with count 6 becomes 0x26.
    m_entry[1] = quint8((m_entry[1] & 0x20) | (count & 0x1F));
    m_entry[0] &= quint8(~0xC1);
}

void SD_TrigObjDlg::on_EditKillFocus()
{
    StoreEntry();
}

void SD_TrigObjDlg::on_bnDefault_clicked()
{
    m_command = true;
    m_form.raCmd->setChecked(true);
    m_form.raResp->setEnabled(!m_commandOnly);
    m_form.bnData0_X->setChecked(true);
    FillTypeList();
    on_cbCmdType_currentIndexChanged(0);
}

void SD_TrigObjDlg::on_bnOK_clicked()
{
    StoreEntry();
    accept();
}

// Either pointer may be null. With no type selected, the index is reported as 0 rather than -1.
void SD_TrigObjDlg::GetCmdTrigSetting(quint8 *entry, qint8 *index) const
{
    if (entry)
        std::memcpy(entry, m_entry, kEntryBytes);
    if (index)
        *index = qint8(qMax(0, m_form.cbCmdType->currentIndex()));
}

QString SD_TrigObjDlg::CurrentTypeText() const
{
    return m_form.cbCmdType->currentText();
}
