/*
 * Edits the SVID settings on a page whose state lives in two places: the controls, and m_working,
 * a copy of the parameters that holds what no control stores, namely the packet trigger entry and
 * the VCC limits. The constructor builds the form, fills it from the copy and only then connects
 * the slots. The packet and VCC dialogs write into the copy, so the caller's parameters stay as
 * they were until SettingOK gathers controls and copy into them. SettingDefault resets the
 * controls alone. The single and multiple VR startup groups take turns in the same row, chosen by
 * the radio buttons.
 */
#include "protocol/svid/ui/cSVIDSetDlg.h"

#include "protocol/svid/core/SVIDLayout.h"
#include "protocol/svid/ui/MultipleVRTableView.h"
#include "protocol/svid/ui/SVID_SingleTrigDlg.h"
#include "protocol/ui/cChannelWidget.h"
#include "protocol/ui/cThresWidget.h"
#include "storage/ui/cVoltChk.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstring>

namespace {
constexpr int kSVIDPageWidth = 799;
constexpr int kSVIDPageHeight = 707;
constexpr int kSVIDListRowHeight = 24;
// Indexed by signal in the order ShowParam names them: SClk on channel 0, SData on 1 and Alert on
// 2.
constexpr int kSVIDDefaultChannels[cSVIDParam::kSignalCount] = {0, 1, 2};

// The position in the list is the stored specification number, since SettingOK saves the combo
// index and ShowParam selects by it. The assertion below checks the number of entries but not
// their order, so a new one must sit at the index that equals its stored value.
const char *const kSVIDSpecEntries[] = {
    "VR12.0, IMVP7",    "VR12.5", "VR12.6",    "VR13 10 mV", "IMVP8",       "VR12.1",
    "VR13 5 mV",        "IMVP9",  "VR14 5 mV", "VR14 10 mV", "VR14 Custom", "VR14 Psys device",
    "IMVP9 Psys device"};
static_assert(sizeof(kSVIDSpecEntries) / sizeof(kSVIDSpecEntries[0]) == SVIDLayout::kSettingSpecCount,
              "an entry per settings specification");
const char *const kSVIDSlowEntries[] = {"Fast /2", "Fast /4", "Fast /8", "Fast /16"};
static_assert(sizeof(kSVIDSlowEntries) / sizeof(kSVIDSlowEntries[0]) == cSVIDParam::kSlowSlewCount,
              "an entry per slow slew-rate choice");
const char *const kSVIDRateEntries[] = {"200 MHz", "250 MHz", "500 MHz"};
static_assert(sizeof(kSVIDRateEntries) / sizeof(kSVIDRateEntries[0]) == cSVIDParam::kSampleRateCount,
              "an entry per sample-rate choice");

QFont SVIDPageFont()
{
    return QFont(QStringLiteral("Arial"), 10);
}

template <class W> W *SVIDPageChild(const char *name, W *widget)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A stored choice outside the list shows the list's first entry.
void SelectSVIDChoice(QComboBox *box, int index)
{
    // With the 13 specification entries, 12 is selected as it is, while 13 or -1 falls back to 0.
    box->setCurrentIndex(index >= 0 && index < box->count() ? index : 0);
}

QWidget *SVIDRow(QWidget *parent, const QList<QWidget *> &widgets)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget *w : widgets)
        layout->addWidget(w);
    layout->addStretch(1);
    return row;
}
} // namespace

