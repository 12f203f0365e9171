#pragma once

#include "storage/core/ChannelBudget.h"
#include "storage/core/ChannelRecord.h"
#include "storage/core/cCustNANDData.h"

#include <QWidget>

#include <functional>
#include <memory>

class QComboBox;
class QDialog;
class QGraphicsView;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class cDetectProbe;
class cSetQGraphImg;

// The storage probe and channel assignment widget of the storage pages
// (eMMC, NAND flash, UHS-II). Every protocol settings page creates one and
// hides it; the storage pages show and drive it. It answers which probe
// carries the bus (the bus's default probe or custom wiring), at which
// sample rate the capture runs, and whether a second bus or plain I/O lines
// are captured on the channels left (the secondary choice). It keeps the
// channel records of that wiring, copied whole in and out by the page.
class KDN_ChannelWidget : public QWidget
{
    Q_OBJECT
public:
    enum Kind
    {
        NoKind = 0,
        Emmc = 1,
        NandFlash = 2,
        UhsII = 3,
        Sd30 = 4,
    };
    // The secondary choices: for eMMC and UHS-II 0 a NAND decode, 1 I/O
    // lines; for NAND flash 0 an SD decode, 1 an eMMC decode, 2 I/O lines.
    enum Secondary
    {
        SecondaryFirst = 0,
        SecondarySecond = 1,
        SecondaryThird = 2,
        kSecondaryChoices = 3,
    };
    static constexpr int kRates = 4;
    // The sample rates offered, highest first.
    static const quint64 kRateTable[kRates];

    explicit KDN_ChannelWidget(QWidget *parent = nullptr);
    ~KDN_ChannelWidget() override;

    // Makes every protocol settings page carry one (cCommonSetDlg's storage
    // channel widget); the program calls it once at start-up.
    static void InstallForSettingsPages();

    // Configures the widget for a bus: the default probe's name, the custom
    // wiring's caption (an empty one offers the default probe alone) and
    // the secondary choices.
    void SetProtocol(int kind, const QString &customText);
    int Protocol() const { return m_kind; }

    // The default probe (true) or the custom wiring; nothing when the bus
    // offers no custom wiring.
    void SelectDefaultProbe(bool checked);
    bool IsDefaultProbe() const;
    // Slot B carries the bus: eMMC and UHS-II with the default probe or a
    // primary page other than LA leads on slot A; NAND flash with the
    // default probe or its custom wiring on slot B.
    bool UsesSlotB() const;
    // eMMC only: the dedicated probe (default, or custom page 0) is used.
    bool UsesProtocolProbe() const;

    quint64 SampleRate() const;
    // Selects the offered rate equal to `hz`; another rate changes nothing.
    void SetSampleRate(quint64 hz);

    // Writes the checked secondary choice (3 when none) and returns whether
    // the secondary group is on.
    bool SecondarySelection(int *choice) const;
    // A choice outside 0-2 checks no choice.
    void SetSecondarySelection(bool on, int choice);

    // The threshold (mV) of the record the secondary choice uses, and of the
    // primary custom page's record.
    int Threshold() const;
    void SetThreshold(qint16 mV);
    int PrimaryThreshold() const;
    void SetPrimaryThreshold(qint16 mV);

    // The custom wiring: the page (0 the dedicated probe, 1 LA leads on
    // slot A, 2 on slot B) and the 23-entry line map it gives.
    void SetPrimaryCustomChannels(const quint16 lines[ProbeLines::kMapEntries], int page);
    int PrimaryCustomChannels(quint16 lines[ProbeLines::kMapEntries]) const;
    // The lines of the default eMMC probe into the map (the lines the probe
    // does not carry keep their entries), with the derived lines.
    void DefaultPrimaryChannels(quint16 lines[ProbeLines::kMapEntries]) const;
    // Entries 11-19 repeat CMD and DAT0-DAT7 (entries 1-9), 8 channels up
    // while eMMC's dedicated probe is used; 255 stays 255.
    void DeriveUpperLines(quint16 lines[ProbeLines::kMapEntries]) const;

    void ShowInfoButton();

