/*
 * Builds the trigger dialog and carries the channel, data rate and option bits between its
 * controls and the clause program. ExchangeData does this in both directions: loading fills the
 * controls, and saving updates the options before the record is stored. Each edit of the data rate
 * is checked against the record's sample rate, and a rate that cannot be used is painted red. The
 * functions at the end pass record and block work on to USBPDTriggerRecord.
 */
#include "trigger/protocol/usbpd/ui/USBPD_Trigger.h"

#include "app/kit/VxSpinBox.h"
#include "trigger/protocol/ui/ProtocolChannelBox.h"
#include "trigger/protocol/usbpd/core/USBPDTriggerLayout.h"
#include "trigger/protocol/usbpd/core/USBPDTriggerRecord.h"
#include "trigger/protocol/usbpd/ui/USBPD_ClauseStruct.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QVBoxLayout>

#include <cmath>

using namespace USBPDTriggerLayout;

USBPD_Trigger::USBPD_Trigger(TrigRecord *record, int ignored, int channelCount, QWidget *parent)
    : ProtocolTriggerDialog(record, USBPDTriggerRecord::Layout(), channelCount, parent)
{
    Q_UNUSED(ignored);
    setObjectName(QStringLiteral("USBPD_Trigger"));
    setWindowTitle(tr("Dialog"));
    setFont(QFont(QStringLiteral("Arial"), 9));
    auto *outer = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    outer->addLayout(row);
    auto *left = new QVBoxLayout;
    row->addLayout(left);

    auto *channel = new QGroupBox(tr("Channel"), this);
    channel->setObjectName(QStringLiteral("groupBox_3"));
    auto *channelRow = new QHBoxLayout(channel);
    auto *cc = new QLabel(tr("CC"), channel);
    cc->setObjectName(QStringLiteral("lbCH"));
    spCCCH = MakeChannelBox();
    spCCCH->setObjectName(QStringLiteral("spCCCH"));
    channelRow->addWidget(cc);
    channelRow->addWidget(spCCCH, 1);
    left->addWidget(channel);

    auto *errors = new QGroupBox(tr("Error Trigger"), this);
    errors->setObjectName(QStringLiteral("groupBox_4"));
    new QVBoxLayout(errors);
    ckSOPError = AddCheck(errors, "ckSOPError", tr("SOP error"));
    ckEOPError = AddCheck(errors, "ckEOPError", tr("EOP error"));
    ckChunkError = AddCheck(errors, "ckChunkError", tr("Chunked bit error"));
    ckCRC32Error = AddCheck(errors, "ckCRC32Error", tr("CRC32 error"));
    left->addWidget(errors);

    QGroupBox *simple = AddSimpleGroup(left);
    ckSOP = AddCheck(simple, "ckSOP", tr("Start of frame"));
    ckEOP = AddCheck(simple, "ckEOP", tr("End of frame"));

    auto *rate = new QGroupBox(tr("Data Rate"), this);
    rate->setObjectName(QStringLiteral("groupBox"));
    auto *rateRow = new QHBoxLayout(rate);
    leDatRate = new QLineEdit(QStringLiteral("600"), rate);
    leDatRate->setObjectName(QStringLiteral("leDatRate"));
    leDatRate->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *kbps = new QLabel(QStringLiteral("Kbps"), rate);
    kbps->setObjectName(QStringLiteral("label"));
    kbps->setAlignment(Qt::AlignCenter);
    rateRow->addWidget(leDatRate, 1);
    rateRow->addWidget(kbps);
    left->addWidget(rate);
    left->addStretch(1);

    QWidget *frame = AddClauseGroup(row);
    outer->addWidget(MakeButtonRow());

    // The record is dereferenced here, so it must not be null. The clause program is handed over
    // with SetClause before the clause area is created.
    m_pd = new USBPD_ClauseStruct(*record);
    SetClause(m_pd);
    CreateClauseArea(frame, kEvents, 0, false);
    frame->setMinimumSize(frame->size());
    // Connected before LoadRecord so that a loaded rate is checked as it is set. The explicit
    // RecheckRate at the end covers a text that did not change, which sends no signal.
    connect(leDatRate, &QLineEdit::textChanged, this, [this] { RecheckRate(); });
    LoadRecord();
    RecheckRate();
}

