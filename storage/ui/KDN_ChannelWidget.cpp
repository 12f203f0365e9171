/*
 * Builds the channel form of a storage settings page and keeps the wiring behind it: that of the
 * primary probe and that of an optional second decode or I/O group. The protocol kind given to
 * SetProtocol decides which record a caption, threshold, picture or editor refers to, and the
 * pictures exist only after that call. Changes of the primary probe or the rate pass through
 * UpdatePrimaryCaption, those of the second group through SelectSecondary. The channel budget is
 * recomputed along the way and can itself move the second selection. The editors work on copies,
 * which are stored only when the user accepts.
 */
#include "storage/ui/KDN_ChannelWidget.h"

#include "protocol/ui/cCommonSetDlg.h"
#include "storage/core/ProbeSetupRules.h"
#include "storage/ui/StorageResources.h"
#include "storage/ui/cCustChSettings.h"
#include "storage/ui/cCustNAND.h"
#include "storage/ui/cDetectProbe.h"
#include "storage/ui/cPACustContainer.h"
#include "storage/ui/cSetQGraphImg.h"

#include <QComboBox>
#include <QGraphicsView>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <cstring>

// The index is shared with kRateTexts and the entries of the rate box, so all of them have to keep
// the same order.
const quint64 KDN_ChannelWidget::kRateTable[kRates] = {2000000000ull, 1000000000ull, 500000000ull,
                                                       250000000ull};

// File-local names kept out of the unity batch's anonymous namespace.
namespace ChannelWidgetParts {
// The rate texts keep their inner blanks.
const char *const kRateTexts[KDN_ChannelWidget::kRates] = {"2    GHz", "1    GHz", "500 MHz", "250 MHz"};
// By protocol kind.
const char *const kProbeNames[] = {QT_TRANSLATE_NOOP("KDN_ChannelWidget", "LA Probe"),
                                   QT_TRANSLATE_NOOP("KDN_ChannelWidget", "eMMC Probe"),
                                   QT_TRANSLATE_NOOP("KDN_ChannelWidget", "NAND Probe"),
                                   QT_TRANSLATE_NOOP("KDN_ChannelWidget", "SD 4 Probe"),
                                   QT_TRANSLATE_NOOP("KDN_ChannelWidget", "SD 3 Probe")};
constexpr int kProbeNameCount = int(sizeof kProbeNames / sizeof kProbeNames[0]);
constexpr int kEmmcProbe = 1;
constexpr int kSdProbe = 4;
constexpr int kNandDialogWidth = 580;
// One runner serves all widgets of the process; the local static is created at its first use.
KDN_ChannelWidget::DialogRunner &Runner()
{
    static KDN_ChannelWidget::DialogRunner runner;
    return runner;
}
int RunDialog(QDialog *dialog)
{
    // With no runner set, the dialog runs its own modal loop. A runner has to return a dialog
    // code, since callers compare the result with QDialog::Accepted.
    const KDN_ChannelWidget::DialogRunner &runner = Runner();
    return runner ? runner(dialog) : dialog->exec();
}
// A bus without custom wiring gives the primary group the room of the
// custom radio button and its button.
constexpr int kCustomRowsHeight = 55;
constexpr int kDerivedLines = 9; // CMD, DAT0-DAT7
// The derived copies fill the map entries 11 to 19, in the order of the nine source lines.
constexpr int kDerivedFirst = 11;
constexpr quint16 kProbeLineOffset = 8;
// By picture index: LA, eMMC, NAND, SD 4 and SD 3.0 probes.
const QStringList &ProbePictures()
{
    // SetProtocol uses the protocol kind itself as the first picture index, so the order here has
    // to follow the kinds.
    static const QStringList pictures = {QStringLiteral(":/image/res/KDN/KDN_Probe_LA.png"),
                                         QStringLiteral(":/image/res/KDN/KDN_Probe_eMMC.png"),
                                         QStringLiteral(":/image/res/KDN/KDN_Probe_NAND.png"),
                                         QStringLiteral(":/image/res/KDN/KDN_Probe_SD.png"),
                                         QStringLiteral(":/image/res/KDN/KDN_Probe_PA_SD30.png"),
                                         QString()};
    return pictures;
}
constexpr int kLaPicture = 0;
constexpr int kEmmcPicture = 1;
constexpr int kNandPicture = 2;
constexpr int kSd4Picture = 3;
constexpr int kSd30Picture = 4;
} // namespace ChannelWidgetParts

using namespace ChannelWidgetParts;

