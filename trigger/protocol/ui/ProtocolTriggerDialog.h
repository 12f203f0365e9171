#pragma once

#include "trigger/protocol/core/ProtocolFamilyBlock.h"
#include "trigger/ui/VirtualClauseTrig_UI.h"

class ProtocolRateCombo;
class QBoxLayout;
class QHBoxLayout;
class QVBoxLayout;
class QCheckBox;
class QGroupBox;
class QPushButton;
class VxSpinBox;

// The middle base of the bus trigger families (CAN, I2C, SPI, ...): the
// family's layout answers the block size and builds the block from the
// caller's record alone; the Default, OK and Cancel buttons; the channel
// boxes of the page's channel count. A family adds its form, its clause
// structure and its record fields.
class ProtocolTriggerDialog : public VirtualClauseTrig_UI
{
    Q_OBJECT

public:
    ProtocolTriggerDialog(TrigRecord *record, const ProtocolFamilyLayout &layout, int channelCount,
                          QWidget *parent);

    int GetDeviceBlockSize() override { return m_layout.blockSize; }
    // The layout's block, then the bytes the family derives from the
    // record's current sample rate (AddRateBytes): a rate changed since the
    // last save, or a converted record never saved, still gets its own.
    QByteArray BuildDeviceBlock() override;
    // A family without a port of the instrument's own: the record never
    // selects one, no labels, no fixed channel (-1). Families with a port
    // answer from their record.
    bool UsesExtPin() override { return false; }
    QStringList GetChannelLabels() override { return {}; }
    int GetTrigChannel() override { return -1; }

    const ProtocolFamilyLayout &Layout() const { return m_layout; }
    int ChannelCount() const { return m_channelCount; }

    QPushButton *DefaultButton() const { return m_default; }
    QPushButton *OkButton() const { return m_ok; }
    QPushButton *CancelButton() const { return m_cancel; }

protected:
    // Bytes of the block that depend on the sample rate; nothing by default.
    virtual void AddRateBytes(const TrigRecord &record, QByteArray &block) const;
    // A channel box of the dialog: 0 to the channel count − 1 (at most 127).
    VxSpinBox *MakeChannelBox();
    // The form of a side-by-side dialog: the dialog's object name and
    // "Dialog" title, a column holding the row returned (for the side
    // column and the clause group) and, below it, the button row.
    QHBoxLayout *MakeFormRow(const char *name);
    // The side column of the form at the end of a row (layoutWidget, its
    // verticalLayout without margins), for the family's groups.
    QVBoxLayout *AddSideColumn(QBoxLayout *row);
    // One row of the "Channel" group: a signal always used has a label; one
    // the user may leave out has a check box of that object name.
    struct ChannelRow
    {
        const char *check;
        QString text;
    };
    // The "Channel" group (gbChannel, grid glChannel) at the end of a
    // column: per row its label (label_2, label_3, ... by row) or check box
    // and its channel box (Arial 9) beside it, into boxes[k] and checks[k]
    // (null for a labelled row).
    QGroupBox *AddChannelGroup(QBoxLayout *column, const QVector<ChannelRow> &rows, VxSpinBox **boxes,
                               QCheckBox **checks);
    // The Default, OK and Cancel buttons in a row (object names bnDefault,
    // bnOK, bnCancel, with their icons), for the family's form to place.
    QWidget *MakeButtonRow();
    // The "Data Rate" group (groupBox: cbDataRate and "bps") at the end of
    // a column, its rate checked against the record's sample rate and the
    // family's count field of fieldBits bits; a family may give the group
    // its own title.
    ProtocolRateCombo *AddRateGroup(QBoxLayout *column, int fieldBits, const QString &title = QString());
    // The "Clause Trigger" group (gbClauseTrig) at the end of a row or
    // column, with the given stretch (a row gives it its room); the frame
    // inside it that CreateClauseArea builds in.
    QWidget *AddClauseGroup(QBoxLayout *row, int stretch = 1);
    // The "Simple Trigger" group (gbSimpleTrig, a column) at the end of a
    // row or column, for the family's check boxes (AddCheck); a family may
    // give the group its own title.
    QGroupBox *AddSimpleGroup(QBoxLayout *into, const QString &title = QString());
    // A check box named name at the end of a group's column.
    QCheckBox *AddCheck(QGroupBox *group, const char *name, const QString &text);
    // The end of ExchangeData(true), as every family ends it: the family's
    // code word and the clause program into its record copy, the copy into
    // the caller's record, the second sample rate from the first.
    void StoreClauseRecord(quint16 codeWord);
    // The constructor's tail: the record into the controls; a record no
    // protocol dialog filled opens with the Default button's settings.
    void LoadRecord();

protected slots:
    // What the buttons run: the family's Default, StoreToRecord, reject.
    virtual void on_bnDefault_clicked() = 0;
    virtual void on_bnOK_clicked();
    virtual void on_bnCancel_clicked();

private:
    ProtocolFamilyLayout m_layout;
    int m_channelCount;
    QPushButton *m_default = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
};
