#pragma once

#include "trigger/storage/sd/ui/SDFrameForm.h"
#include "trigger/storage/sd/ui/SDFrameTypeList.h"

#include <QDialog>
#include <QtGlobal>

class QAction;

// The legacy SD trigger editor of the UHS-II settings page: one SD command
// or response carried in an SD-TRAN packet, over a 12-byte setting (values
// of the frame's first 40 bits in bytes 0-4, their care bits in 5-9, the
// type chosen in byte 10, 255 for none, the list in byte 11: 0 commands,
// else responses). Fields from bit 40 on lie outside the setting: they show
// don't care and are neither edited nor stored.
class UHSII_SDTrigWidget : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kSettingBytes = 12;
    static constexpr int kStoredBits = 40;

    UHSII_SDTrigWidget(const quint8 *setting, QWidget *parent = nullptr);

    void GetTrigSetting(quint8 *out) const;
    QString GetCommandText() const;

    const SDFrameForm &Form() const { return m_form; }
    QPushButton *Button(int i) const { return i >= 0 && i < 3 ? m_buttons[i] : nullptr; }

public slots:
    void on_cbCmdType_currentIndexChanged(int index);
    void on_EditKillFocus();
    void on_bnDefault_clicked();
    void on_bnOK_clicked();
    void on_bnCancel_clicked();
    // Kept for the form's slot list: the legacy editor has no user commands.
    void on_bnSLOption_clicked() {}

private:
    void FillTypeList();
    void SelectStoredType();
    void LoadSetting();
    void StoreSetting();

    SDFrameForm m_form;
    SDFrameTypeList m_types;
    QPushButton *m_buttons[3] = {};
    quint8 m_setting[kSettingBytes] = {};
};
