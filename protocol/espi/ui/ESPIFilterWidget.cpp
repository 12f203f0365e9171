/*
 * Shows and edits the eSPI filter through a private copy of its block, so that half-made edits do
 * not reach the filter. CopyFromFilter loads the copy under the block lock, ShowPanelBlock puts it
 * on screen, and the add and remove overrides change the copy alone. Conditions lie in parallel
 * arrays indexed by slot, with a count that says how many slots are in use. The mode and the two
 * check boxes stay in their widgets until FilterApply gathers them and writes the panel's bytes
 * back under the same lock.
 */
#include "protocol/espi/ui/ESPIFilterWidget.h"

#include "app/core/FormatHelpers.h"
#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/core/cProtocolFilter.h"
#include "protocol/espi/ui/ESPIFilterSettingDlg.h"

#include <QCheckBox>
#include <QMutexLocker>
#include <QVBoxLayout>

#include <cstring>

using namespace ESPILayout;
namespace Block = ProtocolConfigBlock;

namespace {
// The block bytes the panel edits; those before them are the framework's.
constexpr int kESPIPanelFirstByte = kFilterShowMatchedOffset;
// Addresses are stored as quint64, so their text is made for all 64 bits.
constexpr int kESPIAddressTextBits = 64;

QString ESPIAddressText(quint64 value)
{
    return HexTextH(value, kESPIAddressTextBits);
}
} // namespace

ESPIFilterWidget::ESPIFilterWidget(cProtocolFilter *filter, QWidget *parent)
    : cConditionListPanel(kMaxConditions, {tr("Command"), tr("Addr. Condition")}, {0.4, 0.6}, parent),
      m_filter(filter), m_ckHideDetail(new QCheckBox(tr("Hide Detail Display"), this)),
      m_ckHideAlert(new QCheckBox(tr("Hide Alert"), this))
{
    m_ckHideDetail->setObjectName(QStringLiteral("ckHideDetail"));
    m_ckHideAlert->setObjectName(QStringLiteral("ckHideAlert"));
    OptionsLayout()->addWidget(m_ckHideDetail);
    OptionsLayout()->addWidget(m_ckHideAlert);
    connect(m_ckHideDetail, &QCheckBox::clicked, this, &cCommonWidgetChange::On_WidgetChange);
    connect(m_ckHideAlert, &QCheckBox::clicked, this, &cCommonWidgetChange::On_WidgetChange);
    resize(300, 420);
    // The first fill belongs in this body: while the base constructor ran, virtual calls could not
    // reach this class's ConditionCount and ConditionCells, and the two check boxes did not exist
    // yet.
    CopyFromFilter();
    ShowPanelBlock();
}

// Starts from an empty block that already carries its size, and leaves it so when there is no
// filter, no block, or a stored size other than kFilterSize. The panel then lists no conditions
// instead of reading a differently sized block at these offsets.
void ESPIFilterWidget::CopyFromFilter()
{
    m_block.fill(0);
    Block::Write<qint32>(m_block.data(), 0, kFilterSize);
    if (!m_filter || !m_filter->Block())
        return;
    QMutexLocker lock(&m_filter->BlockLock());
    if (Block::Read<qint32>(m_filter->Block(), 0) == kFilterSize)
        std::memcpy(m_block.data(), m_filter->Block(), kFilterSize);
}

// setChecked does not emit clicked, so showing the two boxes does not report a user change through
// On_WidgetChange.
void ESPIFilterWidget::ShowPanelBlock()
{
    ShowMode(m_block[kFilterShowMatchedOffset] != 0);
    m_ckHideDetail->setChecked(m_block[kFilterHideDetailOffset] != 0);
    m_ckHideAlert->setChecked(m_block[kFilterHideAlertOffset] != 0);
    RebuildList();
}

// Clamps the stored count so that offsets built from it stay inside the arrays: -1 counts as 0,
// and anything above kMaxConditions counts as kMaxConditions.
int ESPIFilterWidget::ConditionCount() const
{
    return qBound(0, Block::Read<qint32>(m_block.data(), kFilterCountOffset), kMaxConditions);
}

// Reads one slot across the four arrays. Items and comparisons are 4 bytes wide and addresses 8,
// so index 2 lies 8 bytes into the first two arrays and 16 bytes into the others. The index must
// be below ConditionCount.
QStringList ESPIFilterWidget::ConditionCells(int index) const
{
    const quint8 *b = m_block.data();
    const qint32 item = Block::Read<qint32>(b, kFilterItemOffset + 4 * index);
    const qint32 compare = Block::Read<qint32>(b, kFilterCompareOffset + 4 * index);
    const QString a = ESPIAddressText(Block::Read<quint64>(b, kFilterFirstOffset + 8 * index));
    const QString second = ESPIAddressText(Block::Read<quint64>(b, kFilterSecondOffset + 8 * index));
    const QStringList items = ESPIFilterSettingDlg::ItemTexts();
    // A stored item or comparison no condition has matches nothing; its
    // number is shown as stored.
    const QString command = item >= 0 && item < items.size() ? items.at(item) : QString::number(item);
    QString address;
    switch (compare) {
    case AnyAddress:
        address = QStringLiteral("---");
        break;
    case EqualAddress:
        address = QStringLiteral("Address = ") + a;
        break;
    case NotEqualAddress:
        address = QStringLiteral("Address != ") + a;
        break;
    case AboveAddress:
        address = QStringLiteral("Address > ") + a;
        break;
    case BelowAddress:
        address = QStringLiteral("Address < ") + a;
        break;
    case InRangeAddress:
        address = a + QStringLiteral(" < Address < ") + second;
        break;
    case NotInRangeAddress:
        address = QStringLiteral("Address > ") + a + QStringLiteral(" or Address < ") + second;
        break;
    default:
        address = QString::number(compare);
        break;
    }
    return {command, address};
}

