/*
 * Lets the user pick the sampling taps, tODLY and threshold for an eMMC or SD bus, and searches
 * for working taps by running a capture thread. The record behind m_setting is the lasting state:
 * FillControls() shows a setting and StoreControls() reads the controls back, while a set picked
 * from the list or found by a run is merely shown until OK stores it. StartRun() prepares the
 * record and the thread, whose queued events on_CaptureThreadInfo() logs. on_ThreadFinished()
 * restores the record's taps, shows the result and may start the next run through Retune(). Stop,
 * the watchdog and closing end a run through StopRun(); m_thread is non-null while a run is not
 * yet wound up.
 */
#include "storage/ui/KDN_TunningDlg.h"

#include "app/core/FormatHelpers.h"
#include "device/core/DeviceLib.h"
#include "storage/core/KDN_TunningCaptureThread.h"
#include "storage/core/TuningEvaluation.h"
#include "storage/core/TuningParameterFile.h"
#include "storage/core/TuningResultTables.h"
#include "storage/core/TuningRunBlock.h"
#include "storage/core/VoltageCheck.h"
#include "storage/ui/KDNRawFileViewer.h"
#include "storage/ui/KDN_TuningSaveDlg.h"
#include "storage/ui/PaThresDlg_D.h"
#include "storage/ui/StorageResources.h"
#include "trigger/core/SplitPsToSamples.h"
#include "trigger/storage/sd/core/SDTriggerRecord.h"
#include "waveform/core/WaveformStore.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDebug>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QTextEdit>
#include <QTimer>

namespace {
// A list offers taps 0 to 31, one tap being 78 ps of delay, so the last one stands for 31 * 78 =
// 2418 ps.
constexpr int kTaps = 32;
constexpr int kTapPs = 78;
// What the sliders hold: tODLY in half nanoseconds, the threshold in 10 mV;
// the advanced settings widen both.
constexpr int kTodlyMin = -25;
// 25 half nanoseconds are 12.5 ns, so the advanced range runs from -12.5 to 12.5 ns and the plain
// one from 0 to 5 ns.
constexpr int kTodlyMax = 25;
constexpr int kTodlyBasicMax = 10;
// These two limits are in mV, as the record holds the threshold; the slider limits below are in
// units of 10 mV, so 75 there is 750 mV.
constexpr int kThresholdMin = 500;
constexpr int kThresholdMax = 1100;
constexpr int kSliderBasicMin = 75;
constexpr int kSliderBasicMax = 100;
constexpr int kSliderAdvancedMin = 60;
constexpr int kSliderAdvancedMax = 110;
// The automatic retune: tODLY steps up to this, then the threshold 50 mV
// up with tODLY back at 0, until this threshold (in 10 mV).
constexpr int kRetuneTodlyEnd = 10;
constexpr int kRetuneThresholdEnd = 100;
constexpr int kRetuneThresholdStep = 5;
// The threshold DAC steps 20 mV.
constexpr int kDacStepMv = 20;
constexpr int kLogBlocks = 600;
constexpr int kFewCommands = 5;
constexpr quint64 kFastClock = 150000000ull;
constexpr quint64 kTodlyRate = 300000000ull;
constexpr int kTodlyStepPs = 500;

const char *const kButtonStyle =
    "QPushButton{border: none; background-color: rgb(175, 200, 200);}"
    "QPushButton:hover{border: none; background-color: rgb(210, 210, 210);}"
    "QPushButton:pressed{border: none; background-color: rgb(144, 185, 183);}";
// Parameter sets the user may not delete; UpdateDeleteButton() looks for these names.
const char *const kDefaultFiles[] = {"SD4Probe_Default.txt", "SD3Probe_Default.txt", "eMMC_Default.txt"};

const QColor kBlack(0, 0, 0);
const QColor kRed(225, 51, 51);
const QColor kTapChanged(255, 0, 0);

// The low byte of the channel decides; the higher bits are ignored.
bool TuningLineConnected(const TuningSetting &setting, int line)
{
    return (setting.taps.line[line].channel & 0xFF) != TuningTapSet::kNoChannel;
}

// The tap a list shows, or none for a tap outside 0-31.
int TuningTapIndex(quint32 tap)
{
    // Tap 31 gives index 31, tap 32 gives -1. A combo box at -1 shows no entry, and
    // StoreTapControls() then leaves the record's tap alone.
    return tap < quint32(kTaps) ? int(tap) : -1;
}

QString Dashes()
{
    return QString(68, QLatin1Char('-'));
}
} // namespace

// The dialog without a caller's record: m_setting points at one that m_ownSetting owns, so the
// rest of the code need not tell the two cases apart.
KDN_TunningDlg::KDN_TunningDlg(int deviceIndex, QWidget *parent)
    : QDialog(parent), m_deviceIndex(deviceIndex), m_ownSetting(new TuningSetting(StandAloneTuningSetting())),
      m_setting(m_ownSetting.get())
{
    CommonSetUp();
}

// Works directly on the caller's record, which must not be null and has to outlive the dialog. The
// bus width code is written here, before anything is shown.
KDN_TunningDlg::KDN_TunningDlg(int deviceIndex, TuningSetting *setting, QWidget *parent)
    : QDialog(parent), m_deviceIndex(deviceIndex), m_setting(setting)
{
    m_setting->widthCode = IsSd() ? TuningSetting::FourLines : TuningSetting::EightLines;
    CommonSetUp();
}

// The thread was given raw pointers to the record and to m_store. It has to be gone before the
// members are destroyed, which happens after this body.
KDN_TunningDlg::~KDN_TunningDlg()
{
    m_repaintTimer->stop();
    m_watchdog->stop();
    m_errorTimer->stop();
    // The thread's destructor stops a run that is still going and waits.
    delete m_thread;
    m_thread = nullptr;
}