KDN_ChannelWidget::KDN_ChannelWidget(QWidget *parent) : QWidget(parent)
{
    // Comes before BuildForm, which already loads an icon by its resource path.
    initStorageResources();
    ClearChannelRecord(m_primary.probe);
    InitLaChannelRecord(m_primary.laSlotA);
    InitLaChannelRecord(m_primary.laSlotB);
    for (CustomProbeContainer *c : {&m_sdDecode, &m_emmcDecode}) {
        ClearChannelRecord(c->probe);
        InitLaChannelRecord(c->laSlotA);
        InitLaChannelRecord(c->laSlotB);
    }
    InitLaChannelRecord(m_laRecord);

    BuildForm();
    // The flag is set before start(): a widget gone before the thread ran
    // still ends it.
    m_detect = new cDetectProbe;
    m_detect->StartIdle();
    m_InfoBtn->hide();
    SetDefaultContainer(m_primary);
    SetDefaultNandChannels(m_nandProbe);
}

KDN_ChannelWidget::~KDN_ChannelWidget()
{
    m_primaryImg.reset();
    m_secondaryImg.reset();
    // The detector has no parent, so it is deleted by hand, and its thread has to end before its
    // object goes.
    m_detect->Stop();
    delete m_detect;
}

void KDN_ChannelWidget::SetDialogRunner(DialogRunner runner)
{
    Runner() = std::move(runner);
}

void KDN_ChannelWidget::InstallForSettingsPages()
{
    // The page becomes the parent and so owns the widget. A page of another class still gets its
    // widget, only without the connection.
    cCommonSetDlg::SetStorageChannelWidgetFactory([](QWidget *page) {
        auto *widget = new KDN_ChannelWidget(page);
        // The page's on_CustDlgClickOK hears the widget's OK.
        if (auto *settings = qobject_cast<cCommonSetDlg *>(page))
            QObject::connect(widget, &KDN_ChannelWidget::sig_CustDlgClickOK, settings,
                             &cCommonSetDlg::on_CustDlgClickOK);
        return widget;
    });
}

void KDN_ChannelWidget::BuildForm()
{
    setObjectName(QStringLiteral("KDN_ChannelWidget"));
    setWindowTitle(tr("Form"));
    resize(339, 628);
    QFont font = this->font();
    font.setPointSize(10);
    setFont(font);

    // Returns the widget so that the geometry can be set in the same statement. The form has fixed
    // positions and no layout, which lets SetProtocol simply shorten the group.
    auto named = [](QWidget *w, const char *name) {
        w->setObjectName(QLatin1String(name));
        return w;
    };
    m_PACh_Grp = new QGroupBox(tr("Primary Protocol Analyzer"), this);
    named(m_PACh_Grp, "m_PACh_Grp")->setGeometry(10, 10, 319, 150);
    m_DefaultChannel = new QRadioButton(tr("Default Probe"), m_PACh_Grp);
    named(m_DefaultChannel, "m_DefaultChannel")->setGeometry(15, 30, 230, 25);
    m_InfoBtn = new QPushButton(m_PACh_Grp);
    m_InfoBtn->setIcon(QIcon(QStringLiteral(":/image/res/Information.png")));
    named(m_InfoBtn, "m_InfoBtn")->setGeometry(275, 27, 30, 30);
    m_CustomChannel = new QRadioButton(tr("Custom Probe"), m_PACh_Grp);
    named(m_CustomChannel, "m_CustomChannel")->setGeometry(15, 65, 230, 25);
    m_PACustBtn = new QPushButton(QStringLiteral("..."), m_PACh_Grp);
    named(m_PACustBtn, "m_PACustBtn")->setGeometry(35, 100, 270, 30);
    m_PACustBtn->setEnabled(false);

    m_cbSampleRareTxt = new QLabel(tr("Sample Rate"), this);
    named(m_cbSampleRareTxt, "m_cbSampleRareTxt")->setGeometry(15, 175, 110, 27);
    m_cbSampleRare = new QComboBox(this);
    named(m_cbSampleRare, "m_cbSampleRare")->setGeometry(130, 175, 150, 27);

    m_cbLAMode = new QGroupBox(tr("Secondary Protocol Analyzer or I/O"), this);
    named(m_cbLAMode, "m_cbLAMode")->setGeometry(10, 220, 319, 160);
    m_cbLAMode->setCheckable(true);
    m_cbLAMode->setChecked(false);
    const char *const radioNames[] = {"m_LA_Decode_1", "m_LA_Decode_2", "m_LA_Decode_3"};
    const char *const buttonNames[] = {"m_LA_Decode_1Btn", "m_LA_Decode_2Btn", "m_LA_Decode_3Btn"};
    const char *const radioTexts[] = {QT_TR_NOOP("NAND Decode "), QT_TR_NOOP("LA Channel"),
                                      QT_TR_NOOP("Logic Analyzer")};
    for (int i = 0; i < kSecondaryChoices; ++i) {
        m_secondary[i] = new QRadioButton(tr(radioTexts[i]), m_cbLAMode);
        named(m_secondary[i], radioNames[i])->setGeometry(15, 30 + 40 * i, 130, 27);
        m_secondaryBtn[i] = new QPushButton(QStringLiteral("..."), m_cbLAMode);
        named(m_secondaryBtn[i], buttonNames[i])->setGeometry(150, 28 + 40 * i, 155, 30);
        m_secondaryBtn[i]->setEnabled(false);
        // The clicked signal answers the user and not setChecked, so code that checks a radio
        // button has to call SelectSecondary itself. The index is captured by value because the
        // loop variable is gone by then.
        connect(m_secondary[i], &QRadioButton::clicked, this, [this, i] { SelectSecondary(i, true); });
        connect(m_secondaryBtn[i], &QPushButton::clicked, this, [this, i] { EditSecondaryChannels(i); });
    }

    connect(m_DefaultChannel, &QRadioButton::clicked, this, &KDN_ChannelWidget::on_m_DefaultChannel_clicked);
    connect(m_CustomChannel, &QRadioButton::clicked, this, &KDN_ChannelWidget::on_m_CustomChannel_clicked);
    connect(m_PACustBtn, &QPushButton::clicked, this, &KDN_ChannelWidget::on_m_PACustBtn_clicked);
    connect(m_InfoBtn, &QPushButton::clicked, this, &KDN_ChannelWidget::on_m_InfoBtn_clicked);
    // Unlike clicked, this signal also fires when code changes the index. SetSampleRate has to
    // cope with being called again through it.
    connect(m_cbSampleRare, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &KDN_ChannelWidget::on_m_cbSampleRare_currentIndexChanged);
    connect(m_cbLAMode, &QGroupBox::clicked, this, &KDN_ChannelWidget::on_m_cbLAMode_clicked);
    m_ProbeImg = new QGraphicsView(this);
    named(m_ProbeImg, "m_ProbeImg")->setGeometry(10, 390, 319, 110);
    m_ProbeImg_2nd = new QGraphicsView(this);
    named(m_ProbeImg_2nd, "m_ProbeImg_2nd")->setGeometry(10, 508, 319, 110);
    m_ProbeImg_2nd->hide();

    // Filling the list makes 2 GHz current and runs its slot once.
    for (const char *text : kRateTexts)
        m_cbSampleRare->addItem(QLatin1String(text));
}

