/*
 * Lets the user pick a port and the channel of each signal, and measures the data rate on the
 * chosen line. Setup builds the rows and must run before the page fills them; changes to a channel
 * or the threshold go through a short timer, while clicks on the port buttons act at once. Both
 * ways end in UpdateUI followed by StartForCheckedPort. One detector serves the whole program, so
 * starting it in one panel stops it in another, and a panel reads its results only while it is the
 * owner.
 */
#include "protocol/ui/cChannelWidget.h"

#include "app/kit/VxSpinBox.h"
#include "device/core/DeviceLib.h"
#include "protocol/core/DataRateReadout.h"
#include "protocol/core/ProtocolModuleTable.h"
#include "protocol/core/cDetectDataRate.h"
#include "protocol/ui/ConnectorView.h"
#include "protocol/ui/ProtocolResources.h"
#include "protocol/ui/cThresWidget.h"

#include "ui_cChannelWidget.h"

#include <QEvent>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QTimer>

namespace {

// The one detector of the program and the panel it belongs to.
cDetectDataRate *g_detector = nullptr;
// Set and cleared together with `g_detector` and only compared with a panel's address, never
// dereferenced.
const cChannelWidget *g_detectorOwner = nullptr;

const char kRowStyle[] = "font-family: Arial;font-style: normal;font-size: 10pt;";
const char kButtonIdle[] = " border-radius: 10px;border:2px solid lightgray;";
const char kButtonReady[] = " border-radius: 10px;border:2px solid blue;";
const char kNoRateStyle[] = "QLabel { color : red; }";

// Disconnected before it is stopped, so that nothing emitted while it winds down reaches a panel.
// With no detector this does nothing.
void StopDetector()
{
    if (!g_detector)
        return;
    QObject::disconnect(g_detector, nullptr, nullptr, nullptr);
    g_detector->Stop();
    delete g_detector;
    g_detector = nullptr;
    g_detectorOwner = nullptr;
}

} // namespace

