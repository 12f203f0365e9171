/*
 * Shows the SPI filter in a small form and writes the form back to the filter's block.
 * FilterUpdate2UI() fills the controls from the block, and FilterApply() parses the typed lists
 * and stores them with their flags. Both end by clearing the change flags, so that afterwards the
 * panel counts as unchanged.
 */
#include "protocol/spi/ui/SPIFilterWidget.h"

#include "protocol/spi/core/SPILayout.h"
#include "protocol/spi/core/cSPIFilter.h"
#include "protocol/core/ProtocolConfigBlock.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMutexLocker>

using namespace SPILayout;
namespace Block = ProtocolConfigBlock;

namespace {
template <class W> W *Named(const QString &name, W *widget)
{
    widget->setObjectName(name);
    return widget;
}
} // namespace

SPIFilterWidget::SPIFilterWidget(cSPIFilter *filter, QWidget *parent)
    : cCommonFilterDlg(parent), m_filter(filter),
      m_ckNotSDI(Named(QStringLiteral("m_ckNotSDI"), new QCheckBox(tr("Not SDI"), this))),
      m_leSDI(Named(QStringLiteral("m_leSDI"), new QLineEdit(this))),
      m_ckNotSDO(Named(QStringLiteral("m_ckNotSDO"), new QCheckBox(tr("Not SDO"), this))),
      m_leSDO(Named(QStringLiteral("m_leSDO"), new QLineEdit(this))),
      m_cbCh(Named(QStringLiteral("m_cbCh"), new QComboBox(this)))
{
    setFont(QFont(QStringLiteral("Arial"), 10));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    resize(273, 240);
    auto *form = new QFormLayout(this);
    form->addRow(Named(QStringLiteral("label"), new QLabel(tr("Data: (xxh xxh xxh...)"), this)));
    form->addRow(m_ckNotSDI, m_leSDI);
    form->addRow(m_ckNotSDO, m_leSDO);
    form->addRow(Named(QStringLiteral("label_2"), new QLabel(tr("Channel"), this)), m_cbCh);
    // The index of an entry is stored as the hidden side, so the order must stay None, SDI, SDO.
    m_cbCh->addItems({tr("None"), tr("SDI"), tr("SDO")});
    ConnectChangeSignals(this);
    // A page loaded with a filter keeps it: the panel shows the block.
    FilterUpdate2UI();
}

QString SPIFilterWidget::SideText(int side) const
{
    // The filter must not be null here; FilterUpdate2UI() checks it before the call.
    const QString typed = m_filter->TypedText(side);
    if (!typed.isEmpty())
        return typed;
    QString text;
    // The values 5A and 3 become "5A 03 ", which ParsePattern() reads back as the same list.
    for (quint32 value : m_filter->Pattern(side))
        text += QString::asprintf("%02X ", value);
    return text;
}

void SPIFilterWidget::FilterApply()
{
    if (!m_filter) {
        ClearChangeFlags();
        return;
    }
    // SetPattern() and SetTypedText() take no lock themselves, so this one covers the whole
    // rewrite.
    QMutexLocker lock(&m_filter->BlockLock());
    quint8 *b = m_filter->Block();
    // The filter starts as off. A side with values or a hidden side turns it on, while a Not box
    // alone does not.
    b[kEnabledOffset] = 0;
    QLineEdit *const edits[2] = {m_leSDI, m_leSDO};
    QCheckBox *const nots[2] = {m_ckNotSDI, m_ckNotSDO};
    for (int side = Sdi; side <= Sdo; ++side) {
        const QString text = edits[side]->text();
        const std::vector<quint32> values = text.isEmpty() ? std::vector<quint32>() : cSPIFilter::ParsePattern(text);
        m_filter->SetPattern(side, values);
        // Text without a hexadecimal digit gives an empty list and leaves the side off, though the
        // text itself is still kept.
        b[kOnOffset[side]] = values.empty() ? 0 : 1;
        if (!values.empty())
            b[kEnabledOffset] = 1;
        m_filter->SetTypedText(side, text);
        b[kNotOffset[side]] = nots[side]->isChecked() ? 1 : 0;
    }
    const int hidden = m_cbCh->currentIndex();
    Block::Write<qint32>(b, kHiddenSideOffset, hidden);
    if (hidden != 0)
        b[kEnabledOffset] = 1;
    ClearChangeFlags();
}

void SPIFilterWidget::FilterClear()
{
    ClearFilterShared(m_filter);
}

void SPIFilterWidget::FilterUpdate2UI()
{
    if (m_filter && m_filter->Block()[kEnabledOffset]) {
        ClearControls(this);
        const quint8 *b = m_filter->Block();
        // A side that is off was stored without values, so its controls are not filled.
        if (b[kOnOffset[Sdi]]) {
            m_ckNotSDI->setChecked(b[kNotOffset[Sdi]] != 0);
            m_leSDI->setText(SideText(Sdi));
        }
        if (b[kOnOffset[Sdo]]) {
            m_ckNotSDO->setChecked(b[kNotOffset[Sdo]] != 0);
            m_leSDO->setText(SideText(Sdo));
        }
        // The bound keeps the index on one of the three entries even for a block that was not
        // repaired on loading.
        m_cbCh->setCurrentIndex(qBound(0, Block::Read<qint32>(b, kHiddenSideOffset), 2));
    }
    ClearChangeFlags();
}
