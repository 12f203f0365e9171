/*
 * Lets the user edit the SVID filter's conditions in a private copy of the filter's byte block and
 * hands that copy over in one go. CopyFromFilter loads the copy and ShowPanelBlock draws it;
 * adding and removing conditions change only the copy, and FilterApply writes it into the filter.
 * Apply, Clear and the loading hold the filter's block lock while they touch its block, so code
 * taking the same lock sees no half-written conditions. A null filter is allowed: the panel then
 * edits an empty block that goes nowhere.
 */
#include "protocol/svid/ui/SVIDFilterWidget.h"

#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/svid/core/cSVIDFilter.h"
#include "protocol/svid/ui/SVIDFilterSettingDlg.h"

#include <QMutexLocker>
#include <QTableView>

#include <cstring>

namespace Block = ProtocolConfigBlock;

namespace {
// The block bytes the panel edits; those before them (size and enabled
// flag) are the filter's.
constexpr int kSVIDPanelFirstByte = cSVIDFilter::kModeOffset;
constexpr int kSVIDPanelWidth = 300;
constexpr int kSVIDPanelHeight = 420;

// A value outside its list is shown as stored; it matches nothing.
QString SVIDConditionText(const QStringList &texts, int value)
{
    return value >= 0 && value < texts.size() ? texts.at(value) : QString::number(value);
}
} // namespace

SVIDFilterWidget::SVIDFilterWidget(cSVIDFilter *filter, QWidget *parent)
    : cConditionListPanel(SVIDLayout::kMaxConditions, {tr("Address"), tr("Command"), tr("ACK")},
                          {0.2, 0.6, 0.2}, parent),
      m_filter(filter)
{
    ConditionTable()->setObjectName(QStringLiteral("tbCondition"));
    ConditionTable()->setFont(QFont(QStringLiteral("Arial")));
    AddButton()->setIcon(QIcon(QStringLiteral(":/icon/res/AddCross.png")));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    resize(kSVIDPanelWidth, kSVIDPanelHeight);
    CopyFromFilter();
    ShowPanelBlock();
}

void SVIDFilterWidget::CopyFromFilter()
{
    // Starting from an empty block with its size word set leaves a usable panel when there is no
    // filter, or when the filter's own size word differs from kFilterSize and its bytes can't be
    // taken in this layout.
    m_block.fill(0);
    Block::Write<qint32>(m_block.data(), 0, SVIDLayout::kFilterSize);
    if (!m_filter)
        return;
    QMutexLocker lock(&m_filter->BlockLock());
    if (Block::Read<qint32>(m_filter->Block(), 0) == SVIDLayout::kFilterSize)
        std::memcpy(m_block.data(), m_filter->Block(), SVIDLayout::kFilterSize);
}

void SVIDFilterWidget::ShowPanelBlock()
{
    ShowMode(m_block[cSVIDFilter::kModeOffset] == 1);
    RebuildList();
}

int SVIDFilterWidget::ConditionCount() const
{
    // The stored count is clamped, so a bad value can't drive the 4-byte slot offsets past the
    // three arrays: -1 reads as 0 and, with eight slots, 9 reads as 8.
    return qBound(0, Block::Read<qint32>(m_block.data(), cSVIDFilter::kCountOffset),
                  SVIDLayout::kMaxConditions);
}

bool SVIDFilterWidget::ConditionListed(int index) const
{
    const quint8 *b = m_block.data();
    return Block::Read<qint32>(b, cSVIDFilter::kAddressesOffset + 4 * index) != 0 ||
           Block::Read<qint32>(b, cSVIDFilter::kCommandsOffset + 4 * index) != 0 ||
           Block::Read<qint32>(b, cSVIDFilter::kAcksOffset + 4 * index) != 0;
}

QStringList SVIDFilterWidget::ConditionCells(int index) const
{
    const quint8 *b = m_block.data();
    return {SVIDConditionText(SVIDFilterSettingDlg::AddressTexts(),
                              Block::Read<qint32>(b, cSVIDFilter::kAddressesOffset + 4 * index)),
            SVIDConditionText(SVIDFilterSettingDlg::CommandTexts(),
                              Block::Read<qint32>(b, cSVIDFilter::kCommandsOffset + 4 * index)),
            SVIDConditionText(SVIDFilterSettingDlg::AckTexts(),
                              Block::Read<qint32>(b, cSVIDFilter::kAcksOffset + 4 * index))};
}

bool SVIDFilterWidget::AddThroughDialog()
{
    SVIDFilterSettingDlg dialog(SVIDFilterSettingDlg::Condition(), this);
    dialog.setWindowTitle(tr("Hide Items Settings"));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The count is read after the dialog closes, and it is also the index of the first free slot.
    // A full list drops the new condition and reports that nothing was added.
    const int count = ConditionCount();
    if (count >= SVIDLayout::kMaxConditions)
        return false;
    const SVIDFilterSettingDlg::Condition c = dialog.GetCondition();
    quint8 *b = m_block.data();
    Block::Write<qint32>(b, cSVIDFilter::kAddressesOffset + 4 * count, c.address);
    Block::Write<qint32>(b, cSVIDFilter::kCommandsOffset + 4 * count, c.command);
    Block::Write<qint32>(b, cSVIDFilter::kAcksOffset + 4 * count, c.ack);
    Block::Write<qint32>(b, cSVIDFilter::kCountOffset, count + 1);
    return true;
}

void SVIDFilterWidget::RemoveCondition(int index)
{
    const int count = ConditionCount();
    if (index < 0 || index >= count)
        return;
    quint8 *b = m_block.data();
    // The three arrays run in parallel, so the same index must leave each of them. Removing index
    // 1 of 4 moves slots 2 and 3 down to 1 and 2, then zeroes slot 3, which the lower count no
    // longer covers.
    for (int offset : {int(cSVIDFilter::kAddressesOffset), int(cSVIDFilter::kCommandsOffset),
                       int(cSVIDFilter::kAcksOffset)}) {
        for (int i = index; i + 1 < count; ++i)
            Block::Write<qint32>(b, offset + 4 * i, Block::Read<qint32>(b, offset + 4 * (i + 1)));
        Block::Write<qint32>(b, offset + 4 * (count - 1), 0);
    }
    Block::Write<qint32>(b, cSVIDFilter::kCountOffset, count - 1);
}

void SVIDFilterWidget::FilterApply()
{
    m_block[cSVIDFilter::kModeOffset] = ShowModeChecked() ? 1 : 0;
    if (m_filter) {
        QMutexLocker lock(&m_filter->BlockLock());
        // Copying from the mode byte on leaves the filter's size word alone; the enabled flag is
        // set by the call below, still under the lock.
        std::memcpy(m_filter->Block() + kSVIDPanelFirstByte, m_block.data() + kSVIDPanelFirstByte,
                    SVIDLayout::kFilterSize - kSVIDPanelFirstByte);
        m_filter->SetEnabled(true);
    }
    ClearChangeFlags();
}

void SVIDFilterWidget::FilterClear()
{
    m_block[cSVIDFilter::kModeOffset] = 0;
    Block::Write<qint32>(m_block.data(), cSVIDFilter::kCountOffset, 0);
    if (m_filter) {
        QMutexLocker lock(&m_filter->BlockLock());
        m_filter->SetConditionCount(0);
        m_filter->SetEnabled(false);
    }
    ClearChangeFlags();
    ShowPanelBlock();
}

void SVIDFilterWidget::FilterUpdate2UI()
{
    CopyFromFilter();
    ShowPanelBlock();
    ClearChangeFlags();
}
