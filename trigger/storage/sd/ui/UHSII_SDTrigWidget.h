#pragma once

#include "trigger/storage/sd/ui/SDFrameDialog.h"

#include <QtGlobal>

// The legacy SD trigger editor of the UHS-II settings page: one SD command
// or response carried in an SD-TRAN packet, over a 12-byte setting (values
// of the frame's first 40 bits in bytes 0-4, their care bits in 5-9, the
// type chosen in byte 10, 255 for none, the list in byte 11: 0 commands,
// else responses). Fields from bit 40 on lie outside the setting: they show
// don't care and are neither edited nor stored.
class UHSII_SDTrigWidget : public SDFrameDialog
{
    Q_OBJECT

public:
    static constexpr int kSettingBytes = 12;
    static constexpr int kStoredBits = 40;

    UHSII_SDTrigWidget(const quint8 *setting, QWidget *parent = nullptr);

    void GetTrigSetting(quint8 *out) const;
    QString GetCommandText() const;

    void on_cbCmdType_currentIndexChanged(int index) override;
    void on_EditKillFocus() override;
    void on_bnDefault_clicked() override;
    void on_bnOK_clicked() override;

private:
    void FillTypeList();
    void SelectStoredType();
    void LoadSetting();
    void StoreSetting();

    quint8 m_setting[kSettingBytes] = {};
};