    void SetNandProbeChannels(const cCustNANDData &block) { m_nandProbe = block; }
    cCustNANDData NandProbeChannels() const { return m_nandProbe; }
    void SetNandDecodeChannels(const cCustNANDData &block) { m_nandDecode = block; }
    cCustNANDData NandDecodeChannels() const { return m_nandDecode; }
    quint64 NandDecodeChannelMask() const;
    void SetLaChannels(const LaChannelRecord &record);
    LaChannelRecord LaChannels() const { return m_laRecord; }
    // The channels of the LA record's 32-entry map, 255 skipped.
    quint64 LaChannelMask() const;
    // The NAND page's secondary SD and eMMC decodes, each a container with
    // its chosen page (0 the dedicated probe, 1 LA leads on slot A, 2 on
    // slot B). Only the first 23 line-map entries of a record travel. SD:
    // the leads' records take the map, the probe's record is left alone and
    // page 0 reads the SD probe's fixed channels; eMMC: all three records
    // take it and the chosen one is read. Another page reads nothing. The
    // masks are those of the chosen record (23 entries for the probe, the
    // 32 of the leads' records), 255 skipped.
    void SetSdDecodeChannels(const ProbeChannelRecord &record, int page);
    int SdDecodeChannels(ProbeChannelRecord *record) const;
    quint64 SdDecodeChannelMask() const;
    void SetEmmcDecodeChannels(const ProbeChannelRecord &record, int page);
    int EmmcDecodeChannels(ProbeChannelRecord *record) const;
    quint64 EmmcDecodeChannelMask() const;

    // The three custom probe containers as held (the pages copy them
    // through the channel accessors above).
    const CustomProbeContainer &PrimaryContainer() const { return m_primary; }
    const CustomProbeContainer &SdDecodeContainer() const { return m_sdDecode; }
    const CustomProbeContainer &EmmcDecodeContainer() const { return m_emmcDecode; }

    // What the secondary I/O lines may use at the current rate.
    const ChannelBudget &Budget() const { return m_budget; }

    // The probe pictures (index: 0 LA, 1 eMMC, 2 NAND, 3 SD 4, 4 SD 3.0) the
    // primary and secondary views show, -1 for none.
    int PrimaryPicture() const { return m_primaryPicture; }
    int SecondaryPicture() const { return m_secondaryPicture; }

    // The widget's idle thread (it ends with the widget).
    const cDetectProbe *DetectThread() const { return m_detect; }

    // Runs a dialog the widget opens: the test suites answer it in place of
    // the user. The default runs exec().
    using DialogRunner = std::function<int(QDialog *dialog)>;
    static void SetDialogRunner(DialogRunner runner);

signals:
    // The storage page's OK inside the widget's own dialogs.
    void sig_CustDlgClickOK();

private slots:
    void on_m_DefaultChannel_clicked();
    void on_m_CustomChannel_clicked();
    void on_m_PACustBtn_clicked();
    void on_m_InfoBtn_clicked();
    void on_m_cbSampleRare_currentIndexChanged(int index);
    void on_m_cbLAMode_clicked(bool on);

private:
    void BuildForm();
    void EditPrimaryChannels();
    void ShowPrimaryInfo();
    void EditSecondaryChannels(int index);
    // Places the NAND dialog as the window system would, 580 wide.
    void PlaceNandDialog(QDialog *dialog) const;
    void SelectSecondary(int index, bool enable);
    void UpdatePrimaryCaption();
    void UpdateRateBudget();
    void ShowPrimaryPicture(int index);
    void ShowSecondaryPicture(int index);
    // The record of the primary page, or none for another page value.
    ChannelRecordHead *PrimaryRecord();
    const ChannelRecordHead *PrimaryRecord() const;
    // The record whose threshold the secondary choice uses, or none.
    const ChannelRecordHead *SecondaryRecordHead() const;

    QGroupBox *m_PACh_Grp = nullptr;
    QRadioButton *m_DefaultChannel = nullptr;
    QRadioButton *m_CustomChannel = nullptr;
    QPushButton *m_PACustBtn = nullptr;
    QPushButton *m_InfoBtn = nullptr;
    QComboBox *m_cbSampleRare = nullptr;
    QLabel *m_cbSampleRareTxt = nullptr;
    QGroupBox *m_cbLAMode = nullptr;
    QRadioButton *m_secondary[kSecondaryChoices] = {};
    QPushButton *m_secondaryBtn[kSecondaryChoices] = {};
    QGraphicsView *m_ProbeImg = nullptr;
    QGraphicsView *m_ProbeImg_2nd = nullptr;
    std::unique_ptr<cSetQGraphImg> m_primaryImg;
    std::unique_ptr<cSetQGraphImg> m_secondaryImg;
    int m_primaryPicture = -1;
    int m_secondaryPicture = -1;

    cDetectProbe *m_detect = nullptr;
    int m_kind = NoKind;
    int m_secondaryChoice = 0;
    ChannelBudget m_budget;
    CustomProbeContainer m_primary{};
    CustomProbeContainer m_sdDecode{};
    CustomProbeContainer m_emmcDecode{};
    cCustNANDData m_nandProbe;
    cCustNANDData m_nandDecode;
    LaChannelRecord m_laRecord{};
};
