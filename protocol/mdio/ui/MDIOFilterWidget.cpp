/*
 * Builds the filter panel and moves its settings between the controls and the filter's byte block.
 * FilterApply writes the controls into the block, and FilterUpdate2UI reads them back from it.
 * Both directions use the same condition descriptors for the PHY, register and data fields, so
 * each set of offsets is given in one place. Each path ends by clearing the change flags, except
 * FilterClear, which leaves everything to a shared helper.
 */
#include "protocol/mdio/ui/MDIOFilterWidget.h"

#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/core/cProtocolFilter.h"
#include "protocol/mdio/core/MDIOLayout.h"
#include "protocol/ui/HexFilterEdit.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMutexLocker>

using namespace MDIOLayout;
namespace Block = ProtocolConfigBlock;

namespace {
// Returns the widget with its own type, so that a child can be named and used within one
// expression, as in the constructor's initialiser list and the addWidget calls.
template <class W> W *MDIOPanelChild(const char *name, W *widget)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QFrame *MDIOPanelLine(const char *name, QWidget *parent)
{
    auto *line = MDIOPanelChild(name, new QFrame(parent));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// One value condition of the block: its value, "Not" and on fields, and the
// widest value a row can carry there.
struct MDIOCondition
{
    // In the block the value and the "Not" flag are 32-bit fields, while the on flag is a single
    // byte.
    int valueOffset;
    int notOffset;
    int onOffset;
    quint32 maxValue;
};
// PHY and register addresses have five bits, hence 0x1F as the limit; the data word has sixteen.
constexpr MDIOCondition kPhyCondition{kPhyValueOffset, kPhyNotOffset, kPhyOnOffset, 0x1F};
constexpr MDIOCondition kRegCondition{kRegValueOffset, kRegNotOffset, kRegOnOffset, 0x1F};
constexpr MDIOCondition kDataCondition{kDataValueOffset, kDataNotOffset, kDataOnOffset, 0xFFFF};
} // namespace

// All controls get this panel as their parent, so Qt deletes them with it and no destructor is
// needed.
MDIOFilterWidget::MDIOFilterWidget(cProtocolFilter *filter, QWidget *parent)
    : cCommonFilterDlg(parent), m_filter(filter),
      m_edPHYAddr(MDIOPanelChild("m_edPHYAddr", new QLineEdit(this))),
      m_CK_NotPHYAddr(MDIOPanelChild("m_CK_NotPHYAddr", new QCheckBox(tr("Not"), this))),
      m_edREGAddr(MDIOPanelChild("m_edREGAddr", new QLineEdit(this))),
      m_CK_NotREGAddr(MDIOPanelChild("m_CK_NotREGAddr", new QCheckBox(tr("Not"), this))),
      m_edDataValue(MDIOPanelChild("m_edDataValue", new QLineEdit(this))),
      m_CK_NotDataValue(MDIOPanelChild("m_CK_NotDataValue", new QCheckBox(tr("Not"), this))),
      m_CK_Addr(MDIOPanelChild("m_CK_Addr", new QCheckBox(tr("Address"), this))),
      m_CK_Read(MDIOPanelChild("m_CK_Read", new QCheckBox(tr("Read"), this))),
      m_CK_Write(MDIOPanelChild("m_CK_Write", new QCheckBox(tr("Write"), this))),
      m_CK_RdInc(MDIOPanelChild("m_CK_RdInc", new QCheckBox(tr("Read Inc."), this)))
{
    setFont(QFont(QStringLiteral("Arial"), 10));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    resize(259, 438);
    auto *grid = new QGridLayout(this);
    // The row counter advances at the first widget of a line, and a second widget beside it reuses
    // the value. The calls therefore have to stay in this order: the "Not" box moves to the next
    // row and its edit joins it there.
    int row = 0;
    grid->addWidget(MDIOPanelChild("m_stChkAddr", new QLabel(tr("PHY Address (Hex): "), this)), row, 0, 1, 2);
    grid->addWidget(m_CK_NotPHYAddr, ++row, 0);
    grid->addWidget(m_edPHYAddr, row, 1);
    grid->addWidget(MDIOPanelLine("line", this), ++row, 0, 1, 2);
    grid->addWidget(MDIOPanelChild("m_stChkAddrEx", new QLabel(tr("REG Address (Hex): "), this)), ++row, 0, 1,
                    2);
    grid->addWidget(m_CK_NotREGAddr, ++row, 0);
    grid->addWidget(m_edREGAddr, row, 1);
    grid->addWidget(MDIOPanelLine("line_2", this), ++row, 0, 1, 2);
    grid->addWidget(MDIOPanelChild("m_stChkAddrEx_2", new QLabel(tr("Data / Address  (Hex): "), this)), ++row,
                    0, 1, 2);
    grid->addWidget(m_CK_NotDataValue, ++row, 0);
    grid->addWidget(m_edDataValue, row, 1);
    grid->addWidget(MDIOPanelLine("line_3", this), ++row, 0, 1, 2);
    grid->addWidget(MDIOPanelChild("label", new QLabel(tr("Operation:"), this)), ++row, 0, 1, 2);
    grid->addWidget(m_CK_Addr, ++row, 0, 1, 2);
    grid->addWidget(m_CK_Read, ++row, 0, 1, 2);
    grid->addWidget(m_CK_Write, ++row, 0, 1, 2);
    grid->addWidget(m_CK_RdInc, ++row, 0, 1, 2);
    // The empty last row takes all spare height, which keeps the controls together at the top.
    grid->setRowStretch(++row, 1);
    // This comes last, when every control already exists.
    ConnectChangeSignals(this);
}

// Without a filter there is nowhere to store the settings, so only the change flags are cleared.
void MDIOFilterWidget::FilterApply()
{
    if (!m_filter) {
        ClearChangeFlags();
        return;
    }
    // The lock is held over all the writes, so that a reader taking the same lock can't see a
    // condition half written.
    QMutexLocker lock(&m_filter->BlockLock());
    quint8 *b = m_filter->Block();
    const auto apply = [&](const MDIOCondition &c, QLineEdit *edit, const QCheckBox *notBox) {
        // The condition is off until its value and "Not" are both stored. When the edit gives no
        // usable value it stays off, and the old value remains in the block without effect on the
        // panel.
        b[c.onOffset] = 0;
        quint32 value = 0;
        if (!HexFilterEdit::Read(edit, c.maxValue, &value))
            return;
        Block::Write<quint32>(b, c.valueOffset, value);
        Block::Write<qint32>(b, c.notOffset, notBox->isChecked() ? 1 : 0);
        b[c.onOffset] = 1;
        // One active condition is enough to raise the enabled byte of the whole filter.
        b[kEnabledOffset] = 1;
    };
    apply(kPhyCondition, m_edPHYAddr, m_CK_NotPHYAddr);
    apply(kRegCondition, m_edREGAddr, m_CK_NotREGAddr);
    apply(kDataCondition, m_edDataValue, m_CK_NotDataValue);
    // A checked box means that the rows of this operation are hidden, not that they are shown.
    const std::pair<int, const QCheckBox *> operations[] = {
        {kHideAddressOffset, m_CK_Addr},
        {kHideReadOffset, m_CK_Read},
        {kHideWriteOffset, m_CK_Write},
        {kHideReadIncOffset, m_CK_RdInc},
    };
    for (const auto &op : operations) {
        Block::Write<qint32>(b, op.first, op.second->isChecked() ? 1 : 0);
        if (op.second->isChecked())
            b[kEnabledOffset] = 1;
    }
    ClearChangeFlags();
}

void MDIOFilterWidget::FilterClear()
{
    // The pointer is passed on as it is, null included.
    ClearFilterShared(m_filter);
}

void MDIOFilterWidget::FilterUpdate2UI()
{
    // With no filter or a disabled one the controls keep what they show.
    if (m_filter && m_filter->Block()[kEnabledOffset]) {
        // The controls are emptied first because a condition that is off is skipped below, and its
        // old text would otherwise stay.
        ClearControls(this);
        const quint8 *b = m_filter->Block();
        const auto show = [b](const MDIOCondition &c, QLineEdit *edit, QCheckBox *notBox) {
            if (!b[c.onOffset])
                return;
            // The number is shown in the form in which it is typed, without a prefix: a stored 31
            // appears as "1F".
            edit->setText(QString::number(Block::Read<quint32>(b, c.valueOffset), 16).toUpper());
            notBox->setChecked(Block::Read<qint32>(b, c.notOffset) != 0);
        };
        show(kPhyCondition, m_edPHYAddr, m_CK_NotPHYAddr);
        show(kRegCondition, m_edREGAddr, m_CK_NotREGAddr);
        show(kDataCondition, m_edDataValue, m_CK_NotDataValue);
        m_CK_Addr->setChecked(Block::Read<qint32>(b, kHideAddressOffset) != 0);
        m_CK_Read->setChecked(Block::Read<qint32>(b, kHideReadOffset) != 0);
        m_CK_Write->setChecked(Block::Read<qint32>(b, kHideWriteOffset) != 0);
        m_CK_RdInc->setChecked(Block::Read<qint32>(b, kHideReadIncOffset) != 0);
    }
    // Filling the controls can itself raise the change flags, so they are cleared after it.
    ClearChangeFlags();
}
