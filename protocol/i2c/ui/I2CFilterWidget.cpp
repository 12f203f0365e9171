#include "protocol/i2c/ui/I2CFilterWidget.h"

#include "protocol/core/BusTextRules.h"
#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/i2c/core/I2CLayout.h"
#include "protocol/i2c/core/cI2CFilter.h"
#include "protocol/ui/HexFilterEdit.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMutexLocker>

using namespace I2CLayout;
namespace Block = ProtocolConfigBlock;

namespace {
QLabel *Label(const QString &name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

template <class W> W *Named(const QString &name, W *widget)
{
    widget->setObjectName(name);
    return widget;
}

// The widest value each address condition can match.
constexpr quint32 kI2CAddr7Max = 0xFF;
constexpr quint32 kI2CAddr10Max = 0x3FF;
} // namespace

I2CFilterWidget::I2CFilterWidget(cI2CFilter *filter, QWidget *parent)
    : cCommonFilterDlg(parent), m_filter(filter),
      m_edAddrValue(Named(QStringLiteral("m_edAddrValue"), new QLineEdit(this))),
      m_CK_Not7BitAddr(Named(QStringLiteral("m_CK_Not7BitAddr"), new QCheckBox(tr("Not"), this))),
      m_edAddrValueEx(Named(QStringLiteral("m_edAddrValueEx"), new QLineEdit(this))),
      m_CK_Not10BitAddr(Named(QStringLiteral("m_CK_Not10BitAddr"), new QCheckBox(tr("Not"), this))),
      m_CK_ACKADDR(Named(QStringLiteral("m_CK_ACKADDR"), new QCheckBox(tr("Address ACKed"), this))),
      m_CK_NACKADDR(Named(QStringLiteral("m_CK_NACKADDR"), new QCheckBox(tr("Address NACKed"), this))),
      m_CK_Read(Named(QStringLiteral("m_CK_Read"), new QCheckBox(tr("Read"), this))),
      m_CK_Write(Named(QStringLiteral("m_CK_Write"), new QCheckBox(tr("Write"), this))),
      m_edDataValue(Named(QStringLiteral("m_edDataValue"), new QLineEdit(this))),
      m_CK_NotData(Named(QStringLiteral("m_CK_NotData"), new QCheckBox(tr("Not"), this)))
{
    setFont(QFont(QStringLiteral("Arial"), 10));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    resize(313, 414);
    auto *grid = new QGridLayout(this);
    grid->addWidget(Label(QStringLiteral("m_stChkAddr"), tr("7-bit Address (Hex): "), this), 0, 0);
    grid->addWidget(m_edAddrValue, 0, 1);
    grid->addWidget(m_CK_Not7BitAddr, 0, 2);
    grid->addWidget(Label(QStringLiteral("m_stChkAddrEx"), tr("10-bit Address (Hex): "), this), 1, 0);
    grid->addWidget(m_edAddrValueEx, 1, 1);
    grid->addWidget(m_CK_Not10BitAddr, 1, 2);
    grid->addWidget(m_CK_ACKADDR, 2, 0);
    grid->addWidget(m_CK_NACKADDR, 2, 1, 1, 2);
    grid->addWidget(m_CK_Read, 3, 0);
    grid->addWidget(m_CK_Write, 3, 1, 1, 2);
    auto *line = Named(QStringLiteral("line"), new QFrame(this));
    line->setFrameShape(QFrame::HLine);
    grid->addWidget(line, 4, 0, 1, 3);
    auto *label = Label(QStringLiteral("label"),
                        tr("Data (Hex, First at most 8 bytes after the Address, e.g., 1A 2B 3C...):"), this);
    label->setWordWrap(true);
    grid->addWidget(label, 5, 0, 1, 3);
    grid->addWidget(m_edDataValue, 6, 0, 1, 2);
    grid->addWidget(m_CK_NotData, 6, 2);
    grid->setRowStretch(7, 1);
    ConnectChangeSignals(this);
}

void I2CFilterWidget::QStr2QUI32Buf(const QString &text)
{
    if (m_filter)
        m_filter->SetPattern(BusTextRules::ParseHexTokens(text));
}

QString I2CFilterWidget::QUI32Buf2QStr() const
{
    QString text;
    if (!m_filter)
        return text;
    for (quint32 value : m_filter->Pattern())
        text += QString::asprintf("%X ", value);
    return text;
}

void I2CFilterWidget::FilterApply()
{
    if (!m_filter) {
        ClearChangeFlags();
        return;
    }
    QMutexLocker lock(&m_filter->BlockLock());
    quint8 *b = m_filter->Block();
    b[kAddr7OnOffset] = b[kAddr10OnOffset] = b[kDataOnOffset] = 0;
    const auto address = [&](QLineEdit *edit, QCheckBox *notBox, quint32 max, int valueOffset, int notOffset,
                             int onOffset) {
        quint32 value = 0;
        if (!HexFilterEdit::Read(edit, max, &value))
            return;
        Block::Write<qint32>(b, valueOffset, qint32(value));
        Block::Write<qint32>(b, notOffset, notBox->isChecked() ? 1 : 0);
        b[onOffset] = 1;
        m_filter->SetEnabled(true);
    };
    address(m_edAddrValue, m_CK_Not7BitAddr, kI2CAddr7Max, kAddr7ValueOffset, kAddr7NotOffset, kAddr7OnOffset);
    address(m_edAddrValueEx, m_CK_Not10BitAddr, kI2CAddr10Max, kAddr10ValueOffset, kAddr10NotOffset, kAddr10OnOffset);
    if (!m_edDataValue->text().isEmpty()) {
        QStr2QUI32Buf(m_edDataValue->text());
        Block::Write<qint32>(b, kDataNotOffset, m_CK_NotData->isChecked() ? 1 : 0);
        b[kDataOnOffset] = 1;
        m_filter->SetEnabled(true);
    }
    const struct
    {
        QCheckBox *box;
        int offset;
        qint32 value;
    } hides[] = {
        {m_CK_Write, kHideWriteOffset, WriteCode},
        {m_CK_Read, kHideReadOffset, ReadCode},
        {m_CK_ACKADDR, kHideAckedOffset, 1},
        {m_CK_NACKADDR, kHideNackedOffset, 1},
    };
    for (const auto &hide : hides) {
        Block::Write<qint32>(b, hide.offset, hide.box->isChecked() ? hide.value : 0);
        if (hide.box->isChecked())
            m_filter->SetEnabled(true);
    }
    ClearChangeFlags();
}

void I2CFilterWidget::FilterClear()
{
    ClearFilterShared(m_filter);
}

void I2CFilterWidget::FilterUpdate2UI()
{
    if (m_filter && m_filter->Enabled()) {
        ClearControls(this);
        const quint8 *b = m_filter->Block();
        const auto hex = [](qint32 value) { return QString::number(quint32(value), 16).toUpper(); };
        if (b[kAddr7OnOffset]) {
            m_CK_Not7BitAddr->setChecked(Block::Read<qint32>(b, kAddr7NotOffset) != 0);
            m_edAddrValue->setText(hex(Block::Read<qint32>(b, kAddr7ValueOffset)));
        }
        if (b[kAddr10OnOffset]) {
            m_CK_Not10BitAddr->setChecked(Block::Read<qint32>(b, kAddr10NotOffset) != 0);
            m_edAddrValueEx->setText(hex(Block::Read<qint32>(b, kAddr10ValueOffset)));
        }
        if (b[kDataOnOffset]) {
            m_CK_NotData->setChecked(Block::Read<qint32>(b, kDataNotOffset) != 0);
            m_edDataValue->setText(QUI32Buf2QStr());
        }
        m_CK_Write->setChecked(Block::Read<qint32>(b, kHideWriteOffset) == WriteCode);
        m_CK_Read->setChecked(Block::Read<qint32>(b, kHideReadOffset) == ReadCode);
        m_CK_ACKADDR->setChecked(Block::Read<qint32>(b, kHideAckedOffset) != 0);
        m_CK_NACKADDR->setChecked(Block::Read<qint32>(b, kHideNackedOffset) != 0);
    }
    ClearChangeFlags();
}
