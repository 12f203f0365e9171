/*
 * Carries the filter conditions between the panel's controls and the filter's block. The
 * constructor builds the controls, FilterApply writes their state to the block under the block's
 * lock, and FilterUpdate2UI goes the other way and shows what an enabled block holds. Both end by
 * clearing the change flags, since controls and filter have then been brought together. The SPD
 * box exists only when the constructor is asked for it, so its pointer may be null.
 */
#include "protocol/smbus/ui/SMBusFilterWidget.h"

#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/smbus/core/SMBusLayout.h"
#include "protocol/smbus/core/cSMBusFilter.h"
#include "protocol/ui/HexFilterEdit.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMutexLocker>

using namespace SMBusLayout;
namespace Block = ProtocolConfigBlock;

namespace {
// Both conditions compare one byte.
constexpr quint32 kSMBusConditionMax = 0xFF;

// Returns the widget it has named, so that creating, naming and storing or placing it fit in one
// expression.
template <class W> W *SMBusPanelChild(const char *name, W *widget)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QFrame *SMBusPanelLine(const char *name, QWidget *parent)
{
    auto *line = SMBusPanelChild(name, new QFrame(parent));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}
} // namespace

SMBusFilterWidget::SMBusFilterWidget(cSMBusFilter *filter, QWidget *parent)
    : SMBusFilterWidget(filter, true, parent)
{
    // The size is set here and not in the shared constructor, which leaves a derived panel free to
    // choose its own.
    resize(244, 401);
}

// Each control is created with the panel as its parent, so Qt deletes it together with the panel.
SMBusFilterWidget::SMBusFilterWidget(cSMBusFilter *filter, bool withSpd, QWidget *parent)
    : cCommonFilterDlg(parent), m_filter(filter),
      m_edAddrValue(SMBusPanelChild("m_edAddrValue", new QLineEdit(this))),
      m_CK_Not7BitAddr(SMBusPanelChild("m_CK_Not7BitAddr", new QCheckBox(tr("Not"), this))),
      m_edCmdValue(SMBusPanelChild("m_edCmdValue", new QLineEdit(this))),
      m_CK_NotCmdValue(SMBusPanelChild("m_CK_NotCmdValue", new QCheckBox(tr("Not"), this))),
      m_CK_VAILDPEC(SMBusPanelChild("m_CK_VAILDPEC", new QCheckBox(tr("Valid PEC"), this))),
      m_CK_INVAILDPEC(SMBusPanelChild("m_CK_INVAILDPEC", new QCheckBox(tr("Invalid PEC"), this))),
      m_CK_ACKADDR(SMBusPanelChild("m_CK_ACKADDR", new QCheckBox(tr("Address ACKed"), this))),
      m_CK_NACKADDR(SMBusPanelChild("m_CK_NACKADDR", new QCheckBox(tr("Address NACKed"), this))),
      m_CK_Read(SMBusPanelChild("m_CK_Read", new QCheckBox(tr("Read"), this))),
      m_CK_Write(SMBusPanelChild("m_CK_Write", new QCheckBox(tr("Write"), this)))
{
    setFont(QFont(QStringLiteral("Arial"), 10));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto *grid = new QGridLayout(this);
    int row = 0;
    grid->addWidget(SMBusPanelChild("m_stChkAddr", new QLabel(tr("7-bit Address (Hex): "), this)), row, 0, 1,
                    2);
    // The row number goes up before the Not box is placed, and the edit field then uses the same
    // number, which puts the two side by side.
    grid->addWidget(m_CK_Not7BitAddr, ++row, 0);
    grid->addWidget(m_edAddrValue, row, 1);
    grid->addWidget(SMBusPanelChild("label", new QLabel(tr("Command (Hex):"), this)), ++row, 0, 1, 2);
    grid->addWidget(m_CK_NotCmdValue, ++row, 0);
    grid->addWidget(m_edCmdValue, row, 1);
    grid->addWidget(SMBusPanelLine("line", this), ++row, 0, 1, 2);
    if (withSpd) {
        m_CK_NotSPD = SMBusPanelChild("m_CK_NotSPD", new QCheckBox(tr("Not SPD devices"), this));
        grid->addWidget(m_CK_NotSPD, ++row, 0, 1, 2);
    }
    grid->addWidget(m_CK_VAILDPEC, ++row, 0, 1, 2);
    grid->addWidget(m_CK_INVAILDPEC, ++row, 0, 1, 2);
    grid->addWidget(m_CK_ACKADDR, ++row, 0, 1, 2);
    grid->addWidget(m_CK_NACKADDR, ++row, 0, 1, 2);
    if (withSpd)
        grid->addWidget(SMBusPanelLine("line_2", this), ++row, 0, 1, 2);
    grid->addWidget(m_CK_Read, ++row, 0, 1, 2);
    grid->addWidget(m_CK_Write, ++row, 0, 1, 2);
    // The empty last row takes the spare height and keeps the controls together at the top.
    grid->setRowStretch(++row, 1);
    // This comes last, when all the controls exist.
    ConnectChangeSignals(this);
}

