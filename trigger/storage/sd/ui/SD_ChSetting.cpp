/*
 * Lets the user pick a probe kind and, where the kind allows it, which channel carries which
 * signal. The constructor builds the panels for all kinds at once; from then on the checked radio
 * button is the only record of the kind, and UpdateProbeView shows the panel that belongs to it.
 * Edits stay in the widgets, with the MMC lists mirrored in m_remembered, until OK turns them into
 * m_setting. Cancel leaves m_setting as it was passed in.
 */
#include "trigger/storage/sd/ui/SD_ChSetting.h"

#include "app/kit/VxSpinBox.h"
#include "trigger/protocol/ui/ProtocolButtonRow.h"
#include "trigger/storage/sd/ui/SDTriggerPictures.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
const char kPictureStyle[] = "background-color: rgb(201, 229, 229);";

QLabel *MakePicture(QWidget *parent, const char *name, const QString &path, bool tinted)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setPixmap(QPixmap(path));
    if (tinted) {
        label->setAlignment(Qt::AlignCenter);
        label->setStyleSheet(QLatin1String(kPictureStyle));
    }
    return label;
}

QFont RowFont()
{
    return QFont(QStringLiteral("Arial"), 9);
}
} // namespace

SD_ChSetting::SD_ChSetting(int channelCount, bool highRate, bool emmc, const SDProbeSetting &setting,
                           QWidget *parent)
    : QDialog(parent), m_highRate(highRate), m_emmc(emmc), m_setting(setting)
{
    // Registers the picture resources before MakePicture reads them; a QPixmap made from a path
    // that is not registered is null and the label would stay empty.
    LoadSDTriggerPictures();
    setObjectName(QStringLiteral("SD_ChSetting"));
    setWindowTitle(tr("Probe Select"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFont(QFont(QStringLiteral("Arial")));
    resize(1409, 537);

    auto *outer = new QVBoxLayout(this);
    // Ties the dialog to its layout's size hint: the user cannot resize it, and it shrinks or
    // grows as UpdateProbeView swaps panels.
    outer->setSizeConstraint(QLayout::SetFixedSize);
    auto *kinds = new QHBoxLayout;
    raSDTip = new QRadioButton(tr("SD 4.0 Probe"), this);
    raSDTip->setObjectName(QStringLiteral("raSDTip"));
    raSD30Tip = new QRadioButton(tr("MMC Probe\nwith SD3.0 adapater"), this);
    raSD30Tip->setObjectName(QStringLiteral("raSD30Tip"));
    raMMCTip = new QRadioButton(tr("MMC Probe"), this);
    raMMCTip->setObjectName(QStringLiteral("raMMCTip"));
    raLATip = new QRadioButton(tr("LA Probe"), this);
    raLATip->setObjectName(QStringLiteral("raLATip"));
    for (QRadioButton *button : {raSDTip, raSD30Tip, raMMCTip, raLATip}) {
        kinds->addWidget(button);
        // clicked fires for the user but not for setChecked, so code that checks a button has to
        // call UpdateProbeView itself.
        connect(button, &QRadioButton::clicked, this, &SD_ChSetting::on_ProbeTypeChanged);
    }
    kinds->addStretch(1);
    outer->addLayout(kinds);

    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShape(QFrame::StyledPanel);
    auto *body = new QHBoxLayout(frame);
    lbSD = MakePicture(frame, "lbSD", QStringLiteral(":/image/res/KDN/KDN_Probe_SD.png"), true);
    lbSD30 = MakePicture(frame, "lbSD30", QStringLiteral(":/image/res/KDN/KDN_Probe_SD30.png"), true);
    lbMMC = MakePicture(frame, "lbMMC", QStringLiteral(":/image/res/KDN/Cust_eMMC.png"), false);
    lbLA = MakePicture(frame, "lbLA", QStringLiteral(":/image/res/KDN/KDN_Probe_LA.png"), true);
    for (QLabel *picture : {lbSD, lbSD30, lbMMC, lbLA})
        body->addWidget(picture);

    // LA probe: a channel box per signal.
    wdChSetting = new QWidget(frame);
    wdChSetting->setObjectName(QStringLiteral("wdChSetting"));
    auto *laGrid = new QVBoxLayout(wdChSetting);
    // The highest channel number, held at 0 when there are no channels. With 4 channels top is 3,
    // and signals 3 and up all start on channel 3.
    const int top = qMax(0, channelCount - 1);
    for (int i = 0; i < SDProbeSetting::kSignals; ++i) {
        auto *row = new QWidget(wdChSetting);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        auto *name = new QLabel(SDProbeSetting::SignalName(i), row);
        name->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        name->setFont(RowFont());
        auto *box = new VxSpinBox(row);
        box->setObjectName(QStringLiteral("sbLA_%1").arg(i));
        box->setFont(RowFont());
        // The range comes before the value, because a spin box clamps what it is given to the
        // range in force.
        box->setRange(0, top);
        box->setValue(qMin(i, top));
        box->m_SkipFirstPod = highRate;
        line->addWidget(name, 1);
        line->addWidget(box);
        laGrid->addWidget(row);
        m_la[size_t(i)] = box;
        m_laRows[size_t(i)] = row;
        // An SD bus has four data lines and neither DS nor RST_n.
        if (!emmc && i >= SDProbeSetting::Dat0 + 4)
            row->hide();
    }
    body->addWidget(wdChSetting);

    // Fixed wiring: read-only boxes.
    wdChSettingSD = new QWidget(frame);
    wdChSettingSD->setObjectName(QStringLiteral("wdChSettingSD"));
    auto *fixedGrid = new QGridLayout(wdChSettingSD);
    for (int i = 0; i < SDProbeSetting::kFixedSignals; ++i) {
        auto *name = new QLabel(SDProbeSetting::SignalName(i), wdChSettingSD);
        name->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        name->setFont(RowFont());
        auto *box = new VxSpinBox(wdChSettingSD);
        box->setObjectName(QStringLiteral("sbSD_%1").arg(i));
        box->setFont(RowFont());
        box->setRange(0, 255);
        box->setReadOnly(true);
        box->m_SkipFirstPod = true;
        // Just a starting value: UpdateProbeView writes the wiring of the checked kind each time a
        // fixed probe is shown.
        box->setValue(SDProbeSetting::FixedWiring(SDProbeSetting::SD40)[size_t(i)]);
        fixedGrid->addWidget(name, i, 0);
        fixedGrid->addWidget(box, i, 1);
        m_fixed[size_t(i)] = box;
    }
    body->addWidget(wdChSettingSD);

    // MMC probe: a signal choice per probe channel.
    wdChSettingMMC = new QWidget(frame);
    wdChSettingMMC->setObjectName(QStringLiteral("wdChSettingMMC"));
    auto *mmcColumn = new QVBoxLayout(wdChSettingMMC);
    for (int list = 0; list < SDProbeSetting::kMmcChannels; ++list) {
        auto *combo = new QComboBox(wdChSettingMMC);
        combo->setObjectName(QStringLiteral("cbMMC_%1").arg(list));
        combo->setFont(RowFont());
        // The loop includes kMmcUnused, so a channel can be left without a signal. Items are added
        // in signal order from 0, which makes the item index equal to the signal number;
        // SetMmcChoices and on_MMCChSelChanged rely on that.
        for (int s = 0; s <= SDProbeSetting::kMmcUnused; ++s)
            combo->addItem(SDProbeSetting::SignalName(s), s);
        mmcColumn->addWidget(combo);
        m_mmc[size_t(list)] = combo;
    }
    wdChSettingMMC->setFixedWidth(m_mmc[0]->sizeHint().width() + 20);
    // Runs before the lists are connected and gives m_remembered its first content, so the first
    // change by the user already has a previous choice to go back to.
    SetMmcChoices(SDProbeSetting::MmcDefaultChoices());
    for (QComboBox *combo : m_mmc)
        connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &SD_ChSetting::on_MMCChSelChanged);
    body->addWidget(wdChSettingMMC);
    outer->addWidget(frame);

    QPushButton *buttons[3];
    outer->addWidget(MakeProtocolButtonRow(this, buttons));
    connect(buttons[0], &QPushButton::clicked, this, &SD_ChSetting::on_bnDefault_clicked);
    connect(buttons[1], &QPushButton::clicked, this, &SD_ChSetting::on_bnOK_clicked);
    connect(buttons[2], &QPushButton::clicked, this, &SD_ChSetting::on_bnCancel_clicked);

    // The LA probe is offered on both buses, so its button is not touched here.
    raSDTip->setVisible(!emmc);
    raSD30Tip->setVisible(!emmc);
    raMMCTip->setVisible(emmc);
    // ApplySetting checks a button without showing its panel, so the view is refreshed after it.
    ApplySetting(setting);
    UpdateProbeView();
}

// Returns null for an unknown kind. ApplySetting therefore tests the kind first, and CheckedKind
// stays between SD40 and LA.
QRadioButton *SD_ChSetting::ProbeButton(int kind) const
{
    switch (kind) {
    case SDProbeSetting::SD40:
        return raSDTip;
    case SDProbeSetting::MmcAdapter:
        return raSD30Tip;
    case SDProbeSetting::Mmc:
        return raMMCTip;
    case SDProbeSetting::LA:
        return raLATip;
    default:
        return nullptr;
    }
}

QLabel *SD_ChSetting::Picture(int kind) const
{
    switch (kind) {
    case SDProbeSetting::SD40:
        return lbSD;
    case SDProbeSetting::MmcAdapter:
        return lbSD30;
    case SDProbeSetting::Mmc:
        return lbMMC;
    case SDProbeSetting::LA:
        return lbLA;
    default:
        return nullptr;
    }
}

// setCurrentIndex signals at once, so without m_swapping each list set here would re-enter
// on_MMCChSelChanged while the others still hold old choices. m_remembered is updated last and
// then equals what the lists show.
void SD_ChSetting::SetMmcChoices(const std::array<int, SDProbeSetting::kMmcChannels> &choices)
{
    m_swapping = true;
    for (int list = 0; list < SDProbeSetting::kMmcChannels; ++list)
        m_mmc[size_t(list)]->setCurrentIndex(choices[size_t(list)]);
    m_swapping = false;
    m_remembered = choices;
}

// Walks the kinds in the order of their values and uses each button without a null test, so a kind
// added between SD40 and LA needs its case in ProbeButton. Gives -1 when no button is checked.
int SD_ChSetting::CheckedKind() const
{
    for (int kind = SDProbeSetting::SD40; kind <= SDProbeSetting::LA; ++kind) {
        if (ProbeButton(kind)->isChecked())
            return kind;
    }
    return -1;
}

void SD_ChSetting::ApplySetting(const SDProbeSetting &setting)
{
    if (!SDProbeSetting::IsKind(setting.kind) || !SDProbeSetting::FitsProtocol(setting.kind, m_emmc)) {
        // A kind the bus cannot take (its button is hidden) starts from the
        // defaults.
        on_bnDefault_clicked();
        return;
    }
    ProbeButton(setting.kind)->setChecked(true);
    // The MMC and LA kinds carry choices to restore; the two fixed kinds need only their button,
    // as their wiring is looked up from the kind.
    if (setting.kind == SDProbeSetting::Mmc)
        SetMmcChoices(setting.MmcChoices(m_highRate));
    if (setting.kind == SDProbeSetting::LA) {
        // Channels are read as signed bytes: a stored 255 becomes -1, which lies below the box's
        // range starting at 0.
        for (int j = 0; j < SDProbeSetting::kSignals; ++j)
            m_la[size_t(j)]->setValue(qint8(setting.channels[size_t(j)]));
    }
}

void SD_ChSetting::on_bnDefault_clicked()
{
    // The eMMC bus has no SD 4.0 probe: its default is the MMC probe.
    (m_emmc ? raMMCTip : raSDTip)->setChecked(true);
    SetMmcChoices(SDProbeSetting::MmcDefaultChoices());
    // Signal j goes to channel j, as far as the range of its box reaches.
    for (int j = 0; j < SDProbeSetting::kSignals; ++j)
        m_la[size_t(j)]->setValue(j);
    UpdateProbeView();
}

void SD_ChSetting::on_ProbeTypeChanged()
{
    UpdateProbeView();
}

void SD_ChSetting::UpdateProbeView()
{
    // With no button checked kind is -1, no comparison matches and all panels are hidden.
    const int kind = CheckedKind();
    const bool fixed = kind == SDProbeSetting::SD40 || kind == SDProbeSetting::MmcAdapter;
    wdChSetting->setVisible(kind == SDProbeSetting::LA);
    lbLA->setVisible(kind == SDProbeSetting::LA);
    wdChSettingSD->setVisible(fixed);
    lbSD->setVisible(kind == SDProbeSetting::SD40);
    lbSD30->setVisible(kind == SDProbeSetting::MmcAdapter);
    wdChSettingMMC->setVisible(kind == SDProbeSetting::Mmc);
    lbMMC->setVisible(kind == SDProbeSetting::Mmc);
    if (fixed) {
        const std::array<int, SDProbeSetting::kFixedSignals> &wiring = SDProbeSetting::FixedWiring(kind);
        for (int i = 0; i < SDProbeSetting::kFixedSignals; ++i)
            m_fixed[size_t(i)]->setValue(wiring[size_t(i)]);
    }
    adjustSize();
}

// Runs for a change in any MMC list. It finds the list that sent the signal, collects the current
// choices and lets SwapMmcChoice settle them with the choice that list had before, which only
// m_remembered still knows. If list 0 goes from 2 to 5, choices[0] is 5 and 2 is passed as the old
// choice. The result is written back through SetMmcChoices, which also remembers it for the next
// change.
void SD_ChSetting::on_MMCChSelChanged(int index)
{
    Q_UNUSED(index);
    if (m_swapping)
        return;
    auto *changed = qobject_cast<QComboBox *>(sender());
    int list = 0;
    while (list < SDProbeSetting::kMmcChannels && m_mmc[size_t(list)] != changed)
        ++list;
    std::array<int, SDProbeSetting::kMmcChannels> choices;
    for (int i = 0; i < SDProbeSetting::kMmcChannels; ++i)
        choices[size_t(i)] = m_mmc[size_t(i)]->currentIndex();
    // list equals kMmcChannels when the sender is none of the lists; the choices are then taken
    // over without a swap.
    if (list < SDProbeSetting::kMmcChannels)
        SDProbeSetting::SwapMmcChoice(choices, list, m_remembered[size_t(list)]);
    SetMmcChoices(choices);
}

void SD_ChSetting::on_bnOK_clicked()
{
    const int kind = CheckedKind();
    switch (kind) {
    case SDProbeSetting::SD40:
    case SDProbeSetting::MmcAdapter:
        m_setting = SDProbeSetting::Fixed(kind, m_highRate);
        break;
    case SDProbeSetting::Mmc:
        // m_remembered can stand for the lists here, since each change to them ends in
        // SetMmcChoices.
        m_setting = SDProbeSetting::FromMmcChoices(m_remembered, m_highRate);
        break;
    // Takes the LA probe and also the case of no checked button. Every signal's box is stored,
    // including those whose rows are hidden on an SD bus.
    default:
        m_setting.kind = SDProbeSetting::LA;
        for (int j = 0; j < SDProbeSetting::kSignals; ++j)
            m_setting.channels[size_t(j)] = quint8(m_la[size_t(j)]->value());
        break;
    }
    // m_setting is complete before accept closes the dialog, so a caller that reads it after exec
    // gets the new choice.
    accept();
}

void SD_ChSetting::on_bnCancel_clicked()
{
    reject();
}
