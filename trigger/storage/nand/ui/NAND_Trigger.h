#pragma once

#include "trigger/protocol/ui/ProtocolTriggerDialog.h"

class NAND_ClauseStruct;
class QButtonGroup;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QRadioButton;
class QSlider;
class QToolButton;
class VxSpinBox;

// The NAND flash trigger dialog: the channel of every NAND signal (the
// I/O lines consecutive from I/O 0 or user defined), data width, DQS and
// DDR options, the read timings, the busy handling and the clause program
// of up to eight NAND events; its settings can be taken over from a NAND
// decode label of the page.
class NAND_Trigger : public ProtocolTriggerDialog
{
    Q_OBJECT

public:
    // The protocol name of the decode labels whose settings it takes.
    static const char *const kDecoderName;
    // The decoder setting's size it reads (the fields reach byte 1,699).
    static constexpr int kMinDecoderSetting = 1700;

    NAND_Trigger(TrigRecord *record, int ignored, int channelCount, QWidget *parent = nullptr);

    void SetHighRateMode(int highRate) override;
    void SetLabelContext(LaLabelContext *context) override;
    bool ExchangeData(bool save) override;
    void MakeRateDefaultRecord(TrigRecord *record, int flag) override;
    void MakeDefaultRecord(TrigRecord *record, const QVector<int> &channels, int count) override;
    void FillFromProtocolSetting(TrigRecord *record, const ProtocolTriggerRecord::Setup &setup) override;

    // The decoder setting into the clause program's copy (the caller's
    // record changes on OK only); false when the setting is refused (too
    // short, or not a usable NAND setting).
    bool ImportDecoderSetting(const QByteArray &setting);

    NAND_ClauseStruct *NANDClause() const { return m_nand; }
    // Boxes by channel word 0-6 (CLE, ALE, RE#, WE#, CE#, R/B#, DQS), 7 I/O 0.
    VxSpinBox *ChannelBox(int word) const { return m_boxes[word]; }
    const quint32 *IoChannels() const { return m_io; }
    bool QuickSetup() const { return m_quickSetup; }
    QRadioButton *X8Radio() const { return raDataX8; }
    QRadioButton *X16Radio() const { return raDataX16; }
    QRadioButton *QuickSetRadio() const { return raQuickSet; }
    QRadioButton *UserDefRadio() const { return raUserDef; }
    QToolButton *UserDefButton() const { return bnUserDef; }
    QCheckBox *RbCheck() const { return ckRB; }
    QCheckBox *DqsCheck() const { return ckDQS; }
    QCheckBox *RevReCheck() const { return ckRevRE; }
    QCheckBox *RevDqsCheck() const { return ckRevDQS; }
    QCheckBox *DdrCheck() const { return ckInitDDR; }
    QCheckBox *BusyCmdCheck() const { return ckBusyCmd; }
    QCheckBox *BusyTimeCheck() const { return ckBusyTime; }
    QToolButton *BusyCmdButton() const { return bnBusyCmd; }
    QToolButton *BusyTimeButton() const { return bnBusyTime; }
    QToolButton *DecodeButton() const { return bnGetDecodeSetting; }
    QSlider *TreaSlider() const { return sltREA; }
    QSlider *TdqsqSlider() const { return sltDQSQ; }
    QGroupBox *TreaGroup() const { return gbtREA; }
    QGroupBox *TdqsqGroup() const { return gbtDQSQ; }
    QGroupBox *StartupGroup() const { return gbStartupMode; }
    QLabel *ReLabel() const { return lbRE; }
    QLabel *WeLabel() const { return lbWE; }
    QLabel *Data0Label() const { return lbDATA0; }

public slots:
    void on_bnDefault_clicked() override;
    void on_raUserDef_clicked();
    void on_bnUserDef_clicked();
    void on_raQuickSet_clicked();
    void on_DataWidthChanged();
    void on_bnBusyCmd_clicked();
    void on_bnBusyTime_clicked();
    void on_SliderChanged(int value);
    void SetUIEnable();
    void on_bnGetDecodeSetting_clicked();

protected:
    // tREA and tDQSQ at the record's current sample rate.
    void AddRateBytes(const TrigRecord &record, QByteArray &block) const override;

private:
    void SetChannelRanges();
    QCheckBox *Check(const char *name, const QString &text, QWidget *parent);

    NAND_ClauseStruct *m_nand = nullptr;
    VxSpinBox *m_boxes[8] = {};
    quint32 m_io[16] = {};
    bool m_quickSetup = false;
    // While set, a save goes into the clause program's copy only.
    bool m_saveToCopy = false;
    QButtonGroup *m_widthGroup;
    QButtonGroup *m_mappingGroup;
    QLabel *lbRE;
    QLabel *lbWE;
    QLabel *lbDATA0;
    QCheckBox *ckRB;
    QCheckBox *ckDQS;
    QCheckBox *ckRevRE;
    QCheckBox *ckRevDQS;
    QRadioButton *raDataX8;
    QRadioButton *raDataX16;
    QRadioButton *raQuickSet;
    QRadioButton *raUserDef;
    QToolButton *bnUserDef;
    QGroupBox *gbStartupMode;
    QCheckBox *ckInitDDR;
    QGroupBox *gbtREA;
    QGroupBox *gbtDQSQ;
    QSlider *sltREA;
    QSlider *sltDQSQ;
    QFrame *frame;
    QFrame *frame_2;
    QCheckBox *ckBusyCmd;
    QCheckBox *ckBusyTime;
    QToolButton *bnBusyCmd;
    QToolButton *bnBusyTime;
    QToolButton *bnGetDecodeSetting;
};
