/*
 * Finds the decode labels of one protocol on a page and hands out the decoder settings of one of
 * them. Counting, filling the table and the fallback choice share one test for a matching label,
 * so the count agrees with the rows shown. The dialog reads the page through a pointer it does not
 * own, both when it is built and when the setting is copied, so the page has to outlive it.
 */
#include "trigger/ui/GetDecoderSettingDlg.h"

#include "trigger/ui/TriggerResources.h"
#include "waveform/core/LaLabelContext.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {
bool IsProtocolDecodeLabel(const LaLabelContext &labels, int i, const QString &protocol)
{
    return labels.LabelKind(i) == LaLabelContext::Decode &&
           labels.LabelDecoderName(i).compare(protocol, Qt::CaseInsensitive) == 0;
}

// An empty block counts as a failure and leaves the output as it was, so a caller can keep its
// present settings.
bool CopyFrom(const LaLabelContext &labels, int i, QByteArray *out)
{
    const QByteArray block = labels.LabelDecoderSetting(i);
    if (block.isEmpty())
        return false;
    *out = block;
    return true;
}
} // namespace

int CountDecoderLabels(const QString &protocol, const LaLabelContext *labels)
{
    if (!labels)
        return 0;
    int n = 0;
    for (int i = 0; i < labels->LabelCount(); ++i)
        n += IsProtocolDecodeLabel(*labels, i, protocol) ? 1 : 0;
    return n;
}

GetDecoderSettingDlg::GetDecoderSettingDlg(const QString &protocol, const LaLabelContext *labels, QWidget *parent)
    : QDialog(parent), m_protocol(protocol), m_labels(labels)
{
    InitTriggerResources();
    setObjectName("GetDecoderSettingDlg");
    setWindowTitle(tr("Synchronize Settings From Decoder"));
    QFont font = this->font();
    font.setFamily("Arial");
    setFont(font);
    auto *column = new QVBoxLayout(this);
    column->setObjectName("verticalLayout");
    m_table = new QTableView(this);
    m_table->setObjectName("tbLabelSel");
    // The cells have to stay read-only: the text of the first column is the key by which the
    // chosen label is found again.
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setDropIndicatorShown(false);
    m_table->setDragDropOverwriteMode(false);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    column->addWidget(m_table);
    auto *buttons = new QHBoxLayout;
    buttons->setObjectName("horizontalLayout");
    auto *ok = new QPushButton(QIcon(":/icon/res/RVO_BTN_OK.png"), tr("OK"), this);
    ok->setObjectName("bnOK");
    auto *cancel = new QPushButton(QIcon(":/icon/res/RVO_BTN_CANCEL.png"), tr("Cancel"), this);
    cancel->setObjectName("bnCancel");
    buttons->addWidget(ok);
    buttons->addStretch();
    buttons->addWidget(cancel);
    column->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &GetDecoderSettingDlg::on_bnOK_clicked);
    connect(cancel, &QPushButton::clicked, this, &GetDecoderSettingDlg::on_bnCancel_clicked);

    m_model = new QStandardItemModel(0, 2, this);
    m_model->setHorizontalHeaderLabels({tr("Label Name"), tr("Decode")});
    // Without a page the table keeps its two headers and has no rows.
    if (m_labels) {
        for (int i = 0; i < m_labels->LabelCount(); ++i) {
            if (IsProtocolDecodeLabel(*m_labels, i, protocol))
                m_model->appendRow({new QStandardItem(m_labels->LabelName(i)),
                                    new QStandardItem(m_labels->LabelDecoderName(i))});
        }
    }
    m_table->setModel(m_model);
    m_table->horizontalHeader()->setFont(font);
    m_table->verticalHeader()->setFont(font);
    m_table->resizeColumnsToContents();
}

bool GetDecoderSettingDlg::CopySelectedSetting(QByteArray *out) const
{
    if (!out || !m_labels)
        return false;
    const QModelIndex current = m_table->currentIndex();
    if (!current.isValid()) {
        // With no current row the first label of the protocol decides alone. If its block is empty
        // the result is false, and later labels are not tried.
        for (int i = 0; i < m_labels->LabelCount(); ++i) {
            if (IsProtocolDecodeLabel(*m_labels, i, m_protocol))
                return CopyFrom(*m_labels, i, out);
        }
        return false;
    }
    // The rows do not store the label's index, so the name leads back to the page. A label renamed
    // or removed since the table was filled is not found, and the result is false.
    const QString name = m_model->item(current.row(), 0)->text();
    for (int i = 0; i < m_labels->LabelCount(); ++i) {
        if (m_labels->LabelName(i).compare(name, Qt::CaseInsensitive) == 0)
            return CopyFrom(*m_labels, i, out);
    }
    return false;
}
