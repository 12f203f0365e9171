#include "protocol/bissc/ui/BissCFilterWidget.h"

#include "protocol/bissc/core/BissCLayout.h"
#include "protocol/bissc/core/cBissCFilter.h"
#include "protocol/ui/FilterCodeList.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMutexLocker>

#include <algorithm>

using namespace BissCLayout;

namespace {
template <class W> W *Named(const char *name, W *widget)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}
} // namespace

BissCFilterWidget::BissCFilterWidget(cBissCFilter *filter, QWidget *parent)
    : cCommonFilterDlg(parent), m_filter(filter), m_edAddrValue(Named("m_edAddrValue", new QLineEdit(this))),
      m_CK_NotAddr(Named("m_CK_NotAddr", new QCheckBox(tr("Not"), this))),
      m_CK_Cmd_Addressed(Named("m_CK_Cmd_Addressed", new QCheckBox(tr("Command (Addressed)"), this))),
      m_CK_NonImplement(Named("m_CK_NonImplement", new QCheckBox(tr("Non-implement"), this))),
      m_CK_RegRead(Named("m_CK_RegRead", new QCheckBox(tr("Register Read Access"), this))),
      m_CK_RegWrite(Named("m_CK_RegWrite", new QCheckBox(tr("Register Write Access"), this))),
      m_CK_Cmd_Broadcast(Named("m_CK_Cmd_Broadcast", new QCheckBox(tr("Command (Broadcast)"), this)))
{
    setObjectName(QStringLiteral("BissCFilterWidget"));
    setWindowTitle(tr("Form"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_edAddrValue->setFont(QFont(QStringLiteral("Arial"), 10));
    auto *grid = new QGridLayout(this);
    grid->addWidget(Named("m_stChkAddr", new QLabel(tr("Address (Hex): "), this)), 0, 0);
    grid->addWidget(m_edAddrValue, 0, 1);
    grid->addWidget(m_CK_NotAddr, 0, 2);
    auto *line = Named("line", new QFrame(this));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    grid->addWidget(line, 1, 0, 1, 3);
    int row = 2;
    for (QCheckBox *box : {m_CK_Cmd_Addressed, m_CK_NonImplement, m_CK_RegRead, m_CK_RegWrite, m_CK_Cmd_Broadcast})
        grid->addWidget(box, row++, 0, 1, 3);
    grid->setRowStretch(row, 1);
    ConnectChangeSignals(this);
}

void BissCFilterWidget::UIUpdate2Param(const QString &text, quint32 *list, quint32 *count, int)
{
    FilterCodeList::ReadText(text, list, count, kMaxAddresses);
}

QString BissCFilterWidget::ParamUpdate2UI(const quint32 *list, const quint32 *count)
{
    return FilterCodeList::WriteText(list, count, kMaxAddresses);
}

void BissCFilterWidget::FilterApply()
{
    if (m_filter) {
        quint32 list[kMaxAddresses] = {};
        quint32 count = 0;
        const bool addresses = !m_edAddrValue->text().isEmpty();
        if (addresses)
            UIUpdate2Param(m_edAddrValue->text(), list, &count);
        QMutexLocker lock(&m_filter->BlockLock());
        bool enabled = m_filter->Enabled();
        m_filter->SetAddresses(addresses, addresses && m_CK_NotAddr->isChecked(),
                               std::vector<quint32>(list, list + count));
        enabled = enabled || addresses;
        const struct
        {
            QCheckBox *box;
            int offset;
            int value;
        } fields[] = {
            {m_CK_RegRead, kHideReadOffset, ReadStatus},
            {m_CK_RegWrite, kHideWriteOffset, WriteStatus},
            {m_CK_NonImplement, kHideNonImplementOffset, NonImplementHigh},
            {m_CK_Cmd_Addressed, kHideAddressedOffset, 1},
            {m_CK_Cmd_Broadcast, kHideBroadcastOffset, 1},
        };
        for (const auto &field : fields) {
            m_filter->SetField(field.offset, field.box->isChecked() ? field.value : 0);
            enabled = enabled || field.box->isChecked();
        }
        // Apply never clears the enable flag; Clear does.
        m_filter->SetEnabled(enabled);
    }
    ClearChangeFlags();
}

void BissCFilterWidget::FilterClear()
{
    ClearFilterShared(m_filter);
}

void BissCFilterWidget::FilterUpdate2UI()
{
    if (m_filter && m_filter->Enabled()) {
        ClearControls(this);
        if (m_filter->AddressFilterOn()) {
            m_CK_NotAddr->setChecked(m_filter->AddressesInverted());
            const std::vector<quint32> list = m_filter->Addresses();
            const quint32 count = quint32(list.size());
            m_edAddrValue->setText(ParamUpdate2UI(list.data(), &count));
        }
        m_CK_RegRead->setChecked(m_filter->Field(kHideReadOffset) == ReadStatus);
        m_CK_RegWrite->setChecked(m_filter->Field(kHideWriteOffset) == WriteStatus);
        m_CK_NonImplement->setChecked(m_filter->Field(kHideNonImplementOffset) == NonImplementHigh);
        m_CK_Cmd_Addressed->setChecked(m_filter->Field(kHideAddressedOffset) != 0);
        m_CK_Cmd_Broadcast->setChecked(m_filter->Field(kHideBroadcastOffset) != 0);
    }
    ClearChangeFlags();
}
