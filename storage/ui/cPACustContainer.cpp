/*
 * Shows one channel page at a time in a dialog and collects the pages' records in m_block. A
 * choice handler closes the old page, which saves it, then builds the new page from its own record
 * in the block and notes its number. Saving takes two steps: okClick makes the page store its
 * fields, then TakePageRecord copies the page's record out. The OK button does the same for the
 * page still open, so m_block is complete once the dialog is accepted.
 */
#include "storage/ui/cPACustContainer.h"

#include "storage/core/ProbeSetupRules.h"
#include "storage/ui/cPACustPages.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ContainerParts {
// The probe kind that gets the SD page and caption; every other kind is handled as eMMC.
constexpr int kSdProbeKind = 4;
} // namespace ContainerParts

using namespace ContainerParts;

cPACustContainer::cPACustContainer(const CustomProbeContainer &block, bool readOnly, int probeKind,
                                   QWidget *parent)
    : QDialog(parent), m_block(block), m_readOnly(readOnly), m_probeKind(probeKind)
{
    setObjectName(QStringLiteral("cPACustContainer"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFont(QFont(QStringLiteral("Arial"), 10));
    resize(788, 658);

    auto *layout = new QVBoxLayout(this);
    auto *choices = new QHBoxLayout;
    const auto radio = [this, choices](const char *name) {
        auto *r = new QRadioButton(this);
        r->setObjectName(QLatin1String(name));
        choices->addWidget(r);
        return r;
    };
    m_Sel_eMMC = radio("m_Sel_eMMC");
    m_Sel_LA_A = radio("m_Sel_LA_A");
    m_Sel_LA_B = radio("m_Sel_LA_B");
    choices->addStretch(1);
    layout->addLayout(choices);
    m_gridLayout = new QGridLayout;
    m_gridLayout->setObjectName(QStringLiteral("gridLayout"));
    m_gridLayout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(m_gridLayout, 1);
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);
    auto *buttons = new QHBoxLayout;
    const auto button = [this, buttons](const char *name, const char *icon) {
        auto *b = new QPushButton(this);
        b->setObjectName(QLatin1String(name));
        b->setIcon(QIcon(QLatin1String(icon)));
        // Keeps Enter, pressed while editing a page, from triggering one of these buttons.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    m_defaultButton = button("defaultButton", ":/icon/res/RVO_BTN_DEFAULT.png");
    buttons->addStretch(1);
    m_okButton = button("okButton", ":/icon/res/RVO_BTN_OK.png");
    m_cancelButton = button("cancelButton", ":/icon/res/RVO_BTN_CANCEL.png");
    layout->addLayout(buttons);
    // Must follow the creation of all buttons, since it sets the text of each without a null
    // check.
    Retranslate();

    // clicked, unlike toggled, is not emitted by setChecked(), so the handlers can check their own
    // button without being called again.
    connect(m_Sel_eMMC, &QRadioButton::clicked, this, &cPACustContainer::on_m_Sel_eMMC_clicked);
    connect(m_Sel_LA_A, &QRadioButton::clicked, this, &cPACustContainer::on_m_Sel_LA_A_clicked);
    connect(m_Sel_LA_B, &QRadioButton::clicked, this, &cPACustContainer::on_m_Sel_LA_B_clicked);
    connect(m_okButton, &QPushButton::clicked, this, &cPACustContainer::on_okButton_clicked);
    connect(m_cancelButton, &QPushButton::clicked, this, &cPACustContainer::on_cancelButton_clicked);
    connect(m_defaultButton, &QPushButton::clicked, this, &cPACustContainer::on_defaultButton_clicked);

    // Leaves just the probe choice and OK, so a read-only dialog offers no way to an LA page.
    if (readOnly) {
        m_cancelButton->hide();
        m_defaultButton->hide();
        m_Sel_LA_A->hide();
        m_Sel_LA_B->hide();
    }
    const int start = ContainerStartPage(m_block.iPage, readOnly, probeKind);
    if (readOnly)
        m_block.iPage = start;
    OpenPage(start);
}

cPACustContainer::~cPACustContainer()
{
    // The shown page goes unsaved.
    delete m_page;
}

void cPACustContainer::Retranslate()
{
    setWindowTitle(tr("Custom Channel Settings"));
    m_Sel_eMMC->setText(m_probeKind == kSdProbeKind ? tr("SD3 Probe - Slot B") : tr("eMMC Probe - Slot B"));
    m_Sel_LA_A->setText(tr("LA Probe - Slot A"));
    m_Sel_LA_B->setText(tr("LA Probe - Slot B"));
    m_defaultButton->setText(tr("Default"));
    m_okButton->setText(tr("OK"));
    m_cancelButton->setText(tr("Cancel"));
}

void cPACustContainer::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
    QDialog::changeEvent(event);
}

void cPACustContainer::OpenPage(int page)
{
    // Opened as if another page were selected; a stored value outside 0-3
    // opens none and stays in the block.
    const qint32 stored = m_block.iPage;
    // Matches no page, so no handler takes its early return. With a stored 3 left in place,
    // on_m_Sel_NAND_clicked would return before doing anything.
    m_block.iPage = -1;
    switch (page) {
    case CustomProbeContainer::ProbePage:
        on_m_Sel_eMMC_clicked();
        break;
    case CustomProbeContainer::LaSlotAPage:
        on_m_Sel_LA_A_clicked();
        break;
    case CustomProbeContainer::LaSlotBPage:
        on_m_Sel_LA_B_clicked();
        break;
    case kNoContainerPage:
        on_m_Sel_NAND_clicked();
        break;
    default:
        // With 7 as both page and stored value, for example, no page opens, no button is checked
        // and iPage is 7 again.
        m_block.iPage = stored;
        break;
    }
}

void cPACustContainer::on_m_Sel_eMMC_clicked()
{
    // Clicking the checked button emits clicked again; without this test the page would be closed
    // and rebuilt. m_page is tested too because the number alone does not prove that a page is
    // open.
    if (m_block.iPage == CustomProbeContainer::ProbePage && m_page) {
        m_Sel_eMMC->setChecked(true);
        return;
    }
    // Comes first because it saves under the old m_pageNumber, which is overwritten below.
    ClosePage();
    if (m_probeKind == kSdProbeKind)
        ShowPage(new cPACustSD(m_block.probe));
    else
        ShowPage(new cPACustMMC(m_block.probe, m_readOnly));
    m_pageNumber = m_block.iPage = CustomProbeContainer::ProbePage;
    m_Sel_eMMC->setChecked(true);
}

void cPACustContainer::on_m_Sel_LA_A_clicked()
{
    if (m_block.iPage == CustomProbeContainer::LaSlotAPage && m_page) {
        m_Sel_LA_A->setChecked(true);
        return;
    }
    ClosePage();
    // The flag is true for slot A and false for slot B; each slot has its own record, so switching
    // between them does not mix their settings.
    ShowPage(new cPACustLA(m_block.laSlotA, true, m_probeKind, m_readOnly));
    m_pageNumber = m_block.iPage = CustomProbeContainer::LaSlotAPage;
    m_Sel_LA_A->setChecked(true);
}

void cPACustContainer::on_m_Sel_LA_B_clicked()
{
    if (m_block.iPage == CustomProbeContainer::LaSlotBPage && m_page) {
        m_Sel_LA_B->setChecked(true);
        return;
    }
    ClosePage();
    ShowPage(new cPACustLA(m_block.laSlotB, false, m_probeKind, m_readOnly));
    m_pageNumber = m_block.iPage = CustomProbeContainer::LaSlotBPage;
    m_Sel_LA_B->setChecked(true);
}

void cPACustContainer::on_m_Sel_NAND_clicked()
{
    if (m_block.iPage == kNoContainerPage)
        return;
    // The page left is still saved here, although no other page replaces it.
    ClosePage();
    m_block.iPage = kNoContainerPage;
    // With no page shown no choice is checked.
    for (QRadioButton *r : {m_Sel_eMMC, m_Sel_LA_A, m_Sel_LA_B}) {
        // An exclusive button that is checked cannot be unchecked by setChecked(false), so
        // exclusivity is lifted for the change and then restored.
        r->setAutoExclusive(false);
        r->setChecked(false);
        r->setAutoExclusive(true);
    }
}

// Takes a page without a parent; adding it to the layout makes it a child of the dialog.
void cPACustContainer::ShowPage(QWidget *page)
{
    m_page = page;
    m_gridLayout->addWidget(page, 0, 0);
    page->show();
    // The page classes share only QWidget here, so the slots are found by name at run time and a
    // renamed slot fails without a compile error. The direct connection makes SettingOK finish
    // before emit returns, which the record copy right after it relies on.
    connect(this, SIGNAL(okClick()), page, SLOT(SettingOK()), Qt::DirectConnection);
    connect(this, SIGNAL(defaultClick()), page, SLOT(SettingDefault()), Qt::DirectConnection);
}

void cPACustContainer::ClosePage()
{
    if (!m_page)
        return;
    m_page->hide();
    m_gridLayout->removeWidget(m_page);
    // Needs the page alive, still connected and its number unchanged, so it precedes the
    // disconnects, the delete and the reset to -1.
    SaveCurrentPage();
    // The null receiver drops every connection to the signal, including one made from outside this
    // class.
    disconnect(this, SIGNAL(okClick()), nullptr, nullptr);
    disconnect(this, SIGNAL(cancelClick()), nullptr, nullptr);
    disconnect(this, SIGNAL(defaultClick()), nullptr, nullptr);
    delete m_page;
    m_page = nullptr;
    m_pageNumber = -1;
}

void cPACustContainer::SaveCurrentPage()
{
    emit okClick();
    TakePageRecord(m_pageNumber);
}

// Reads the record by the page's real class; if class and number do not fit, or the number is -1,
// the block stays as it was.
void cPACustContainer::TakePageRecord(int page)
{
    if (!m_page)
        return;
    switch (page) {
    case CustomProbeContainer::ProbePage:
        if (auto *mmc = qobject_cast<cPACustMMC *>(m_page))
            m_block.probe = mmc->GetRecord();
        else if (auto *sd = qobject_cast<cPACustSD *>(m_page))
            m_block.probe = sd->GetRecord();
        break;
    case CustomProbeContainer::LaSlotAPage:
        if (auto *la = qobject_cast<cPACustLA *>(m_page))
            m_block.laSlotA = la->GetRecord();
        break;
    case CustomProbeContainer::LaSlotBPage:
        if (auto *la = qobject_cast<cPACustLA *>(m_page))
            m_block.laSlotB = la->GetRecord();
        break;
    default:
        break;
    }
}

void cPACustContainer::on_okButton_clicked()
{
    // Has the page store its fields before its record is read below.
    emit okClick();
    // A read-only page stored nothing, so its record is the block's own.
    if (m_Sel_eMMC->isChecked() && m_page) {
        TakePageRecord(CustomProbeContainer::ProbePage);
        m_block.iPage = CustomProbeContainer::ProbePage;
    } else if (m_Sel_LA_A->isChecked() && m_page) {
        TakePageRecord(CustomProbeContainer::LaSlotAPage);
        m_block.iPage = CustomProbeContainer::LaSlotAPage;
    } else if (m_Sel_LA_B->isChecked() && m_page) {
        TakePageRecord(CustomProbeContainer::LaSlotBPage);
        m_block.iPage = CustomProbeContainer::LaSlotBPage;
    }
    // With no page open no branch above runs, so a stored 3 is accepted unchanged.
    accept();
}

void cPACustContainer::on_cancelButton_clicked()
{
    emit cancelClick();
    // Closes as a rejection. Pages left earlier are already saved in m_block, so Data() is meant
    // to be used only after acceptance.
    close();
}

// Copies nothing into m_block itself; the page's record is taken at the next page change or OK.
void cPACustContainer::on_defaultButton_clicked()
{
    // The shown page's defaults: the eMMC probe's pin order; the SD and LA
    // pages have none.
    emit defaultClick();
}
