/*
 * Builds the trigger dialog and moves its settings between the controls and the clause program.
 * ExchangeData is the hub: saving gathers channels, error checks and start-up settings into the
 * clause's options and then stores the record, loading goes the other way. The signal number
 * indexes both m_channels and the clause's resources, while the rows on screen have an order of
 * their own. Record defaults and the conversion from protocol settings are passed on to
 * ESPITriggerRecord.
 */
#include "trigger/protocol/espi/ui/eSPI_Trigger.h"

#include "app/kit/VxSpinBox.h"
#include "trigger/protocol/espi/core/ESPITriggerLayout.h"
#include "trigger/protocol/espi/core/ESPITriggerRecord.h"
#include "trigger/protocol/espi/ui/eSPI_ClauseStruct.h"
#include "trigger/protocol/ui/ProtocolChannelBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>

using namespace ESPITriggerLayout;

namespace {

// One line of the channel grid: the label's object name, its visible text and the signal whose box
// stands beside it.
struct ESPIChannelRow
{
    const char *label;
    const char *text;
    int signal;
};
// The grid's rows: CS# above SCLK.
constexpr ESPIChannelRow kESPIChannelRows[] = {
    {"label_2", "CS#", Cs},    {"label_3", "SCLK", Sclk}, {"label_4", "I/O 0", Io0}, {"label_5", "I/O 1", Io1},
    {"label_6", "I/O 2", Io2}, {"label_7", "I/O 3", Io3}, {"label_8", "Alert", Alert},
};

// Nanoseconds per slider step: the range 0 to 30 covers 0 to 150 ns.
constexpr int kTclqvStep = 5;
// 3 steps of 5 ns give 15 ns, the same default as ESPITrigOptions::tclqvNs.
constexpr int kDefaultTclqvSteps = 3;

} // namespace