// Shared by both constructors once m_setting is set. The order matters: widgets, then texts and
// list entries, then connections, and last the values from the record.
void KDN_TunningDlg::CommonSetUp()
{
    initStorageResources();
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("KDN_TunningDlg"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFont(QFont(QStringLiteral("Arial"), 10));
    BuildForm();
    Retranslate();
    // Connects the slots named on_<object>_<signal> to the children with those object names. The
    // slots connected by hand below have names that do not fit the pattern. All this precedes the
    // filling further down, so the slots already react to it.
    QMetaObject::connectSlotsByName(this);
    connect(horizontalSlider, &QSlider::valueChanged, this, &KDN_TunningDlg::setSliderValueText);
    connect(horizontalSlider_2, &QSlider::valueChanged, this, &KDN_TunningDlg::setSlider2ValueText);
    connect(cbCLK, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &KDN_TunningDlg::on_TimingUpdate);
    connect(cbCMD, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &KDN_TunningDlg::on_TimingUpdate);

    for (QPushButton *b : {pbSetRdAll, pbSetWrAll, pbSaveAs})
        b->setStyleSheet(QLatin1String(kButtonStyle));
    m_store = std::make_unique<WaveformStore>();
    m_repaintTimer = new QTimer(this);
    m_repaintTimer->setInterval(750);
    connect(m_repaintTimer, &QTimer::timeout, this, &KDN_TunningDlg::on_Timer);
    m_watchdog = new QTimer(this);
    m_watchdog->setInterval(1000);
    connect(m_watchdog, &QTimer::timeout, this, &KDN_TunningDlg::on_timerChkError_count);
    m_errorTimer = new QTimer(this);
    m_errorTimer->setSingleShot(true);
    connect(m_errorTimer, &QTimer::timeout, this, &KDN_TunningDlg::on_Error_msg_show);
    m_repaintTimer->start();

    // Retranslate() has just set a plain title, so the one that names the bus must come after it.
    gbTrigger->setTitle(IsSd() ? tr("Settings (SD3.0)") : tr("Settings (eMMC)"));
    QString error;
    // A failure is logged and the dialog opens all the same; the parameter list then shows
    // whatever files there are.
    if (!PrepareTuningDefaults(!IsSd(), &error))
        qWarning().noquote() << "Tuning folder not prepared:" << error;
    FillParameterList();
    FillTuningModes();
    // Called by hand because the box emits toggled only when its state changes. The slider ranges
    // must be right before FillControls(), since a slider clamps a value to the range it has at
    // that moment.
    on_checkBox_toggled(checkBox->isChecked());
    FillControls(*m_setting);
    progressBar->setValue(0);
    progressBar->hide();
    // The speed limit is on from the start; a run and OK take the box's
    // state into the record (opening the dialog leaves the record as it is).
    m_cbAutoParam->setChecked(true);
    {
        // Without the blocker, checking the box would run on_cbSpeedLimit_toggled(), which writes
        // the record.
        const QSignalBlocker quiet(cbSpeedLimit);
        cbSpeedLimit->setChecked(true);
    }
    EnableControls(true);
    // Qt copies the arguments of a queued signal through its type system, so EventTran has to be
    // registered before StartRun() makes its queued connection.
    RegisterEventTranType();
    // The widgets sit at fixed coordinates without layouts and would not follow a change of size.
    setFixedSize(size());
}

// Creates the widgets at fixed positions and leaves most texts to Retranslate(). The object names
// are part of the logic: connectSlotsByName() finds the slots' senders by them, and Retranslate()
// and FillControls() look up labels and groups with findChild(), whose result they use without a
// null check. A renamed widget needs its slot and its lookups renamed too.
void KDN_TunningDlg::BuildForm()
{
    // Returns the widget with its own type, so that a name can be given in the same expression
    // that creates it.
    const auto named = [](auto *w, const char *name) {
        w->setObjectName(QLatin1String(name));
        return w;
    };
    const auto combo = [&](const QString &name, QWidget *parent) {
        auto *box = new QComboBox(parent);
        box->setObjectName(name);
        return box;
    };
    resize(1080, 660);

    // Left column: the run's settings, the advanced group below.
    gbTrigger = named(new QGroupBox(this), "gbTrigger");
    gbTrigger->setGeometry(10, 8, 260, 300);
    auto *label = named(new QLabel(gbTrigger), "label");
    label->setGeometry(12, 24, 236, 20);
    cbTrigCmd = combo(QStringLiteral("cbTrigCmd"), gbTrigger);
    cbTrigCmd->setGeometry(12, 46, 236, 26);
    auto *label_3 = named(new QLabel(gbTrigger), "label_3");
    label_3->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label_3->setGeometry(12, 82, 236, 20);
    horizontalSlider = named(new QSlider(Qt::Horizontal, gbTrigger), "horizontalSlider");
    horizontalSlider->setRange(0, kTodlyBasicMax);
    horizontalSlider->setSingleStep(1);
    horizontalSlider->setPageStep(1);
    horizontalSlider->setValue(0);
    horizontalSlider->setTickPosition(QSlider::TicksAbove);
    horizontalSlider->setGeometry(12, 104, 170, 28);
    label_4 = named(new QLabel(gbTrigger), "label_4");
    label_4->setAlignment(Qt::AlignCenter);
    label_4->setGeometry(186, 104, 62, 28);
    auto *label_2 = named(new QLabel(gbTrigger), "label_2");
    label_2->setGeometry(12, 140, 236, 20);
    horizontalSlider_2 = named(new QSlider(Qt::Horizontal, gbTrigger), "horizontalSlider_2");
    // A starting range; on_checkBox_toggled() sets 75 to 100 or 60 to 110 before the record's
    // value is shown.
    horizontalSlider_2->setRange(70, 100);
    horizontalSlider_2->setSingleStep(1);
    horizontalSlider_2->setPageStep(10);
    horizontalSlider_2->setValue(100);
    horizontalSlider_2->setTickPosition(QSlider::NoTicks);
    horizontalSlider_2->setGeometry(12, 162, 170, 28);
    label_5 = named(new QLabel(gbTrigger), "label_5");
    label_5->setAlignment(Qt::AlignCenter);
    label_5->setGeometry(186, 162, 62, 28);
    pbStart = named(new QPushButton(gbTrigger), "pbStart");
    pbStart->setIcon(QIcon(QStringLiteral(":/icon/res/RVO_Run.png")));
    pbStart->setIconSize(QSize(32, 32));
    pbStart->setGeometry(12, 204, 112, 44);
    pbStop = named(new QPushButton(gbTrigger), "pbStop");
    pbStop->setIcon(QIcon(QStringLiteral(":/icon/res/RVO_Stop.png")));
    pbStop->setIconSize(QSize(32, 32));
    pbStop->setGeometry(136, 204, 112, 44);
    progressBar = named(new QProgressBar(gbTrigger), "progressBar");
    progressBar->setGeometry(12, 258, 236, 24);

    groupBox_3 = named(new QGroupBox(this), "groupBox_3");
    groupBox_3->setGeometry(10, 324, 260, 262);
    // A child of the dialog and not of groupBox_3: the box shows and hides that group, and as its
    // child it would vanish with it.
    checkBox = named(new QCheckBox(this), "checkBox");
    checkBox->setGeometry(20, 314, 200, 22);
    // Each row pairs the names with the address of the member that receives the new list. The rows
    // land at y = 28, 62 and 96, and the count list follows at 130.
    const struct
    {
        const char *label;
        const char *list;
        QComboBox **box;
    } timed[] = {{"lbCLK", "cbCLK", &cbCLK}, {"lbWrCMD", "cbCMD", &cbCMD}, {"lbRdDS", "cbDS", &cbDS}};
    int y = 28;
    for (const auto &t : timed) {
        named(new QLabel(groupBox_3), t.label)->setGeometry(12, y, 60, 26);
        *t.box = combo(QLatin1String(t.list), groupBox_3);
        (*t.box)->setGeometry(80, y, 168, 26);
        y += 34;
    }
    auto *lbQuantity = named(new QLabel(groupBox_3), "lbQuantity");
    lbQuantity->setWordWrap(true);
    lbQuantity->setGeometry(12, y, 60, 26);
    cbTrigCount = combo(QStringLiteral("cbTrigCount"), groupBox_3);
    cbTrigCount->setGeometry(80, y, 168, 26);
    y += 38;
    m_cbAutoParam = named(new QCheckBox(groupBox_3), "m_cbAutoParam");
    m_cbAutoParam->setGeometry(12, y, 236, 24);
    y += 30;
    cbSpeedLimit = named(new QCheckBox(groupBox_3), "cbSpeedLimit");
    cbSpeedLimit->setGeometry(12, y, 236, 44);

    // Centre: the log.
    label_6 = named(new QLabel(this), "label_6");
    label_6->setGeometry(282, 10, 400, 20);
    InfoEdit = named(new QTextEdit(this), "InfoEdit");
    InfoEdit->setGeometry(282, 32, 400, 554);
    InfoEdit->setReadOnly(true);
    InfoEdit->setAcceptDrops(false);
    // Once the log holds 600 paragraphs, the oldest ones drop out, so a long chain of retunes
    // cannot grow it without limit.
    InfoEdit->document()->setMaximumBlockCount(kLogBlocks);
    // With this policy a right click emits customContextMenuRequested, which
    // on_InfoEdit_customContextMenuRequested() answers with the extended menu.
    InfoEdit->setContextMenuPolicy(Qt::CustomContextMenu);
    // The actions belong to the dialog and not to a menu: connectSlotsByName() finds them here,
    // and they survive the menu, which is made anew for each right click.
    actThresholdDac = named(new QAction(this), "actThresholdDac");
    actRawCapture = named(new QAction(this), "actRawCapture");

    // Right column: the parameter sets, the taps of the lines.
    auto *gbTrigger_2 = named(new QGroupBox(this), "gbTrigger_2");
    gbTrigger_2->setGeometry(694, 8, 376, 150);
    listwidgetPara = named(new QListWidget(gbTrigger_2), "listwidgetPara");
    listwidgetPara->setGeometry(10, 24, 252, 116);
    pbSaveAs = named(new QPushButton(gbTrigger_2), "pbSaveAs");
    pbSaveAs->setIcon(QIcon(QStringLiteral(":/icon/res/RVO_Save.png")));
    pbSaveAs->setGeometry(272, 30, 94, 32);
    pbDelete = named(new QPushButton(gbTrigger_2), "pbDelete");
    pbDelete->setIcon(QIcon(QStringLiteral(":/icon/res/RVO_Clear.png")));
    pbDelete->setGeometry(272, 74, 94, 32);

    auto *groupBox = named(new QGroupBox(this), "groupBox");
    groupBox->setGeometry(694, 164, 376, 422);
    named(new QLabel(groupBox), "lbRdResp")->setGeometry(16, 26, 80, 26);
    cbRESP = combo(QStringLiteral("cbRESP"), groupBox);
    cbRESP->setGeometry(100, 26, 80, 26);
    // Builds the read or the write column. The prefix goes into every name, so "Rd" gives cbRdD0
    // to cbRdD7, pbSetRdAll and cbSetRdAll, which the slots and lookups expect. Row n lies at 24 +
    // 32 * n: D3 at 120 and D7 at 248, just above the fill button at 286. The pointers go back
    // through boxes, all and allBox, and boxes[n] is data line n whatever the order of creation.
    const auto dataGroup = [&](const char *name, const QString &prefix, QComboBox **boxes, QPushButton **all,
                               QComboBox **allBox, int x) {
        auto *group = new QGroupBox(groupBox);
        group->setObjectName(QLatin1String(name));
        group->setAlignment(Qt::AlignHCenter);
        group->setGeometry(x, 60, 176, 354);
        // Created in the form's order, not the lines': each list and label
        // finds its line by its name alone.
        for (int n : {3, 0, 1, 2, 4, 5, 6, 7}) {
            const int rowY = 24 + 32 * n;
            auto *lb = new QLabel(group);
            lb->setObjectName(QStringLiteral("lb%1D%2").arg(prefix).arg(n));
            lb->setGeometry(14, rowY, 40, 26);
            boxes[n] = combo(QStringLiteral("cb%1D%2").arg(prefix).arg(n), group);
            boxes[n]->setGeometry(60, rowY, 100, 26);
        }
        *all = new QPushButton(group);
        (*all)->setObjectName(QStringLiteral("pbSet%1All").arg(prefix));
        (*all)->setStyleSheet(QString());
        (*all)->setGeometry(14, 286, 146, 28);
        *allBox = combo(QStringLiteral("cbSet%1All").arg(prefix), group);
        (*allBox)->setGeometry(14, 320, 146, 26);
    };
    dataGroup("gbDelayPoints_2", QStringLiteral("Rd"), cbRdD, &pbSetRdAll, &cbSetRdAll, 8);
    dataGroup("gbDelayPoints", QStringLiteral("Wr"), cbWrD, &pbSetWrAll, &cbSetWrAll, 192);

    // Bottom edge: the buttons.
    auto *groupBox_2 = named(new QGroupBox(this), "groupBox_2");
    groupBox_2->setGeometry(10, 596, 1060, 56);
    const auto button = [&](const char *name, const char *icon, int x) {
        auto *b = new QPushButton(groupBox_2);
        b->setObjectName(QLatin1String(name));
        b->setIcon(QIcon(QLatin1String(icon)));
        b->setAutoDefault(false);
        b->setGeometry(x, 12, 110, 34);
        return b;
    };
    pbDefault = button("pbDefault", ":/icon/res/RVO_BTN_DEFAULT.png", 12);
    pbResume = button("pbResume", ":/icon/res/RVO_Refresh.png", 132);
    pbOK = button("pbOK", ":/icon/res/RVO_BTN_OK.png", 818);
    pbCancel = button("pbCancel", ":/icon/res/RVO_BTN_CANCEL.png", 938);
    // Buttons in a QDialog are auto-default at first, so Return could press one of them. The loop
    // runs last to reach the buttons created anywhere above.
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setAutoDefault(false);
}

// Sets the texts and rebuilds the tap and count lists. Clearing a list loses its selection, and
// the slider labels and the group title fall back to fixed texts, so FillControls() and the bus
// title have to follow a call.
void KDN_TunningDlg::Retranslate()
{
    setWindowTitle(tr("Tuning Settings"));
    gbTrigger->setTitle(tr("Settings"));
    findChild<QLabel *>(QStringLiteral("label"))->setText(tr("Tuning mode"));
    findChild<QLabel *>(QStringLiteral("label_3"))->setText(tr("Slave phase adjust (tODLY)"));
    findChild<QLabel *>(QStringLiteral("label_2"))->setText(tr("Threshold"));
    // Stands until FillControls() writes the slider's real value; the same goes for the threshold
    // label.
    label_4->setText(tr("0 ns"));
    label_5->setText(tr("0.8 V"));
    pbStart->setText(QString());
    pbStart->setToolTip(tr("Run"));
    pbStop->setText(QString());
    pbStop->setToolTip(tr("Stop"));
    checkBox->setText(tr("Advance settings"));
    groupBox_3->setTitle(QString());
    findChild<QLabel *>(QStringLiteral("lbCLK"))->setText(tr("CLK"));
    findChild<QLabel *>(QStringLiteral("lbWrCMD"))->setText(tr("CMD"));
    findChild<QLabel *>(QStringLiteral("lbRdDS"))->setText(tr("DS"));
    findChild<QLabel *>(QStringLiteral("lbQuantity"))->setText(tr("Count"));
    m_cbAutoParam->setText(tr("Auto shift parameters"));
    cbSpeedLimit->setText(tr("Ignore data \n(when CLK freq. < 150 MHz)"));
    label_6->setText(tr("Current Status"));
    findChild<QGroupBox *>(QStringLiteral("gbTrigger_2"))->setTitle(tr("Parameter list"));
    pbSaveAs->setText(tr("Save"));
    pbSaveAs->setToolTip(tr("Save"));
    pbDelete->setText(tr("Delete"));
    findChild<QGroupBox *>(QStringLiteral("groupBox"))->setTitle(tr("Phase parameter"));
    findChild<QLabel *>(QStringLiteral("lbRdResp"))->setText(tr("Response"));
    findChild<QGroupBox *>(QStringLiteral("gbDelayPoints_2"))->setTitle(tr("Read"));
    findChild<QGroupBox *>(QStringLiteral("gbDelayPoints"))->setTitle(tr("Write"));
    for (int n = 0; n < 8; ++n) {
        const QString text = tr("D%1").arg(n);
        findChild<QLabel *>(QStringLiteral("lbRdD%1").arg(n))->setText(text);
        findChild<QLabel *>(QStringLiteral("lbWrD%1").arg(n))->setText(text);
    }
    pbSetRdAll->setText(tr("Fill in all fields"));
    pbSetWrAll->setText(tr("Fill in all fields"));
    findChild<QGroupBox *>(QStringLiteral("groupBox_2"))->setTitle(QString());
    actThresholdDac->setText(tr("Threshold DAC value..."));
    actRawCapture->setText(tr("Raw capture..."));
    pbDefault->setText(tr("Default"));
    pbResume->setText(tr("Resume"));
    pbOK->setText(tr("OK"));
    pbCancel->setText(tr("Cancel"));

    // The timed list gives each tap's delay; the plain one the tap alone.
    QStringList timedTaps{QStringLiteral("0")};
    QStringList plainTaps{QStringLiteral("0")};
    // Tap 5 reads "5 (390 ps)" in the timed lists and "5" in the plain ones. In both, the index
    // equals the tap number, and the code that shows and stores taps relies on that.
    for (int n = 1; n < kTaps; ++n) {
        timedTaps << QStringLiteral("%1 (%2 ps)").arg(n).arg(n * kTapPs);
        plainTaps << QString::number(n);
    }
    for (QComboBox *box : {cbCLK, cbCMD, cbDS}) {
        box->clear();
        box->insertItems(0, timedTaps);
    }
    QList<QComboBox *> plain{cbRESP, cbSetRdAll, cbSetWrAll};
    for (int n = 0; n < 8; ++n)
        plain << cbRdD[n] << cbWrD[n];
    for (QComboBox *box : plain) {
        box->clear();
        box->insertItems(0, plainTaps);
    }
    // The order carries meaning: StartRun() computes the count as 32 shifted left by the index.
    cbTrigCount->clear();
    cbTrigCount->insertItems(0, {tr("32 times"), tr("64 times"), tr("128 times"), tr("256 times")});
}

// The position of an entry is its meaning. StartRun() uses the index to look up the kind of run,
// for SD 0 read, 1 response, 2 write, for eMMC 0 and 1 read, 2 response, 3 and 4 write. The
// entries for the full probe come last, so the read modes keep their index without it. A new entry
// needs a matching row in StartRun().
void KDN_TunningDlg::FillTuningModes()
{
    QStringList modes;
    const bool full = m_setting->fullProbe != 0;
    if (IsSd()) {
        modes << tr("Read data in UHS-I");
        if (full)
            modes << tr("Any CMD to tune RESP.") << tr("Write data in UHS-I");
    } else {
        modes << tr("Read data in HS200") << tr("Read data in HS400");
        if (full)
            modes << tr("Any CMD to tune RESP.") << tr("Write data in HS200") << tr("Write data in HS400");
    }
    cbTrigCmd->clear();
    cbTrigCmd->addItems(modes);
}

// Shows the taps, tODLY and threshold of any setting, which need not be the record: callers also
// pass copies holding defaults or a loaded file. It also decides which lists are usable and
// visible. Tuning mode, trigger count and speed limit are not touched.
void KDN_TunningDlg::FillControls(const TuningSetting &setting)
{
    const bool sd = setting.busType == TuningSetting::BusSd;
    const bool full = setting.fullProbe != 0;
    const TuningTapSet::LineEntry *line = setting.taps.line;

    // Only eMMC has the DS line here; for SD the list and its label are hidden.
    cbDS->setEnabled(!sd && TuningLineConnected(setting, TuningTapSet::DsSecond));
    cbDS->setVisible(!sd);
    findChild<QLabel *>(QStringLiteral("lbRdDS"))->setVisible(!sd);
    cbRESP->setEnabled(full);
    for (int n = 0; n < 8; ++n) {
        // SD uses D0 to D3, so D4 to D7 are hidden for it. Whether a line is connected is read
        // from its write entry and holds for both directions; the write list also needs the full
        // probe.
        const bool shown = !sd || n < 4;
        const bool connected = shown && TuningLineConnected(setting, TuningTapSet::WrD(n));
        cbWrD[n]->setEnabled(full && connected);
        cbRdD[n]->setEnabled(connected);
        cbWrD[n]->setVisible(shown);
        cbRdD[n]->setVisible(shown);
        findChild<QLabel *>(QStringLiteral("lbWrD%1").arg(n))->setVisible(shown);
        findChild<QLabel *>(QStringLiteral("lbRdD%1").arg(n))->setVisible(shown);
    }

    // A tap beyond 31 leaves its list without a selection.
    cbCLK->setCurrentIndex(TuningTapIndex(line[TuningTapSet::Clk].tap));
    cbCMD->setCurrentIndex(TuningTapIndex(line[TuningTapSet::Cmd].tap));
    cbRESP->setCurrentIndex(TuningTapIndex(line[TuningTapSet::Resp].tap));
    cbDS->setCurrentIndex(TuningTapIndex(line[TuningTapSet::DsSecond].tap));
    for (int n = 0; n < 8; ++n) {
        cbWrD[n]->setCurrentIndex(TuningTapIndex(line[TuningTapSet::WrD(n)].tap));
        cbRdD[n]->setCurrentIndex(TuningTapIndex(line[TuningTapSet::RdD(n)].tap));
    }

    // Values outside the widest ranges are not clamped but replaced, tODLY by 0 and the threshold
    // by the default: 1200 mV shows as the default, not as 1100.
    const int todly =
        setting.todlySlider >= kTodlyMin && setting.todlySlider <= kTodlyMax ? setting.todlySlider : 0;
    const int threshold = setting.threshold >= kThresholdMin && setting.threshold <= kThresholdMax
                              ? setting.threshold
                              : TuningSetting::kDefaultThreshold;
    // A value only the advanced ranges hold opens them, so that it is shown
    // and kept as it is.
    if (!checkBox->isChecked() && (todly < 0 || todly > kTodlyBasicMax || threshold / 10 < kSliderBasicMin ||
                                   threshold / 10 > kSliderBasicMax))
        checkBox->setChecked(true);
    // Comes after the box above, which widens the ranges: a threshold of 650 mV is slider value 65
    // and would otherwise be clamped to 75.
    horizontalSlider->setValue(todly);
    horizontalSlider_2->setValue(threshold / 10);
    // A slider emits valueChanged only when its value changes, so the labels are written here for
    // the case that it already stood there.
    setSliderValueText(horizontalSlider->value());
    setSlider2ValueText(horizontalSlider_2->value());
}

void KDN_TunningDlg::StoreTapControls(TuningSetting &setting) const
{
    // A list that shows no tap (the record held one outside 0-31) or that
    // the probe does not connect keeps the record's tap.
    const auto take = [this, &setting](QComboBox *box, std::initializer_list<int> lines) {
        // isEnabledTo() asks about the list and the widgets between it and the dialog, not about
        // the dialog itself, so a disabled dialog does not hide what its lists hold.
        if (!box->isEnabledTo(const_cast<KDN_TunningDlg *>(this)) || box->currentIndex() < 0)
            return;
        for (int l : lines)
            setting.taps.line[l].tap = quint32(box->currentIndex());
    };
    // CLK and DS have two entries each in the record, and one list sets both.
    take(cbCLK, {TuningTapSet::Clk, TuningTapSet::ClkSecond});
    take(cbDS, {TuningTapSet::Ds, TuningTapSet::DsSecond});
    // With the full probe, every list stands for its own entry. Without it, choosing tap 9 for CMD
    // also sets the response to 9, and the read list of D2 sets the write entry of D2 as well.
    if (setting.fullProbe) {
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
}

// The reverse of FillControls(), plus the speed limit. Slider value 85 becomes 850 mV. The caller
// decides whether the target is the record or a copy.
void KDN_TunningDlg::StoreControls(TuningSetting &setting) const
{
    StoreTapControls(setting);
    setting.speedLimit = cbSpeedLimit->isChecked() ? 1 : 0;
    setting.todlySlider = horizontalSlider->value();
    setting.threshold = horizontalSlider_2->value() * 10;
}

// Besides the controls it switches m_running and the two log menu actions through SetRunning().
void KDN_TunningDlg::EnableControls(bool idle)
{
    // While a sweep runs only Stop is live; afterwards the lists follow the
    // setting again.
    for (QWidget *w : std::initializer_list<QWidget *>{
             cbTrigCmd, horizontalSlider, horizontalSlider_2, pbStart, checkBox, cbTrigCount, m_cbAutoParam,
             cbSpeedLimit, listwidgetPara, pbSaveAs, pbSetRdAll, pbSetWrAll, cbSetRdAll, cbSetWrAll, pbDefault,
             pbResume, pbOK, pbCancel, cbCLK, cbCMD})
        w->setEnabled(idle);
    pbStop->setEnabled(!idle);
    if (idle) {
        // The same rules as in FillControls(); a change to one has to be made in the other, or a
        // finished run would enable lists of lines that are not connected.
        TuningSetting shown = *m_setting;
        const bool full = shown.fullProbe != 0;
        cbDS->setEnabled(!IsSd() && TuningLineConnected(shown, TuningTapSet::DsSecond));
        cbRESP->setEnabled(full);
        for (int n = 0; n < 8; ++n) {
            const bool connected = (!IsSd() || n < 4) && TuningLineConnected(shown, TuningTapSet::WrD(n));
            cbWrD[n]->setEnabled(full && connected);
            cbRdD[n]->setEnabled(connected);
        }
        // Reads m_running, which SetRunning() changes only at the end of this method. That is why
        // on_ThreadFinished() clears it before calling here.
        UpdateDeleteButton();
    } else {
        for (QWidget *w : std::initializer_list<QWidget *>{cbDS, cbRESP, pbDelete})
            w->setEnabled(false);
        for (int n = 0; n < 8; ++n) {
            cbWrD[n]->setEnabled(false);
            cbRdD[n]->setEnabled(false);
        }
    }
    SetRunning(!idle);
}

// Writes the defaults into the record at once, whereas on_pbDefault_clicked() merely shows them.
void KDN_TunningDlg::ApplyDefaultTaps()
{
    ApplyDefaultTuningTaps(*m_setting);
    m_defaultsShown = false;
    FillControls(*m_setting);
}

// Loads the last auto-saved set straight into the record and shows it. oneLine is also kept for
// the records and channels of later runs and for Resume.
void KDN_TunningDlg::LoadAutoSave(bool emmc, bool oneLine)
{
    m_oneLine = oneLine;
    groupBox_3->setVisible(checkBox->isChecked());
    const QString path = TuningAutoSavePath(emmc);
    TuningParameters parameters;
    TuningParameterFile file;
    // No file yet is an ordinary case and passes silently. A file that cannot be read is logged;
    // in both cases the record stays as it is and is shown.
    if (QFile::exists(path)) {
        if (file.Read(path, parameters))
            parameters.ApplyTo(*m_setting, oneLine);
        else
            qWarning().noquote() << "Tuning auto-save not loaded:" << file.ErrorString();
    }
    m_defaultsShown = false;
    FillControls(*m_setting);
}

// Shows the defaults on a copy, so the record keeps its taps until OK. m_defaultsShown makes OK
// and Save apply the defaults before they read the controls, since StoreTapControls() skips
// disabled lists and their default taps would otherwise be lost.
void KDN_TunningDlg::on_pbDefault_clicked()
{
    cbTrigCount->setCurrentIndex(0);
    cbSpeedLimit->setChecked(true);
    m_cbAutoParam->setChecked(true);
    TuningSetting defaults = *m_setting;
    ApplyDefaultTuningTaps(defaults);
    m_defaultsShown = true;
    FillControls(defaults);
}

// Drops what is shown and goes back to the auto-saved set, or to the record when there is no such
// file.
void KDN_TunningDlg::on_pbResume_clicked()
{
    LoadAutoSave(!IsSd(), m_oneLine);
}

// Copies the tap of the list below the button into the enabled write lists; lines without a
// connection keep theirs.
void KDN_TunningDlg::on_pbSetWrAll_clicked()
{
    for (QComboBox *box : cbWrD)
        if (box->isEnabled())
            box->setCurrentIndex(cbSetWrAll->currentIndex());
}

void KDN_TunningDlg::on_pbSetRdAll_clicked()
{
    for (QComboBox *box : cbRdD)
        if (box->isEnabled())
            box->setCurrentIndex(cbSetRdAll->currentIndex());
}

// Reaches the record at once, without waiting for OK.
void KDN_TunningDlg::on_cbSpeedLimit_toggled(bool checked)
{
    m_setting->speedLimit = checked ? 1 : 0;
}

// Narrowing a range clamps the slider: going back to the plain settings turns a tODLY of -4 into 0
// and a threshold of 65 into 75. The labels follow through valueChanged.
void KDN_TunningDlg::on_checkBox_toggled(bool checked)
{
    groupBox_3->setVisible(checked);
    horizontalSlider->setRange(checked ? kTodlyMin : 0, checked ? kTodlyMax : kTodlyBasicMax);
    horizontalSlider_2->setRange(checked ? kSliderAdvancedMin : kSliderBasicMin,
                                 checked ? kSliderAdvancedMax : kSliderBasicMax);
}

void KDN_TunningDlg::on_TimingUpdate(int)
{
}

// Defaults go in first and the controls over them, so a value changed after pressing Default wins.
void KDN_TunningDlg::on_pbOK_clicked()
{
    if (m_defaultsShown)
        ApplyDefaultTuningTaps(*m_setting);
    StoreControls(*m_setting);
    TuningParameterFile file;
    // An empty result means that the folder could not be prepared; nothing has been written then,
    // ErrorString() is empty and the log names the folder instead. The dialog is accepted even so,
    // as the record already holds the values.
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

// QDialog's accept() and reject() both end here, so OK, Cancel and Escape share this clean-up.
void KDN_TunningDlg::done(int result)
{
    // A run still going ends before the dialog closes.
    m_repaintTimer->stop();
    m_watchdog->stop();
    // StopRun() waits for the thread and lets on_ThreadFinished() put the record's taps back, so
    // FillControls() below shows the restored record.
    if (m_thread)
        StopRun();
    // The dialog is kept and opened again: what was shown but not taken
    // gives way to the record.
    if (result != Accepted)
        FillControls(*m_setting);
    m_defaultsShown = false;
    QDialog::done(result);
}

// Three steps read "1.5 ns" and four read "2 ns"; the shortest form drops trailing zeros.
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

// ---- Parameter sets -------------------------------------------------------

void KDN_TunningDlg::FillParameterList()
{
    listwidgetPara->clear();
    const QString folder = TuningFolderPath();
    // Without a folder the list stays empty.
    if (folder.isEmpty())
        return;
    const QStringList files =
        QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    // Auto-saved sets are reached through Resume and not listed. The test looks anywhere in the
    // name, so a set saved as my_auto_save.txt is left out too.
    for (const QString &name : files)
        if (!name.contains(QLatin1String("auto_save")))
            listwidgetPara->addItem(name);
    UpdateDeleteButton();
}

// Delete needs a selected entry, no run in progress and a name that contains none of the default
// file names. After a refill nothing is selected, so the button goes off.
void KDN_TunningDlg::UpdateDeleteButton()
{
    const QListWidgetItem *item = listwidgetPara->currentItem();
    bool deletable = item && item->isSelected() && !m_running;
    if (deletable)
        for (const char *name : kDefaultFiles)
            if (item->text().contains(QLatin1String(name)))
                deletable = false;
    pbDelete->setEnabled(deletable);
}

void KDN_TunningDlg::on_listwidgetPara_pressed(const QModelIndex &index)
{
    const QListWidgetItem *item = listwidgetPara->item(index.row());
    if (!item)
        return;
    listwidgetPara->setCurrentRow(index.row());
    UpdateDeleteButton();
    TuningParameters parameters;
    TuningParameterFile file;
    if (!file.Read(TuningFolderPath() + QLatin1Char('/') + item->text(), parameters)) {
        // A set the instrument cannot take is refused whole.
        Log(QStringLiteral("> ") + file.ErrorString(), kRed);
        return;
    }
    // The file is applied to a copy: pressing an entry is a preview, and the record takes it with
    // OK.
    TuningSetting shown = *m_setting;
    parameters.ApplyTo(shown, false);
    // Red marks belong to the last run's result and mean nothing for a loaded set, so the lists
    // turn black again.
    for (QComboBox *box : findChildren<QComboBox *>())
        ShowTap(box, -1);
    m_defaultsShown = false;
    FillControls(shown);
}

void KDN_TunningDlg::on_pbSaveAs_clicked()
{
    KDN_TuningSaveDlg dialog(TuningSaveNameArgs{IsSd() ? QStringLiteral("SD3") : QStringLiteral("eMMC"),
                                                m_setting->threshold},
                             this);
    // The dialog can be accepted without a path when there is no folder to save in.
    if (dialog.exec() != QDialog::Accepted || dialog.FilePath().isEmpty())
        return;
    // Works on a copy, so saving a set under a name does not change the record. Defaults and
    // controls go in by the same order as on OK.
    TuningSetting shown = *m_setting;
    if (m_defaultsShown)
        ApplyDefaultTuningTaps(shown);
    StoreControls(shown);
    WriteTuningFileShown(this, dialog.FilePath(), TuningParameters::FromSetting(shown));
    FillParameterList();
}

void KDN_TunningDlg::on_pbDelete_clicked()
{
    const QListWidgetItem *item = listwidgetPara->currentItem();
    if (!item)
        return;
    QFile file(TuningFolderPath() + QLatin1Char('/') + item->text());
    if (!file.remove())
        Log(QStringLiteral("> ") + tr("Cannot delete %1: %2").arg(item->text(), file.errorString()), kRed);
    // Refilling deletes the list's items, so item must not be used after this call.
    FillParameterList();
    // FillParameterList() returns before it updates the button when there is no folder, so the
    // button is switched off here in any case.
    pbDelete->setEnabled(false);
}

// ---- Runs -----------------------------------------------------------------

bool KDN_TunningDlg::DeviceReady() const
{
    // The index is checked before the slot is asked; a model number of 0 counts as no device.
    return m_deviceIndex >= 0 && m_deviceIndex < DeviceLib::kSlotCount &&
           DeviceLib::SlotModelNumber(m_deviceIndex) != 0;
}

void KDN_TunningDlg::on_pbStart_clicked()
{
    // The lists turn red where the runs (with their retunes) moved them
    // from what they showed now.
    m_shownBeforeRuns.clear();
    for (QComboBox *box : findChildren<QComboBox *>())
        m_shownBeforeRuns.insert(box, box->currentIndex());
    // Retune() calls StartRun() directly and so keeps the snapshot taken here for the whole chain
    // of runs.
    StartRun();
}

// Sets up and starts one run, from the Run button or from Retune(). False means that no thread was
// started, because one is still there or the page has no device. on_ThreadFinished() uses the
// result to decide whether the progress bar and the watchdog go on.
bool KDN_TunningDlg::StartRun()
{
    if (m_thread)
        return false;
    if (!DeviceReady()) {
        Log(QStringLiteral("> ") + tr("Error!!  No device is connected to this page."), kRed);
        Log(QStringLiteral("> ") + tr("Tuning not started."), kRed);
        Log(QString(), kBlack);
        return false;
    }
    EnableControls(false);
    m_running = true;
    progressBar->setValue(0);
    progressBar->show();
    // From here the state of the previous run is reset. The error and stop flags must be clear, or
    // on_CaptureThreadInfo() would drop the new run's events, and a leftover m_todlyChange would
    // cause another retune.
    m_errorShown = false;
    m_stopRequested = false;
    m_idleSeconds = 0;
    m_watchdog->start(1000);
    m_firstResult = true;
    m_changeCount = 0;
    m_todlyChange = false;
    m_lastEvent = EventTran();

    // No selection counts as the first entry. Index 2 gives 32 << 2 = 128 triggers.
    const int countIndex = qBound(0, cbTrigCount->currentIndex(), 3);
    m_triggerCount = 32 << countIndex;
    m_commandLimit = quint32(32) << countIndex;
    m_modeIndex = cbTrigCmd->currentIndex();

    TuningSetting &s = *m_setting;
    // Saved before the record is prepared for the run; on_ThreadFinished() gives these taps back.
    m_tapsBeforeRun = s.taps;
    if (IsSd()) {
        Log(QStringLiteral("> ") + tr("Set current bus width = 4 bit."), kBlack);
    } else {
        // Indexes 1 and 4 are the two HS400 entries of FillTuningModes().
        const bool hs400 = m_modeIndex == 1 || m_modeIndex == 4;
        Log(QStringLiteral("> ") + (hs400 ? tr("Set current mode in HS400.") : tr("Set current mode in HS200.")),
            kBlack);
        s.ddr = hs400 ? 1 : 0;
        s.widthCode = TuningSetting::EightLines;
    }
    // Must precede the calls below that read the threshold and the other values from the record.
    StoreControls(s);
    int eighths = 0;
    qint64 periods = 0;
    // The record carries tODLY twice, as slider steps for the dialog and as periods and eighths
    // for the run. Slider value 3 is 3 * 500 = 1500 ps, split at 300 MHz, where one period is
    // about 3333 ps.
    SplitPsToSamples(kTodlyRate, qint64(horizontalSlider->value()) * kTodlyStepPs, &eighths, &periods);
    s.todlyEighths = quint8(eighths);
    s.todlyPeriods = quint8(periods);

    quint8 kind = 0;
    if (IsSd()) {
        s.taps.mode = TuningTapSet::ModeUhsI;
        // In the order of the SD entries in FillTuningModes().
        const quint8 kinds[] = {TuningRecordDecoder::ReadData, TuningRecordDecoder::Response,
                                TuningRecordDecoder::WriteData};
        kind = m_modeIndex >= 0 && m_modeIndex < 3 ? kinds[m_modeIndex] : 0;
    } else {
        // One row for each eMMC entry of FillTuningModes(), in the same order: index 3 is writing
        // in HS200. An index outside the table keeps the record's mode and leaves kind at 0.
        const struct
        {
            quint32 mode;
            quint8 kind;
        } modes[] = {{TuningTapSet::ModeHs200, TuningRecordDecoder::ReadData},
                     {TuningTapSet::ModeHs400, TuningRecordDecoder::ReadData},
                     {TuningTapSet::ModeUhsI, TuningRecordDecoder::Response},
                     {TuningTapSet::ModeHs200, TuningRecordDecoder::WriteData},
                     {TuningTapSet::ModeHs400, TuningRecordDecoder::WriteData}};
        if (m_modeIndex >= 0 && m_modeIndex < 5) {
            s.taps.mode = modes[m_modeIndex].mode;
            kind = modes[m_modeIndex].kind;
        }
    }

    // The thread works on the same record as the dialog, which is one reason why the controls are
    // disabled meanwhile.
    m_thread = new KDN_TunningCaptureThread(m_setting);
    m_thread->SetCaptureParameters(m_deviceIndex, s.sampleRate, s.threshold, s.highRate);
    m_thread->SetRecordLimit(1000);
    m_thread->SetPollMs(m_pollMs);
    // Records and channels are built from the same setting and the same one-line choice, after the
    // last change to the record, so that they match.
    const TuningRunBlock::Records records = TuningRunBlock::BuildRecords(s, kind, m_oneLine);
    const auto channels = TuningRunBlock::ChannelList(s, m_oneLine);
    m_thread->SetChannels(channels);
    m_thread->SetLineKind(kind);
    // Passes on bit 2 of the first command byte: 0x04 gives 1.
    m_thread->SetDataCapture(quint8((records.command[0] >> 2) & 1));
    m_thread->SetCommandLimit(m_commandLimit);
    m_thread->BuildTriggerBlock(&SDTriggerRecord::BuildTuningTrigBlock, channels.data(), int(channels.size()),
                                records.command.data(), records.response.data());
    // The store is reused from run to run and is emptied before the new thread gets it.
    m_store->Clear();
    m_thread->SetStore(m_store.get());
    // Queued, so the slot runs on the dialog's thread, where widgets may be touched. Events can
    // therefore still arrive after a stop, and the slot has to filter them.
    connect(m_thread, &KDN_TunningCaptureThread::sig_CaptureInfo, this, &KDN_TunningDlg::on_CaptureThreadInfo,
            Qt::QueuedConnection);
    // Only the finish of the thread of this run counts: one that ended
    // before (and was deleted) has nothing left to say.
    KDN_TunningCaptureThread *thread = m_thread;
    // With this as the context, the lambda runs on the dialog's thread and is disconnected when
    // the dialog is destroyed.
    connect(m_thread, &QThread::finished, this, [this, thread] {
        if (m_thread == thread)
            on_ThreadFinished();
    });
    ++m_runCount;
    // Comes after all the setters, which thus need no locking against the running thread.
    m_thread->start();
    Log(QStringLiteral("> ") + tr("Tuning started."), kBlack);
    return true;
}

// The colour applies to the text appended next, not to what is there already. The view then
// scrolls to the newest line.
void KDN_TunningDlg::Log(const QString &text, const QColor &colour)
{
    InfoEdit->setTextColor(colour);
    InfoEdit->append(text);
    InfoEdit->verticalScrollBar()->setValue(InfoEdit->verticalScrollBar()->maximum());
}

// Prints the heading once per run, before its first result line; StartRun() sets m_firstResult
// again.
void KDN_TunningDlg::LogResultHeader()
{
    if (!m_firstResult)
        return;
    m_firstResult = false;
    Log(QStringLiteral("> ") + tr("Tuning stopped.") + QLatin1Char('\n'), kBlack);
    Log(QStringLiteral("\n > ") + tr("Tuning result.") + QStringLiteral(" \n") + Dashes() + QLatin1Char('\n'),
        TuningWindowGreen());
}

// Turns one event of the thread into progress and at most one log line. A window that is not good,
// or no valid value, also sets m_todlyChange, on which on_ThreadFinished() bases the advice to
// retune.
void KDN_TunningDlg::on_CaptureThreadInfo(const EventTran &event)
{
    // Events that were still queued when the run was stopped or given up are dropped.
    if (m_errorShown || m_stopRequested)
        return;
    m_lastEvent = event;
    // A frequency report does not count as a sign of life: with a clock but no data, the watchdog
    // must still reach its limit.
    if (event.code != EventTran::Frequency)
        m_idleSeconds = 0;
    // Of 64 wanted triggers, a count of 16 puts the bar at 25; a count beyond the target stays at
    // 100.
    progressBar->show();
    // The counts move the bar; the other events carry no count.
    if ((event.code == EventTran::BlockCount || event.code == EventTran::CommandCount) && m_triggerCount > 0)
        progressBar->setValue(int(qMin<quint64>(100, event.value * 100 / quint64(m_triggerCount))));

    const int code = event.code;
    QColor colour;
    // Codes without a colour are not logged.
    if (!TuningLineColour(code, &colour))
        return;
    QString line = QStringLiteral("> ");
    // Relies on the order of the codes: those up to RespWindow report a window of taps.
    if (code <= EventTran::RespWindow) {
        LogResultHeader();
        // Both ends belong to the window: taps 8 to 17 are 10 taps, or 780 ps.
        const int ps = (int(event.windowEnd) - int(event.windowStart) + 1) * kTapPs;
        line += TuningResultText(code) + QStringLiteral("%1 to %2").arg(event.windowStart).arg(event.windowEnd) +
                QStringLiteral(" %1 ps.").arg(ps);
        if (TuningEvaluation::WindowGood(event.windowStart, event.windowEnd)) {
            line += QStringLiteral(" ......OK");
        } else {
            line += QStringLiteral(" ......(need to change tODLY.)");
            m_todlyChange = true;
            ++m_changeCount;
        }
    } else if (code == EventTran::NoValidValue) {
        LogResultHeader();
        line += TuningResultText(code);
        m_todlyChange = true;
        ++m_changeCount;
    } else if (code == EventTran::ErrorMode) {
        line += TuningResultText(code) + ((event.hs400 & 0xFF) == 0 ? tr("not in HS400.") : QString());
    } else if (code == EventTran::ErrorDdr) {
        line += TuningResultText(code) + (event.ddr ? tr("DDR mode.") : tr("SDR mode."));
    } else if (code == EventTran::ErrorWidth) {
        line += TuningResultText(code) + tr("%1 bit.").arg(event.width);
    } else {
        // Event times are in ticks whose length depends on the sample rate: at 2.4 GHz, 1000 ticks
        // are 3333000 ps, otherwise 4000000 ps.
        const quint64 tickPs = m_setting->sampleRate == 2400000000ull ? 3333 : 4000;
        line += FormatTimestampText(qint64(event.time * tickPs)) + TuningResultText(code);
        switch (code) {
        case EventTran::Frequency:
            // Whole units only: 400000 reads "400 KHz." and 200000000 reads "200 MHz.".
            line += event.value <= 1000000 ? tr("%1 KHz.").arg(event.value / 1000)
                                           : tr("%1 MHz.").arg(event.value / 1000000);
            break;
        case EventTran::BusMode:
            line += tr("%1 bit ").arg(event.width) + (event.ddr ? tr("DDR mode.") : tr("SDR mode."));
            break;
        case EventTran::BlockCount:
        case EventTran::CommandCount:
            line += QStringLiteral("%1 ").arg(event.value);
            break;
        case EventTran::BlockSizeError:
            // The first two eMMC modes read data, and there the advice is DS; the response and
            // write modes and SD get CLK.
            line += IsSd() || m_modeIndex > 1 ? tr("change the delay points of CLK.")
                                              : tr("change the delay points of DS.");
            break;
        case EventTran::EnterHighSpeed:
            line += tr(": Enter High Speed mode.");
            break;
        case EventTran::EnterHs200:
            line += tr(": Enter HS200 mode.");
            break;
        case EventTran::EnterHs400:
            line += tr(": Enter HS400 mode.");
            break;
        default:
            break;
        }
    }
    Log(line, colour);
}

void KDN_TunningDlg::on_Timer()
{
    if (m_countdown > 0)
        --m_countdown;
    update();
}

void KDN_TunningDlg::on_timerChkError_count()
{
    // Adds a dot to the last line once a second as a sign that the run goes on; the next Log()
    // starts a new paragraph.
    InfoEdit->moveCursor(QTextCursor::End);
    InfoEdit->insertPlainText(QStringLiteral("."));
    // The zero timer lets StopRun(), which waits in an event loop of its own, run from a separate
    // timeout and not inside this tick.
    if (++m_idleSeconds >= m_watchdogLimit && !m_errorShown)
        m_errorTimer->start(0);
}

void KDN_TunningDlg::on_Error_msg_show()
{
    if (!m_thread || m_errorShown)
        return;
    // Set before StopRun(), which then leaves m_stopRequested clear, so that on_ThreadFinished()
    // reports missing data and not a stop by the user.
    m_errorShown = true;
    StopRun();
}

void KDN_TunningDlg::on_pbStop_clicked()
{
    // If the user then answers No, the next logged event brings the bar back.
    progressBar->hide();
    if (!m_thread)
        return;
    // Without data there is nothing to lose, and the run stops without a question.
    if (!m_thread->NoData()) {
        QMessageBox box(QMessageBox::Question, tr("Tuning"), tr("Application is still processing data, force stop?"),
                        QMessageBox::NoButton, this);
        QPushButton *yes = box.addButton(tr("Yes"), QMessageBox::YesRole);
        yes->setIcon(QIcon(QStringLiteral(":/icon/res/RVO_BTN_OK.png")));
        QPushButton *no = box.addButton(tr("No"), QMessageBox::NoRole);
        no->setIcon(QIcon(QStringLiteral(":/icon/res/RVO_BTN_CANCEL.png")));
        for (QPushButton *b : {yes, no})
            b->setFont(QFont(QStringLiteral("Arial"), 10));
        box.setDefaultButton(no);
        box.exec();
        // The run can end by itself while the question is open, since exec() keeps handling
        // events; m_thread is then null.
        if (box.clickedButton() != yes || !m_thread)
            return;
    }
    StopRun();
}

// Asks the thread to stop, waits until it has ended and winds the run up, so that m_thread no
// longer holds this thread on return. The wait handles events, so other slots can run meanwhile.
void KDN_TunningDlg::StopRun()
{
    // Becomes null if the thread object is deleted while the loop below runs.
    QPointer<KDN_TunningCaptureThread> thread = m_thread;
    if (!thread)
        return;
    if (!m_errorShown)
        m_stopRequested = true;
    thread->RequestStop();
    m_running = false;
    m_watchdog->stop();
    m_errorTimer->stop();
    // The run ends on its own thread; the dialog goes on drawing meanwhile.
    if (!thread->isFinished()) {
        // isFinished() is asked again after connecting, because the thread may have ended in
        // between and its signal would be missed. An end after that second check is queued and
        // quits the loop once it runs; a direct quit() before exec() would have no effect. User
        // input is held back, so no button can be pressed during the wait.
        QEventLoop loop;
        connect(thread, &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
        connect(thread, &QObject::destroyed, &loop, &QEventLoop::quit);
        if (!thread->isFinished())
            loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    // The finished signal may have wound the run up already inside the loop; m_thread then differs
    // and nothing is left to do.
    if (thread && m_thread == thread)
        on_ThreadFinished();
}

// Puts a found tap into a list and marks it red if it differs from what the list showed when Run
// was pressed. A list that showed 12 turns red at 15, and black again if a later retune finds 12.
void KDN_TunningDlg::ShowTap(QComboBox *box, int tap)
{
    // tap < 0: black again, the index stays.
    const bool changed = tap >= 0 && m_shownBeforeRuns.value(box, box->currentIndex()) != tap;
    if (tap >= 0)
        box->setCurrentIndex(tap);
    QPalette palette = box->palette();
    const QColor colour = changed ? kTapChanged : kBlack;
    palette.setColor(QPalette::Text, colour);
    palette.setColor(QPalette::ButtonText, colour);
    box->setPalette(palette);
}

// Winds a run up, reached from the thread's finished signal or from StopRun(). The first call
// clears m_thread, so a second one for the same run returns at once.
void KDN_TunningDlg::on_ThreadFinished()
{
    KDN_TunningCaptureThread *thread = m_thread;
    if (!thread || !thread->isFinished())
        return;
    // Cleared early because StartRun(), which Retune() may call below, refuses to start while
    // m_thread is set.
    m_thread = nullptr;
    m_running = false;
    // The run moved the swept lines' taps in the record; the record keeps
    // what it held, the controls show what the run found.
    for (int i = 0; i < TuningTapSet::kLines; ++i)
        m_setting->taps.line[i].tap = m_tapsBeforeRun.line[i].tap;
    // Must come before the results are shown: the lists' enabled state decides which lines get a
    // tap.
    EnableControls(true);
    const bool stopped = m_stopRequested;
    bool retuned = false;
    if (m_errorShown) {
        Log(QStringLiteral("> ") + tr("Tuning stopped."), kBlack);
        Log(QStringLiteral("> ") + tr("Error!!  No correct datas are received. Please check selected mode or the "
                                      "state of the test objects."),
            kRed);
        Log(QString(), kBlack);
    } else if (stopped) {
        Log(QStringLiteral("> ") + tr("Tuning stopped."), kBlack);
        Log(QStringLiteral("> ") + tr("Tuning incomplete."), kRed);
        Log(QString(), kBlack);
    } else {
        // A run tunes one kind of line, and only the lists of that kind change.
        const quint8 kind = thread->LineKind();
        if (kind == TuningRecordDecoder::WriteData) {
            for (int n = 0; n < 8; ++n)
                if (cbWrD[n]->isEnabled())
                    ShowTap(cbWrD[n], thread->WriteTaps()[size_t(n)]);
        } else if (kind == TuningRecordDecoder::Response) {
            if (cbRESP->isEnabled())
                ShowTap(cbRESP, thread->RespTap());
        } else {
            for (int n = 0; n < 8; ++n)
                if (cbRdD[n]->isEnabled())
                    ShowTap(cbRdD[n], thread->ReadTaps()[size_t(n)]);
        }
        // A hint alone; it does not keep the run from counting as a success.
        if (thread->CommandCount() <= quint32(kFewCommands))
            Log(QStringLiteral("> ") + tr("Not enough trigger commands.") + QStringLiteral("\n> ") +
                    tr("Please change the delay points of CMD."),
                kRed);
        if (thread->ClockFrequency() < kFastClock && !cbSpeedLimit->isChecked())
            Log(QStringLiteral("> ") + tr("The frequency of clock is below 150M Hz."), kRed);
        if (m_todlyChange) {
            Log(QStringLiteral("\n> ") + tr("Recommend to re-tune with different parameters."), kRed);
            Log(Dashes() + QStringLiteral("\n "), TuningWindowGreen());
            if (m_cbAutoParam->isChecked())
                retuned = Retune();
        } else {
            Log(QStringLiteral("\n> ") + tr("Tuning succeed.") + QStringLiteral(" \n") + Dashes() +
                    QStringLiteral("\n "),
                TuningWindowGreen());
            // The copy takes the found taps from the lists and goes into the auto-save file, while
            // the record keeps its own until OK. Resume can thus bring the result back later.
            TuningSetting shown = *m_setting;
            StoreControls(shown);
            TuningParameterFile file;
            if (PrepareTuningFolder().isEmpty() ||
                !file.Write(TuningAutoSavePath(!IsSd()), TuningParameters::FromSetting(shown)))
                Log(QStringLiteral("> ") + tr("The auto-save file was not written: %1")
                                               .arg(file.ErrorString().isEmpty() ? TuningFolderPath()
                                                                                 : file.ErrorString()),
                    kRed);
        }
    }
    // Deleted later and not at once, since this method may be running in answer to the thread's
    // own signal. After a retune m_thread already names the new thread; the local pointer still
    // means the old one.
    thread->deleteLater();
    m_stopRequested = false;
    // When a retune has started, the bar and the watchdog already belong to the new run.
    if (!retuned) {
        progressBar->hide();
        m_watchdog->stop();
        m_errorTimer->stop();
    }
    InfoEdit->verticalScrollBar()->setValue(InfoEdit->verticalScrollBar()->maximum());
}

// Takes the next step of the search and starts a run with it. From 0 ns and 800 mV, tODLY goes up
// by 0.5 ns per run to 5 ns, then starts again at 0 with 850 mV. The search ends at 5 ns and 1000
// mV. False means that no further run was started.
bool KDN_TunningDlg::Retune()
{
    const int todly = horizontalSlider->value();
    const int threshold = horizontalSlider_2->value();
    // Retuning ends once both have reached their ends, or when neither can
    // move any more (the sliders' ranges hold them).
    bool moved = false;
    if (!(todly >= kRetuneTodlyEnd && threshold >= kRetuneThresholdEnd)) {
        if (todly >= kRetuneTodlyEnd) {
            horizontalSlider->setValue(0);
            horizontalSlider_2->setValue(threshold + kRetuneThresholdStep);
        } else {
            horizontalSlider->setValue(todly + 1);
        }
        // Read back because the sliders clamp: 98 + 5 ends at 100 in the plain range.
        moved = horizontalSlider->value() != todly || horizontalSlider_2->value() != threshold;
    }
    if (!moved) {
        Log(QStringLiteral("\n> ") + tr("Auto tuning failed..") + QStringLiteral(" \n") + Dashes() +
                QStringLiteral("\n "),
            kRed);
        return false;
    }
    return StartRun();
}

void KDN_TunningDlg::on_InfoEdit_customContextMenuRequested(const QPoint &pos)
{
    QMenu *menu = InfoEdit->createStandardContextMenu(pos);
    menu->addSeparator();
    menu->addAction(actThresholdDac);
    menu->addAction(actRawCapture);
    // popup() returns at once, so the menu lives on the heap and deletes itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // For a scrolling widget such as this one, Qt gives the position relative to the viewport.
    menu->popup(InfoEdit->viewport()->mapToGlobal(pos));
}

void KDN_TunningDlg::on_actThresholdDac_triggered()
{
    if (m_running)
        return;
    const int mv = horizontalSlider_2->value() * 10;
    // The DAC is coarser than the slider: 850 mV opens at step 42, and accepting that step gives
    // 840 mV, slider value 84.
    PaThresDlg_D dialog(PaThresDlg_D::kCodeBase + mv / kDacStepMv, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The slider holds the thresholds the instrument takes in a sweep; a
    // DAC value beyond them stops at its end.
    const int dacMv = (dialog.Code() - PaThresDlg_D::kCodeBase) * kDacStepMv;
    horizontalSlider_2->setValue(qBound(horizontalSlider_2->minimum(), dacMv / 10, horizontalSlider_2->maximum()));
}

void KDN_TunningDlg::on_actRawCapture_triggered()
{
    // The viewer opens only between runs.
    if (!m_running)
        OpenTuningRawViewer(this);
}