void SMBusFilterWidget::FilterApply()
{
    if (!m_filter) {
        ClearChangeFlags();
        return;
    }
    // The setters below do not lock by themselves, so the lock is held until the function returns.
    QMutexLocker lock(&m_filter->BlockLock());
    quint8 *b = m_filter->Block();
    // Both conditions are switched off first, so a field that yields no value leaves its condition
    // off. The old value and Not word stay in the block but are not looked at. The enabled flag is
    // not cleared here; an enabled block without conditions hides nothing.
    b[kAddressOnOffset] = b[kCommandOnOffset] = 0;
    quint32 value = 0;
    if (HexFilterEdit::Read(m_edAddrValue, kSMBusConditionMax, &value)) {
        m_filter->SetAddressCondition(true, value, m_CK_Not7BitAddr->isChecked());
        m_filter->SetEnabled(true);
    }
    if (HexFilterEdit::Read(m_edCmdValue, kSMBusConditionMax, &value)) {
        m_filter->SetCommandCondition(true, value, m_CK_NotCmdValue->isChecked());
        m_filter->SetEnabled(true);
    }
    const bool spd = m_CK_NotSPD && m_CK_NotSPD->isChecked();
    // The result can be ignored: on a bus without this condition the call changes nothing.
    m_filter->SetHideNotSpd(spd);
    m_filter->SetHideValidPec(m_CK_VAILDPEC->isChecked());
    m_filter->SetHideInvalidPec(m_CK_INVAILDPEC->isChecked());
    m_filter->SetHideAcked(m_CK_ACKADDR->isChecked());
    m_filter->SetHideNacked(m_CK_NACKADDR->isChecked());
    m_filter->SetHideRead(m_CK_Read->isChecked());
    m_filter->SetHideWrite(m_CK_Write->isChecked());
    // One checked box is enough to enable the filter. The SPD box is handled apart, because this
    // loop dereferences each pointer and that one may be null.
    for (const QCheckBox *box :
         {m_CK_VAILDPEC, m_CK_INVAILDPEC, m_CK_ACKADDR, m_CK_NACKADDR, m_CK_Read, m_CK_Write}) {
        if (box->isChecked())
            m_filter->SetEnabled(true);
    }
    if (spd)
        m_filter->SetEnabled(true);
    ClearChangeFlags();
}

void SMBusFilterWidget::FilterClear()
{
    ClearFilterShared(m_filter);
}

void SMBusFilterWidget::FilterUpdate2UI()
{
    if (m_filter && m_filter->Enabled()) {
        // The code below sets a text only for a condition that is on, so whatever the controls
        // showed before has to go first. For a disabled filter the controls are left alone.
        ClearControls(this);
        const quint8 *b = m_filter->Block();
        const FilterLayout &layout = m_filter->Layout();
        // Gives upper-case digits without leading zeros: 9 shows as "9" and 171 as "AB".
        const auto hex = [](qint32 value) { return QString::number(quint32(value), 16).toUpper(); };
        if (b[kAddressOnOffset]) {
            m_CK_Not7BitAddr->setChecked(Block::Read<qint32>(b, kAddressNotOffset) != 0);
            m_edAddrValue->setText(hex(Block::Read<qint32>(b, kAddressValueOffset)));
        }
        if (b[kCommandOnOffset]) {
            m_CK_NotCmdValue->setChecked(Block::Read<qint32>(b, kCommandNotOffset) != 0);
            m_edCmdValue->setText(hex(Block::Read<qint32>(b, kCommandValueOffset)));
        }
        if (m_CK_NotSPD && layout.hideNotSpdOffset >= 0)
            m_CK_NotSPD->setChecked(b[layout.hideNotSpdOffset] != 0);
        m_CK_VAILDPEC->setChecked(b[layout.hideValidPecOffset] != 0);
        m_CK_INVAILDPEC->setChecked(b[layout.hideInvalidPecOffset] != 0);
        m_CK_ACKADDR->setChecked(b[layout.hideAckedOffset] != 0);
        m_CK_NACKADDR->setChecked(b[layout.hideNackedOffset] != 0);
        // The block holds the direction's code here, so the test is for that code and not just for
        // a nonzero value.
        m_CK_Write->setChecked(Block::Read<qint32>(b, kHideWriteOffset) == WriteCode);
        m_CK_Read->setChecked(Block::Read<qint32>(b, kHideReadOffset) == ReadCode);
    }
    ClearChangeFlags();
}
