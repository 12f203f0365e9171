#include "storage/ui/KDN_TunningDlg.h"

#include "storage/core/TuningParameterFile.h"
#include "storage/core/VoltageCheck.h"
#include "storage/ui/KDNRawFileViewer.h"
#include "storage/ui/PaThresDlg_D.h"
#include "storage/ui/StorageResources.h"

#include <QAction>
#include <QMenu>
#include <QTextEdit>

#include <QComboBox>
#include <QDebug>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace {
constexpr int kTaps = 32;
constexpr int kTapPs = 78;
// The sliders span every value a record may hold: tODLY in half
// nanoseconds and the threshold in 10 mV.
constexpr int kTodlyMin = -25;
constexpr int kTodlyMax = 25;
constexpr int kThresholdMin = 500;
constexpr int kThresholdMax = 1100;
// The threshold DAC steps 20 mV.
constexpr int kDacStepMv = 20;
constexpr int kLogBlocks = 600;

bool TuningLineConnected(const TuningSetting &setting, int line)
{
    return (setting.taps.line[line].channel & 0xFF) != TuningTapSet::kNoChannel;
}

// The tap a list shows, or none for a tap outside 0-31.
int TuningTapIndex(quint32 tap)
{
    return tap < quint32(kTaps) ? int(tap) : -1;
}
} // namespace