cChannelWidget::cChannelWidget(QWidget *parent) : QWidget(parent), ui(new Ui::cChannelWidget)
{
    initProtocolResources();
    ui->setupUi(this);
    // The rate controls stay hidden until SetDataRateInput; a panel without them shows only the
    // measured trace and frequency.
    ui->m_DataRateName->hide();
    ui->m_DataRateNameUnit->hide();
    ui->m_DataRateEdit->hide();
    ui->m_DataRateCombo->hide();
    ui->m_GetBitrateBtn->hide();
    m_traceScene = new QGraphicsScene(this);
    m_traceItem = m_traceScene->addPixmap(QPixmap());
    ui->m_DetectDataRateWft->setScene(m_traceScene);
    ui->m_DetectDataRateWft->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui->m_DetectDataRateWft->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui->m_DetectDataRateWft->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

// The detector goes first because its updates draw into the form, and the connector before `ui`
// because it detaches its scene from a view of the form. A detector owned by another panel keeps
// running.
cChannelWidget::~cChannelWidget()
{
    StopDataRateDetection();
    delete m_restartTimer;
    m_connector.reset();
    DeleteRows();
    delete ui;
}

cDetectDataRate *cChannelWidget::Detector() const
{
    return g_detectorOwner == this ? g_detector : nullptr;
}

int cChannelWidget::ExternalPortChannel(int portKind)
{
    switch (portKind) {
    case I2cPort:
        return 11;
    case CanPort:
        return 13;
    case Rs485Port:
    case Rs485TxPort:
        return 14;
    default:
        return 0;
    }
}

QLabel *cChannelWidget::SignalLabel(int i) const
{
    return i >= 0 && i < kMaxSignals ? m_labels[i] : nullptr;
}

VxSpinBox *cChannelWidget::ChannelSelector(int i) const
{
    return i >= 0 && i < kMaxSignals ? m_selectors[i] : nullptr;
}

// The entries are nulled so that SignalLabel and ChannelSelector report a removed row as null, and
// a second call is harmless.
void cChannelWidget::DeleteRows()
{
    for (int i = 0; i < kMaxSignals; ++i) {
        delete m_labels[i];
        m_labels[i] = nullptr;
        delete m_selectors[i];
        m_selectors[i] = nullptr;
    }
}

// May run again: the old connector and rows are dropped and rebuilt, and the unique connections
// are not doubled. A null `thresWidget` keeps the one set earlier.
void cChannelWidget::Setup(int channelCount, int signalCount, int portKind, cThresWidget *thresWidget,
                           bool external, bool besideChannels)
{
    m_besideChannels = besideChannels;
    m_connector.reset();
    if (thresWidget) {
        m_thresWidget = thresWidget;
        connect(thresWidget, &cThresWidget::sig_m_ThresSlider_valueChanged, this, &cChannelWidget::on_ThresChange,
                Qt::UniqueConnection);
    }
    QRect start;
    if (portKind == NoPortPicture) {
        ui->m_ConnectorObj->hide();
        // From here on the panel behaves as an LA-only one, but without a connector, which is why
        // later code checks `m_connector`.
        portKind = LaPortOnly;
        start = ui->m_ExtnedPort_Btn->geometry();
    } else {
        ui->m_ConnectorObj->show();
        m_connector.reset(new ConnectorView(this, ui->m_ConnectorObj, channelCount));
        m_connector->ShowConnector(portKind);
        start = portKind == LaPortOnly ? ui->m_ExtnedPort_Btn->geometry()
                                       : ui->m_LA_Port_Btn->geometry().translated(0, 6);
    }

    DeleteRows();
    m_signalCount = qBound(0, signalCount, kMaxSignals);
    // A row that is never drawn, only the origin for stacking: each row begins at the bottom of
    // the one above plus 1. QRect::bottom() is top + height - 1, so a top of 20 and a height of 17
    // put the next row at 37.
    QRect above(start.left() + 30, start.top(), start.width() - 20, start.height());
    for (int i = 0; i < m_signalCount; ++i) {
        const QRect rect(above.left(), above.bottom() + 1, above.width(), above.height());
        auto *label = new QLabel(ui->Channel_Box);
        label->setGeometry(rect);
        label->setStyleSheet(QString::fromLatin1(kRowStyle));
        label->show();
        auto *selector = new VxSpinBox(ui->Channel_Box);
        selector->setMaximum(qMax(0, channelCount - 1));
        selector->setValue(qMax(0, channelCount - 1));
        selector->setStyleSheet(QString::fromLatin1(kRowStyle));
        const int width = rect.width() * 2 / 3;
        const int x = portKind == LaPortOnly ? rect.right() - 40 : rect.right() + 20;
        selector->setGeometry(x, rect.top(), width, rect.height());
        selector->show();
        // Connected after the first setValue, so building the rows does not request restarts.
        connect(selector, QOverload<int>::of(&QSpinBox::valueChanged), this, &cChannelWidget::on_SpinValueChanged);
        m_labels[i] = label;
        m_selectors[i] = selector;
        above = rect;
    }

    m_portKind = portKind;
    if (portKind == LaPortOnly) {
        ui->m_ExtnedPort_Btn->hide();
        ui->m_LA_Port_Btn->hide();
    }
    SetPortSelection(external);

    if (m_besideChannels && m_selectors[0]) {
        const QRect first = m_selectors[0]->geometry();
        // Taken before the loop moves `m_DataRateName`, since the channel name and the frequency
        // move by the same distance.
        const int shift = first.top() - ui->m_DataRateName->geometry().top();
        for (QWidget *w : {static_cast<QWidget *>(ui->m_DataRateName), static_cast<QWidget *>(ui->m_DetectDataRateWft)}) {
            QRect r = w->geometry();
            r.setLeft(first.right() + 5);
            r.setRight(r.right() + 4);
            r.moveTop(first.top());
            w->setGeometry(r);
        }
        ui->m_ChName->move(ui->m_ChName->x(), ui->m_ChName->y() + shift);
        ui->m_Freq->move(ui->m_Freq->x(), ui->m_Freq->y() + shift);
        ui->line->hide();
    }

    connect(this, &cChannelWidget::sig_ResetDetect, this, &cChannelWidget::on_ThresChange,
            Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
    // The first measurement waits for the timer, so labels and channels the page sets right after
    // Setup are in place before anything is measured.
    on_ThresChange();
}

void cChannelWidget::SetSignalLabel(int i, const QString &text)
{
    if (QLabel *label = SignalLabel(i))
        label->setText(text);
}

void cChannelWidget::SetChannel(int i, int channel)
{
    if (VxSpinBox *selector = ChannelSelector(i))
        selector->setValue(channel);
}

int cChannelWidget::Channel(int i) const
{
    const VxSpinBox *selector = ChannelSelector(i);
    return selector ? selector->value() : 0;
}

void cChannelWidget::SetChannelEnabled(int i, bool enabled)
{
    if (VxSpinBox *selector = ChannelSelector(i))
        selector->setEnabled(enabled);
}

void cChannelWidget::SetExtPortText(const QString &text, bool thresholdOnExternalPort)
{
    ui->m_ExtnedPort_Btn->setText(text);
    m_thresholdOnExternalPort = thresholdOnExternalPort;
}

// setChecked does not emit clicked, so this alone neither updates the panel nor starts a
// measurement.
void cChannelWidget::SetPortSelection(bool external)
{
    ui->m_ExtnedPort_Btn->setChecked(external);
    ui->m_LA_Port_Btn->setChecked(!external);
}

bool cChannelWidget::IsExtPortSelected() const
{
    return !ui->m_LA_Port_Btn->isChecked();
}

bool cChannelWidget::LaPortChecked() const
{
    return ui->m_LA_Port_Btn->isChecked();
}

void cChannelWidget::SetDataRateInput(const QString &caption, bool typed, int mode)
{
    ui->m_DataRateName->setText(caption);
    ui->m_DataRateName->show();
    ui->m_DataRateNameUnit->setText(DataRateReadout::UnitText(mode, typed));
    ui->m_DataRateNameUnit->show();
    ui->m_GetBitrateBtn->show();
    m_dataRateMode = mode;
    m_typedRate = typed;
    // Which of the two inputs is hidden records the choice: AddDataRateChoice, SetDataRate and
    // DataRate go by it. isHidden() is the widget's own flag and holds even while the page is not
    // on screen.
    if (typed) {
        ui->m_DataRateEdit->show();
        ui->m_DataRateCombo->hide();
    } else {
        ui->m_DataRateCombo->setGeometry(ui->m_DataRateEdit->geometry());
        ui->m_DataRateCombo->show();
        ui->m_DataRateEdit->hide();
    }
}

void cChannelWidget::AddDataRateChoice(const QString &text)
{
    // Also passes before SetDataRateInput, as the constructor hides the edit, so choices may be
    // added early.
    if (!ui->m_DataRateEdit->isHidden())
        return;
    ui->m_DataRateCombo->addItem(text);
}

void cChannelWidget::SetDataRate(int rate)
{
    const QString text = DataRateReadout::InputText(rate, m_dataRateMode, m_typedRate);
    if (ui->m_DataRateCombo->isHidden())
        ui->m_DataRateEdit->setText(text);
    else
        ui->m_DataRateCombo->setCurrentText(text);
}

int cChannelWidget::DataRate() const
{
    const QString text =
        ui->m_DataRateCombo->isHidden() ? ui->m_DataRateEdit->text() : ui->m_DataRateCombo->currentText();
    return DataRateReadout::ParseInput(text, m_dataRateMode, m_typedRate);
}

// True only if this panel owned the running detector, so a caller can tell whether a measurement
// was ended.
bool cChannelWidget::StopDataRateDetection()
{
    if (!Detector())
        return false;
    StopDetector();
    return true;
}

void cChannelWidget::StartDataRateDetection(int channel, bool external)
{
    Q_UNUSED(external)
    // Whichever panel it belongs to, the running detector makes way, and
    // before the slot is asked anything: a call on the slot ends the life of
    // the queue block the detector's thread may be reading.
    StopDetector();
    // A page without a device (slot 10) has nothing to measure either.
    const int slot = ProtocolModuleTable::CurrentDevice();
    // The previous detector is already gone at this point, so without a device none runs at all.
    if (slot < 0 || slot >= DeviceLib::kSlotCount || DeviceLib::paIsConnectDev(slot) < 0)
        return;
    auto *detector = new cDetectDataRate(ui->m_DetectDataRateWft->viewport()->size(), 0, CaptureChannelBits);
    detector->SetThreshold(m_thresWidget ? m_thresWidget->Threshold() : 0);
    detector->SetChannel(channel);
    detector->SetEstimate(-2);
    // Owner and pointer are set before start(), so the first update passes the Detector() check.
    g_detector = detector;
    g_detectorOwner = this;
    connect(detector, &cDetectDataRate::sig_UpdateWaveformUI, this, &cChannelWidget::On_UpdateWaveformUI);
    detector->start();
    emit sig_DetectorStarted();
}

void cChannelWidget::StartForCheckedPort()
{
    if (LaPortChecked())
        StartDataRateDetection(Channel(0), false);
    else
        StartDataRateDetection(ExternalPortChannel(m_portKind), true);
}

void cChannelWidget::RestartDataRateDetection()
{
    UpdateUI();
    StartForCheckedPort();
}

void cChannelWidget::UpdateUI()
{
    const bool la = LaPortChecked();
    if (la) {
        // Redrawing the picture clears all overlays, so it has to come before the loop that places
        // them.
        if (m_connector)
            m_connector->ShowConnector(LaPortOnly);
        emit sig_LAPortSelect();
    } else {
        if (m_connector)
            m_connector->ShowConnector(m_portKind);
        emit sig_ExtPortSelect();
    }
    // Rows are usable only on the LA port; this replaces an enabled state set through
    // SetChannelEnabled.
    for (int i = 0; i < m_signalCount; ++i) {
        m_labels[i]->setEnabled(la);
        m_selectors[i]->setEnabled(la);
        if (m_connector && la)
            m_connector->PlaceOverlay(m_selectors[i]->value());
    }
    if (m_signalCount <= 1) {
        ui->m_ChName->hide();
    } else {
        ui->m_ChName->setText(QStringLiteral("%1 [%2]").arg(m_labels[0]->text(), m_selectors[0]->text()));
        ui->m_ChName->show();
    }
    QRect view = ui->m_DetectDataRateWft->geometry();
    view.setLeft(ui->m_DataRateName->isHidden() ? ui->m_DataRateName->geometry().left()
                                                : ui->m_ChName->geometry().left());
    ui->m_DetectDataRateWft->setGeometry(view);
    // With no rows on the LA port this falls back to ExternalPortChannel, which is 0 for an
    // LA-only panel.
    if (cDetectDataRate *detector = Detector())
        detector->SetChannel(la && m_selectors[0] ? m_selectors[0]->value() : ExternalPortChannel(m_portKind));
}

void cChannelWidget::on_SpinValueChanged(int)
{
    emit sig_ResetDetect();
}

void cChannelWidget::on_ThresChange()
{
    // A burst of changes restarts the measurement once, after the last one.
    delete m_restartTimer;
    m_restartTimer = new QTimer(this);
    m_restartTimer->setInterval(kRestartDelayMs);
    connect(m_restartTimer, &QTimer::timeout, this, &cChannelWidget::onTimeOut);
    m_restartTimer->start();
}

void cChannelWidget::onTimeOut()
{
    ApplyPort();
    // Deleted later because this runs inside the timer's own signal; the pointer is cleared so
    // that the next change does not delete it again.
    m_restartTimer->deleteLater();
    m_restartTimer = nullptr;
}

// The threshold can be set on the LA port, and on the external port only if the page allowed it in
// SetExtPortText.
void cChannelWidget::ApplyPort()
{
    UpdateUI();
    StartForCheckedPort();
    if (m_thresWidget)
        m_thresWidget->SetEnabled(m_thresholdOnExternalPort || LaPortChecked());
}

void cChannelWidget::on_m_LA_Port_Btn_clicked(bool)
{
    UpdateUI();
    StartForCheckedPort();
    if (m_thresWidget)
        m_thresWidget->SetEnabled(true);
}

void cChannelWidget::on_m_ExtnedPort_Btn_clicked(bool)
{
    UpdateUI();
    StartForCheckedPort();
    if (m_thresWidget)
        m_thresWidget->SetEnabled(m_thresholdOnExternalPort);
}

void cChannelWidget::On_UpdateWaveformUI()
{
    // An update still queued when its detector was stopped arrives here; with no detector of its
    // own the panel ignores it.
    cDetectDataRate *detector = Detector();
    if (!detector)
        return;
    const int rate = detector->ShownRate();
    m_traceItem->setPixmap(detector->DrawView(rate, kTraceWindow));
    const bool buttonShown = !ui->m_GetBitrateBtn->isHidden();
    ui->m_Freq->setText(DataRateReadout::FrequencyText(rate, buttonShown, m_dataRateMode));
    if (rate < 1) {
        ui->m_GetBitrateBtn->setEnabled(false);
        ui->m_GetBitrateBtn->setStyleSheet(QString::fromLatin1(kButtonIdle));
        ui->m_Freq->setStyleSheet(QString::fromLatin1(kNoRateStyle));
    } else {
        ui->m_Freq->setStyleSheet(QString());
        ui->m_GetBitrateBtn->setEnabled(true);
        ui->m_GetBitrateBtn->setStyleSheet(QString::fromLatin1(kButtonReady));
    }
}

// Takes the estimate, not the shown rate, and leaves the input alone while there is no positive
// one.
void cChannelWidget::on_m_GetBitrateBtn_clicked()
{
    const cDetectDataRate *detector = Detector();
    if (detector && detector->Estimate() > 0)
        SetDataRate(detector->Estimate());
}

void cChannelWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        // The page's own texts survive the form's retranslation.
        const QString port = ui->m_ExtnedPort_Btn->text();
        const QString caption = ui->m_DataRateName->text();
        const QString unit = ui->m_DataRateNameUnit->text();
        const QString freq = ui->m_Freq->text();
        const QString channel = ui->m_ChName->text();
        // Sets the form's texts back to translated defaults, so the texts set at run time are
        // saved before and restored after. The signal labels are not part of the form and stay as
        // they are.
        ui->retranslateUi(this);
        ui->m_ExtnedPort_Btn->setText(port);
        ui->m_DataRateName->setText(caption);
        ui->m_DataRateNameUnit->setText(unit);
        ui->m_Freq->setText(freq);
        ui->m_ChName->setText(channel);
    }
    QWidget::changeEvent(event);
}
