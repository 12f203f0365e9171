/*
 * Builds the Modbus settings page and carries its choices to and from the parameter object. RTU
 * N-8-1 is a third mode without an entry in the mode list: it shows as the RTU entry with the
 * check box set, which also locks mode and parity. Toggling the box writes mode and parity at
 * once, while the other choices wait for SettingOK.
 */
#include "protocol/modbus/ui/cMODBUSSetDlg.h"

#include "protocol/modbus/core/MODBUSLayout.h"
#include "protocol/modbus/core/cMODBUSParam.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

using namespace MODBUSLayout;

namespace {
// Returns the widget it names, so that creation and naming fit into one expression in the
// initializer list and the layout calls.
template <class W> W *Named(const char *name, W *widget)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}
} // namespace

cMODBUSSetDlg::cMODBUSSetDlg(cMODBUSParam *param, QWidget *parent)
    : cSerialLineSetDlg(param, parent), m_param(param), m_cb_Mode(Named("m_cb_Mode", new QComboBox(this))),
      m_cb_Parity(Named("m_cb_Parity", new QComboBox(this))),
      m_cb_Polarity(Named("m_cb_Polarity", new QComboBox(this))),
      m_ckN81(Named("checkBox", new QCheckBox(tr("RTU N-8-1"), this))), m_ThresGridLayout(new QGridLayout),
      m_ChannelGridLayout(new QGridLayout)
{
    setWindowTitle(tr("RS485 Settings"));
    setFont(QFont(QStringLiteral("Arial"), 10));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    resize(725, 696);
    m_ThresGridLayout->setObjectName(QStringLiteral("m_ThresGridLayout"));
    m_ChannelGridLayout->setObjectName(QStringLiteral("m_ChannelGridLayout"));
    auto *options = Named("groupBox_4", new QGroupBox(tr("Options"), this));
    auto *grid = new QGridLayout(options);
    grid->addWidget(Named("label_4", new QLabel(tr("Mode"), options)), 0, 0);
    grid->addWidget(m_cb_Mode, 0, 1);
    grid->addWidget(m_ckN81, 0, 2);
    grid->addWidget(Named("label_5", new QLabel(tr("Parity"), options)), 1, 0);
    grid->addWidget(m_cb_Parity, 1, 1);
    grid->addWidget(Named("label_7", new QLabel(tr("Polarity"), options)), 2, 0);
    grid->addWidget(m_cb_Polarity, 2, 1);
    grid->addWidget(BaudNoticeLabel(), 3, 0, 1, 3);
    LayOutBusPage(options, m_ThresGridLayout, m_ChannelGridLayout);
    SetUpLines();

    m_cb_Mode->addItems({tr("RTU"), tr("ASCII")});
    m_cb_Parity->addItems({tr("None"), tr("Odd"), tr("Even"), tr("Don't care")});
    m_cb_Polarity->addItems({tr("Idle High"), tr("Idle Low")});
    const int stored = m_param ? m_param->Mode() : RtuMode;
    m_mode = stored == RtuN81Mode ? RtuMode : stored;
    m_cb_Mode->setCurrentIndex(m_mode);
    m_ckN81->setChecked(stored == RtuN81Mode);
    m_ckN81->setVisible(m_mode == RtuMode);
    // The bound keeps the index within the four entries; without parameters the page shows "None".
    m_cb_Parity->setCurrentIndex(m_param ? qBound(0, m_param->Field(kParityOffset), kDontCareParity) : 0);
    m_cb_Polarity->setCurrentIndex(m_param && m_param->IdleLow() ? 1 : 0);
    // The box was set before its signal is connected, so the slot is called by hand to lock the
    // mode and parity lists. This also writes parity 0 to the parameters.
    if (m_ckN81->isChecked())
        on_checkBox_toggled(true);
    connect(m_ckN81, &QCheckBox::toggled, this, &cMODBUSSetDlg::on_checkBox_toggled);
    connect(m_cb_Mode, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &cMODBUSSetDlg::on_m_cb_Mode_currentIndexChanged);
    // Connected after the controls are filled, so their initial values do not count as changes.
    ConnectChangeSignals(this);
}

void cMODBUSSetDlg::on_checkBox_toggled(bool checked)
{
    // The fixed format is written at once, as the check box shows it.
    m_mode = checked ? RtuN81Mode : RtuMode;
    if (m_param) {
        m_param->SetField(kModeOffset, m_mode);
        m_param->SetField(kParityOffset, 0);
    }
    m_cb_Mode->setCurrentIndex(0);
    m_cb_Parity->setCurrentIndex(0);
    m_cb_Mode->setEnabled(!checked);
    m_cb_Parity->setEnabled(!checked);
}

void cMODBUSSetDlg::on_m_cb_Mode_currentIndexChanged(int index)
{
    // The fixed format exists only for RTU. While the box is checked the mode list is disabled, so
    // the user cannot switch to ASCII with it set.
    m_ckN81->setVisible(index == RtuMode);
}

void cMODBUSSetDlg::SettingOK()
{
    // The line settings are confirmed even when there is no parameter object.
    ConfirmLines();
    if (!m_param)
        return;
    // The check box decides before the list, whose indexes 0 and 1 are the mode values themselves.
    m_mode = m_ckN81->isChecked() ? RtuN81Mode : m_cb_Mode->currentIndex();
    m_param->SetField(kModeOffset, m_mode);
    const int parity = m_cb_Parity->currentIndex();
    m_param->SetField(kParityOffset, parity);
    m_param->SetField(kPolarityOffset, m_cb_Polarity->currentIndex());
    m_param->SetField(kDataBitsOffset, m_mode == AsciiMode ? kAsciiDataBitsCode : kRtuDataBitsCode);
    // The same rule as in cMODBUSParam::LoadBlock: "None" gives 2, while "Odd", "Even" and "Don't
    // care" give 0.
    m_param->SetField(kStopBitsOffset, parity > 0 ? 0 : 2);
}

void cMODBUSSetDlg::SettingDefault()
{
    DefaultLines();
    // If the box was checked, this runs on_checkBox_toggled and writes RTU and parity 0 to the
    // parameters at once; the lines below change only the controls.
    m_ckN81->setChecked(false);
    m_cb_Mode->setCurrentIndex(0);
    m_cb_Parity->setCurrentIndex(0);
    m_cb_Polarity->setCurrentIndex(0);
    m_cb_Mode->setEnabled(true);
    m_cb_Parity->setEnabled(true);
}
