#pragma once

#include <QWidget>

// The storage probe and channel assignment widget of the storage pages
// (eMMC, NAND flash, UHS-II). Every protocol settings page creates one and
// hides it; the storage pages show and drive it. It holds no controls yet:
// the storage probe set-up comes with the storage modules.
class KDN_ChannelWidget : public QWidget
{
    Q_OBJECT
public:
    explicit KDN_ChannelWidget(QWidget *parent = nullptr);

    // Makes every protocol settings page carry one (cCommonSetDlg's storage
    // channel widget); the program calls it once at start-up.
    static void InstallForSettingsPages();

signals:
    // The storage page's OK inside the widget's own dialogs.
    void sig_CustDlgClickOK();
};
