/*
 * Shows the LIN parameters in a settings page and writes them back when the user confirms. The
 * constructor fills the controls from the parameter object, SettingOK copies the controls into its
 * block, and SettingDefault resets the controls alone. The channel and baud rate live in the
 * shared channel widget and the threshold in the threshold widget, so the three combo boxes are
 * the only inputs created here.
 */
#include "protocol/lin/ui/cLINSetDlg.h"

#include "protocol/core/DataRateReadout.h"
#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/core/SerialBaudRule.h"
#include "protocol/lin/core/LINLayout.h"
#include "protocol/lin/core/LINTexts.h"
#include "protocol/lin/core/cLINParam.h"
#include "protocol/ui/cChannelWidget.h"
#include "protocol/ui/cThresWidget.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

using namespace LINLayout;
namespace Block = ProtocolConfigBlock;

namespace {
QComboBox *List(QWidget *parent, const char *name, const QStringList &items, int index)
{
    auto *list = new QComboBox(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setEditable(false);
    list->addItems(items);
    // An index out of range is pulled to the nearest item: with two items, 5 selects item 1 and -1
    // selects item 0. The item list must not be empty, or the upper bound would fall below the
    // lower one.
    list->setCurrentIndex(qBound(0, index, int(items.size()) - 1));
    return list;
}
} // namespace

// The parameter object may be null; the controls then start from the default values, and SettingOK
// has nothing to write to.
cLINSetDlg::cLINSetDlg(cLINParam *param, QWidget *parent)
    : cCommonSetDlg(parent), m_param(param), m_baudNotice(new QLabel(this)), m_ChannelGridLayout(new QGridLayout),
      m_ThresGridLayout(new QGridLayout)
{
    setObjectName(QStringLiteral("cLINSetDlg"));
    setWindowTitle(tr("LIN Settings"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    resize(715, 730);
    m_ChannelGridLayout->setObjectName(QStringLiteral("m_ChannelGridLayout"));
    m_ThresGridLayout->setObjectName(QStringLiteral("m_ThresGridLayout"));
    m_baudNotice->setObjectName(QStringLiteral("m_lbBaudNotice"));
    m_baudNotice->setWordWrap(true);

    const auto field = [&](int offset, int fallback) { return m_param ? m_param->Field(offset) : fallback; };
    auto *options = new QGroupBox(tr("Options"), this);
    options->setObjectName(QStringLiteral("groupBox_4"));
    auto *grid = new QGridLayout(options);
    // In this and the next two lists the item's position is the stored field value, which
    // SettingOK writes back from currentIndex(). Reordering the items would change the meaning of
    // stored settings.
    m_cb_Polarity = List(options, "m_cb_Polarity", {tr("Low input"), tr("High input")}, field(kPolarityOffset, 0));
    m_cb_Chksum = List(options, "m_cb_Chksum", {tr("Normal"), tr("Enhanced")}, field(kChecksumOffset, 0));
    m_cb_Ver = List(options, "m_cb_Ver", {QStringLiteral("V1.3"), QStringLiteral("V2.2")},
                    field(kVersionOffset, kDefaultVersion));
    AddComboRows(grid, options,
                 {
                     {m_cb_Polarity, nullptr, "label_7", QT_TR_NOOP("Polarity")},
                     {m_cb_Chksum, nullptr, "label_4", QT_TR_NOOP("Checksum")},
                     {m_cb_Ver, nullptr, "label_5", QT_TR_NOOP("LIN version")},
                 });

    LayOutChannelsFirst(m_ChannelGridLayout, {m_baudNotice, options}, m_ThresGridLayout);

    cChannelWidget *channels = ChannelWidget();
    // One name gives the bus one channel, which is index 0 in the calls here, in SettingOK and in
    // SettingDefault.
    SetupBusChannels(kDetectionWidth, {tr("LIN")}, cChannelWidget::NoPortPicture);
    channels->SetChannel(0, m_param ? m_param->Channel() : 0);
    channels->SetDataRateInput(tr("Baud Rate:"), false, DataRateReadout::BitRate);
    // The table carries no count; it ends at the first entry whose rate is not above zero.
    for (const LINTexts::BaudEntry *entry = LINTexts::BaudTable(); entry->rate > 0; ++entry)
        channels->AddDataRateChoice(QString::fromLatin1(entry->text));
    channels->SetDataRate(int(m_param ? m_param->BaudRate() : SerialBaudRule::kDefault));
    // LIN always comes through LA channels.
    ThresWidget()->SetEnabled(!m_param || !m_param->PortFlag());
    ThresWidget()->SetThreshold(qint16(m_param ? m_param->Threshold() : kDefaultThreshold));
    // Connected after the controls have their first values, so filling them is not reported
    // through these connections as a user's change.
    ConnectChangeSignals(this);
}

QString cLINSetDlg::BaudNotice() const
{
    return m_baudNotice->text();
}

void cLINSetDlg::SettingOK()
{
    // Detection is stopped before the rate is read below, and also when there is no parameter
    // object to write to.
    ChannelWidget()->StopDataRateDetection();
    if (!m_param)
        return;
    quint8 *b = m_param->Block();
    m_param->SetPortFlag(false);
    const int channel = ChannelWidget()->Channel(0);
    m_param->SetChannel(channel);
    // Every channel of the device has its bit, not only the first 16.
    Block::Write<quint64>(b, Block::AllOnes1Offset, Block::ChannelMask({channel}));
    // The bus has a single line, which the first mask already holds, so the second mask stays
    // empty.
    Block::Write<quint64>(b, Block::AllOnes2Offset, 0);
    m_param->SetField(kModeCodeOffset, kModeCode);
    QString notice;
    // The stored rate is read as an argument before SetBaudRate replaces it, so the rule sees both
    // the entered and the previous rate. An entered 100 lies below the limit and is stored as 300.
    // An empty notice also wipes the message of an earlier confirmation.
    m_param->SetBaudRate(
        SerialBaudRule::Confirmed(ChannelWidget()->DataRate(), m_param->BaudRate(), cLINParam::kBaudLimits, &notice));
    m_baudNotice->setText(notice);
    m_param->SetField(kChecksumOffset, m_cb_Chksum->currentIndex());
    m_param->SetField(kVersionOffset, m_cb_Ver->currentIndex());
    m_param->SetField(kPolarityOffset, m_cb_Polarity->currentIndex());
    m_param->SetThreshold(ThresWidget()->Threshold());
}

// Only the controls change here; the parameter block keeps its values until SettingOK runs.
void cLINSetDlg::SettingDefault()
{
    ChannelWidget()->StopDataRateDetection();
    ChannelWidget()->SetChannel(0, 0);
    ChannelWidget()->SetDataRate(int(SerialBaudRule::kDefault));
    m_cb_Polarity->setCurrentIndex(0);
    m_cb_Chksum->setCurrentIndex(0);
    m_cb_Ver->setCurrentIndex(kDefaultVersion);
    ThresWidget()->SetEnabled(true);
    ThresWidget()->SetThreshold(kDefaultThreshold);
}
