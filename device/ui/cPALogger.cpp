/*
 * Shows the progress of a logger run and lets the user stop it. A run signal from m_state starts a
 * one-second timer through On_Run, and each tick makes UpdateUI read the state again and rewrite
 * the labels. The Stop button and the state's stop signal both end in On_Run(false), which acts
 * only while the window is visible.
 */
#include "device/ui/cPALogger.h"

#include "app/core/FormatHelpers.h"
#include "device/ui/DeviceResources.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QStorageInfo>

namespace {
// The order is that of the grid rows, so entry i labels the value placed in row i. The count must
// match m_captions and the loops to 6. The macro only marks the texts; tr() translates them in
// Retranslate, and its context has to be this class's name.
const char *const kCaptions[] = {
    QT_TRANSLATE_NOOP("cPALogger", "Elapsed time:"),  QT_TRANSLATE_NOOP("cPALogger", "File size:"),
    QT_TRANSLATE_NOOP("cPALogger", "File name:"),     QT_TRANSLATE_NOOP("cPALogger", "Transfer rate:"),
    QT_TRANSLATE_NOOP("cPALogger", "Disk space usage:"), QT_TRANSLATE_NOOP("cPALogger", "Protocol:"),
};
// Sizes are divided by this as integers: a disk of 500,000,000,000 bytes shows as 465.
constexpr qint64 kGiB = 1ll << 30;
} // namespace

cPALogger::cPALogger(QWidget *parent) : QDialog(parent)
{
    initDeviceResources();
    setObjectName(QStringLiteral("cPALogger"));
    auto *grid = new QGridLayout(this);
    for (int i = 0; i < 6; ++i) {
        m_captions[i] = new QLabel(this);
        grid->addWidget(m_captions[i], i, 0);
    }
    const auto value = [this](const char *name) {
        auto *label = new QLabel(QStringLiteral("---"), this);
        label->setObjectName(QLatin1String(name));
        return label;
    };
    m_elapsed = value("m_lbElapsed");
    m_fileSize = value("m_lbFileSize");
    m_rate = value("m_lbRate");
    m_protocol = value("m_lbProtocol");
    m_protocol->setFrameShape(QFrame::StyledPanel);
    m_fileName = new QLineEdit(this);
    m_fileName->setObjectName(QStringLiteral("m_edFileName"));
    m_fileName->setReadOnly(true);
    m_disk = new QProgressBar(this);
    m_disk->setObjectName(QStringLiteral("m_pbDisk"));
    m_disk->setTextVisible(false);
    m_diskText = new QLabel(this);
    m_diskText->setObjectName(QStringLiteral("m_lbDisk"));
    auto *disk = new QHBoxLayout;
    disk->addWidget(m_disk, 1);
    disk->addWidget(m_diskText);
    grid->addWidget(m_elapsed, 0, 1);
    grid->addWidget(m_fileSize, 1, 1);
    grid->addWidget(m_fileName, 2, 1);
    grid->addWidget(m_rate, 3, 1);
    grid->addLayout(disk, 4, 1);
    grid->addWidget(m_protocol, 5, 1);
    m_btnStop = new QPushButton(QIcon(QStringLiteral(":/icon/res/PA_BTN_STOP.png")), QString(), this);
    m_btnStop->setObjectName(QStringLiteral("m_btnStop"));
    grid->addWidget(m_btnStop, 6, 1, Qt::AlignRight);
    grid->setColumnMinimumWidth(1, 320);
    Retranslate();

    connect(&m_timer, &QTimer::timeout, this, &cPALogger::UpdateUI);
    // The engine announces a run from its thread: the window follows on its own.
    connect(&m_state, &PALoggerState::sig_Run, this, &cPALogger::On_Run);
    // Connected after On_Run and so called after it: whoever listens to the forwarded signal finds
    // the window already switched.
    connect(&m_state, &PALoggerState::sig_Run, this, &cPALogger::sig_Run);
    QMetaObject::connectSlotsByName(this);
}

void cPALogger::Retranslate()
{
    setWindowTitle(tr("Protocol Logger"));
    for (int i = 0; i < 6; ++i)
        m_captions[i]->setText(tr(kCaptions[i]));
    m_btnStop->setText(tr("Stop"));
}

void cPALogger::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
    QDialog::changeEvent(event);
}

void cPALogger::On_Run(bool run)
{
    if (run) {
        m_timer.start(1000);
        m_btnStop->setEnabled(true);
        m_elapsed->setText(QStringLiteral("---"));
        m_fileSize->setText(QStringLiteral("---"));
        m_rate->setText(QStringLiteral("---"));
        m_disk->setRange(0, 100);
        m_diskText->setText(QStringLiteral("--"));
        // Read once for each run; UpdateUI does not refresh it.
        m_protocol->setText(m_state.ProtocolName());
        show();
        return;
    }
    // After Stop has closed the window, a later sig_Run(false) returns here, so sig_LoggerStop is
    // not sent twice for one run.
    if (!isVisible())
        return;
    m_state.StampStop();
    // A timer left running would bring the window back, because UpdateUI ends with show().
    m_timer.stop();
    close();
    emit sig_LoggerStop();
}

void cPALogger::on_m_btnStop_clicked()
{
    // Stays disabled until the next On_Run(true).
    m_btnStop->setEnabled(false);
    On_Run(false);
}

void cPALogger::UpdateUI()
{
    const QDateTime start = m_state.StartDateTime();
    // Without a valid start the elapsed time is 0, which also skips the rate and disk part below.
    const qint64 elapsed = start.isValid() ? start.msecsTo(QDateTime::currentDateTime()) : 0;
    m_elapsed->setText(FormatElapsedTime(elapsed));
    const QString base = m_state.BasePath();
    m_fileName->setText(base + QStringLiteral(".LOG"));
    const quint64 bytes = m_state.ByteCount();
    // Until the first bytes arrive, size and rate keep their dashes.
    if (bytes == 0)
        return;
    const QLocale english(QLocale::English);
    m_fileSize->setText(tr("%1 K Bytes").arg(english.toString(bytes / 1024)));
    // The rate waits for a full second; the state is given the time in milliseconds.
    if (elapsed / 1000 >= 1) {
        const qint32 rate = m_state.UpdateTransferRate(elapsed);
        m_rate->setText(tr("%1 KB/S").arg(english.toString(rate)));
        const QStorageInfo volume(base + QStringLiteral(".tmp"));
        const qint64 total = volume.isValid() ? volume.bytesTotal() / kGiB : 0;
        const qint64 free = volume.isValid() ? volume.bytesFree() / kGiB : 0;
        const qint64 available = volume.isValid() ? volume.bytesAvailable() / kGiB : 0;
        if (total != 0) {
            // With 465 in total and 120 available this gives 345 * 100 / 465 = 74. The bar counts
            // the space available to this user, the text all free space, so the two can differ. An
            // unresolved volume or one below 1 GiB has a total of 0 and never gets to this
            // division.
            m_disk->setValue(int((total - available) * 100 / total));
            m_diskText->setText(tr("%1 GB free of %2 GB").arg(free).arg(total));
        } else {
            m_diskText->clear();
        }
    } else {
        m_rate->setText(QStringLiteral("---"));
    }
    show();
}