// The record must not be null: it is dereferenced for the clause program before any control
// exists.
eSPI_Trigger::eSPI_Trigger(TrigRecord *record, int ignored, int channelCount, QWidget *parent)
    : ProtocolTriggerDialog(record, ESPITriggerRecord::Layout(), channelCount, parent)
{
    Q_UNUSED(ignored);
    setObjectName(QStringLiteral("eSPI_Trigger"));
    m_espi = new eSPI_ClauseStruct(*record);
    SetClause(m_espi);

    auto *column = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    column->addLayout(top);

    QGroupBox *simple = AddSimpleGroup(top);
    simple->setTitle(tr("Trigger on"));
    ckFormatErr = AddCheck(simple, "ckFormatErr", tr("Format Error"));
    ckOPCodeErr = AddCheck(simple, "ckOPCodeErr", tr("OPCode Error"));
    ckRespErr = AddCheck(simple, "ckRespErr", tr("Response Error"));
    ckStatusErr = AddCheck(simple, "ckStatusErr", tr("Status Error"));
    ckCRCErr = AddCheck(simple, "ckCRCErr", tr("CRC Error"));

    auto *channel = new QGroupBox(tr("Channel"), this);
    channel->setObjectName(QStringLiteral("groupBox_3"));
    auto *grid = new QGridLayout(channel);
    grid->setObjectName(QStringLiteral("glChannel"));
    for (int row = 0; row < 7; ++row) {
        const ESPIChannelRow &r = kESPIChannelRows[row];
        auto *label = new QLabel(QString::fromLatin1(r.text), channel);
        label->setObjectName(QLatin1String(r.label));
        grid->addWidget(label, row, 0);
        // Stored by signal, not by row: the first row, CS#, fills m_channels[Cs].
        m_channels[r.signal] = MakeChannelBox();
        m_channels[r.signal]->setFont(font());
        grid->addWidget(m_channels[r.signal], row, 1);
    }
    top->addWidget(channel);

    auto *right = new QVBoxLayout;
    top->addLayout(right);
    auto *startup = new QGroupBox(tr("Start up settings"), this);
    startup->setObjectName(QStringLiteral("gbStartup"));
    auto *startupColumn = new QVBoxLayout(startup);
    cbIOMode = new QComboBox(startup);
    cbIOMode->setObjectName(QStringLiteral("cbIOMode"));
    cbAlertMode = new QComboBox(startup);
    cbAlertMode->setObjectName(QStringLiteral("cbAlertMode"));
    cbCRCMode = new QComboBox(startup);
    cbCRCMode->setObjectName(QStringLiteral("cbCRCMode"));
    startupColumn->addWidget(cbIOMode);
    startupColumn->addWidget(cbAlertMode);
    startupColumn->addWidget(cbCRCMode);
    right->addWidget(startup);
    gbTCLQV = new QGroupBox(QStringLiteral("tCLQV - 5ns"), this);
    gbTCLQV->setObjectName(QStringLiteral("gbTCLQV"));
    auto *tclqvColumn = new QVBoxLayout(gbTCLQV);
    slTCLQV = new QSlider(Qt::Horizontal, gbTCLQV);
    slTCLQV->setObjectName(QStringLiteral("slTCLQV"));
    slTCLQV->setRange(0, 30);
    slTCLQV->setTickPosition(QSlider::NoTicks);
    tclqvColumn->addWidget(slTCLQV);
    right->addWidget(gbTCLQV);
    right->addStretch(1);

    QWidget *frame = AddClauseGroup(column);
    column->addWidget(MakeButtonRow());

    cbIOMode->addItems({tr("Single Mode"), tr("Dual Mode"), tr("Quad Mode")});
    cbAlertMode->addItems({tr("Alert From I/O[1]"), tr("Alert From Alert Pin")});
    cbCRCMode->addItems({tr("CRC Check Enable"), tr("CRC Check Disable")});
    connect(slTCLQV, &QSlider::valueChanged, this, &eSPI_Trigger::on_slTCLQV_valueChanged);
    CreateClauseArea(frame, kEvents, 70, true);
    // Keeps the layout from shrinking the frame below the size it has once the clause area is
    // built.
    frame->setMinimumSize(frame->size());

    LoadRecord();
    // A slider that stays at its initial 0 sends no signal, so the title is set by hand.
    on_slTCLQV_valueChanged(slTCLQV->value());
}

// For slider value 3 the text goes from "tCLQV  15.000" over "tCLQV  15." to "tCLQV  15ns".
QString eSPI_Trigger::TclqvText(int sliderValue)
{
    QString text = QString::asprintf("tCLQV  %.3lf", double(sliderValue * kTclqvStep));
    // The decimal point ends this loop, so zeros of the whole number survive: 10.000 becomes "10."
    // and not "1".
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text + QStringLiteral("ns");
}

void eSPI_Trigger::on_slTCLQV_valueChanged(int value)
{
    gbTCLQV->setTitle(TclqvText(value));
}

// The base class switches first, then the same flag goes to the seven channel boxes.
void eSPI_Trigger::SetHighRateMode(int highRate)
{
    ProtocolTriggerDialog::SetHighRateMode(highRate);
    for (VxSpinBox *box : m_channels)
        box->m_SkipFirstPod = highRate;
}

void eSPI_Trigger::AddRateBytes(const TrigRecord &record, QByteArray &block) const
{
    // The qualified name reaches the record function; the plain name would call this method again.
    ESPITriggerRecord::AddRateBytes(record, block);
}

