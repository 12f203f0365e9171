/*
 * Shows a bus label's channels as a grid of menu buttons and lets the user pick, add, remove and
 * swap them. The editing slots change m_edit, the dialog's working copy, and then call
 * UpdateButtons, which sets the controls from it again. OK writes the copy back into the caller's
 * record, while Cancel drops it. The buttons and menus must exist before the first UpdateButtons,
 * so the constructor calls it last.
 */
#include "lapage/ui/LaBusSetting.h"

#include "app/core/FormatHelpers.h"
#include "app/kit/DialogButtons.h"
#include "waveform/core/ChInfoCopy.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

// A null record is accepted: the edit then starts from an empty CHINFO, and OK only closes the
// dialog.
LaBusSetting::LaBusSetting(ChInfoCopy *record, int channelCount, int podCount, bool podBMapping,
                           QWidget *parent)
    : QDialog(parent), m_edit(record ? record->info : CHINFO{}, channelCount), m_record(record),
      m_podCount(podCount), m_podB(podBMapping)
{
    setObjectName(QStringLiteral("LaBusSetting"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(tr("Bus Settings"));
    setWindowIcon(QIcon(QStringLiteral(":/icon/res/RVO_Option.png")));
    setFont(QFont(QStringLiteral("Arial"), 10));
    resize(370, 215);
    setSizeGripEnabled(false);

    auto *layout = new QVBoxLayout(this);
    auto *modes = new QHBoxLayout;
    m_quick = new QRadioButton(tr("Quick Setup"), this);
    m_quick->setObjectName(QStringLiteral("raQuickSetup"));
    m_user = new QRadioButton(tr("User Defined"), this);
    m_user->setObjectName(QStringLiteral("raUserDefined"));
    m_add = new QToolButton(this);
    m_add->setObjectName(QStringLiteral("bnAddSignal"));
    m_add->setIcon(QIcon(QStringLiteral(":/icon/res/AddCross.png")));
    m_add->setFixedSize(32, 32);
    m_add->setToolTip(tr("Add a signal"));
    m_del = new QToolButton(this);
    m_del->setObjectName(QStringLiteral("bnDelSignal"));
    m_del->setIcon(QIcon(QStringLiteral(":/icon/res/RVO_Close.png")));
    m_del->setFixedSize(32, 32);
    m_del->setToolTip(tr("Remove a signal"));
    modes->addWidget(m_quick);
    modes->addWidget(m_user);
    modes->addStretch();
    modes->addWidget(m_add);
    modes->addWidget(m_del);
    layout->addLayout(modes);

    auto *group = new QGroupBox(this);
    group->setObjectName(QStringLiteral("verticalGroupBox"));
    auto *groupLayout = new QVBoxLayout(group);
    groupLayout->setObjectName(QStringLiteral("vLayoutChGroup"));
    auto *ends = new QHBoxLayout;
    auto *msb = new QLabel(tr("MSB"), group);
    msb->setObjectName(QStringLiteral("lbLeftCh"));
    auto *swap = new QToolButton(group);
    swap->setObjectName(QStringLiteral("bnBusHLSwap"));
    swap->setIcon(QIcon(QStringLiteral(":/icon/res/BUS_Swap.png")));
    swap->setToolTip(tr("Swap MSB/LSB order"));
    auto *lsb = new QLabel(tr("LSB"), group);
    lsb->setObjectName(QStringLiteral("lbRightCh"));
    ends->addWidget(msb);
    ends->addStretch();
    ends->addWidget(swap);
    ends->addStretch();
    ends->addWidget(lsb);
    groupLayout->addLayout(ends);
    auto *grid = new QGridLayout;
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(2);
    // The buttons are built once, as many as the edit asks for; later changes only show, hide,
    // enable or relabel them. Index k therefore means the same button, menu and edit position for
    // as long as the dialog lives.
    for (int k = 0; k < m_edit.ButtonCount(); ++k) {
        auto *menu = new QMenu(this);
        // Each action carries its channel number as data, which is what the slot reads back.
        for (int c = 0; c < m_edit.ChannelCount(); ++c)
            menu->addAction(QString::number(c))->setData(c);
        connect(menu, &QMenu::triggered, this, &LaBusSetting::on_ChBtnMenuClicked);
        auto *button = new QPushButton(group);
        button->setObjectName(QStringLiteral("bnChannel%1").arg(k));
        button->setMenu(menu);
        button->setFont(font());
        button->setMinimumWidth(36);
        grid->addWidget(button, m_edit.GridRow(k), m_edit.GridColumn(k));
        m_menus.append(menu);
        m_buttons.append(button);
    }
    groupLayout->addLayout(grid);
    layout->addWidget(group);

    m_truncated = new QLabel(
        tr("The bus has %1 channels; only its first %2 are shown and kept.")
            .arg(record ? record->info.iChCount : 0)
            .arg(m_edit.ButtonCount()),
        this);
    m_truncated->setObjectName(QStringLiteral("lbTruncated"));
    m_truncated->setStyleSheet(QStringLiteral("color: rgb(200, 0, 0);"));
    // Set once here; UpdateButtons leaves the note alone, so it keeps describing the record as it
    // was opened.
    m_truncated->setVisible(m_edit.Truncated());
    layout->addWidget(m_truncated);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    const DialogButtons closing = DialogButtons::AddTo(this, buttons, "pbOK", "pbCancel");
    layout->addLayout(buttons);

    connect(m_add, &QToolButton::clicked, this, &LaBusSetting::on_bnAddSignal_clicked);
    connect(m_del, &QToolButton::clicked, this, &LaBusSetting::on_bnDelSignal_clicked);
    // A radio button's clicked signal comes from the user and not from setChecked, so
    // UpdateButtons can set both buttons without running these slots again.
    connect(m_user, &QRadioButton::clicked, this, &LaBusSetting::on_raUserDefined_clicked);
    connect(m_quick, &QRadioButton::clicked, this, &LaBusSetting::on_raQuickSetup_clicked);
    connect(swap, &QToolButton::clicked, this, &LaBusSetting::on_bnBusHLSwap_clicked);
    connect(closing.ok, &QPushButton::clicked, this, &LaBusSetting::on_pbOK_clicked);
    connect(closing.cancel, &QPushButton::clicked, this, &LaBusSetting::on_pbCancel_clicked);
    UpdateButtons();
}

LaBusSetting::~LaBusSetting() = default;

void LaBusSetting::UpdateButtons()
{
    // Qt refuses to uncheck the checked button of an exclusive pair. Going from quick to user,
    // this call changes nothing, and it is the next one, checking m_user, that clears m_quick.
    m_quick->setChecked(m_edit.QuickSetup());
    m_user->setChecked(!m_edit.QuickSetup());
    for (int k = 0; k < m_buttons.size(); ++k) {
        QPushButton *b = m_buttons[k];
        b->setText(ChannelNumberText(m_edit.Channel(k)));
        b->setVisible(m_edit.ButtonShown(k));
        b->setEnabled(m_edit.ButtonEnabled(k));
    }
    m_add->setEnabled(m_edit.CanAdd());
    m_del->setEnabled(m_edit.CanDelete());
    // The width follows the number of visible buttons and the height stays. The constructor's call
    // comes before the first show, so the 370 by 215 set there is kept until an edit.
    if (m_shown)
        resize(sizeHint().width(), height());
}

void LaBusSetting::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_shown = true;
}

void LaBusSetting::on_ChBtnMenuClicked(QAction *action)
{
    // Menus and buttons are appended in pairs, so the position of the sending menu is also the
    // button's index. A sender that is not one of these menus gives -1 and changes nothing.
    const int index = m_menus.indexOf(qobject_cast<QMenu *>(sender()));
    m_currentButton = index;
    if (index < 0 || !action)
        return;
    m_edit.ChooseChannel(index, action->data().toInt());
    UpdateButtons();
}

void LaBusSetting::on_raUserDefined_clicked()
{
    m_edit.SetQuickSetup(false);
    UpdateButtons();
}

void LaBusSetting::on_raQuickSetup_clicked()
{
    m_edit.SetQuickSetup(true);
    UpdateButtons();
}

void LaBusSetting::on_bnBusHLSwap_clicked()
{
    m_edit.Swap();
    UpdateButtons();
}

void LaBusSetting::on_bnAddSignal_clicked()
{
    // Adding can change which buttons are shown and whether another signal fits, so the refresh
    // afterwards also sets the add and delete buttons anew.
    m_edit.AddSignal();
    UpdateButtons();
}

void LaBusSetting::on_bnDelSignal_clicked()
{
    m_edit.DeleteSignal();
    UpdateButtons();
}

void LaBusSetting::on_pbOK_clicked()
{
    // The record is written before accept(), so a caller that sees exec() return Accepted can read
    // the new channels at once.
    if (m_record)
        m_edit.Apply(*m_record);
    accept();
}

void LaBusSetting::on_pbCancel_clicked()
{
    reject();
}