void KDN_ChannelWidget::SetProtocol(int kind, const QString &customText)
{
    m_kind = kind;
    // UHS-II shows the SD probe's drawing (picture 3, its kind).
    m_primaryImg = std::make_unique<cSetQGraphImg>(this, m_ProbeImg, ProbePictures());
    m_secondaryImg = std::make_unique<cSetQGraphImg>(this, m_ProbeImg_2nd, ProbePictures());
    // -1 stands for no picture shown, which also holds when ShowImage fails.
    m_primaryPicture = m_secondaryPicture = -1;
    ShowPrimaryPicture(kind);
    m_ProbeImg_2nd->setEnabled(false);
    m_DefaultChannel->setText(kind >= 0 && kind < kProbeNameCount ? tr(kProbeNames[kind]) : QString());
    if (!customText.isEmpty()) {
        m_CustomChannel->setText(customText);
    } else if (!m_CustomChannel->isHidden()) {
        // isHidden tells whether the button itself was hidden and works before the form is on
        // screen. It also keeps a second call from shortening the group again: the height goes
        // from 150 to 95 once.
        m_CustomChannel->hide();
        m_PACustBtn->hide();
        QRect r = m_PACh_Grp->geometry();
        r.setHeight(r.height() - kCustomRowsHeight);
        m_PACh_Grp->setGeometry(r);
        m_DefaultChannel->setChecked(true);
    }
    // The bus names are not translated.
    if (kind == Emmc || kind == UhsII) {
        m_secondary[0]->setText(QStringLiteral("NAND Flash"));
        m_secondary[1]->setText(QStringLiteral("I/O"));
        m_secondary[2]->hide();
        m_secondaryBtn[2]->hide();
    } else if (kind == NandFlash) {
        m_secondary[0]->setText(QStringLiteral("SD 3.0"));
        m_secondary[1]->setText(QStringLiteral("eMMC"));
        m_secondary[2]->setText(QStringLiteral("I/O"));
    }
    // Emits the signal by hand to run the slot as if the group had been switched off: the second
    // picture is hidden and the budget recomputed for the new kind, while the check mark stays as
    // it is.
    emit m_cbLAMode->clicked(false);
}

