#pragma once

#include "trigger/protocol/ui/ProtocolTriggerDialog.h"
#include "trigger/storage/sd/core/SDTriggerRecord.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSlider;
class QToolBox;
class QToolButton;
class SD_ClauseStruct;
class VxSpinBox;

// The SD / eMMC command trigger dialog (type 16): the protocol (SD or eMMC,
// CMD only or CMD + RESP), the command gap check, the two output delays,
// the data bus (width, DDR, block length), the channels, the error checks
// (SD_ErrorSettingDlg) and the clause program of up to eight SD events.
class SD_Trigger : public ProtocolTriggerDialog
{
    Q_OBJECT

public:
    // Channel boxes in the order of the form.
    enum ChannelBox
    {
        BoxClk,
        BoxCmd,
        BoxAux,
        BoxDat0, // DAT0-DAT7: BoxDat0 + k
        kChannelBoxes = BoxDat0 + 8
    };
    static constexpr int kMinLength = 16;
    static constexpr int kMaxLength = 1008;

    SD_Trigger(TrigRecord *record, int ignored, int channelCount, QWidget *parent = nullptr);

    void SetHighRateMode(int highRate) override;
    int GetDeviceBlockSize() override;
    QByteArray BuildDeviceBlock() override;
    bool ExchangeData(bool save) override;
    void MakeRateDefaultRecord(TrigRecord *, int) override {}
    void MakeDefaultRecord(TrigRecord *record, const QVector<int> &channels, int count) override;
    void FillFromProtocolSetting(TrigRecord *record, const ProtocolTriggerRecord::Setup &setup) override;
    // The MMC quick environment's card is eMMC.
    void SetQuickEnvironmentEntry(int entry) override;
    void SetProtocol(SDTriggerRecord::Protocol protocol) { m_protocol = protocol; }
    SDTriggerRecord::Protocol Protocol() const { return m_protocol; }

    SD_ClauseStruct *SdClause() const { return m_sd; }
    VxSpinBox *Channel(int box) const { return box >= 0 && box < kChannelBoxes ? m_channels[box] : nullptr; }
    int GapUnit() const { return m_gapUnit; }
    int DataLength() const { return m_length; }

    QToolBox *toolBox;
    QRadioButton *raProtocolSD;
    QRadioButton *raProtocolMMC;
    QRadioButton *raCmdOnly;
    QRadioButton *raCmdResp;
    QGroupBox *gbLongIdle;
    QLineEdit *edLongIdle;
    QToolButton *bnLongIdleUnit;
    QSlider *slHostODLY;
    QSlider *slDeviceODLY;
    QLabel *lbHostODLY;
    QLabel *lbDeviceODLY;
    QRadioButton *raDataBit_8;
    QRadioButton *raDataBit_4;
    QRadioButton *raDataBit_1;
    QCheckBox *ckDataDDR;
    QComboBox *cbDataLength;
    QLabel *lbDATA[8];
    QPushButton *bnErrorChkSetting;
    QCheckBox *ckUsedAUX;

protected slots:
    void on_bnDefault_clicked() override;
    void on_CmdRespSelectChanged();
    void on_ProtocolTypeChanged();
    void on_slHostODLY_valueChanged(int value);
    void on_slDeviceODLY_valueChanged(int value);
    void on_bnLongIdleUnit_clicked();
    void on_edLongIdle_textChanged(const QString &text);
    void on_DataWidthChanged();
    void on_SettingToolBoxIndexChanged(int index);
    void on_bnErrorChkSetting_clicked();
    void on_ckUsedAUX_clicked(bool on);

private:
    void UpdateODLYLabels();
    bool ValidateGapTime();
    void CheckLength();
    void ShowLength(int length);
    void SetAuxUsed(bool on);
    QWidget *BuildProtocolPage();
    QWidget *BuildDataPage();
    QWidget *BuildChannelGroup();

    SD_ClauseStruct *m_sd = nullptr;
    VxSpinBox *m_channels[kChannelBoxes] = {};
    QWidget *m_datRows[8] = {};
    QGridLayout *m_channelGrid = nullptr;
    int m_gapUnit = 3;
    int m_length = 512;
    int m_width = 4;
    SDTriggerRecord::Protocol m_protocol = SDTriggerRecord::Unset;
};