// Parses with the C locale, so the decimal point is a dot whatever the system uses. Fractions are
// cut off: 299.9 gives 299, and 0.5 gives 0 and still succeeds. On failure *kbps is left
// untouched.
bool USBPD_Trigger::ReadRate(const QString &text, quint32 *kbps)
{
    bool ok = false;
    const double rate = QLocale::c().toDouble(text.trimmed(), &ok);
    // The range is checked before the cast because converting a double that does not fit 32 bits
    // is undefined.
    if (!ok || !std::isfinite(rate) || rate < 0 || rate >= 4294967296.0)
        return false;
    *kbps = quint32(std::trunc(rate));
    return true;
}

void USBPD_Trigger::RecheckRate()
{
    quint32 kbps = 0;
    const quint64 sampleRate = Record() ? Record()->SampleRate : 0;
    // The order of the tests matters, as kbps is filled by the first one. A rate of 0 is red
    // although it parses. With a sample rate of 0 there is nothing to measure against, so the
    // counts are not tested; at 120 MHz, 3000 kbit/s is red because us25 would be 300.
    m_rateRed = !ReadRate(leDatRate->text(), &kbps) || kbps == 0 ||
                (sampleRate != 0 && !USBPDTimingCounts(sampleRate, kbps).fits);
    QPalette palette = leDatRate->palette();
    palette.setColor(QPalette::Text, m_rateRed ? QColor(255, 0, 0) : QColor(0, 0, 0));
    leDatRate->setPalette(palette);
}

bool USBPD_Trigger::ExchangeData(bool save)
{
    const std::pair<QCheckBox *, quint16> boxes[] = {
        {ckSOP, USBPDTrigOptions::StartOfFrame},   {ckEOP, USBPDTrigOptions::EndOfFrame},
        {ckSOPError, USBPDTrigOptions::SopError},  {ckEOPError, USBPDTrigOptions::EopError},
        {ckChunkError, USBPDTrigOptions::ChunkError}, {ckCRC32Error, USBPDTrigOptions::Crc32Error},
    };
    // A reference, so the changes below land in the clause program's own options.
    USBPDTrigOptions &options = m_pd->options;
    if (save) {
        ExchangeStateLayout(true);
        m_pd->SetResourceValue(0, spCCCH->value());
        // A text that is no rate keeps the rate the dialog opened with.
        quint32 kbps = 0;
        if (ReadRate(leDatRate->text(), &kbps))
            options.dataRate = kbps;
        // Only the six bits with a check box change. The carried bits keep their loaded values,
        // and WriteOptions puts them back into option byte B.
        for (const auto &b : boxes)
            options.word = quint16(b.first->isChecked() ? options.word | b.second : options.word & ~b.second);
        // Comes last, once the channel, rate and option bits are all up to date.
        StoreClauseRecord(kCodeWord);
        return true;
    }
    m_pd->ExchangeProtocolBits(false);
    ExchangeStateLayout(false);
    ShowProtocolChannel(spCCCH, m_pd->GetResourceValue(0));
    // ReadRate refuses the text "< 0.1", so saving without an edit keeps the stored rate of 0.
    leDatRate->setText(options.dataRate == 0 ? QStringLiteral("< 0.1") : QString::number(options.dataRate));
    for (const auto &b : boxes)
        b.first->setChecked(options.word & b.second);
    SyncRecordRate(true, Record());
    return true;
}

// Changes the check boxes, channel and rate text; the options take these values at the next
// ExchangeData(true). Setting the rate text also runs RecheckRate whenever the text differs.
void USBPD_Trigger::on_bnDefault_clicked()
{
    spCCCH->setValue(0);
    for (QCheckBox *box : {ckSOP, ckEOP, ckSOPError, ckEOPError, ckChunkError, ckCRC32Error})
        box->setChecked(false);
    leDatRate->setText(QStringLiteral("300"));
    ResetClauseProgram();
}

void USBPD_Trigger::AddRateBytes(const TrigRecord &record, QByteArray &block) const
{
    USBPDTriggerRecord::AddRateBytes(record, block);
}

// The second argument is ignored, and a null record is skipped.
void USBPD_Trigger::MakeRateDefaultRecord(TrigRecord *record, int)
{
    if (record)
        USBPDTriggerRecord::MakeRateDefault(*record);
}

void USBPD_Trigger::FillFromProtocolSetting(TrigRecord *record, const ProtocolTriggerRecord::Setup &setup)
{
    // The setup's settings bytes serve as the descriptor, which supplies the CC channel when the
    // channel list is empty.
    if (record)
        USBPDTriggerRecord::FillFromSetup(*record, setup.channels, setup.settings);
}
