/*
 * Edits a 12-byte setting through the shared frame dialog: a type is picked in the combo box and
 * its fields are shown in the field area. Loading goes from m_setting to the type list, then the
 * field table, then the pattern; storing copies pattern and type back. Choosing a type clears the
 * pattern, so loading has to put the stored pattern back afterwards.
 */
#include "trigger/storage/sd/ui/UHSII_SDTrigWidget.h"

#include "trigger/storage/sd/ui/SDFrameFieldArea.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

#include <cstring>

namespace {

constexpr int kLegacyValueAt = 0;
constexpr int kLegacyCareAt = 5;
// Also the combined size of the value and care bytes, 2 * 5 = 10, and used as such when they are
// cleared or copied as one block.
constexpr int kLegacyTypeAt = 10;
constexpr int kLegacyListAt = 11;
constexpr int kLegacyPatternBytes = UHSII_SDTrigWidget::kStoredBits / 8;
constexpr quint8 kNoType = 255;

} // namespace

UHSII_SDTrigWidget::UHSII_SDTrigWidget(const quint8 *setting, QWidget *parent)
    : SDFrameDialog("UHSII_SDTrigWidget", parent)
{
    if (setting)
        std::memcpy(m_setting, setting, kSettingBytes);
    else
        m_setting[kLegacyTypeAt] = kNoType;
    m_form.raCmd->hide();
    m_form.raResp->hide();
    m_form.area->SetStoredBits(kStoredBits);
    if (m_setting[kLegacyTypeAt] == kNoType)
        on_bnDefault_clicked();
    else
        LoadSetting();
    resize(sizeHint().expandedTo(QSize(560, 420)));
}

void UHSII_SDTrigWidget::FillTypeList()
{
    const bool commands = m_setting[kLegacyListAt] == 0;
    m_types.Fill(m_form.cbCmdType, commands ? UhsSdCommandTables : UhsSdResponseTables, SDFrameTypeList::SkipNone,
                 {}, nullptr, commands ? UhsAnyCommandFields : UhsSdR1Fields);
}

void UHSII_SDTrigWidget::SelectStoredType()
{
    FillTypeList();
    const int stored = m_setting[kLegacyTypeAt];
    // A type beyond the end of the current list falls back to the first entry.
    const int index = stored < m_types.Count() ? stored : 0;
    {
        // With the signal blocked, the handler runs once through the call below, even when the
        // index does not change.
        const QSignalBlocker blocker(m_form.cbCmdType);
        m_form.cbCmdType->setCurrentIndex(index);
    }
    on_cbCmdType_currentIndexChanged(index);
}

void UHSII_SDTrigWidget::on_cbCmdType_currentIndexChanged(int index)
{
    // A pattern belongs to the fields of one type, so value and care bytes are cleared; the type
    // and list bytes after them stay.
    std::memset(m_setting, 0, kLegacyTypeAt);
    const QByteArray name = m_types.Name(index);
    m_form.area->SetTable(m_types.Table(index), name, name);
}

void UHSII_SDTrigWidget::LoadSetting()
{
    // SelectStoredType ends in the type handler, which zeroes the pattern bytes, hence the copy
    // taken first.
    quint8 kept[kSettingBytes];
    std::memcpy(kept, m_setting, kSettingBytes);
    SelectStoredType();
    std::memcpy(m_setting, kept, kLegacyTypeAt);
    quint8 value[SDFrameFieldArea::kFrameBytes] = {};
    quint8 care[SDFrameFieldArea::kFrameBytes] = {};
    std::memcpy(value, m_setting + kLegacyValueAt, kLegacyPatternBytes);
    std::memcpy(care, m_setting + kLegacyCareAt, kLegacyPatternBytes);
    m_form.area->LoadPattern(value, care);
}

void UHSII_SDTrigWidget::StoreSetting()
{
    quint8 value[SDFrameFieldArea::kFrameBytes] = {};
    quint8 care[SDFrameFieldArea::kFrameBytes] = {};
    // The buffers start from the stored bytes, so bits that StorePattern leaves alone keep their
    // value. Only the first 5 bytes of each are copied back.
    std::memcpy(value, m_setting + kLegacyValueAt, kLegacyPatternBytes);
    std::memcpy(care, m_setting + kLegacyCareAt, kLegacyPatternBytes);
    m_form.area->StorePattern(value, care);
    std::memcpy(m_setting + kLegacyValueAt, value, kLegacyPatternBytes);
    std::memcpy(m_setting + kLegacyCareAt, care, kLegacyPatternBytes);
    // An empty combo box reports -1, which is stored as type 0.
    m_setting[kLegacyTypeAt] = quint8(qMax(0, m_form.cbCmdType->currentIndex()));
}

void UHSII_SDTrigWidget::on_EditKillFocus()
{
    StoreSetting();
}

void UHSII_SDTrigWidget::on_bnDefault_clicked()
{
    // The list byte is kept, so a setting for responses returns to the first response, not to a
    // command.
    FillTypeList();
    on_cbCmdType_currentIndexChanged(0);
}

void UHSII_SDTrigWidget::on_bnOK_clicked()
{
    StoreSetting();
    accept();
}

// Copies the state of the last store; out must have room for kSettingBytes, and null is ignored.
void UHSII_SDTrigWidget::GetTrigSetting(quint8 *out) const
{
    if (out)
        std::memcpy(out, m_setting, kSettingBytes);
}

QString UHSII_SDTrigWidget::GetCommandText() const
{
    return m_form.cbCmdType->currentText();
}