// Saves the controls into the clause program and record, or shows them from there; both ways
// return true.
bool eSPI_Trigger::ExchangeData(bool save)
{
    ESPITrigOptions &options = m_espi->options;
    if (save) {
        ExchangeStateLayout(true);
        for (int c = 0; c < kSignals; ++c)
            m_espi->SetResourceValue(c, m_channels[c]->value());
        // The byte is composed anew from the five checks, so a cleared box clears its bit.
        options.errors = quint8((ckFormatErr->isChecked() ? kFormatError : 0) |
                                (ckOPCodeErr->isChecked() ? kOpcodeError : 0) |
                                (ckRespErr->isChecked() ? kResponseError : 0) |
                                (ckStatusErr->isChecked() ? kStatusError : 0) | (ckCRCErr->isChecked() ? kCrcError : 0));
        options.tclqvNs = slTCLQV->value() * kTclqvStep;
        options.ioMode = qMax(0, cbIOMode->currentIndex());
        // Item 1 means the alert pin; item 0 and no selection both mean I/O[1].
        options.alertPin = cbAlertMode->currentIndex() > 0;
        options.crcCheckOff = cbCRCMode->currentIndex() > 0;
        // Comes last, when the clause already holds the channels and options just read.
        StoreClauseRecord(kCodeWord);
        return true;
    }
    // Comes before the controls are set, since options is a reference into the clause and is read
    // below.
    m_espi->ExchangeProtocolBits(false);
    ExchangeStateLayout(false);
    for (int c = 0; c < kSignals; ++c)
        ShowProtocolChannel(m_channels[c], m_espi->GetResourceValue(c));
    ckFormatErr->setChecked(options.errors & kFormatError);
    ckOPCodeErr->setChecked(options.errors & kOpcodeError);
    ckRespErr->setChecked(options.errors & kResponseError);
    ckStatusErr->setChecked(options.errors & kStatusError);
    ckCRCErr->setChecked(options.errors & kCrcError);
    // A stored mode 3 has no item: the first.
    cbIOMode->setCurrentIndex(options.ioMode < cbIOMode->count() ? options.ioMode : 0);
    cbAlertMode->setCurrentIndex(options.alertPin ? 1 : 0);
    cbCRCMode->setCurrentIndex(options.crcCheckOff ? 1 : 0);
    // Integer division drops what lies between steps: 17 ns shows as step 3, and a later save
    // writes 15.
    slTCLQV->setValue(options.tclqvNs / kTclqvStep);
    on_slTCLQV_valueChanged(slTCLQV->value());
    SyncRecordRate(true, Record());
    return true;
}

// Puts the controls back to their defaults and resets the clause program; nothing is stored by the
// lines here.
void eSPI_Trigger::on_bnDefault_clicked()
{
    // The row's position is the default channel: CS# gets 0, SCLK 1, I/O 0 gets 2 and Alert 6. The
    // loop variable must stay a reference, or the pointer difference means nothing.
    for (const ESPIChannelRow &row : kESPIChannelRows)
        ShowProtocolChannel(m_channels[row.signal], int(&row - kESPIChannelRows));
    for (QCheckBox *box : {ckFormatErr, ckOPCodeErr, ckRespErr, ckStatusErr, ckCRCErr})
        box->setChecked(false);
    cbAlertMode->setCurrentIndex(0);
    cbCRCMode->setCurrentIndex(0);
    cbIOMode->setCurrentIndex(0);
    slTCLQV->setValue(kDefaultTclqvSteps);
    // setValue sends no signal when the slider already stands at 3, so the title is refreshed
    // directly.
    on_slTCLQV_valueChanged(slTCLQV->value());
    ResetClauseProgram();
}

// Leaves the record as it is, whatever the flag.
void eSPI_Trigger::MakeRateDefaultRecord(TrigRecord *record, int flag)
{
    Q_UNUSED(record);
    Q_UNUSED(flag);
}

// Uses at most the first count channels. A negative count becomes 0, because mid would take a
// length of -1 as the whole list; a null record is ignored.
void eSPI_Trigger::MakeDefaultRecord(TrigRecord *record, const QVector<int> &channels, int count)
{
    if (record)
        ESPITriggerRecord::MakeDefaultRecord(*record, channels.mid(0, qMax(0, count)));
}

void eSPI_Trigger::FillFromProtocolSetting(TrigRecord *record, const ProtocolTriggerRecord::Setup &setup)
{
    if (record)
        ESPITriggerRecord::FillFromProtocolSetting(*record, setup);
}
