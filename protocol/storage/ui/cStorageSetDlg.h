#pragma once

#include "protocol/ui/cCommonSetDlg.h"

#include <QtGlobal>

class KDN_TunningDlg;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
struct SDFrameTableRef;
struct TuningSetting;

// Where a storage module's parameter block keeps what the storage settings
// pages share (block offsets), and the few ways the pages differ. One
// constant per page.
struct StoragePageOffsets
{
    int triggerOn;        // u8: the trigger settings apply
    int triggerKind;      // i32: 0 command, 1 data, -1 none
    int cmdDataGroup;     // u8: the CMD/DATA trigger on
    int commandFlag;      // u8
    int dataFlag;         // u8
    int endBitError;      // u8
    int crc7Error;        // u8
    int crc16Error;       // u8
    int vccDrop;          // u8
    int lengthFilterOn;   // u8
    int lengthFilter;     // i32: bytes, a power of two
    int vccIndex;         // i32: 1 A0, 0 A1, -1 none
    int vccOn;            // u8: supply detection on; -1 when the page has no such byte
    int vccLow;           // i32, 10 mV: the smaller supply-drop limit
    int vccHigh;          // i32, 10 mV: the larger one
    int tuning;           // the 248-byte tuning record
    int tuned;            // u8: a tuning run was accepted
    int clauseArea;       // 88 bytes: the data trigger's clause area
    int protocolBytes;    // 79 bytes
    int trigObjects;      // eight 36-byte trigger objects
    int dataOptions;      // 20 bytes: the data trigger's options
    int commandListIndex; // i32: the trigger's command list entry, -1 none
    // The command list of the trigger dialogs and the eMMC lists flag they get.
    const SDFrameTableRef *commandList;
    bool mmcLists;
    // The CMD/DATA group's flag reaches the block when the group is clicked
    // (and unchecking it leaves the radio buttons alone); otherwise only
    // SettingOK writes it.
    bool groupWritesAtOnce;
    // The tuning dialog's auto-save file: the eMMC one or the SD one.
    bool emmcTuningFile;
};

// The pieces both storage settings pages share, over a page's offsets: the
// trigger group (CMD/DATA with its radio buttons and dialogs, the error
// checks, the supply drop and its range), the data-length filter, the
// supply-detect channel and the tuning button with its embedded dialog.
// The base makes these widgets (unplaced children of the page, named as the
// pages' forms name them); the page lays them out and drives the steps of
// its construction, SettingOK and SettingDefault in its own order.
class cStorageSetDlg : public cCommonSetDlg
{
    Q_OBJECT
public:
    // `block` is the module's parameter block; it outlives the page.
    cStorageSetDlg(const StoragePageOffsets &offsets, quint8 *block, QWidget *parent = nullptr);
    ~cStorageSetDlg() override;

    // The supply range dialog on the two limits; on OK the smaller limit is
    // stored at the low offset and the larger at the high one.
    void EditVccDropRange();

public slots:
    // Copies the page's channels and options into the tuning record.
    virtual void SetTuningCh() = 0;

    void on_m_gpTrig_CD_clicked(bool checked);
    void on_m_rbTrig_CMD_clicked(bool checked);
    void on_m_rbTrig_DATA_clicked(bool checked);
    void on_m_btnTrig_CD_clicked();
    void on_m_Trig_VccDrop_clicked(bool checked);
    void on_m_btnTrig_VccDrop_clicked();
    void on_m_Filter_DATA_clicked(bool checked);
    // Runs the tuning dialog; 1 when it was accepted.
    int on_m_btnTuning_clicked();

protected:
    // Construction steps.
    // The length combo from the block: the lowest set bit of the threshold
    // while the filter is on (8 when none), "512" while it is off.
    void LoadLengthFilter();
    // -1: A0 chosen, detection off; 0: A1; 1: A0; anything else leaves the
    // group off.
    void LoadSupplyDetect();
    // "Trigger on" and the CMD/DATA group from the block, the group's slot
    // run with the stored flags.
    void LoadTriggerGroup();
    // Both trigger flags set clears both; with neither set the first trigger
    // object, the first 36 protocol bytes and the list index are cleared;
    // the kind follows the flags. A list index the command list does not
    // hold becomes -1.
    void NormaliseTriggerFlags();
    // The error checks and the supply drop (its button set up) from the block.
    void LoadErrorTriggers();
    // The embedded tuning dialog on the block's record, for the device the
    // settings page is made for.
    void CreateTuningDialog();

    // SettingOK steps.
    void StoreLengthFilter();
    void StoreSupplyDetect();
    // The CMD/DATA group, the command or data flag (the kind decides, at
    // most one), the error and supply-drop checks and "Trigger on".
    void StoreTriggerChoices();

    // SettingDefault's part of the shared widgets.
    void DefaultSharedWidgets();

    // Before a tuning run (the channels into the record) and after an
    // accepted one.
    virtual void PrepareTuningRun() {}
    virtual void TuningRunAccepted() {}
    virtual bool OneLineTuning() const { return false; }

    int Field(int offset) const;
    void SetField(int offset, int value);
    quint8 *Block() const { return m_block; }
    // The block's tuning record (the tuning dialog edits it in place) and
    // copies of it in and out.
    TuningSetting *Tuning() const;
    TuningSetting ReadTuning() const;
    void WriteTuning(const TuningSetting &tuning);
    KDN_TunningDlg *TuningDialog() const { return m_tuningDlg; }
    // Stores the two limits of the supply range in order.
    void StoreVccDropLimits(int first, int second);

    QGroupBox *m_TrigOn;
    QGroupBox *m_gpTrig_CD;
    QRadioButton *m_rbTrig_CMD;
    QRadioButton *m_rbTrig_DATA;
    QPushButton *m_btnTrig_CD;
    QCheckBox *m_Trig_Err_END;
    QCheckBox *m_Trig_Err_CRC16;
    QCheckBox *m_Trig_Err_CRC7;
    QCheckBox *m_Trig_VccDrop;
    QPushButton *m_btnTrig_VccDrop;
    QCheckBox *m_Filter_DATA;
    QComboBox *m_cbFilter_DATA;
    QLabel *m_lbFilter_DATA;
    QGroupBox *m_gpV;
    QRadioButton *m_rbV0;
    QRadioButton *m_rbV1;
    QPushButton *m_btnTuning;

private:
    // While the CMD/DATA group is checked the trigger kind becomes `kind`;
    // otherwise the button shows "..." and false is returned.
    bool TakeTriggerKind(int kind);
    void EditCommandTrigger();
    void EditDataTrigger();

    const StoragePageOffsets &m_offsets;
    quint8 *m_block;
    KDN_TunningDlg *m_tuningDlg = nullptr;
};