// Appends the accepted condition and returns true only when the copy changed; a cancelled dialog
// or a full list gives false. With three conditions present the new one takes slot 3, its item 12
// bytes and its addresses 24 bytes into their arrays, and the count becomes 4.
bool ESPIFilterWidget::AddThroughDialog()
{
    ESPIFilterSettingDlg dialog(this);
    dialog.setWindowTitle(tr("Hide Items Settings"));
    dialog.SetCondition(ESPIFilterSettingDlg::Condition());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const int count = ConditionCount();
    if (count >= kMaxConditions)
        return false;
    const ESPIFilterSettingDlg::Condition c = dialog.GetCondition();
    quint8 *b = m_block.data();
    Block::Write<qint32>(b, kFilterItemOffset + 4 * count, c.item);
    Block::Write<qint32>(b, kFilterCompareOffset + 4 * count, c.compare);
    Block::Write<quint64>(b, kFilterFirstOffset + 8 * count, c.first);
    Block::Write<quint64>(b, kFilterSecondOffset + 8 * count, c.second);
    Block::Write<qint32>(b, kFilterCountOffset, count + 1);
    return true;
}

void ESPIFilterWidget::RemoveCondition(int index)
{
    const int count = ConditionCount();
    if (index < 0 || index >= count)
        return;
    quint8 *b = m_block.data();
    // Ascending order matters, since each slot has to be read before it is overwritten. Removing
    // index 1 of 4 moves slots 2 and 3 to 1 and 2; removing the last one moves nothing.
    for (int i = index; i + 1 < count; ++i) {
        Block::Write<qint32>(b, kFilterItemOffset + 4 * i,
                             Block::Read<qint32>(b, kFilterItemOffset + 4 * (i + 1)));
        Block::Write<qint32>(b, kFilterCompareOffset + 4 * i,
                             Block::Read<qint32>(b, kFilterCompareOffset + 4 * (i + 1)));
        Block::Write<quint64>(b, kFilterFirstOffset + 8 * i,
                              Block::Read<quint64>(b, kFilterFirstOffset + 8 * (i + 1)));
        Block::Write<quint64>(b, kFilterSecondOffset + 8 * i,
                              Block::Read<quint64>(b, kFilterSecondOffset + 8 * (i + 1)));
    }
    // The slot left over is zeroed, so no stale condition goes along when FilterApply copies the
    // whole panel range.
    const int last = count - 1;
    Block::Write<qint32>(b, kFilterItemOffset + 4 * last, 0);
    Block::Write<qint32>(b, kFilterCompareOffset + 4 * last, 0);
    Block::Write<quint64>(b, kFilterFirstOffset + 8 * last, 0);
    Block::Write<quint64>(b, kFilterSecondOffset + 8 * last, 0);
    Block::Write<qint32>(b, kFilterCountOffset, last);
}

void ESPIFilterWidget::FilterApply()
{
    m_block[kFilterShowMatchedOffset] = ShowModeChecked() ? 1 : 0;
    m_block[kFilterHideDetailOffset] = m_ckHideDetail->isChecked() ? 1 : 0;
    m_block[kFilterHideAlertOffset] = m_ckHideAlert->isChecked() ? 1 : 0;
    if (m_filter && m_filter->Block()) {
        QMutexLocker lock(&m_filter->BlockLock());
        quint8 *b = m_filter->Block();
        // The copy starts at kESPIPanelFirstByte, so the bytes in front keep what the filter holds
        // now, which may be newer than this panel's copy.
        std::memcpy(b + kESPIPanelFirstByte, m_block.data() + kESPIPanelFirstByte,
                    kFilterSize - kESPIPanelFirstByte);
        m_filter->SetActive(1);
    }
    ClearChangeFlags();
}

// Empties the panel's whole range in the copy, but in the filter's block only the three flags and
// the count: slots left there are out of use once the count is 0. The filter's block changes at
// once, without FilterApply.
void ESPIFilterWidget::FilterClear()
{
    std::memset(m_block.data() + kESPIPanelFirstByte, 0, kFilterSize - kESPIPanelFirstByte);
    if (m_filter && m_filter->Block()) {
        QMutexLocker lock(&m_filter->BlockLock());
        quint8 *b = m_filter->Block();
        b[kFilterShowMatchedOffset] = b[kFilterHideDetailOffset] = b[kFilterHideAlertOffset] = 0;
        Block::Write<qint32>(b, kFilterCountOffset, 0);
    }
    // The inner scope has released the block lock by now, so ClearFilterShared is called without
    // it.
    ClearFilterShared(m_filter);
    ShowPanelBlock();
}

// Throws away edits not yet applied and starts again from the filter's block, which is why the
// change flags are cleared as well.
void ESPIFilterWidget::FilterUpdate2UI()
{
    CopyFromFilter();
    ShowPanelBlock();
    ClearChangeFlags();
}
