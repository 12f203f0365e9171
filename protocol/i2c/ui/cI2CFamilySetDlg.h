#pragma once

#include "protocol/ui/cCommonSetDlg.h"

#include <QStringList>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;

// The settings page of the buses on I2C's two lines (I2C, SMBus, PMBus, HID
// over I2C): SCK and SDA on two logic channels or on the instrument's own
// port, the addressing mode, a PEC box where the bus has one, and the
// threshold. A bus page shows its block through ShowSettings and reads the
// controls back through ReadSettings; what the block holds is the page's.
class cI2CFamilySetDlg : public cCommonSetDlg
{
    Q_OBJECT
public:
    // How a bus draws the page.
    struct Form
    {
        QString title;         // empty: the hosting dialog names the page
        QStringList addrModes; // the addressing combo's items, index = field
        QString pecText;       // empty: no PEC box
        int portKind;          // cChannelWidget::PortKind
        QString portText;      // the own port's button, when the kind has one
        bool channelsFirst;    // the channel widget above the options
    };
    // What the controls hold.
    struct Settings
    {
        bool ownPort;
        int clock;
        int data;
        int addrMode;
        bool pec;
        int threshold;
    };

    QComboBox *AddrModeBox() const { return m_CB_AddrMode; }
    QCheckBox *PecBox() const { return m_CK_PEC; }

protected:
    cI2CFamilySetDlg(const Form &form, QWidget *parent);

    // The own port shows its button checked and the threshold disabled; the
    // channel rows then show channels 0 and 1.
    void ShowSettings(const Settings &settings);
    // Ends a running data-rate detection, then reads the controls.
    Settings ReadSettings();
    // The controls of the defaults; the block changes at the next OK.
    void ShowDefaultSettings(bool ownPort, int threshold);
    // The channel mask words of the block: the own port's pair at offset 30,
    // or every channel's bit at 32 with 40 cleared.
    static void WriteLineMask(quint8 *block, bool ownPort, int clock, int data, quint16 ownPortMask);

private:
    QComboBox *m_CB_AddrMode;
    QCheckBox *m_CK_PEC = nullptr;
    QGridLayout *m_ThresGridLayout;
    QGridLayout *m_ChannelGridLayout;
};
