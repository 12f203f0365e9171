#include "protocol/hidi2c/ui/HIDOverI2CFilterWidget.h"

#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/core/cProtocolFilter.h"
#include "protocol/hidi2c/core/HIDOverI2CLayout.h"

#include <QCheckBox>
#include <QMutexLocker>
#include <QVBoxLayout>
using namespace HIDOverI2CLayout;
namespace Block = ProtocolConfigBlock;

HIDOverI2CFilterWidget::HIDOverI2CFilterWidget(cProtocolFilter *filter, QWidget *parent)
    : cCommonFilterDlg(parent), m_filter(filter)
{
    setFont(QFont(QStringLiteral("Arial"), 10));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    resize(203, 202);
    struct Row
    {
        const char *name;
        const char *text;
        int offset;
        qint32 code;
    };
    const Row rows[] = {
        {"m_CK_HID", QT_TR_NOOP("HID Descriptor"), kHideDescriptorOffset, 1},
        {"m_CK_NotHID", QT_TR_NOOP("Not HID Descriptor"), kHideNotDescriptorOffset, 1},
        {"m_CK_ReportDesc", QT_TR_NOOP("Report Descriptor"), kHideReportDescOffset, 1},
        {"m_CK_NotReportDesc", QT_TR_NOOP("Not Report Descriptor"), kHideNotReportDescOffset, 1},
        {"m_CK_Read", QT_TR_NOOP("Read"), kHideReadOffset, I2CLayout::ReadCode},
        {"m_CK_Write", QT_TR_NOOP("Write"), kHideWriteOffset, I2CLayout::WriteCode},
    };
    auto *layout = new QVBoxLayout(this);
    for (const Row &row : rows) {
        auto *box = new QCheckBox(tr(row.text), this);
        box->setObjectName(QString::fromLatin1(row.name));
        layout->addWidget(box);
        m_options.append({box, row.offset, row.code});
    }
    layout->addStretch();
    ConnectChangeSignals(this);
}

void HIDOverI2CFilterWidget::FilterApply()
{
    if (!m_filter) {
        ClearChangeFlags();
        return;
    }
    QMutexLocker lock(&m_filter->BlockLock());
    quint8 *b = m_filter->Block();
    for (const Option &option : m_options) {
        const bool on = option.box->isChecked();
        Block::Write<qint32>(b, option.offset, on ? option.code : 0);
        if (on)
            b[kEnabledOffset] = 1;
    }
    ClearChangeFlags();
}

void HIDOverI2CFilterWidget::FilterClear()
{
    ClearFilterShared(m_filter);
}

void HIDOverI2CFilterWidget::FilterUpdate2UI()
{
    if (m_filter && m_filter->Block()[kEnabledOffset]) {
        ClearControls(this);
        const quint8 *b = m_filter->Block();
        for (const Option &option : m_options)
            option.box->setChecked(Block::Read<qint32>(b, option.offset) == option.code);
    }
    ClearChangeFlags();
}
