#pragma once

#include "storage/core/cCustNANDData.h"

#include <QDialog>

#include <functional>
#include <initializer_list>

class QCheckBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class VxSpinBox;
class cThresWidget;

// The "NAND Flash Channel Settings" dialog: on which probe slot a NAND
// device sits, its width, the channel of each I/O and control line, the
// chips probed, the part and the threshold. It edits a copy of a NAND
// channel block; the owner takes Data() after an accepted run. The part
// list and the per-line I/O mapping are the NAND module's dialogs, reached
// through the openers the program installs.
class cCustNAND : public QDialog
{
    Q_OBJECT
public:
    // Runs the vendor dialog on a part: in, the part fields of `part` (a
    // zero-filled block when no part was chosen); out, on acceptance, the
    // chosen part's fields and width. Returns whether it was accepted.
    using VendorOpener = std::function<bool(QWidget *parent, cCustNANDData &part)>;
    // Runs the per-line I/O mapping on the sixteen channels; returns
    // whether it was accepted (the channels then hold the mapping).
    using ChannelMapOpener =
        std::function<bool(QWidget *parent, bool x16, bool syncInterface, bool slotB, qint32 channels[16])>;
    static void SetOpeners(VendorOpener vendors, ChannelMapOpener channels);

    // The thirteen control lines in field order.
    enum Control
    {
        Cle,
        Ale,
        Re,
        We,
        Ce1,
        Rb1,
        Dqs,
        Ce2,
        Rb2,
        Ce3,
        Rb3,
        Ce4,
        Rb4,
        kControls
    };

    explicit cCustNAND(const cCustNANDData &block, QWidget *parent = nullptr);
    ~cCustNAND() override;

    cCustNANDData Data() const { return m_block; }
    // The information view of the primary NAND probe: the wiring moved to
    // the NAND probe and shown, not edited.
    void SetProbeInfoMode();

    VxSpinBox *ControlField(int line) const { return m_fields[line]; }
    VxSpinBox *Io0Field() const { return m_io0; }
    QString SpanText() const;

signals:
    void sig_ThresSlider_valueChanged();

private slots:
    void on_bnOK_clicked();
    void on_bnDefault_clicked();
    void on_bnCancel_clicked();
    void on_m_BN_UserDefined_clicked();
    void on_m_RD_ByteWidth_clicked();
    void on_m_RD_WordWidth_clicked();
    void on_m_RD_QuickSetup_clicked(bool checked);
    void on_m_RD_UserDefined_clicked(bool checked);
    void UpdateChannelsBySlotSelect();
    void on_ValueChangeIO0(int);
    void on_m_BN_Vendors_clicked();
    void on_m_CK_CE2_clicked(bool checked);
    void on_m_CK_CE4_clicked(bool checked);
    void on_m_CK_IGNORERB_clicked(bool checked);
    void on_m_CK_Single_RB_clicked(bool checked);

protected:
    void changeEvent(QEvent *event) override;

private:
    void BuildForm();
    void Retranslate();
    // One labelled channel row of the channel group.
    QSpinBox *AddRow(QLabel *&label, const char *labelName, const char *spinName, int x, int y);
    VxSpinBox *CoverWith(QSpinBox *formBox, int value);
    void EnableRow(QLabel *label, QSpinBox *box, bool on);
    // The CE# and R/B# rows of chips switched on or off (R/B# rows stay off
    // under don't care R/B), and the single R/B# choice they leave.
    void EnableChips(std::initializer_list<int> ceLines, std::initializer_list<int> rbLines, bool on);
    void ShowPartSummary();
    int Width() const;

    cCustNANDData m_block;
    bool m_keepIo0 = false;
    VxSpinBox *m_fields[kControls] = {};
    VxSpinBox *m_io0 = nullptr;
    cThresWidget *m_thres = nullptr;

    QPushButton *bnDefault = nullptr;
    QPushButton *bnOK = nullptr;
    QPushButton *bnCancel = nullptr;
    QGroupBox *m_GP_Channels = nullptr;
    QGroupBox *m_GB_DeviceWidth = nullptr;
    QRadioButton *m_RD_ByteWidth = nullptr;
    QRadioButton *m_RD_WordWidth = nullptr;
    QRadioButton *m_RD_QuickSetup = nullptr;
    QRadioButton *m_RD_UserDefined = nullptr;
    QPushButton *m_BN_UserDefined = nullptr;
    QLabel *m_LB_IO0 = nullptr;
    QSpinBox *m_SP_IO0 = nullptr;
    QLabel *m_LB_IOCHDISP = nullptr;
    QLabel *m_labels[kControls] = {};
    QSpinBox *m_spins[kControls] = {};
    QGroupBox *groupBox = nullptr;
    QRadioButton *m_RD_SlotA = nullptr;
    QRadioButton *m_RD_SlotB = nullptr;
    QCheckBox *m_CK_CE2 = nullptr;
    QCheckBox *m_CK_CE4 = nullptr;
    QCheckBox *m_CK_REVERSE_RE = nullptr;
    QCheckBox *m_CK_REVERSE_DQS = nullptr;
    QCheckBox *m_CK_IGNORERB = nullptr;
    QCheckBox *m_CK_Single_RB = nullptr;
    QGroupBox *groupBox_2 = nullptr;
    QLabel *label_8 = nullptr;
    QPushButton *m_BN_Vendors = nullptr;
    QLabel *m_LB_VendorName = nullptr;
    QLabel *m_LB_Startup = nullptr;
    QLabel *m_LB_tREA = nullptr;
    QLabel *m_LB_tDQSQ = nullptr;
    QGridLayout *m_ThresGridLayout = nullptr;
};
