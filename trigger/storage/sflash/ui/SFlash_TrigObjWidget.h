#pragma once

#include "app/kit/cEditValueChecker.h"
#include "trigger/protocol/ui/ProtocolEventObject.h"

#include <QWidget>

class SFlash_TrigObj;
struct SFlashTriggerEvent;
class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;
class QSpinBox;
class QToolButton;
class cInputEdit;

// The editor of one serial-flash event: the command row (line mode, STR or
// DTR and the mirror byte of an octal command, one pattern or two when not
// equal), the address row (line mode, width, pattern, dummy cycles after
// it) and the data row (line mode, direction, four byte patterns,
// optionally at a fixed offset). Its controls are the event's truth while
// the dialog is open.
class SFlash_TrigObjWidget : public QWidget, public ProtocolEventEditor
{
    Q_OBJECT

public:
    explicit SFlash_TrigObjWidget(SFlash_TrigObj *object, QWidget *parent = nullptr);

    void ResetFields() override;
    void StoreToObject() override;
    void LoadFromObject() override;

    enum Row { CommandRow, AddressRow, DataRow };
    // The resource path of a compare button's icon.
    static QString IconPath(const QToolButton *button);

    QComboBox *CmdModeBox() const { return cbCmdMode; }
    QComboBox *DdrModeBox() const { return cbDDRMode; }
    QComboBox *AddrModeBox() const { return cbAddrMode; }
    QComboBox *DataModeBox() const { return cbDataMode; }
    QCheckBox *MirrorBox() const { return ckCompCmd; }
    QCheckBox *FixOffsetBox() const { return ckDataOfs; }
    QSpinBox *OffsetBox() const { return spDataOfs; }
    QSpinBox *DummyBox() const { return spDummyCycle; }
    QToolButton *CompareButton(Row row) const { return m_compare[row]; }
    QToolButton *WidthButton(int k) const { return k >= 0 && k < 4 ? m_width[k] : nullptr; }
    QRadioButton *DataInRadio() const { return raDataIn; }
    QRadioButton *DataOutRadio() const { return raDataOut; }
    cInputEdit *CmdEdit(int k) const { return k == 0 ? edCmdA : edCmdB; }
    cInputEdit *AddrEdit() const { return edAddr; }
    cInputEdit *DataEdit(int k) const { return k >= 0 && k < 4 ? m_dataEdits[k] : nullptr; }
    QLabel *DataLabel(int k) const { return k >= 0 && k < 4 ? m_dataLabels[k] : nullptr; }
    QLabel *CmdAndLabel() const { return lbCmdAnd; }
    QLabel *CmdCycleLabel() const { return lbCmdCycle; }
    QLabel *AddrCycleLabel() const { return lbAddrCycle; }
    QLabel *DataCycleLabel() const { return lbDataCycle; }
    QLabel *DataTitle() const { return lbData; }
    QWidget *CommandWidgets() const { return wdCommand; }
    QWidget *AddressWidgets() const { return wdAddress; }
    QWidget *DataWidgets() const { return wdData; }
    int AddressWidth() const { return m_addrWidth; }

public slots:
    void onUpdateUI();
    void onCmdLineModeChanged(int index);
    void onAddrLineModeChanged(int index);
    void onDataLineModeChanged(int index);
    void onCmdCompChanged(bool checked);
    void onAddrBitModeChanged();
    void onEqualStateChanged();
    void onDataDirChanged();
    void onDataDDRChanged(int index);
    void on_ckDataOfs_clicked();
    void on_spDataOfs_valueChanged(int value);

private:
    // The controls as an event (what StoreToObject gives the object).
    void ReadControls(SFlashTriggerEvent &event) const;

    SFlash_TrigObj *m_object;
    int m_cmdMode = 1;
    int m_addrMode = 0;
    int m_dataMode = 0;
    int m_dataOut = 1;
    int m_addrWidth = 24;
    bool m_fixedOffset = false;
    int m_dataOffset = 0;
    bool m_notEqual[3] = {};
    bool m_updating = false;
    cEditValueChecker m_checker;

    QComboBox *cbCmdMode;
    QComboBox *cbDDRMode;
    QLabel *lbCmdMode;
    QLabel *lbCmdCycle;
    QCheckBox *ckCompCmd;
    QLabel *lbCommand;
    cInputEdit *edCmdA;
    QLabel *lbCmdAnd;
    cInputEdit *edCmdB;
    QComboBox *cbAddrMode;
    QToolButton *m_width[4];
    QLabel *lbAddrMode;
    QLabel *lbAddrCycle;
    QLabel *lbAddress;
    cInputEdit *edAddr;
    QLabel *lbDummyCycle;
    QSpinBox *spDummyCycle;
    QLabel *lbDummyCycleNum;
    QComboBox *cbDataMode;
    QLabel *lbDataCycle;
    QLabel *lbDataMode;
    QRadioButton *raDataIn;
    QRadioButton *raDataOut;
    QLabel *lbData;
    QCheckBox *ckDataOfs;
    QSpinBox *spDataOfs;
    QLabel *lbDataOfs;
    cInputEdit *m_dataEdits[4];
    QLabel *m_dataLabels[4];
    QToolButton *m_compare[3];
    QWidget *wdCommand;
    QWidget *wdAddress;
    QWidget *wdData;
};