void KDN_ChannelWidget::SelectDefaultProbe(bool checked)
{
    // Without a custom probe the default button was checked by SetProtocol and has to stay so.
    if (m_CustomChannel->isHidden())
        return;
    if (checked)
        m_DefaultChannel->setChecked(true);
    // With checked false, checking this button clears the default one, as radio buttons of one
    // parent exclude each other. No clicked signal follows, so the caption is brought up to date
    // by a later call such as SetSampleRate.
    m_CustomChannel->setChecked(!checked);
    m_PACustBtn->setEnabled(!checked);
}

bool KDN_ChannelWidget::IsDefaultProbe() const
{
    return m_DefaultChannel->isChecked();
}

bool KDN_ChannelWidget::UsesSlotB() const
{
    switch (m_kind) {
    case Emmc:
    case UhsII:
        // For these buses only the custom page for slot A keeps slot B out of use; the default
        // probe and the other pages count as slot B.
        return IsDefaultProbe() || m_primary.iPage != CustomProbeContainer::LaSlotAPage;
    case NandFlash:
        return IsDefaultProbe() || !m_nandProbe.Flag(cCustNANDData::OnSlotA);
    default:
        return false;
    }
}

bool KDN_ChannelWidget::UsesProtocolProbe() const
{
    // DeriveUpperLines spells out the same condition for its offset, so a change here belongs
    // there as well.
    return m_kind == Emmc && (IsDefaultProbe() || m_primary.iPage == CustomProbeContainer::ProbePage);
}

quint64 KDN_ChannelWidget::SampleRate() const
{
    const int index = m_cbSampleRare->currentIndex();
    return index >= 0 && index < kRates ? kRateTable[index] : 0;
}

void KDN_ChannelWidget::SetSampleRate(quint64 hz)
{
    // Done before the search, so the caption and the budget are refreshed even for a rate that is
    // not in the table; the box then keeps its entry.
    UpdatePrimaryCaption();
    for (int j = kRates - 1; j >= 0; --j) {
        if (kRateTable[j] == hz) {
            // If the index changes, its slot calls this method again with the same rate. The
            // second call finds the index already set, raises no signal and so ends the recursion.
            m_cbSampleRare->setCurrentIndex(j);
            UpdateRateBudget();
            return;
        }
    }
}

bool KDN_ChannelWidget::SecondarySelection(int *choice) const
{
    // Reports kSecondaryChoices when no radio button is checked. The return value comes from the
    // group's check mark alone, so a choice can be reported while the group is off.
    int checked = kSecondaryChoices;
    for (int i = 0; i < kSecondaryChoices; ++i) {
        if (m_secondary[i]->isChecked()) {
            checked = i;
            break;
        }
    }
    if (choice)
        *choice = checked;
    return m_cbLAMode->isChecked();
}

void KDN_ChannelWidget::SetSecondarySelection(bool on, int choice)
{
    if (choice >= 0 && choice < kSecondaryChoices)
        m_secondary[choice]->setChecked(true);
    // The radio button has to be checked before this call, because SelectSecondary enables the
    // edit button only for a checked one. An index out of range is still stored and leaves all
    // edit buttons disabled.
    SelectSecondary(choice, on);
    m_cbLAMode->setChecked(on);
    m_ProbeImg_2nd->setVisible(on);
}

const ChannelRecordHead *KDN_ChannelWidget::SecondaryRecordHead() const
{
    switch (m_kind) {
    case Emmc:
    case UhsII:
        // The NAND decode has no record of this type: its threshold lies in its byte block, and
        // Threshold and SetThreshold deal with it before they ask here.
        return m_secondaryChoice == 0 ? nullptr : &m_laRecord.head;
    case NandFlash: {
        if (m_secondaryChoice == 2)
            return &m_laRecord.head;
        // Choice 1 is the eMMC decode and everything else that gets here the SD one; a page other
        // than 0 to 2 has no record.
        const CustomProbeContainer &c = m_secondaryChoice == 1 ? m_emmcDecode : m_sdDecode;
        return c.iPage == 0   ? &c.probe.head
               : c.iPage == 1 ? &c.laSlotA.head
               : c.iPage == 2 ? &c.laSlotB.head
                              : nullptr;
    }
    default:
        return nullptr;
    }
}

int KDN_ChannelWidget::Threshold() const
{
    if ((m_kind == Emmc || m_kind == UhsII) && m_secondaryChoice == 0)
        return qint16(m_nandDecode.Int(cCustNANDData::Threshold));
    const ChannelRecordHead *head = SecondaryRecordHead();
    return head ? qint16(head->iThreshold) : 0;
}