KDN_TunningDlg::KDN_TunningDlg(int deviceIndex, TuningSetting *setting, QWidget *parent)
    : QDialog(parent), m_deviceIndex(deviceIndex), m_setting(setting)
{
    initStorageResources();
    setObjectName(QStringLiteral("KDN_TunningDlg"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFont(QFont(QStringLiteral("Arial"), 10));
    m_setting->widthCode = IsSd() ? TuningSetting::FourLines : TuningSetting::EightLines;
    BuildForm();
    Retranslate();
    QMetaObject::connectSlotsByName(this);
    connect(horizontalSlider, &QSlider::valueChanged, this, &KDN_TunningDlg::setSliderValueText);
    connect(horizontalSlider_2, &QSlider::valueChanged, this, &KDN_TunningDlg::setSlider2ValueText);
    setFixedSize(sizeHint());
    PrepareTuningFolder();
    FillControls(*m_setting);
}

void KDN_TunningDlg::BuildForm()
{
    const auto combo = [this](const QString &name, QWidget *parent) {
        auto *box = new QComboBox(parent);
        box->setObjectName(name);
        return box;
    };
    const auto named = [](auto *w, const QString &name) {
        w->setObjectName(name);
        return w;
    };

    auto *gbTrigger = named(new QGroupBox(this), QStringLiteral("gbTrigger"));
    auto *triggerGrid = new QGridLayout(gbTrigger);
    auto *label_3 = named(new QLabel(gbTrigger), QStringLiteral("label_3"));
    label_3->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalSlider = new QSlider(Qt::Horizontal, gbTrigger);
    horizontalSlider->setObjectName(QStringLiteral("horizontalSlider"));
    horizontalSlider->setRange(kTodlyMin, kTodlyMax);
    horizontalSlider->setSingleStep(1);
    horizontalSlider->setPageStep(1);
    horizontalSlider->setTickPosition(QSlider::TicksAbove);
    label_4 = new QLabel(gbTrigger);
    label_4->setObjectName(QStringLiteral("label_4"));
    label_4->setAlignment(Qt::AlignCenter);
    label_4->setMinimumWidth(60);
    auto *label_2 = named(new QLabel(gbTrigger), QStringLiteral("label_2"));
    horizontalSlider_2 = new QSlider(Qt::Horizontal, gbTrigger);
    horizontalSlider_2->setObjectName(QStringLiteral("horizontalSlider_2"));
    horizontalSlider_2->setRange(kThresholdMin / 10, kThresholdMax / 10);
    horizontalSlider_2->setSingleStep(1);
    horizontalSlider_2->setPageStep(10);
    label_5 = new QLabel(gbTrigger);
    label_5->setObjectName(QStringLiteral("label_5"));
    label_5->setAlignment(Qt::AlignCenter);
    label_5->setMinimumWidth(60);
    triggerGrid->addWidget(label_3, 0, 0, 1, 2);
    triggerGrid->addWidget(horizontalSlider, 1, 0);
    triggerGrid->addWidget(label_4, 1, 1);
    triggerGrid->addWidget(label_2, 2, 0, 1, 2);
    triggerGrid->addWidget(horizontalSlider_2, 3, 0);
    triggerGrid->addWidget(label_5, 3, 1);

    auto *groupBox_3 = named(new QGroupBox(this), QStringLiteral("groupBox_3"));
    auto *timingGrid = new QGridLayout(groupBox_3);
    const struct
    {
        const char *label;
        const char *list;
        QComboBox **box;
    } timed[] = {{"lbCLK", "cbCLK", &cbCLK}, {"lbWrCMD", "cbCMD", &cbCMD}, {"lbRdDS", "cbDS", &cbDS}};
    int row = 0;
    for (const auto &t : timed) {
        timingGrid->addWidget(named(new QLabel(groupBox_3), QLatin1String(t.label)), row, 0);
        *t.box = combo(QLatin1String(t.list), groupBox_3);
        timingGrid->addWidget(*t.box, row++, 1);
    }
    timingGrid->setRowStretch(row, 1);

    auto *groupBox = named(new QGroupBox(this), QStringLiteral("groupBox"));
    auto *phaseGrid = new QGridLayout(groupBox);
    phaseGrid->addWidget(named(new QLabel(groupBox), QStringLiteral("lbRdResp")), 0, 0);
    cbRESP = combo(QStringLiteral("cbRESP"), groupBox);
    phaseGrid->addWidget(cbRESP, 0, 1);
    const auto dataGroup = [&](const QString &name, const QString &prefix, QComboBox **boxes, int column) {
        auto *group = named(new QGroupBox(groupBox), name);
        group->setAlignment(Qt::AlignHCenter);
        auto *grid = new QGridLayout(group);
        for (int n = 0; n < 8; ++n) {
            grid->addWidget(named(new QLabel(group), QStringLiteral("lb%1D%2").arg(prefix).arg(n)), n, 0);
            boxes[n] = combo(QStringLiteral("cb%1D%2").arg(prefix).arg(n), group);
            grid->addWidget(boxes[n], n, 1);
        }
        grid->setRowStretch(8, 1);
        phaseGrid->addWidget(group, 1, column, 1, 2);
    };
    dataGroup(QStringLiteral("gbDelayPoints_2"), QStringLiteral("Rd"), cbRdD, 0);
    dataGroup(QStringLiteral("gbDelayPoints"), QStringLiteral("Wr"), cbWrD, 2);

    label_6 = named(new QLabel(this), QStringLiteral("label_6"));
    InfoEdit = named(new QTextEdit(this), QStringLiteral("InfoEdit"));
    InfoEdit->setReadOnly(true);
    InfoEdit->setAcceptDrops(false);
    InfoEdit->document()->setMaximumBlockCount(kLogBlocks);
    InfoEdit->setContextMenuPolicy(Qt::CustomContextMenu);
    InfoEdit->setMinimumHeight(90);
    actThresholdDac = named(new QAction(this), QStringLiteral("actThresholdDac"));
    actRawCapture = named(new QAction(this), QStringLiteral("actRawCapture"));

    auto *groupBox_2 = named(new QGroupBox(this), QStringLiteral("groupBox_2"));
    auto *buttons = new QHBoxLayout(groupBox_2);
    const auto button = [&](const char *name, const char *icon) {
        auto *b = new QPushButton(groupBox_2);
        b->setObjectName(QLatin1String(name));
        b->setIcon(QIcon(QLatin1String(icon)));
        b->setAutoDefault(false);
        return b;
    };
    pbDefault = button("pbDefault", ":/icon/res/RVO_BTN_DEFAULT.png");
    pbOK = button("pbOK", ":/icon/res/RVO_BTN_OK.png");
    pbCancel = button("pbCancel", ":/icon/res/RVO_BTN_CANCEL.png");
    buttons->addWidget(pbDefault);
    buttons->addStretch(1);
    buttons->addWidget(pbOK);
    buttons->addWidget(pbCancel);

    auto *left = new QVBoxLayout;
    left->addWidget(gbTrigger);
    left->addWidget(groupBox_3, 1);
    auto *columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addWidget(groupBox, 1);
    auto *window = new QVBoxLayout(this);
    window->addLayout(columns);
    window->addWidget(label_6);
    window->addWidget(InfoEdit);
    window->addWidget(groupBox_2);
}

void KDN_TunningDlg::Retranslate()
{
    setWindowTitle(tr("Tuning Settings"));
    findChild<QGroupBox *>(QStringLiteral("gbTrigger"))
        ->setTitle(IsSd() ? tr("Settings (SD3.0)") : tr("Settings (eMMC)"));
    findChild<QLabel *>(QStringLiteral("label_3"))->setText(tr("Slave phase adjust (tODLY)"));
    findChild<QLabel *>(QStringLiteral("label_2"))->setText(tr("Threshold"));
    label_4->setText(tr("0 ns"));
    label_5->setText(tr("0.8 V"));
    findChild<QGroupBox *>(QStringLiteral("groupBox_3"))->setTitle(QString());
    findChild<QLabel *>(QStringLiteral("lbCLK"))->setText(tr("CLK"));
    findChild<QLabel *>(QStringLiteral("lbWrCMD"))->setText(tr("CMD"));
    findChild<QLabel *>(QStringLiteral("lbRdDS"))->setText(tr("DS"));
    findChild<QGroupBox *>(QStringLiteral("groupBox"))->setTitle(tr("Phase parameter"));
    findChild<QLabel *>(QStringLiteral("lbRdResp"))->setText(tr("Response"));
    findChild<QGroupBox *>(QStringLiteral("gbDelayPoints_2"))->setTitle(tr("Read"));
    findChild<QGroupBox *>(QStringLiteral("gbDelayPoints"))->setTitle(tr("Write"));
    for (int n = 0; n < 8; ++n) {
        const QString text = tr("D%1").arg(n);
        findChild<QLabel *>(QStringLiteral("lbRdD%1").arg(n))->setText(text);
        findChild<QLabel *>(QStringLiteral("lbWrD%1").arg(n))->setText(text);
    }
    findChild<QGroupBox *>(QStringLiteral("groupBox_2"))->setTitle(QString());
    label_6->setText(tr("Current Status"));
    actThresholdDac->setText(tr("Threshold DAC value..."));
    actRawCapture->setText(tr("Raw capture..."));
    pbDefault->setText(tr("Default"));
    pbOK->setText(tr("OK"));
    pbCancel->setText(tr("Cancel"));

    // The timed list gives each tap's delay; the plain one the tap alone.
    QStringList timedTaps{QStringLiteral("0")};
    QStringList plainTaps{QStringLiteral("0")};
    for (int n = 1; n < kTaps; ++n) {
        timedTaps << QStringLiteral("%1 (%2 ps)").arg(n).arg(n * kTapPs);
        plainTaps << QString::number(n);
    }
    for (QComboBox *box : {cbCLK, cbCMD, cbDS}) {
        box->clear();
        box->insertItems(0, timedTaps);
    }
    QList<QComboBox *> plain{cbRESP};
    for (int n = 0; n < 8; ++n)
        plain << cbRdD[n] << cbWrD[n];
    for (QComboBox *box : plain) {
        box->clear();
        box->insertItems(0, plainTaps);
    }
}

void KDN_TunningDlg::FillControls(const TuningSetting &setting)
{
    const bool sd = setting.busType == TuningSetting::BusSd;
    const bool full = setting.fullProbe != 0;
    const TuningTapSet::LineEntry *line = setting.taps.line;

    cbDS->setEnabled(!sd && TuningLineConnected(setting, TuningTapSet::DsSecond));
    cbDS->setVisible(!sd);
    findChild<QLabel *>(QStringLiteral("lbRdDS"))->setVisible(!sd);
    cbRESP->setEnabled(full);
    for (int n = 0; n < 8; ++n) {
        const bool shown = !sd || n < 4;
        const bool connected = shown && TuningLineConnected(setting, TuningTapSet::WrD(n));
        cbWrD[n]->setEnabled(full && connected);
        cbRdD[n]->setEnabled(connected);
        cbWrD[n]->setVisible(shown);
        cbRdD[n]->setVisible(shown);
        findChild<QLabel *>(QStringLiteral("lbWrD%1").arg(n))->setVisible(shown);
        findChild<QLabel *>(QStringLiteral("lbRdD%1").arg(n))->setVisible(shown);
    }

    cbCLK->setCurrentIndex(TuningTapIndex(line[TuningTapSet::Clk].tap));
    cbCMD->setCurrentIndex(TuningTapIndex(line[TuningTapSet::Cmd].tap));
    cbRESP->setCurrentIndex(TuningTapIndex(line[TuningTapSet::Resp].tap));
    cbDS->setCurrentIndex(TuningTapIndex(line[TuningTapSet::DsSecond].tap));
    for (int n = 0; n < 8; ++n) {
        cbWrD[n]->setCurrentIndex(TuningTapIndex(line[TuningTapSet::WrD(n)].tap));
        cbRdD[n]->setCurrentIndex(TuningTapIndex(line[TuningTapSet::RdD(n)].tap));
    }

    const int todly =
        setting.todlySlider >= kTodlyMin && setting.todlySlider <= kTodlyMax ? setting.todlySlider : 0;
    const int threshold = setting.threshold >= kThresholdMin && setting.threshold <= kThresholdMax
                              ? setting.threshold
                              : TuningSetting::kDefaultThreshold;
    horizontalSlider->setValue(todly);
    horizontalSlider_2->setValue(threshold / 10);
    setSliderValueText(horizontalSlider->value());
    setSlider2ValueText(horizontalSlider_2->value());
}

void KDN_TunningDlg::StoreControls()
{
    // A list that shows no tap (the record held one outside 0-31) or that
    // the probe does not connect keeps the record's tap.
    const auto take = [this](QComboBox *box, std::initializer_list<int> lines) {
        if (!box->isEnabledTo(this) || box->currentIndex() < 0)
            return;
        for (int l : lines)
            m_setting->taps.line[l].tap = quint32(box->currentIndex());
    };
    take(cbCLK, {TuningTapSet::Clk, TuningTapSet::ClkSecond});
    take(cbDS, {TuningTapSet::Ds, TuningTapSet::DsSecond});
    if (m_setting->fullProbe) {
        take(cbCMD, {TuningTapSet::Cmd});
        take(cbRESP, {TuningTapSet::Resp});
        for (int n = 0; n < 8; ++n) {
            take(cbWrD[n], {TuningTapSet::WrD(n)});
            take(cbRdD[n], {TuningTapSet::RdD(n)});
        }
    } else {
        // Without the full probe the command and the response share one
        // tap, and each data line one tap for both directions.
        take(cbCMD, {TuningTapSet::Cmd, TuningTapSet::Resp});
        for (int n = 0; n < 8; ++n)
            take(cbRdD[n], {TuningTapSet::WrD(n), TuningTapSet::RdD(n)});
    }
    m_setting->todlySlider = horizontalSlider->value();
    m_setting->threshold = horizontalSlider_2->value() * 10;
}

void KDN_TunningDlg::ApplyDefaultTaps()
{
    ApplyDefaultTuningTaps(*m_setting);
    m_defaultsShown = false;
    FillControls(*m_setting);
}

void KDN_TunningDlg::LoadAutoSave(bool emmc, bool oneLine)
{
    m_oneLine = oneLine;
    const QString path = TuningAutoSavePath(emmc);
    TuningParameters parameters;
    TuningParameterFile file;
    if (QFile::exists(path)) {
        if (file.Read(path, parameters))
            parameters.ApplyTo(*m_setting, oneLine);
        else
            qWarning().noquote() << "Tuning auto-save not loaded:" << file.ErrorString();
    }
    m_defaultsShown = false;
    FillControls(*m_setting);
}

void KDN_TunningDlg::on_pbDefault_clicked()
{
    TuningSetting defaults = *m_setting;
    ApplyDefaultTuningTaps(defaults);
    m_defaultsShown = true;
    FillControls(defaults);
}

void KDN_TunningDlg::on_pbOK_clicked()
{
    if (m_defaultsShown)
        ApplyDefaultTuningTaps(*m_setting);
    StoreControls();
    TuningParameterFile file;
    if (PrepareTuningFolder().isEmpty() ||
        !file.Write(TuningAutoSavePath(!IsSd()), TuningParameters::FromSetting(*m_setting)))
        qWarning().noquote() << "Tuning auto-save not written:"
                             << (file.ErrorString().isEmpty() ? TuningFolderPath() : file.ErrorString());
    accept();
}

void KDN_TunningDlg::on_pbCancel_clicked()
{
    reject();
}

void KDN_TunningDlg::done(int result)
{
    // The dialog is kept and opened again: what was shown but not taken
    // gives way to the record.
    if (result != Accepted)
        FillControls(*m_setting);
    m_defaultsShown = false;
    QDialog::done(result);
}

void KDN_TunningDlg::setSliderValueText(int value)
{
    label_4->setText(
        QStringLiteral("%1 ns").arg(QString::number(value * 0.5, 'g', QLocale::FloatingPointShortest)));
}

void KDN_TunningDlg::setSlider2ValueText(int value)
{
    label_5->setText(VoltageLabel(value));
}

void KDN_TunningDlg::SetRunning(bool running)
{
    m_running = running;
    actThresholdDac->setEnabled(!running);
    actRawCapture->setEnabled(!running);
}

void KDN_TunningDlg::on_InfoEdit_customContextMenuRequested(const QPoint &pos)
{
    QMenu *menu = InfoEdit->createStandardContextMenu(pos);
    menu->addSeparator();
    menu->addAction(actThresholdDac);
    menu->addAction(actRawCapture);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(InfoEdit->viewport()->mapToGlobal(pos));
}

void KDN_TunningDlg::on_actThresholdDac_triggered()
{
    if (m_running)
        return;
    const int mv = horizontalSlider_2->value() * 10;
    PaThresDlg_D dialog(PaThresDlg_D::kCodeBase + mv / kDacStepMv, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The slider holds the thresholds the instrument takes in a sweep; a
    // DAC value beyond them stops at its end.
    const int dacMv = (dialog.Code() - PaThresDlg_D::kCodeBase) * kDacStepMv;
    horizontalSlider_2->setValue(qBound(kThresholdMin, dacMv, kThresholdMax) / 10);
}

void KDN_TunningDlg::on_actRawCapture_triggered()
{
    if (!m_running)
        OpenTuningRawViewer(this);
}
