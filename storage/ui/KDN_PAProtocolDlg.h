#pragma once

#include "storage/ui/ProtocolSettingsPage.h"

#include <QByteArray>
#include <QDialog>

#include <memory>

class DevicePage;

class QGridLayout;
class QListWidget;
class QPushButton;
class cCommonSetDlg;
class cProtocolSettingStore;

// The "Protocol Settings" dialog of a protocol-analyzer page. The list on the
// left holds every protocol the page's instrument reports that a protocol
// module knows; the right side shows the settings page of the selected one.
// Choosing a row switches the instrument and the page's module to that
// protocol at once (a protocol the instrument refuses is said, and the list,
// the module and the settings stay on the one before). OK keeps the choice:
// the page's store takes the edited settings and the page runs the protocol.
// Cancel, Escape or closing the window put the module back on the protocol
// and the block it had when the dialog opened. The dialog edits a private
// copy of the page's store, so each protocol's values survive switching back
// and forth, and writes it back only on OK.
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

    // Without a page, or on a page without a device, the list stays empty.
    explicit KDN_PAProtocolDlg(ProtocolSettingsPage *page, QWidget *parent = nullptr);
    ~KDN_PAProtocolDlg() override;

    int CurrentProtocolId() const { return m_currentId; }
    int OpeningProtocolId() const { return m_openingId; }
    int State() const { return m_closeState; }
    // The shown settings page (owned by the dialog), or null.
    cCommonSetDlg *SettingsPage() const { return m_settingsPage; }

    // Runs the dialog modally for the page the device dialog has just
    // connected, with the page as parent; its QDialog result. A page that
    // holds no protocols has nothing to confirm: accepted.
    static int RunForPage(DevicePage *page);

signals:
    void okClick();
    void cancelClick();
    void applyClick();
    void defaultClick();

private slots:
    void on_protocolList_currentRowChanged(int row);
    void on_okButton_clicked();
    void on_applyButton_clicked();
    void on_defaultButton_clicked();
    void on_CancelButton_clicked();

public slots:
    void reject() override;

private:
    void ListInstrumentProtocols();
    void ShowSettingsPage();
    void RemoveSettingsPage();
    // The private store's block of the id; empty when it has none or one too
    // short to hold the header fields the dialog reads.
    QByteArray StoredBlock(int id) const;
    // The instrument runs the protocol, at the stored block's rate when
    // there is one; false when it refuses.
    bool TellInstrument(int id);
    // The module on the protocol's stored block, or on its defaults with the
    // stored include-waveform byte and slot stamp.
    void LoadStoredOrDefaults(int id);
    void StoreCurrentParam();
    void RevertProtocol();
    // A refused selection: the list and the settings page back on the
    // protocol before, and the user told.
    void KeepProtocol(int id, int refused);
    int RowOf(int id) const;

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
    ProtocolSettingsPage *m_page = nullptr;
    ProtocolSettingsTarget m_target;
    // The module's block at opening, which Cancel gives it back.
    QByteArray m_openingBlock;
    int m_closeState = Open;
};