void KDN_ChannelWidget::SetThreshold(qint16 mV)
{
    if ((m_kind == Emmc || m_kind == UhsII) && m_secondaryChoice == 0) {
        m_nandDecode.SetInt(cCustNANDData::Threshold, mV);
        return;
    }
    // The cast is allowed because the record is a member of this object, which is not const here.
    // Without a record the value is dropped.
    if (auto *head = const_cast<ChannelRecordHead *>(SecondaryRecordHead()))
        head->iThreshold = mV;
}

ChannelRecordHead *KDN_ChannelWidget::PrimaryRecord()
{
    // Goes through the const overload so that the choice by page is written once.
    return const_cast<ChannelRecordHead *>(static_cast<const KDN_ChannelWidget *>(this)->PrimaryRecord());
}

const ChannelRecordHead *KDN_ChannelWidget::PrimaryRecord() const
{
    switch (m_primary.iPage) {
    case CustomProbeContainer::ProbePage:
        return &m_primary.probe.head;
    case CustomProbeContainer::LaSlotAPage:
        return &m_primary.laSlotA.head;
    case CustomProbeContainer::LaSlotBPage:
        return &m_primary.laSlotB.head;
    default:
        return nullptr;
    }
}

int KDN_ChannelWidget::PrimaryThreshold() const
{
    const ChannelRecordHead *head = PrimaryRecord();
    // A page without a record reads as 0.
    return head ? qint16(head->iThreshold) : 0;
}

void KDN_ChannelWidget::SetPrimaryThreshold(qint16 mV)
{
    if (ChannelRecordHead *head = PrimaryRecord())
        head->iThreshold = mV;
}

void KDN_ChannelWidget::SetPrimaryCustomChannels(const quint16 lines[ProbeLines::kMapEntries], int page)
{
    // Stored before the lines because DeriveUpperLines reads the page back from the member.
    m_primary.iPage = page;
    // The size is spelled out because an array parameter is a pointer, whose sizeof would not
    // cover the map. All three records get the same lines, whichever page is chosen.
    const size_t bytes = sizeof(quint16) * ProbeLines::kMapEntries;
    std::memcpy(m_primary.probe.u16Map, lines, bytes);
    std::memcpy(m_primary.laSlotA.u16Map, lines, bytes);
    std::memcpy(m_primary.laSlotB.u16Map, lines, bytes);
    if (page == CustomProbeContainer::ProbePage)
        DeriveUpperLines(m_primary.probe.u16Map);
}

int KDN_ChannelWidget::PrimaryCustomChannels(quint16 lines[ProbeLines::kMapEntries]) const
{
    const size_t bytes = sizeof(quint16) * ProbeLines::kMapEntries;
    switch (m_primary.iPage) {
    case CustomProbeContainer::ProbePage:
        std::memcpy(lines, m_primary.probe.u16Map, bytes);
        // Works on the caller's array, so the stored record stays as it is. The slot A page
        // returns entries 11 to 19 as stored, and an unknown page leaves the array untouched.
        DeriveUpperLines(lines);
        break;
    case CustomProbeContainer::LaSlotAPage:
        std::memcpy(lines, m_primary.laSlotA.u16Map, bytes);
        break;
    case CustomProbeContainer::LaSlotBPage:
        std::memcpy(lines, m_primary.laSlotB.u16Map, bytes);
        DeriveUpperLines(lines);
        break;
    default:
        break;
    }
    return m_primary.iPage;
}

void KDN_ChannelWidget::DefaultPrimaryChannels(quint16 lines[ProbeLines::kMapEntries]) const
{
    // The table ends at the row whose channel is kNone. Lines it does not name keep the caller's
    // values, and the derivation below reads the array too, so the caller should pass it filled.
    for (const ProbeLineRow *row = EmmcProbeLines; row->channel != ProbeLines::kNone; ++row) {
        if (row->line < ProbeLines::kMapEntries)
            lines[row->line] = row->channel;
    }
    DeriveUpperLines(lines);
}

void KDN_ChannelWidget::DeriveUpperLines(quint16 lines[ProbeLines::kMapEntries]) const
{
    const bool probe =
        m_kind == Emmc && (IsDefaultProbe() || m_primary.iPage == CustomProbeContainer::ProbePage);
    const quint16 offset = probe ? kProbeLineOffset : 0;
    for (int i = 0; i < kDerivedLines; ++i) {
        const quint16 line = lines[ProbeLines::Cmd + i];
        // On the eMMC probe a CMD line on channel 40 puts 48 into entry 11; with an offset of 0 it
        // stays 40. An unconnected line is passed on unchanged, since adding the offset would make
        // it look like a channel.
        lines[kDerivedFirst + i] = line == ProbeLines::kNone ? ProbeLines::kNone : quint16(line + offset);
    }
}

