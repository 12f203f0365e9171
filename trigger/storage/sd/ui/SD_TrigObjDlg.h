#pragma once

#include "trigger/storage/sd/ui/SDFrameDialog.h"

#include <QtGlobal>

// The trigger-object dialog of the SD 3.0 and eMMC settings pages (and of
// the data trigger's command): one 36-byte trigger object (byte 0 flags,
// byte 1 the care-byte count in bits 0-4, the frame's values in bytes 2-18
// and its care bits in 19-35, the frame's first bit in bit 7 of each first
// byte) and the index of its type in the list shown. "Filter" is never
// offered; a restricted dialog leaves out "Any Command" and "User
// Defined(48bit)". The DATA0 row stays hidden: the pages keep no DATA0
// condition, and a store clears its bits.
class SD_TrigObjDlg : public SDFrameDialog
{
    Q_OBJECT

public:
    static constexpr int kEntryBytes = 36;

    SD_TrigObjDlg(const quint8 *entry, int savedIndex, bool eMMC, bool commandOnly, bool restricted,
                  QWidget *parent = nullptr);

    void GetCmdTrigSetting(quint8 *entry, qint8 *index) const;
    QString CurrentTypeText() const;

    const quint8 *Entry() const { return m_entry; }

    void on_cbCmdType_currentIndexChanged(int index) override;
    void on_EditKillFocus() override;
    void on_bnDefault_clicked() override;
    void on_bnOK_clicked() override;

public slots:
    void on_CmdRespTypeChanged();

private:
    void FillTypeList();
    void Open();
    void StoreEntry();

    quint8 m_entry[kEntryBytes] = {};
    int m_savedIndex;
    bool m_sd;
    bool m_command = true;
    bool m_commandOnly;
    bool m_restricted;
};
