#pragma once

#include "trigger/protocol/ui/ProtocolTriggerDialog.h"

class USBPD_ClauseStruct;
class QCheckBox;
class QLineEdit;

// The USB PD trigger dialog: the CC channel, the data rate in kbit/s, the
// start and end of frame, the four error triggers and the clause program
// of up to eight message events.
class USBPD_Trigger : public ProtocolTriggerDialog
{
    Q_OBJECT

public:
    USBPD_Trigger(TrigRecord *record, int ignored, int channelCount, QWidget *parent = nullptr);

    bool ExchangeData(bool save) override;
    void MakeRateDefaultRecord(TrigRecord *record, int flag) override;
    void MakeDefaultRecord(TrigRecord *, const QVector<int> &, int) override {}
    void FillFromProtocolSetting(TrigRecord *record, const ProtocolTriggerRecord::Setup &setup) override;

    // The data rate a text gives: a decimal number of kbit/s, truncated;
    // false for a text that is no number, negative or above 2^32 - 1.
    static bool ReadRate(const QString &text, quint32 *kbps);
    // Whether the rate text is shown red: no number, or a rate whose
    // timing does not fit (or is 0) at the record's sample rate.
    bool RateIsRed() const { return m_rateRed; }

    USBPD_ClauseStruct *PdClause() const { return m_pd; }
    VxSpinBox *CcBox() const { return spCCCH; }
    QLineEdit *RateEdit() const { return leDatRate; }
    QCheckBox *StartBox() const { return ckSOP; }
    QCheckBox *EndBox() const { return ckEOP; }
    QCheckBox *SopErrorBox() const { return ckSOPError; }
    QCheckBox *EopErrorBox() const { return ckEOPError; }
    QCheckBox *ChunkErrorBox() const { return ckChunkError; }
    QCheckBox *CrcErrorBox() const { return ckCRC32Error; }

protected:
    void AddRateBytes(const TrigRecord &record, QByteArray &block) const override;

protected slots:
    void on_bnDefault_clicked() override;

private:
    void RecheckRate();

    USBPD_ClauseStruct *m_pd = nullptr;
    VxSpinBox *spCCCH;
    QLineEdit *leDatRate;
    QCheckBox *ckSOPError;
    QCheckBox *ckEOPError;
    QCheckBox *ckChunkError;
    QCheckBox *ckCRC32Error;
    QCheckBox *ckSOP;
    QCheckBox *ckEOP;
    bool m_rateRed = false;
};
