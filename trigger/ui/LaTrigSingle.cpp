/*
 * Edits one trigger level through two interchangeable views, a channel widget and a label table
 * model, with m_setting as the working copy. SetTrigSetting loads both views. A tab change stores
 * the view being left into an empty setting and loads that into both again. OK rebuilds m_setting
 * from the visible tab, after which the caller fetches it with GetTrigSetting. The model exists
 * only after SetLabelContext has received a label context, so the other methods check for it.
 */
#include "trigger/ui/LaTrigSingle.h"

#include "trigger/core/LaLabelModel.h"
#include "trigger/core/LaTrigSettingBuild.h"
#include "trigger/core/TrigRecord.h"
#include "trigger/ui/LaChannelTrigger.h"
#include "trigger/ui/LaLabelModelItemDelegate.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

// The signals are connected last, so setting the tab, pass count and delay here runs none of the
// slots. The channel widget is first filled from the record itself; SetTrigSetting later loads it
// from the working copy.
LaTrigSingle::LaTrigSingle(TrigRecord *record, int channels, bool highRate, QWidget *parent)
    : VirtualMultiTrig_UI(record, parent)
{
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFont(QFont(QStringLiteral("Arial")));
    resize(500, 450);
    setFixedWidth(500);
    setMaximumHeight(520);
    const QFont tenPoint(QStringLiteral("Arial"), 10);

    tbSelectType = new QTabWidget(this);
    tbSelectType->setObjectName(QStringLiteral("tbSelectType"));
    tbSelectType->setFont(tenPoint);
    auto *channelTab = new QWidget;
    channelTab->setObjectName(QStringLiteral("tbChannel"));
    auto *labelTab = new QWidget;
    labelTab->setObjectName(QStringLiteral("tbLabel"));
    auto *labelLayout = new QVBoxLayout(labelTab);
    labelLayout->setObjectName(QStringLiteral("verticalLayout_4"));
    labelLayout->setContentsMargins(5, 5, 5, 5);
    tbLabelSetting = new QTableView(labelTab);
    tbLabelSetting->setObjectName(QStringLiteral("tbLabelSetting"));
    tbLabelSetting->setEditTriggers(QAbstractItemView::AllEditTriggers);
    labelLayout->addWidget(tbLabelSetting);
    tbSelectType->addTab(channelTab, tr("Channel"));
    tbSelectType->addTab(labelTab, tr("Label"));

    auto *strip = new QHBoxLayout;
    auto *delayCaption = new QLabel(tr("Trigger Delay"), this);
    delayCaption->setObjectName(QStringLiteral("lbTrigDelay"));
    delayCaption->setFixedWidth(100);
    edTrigDelay = new QLineEdit(this);
    edTrigDelay->setObjectName(QStringLiteral("edTrigDelay"));
    cbTrigDelayUnit = new QComboBox(this);
    cbTrigDelayUnit->setObjectName(QStringLiteral("cbTrigDelayUnit"));
    cbTrigDelayUnit->setMinimumContentsLength(3);
    auto *passCaption = new QLabel(tr("Pass Count"), this);
    passCaption->setObjectName(QStringLiteral("lbPassCount"));
    passCaption->setFixedWidth(100);
    spPassCount = new QSpinBox(this);
    spPassCount->setObjectName(QStringLiteral("spPassCount"));
    spPassCount->setMaximumWidth(75);
    strip->addWidget(delayCaption);
    strip->addWidget(edTrigDelay);
    strip->addWidget(cbTrigDelayUnit);
    strip->addStretch();
    strip->addWidget(passCaption);
    strip->addWidget(spPassCount);
    const DialogButtons buttons = MakeDialogButtons(tenPoint);
    bnDefault = buttons.defaults;
    bnOK = buttons.ok;
    bnCancel = buttons.cancel;
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tbSelectType);
    layout->addLayout(strip);
    AddButtonRows(layout, buttons);

    // The Channel page has no layout, so this widget keeps whatever geometry FitChannelWidget
    // gives it.
    m_channels = new LaChannelTrigger(channels, highRate, channelTab);
    m_channels->move(0, 0);
    m_channels->LoadFromTrigRecord(0, &record->LaSetting, false);

    spPassCount->setRange(0, 0xFFFFF);
    // Limited while still unsigned: a count of 0x80000000 cast straight to int would be negative
    // and show as 0, whereas here it shows as the maximum, 0xFFFFF.
    spPassCount->setValue(int(qMin<quint32>(record->PassCount, 0xFFFFF)));
    m_passCount = spPassCount->value();

    ShowDelayField(edTrigDelay, cbTrigDelayUnit, record->TrigDelayPs);
    tbSelectType->setCurrentIndex(0);

    connect(tbSelectType, &QTabWidget::currentChanged, this, &LaTrigSingle::on_tbSelectType_currentChanged);
    connect(tbLabelSetting, &QTableView::clicked, this, &LaTrigSingle::on_tbLabelSetting_clicked);
    connect(bnOK, &QPushButton::clicked, this, &LaTrigSingle::on_bnOK_clicked);
    connect(bnDefault, &QPushButton::clicked, this, &LaTrigSingle::on_bnDefault_clicked);
    connect(bnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Loads both views, so that the hidden one already agrees when its tab is opened.
void LaTrigSingle::SetTrigSetting(const LaTrigSetting &setting)
{
    m_setting = setting;
    m_channels->LoadFromTrigRecord(0, &m_setting, false);
    if (m_model)
        m_model->SetTrigSetting(m_setting);
}

// On the Label tab the table is stored once more, so its present state is what goes out. On the
// Channel tab the result is m_setting as the last OK, tab change or SetTrigSetting left it; button
// presses since then are not included.
LaTrigSetting *LaTrigSingle::GetTrigSetting(LaTrigSetting *out)
{
    if (tbSelectType->currentIndex() == 1 && m_model)
        m_model->StoreLevel(&m_setting);
    *out = m_setting;
    return out;
}

void LaTrigSingle::SetLabelContext(LaLabelContext *labels)
{
    VirtualMultiTrig_UI::SetLabelContext(labels);
    // The model is built once, for the first non-null context; later calls go no further than the
    // base class.
    if (m_model || !labels)
        return;
    m_model = new LaLabelModel(labels, m_setting, 0, false, this);
    tbLabelSetting->setModel(m_model);
    tbLabelSetting->setItemDelegate(new LaLabelModelItemDelegate(m_model, tbLabelSetting, this));
    const int wide = 15 * fontMetrics().horizontalAdvance(QLatin1Char('M'));
    // The widths can be set only now, because the header has no columns before the model is
    // attached.
    tbLabelSetting->setColumnWidth(LaLabelModel::LabelColumn, wide);
    tbLabelSetting->setColumnWidth(LaLabelModel::ValueColumn, wide);
    tbLabelSetting->setColumnWidth(LaLabelModel::ChannelColumn,
                                   fontMetrics().horizontalAdvance(QStringLiteral("Channel")) + 15);
}

void LaTrigSingle::SetDialogState(quint8 *state)
{
    VirtualMultiTrig_UI::SetDialogState(state);
    if (!state)
        return;
    // Byte 0 holds the tab index. Read as signed, 0xFF becomes -1 and fails the range test, which
    // leaves the current tab open.
    const int tab = qint8(state[0]);
    if (tab >= 0 && tab < tbSelectType->count())
        tbSelectType->setCurrentIndex(tab);
}

// The index is the tab just opened, so the condition is read from the other one: opening Label (1)
// stores the channel buttons, opening Channel (0) stores the table. SetDialogState also ends up
// here when it restores the Label tab.
void LaTrigSingle::on_tbSelectType_currentChanged(int index)
{
    if (!m_model)
        return;
    // Starts from an emptied setting, so what the view being left does not store is dropped when
    // m_setting is replaced.
    LaTrigSetting carried;
    EmptyTrigSetting(&carried);
    if (index != 0)
        m_channels->StoreToTrigRecord(0, &carried, false);
    else
        m_model->StoreLevel(&carried);
    SetTrigSetting(carried);
}

// A click in any column opens the editor of that row's value cell.
void LaTrigSingle::on_tbLabelSetting_clicked(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    tbLabelSetting->edit(index.sibling(index.row(), LaLabelModel::ValueColumn));
}

void LaTrigSingle::on_bnOK_clicked()
{
    const int tab = tbSelectType->currentIndex();
    // Emptying has to come first, since it would wipe the level stored next; the single-level head
    // is set last, on the finished level.
    EmptyTrigSetting(&m_setting);
    if (tab == 0)
        m_channels->StoreToTrigRecord(0, &m_setting, false);
    else if (m_model)
        m_model->StoreLevel(&m_setting);
    SetSingleLevelHead(&m_setting);
    // Kept in the caller's state bytes, where SetDialogState finds it the next time the dialog
    // opens.
    if (m_dialogState)
        m_dialogState[0] = quint8(tab);
    m_passCount = spPassCount->value();
    m_record->PassCount = quint32(m_passCount);
    m_trigDelay = DelayFieldPs(edTrigDelay->text(), cbTrigDelayUnit->currentIndex());
    accept();
}

// Resets the widgets of both tabs and leaves the selected tab alone; the record does not change
// until OK.
void LaTrigSingle::on_bnDefault_clicked()
{
    m_channels->ResetConditions();
    if (m_model)
        m_model->ResetTrigSetting();
    spPassCount->setValue(0);
    edTrigDelay->setText(QStringLiteral("0"));
    cbTrigDelayUnit->setCurrentIndex(0);
}

void LaTrigSingle::keyPressEvent(QKeyEvent *event)
{
    // Enter must not close a dialog whose table takes typed values, and the
    // dialog ends only through its buttons.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    // Passes over QDialog's own handler, which would reject the dialog on Escape.
    QWidget::keyPressEvent(event);
}

void LaTrigSingle::resizeEvent(QResizeEvent *event)
{
    VirtualMultiTrig_UI::resizeEvent(event);
    FitChannelWidget();
}

void LaTrigSingle::showEvent(QShowEvent *event)
{
    VirtualMultiTrig_UI::showEvent(event);
    FitChannelWidget();
}

// Stretches the channel widget over the whole Channel page. It is called on show as well as on
// resize, so the widget is fitted when the dialog first appears.
void LaTrigSingle::FitChannelWidget()
{
    m_channels->setGeometry(tbSelectType->widget(0)->rect());
}