void KDN_ChannelWidget::ShowInfoButton()
{
    m_InfoBtn->show();
}

quint64 KDN_ChannelWidget::NandDecodeChannelMask() const
{
    return NandChannelMask(m_nandDecode);
}

void KDN_ChannelWidget::SetLaChannels(const LaChannelRecord &record)
{
    // Only the record changes; the caption on the edit button follows at the next SelectSecondary.
    m_laRecord = record;
}

namespace ChannelWidgetDecodes {

quint64 LaRecordMask(const LaChannelRecord &record)
{
    quint64 mask = 0;
    for (quint16 channel : record.u16Map) {
        if (channel != ProbeLines::kNone)
            mask |= quint64(1) << (channel % 64);
    }
    return mask;
}

// The record of the container's chosen page as a line map, or none.
const quint16 *ChosenLines(const CustomProbeContainer &container)
{
    // The result points into the container and holds only as long as that does. Callers have to
    // test for null, which stands for an unknown page.
    switch (container.iPage) {
    case CustomProbeContainer::ProbePage:
        return container.probe.u16Map;
    case CustomProbeContainer::LaSlotAPage:
        return container.laSlotA.u16Map;
    case CustomProbeContainer::LaSlotBPage:
        return container.laSlotB.u16Map;
    default:
        return nullptr;
    }
}

quint64 ChosenRecordMask(const CustomProbeContainer &container)
{
    switch (container.iPage) {
    case CustomProbeContainer::ProbePage:
        return ChannelMaskOf(container.probe.u16Map);
    case CustomProbeContainer::LaSlotAPage:
        return LaRecordMask(container.laSlotA);
    case CustomProbeContainer::LaSlotBPage:
        return LaRecordMask(container.laSlotB);
    default:
        return 0;
    }
}

void CopyLines(quint16 *to, const quint16 *from)
{
    // Copies a full map, so both sides need kMapEntries entries and must not overlap.
    std::memcpy(to, from, sizeof(quint16) * ProbeLines::kMapEntries);
}

} // namespace ChannelWidgetDecodes

quint64 KDN_ChannelWidget::LaChannelMask() const
{
    return ChannelWidgetDecodes::LaRecordMask(m_laRecord);
}

void KDN_ChannelWidget::SetSdDecodeChannels(const ProbeChannelRecord &record, int page)
{
    m_sdDecode.iPage = page;
    // The probe page's map is left out because SdDecodeChannels answers that page from the fixed
    // table.
    ChannelWidgetDecodes::CopyLines(m_sdDecode.laSlotA.u16Map, record.u16Map);
    ChannelWidgetDecodes::CopyLines(m_sdDecode.laSlotB.u16Map, record.u16Map);
}

int KDN_ChannelWidget::SdDecodeChannels(ProbeChannelRecord *record) const
{
    // A caller that wants only the page may pass null.
    if (!record)
        return m_sdDecode.iPage;
    if (m_sdDecode.iPage == CustomProbeContainer::ProbePage) {
        // The SD probe's wiring is fixed: its lines in table order.
        int entry = 0;
        // Entries are filled one after the other in table order, not by line number as in
        // DefaultPrimaryChannels. The count stops at the end of the map, and entries past the
        // table keep the caller's values.
        for (const ProbeLineRow *row = SdProbeLines;
             row->channel != ProbeLines::kNone && entry < ProbeLines::kMapEntries; ++row)
            record->u16Map[entry++] = row->channel;
    } else if (const quint16 *lines = ChannelWidgetDecodes::ChosenLines(m_sdDecode)) {
        ChannelWidgetDecodes::CopyLines(record->u16Map, lines);
    }
    return m_sdDecode.iPage;
}

quint64 KDN_ChannelWidget::SdDecodeChannelMask() const
{
    return ChannelWidgetDecodes::ChosenRecordMask(m_sdDecode);
}

void KDN_ChannelWidget::SetEmmcDecodeChannels(const ProbeChannelRecord &record, int page)
{
    m_emmcDecode.iPage = page;
    // Unlike the SD decode, the probe page is stored as well, since EmmcDecodeChannels reads all
    // three pages from their records.
    ChannelWidgetDecodes::CopyLines(m_emmcDecode.probe.u16Map, record.u16Map);
    ChannelWidgetDecodes::CopyLines(m_emmcDecode.laSlotA.u16Map, record.u16Map);
    ChannelWidgetDecodes::CopyLines(m_emmcDecode.laSlotB.u16Map, record.u16Map);
}