cSVIDSetDlg::cSVIDSetDlg(cSVIDParam *param, QWidget *parent) : cCommonSetDlg(parent), m_param(param)
{
    setObjectName(QStringLiteral("cSVIDSetDlg"));
    setWindowTitle(tr("SVID Settings"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    if (m_param)
        std::memcpy(m_working.Block(), m_param->Block(), SVIDLayout::kParamSize);
    BuildForm();
    // The form is filled before the connections are made, so these changes run none of the slots.
    // ShowParam therefore does their work itself: it fills the fast slew rates and sets whether
    // the slow slew box is enabled.
    ShowParam();
    connect(bnSVIDpacket, &QToolButton::clicked, this, &cSVIDSetDlg::on_bnSVIDpacket_clicked);
    connect(bnVccRange[0], &QToolButton::clicked, this, &cSVIDSetDlg::on_bnVccRange1_clicked);
    connect(bnVccRange[1], &QToolButton::clicked, this, &cSVIDSetDlg::on_bnVccRange2_clicked);
    connect(cbFastSlewRate, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &cSVIDSetDlg::on_cbFastSlewRate_currentIndexChanged);
    // The check boxes are connected through clicked, which Qt emits for user clicks but not for
    // setChecked. Code that changes a check must refresh the dependent buttons itself, as
    // SettingDefault and on_bnSVIDpacket_clicked do. The combo boxes differ: currentIndexChanged
    // also fires when code changes the index.
    connect(ckRangeVCC[0], &QCheckBox::clicked, this, &cSVIDSetDlg::on_ckRangeVCC1_clicked);
    connect(ckRangeVCC[1], &QCheckBox::clicked, this, &cSVIDSetDlg::on_ckRangeVCC2_clicked);
    connect(ckSVIDpacket, &QCheckBox::clicked, this, &cSVIDSetDlg::on_ckSVIDpacket_clicked);
    connect(cbPWMSpec, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &cSVIDSetDlg::on_cbPWMSpec_currentIndexChanged);
    connect(rdMultipleVR, &QRadioButton::clicked, this, &cSVIDSetDlg::on_rdMultipleVR_clicked);
    connect(rdSingleVR, &QRadioButton::clicked, this, &cSVIDSetDlg::on_rdSingleVR_clicked);
    ConnectChangeSignals(this);
    UpdateControls();
}

void cSVIDSetDlg::BuildForm()
{
    m_ThresGridLayout = SVIDPageChild("m_ThresGridLayout", new QGridLayout);
    m_ChannelGridLayout = SVIDPageChild("m_ChannelGridLayout", new QGridLayout);
    m_ThresGridLayout->setContentsMargins(0, 0, 0, 0);
    m_ChannelGridLayout->setContentsMargins(0, 0, 0, 0);

    auto *options = SVIDPageChild("groupBox_3", new QGroupBox(tr("Options"), this));
    options->setFont(SVIDPageFont());

    gbSingleStartup = SVIDPageChild("gbSingleStartup", new QGroupBox(tr("Startup"), options));
    auto *single = new QGridLayout(gbSingleStartup);
    cbPWMSpec = SVIDPageChild("cbPWMSpec", new QComboBox(gbSingleStartup));
    cbPWMSpec->setFont(SVIDPageFont());
    for (const char *entry : kSVIDSpecEntries)
        cbPWMSpec->addItem(tr(entry));
    cbFastSlewRate = SVIDPageChild("cbFastSlewRate", new QComboBox(gbSingleStartup));
    cbSlowSlewRate = SVIDPageChild("cbSlowSlewRate", new QComboBox(gbSingleStartup));
    for (const char *entry : kSVIDSlowEntries)
        cbSlowSlewRate->addItem(tr(entry));
    single->addWidget(SVIDPageChild("lbSpec", new QLabel(tr("PWM Spec."), gbSingleStartup)), 0, 0);
    single->addWidget(cbPWMSpec, 0, 1);
    single->addWidget(SVIDPageChild("lbFast", new QLabel(tr("Fast slew rate"), gbSingleStartup)), 1, 0);
    single->addWidget(cbFastSlewRate, 1, 1);
    single->addWidget(SVIDPageChild("lbUnit", new QLabel(tr("mV/us"), gbSingleStartup)), 1, 2);
    single->addWidget(SVIDPageChild("lbSlow", new QLabel(tr("Slow slew rate"), gbSingleStartup)), 2, 0);
    single->addWidget(cbSlowSlewRate, 2, 1);
    single->setRowStretch(3, 1);

    gbMultipleStartup = SVIDPageChild("gbMultipleStartup", new QGroupBox(tr("Startup"), options));
    auto *multiple = new QVBoxLayout(gbMultipleStartup);
    tvMultiple = SVIDPageChild("tvMultiple", new QTableView(gbMultipleStartup));
    m_multipleModel = new MultipleVRTableView(this);
    tvMultiple->setModel(m_multipleModel);
    tvMultiple->setFont(font());
    tvMultiple->verticalHeader()->hide();
    tvMultiple->verticalHeader()->setDefaultSectionSize(kSVIDListRowHeight);
    tvMultiple->horizontalHeader()->setStretchLastSection(true);
    m_multipleModel->CreateSpecCombos(tvMultiple, font());
    multiple->addWidget(tvMultiple);

    auto *controller = SVIDPageChild("groupBox", new QGroupBox(tr("VR Controller"), this));
    controller->setFont(SVIDPageFont());
    // Qt makes radio buttons with the same parent exclusive, so checking one of these in ShowParam
    // or SettingDefault clears the other.
    rdSingleVR = SVIDPageChild("rdSingleVR", new QRadioButton(tr("Single"), controller));
    rdMultipleVR = SVIDPageChild("rdMultipleVR", new QRadioButton(tr("Multiple"), controller));
    auto *controllerRow = new QHBoxLayout(controller);
    controllerRow->addWidget(rdSingleVR);
    controllerRow->addWidget(rdMultipleVR);
    controllerRow->addStretch(1);

    auto *trigOn = SVIDPageChild("gbTrigOn", new QGroupBox(tr("Trigger On"), options));
    // A grid: the hidden VCC rows take no room.
    auto *trigGrid = new QGridLayout(trigOn);
    trigGrid->setVerticalSpacing(2);
    ckParityError = SVIDPageChild("ckParityError", new QCheckBox(tr("Parity Error"), trigOn));
    ckStopError = SVIDPageChild("ckStopError", new QCheckBox(tr("Stop Error"), trigOn));
    ckSVIDpacket = SVIDPageChild("ckSVIDpacket", new QCheckBox(tr("SVID Packet"), trigOn));
    bnSVIDpacket = SVIDPageChild("bnSVIDpacket", new QToolButton(trigOn));
    bnSVIDpacket->setText(QStringLiteral("..."));
    trigGrid->addWidget(ckParityError, 0, 0);
    trigGrid->addWidget(ckStopError, 1, 0);
    trigGrid->addWidget(ckSVIDpacket, 2, 0);
    trigGrid->addWidget(bnSVIDpacket, 2, 1);
    auto *line = SVIDPageChild("line", new QFrame(trigOn));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    trigGrid->addWidget(line, 3, 0, 1, 3);
    const char *const rangeBoxes[] = {"ckRangeVCC1", "ckRangeVCC2"};
    const char *const rangeTexts[] = {"VCC1(A0) Drop", "VCC2(A1) Drop"};
    const char *const rangeButtons[] = {"bnVccRange1", "bnVccRange2"};
    // The index c is the VCC channel throughout the page: 0 is VCC1 on A0, 1 is VCC2 on A1. The
    // rows are 4 and 5, below the line in row 3, and the stretch in row 6 pushes them all up.
    for (int c = 0; c < 2; ++c) {
        ckRangeVCC[c] = SVIDPageChild(rangeBoxes[c], new QCheckBox(tr(rangeTexts[c]), trigOn));
        bnVccRange[c] = SVIDPageChild(rangeButtons[c], new QToolButton(trigOn));
        bnVccRange[c]->setText(QStringLiteral("..."));
        trigGrid->addWidget(ckRangeVCC[c], 4 + c, 0);
        trigGrid->addWidget(bnVccRange[c], 4 + c, 1);
    }
    trigGrid->setColumnStretch(2, 1);
    trigGrid->setRowStretch(6, 1);

    cbSampleRate = SVIDPageChild("cbSampleRate", new QComboBox(this));
    for (const char *entry : kSVIDRateEntries)
        cbSampleRate->addItem(tr(entry));
    auto *rateRow =
        SVIDRow(this, {SVIDPageChild("label", new QLabel(tr("Sample Rate:"), this)), cbSampleRate});

    gbVccDetect = SVIDPageChild("gbVccDetect", new QGroupBox(tr("VCC detect channel"), this));
    auto *detectRow = new QHBoxLayout(gbVccDetect);
    m_CK_VoltDetect_VDD[0] = SVIDPageChild("m_CK_VoltDetect_VDD1", new QCheckBox(tr("A0"), gbVccDetect));
    m_CK_VoltDetect_VDD[1] = SVIDPageChild("m_CK_VoltDetect_VDD2", new QCheckBox(tr("A1"), gbVccDetect));
    detectRow->addWidget(m_CK_VoltDetect_VDD[0]);
    detectRow->addWidget(m_CK_VoltDetect_VDD[1]);
    detectRow->addStretch(1);

    auto *optionRow = new QHBoxLayout(options);
    optionRow->setContentsMargins(6, 6, 6, 6);
    optionRow->addWidget(gbSingleStartup, 1);
    optionRow->addWidget(gbMultipleStartup, 1);
    optionRow->addWidget(trigOn, 1);

    // The settings dialog gives a page about 808 x 625: the channels on
    // top, the options (the multiple-VR list) in the height left, the
    // threshold at the bottom beside the VR controller and the sample rate.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);
    auto *channels = SVIDPageChild("gridLayoutWidget_2", new QWidget(this));
    channels->setLayout(m_ChannelGridLayout);
    m_ChannelGridLayout->addWidget(ChannelWidget());
    layout->addWidget(channels);
    layout->addWidget(options, 1);
    auto *bottom = new QHBoxLayout;
    auto *threshold = SVIDPageChild("gridLayoutWidget", new QWidget(this));
    threshold->setLayout(m_ThresGridLayout);
    m_ThresGridLayout->addWidget(ThresWidget());
    bottom->addWidget(threshold);
    auto *side = new QVBoxLayout;
    side->addWidget(controller);
    side->addWidget(gbVccDetect);
    side->addWidget(rateRow);
    side->addStretch(1);
    bottom->addLayout(side, 1);
    layout->addLayout(bottom);
    resize(kSVIDPageWidth, kSVIDPageHeight);
}

void cSVIDSetDlg::ShowParam()
{
    const cSVIDParam &p = m_working;
    SetupBusChannels(SVIDLayout::kLineBit,
                     {QStringLiteral("SClk"), QStringLiteral("SData"), QStringLiteral("Alert")},
                     cChannelWidget::NoPortPicture);
    for (int s = 0; s < cSVIDParam::kSignalCount; ++s)
        ChannelWidget()->SetChannel(s, p.Channel(s));

    SelectSVIDChoice(cbSampleRate, p.SampleRateChoice());
    // The specification has to be selected before the fast slew rates are filled, and they before
    // a rate is selected, because SelectSVIDChoice checks the stored choice against the list as it
    // stands. The combo's index is used rather than p.Spec(): a stored specification outside the
    // list shows entry 0, and the rates must match what is shown.
    SelectSVIDChoice(cbPWMSpec, p.Spec());
    FillFastSlewRates(cbPWMSpec->currentIndex());
    SelectSVIDChoice(cbFastSlewRate, p.FastSlewChoice());
    SelectSVIDChoice(cbSlowSlewRate, p.SlowSlewChoice());
    cbSlowSlewRate->setEnabled(cbPWMSpec->currentIndex() == SVIDLayout::kSpecVR126);

    const quint32 triggers = p.Triggers();
    ckParityError->setChecked(triggers & cSVIDParam::ParityTrigger);
    ckStopError->setChecked(triggers & cSVIDParam::StopTrigger);
    ckSVIDpacket->setChecked(triggers & cSVIDParam::PacketTrigger);
    ckRangeVCC[0]->setChecked(triggers & cSVIDParam::Vcc1DropTrigger);
    ckRangeVCC[1]->setChecked(triggers & cSVIDParam::Vcc2DropTrigger);
    for (int c = 0; c < 2; ++c) {
        m_CK_VoltDetect_VDD[c]->setChecked(p.VccDetect(c));
        ShowVccRange(c, ckRangeVCC[c]->isChecked());
    }
    (p.MultipleVr() ? rdMultipleVR : rdSingleVR)->setChecked(true);
    for (int row = 0; row < MultipleVRTableView::kRows; ++row)
        m_multipleModel->SetSpec(row, p.MultipleSpec(row));

    cThresWidget *threshold = ThresWidget();
    threshold->SetEnabled(!p.PortFlag());
    threshold->SetThreshold(qint16(p.Threshold()));
    threshold->ShowSchmittControls(false);
    qint32 groups[cSVIDParam::kGroupCount];
    for (int g = 0; g < cSVIDParam::kGroupCount; ++g)
        groups[g] = p.GroupThreshold(g);
    threshold->SetSchmittThresholds(groups);
    // An applied Schmitt setting ("ON") keeps the single threshold off.
    threshold->SetSchmittChecked(p.Schmitt());

    // Hiding leaves the check marks as they are. SettingOK still reads these boxes, so stored VCC
    // triggers and detect flags pass through the page unchanged unless SettingDefault clears them.
    // An explicit hide() also holds when the page itself is shown.
    for (QWidget *hidden : std::initializer_list<QWidget *>{ckRangeVCC[0], ckRangeVCC[1], bnVccRange[0],
                                                            bnVccRange[1], gbVccDetect})
        hidden->hide();
    UpdatePacketButtonText();
}

void cSVIDSetDlg::FillFastSlewRates(int spec)
{
    // Clearing and refilling would emit currentIndexChanged for passing states of the list; the
    // blocker mutes the box until the function returns. An earlier fast slew choice isn't kept
    // across a change of specification, since its index may mean another rate in the new list:
    // entry 0 is selected.
    const QSignalBlocker quiet(cbFastSlewRate);
    cbFastSlewRate->clear();
    for (int c = 0; c < cSVIDParam::FastSlewChoiceCount(spec); ++c)
        cbFastSlewRate->addItem(cSVIDParam::FastSlewText(spec, c));
    cbFastSlewRate->setCurrentIndex(0);
}

void cSVIDSetDlg::UpdateControls()
{
    // Until a trigger family registers the packet trigger's editor there is
    // no packet trigger to choose; a stored one is shown and kept.
    ckSVIDpacket->setEnabled(SVID_SingleTrigDlg::Available());
    bnSVIDpacket->setEnabled(ckSVIDpacket->isChecked());
    for (int c = 0; c < 2; ++c)
        bnVccRange[c]->setEnabled(ckRangeVCC[c]->isChecked());
    const bool multiple = rdMultipleVR->isChecked();
    gbMultipleStartup->setVisible(multiple);
    gbSingleStartup->setVisible(!multiple);
}

void cSVIDSetDlg::UpdatePacketButtonText()
{
    bnSVIDpacket->setText(m_working.PacketTriggerText());
}

void cSVIDSetDlg::on_cbPWMSpec_currentIndexChanged(int index)
{
    // Runs for a user's choice and for a change made by SettingDefault alike. Only kSpecVR126
    // makes the slow slew rate editable; with another specification the box is greyed but keeps
    // its index, which SettingOK still stores.
    FillFastSlewRates(index);
    cbSlowSlewRate->setEnabled(index == SVIDLayout::kSpecVR126);
}

void cSVIDSetDlg::on_cbFastSlewRate_currentIndexChanged(int) {}

void cSVIDSetDlg::on_ckSVIDpacket_clicked(bool checked)
{
    bnSVIDpacket->setEnabled(checked);
    if (!checked)
        bnSVIDpacket->setText(QStringLiteral("..."));
}

void cSVIDSetDlg::on_bnSVIDpacket_clicked()
{
    // The dialog edits m_working and returns false, having changed nothing, on cancel or with no
    // editor registered. After an accept the trigger is switched on, and UpdateControls is needed
    // because setChecked doesn't run the clicked slot.
    if (!SVID_SingleTrigDlg::EditParam(&m_working, this))
        return;
    UpdatePacketButtonText();
    ckSVIDpacket->setChecked(true);
    UpdateControls();
}

// Shows the limits held in m_working, low first, or dots while the trigger is off. The limits
// themselves aren't touched, so checking the box again brings the same range back.
void cSVIDSetDlg::ShowVccRange(int channel, bool checked)
{
    bnVccRange[channel]->setEnabled(checked);
    bnVccRange[channel]->setText(checked
                                     ? QStringLiteral("%1 - %2").arg(VoltageLabel(m_working.VccLow(channel)),
                                                                     VoltageLabel(m_working.VccHigh(channel)))
                                     : QStringLiteral("..."));
}

void cSVIDSetDlg::on_ckRangeVCC1_clicked(bool checked)
{
    ShowVccRange(0, checked);
}

void cSVIDSetDlg::on_ckRangeVCC2_clicked(bool checked)
{
    ShowVccRange(1, checked);
}

void cSVIDSetDlg::EditVccRange(int channel)
{
    const cSVIDParam::VccScale &scale = cSVIDParam::kVccScales[channel];
    const VoltageCheckRange range{m_working.VccLow(channel),
                                  m_working.VccHigh(channel),
                                  scale.defaultLow,
                                  scale.defaultHigh,
                                  scale.minimum,
                                  scale.maximum,
                                  channel};
    cVoltChk dialog(range);
    if (dialog.exec() == QDialog::Accepted) {
        // The handles may have passed each other: the lower is the low limit.
        const VoltageCheckRange edited = dialog.Range();
        // Handles left at 5 and 3 are stored as low 3 and high 5; the order matters because the
        // button text and SettingOK take VccLow as the lower limit.
        m_working.SetVccRange(channel, qMin(edited.limitA, edited.limitB),
                              qMax(edited.limitA, edited.limitB));
    }
    // Also runs after a cancel, when it shows the unchanged limits. True is right here, since the
    // button is enabled only while its box is checked.
    ShowVccRange(channel, true);
}

void cSVIDSetDlg::on_bnVccRange1_clicked()
{
    EditVccRange(0);
}

void cSVIDSetDlg::on_bnVccRange2_clicked()
{
    EditVccRange(1);
}

void cSVIDSetDlg::on_rdMultipleVR_clicked()
{
    UpdateControls();
}

void cSVIDSetDlg::on_rdSingleVR_clicked()
{
    UpdateControls();
}

// Resets what the controls show and leaves both m_working and the caller's parameters alone;
// nothing is stored before SettingOK. The VCC limits, the packet entry and the multiple-VR list
// keep their contents, while the trigger checks are cleared and single mode is selected.
void cSVIDSetDlg::SettingDefault()
{
    for (int s = 0; s < cSVIDParam::kSignalCount; ++s)
        ChannelWidget()->SetChannel(s, kSVIDDefaultChannels[s]);
    // If the index changes, the slot refills the fast slew list for specification 0 and selects
    // its first entry. If it is already 0 no signal comes, so the fast box needs the reset of its
    // own that follows.
    cbPWMSpec->setCurrentIndex(0);
    cbFastSlewRate->setCurrentIndex(0);
    cbSlowSlewRate->setCurrentIndex(0);
    cbSampleRate->setCurrentIndex(0);
    for (QCheckBox *box : {ckParityError, ckStopError, ckSVIDpacket, ckRangeVCC[0], ckRangeVCC[1],
                           m_CK_VoltDetect_VDD[0], m_CK_VoltDetect_VDD[1]})
        box->setChecked(false);
    for (int c = 0; c < 2; ++c)
        ShowVccRange(c, false);
    bnSVIDpacket->setText(QStringLiteral("..."));
    rdSingleVR->setChecked(true);
    ThresWidget()->SetThreshold(qint16(cSVIDParam::kDefaultThreshold));
    ThresWidget()->SetSchmittChecked(false);
    UpdateControls();
}

// Writes the page into the caller's parameters: choices come from the controls, the VCC limits and
// the packet entry from m_working. Without parameters it does nothing. Each Store call follows the
// setters of its group so that it can work from the new values; a new setter belongs before its
// Store call.
void cSVIDSetDlg::SettingOK()
{
    if (!m_param)
        return;
    cSVIDParam &p = *m_param;
    ChannelWidget()->StopDataRateDetection();
    for (int s = 0; s < cSVIDParam::kSignalCount; ++s)
        p.SetChannel(s, ChannelWidget()->Channel(s));
    p.StoreChannelMask();

    p.SetSpec(cbPWMSpec->currentIndex());
    p.SetFastSlewChoice(cbFastSlewRate->currentIndex());
    p.SetSlowSlewChoice(cbSlowSlewRate->currentIndex());
    // The word is built up from zero, so a cleared box clears its bit, and bits without a box on
    // this page aren't carried over. Parity and packet checked gives ParityTrigger |
    // PacketTrigger.
    quint32 triggers = 0;
    triggers |= ckParityError->isChecked() ? cSVIDParam::ParityTrigger : 0u;
    triggers |= ckStopError->isChecked() ? cSVIDParam::StopTrigger : 0u;
    triggers |= ckSVIDpacket->isChecked() ? cSVIDParam::PacketTrigger : 0u;
    triggers |= ckRangeVCC[0]->isChecked() ? cSVIDParam::Vcc1DropTrigger : 0u;
    triggers |= ckRangeVCC[1]->isChecked() ? cSVIDParam::Vcc2DropTrigger : 0u;
    p.SetTriggers(triggers);
    for (int c = 0; c < 2; ++c) {
        p.SetVccDetect(c, m_CK_VoltDetect_VDD[c]->isChecked());
        p.SetVccRange(c, m_working.VccLow(c), m_working.VccHigh(c));
    }
    p.StoreVccMeasurement();
    // Unchecked, the packet trigger keeps its entry for a later run.
    p.SetTrigEntry(m_working.TrigEntry());
    p.SetPacketEdited(m_working.PacketEdited());

    p.SetSampleRateChoice(cbSampleRate->currentIndex());

    cThresWidget *threshold = ThresWidget();
    p.SetThreshold(threshold->Threshold());
    qint32 groups[cSVIDParam::kGroupCount];
    threshold->GetSchmittThresholds(groups);
    for (int g = 0; g < cSVIDParam::kGroupCount; ++g)
        p.SetGroupThreshold(g, groups[g]);
    // The old p.Schmitt() is read before SetSchmitt replaces it, as arguments are evaluated before
    // the call. Stored on, with the box unchecked and the button reading ON, stays on; the same
    // with another button text turns off. Stored off with an unchecked box stays off whatever the
    // button reads.
    p.SetSchmitt(threshold->IsSchmittChecked() ||
                 (p.Schmitt() && threshold->SchmittButtonText() == QLatin1String("ON")));

    const bool multiple = rdMultipleVR->isChecked();
    p.SetMultipleVr(multiple);
    // In single mode the specifications per address are left as they were in the parameters, so
    // edits made in the hidden list aren't stored.
    if (multiple) {
        for (int address = 0; address < SVIDLayout::kAddressCount; ++address)
            p.SetMultipleSpec(address, m_multipleModel->Spec(address));
    }
    p.StoreSpecs();
    // Bringing the copy level with what was stored lets the page stay open: the next packet or VCC
    // edit starts from the applied values.
    std::memcpy(m_working.Block(), p.Block(), SVIDLayout::kParamSize);
}
