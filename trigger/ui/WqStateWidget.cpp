/*
 * Edits the pattern of one trigger condition in two forms, channel grids on one tab and a label
 * table on the other. Both start from the caller's setting, and a tab change carries the pattern
 * from the page being left to the one being opened. StoreToSetting then writes out the page in
 * front and remembers which one it was. The label table has a model only after SetLabelContext got
 * a context; until then tab changes carry nothing over.
 */
#include "trigger/ui/WqStateWidget.h"

#include "app/kit/VxHorTabWidget.h"
#include "trigger/core/LaLabelModel.h"
#include "trigger/core/LaTrigSetting.h"
#include "trigger/core/MultiLevelSetting.h"
#include "trigger/ui/LaChannelTrigger.h"
#include "trigger/ui/LaLabelModelItemDelegate.h"
#include "trigger/ui/TriggerResources.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

// The setting is kept by pointer and read again by SetLabelContext and on tab changes, so it must
// outlive the widget. The dialog state may be null. High rate fixes the channel count at 32;
// otherwise a negative count becomes 0.
WqStateWidget::WqStateWidget(int condition, LaTrigSetting *setting, quint8 *dialogState, int channels,
                             bool highRate, QWidget *parent)
    : QWidget(parent), m_dialogState(dialogState), m_setting(setting), m_condition(condition),
      m_channels(highRate ? 32 : qMax(0, channels)), m_highRate(highRate)
{
    InitTriggerResources();
    setObjectName(QStringLiteral("WqStateWidget"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFont(QFont(QStringLiteral("Arial")));
    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(5);
    layout->setContentsMargins(0, 0, 0, 0);
    lbStateNum = new QLabel(this);
    lbStateNum->setObjectName(QStringLiteral("lbStateNum"));
    tabChannelSel = new QTabWidget(this);
    tabChannelSel->setObjectName(QStringLiteral("tabChannelSel"));
    tabChannelSel->setMinimumSize(500, 350);
    auto *channelTab = new QWidget;
    channelTab->setObjectName(QStringLiteral("tab"));
    auto *channelLayout = new QHBoxLayout(channelTab);
    channelLayout->setObjectName(QStringLiteral("hlChTab"));
    channelLayout->setSpacing(2);
    channelLayout->setContentsMargins(7, 5, 7, 5);
    auto *labelTab = new QWidget;
    labelTab->setObjectName(QStringLiteral("tabLabelSetting"));
    auto *labelLayout = new QVBoxLayout(labelTab);
    labelLayout->setObjectName(QStringLiteral("verticalLayout_2"));
    labelLayout->setContentsMargins(5, 5, 5, 5);
    tbLabelSetting = new QTableView(labelTab);
    tbLabelSetting->setObjectName(QStringLiteral("tbLabelSetting"));
    tbLabelSetting->setSelectionMode(QAbstractItemView::SingleSelection);
    tbLabelSetting->setSelectionBehavior(QAbstractItemView::SelectRows);
    tbLabelSetting->setEditTriggers(QAbstractItemView::AllEditTriggers);
    labelLayout->addWidget(tbLabelSetting);
    tabChannelSel->addTab(channelTab, tr("Channel"));
    tabChannelSel->addTab(labelTab, tr("Label"));
    auto *row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("horizontalLayout"));
    bnDefault = new QPushButton(QIcon(QStringLiteral(":/icon/res/RVO_BTN_DEFAULT.png")), tr("Default"), this);
    bnDefault->setObjectName(QStringLiteral("bnDefault"));
    // Inside a dialog, Enter in a field could otherwise press this button and reset the pattern.
    bnDefault->setAutoDefault(false);
    row->addWidget(bnDefault);
    row->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout->addWidget(lbStateNum);
    layout->addWidget(tabChannelSel);
    layout->addLayout(row);

    m_podTabs = new VxHorTabWidget(channelTab);
    m_podTabs->SetSelectedColors(false);
    m_podTabs->hide();
    // One grid for each started block of 32 channels: 80 channels give grids starting at 0, 32 and
    // 64 with 32, 32 and 16 channels. With no channels m_rows stays empty, which is why its users
    // test for that.
    for (int first = 0; first < m_channels; first += 32) {
        auto *grid = new LaChannelTrigger(qMin(32, m_channels - first), first, m_highRate, channelTab);
        grid->LoadFromTrigRecord(m_condition, m_setting, m_highRate);
        channelLayout->addWidget(grid);
        m_rows.append(grid);
    }
    // The form opens on the Label page; a stored tab (a new record: Channel)
    // takes its place.
    tabChannelSel->setCurrentIndex(1);
    const int tab = m_dialogState ? m_dialogState[MultiLevelSetting::kTabs + m_condition] : 0;
    // A stored byte of 2 or more names no tab here and leaves the Label page open.
    if (tab < tabChannelSel->count())
        tabChannelSel->setCurrentIndex(tab);
    lbStateNum->setText(QStringLiteral("P%1").arg(m_condition + 1));
    adjustSize();

    // Connected last, so that selecting the initial tab above does not run the tab-change slot.
    connect(tabChannelSel, &QTabWidget::currentChanged, this, &WqStateWidget::on_tabChannelSel_currentChanged);
    connect(tbLabelSetting, &QTableView::clicked, this, &WqStateWidget::on_tbLabelSetting_clicked);
    connect(bnDefault, &QPushButton::clicked, this, &WqStateWidget::on_bnDefault_clicked);
}

// The view lets go of the model and delegate before they are deleted. The delegate goes first
// because it was built on the model; both pointers may be null if no context was ever set.
WqStateWidget::~WqStateWidget()
{
    tbLabelSetting->setModel(nullptr);
    tbLabelSetting->setItemDelegate(nullptr);
    delete m_delegate;
    delete m_model;
}

// Can be called repeatedly: each call drops the old model and delegate and builds new ones from
// the dialog's setting. A null context leaves the table empty.
void WqStateWidget::SetLabelContext(LaLabelContext *labels)
{
    m_labels = labels;
    tbLabelSetting->setModel(nullptr);
    tbLabelSetting->setItemDelegate(nullptr);
    delete m_delegate;
    delete m_model;
    // Cleared because a null context returns just below, and the slots, StoreToSetting and the
    // destructor go by these pointers.
    m_delegate = nullptr;
    m_model = nullptr;
    if (!labels)
        return;
    m_model = new LaLabelModel(labels, *m_setting, m_condition, m_highRate, this);
    m_delegate = new LaLabelModelItemDelegate(m_model, tbLabelSetting, this);
    tbLabelSetting->setModel(m_model);
    tbLabelSetting->setItemDelegate(m_delegate);
    // The column widths can only be set once the model is attached, since the header has no
    // columns to size before that.
    const int wide = 15 * fontMetrics().horizontalAdvance(QLatin1Char('M'));
    tbLabelSetting->setColumnWidth(LaLabelModel::LabelColumn, wide);
    tbLabelSetting->setColumnWidth(LaLabelModel::ChannelColumn,
                                   fontMetrics().horizontalAdvance(QStringLiteral("Channel")) + 15);
    tbLabelSetting->setColumnWidth(LaLabelModel::ValueColumn, wide);
}

// Storing the front page is enough, because a tab change has already brought the other page's
// edits into it. On the Label page without a model the setting stays as it was, but the tab is
// still remembered.
void WqStateWidget::StoreToSetting(LaTrigSetting *setting)
{
    const int tab = tabChannelSel->currentIndex();
    if (tab == 0) {
        if (!m_rows.isEmpty())
            m_rows[0]->StoreToTrigRecord(m_condition, setting, m_highRate);
    } else if (m_model) {
        m_model->StoreLevel(setting);
    }
    if (m_dialogState)
        m_dialogState[MultiLevelSetting::kTabs + m_condition] = quint8(tab);
}

void WqStateWidget::on_tabChannelSel_currentChanged(int index)
{
    if (!m_model || !m_labels || m_rows.isEmpty())
        return;
    // The pattern crosses over through a scratch copy: the dialog's setting
    // only changes when the dialog is confirmed.
    LaTrigSetting scratch = *m_setting;
    // The index is the page being opened. Leaving Channel writes the first grid into the scratch
    // copy and hands that to the model; returning to Channel goes the opposite way. Starting from
    // the dialog's setting gives the receiving page the rest of the setting too.
    if (index != 0) {
        m_rows[0]->StoreToTrigRecord(m_condition, &scratch, m_highRate);
        m_model->SetTrigSetting(scratch);
    } else {
        m_model->StoreLevel(&scratch);
        m_rows[0]->LoadFromTrigRecord(m_condition, &scratch, m_highRate);
    }
}

void WqStateWidget::on_tbLabelSetting_clicked(const QModelIndex &index)
{
    if (!index.isValid() || !index.model())
        return;
    // A click in any column opens the editor in the value column of the same row.
    tbLabelSetting->edit(index.sibling(index.row(), LaLabelModel::ValueColumn));
}

void WqStateWidget::on_bnDefault_clicked()
{
    // Both pages are reset whichever is in front, since StoreToSetting and the tab change read
    // just one of them.
    if (!m_rows.isEmpty())
        m_rows[0]->ResetConditions();
    if (m_model)
        m_model->ResetTrigSetting();
}
