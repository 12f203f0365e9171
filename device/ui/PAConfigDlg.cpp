/*
 * Lets the user pick one of three operation modes and edit the settings page that belongs to it.
 * All pages are created up front over the same parameter block and stacked in one grid cell, with
 * one visible at a time. A click on a mode switches the page but leaves the stored mode alone. OK
 * stores the mode and then has every page store its widgets.
 */
#include "device/ui/PAConfigDlg.h"

#include "device/pa/PARunModeSettings.h"
#include "device/ui/DeviceResources.h"
#include "device/ui/cPACfgLog.h"
#include "device/ui/cPACfgMT.h"
#include "device/ui/cPACfgRT.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace Mode = PARunModeSettings;

namespace {
// The position in both arrays is the mode number stored in the block. The names must also match
// the on_<name>_clicked slots, which are connected by name.
const char *const kModeNames[] = {"m_OP_Realtime", "m_OP_Logger", "m_OP_Monitor"};
const char *const kPictures[] = {":/image/res/KDN/Run-time analysis.png", ":/image/res/KDN/Logger.png",
                                 ":/image/res/KDN/Monitor.png"};
} // namespace

PAConfigDlg::PAConfigDlg(quint8 *block, qint32 memoryBudgetKiB, QWidget *parent)
    : QDialog(parent), m_block(block)
{
    // The pictures and icons below are loaded from resource paths, so the resources have to be
    // registered first.
    initDeviceResources();
    setObjectName(QStringLiteral("PAConfigDlg"));
    m_gbWorkMode = new QGroupBox(this);
    m_gbWorkMode->setObjectName(QStringLiteral("m_gbWorkMode"));
    auto *modes = new QGridLayout(m_gbWorkMode);
    for (int i = 0; i < 3; ++i) {
        m_modes[i] = new QRadioButton(m_gbWorkMode);
        m_modes[i]->setObjectName(QLatin1String(kModeNames[i]));
        m_pictures[i] = new QLabel(m_gbWorkMode);
        m_pictures[i]->setObjectName(QLatin1String(kModeNames[i]) + QStringLiteral("_Img"));
        m_pictures[i]->setPixmap(QPixmap(QLatin1String(kPictures[i])));
        // Each mode takes two rows, picture above button: mode 2 uses rows 4 and 5. Row 6 stays
        // empty and absorbs the spare height.
        modes->addWidget(m_pictures[i], 2 * i, 0);
        modes->addWidget(m_modes[i], 2 * i + 1, 0);
    }
    modes->setRowStretch(6, 1);
    auto *pagesBox = new QWidget(this);
    m_area = new QGridLayout(pagesBox);
    m_area->setContentsMargins(0, 0, 0, 0);
    auto *body = new QHBoxLayout;
    body->addWidget(m_gbWorkMode);
    body->addWidget(pagesBox, 1);
    m_bnDefault = new QPushButton(QIcon(QStringLiteral(":/icon/res/RVO_BTN_DEFAULT.png")), QString(), this);
    m_bnDefault->setObjectName(QStringLiteral("bnDefault"));
    m_bnOK = new QPushButton(QIcon(QStringLiteral(":/icon/res/RVO_BTN_OK.png")), QString(), this);
    m_bnOK->setObjectName(QStringLiteral("bnOK"));
    m_bnCancel = new QPushButton(QIcon(QStringLiteral(":/icon/res/RVO_BTN_CANCEL.png")), QString(), this);
    m_bnCancel->setObjectName(QStringLiteral("bnCancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_bnDefault);
    buttons->addStretch(1);
    buttons->addWidget(m_bnOK);
    buttons->addWidget(m_bnCancel);
    auto *top = new QVBoxLayout(this);
    top->addLayout(body, 1);
    top->addLayout(buttons);

    // Written every time the dialog opens, whatever the user does.
    Mode::SetInt(m_block, Mode::MemoryBudgetKiB, memoryBudgetKiB);
    // The pages are built after the memory budget is in the block, so their constructors can
    // already find it there.
    m_pages[0] = new cPACfgRT(m_block, pagesBox);
    m_pages[1] = new cPACfgLog(m_block, pagesBox);
    m_pages[2] = new cPACfgMT(m_block, pagesBox);
    for (int i = 0; i < 3; ++i) {
        m_modes[i]->setChecked(false);
        m_area->addWidget(m_pages[i], 0, 0);
        m_pages[i]->hide();
    }
    // Used directly as an index into the three buttons and pages, so it has to be 0, 1 or 2.
    const int mode = Mode::Mode(m_block);
    m_modes[mode]->setChecked(true);
    // Checking the button in code emits no clicked, so the matching page is shown by hand.
    m_pages[mode]->show();
    Retranslate();
    QMetaObject::connectSlotsByName(this);
}

// The pages are also children of the widget that holds the grid. Deleting them here is no double
// delete, because a destroyed QObject removes itself from its parent first.
PAConfigDlg::~PAConfigDlg()
{
    for (cPACfgCommon *page : m_pages)
        delete page;
}

// Returns null for a mode outside 0 to 2. The dialog keeps ownership of the page.
cPACfgCommon *PAConfigDlg::Page(int mode) const
{
    return mode >= 0 && mode < 3 ? m_pages[mode] : nullptr;
}

void PAConfigDlg::Retranslate()
{
    setWindowTitle(tr("Configuration Settings"));
    m_gbWorkMode->setTitle(tr("Operation mode"));
    m_modes[0]->setText(tr("Protocol analyzer"));
    m_modes[1]->setText(tr("Protocol logger"));
    m_modes[2]->setText(tr("Protocol monitor"));
    m_bnDefault->setText(tr("Default"));
    m_bnOK->setText(tr("OK"));
    m_bnCancel->setText(tr("Cancel"));
}

// Renews the dialog's own texts on a language change, then hands the event on to the base class as
// usual.
void PAConfigDlg::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
    QDialog::changeEvent(event);
}

void PAConfigDlg::SetDeviceMemoryText(const char *text)
{
    for (cPACfgCommon *page : m_pages)
        page->SetDeviceMemoryText(text);
}

// Hides every page before showing the chosen one, since they share a grid cell. Unlike Page, it
// does not check the mode.
void PAConfigDlg::ShowPage(int mode)
{
    for (cPACfgCommon *page : m_pages)
        page->hide();
    m_pages[mode]->show();
}

void PAConfigDlg::on_m_OP_Realtime_clicked(bool)
{
    ShowPage(0);
}

void PAConfigDlg::on_m_OP_Logger_clicked(bool)
{
    ShowPage(1);
}

void PAConfigDlg::on_m_OP_Monitor_clicked(bool)
{
    ShowPage(2);
}

void PAConfigDlg::on_bnOK_clicked()
{
    for (int mode = 0; mode < 3; ++mode) {
        // The buttons share a parent and exclude each other, so at most one mode is written; with
        // none checked, the stored mode stays.
        if (m_modes[mode]->isChecked())
            Mode::SetInt(m_block, Mode::OperationMode, mode);
    }
    // Every page stores its widgets, whichever mode is chosen.
    for (cPACfgCommon *page : m_pages)
        page->SettingOK();
    accept();
}

// Resets all three pages, including the hidden ones. The chosen mode button stays as it is and the
// dialog remains open.
void PAConfigDlg::on_bnDefault_clicked()
{
    for (cPACfgCommon *page : m_pages)
        page->SettingDefault();
}

// Leaves the stored operation mode alone and stores no page. The memory budget written by the
// constructor stays in the block.
void PAConfigDlg::on_bnCancel_clicked()
{
    reject();
}
