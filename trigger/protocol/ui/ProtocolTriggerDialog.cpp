/*
 * Supplies what the bus trigger dialogs share: the building blocks of their forms, the button
 * handling and the path between controls and record. A family's constructor assembles its form
 * from the Make and Add helpers and then calls LoadRecord. OK stores through StoreToRecord before
 * the dialog closes, and a family's save ends in StoreClauseRecord. The device block is built from
 * the caller's record, not from the controls.
 */
#include "trigger/protocol/ui/ProtocolTriggerDialog.h"

#include "app/kit/VxSpinBox.h"
#include "trigger/core/TrigRecord.h"
#include "trigger/core/cClauseTrig_Virtual.h"
#include "trigger/protocol/ui/ProtocolButtonRow.h"
#include "trigger/protocol/ui/ProtocolChannelBox.h"
#include "trigger/protocol/ui/ProtocolRateCombo.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ProtocolTriggerDialog::ProtocolTriggerDialog(TrigRecord *record, const ProtocolFamilyLayout &layout,
                                             int channelCount, QWidget *parent)
    : VirtualClauseTrig_UI(record, parent), m_layout(layout), m_channelCount(channelCount)
{
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
}

QByteArray ProtocolTriggerDialog::BuildDeviceBlock()
{
    // Without a record the caller still gets a block of the family's full size, all zeros.
    if (!Record())
        return QByteArray(m_layout.blockSize, '\0');
    QByteArray block = BuildProtocolDeviceBlock(*Record(), m_layout, m_highRate != 0);
    // The rate bytes go in last, over the finished layout block.
    AddRateBytes(*Record(), block);
    return block;
}

void ProtocolTriggerDialog::AddRateBytes(const TrigRecord &record, QByteArray &block) const
{
    Q_UNUSED(record);
    Q_UNUSED(block);
}

VxSpinBox *ProtocolTriggerDialog::MakeChannelBox()
{
    VxSpinBox *box = MakeProtocolChannelBox(this, m_channelCount);
    box->setFont(font());
    return box;
}

QHBoxLayout *ProtocolTriggerDialog::MakeFormRow(const char *name)
{
    setObjectName(QLatin1String(name));
    setWindowTitle(tr("Dialog"));
    // This installs the dialog's own layout. A widget takes only one, so a form calls this method
    // once.
    auto *outer = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    outer->addLayout(row);
    outer->addWidget(MakeButtonRow());
    return row;
}

QVBoxLayout *ProtocolTriggerDialog::AddSideColumn(QBoxLayout *row)
{
    auto *side = new QWidget(this);
    side->setObjectName(QStringLiteral("layoutWidget"));
    auto *column = new QVBoxLayout(side);
    column->setObjectName(QStringLiteral("verticalLayout"));
    column->setContentsMargins(0, 0, 0, 0);
    row->addWidget(side);
    return column;
}

// The caller provides boxes and checks with room for at least rows.size() pointers each.
QGroupBox *ProtocolTriggerDialog::AddChannelGroup(QBoxLayout *column, const QVector<ChannelRow> &rows,
                                                  VxSpinBox **boxes, QCheckBox **checks)
{
    auto *group = new QGroupBox(tr("Channel"), this);
    group->setObjectName(QStringLiteral("gbChannel"));
    auto *grid = new QGridLayout(group);
    grid->setObjectName(QStringLiteral("glChannel"));
    for (int k = 0; k < rows.size(); ++k) {
        QWidget *name;
        checks[k] = nullptr;
        if (rows[k].check) {
            checks[k] = new QCheckBox(rows[k].text, group);
            checks[k]->setObjectName(QLatin1String(rows[k].check));
            name = checks[k];
        } else {
            name = new QLabel(rows[k].text, group);
            // Label numbers follow the row, not the count of labels: if row 0 has a check box, the
            // label in row 1 is still label_3.
            name->setObjectName(QStringLiteral("label_%1").arg(k + 2));
        }
        grid->addWidget(name, k, 0);
        boxes[k] = MakeChannelBox();
        boxes[k]->setFont(QFont(QStringLiteral("Arial"), 9));
        // The box was created as a child of the dialog; adding it to the grid makes the group its
        // parent.
        grid->addWidget(boxes[k], k, 1);
    }
    column->addWidget(group);
    return group;
}

