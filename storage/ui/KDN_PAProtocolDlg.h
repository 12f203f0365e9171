#pragma once

#include <QByteArray>
#include <QDialog>

#include <memory>

class DevicePage;

class QGridLayout;
class QListWidget;
class QPushButton;
class cCommonSetDlg;
class cProtocolModule;
class cProtocolSettingStore;

// What the dialog works on: the page's protocol module and store of protocol
// settings, the page's device slot (10: none) and protocol id.
struct ProtocolSettingsTarget
{
    cProtocolModule *module = nullptr;
    cProtocolSettingStore *store = nullptr;
    int deviceSlot = 10;
    int protocolId = 0;
};

// The "Protocol Settings" dialog of a protocol-analyzer page. It shows the
// settings page of the page's current protocol; OK moves the page's values
// into the protocol module's parameter block and saves that block into the
// page's store of protocol settings, Cancel (or closing the window) puts the
// module back on the block it had when the dialog opened. The dialog edits a
// private copy of the page's store and writes it back only on OK.
//
// This form serves the page's current protocol alone: the list of the
// instrument's protocols, switching between them and the page's own steps
// after OK come with the PA page.
class KDN_PAProtocolDlg : public QDialog
{
    Q_OBJECT
public:
    enum CloseState
    {
        Open = -1,
        Cancelled = 0,
        Confirmed = 1,
    };

    explicit KDN_PAProtocolDlg(const ProtocolSettingsTarget &target, QWidget *parent = nullptr);
    ~KDN_PAProtocolDlg() override;

    int CurrentProtocolId() const { return m_currentId; }
    int OpeningProtocolId() const { return m_openingId; }
    int State() const { return m_closeState; }
    // The shown settings page (owned by the dialog), or null.
    cCommonSetDlg *SettingsPage() const { return m_settingsPage; }

    // Runs the dialog modally; its QDialog result.
    static int Run(const ProtocolSettingsTarget &target, QWidget *parent);
    // The same for the page the device dialog has just connected: its
    // module, store, slot and protocol, with the page as the parent.
    static int RunForPage(DevicePage *page);

signals:
    void okClick();
    void cancelClick();
    void applyClick();
    void defaultClick();

private slots:
    void on_okButton_clicked();
    void on_applyButton_clicked();
    void on_defaultButton_clicked();
    void on_CancelButton_clicked();

public slots:
    void reject() override;

private:
    void ShowSettingsPage();
    void StoreCurrentParam();
    void RevertProtocol();
    QString ProtocolName(int id) const;

    int m_currentId = 0;
    int m_openingId = 0;
    QListWidget *m_protocolList;
    QGridLayout *m_gridLayout;
    QPushButton *m_defaultButton;
    QPushButton *m_applyButton;
    QPushButton *m_okButton;
    QPushButton *m_cancelButton;
    cCommonSetDlg *m_settingsPage = nullptr;
    std::unique_ptr<cProtocolSettingStore> m_store;
    ProtocolSettingsTarget m_target;
    QByteArray m_openingBlock;
    int m_closeState = Open;
};
