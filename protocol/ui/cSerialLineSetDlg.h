#pragma once

#include "protocol/ui/cCommonSetDlg.h"

class QLabel;
class cSerialLineParam;

// The base of the serial-line settings pages with a Tx and an Rx line
// (UART, Modbus): the channel widget with the dedicated RS-485 port where
// the device has one (bit 0 of header byte 52), the baud-rate presets, the
// threshold, and the confirmation of these into the parameter block. A baud
// rate outside the module's limits takes the nearest one and the page says
// so in its notice.
class cSerialLineSetDlg : public cCommonSetDlg
{
    Q_OBJECT
public:
    cSerialLineSetDlg(cSerialLineParam *param, QWidget *parent = nullptr);

    // What the last confirmation said of the baud rate (empty: the rate was
    // used as given).
    QString BaudNotice() const;
    // Whether the device has the dedicated port.
    bool PortCapable() const;

protected:
    // Sets the channel widget and threshold up from the block; the page
    // lays out first (the notice label goes where it places it).
    void SetUpLines();
    // Writes port, channels, masks, baud rate and threshold.
    void ConfirmLines();
    // The controls' line defaults (LA port, channels 0 and 1, 9600 baud).
    void DefaultLines();
    QLabel *BaudNoticeLabel() const { return m_baudNotice; }

private:
    cSerialLineParam *m_param;
    QLabel *m_baudNotice;
};