int KDN_ChannelWidget::EmmcDecodeChannels(ProbeChannelRecord *record) const
{
    const quint16 *lines = ChannelWidgetDecodes::ChosenLines(m_emmcDecode);
    // The page is returned even if nothing was copied, so the caller has to look at it before it
    // uses the record.
    if (record && lines)
        ChannelWidgetDecodes::CopyLines(record->u16Map, lines);
    return m_emmcDecode.iPage;
}

quint64 KDN_ChannelWidget::EmmcDecodeChannelMask() const
{
    return ChannelWidgetDecodes::ChosenRecordMask(m_emmcDecode);
}

void KDN_ChannelWidget::SelectSecondary(int index, bool enable)
{
    // All buttons are reset first, so at most the chosen one ends up enabled and with a caption.
    for (QPushButton *button : m_secondaryBtn) {
        button->setEnabled(false);
        button->setText(QStringLiteral("..."));
    }
    const bool valid = index >= 0 && index < kSecondaryChoices;
    // While the group is switched off, enable is false: the button stays locked but still gets its
    // caption below.
    if (valid && m_secondary[index]->isChecked())
        m_secondaryBtn[index]->setEnabled(enable);
    // From here on Threshold and SetThreshold act on the record of this choice, also when the
    // group is off.
    m_secondaryChoice = index;
    QString caption;
    if (m_kind == Emmc || m_kind == UhsII) {
        caption = index == 0 ? NandChannelCaption(m_nandDecode) : LaChannelCaption(m_laRecord);
        ShowSecondaryPicture(index == 0 ? kNandPicture : kLaPicture);
    } else if (m_kind == NandFlash) {
        // On a NAND bus, 0 is the SD 3.0 decode, 1 the eMMC decode and 2 the I/O record; caption
        // and picture follow the same split.
        caption = index == 2 ? LaChannelCaption(m_laRecord) : ProbeChannelCaption(index == 1);
        ShowSecondaryPicture(index == 2 ? kLaPicture : index == 1 ? kEmmcPicture : kSd30Picture);
    }
    if (valid)
        m_secondaryBtn[index]->setText(caption);
}

void KDN_ChannelWidget::UpdatePrimaryCaption()
{
    QString caption = QStringLiteral("...");
    // The default probe keeps the dots, as only custom wiring has something to tell.
    if (m_CustomChannel->isChecked()) {
        if (m_kind == NandFlash)
            caption = NandChannelCaption(m_nandProbe);
        else if (m_primary.iPage == CustomProbeContainer::LaSlotBPage)
            caption = LaChannelCaption(m_primary.laSlotB);
        else if (m_primary.iPage == CustomProbeContainer::LaSlotAPage)
            caption = LaChannelCaption(m_primary.laSlotA);
        else if (m_primary.iPage == CustomProbeContainer::ProbePage)
            caption = ProbeChannelCaption(true);
    }
    m_PACustBtn->setText(caption);
    // The budget takes in the chosen page, so each refresh of the caption brings it up to date
    // too.
    UpdateRateBudget();
}

void KDN_ChannelWidget::UpdateRateBudget()
{
    const int index = m_cbSampleRare->currentIndex();
    m_budget.sampleRate = SampleRate();
    m_budget.kind = m_kind;
    m_budget.channels = ChannelCountOf(index, m_kind);
    // Needs rate, kind and channel count filled in first; the answer for the NAND decode is read
    // from the same record below.
    ComputeChannelBudget(m_budget);
    m_budget.primaryPage = m_primary.iPage;
    // On a NAND bus the first choice is the SD decode, which this rule does not concern. With the
    // group off nothing is changed until on_m_cbLAMode_clicked calls again.
    if (m_kind == NandFlash || !m_cbLAMode->isChecked())
        return;
    const bool nand = m_budget.nandDecodeAllowed != 0;
    m_secondary[0]->setEnabled(nand);
    // A NAND decode that the rate no longer allows gives way to I/O. setChecked raises no clicked
    // signal, so the switch of captions, picture and choice is made by hand.
    if (!nand && m_secondary[0]->isChecked()) {
        m_secondary[1]->setChecked(true);
        SelectSecondary(1, true);
    }
}

void KDN_ChannelWidget::on_m_DefaultChannel_clicked()
{
    m_PACustBtn->setEnabled(false);
    UpdatePrimaryCaption();
    if (m_kind == UhsII)
        ShowPrimaryPicture(kSd4Picture);
}

void KDN_ChannelWidget::ShowPrimaryPicture(int index)
{
    // Before SetProtocol there is no image object, and the call does nothing.
    if (m_primaryImg)
        m_primaryPicture = m_primaryImg->ShowImage(index) ? index : -1;
}

