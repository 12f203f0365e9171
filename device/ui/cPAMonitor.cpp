/*
 * Shows a monitor run while it lasts: phase, elapsed time, memory fill and activity. On_Run reacts
 * to the state's run signal and starts or stops a timer of 500 ms, whose ticks let UpdateUI copy
 * the state's current values into the widgets. Stop takes the same way out as the state's own stop
 * signal. Listeners hear of the end through sig_MonitorStop, which has two sources, this window
 * and the state.
 */
#include "device/ui/cPAMonitor.h"

#include "app/core/FormatHelpers.h"
#include "device/ui/DeviceResources.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

cPAMonitor::cPAMonitor(QWidget *parent) : QDialog(parent)
{
    initDeviceResources();
    setObjectName(QStringLiteral("cPAMonitor"));
    auto *grid = new QGridLayout(this);
    m_memoryCaption = new QLabel(this);
    m_elapsedCaption = new QLabel(this);
    m_protocolCaption = new QLabel(this);
    m_memory = new QProgressBar(this);
    m_memory->setObjectName(QStringLiteral("m_pbMemory"));
    m_memory->setRange(0, 100);
    m_memory->setValue(0);
    m_elapsed = new QLabel(QStringLiteral("---"), this);
    m_elapsed->setObjectName(QStringLiteral("m_lbElapsed"));
    m_protocol = new QLabel(QStringLiteral("---"), this);
    m_protocol->setObjectName(QStringLiteral("m_lbProtocol"));
    m_protocol->setFrameShape(QFrame::StyledPanel);
    m_stateLabel = new QLabel(this);
    m_stateLabel->setObjectName(QStringLiteral("m_lbState"));
    m_activity = new QProgressBar(this);
    m_activity->setObjectName(QStringLiteral("m_pbActivity"));
    m_activity->setRange(0, 100);
    m_activity->setTextVisible(false);
    m_activity->setStyleSheet(QStringLiteral("QProgressBar::chunk {background-color: #2F8cE5;}"));
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    m_repeatCaption = new QLabel(this);
    m_repeat = new QLabel(QStringLiteral("---"), this);
    // The repeat row is created, translated and placed in the grid, but hidden widgets take up no
    // room in the layout.
    m_repeatCaption->hide();
    m_repeat->hide();
    m_btnStop = new QPushButton(QIcon(QStringLiteral(":/icon/res/PA_BTN_STOP.png")), QString(), this);
    m_btnStop->setObjectName(QStringLiteral("m_btnStop"));
    grid->addWidget(m_memoryCaption, 0, 0);
    grid->addWidget(m_memory, 0, 1);
    grid->addWidget(m_activity, 1, 1);
    grid->addWidget(m_elapsedCaption, 2, 0);
    grid->addWidget(m_elapsed, 2, 1);
    grid->addWidget(m_protocolCaption, 3, 0);
    grid->addWidget(m_protocol, 3, 1);
    grid->addWidget(line, 4, 0, 1, 2);
    grid->addWidget(m_repeatCaption, 5, 0);
    grid->addWidget(m_repeat, 5, 1);
    grid->addWidget(m_stateLabel, 6, 0);
    grid->addWidget(m_btnStop, 6, 1, Qt::AlignRight);
    grid->setColumnMinimumWidth(1, 280);
    Retranslate();

    connect(&m_timer, &QTimer::timeout, this, &cPAMonitor::UpdateUI);
    connect(&m_state, &PAMonitorState::sig_Run, this, &cPAMonitor::On_Run);
    connect(&m_state, &PAMonitorState::sig_Run, this, &cPAMonitor::sig_Run);
    // Passed on without touching the window: this signal alone neither closes it nor stops the
    // timer.
    connect(&m_state, &PAMonitorState::sig_MonitorStop, this, &cPAMonitor::sig_MonitorStop);
    QMetaObject::connectSlotsByName(this);
}

void cPAMonitor::Retranslate()
{
    setWindowTitle(tr("Protocol Monitor"));
    m_memoryCaption->setText(tr("Device Memory:"));
    m_elapsedCaption->setText(tr("Elapsed time:"));
    m_protocolCaption->setText(tr("Protocol:"));
    m_repeatCaption->setText(tr("Repetitive Times:"));
    m_btnStop->setText(tr("Stop"));
    // The phase text is fetched again for the present state, so a language change shows at once
    // instead of at the next tick.
    m_stateLabel->setText(PAMonitorState::StateText(m_state.State()));
}

void cPAMonitor::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
    QDialog::changeEvent(event);
}

void cPAMonitor::On_Run(bool run)
{
    if (run) {
        // The interval belongs with HalfSecondTick, which UpdateUI calls once per tick; change one
        // and the other no longer fits.
        m_timer.start(500);
        // Stop disabled the button at the end of the last run.
        m_btnStop->setEnabled(true);
        m_elapsed->setText(QStringLiteral("---"));
        m_memory->setRange(0, 100);
        m_memory->setValue(0);
        m_protocol->setText(m_state.ProtocolName());
        m_stateLabel->setText(PAMonitorState::StateText(m_state.State()));
        show();
        return;
    }
    // Stop closes the window before a sig_Run(false) may follow; the second call ends here and
    // sends no further sig_MonitorStop.
    if (!isVisible())
        return;
    m_timer.stop();
    // close() returns false when the window refuses to close, and then no stop is announced.
    if (close())
        emit sig_MonitorStop();
}

void cPAMonitor::on_m_btnStop_clicked()
{
    m_btnStop->setEnabled(false);
    On_Run(false);
}

void cPAMonitor::UpdateUI()
{
    const QDateTime start = m_state.StartDateTime();
    // msecsTo gives 0 for an invalid start, so a run without a start time yet shows no elapsed
    // time.
    m_elapsed->setText(FormatElapsedTime(start.msecsTo(QDateTime::currentDateTime())));
    m_stateLabel->setText(PAMonitorState::StateText(m_state.State()));
    // QProgressBar ignores a value outside its range, so a fill of 103 would leave the old bar
    // standing; bounded to 100, it shows as full.
    m_memory->setValue(qBound(0, m_state.MemoryFillPercent(), 100));
    m_activity->setValue(m_state.TakeActivity());
    // Comes last, after this tick's values have been shown. UpdateUI is a public slot, and a call
    // from elsewhere would count as an additional half second.
    m_state.HalfSecondTick();
}