QWidget *ProtocolTriggerDialog::MakeButtonRow()
{
    QPushButton *buttons[3];
    QWidget *row = MakeProtocolButtonRow(this, buttons);
    m_default = buttons[0];
    m_ok = buttons[1];
    m_cancel = buttons[2];
    // The lambdas call the virtual handlers, so a family's override runs without a connection of
    // its own.
    connect(m_default, &QPushButton::clicked, this, [this] { on_bnDefault_clicked(); });
    connect(m_ok, &QPushButton::clicked, this, [this] { on_bnOK_clicked(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { on_bnCancel_clicked(); });
    return row;
}

ProtocolRateCombo *ProtocolTriggerDialog::AddRateGroup(QBoxLayout *column, int fieldBits, const QString &title)
{
    auto *group = new QGroupBox(title.isEmpty() ? tr("Data Rate") : title, this);
    group->setObjectName("groupBox");
    auto *row = new QHBoxLayout(group);
    auto *rate = new ProtocolRateCombo(group);
    rate->setObjectName("cbDataRate");
    // Without a record the sample rate is 0, and the box then judges the text alone. The rate is
    // taken once, when the group is made.
    rate->SetBitTimeField(Record() ? Record()->SampleRate : 0, fieldBits);
    auto *bps = new QLabel(tr("bps"), group);
    bps->setObjectName("label");
    row->addWidget(rate, 1);
    row->addWidget(bps);
    column->addWidget(group);
    return rate;
}

QWidget *ProtocolTriggerDialog::AddClauseGroup(QBoxLayout *row, int stretch)
{
    auto *group = new QGroupBox(tr("Clause Trigger"), this);
    group->setObjectName("gbClauseTrig");
    auto *column = new QVBoxLayout(group);
    auto *frame = new QWidget(group);
    frame->setObjectName("clauseFrame");
    column->addWidget(frame);
    row->addWidget(group, stretch);
    return frame;
}

QGroupBox *ProtocolTriggerDialog::AddSimpleGroup(QBoxLayout *into, const QString &title)
{
    auto *group = new QGroupBox(title.isEmpty() ? tr("Simple Trigger") : title, this);
    group->setObjectName("gbSimpleTrig");
    new QVBoxLayout(group);
    into->addWidget(group);
    return group;
}

QCheckBox *ProtocolTriggerDialog::AddCheck(QGroupBox *group, const char *name, const QString &text)
{
    auto *box = new QCheckBox(text, group);
    box->setObjectName(QLatin1String(name));
    // Only a group with a box layout, such as one from AddSimpleGroup, places the check box; in
    // another group it is a child without a place in the layout.
    if (auto *column = qobject_cast<QBoxLayout *>(group->layout()))
        column->addWidget(box);
    return box;
}

void ProtocolTriggerDialog::StoreClauseRecord(quint16 codeWord)
{
    // The header code must be set first, because the exchange writes it into the record copy as
    // CodeWord. The copy then goes to the caller's record, and the rate is synchronised there
    // last.
    Clause()->SetHeaderCode(codeWord);
    Clause()->ExchangeProtocolBits(true);
    Clause()->CopyRecordTo(Record());
    SyncRecordRate(false, Record());
}

// This calls virtual methods that the family implements, one of them pure here, so it belongs in
// the family's constructor after its controls exist, not in this class's constructor.
void ProtocolTriggerDialog::LoadRecord()
{
    ExchangeData(false);
    // Default also runs when there is no record at all.
    if (!Record() || !(Record()->Flags & TrigRecord::kFilled))
        on_bnDefault_clicked();
}

void ProtocolTriggerDialog::on_bnOK_clicked()
{
    // The record is stored before accept, so whoever waits for the dialog to close finds it up to
    // date.
    StoreToRecord();
    accept();
}

void ProtocolTriggerDialog::on_bnCancel_clicked()
{
    reject();
}