void KDN_ChannelWidget::ShowSecondaryPicture(int index)
{
    if (m_secondaryImg)
        m_secondaryPicture = m_secondaryImg->ShowImage(index) ? index : -1;
}

void KDN_ChannelWidget::on_m_CustomChannel_clicked()
{
    m_PACustBtn->setEnabled(true);
    UpdatePrimaryCaption();
}

void KDN_ChannelWidget::on_m_PACustBtn_clicked()
{
    EditPrimaryChannels();
}

void KDN_ChannelWidget::on_m_InfoBtn_clicked()
{
    ShowPrimaryInfo();
}

void KDN_ChannelWidget::PlaceNandDialog(QDialog *dialog) const
{
    // Only the width is set; the height stays as the dialog chose it.
    dialog->resize(kNandDialogWidth, dialog->height());
}

void KDN_ChannelWidget::EditPrimaryChannels()
{
    if (m_kind == Emmc) {
        cPACustContainer dialog(m_primary, false, kEmmcProbe, this);
        if (RunDialog(&dialog) != QDialog::Accepted)
            return;
        // Reached only after acceptance; a cancelled dialog leaves the stored wiring, the caption
        // and the page untouched.
        m_primary = dialog.Data();
    } else if (m_kind == NandFlash) {
        cCustNANDData copy = m_nandProbe;
        // The dialog gets the current rate inside its block. It is put into the copy, so the
        // stored block takes it over only with an accepted dialog.
        copy.SetSampleRate(qint64(SampleRate()));
        cCustNAND dialog(copy, this);
        PlaceNandDialog(&dialog);
        if (RunDialog(&dialog) != QDialog::Accepted)
            return;
        m_nandProbe = dialog.Data();
    } else {
        // The other kinds, UHS-II among them, have no editor here and send no signal.
        return;
    }
    // Comes before the signal, so the page hears of the change when caption and budget already
    // match it.
    UpdatePrimaryCaption();
    emit sig_CustDlgClickOK();
}

void KDN_ChannelWidget::ShowPrimaryInfo()
{
    // An information view shows the probe's fixed wiring; what it returns
    // is not the user's choice, so nothing is stored.
    if (m_kind == Emmc) {
        cPACustContainer dialog(m_primary, true, kEmmcProbe, this);
        RunDialog(&dialog);
    } else if (m_kind == NandFlash) {
        cCustNAND dialog(m_nandProbe, this);
        // Has to be set before the dialog runs, because the modal call returns only when it is
        // closed.
        dialog.SetProbeInfoMode();
        PlaceNandDialog(&dialog);
        RunDialog(&dialog);
    }
}

void KDN_ChannelWidget::EditSecondaryChannels(int index)
{
    const auto editLa = [this] {
        // The budget is handed over as last computed, which is why changes of rate, primary probe
        // and group refresh it right away.
        cCustChSettings dialog(m_laRecord, m_budget, this);
        if (RunDialog(&dialog) == QDialog::Accepted)
            m_laRecord = dialog.GetRecord();
    };
    if (m_kind == Emmc || m_kind == UhsII) {
        if (index != 0) {
            editLa();
        } else {
            cCustNAND dialog(m_nandDecode, this);
            PlaceNandDialog(&dialog);
            if (RunDialog(&dialog) == QDialog::Accepted)
                m_nandDecode = dialog.Data();
        }
    } else if (m_kind == NandFlash) {
        if (index == 2) {
            editLa();
        } else {
            // A reference, so the accepted data goes straight into the member of the chosen
            // decode.
            CustomProbeContainer &container = index == 1 ? m_emmcDecode : m_sdDecode;
            cPACustContainer dialog(container, false, index == 1 ? kEmmcProbe : kSdProbe, this);
            if (RunDialog(&dialog) == QDialog::Accepted)
                container = dialog.Data();
        }
    }
    // Renews the caption from the record just edited; after a cancel it writes the old one again.
    SelectSecondary(index, true);
}

void KDN_ChannelWidget::on_m_cbSampleRare_currentIndexChanged(int index)
{
    // The box reports -1 when it has no current entry, which must not reach the table.
    if (index >= 0 && index < kRates)
        SetSampleRate(kRateTable[index]);
}

void KDN_ChannelWidget::on_m_cbLAMode_clicked(bool on)
{
    for (int i = 0; i < kSecondaryChoices; ++i) {
        // With no radio button checked nothing is selected, and only the second picture follows
        // the group.
        if (m_secondary[i]->isChecked()) {
            SelectSecondary(i, on);
            break;
        }
    }
    m_ProbeImg_2nd->setVisible(on);
    // Runs last because it may overrule the loop: if the rate rules out the NAND decode, it moves
    // the choice just made to I/O.
    UpdateRateBudget();
}
