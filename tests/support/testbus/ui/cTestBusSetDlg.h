#pragma once

#include "protocol/ui/cCommonSetDlg.h"

class cProtocolModule;

// TestBus's settings page: the channel panel with "RX" and "TX", the baud
// rate list and the threshold.
class cTestBusSetDlg : public cCommonSetDlg
{
    Q_OBJECT
public:
    static const int kBaudRates[];

    explicit cTestBusSetDlg(cProtocolModule *module, QWidget *parent = nullptr);

public slots:
    void SettingOK() override;
    void SettingDefault() override;

private:
    void Load();

    cProtocolModule *m_module;
};
