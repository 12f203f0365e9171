/*
 * Runs a modal dialog that lets the user pick a protocol and edit its settings, working on a copy
 * of the page's parameter store but directly on the page's module. A row change saves the old
 * protocol's block into the copy, asks the instrument to switch, then selects and loads the module
 * and builds a new settings page. OK repeats that hand-over and only then writes the copy back to
 * the page's store. Cancel, Escape and closing the window reload the module block taken at
 * opening. Settings pages are deleted before the module is selected anew, and signals carry the
 * button actions to them.
 */
#include "storage/ui/KDN_PAProtocolDlg.h"

#include "app/kit/MessageHelpers.h"
#include "device/core/DeviceInfoItems.h"
#include "device/core/DeviceLib.h"
#include "device/core/DevicePage.h"
#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/core/ProtocolModuleDispatch.h"
#include "protocol/core/cProtocolModule.h"
#include "protocol/core/cProtocolSettingStore.h"
#include "protocol/ui/cCommonSetDlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <vector>

namespace Block = ProtocolConfigBlock;

namespace {
constexpr int kWidth = 1032;
constexpr int kHeight = 679;
constexpr int kListWidth = 200;
// The secondary flag at byte 248 is the last header field the dialog reads:
// a shorter stored block (an old header's) counts as none.
constexpr int kStoredBlockMinimum = Block::FirmwareIdOffset + 1;
} // namespace

KDN_PAProtocolDlg::KDN_PAProtocolDlg(ProtocolSettingsPage *page, QWidget *parent)
    : QDialog(parent), m_protocolList(new QListWidget(this)), m_page(page)
{
    setWindowTitle(tr("Protocol Settings"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    QFont arial(QStringLiteral("Arial"), 10);
    m_protocolList->setObjectName(QStringLiteral("protocolList"));
    m_protocolList->setFont(arial);
    m_protocolList->setFixedWidth(kListWidth);
    auto *gridWidget = new QWidget(this);
    gridWidget->setObjectName(QStringLiteral("gridLayoutWidget"));
    m_gridLayout = new QGridLayout(gridWidget);
    m_gridLayout->setObjectName(QStringLiteral("gridLayout"));
    m_gridLayout->setContentsMargins(0, 0, 0, 0);
    const auto button = [&](const char *name, const QString &text, const char *icon) {
        auto *b = new QPushButton(text, this);
        // The object name ties the button to its slot: connectSlotsByName matches
        // on_<name>_<signal> exactly, so "CancelButton" needs its capital C to reach
        // on_CancelButton_clicked.
        b->setObjectName(QLatin1String(name));
        b->setFont(arial);
        if (icon)
            b->setIcon(QIcon(QLatin1String(icon)));
        return b;
    };
    m_defaultButton = button("defaultButton", tr("Default"), ":/icon/res/RVO_BTN_DEFAULT.png");
    m_applyButton = button("applyButton", tr("Apply"), nullptr);
    m_okButton = button("okButton", tr("OK"), ":/icon/res/RVO_BTN_OK.png");
    m_cancelButton = button("CancelButton", tr("Cancel"), ":/icon/res/RVO_BTN_CANCEL.png");
    auto *top = new QHBoxLayout;
    top->addWidget(m_protocolList);
    top->addWidget(gridWidget, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_defaultButton);
    buttons->addStretch();
    buttons->addWidget(m_applyButton);
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_cancelButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);
    // Must run after the list and buttons have their names and before ListInstrumentProtocols,
    // whose setCurrentItem relies on the connected row slot to show the first settings page.
    QMetaObject::connectSlotsByName(this);
    setFixedSize(kWidth, kHeight);

    if (!m_page)
        return;
    m_target = m_page->ProtocolSettings();
    m_currentId = m_openingId = m_target.protocolId;
    cProtocolModule *module = m_target.module;
    // Snapshot for RevertProtocol, taken before a row change can alter the module. The buffer is
    // cut to the size returned; a negative size becomes 0, and an empty snapshot is not loaded
    // back.
    m_openingBlock = QByteArray(cProtocolSettingStore::kParamBufferSize, '\0');
    m_openingBlock.resize(
        qMax(0, ProtocolModule_GetParamBlock(module, m_openingBlock.data(), m_openingBlock.size())));
    // Without a valid slot, a module and a store the list stays empty, and OK then does nothing
    // because no row is current.
    if (m_target.deviceSlot < 0 || m_target.deviceSlot >= DeviceLib::kSlotCount || !module || !m_target.store)
        return;
    // The dialog edits this copy, so dropping the dialog drops the edits; the page's store changes
    // only through Assign in on_okButton_clicked.
    m_store.reset(new cProtocolSettingStore(cProtocolSettingStore::CopyConstruct(module, *m_target.store)));
    ListInstrumentProtocols();
    // Only the button goes: applyClick is still emitted on every row change that leaves a settings
    // page.
    m_applyButton->hide();
}

KDN_PAProtocolDlg::~KDN_PAProtocolDlg() = default;

// Unreadable entries and ids the module does not know are skipped, so a row number can differ from
// the entry index: if entry 1 is skipped, entry 2 lands on row 1. Callers therefore go by the id
// in Qt::UserRole, not by the row.
void KDN_PAProtocolDlg::ListInstrumentProtocols()
{
    for (int i = 0; i < m_store->Count(); ++i) {
        int32_t id = 0;
        QString name;
        if (!DeviceLib::ReadProtocolEntry(m_target.deviceSlot, int(DeviceInfoItem::ProtocolEntry), i, &id, &name) ||
            !ProtocolModule_IsKnownId(id))
            continue;
        auto *row = new QListWidgetItem(name, m_protocolList);
        row->setData(Qt::UserRole, int(id));
        // The page's protocol is chosen as a click would: its settings
        // page shows at once.
        if (id == m_currentId)
            m_protocolList->setCurrentItem(row);
    }
}

int KDN_PAProtocolDlg::RowOf(int id) const
{
    for (int row = 0; row < m_protocolList->count(); ++row) {
        if (m_protocolList->item(row)->data(Qt::UserRole).toInt() == id)
            return row;
    }
    return -1;
}

// Returns an empty array for no store, no block or one too short, so callers need one isEmpty()
// check before reading header bytes at fixed offsets.
QByteArray KDN_PAProtocolDlg::StoredBlock(int id) const
{
    const QByteArray block = m_store ? m_store->ParamBlock(id) : QByteArray();
    return block.size() >= kStoredBlockMinimum ? block : QByteArray();
}

// Returns false when the instrument refuses. With a stored block its sample rate goes along, plus
// bit 0 of the high-rate byte: 3 gives 1, 2 gives 0.
bool KDN_PAProtocolDlg::TellInstrument(int id)
{
    const QByteArray block = StoredBlock(id);
    if (block.isEmpty())
        return DeviceLib::SelectProtocol(m_target.deviceSlot, uint32_t(id));
    return DeviceLib::SelectProtocolEx(m_target.deviceSlot, uint32_t(id),
                                       Block::Read<quint64>(block.constData(), Block::SampleRateOffset),
                                       quint8(block[Block::HighRateOffset]) & 1);
}

// Expects the module to be on protocol id already. A stored block that loads ends the work;
// otherwise the module is reset with a null block, and two fields of the stored block are carried
// over into the result.
void KDN_PAProtocolDlg::LoadStoredOrDefaults(int id)
{
    cProtocolModule *module = m_target.module;
    const QByteArray stored = StoredBlock(id);
    if (!stored.isEmpty() && ProtocolModule_LoadParamBlock(module, stored.constData(), stored.size()))
        return;
    ProtocolModule_LoadParamBlock(module, nullptr, 0);
    if (!m_store)
        return;
    // The block is read again afterwards, since there may have been none before this call. If it
    // is still missing or short, the module stays as the null load left it.
    m_store->EnsureBlocks(id);
    const QByteArray kept = StoredBlock(id);
    if (kept.isEmpty())
        return;
    std::vector<char> defaults(cProtocolSettingStore::kParamBufferSize);
    const int size = ProtocolModule_GetParamBlock(module, defaults.data(), int(defaults.size()));
    if (size < Block::kMinimumSize)
        return;
    // Only the include-waveform byte and the slot stamp survive from the stored block; all other
    // bytes are those the module just returned.
    defaults[Block::IncludeWaveformOffset] = kept[Block::IncludeWaveformOffset];
    Block::Write(defaults.data(), Block::SlotStampOffset, Block::Read<qint32>(kept.constData(), Block::SlotStampOffset));
    ProtocolModule_LoadParamBlock(module, defaults.data(), size);
}

// Call it after the module is selected and loaded, because the page is created from the module. A
// null page is allowed, so other methods test m_settingsPage before removing it.
void KDN_PAProtocolDlg::ShowSettingsPage()
{
    m_settingsPage = ProtocolModule_CreateSettingDlg(m_target.module, m_target.deviceSlot);
    if (!m_settingsPage)
        return;
    m_gridLayout->addWidget(m_settingsPage, 0, 0);
    m_settingsPage->setParent(m_gridLayout->parentWidget());
    // A child added to a parent that is already visible stays hidden until it is shown explicitly.
    m_settingsPage->show();
    // Direct connections make the page's slot finish before emit returns, so StoreCurrentParam,
    // called right after, reads the values just entered.
    connect(this, &KDN_PAProtocolDlg::okClick, m_settingsPage, &cCommonSetDlg::SettingOK, Qt::DirectConnection);
    connect(this, &KDN_PAProtocolDlg::applyClick, m_settingsPage, &cCommonSetDlg::SettingOK, Qt::DirectConnection);
    connect(this, &KDN_PAProtocolDlg::cancelClick, m_settingsPage, &cCommonSetDlg::SettingCancel,
            Qt::DirectConnection);
    connect(this, &KDN_PAProtocolDlg::defaultClick, m_settingsPage, &cCommonSetDlg::SettingDefault,
            Qt::DirectConnection);
}

// Needs a non-null page. The delete is immediate, not deferred, so the page is gone before the
// caller touches the module again.
void KDN_PAProtocolDlg::RemoveSettingsPage()
{
    m_settingsPage->hide();
    m_gridLayout->removeWidget(m_settingsPage);
    disconnect(this, nullptr, m_settingsPage, nullptr);
    delete m_settingsPage;
    m_settingsPage = nullptr;
}

void KDN_PAProtocolDlg::on_protocolList_currentRowChanged(int row)
{
    const int before = m_currentId;
    if (m_settingsPage) {
        // The page's values go into the module, the module's block into the
        // store: coming back to this protocol shows them again.
        emit applyClick();
        // m_currentId still names the protocol being left. Going from id 5 to id 9, the block is
        // saved under 5 and only then does m_currentId become 9.
        StoreCurrentParam();
        RemoveSettingsPage();
    }
    if (!m_page)
        return;
    m_currentId = row >= 0 && row < m_protocolList->count() ? m_protocolList->item(row)->data(Qt::UserRole).toInt()
                                                            : -1;
    if (m_currentId < 0)
        return;
    // The instrument is asked before the module is selected, so after a refusal the module still
    // matches the previous protocol.
    if (!TellInstrument(m_currentId)) {
        KeepProtocol(before, m_currentId);
        return;
    }
    ProtocolModule_Select(m_target.module, m_currentId);
    LoadStoredOrDefaults(m_currentId);
    ShowSettingsPage();
}

// Goes back to protocol id after the instrument refused another one; both are the same when OK is
// refused. The name is read from the list first, with the bare number used if the id has no row.
void KDN_PAProtocolDlg::KeepProtocol(int id, int refused)
{
    const int refusedRow = RowOf(refused);
    const QString name = refusedRow >= 0 ? m_protocolList->item(refusedRow)->text() : QString::number(refused);
    m_currentId = id;
    {
        // Without the blocker, setting the row would re-enter on_protocolList_currentRowChanged
        // and ask the instrument again. An id without a row gives -1, which clears the current
        // row, and no page is shown.
        const QSignalBlocker quiet(m_protocolList);
        m_protocolList->setCurrentRow(RowOf(id));
    }
    // The module never left that protocol: its page shows what it holds.
    if (m_protocolList->currentItem())
        ShowSettingsPage();
    QMessageBox::warning(this, windowTitle(), tr("The instrument refused the protocol %1.").arg(name));
}

// Saves the module's present block in the working copy under m_currentId, so that id must still
// match the protocol the module is on.
void KDN_PAProtocolDlg::StoreCurrentParam()
{
    if (!m_store)
        return;
    QByteArray block(cProtocolSettingStore::kParamBufferSize, '\0');
    const int size = ProtocolModule_GetParamBlock(m_target.module, block.data(), block.size());
    m_store->SaveParamBlock(m_currentId, block.constData(), size);
}

// The page hears cancelClick while it still exists, and is deleted before the module changes
// protocol. Selecting comes before loading, as the opening block belongs to the opening protocol.
void KDN_PAProtocolDlg::RevertProtocol()
{
    emit cancelClick();
    m_currentId = m_openingId;
    if (m_settingsPage)
        RemoveSettingsPage();
    if (!m_page)
        return;
    // The instrument is not told: the page selects its protocol on it again
    // before every run.
    ProtocolModule_Select(m_target.module, m_openingId);
    if (!m_openingBlock.isEmpty())
        ProtocolModule_LoadParamBlock(m_target.module, m_openingBlock.constData(), m_openingBlock.size());
}

void KDN_PAProtocolDlg::on_okButton_clicked()
{
    if (!m_protocolList->currentItem())
        return;
    if (!m_page || !m_store) {
        close();
        return;
    }
    // Save and Discard both go on; any other answer leaves the dialog open with nothing changed.
    if (m_page->HasUnsavedChanges() && m_page->PageRecordCount() > 2) {
        const QMessageBox::StandardButton answer = AskSaveModifiedRecord();
        if (answer == QMessageBox::Save)
            m_page->SaveFile();
        else if (answer != QMessageBox::Discard)
            return;
    }
    // From here reject() no longer reverts the module. A refusal below sets the state back to
    // Open, so that closing the dialog reverts again.
    m_closeState = Confirmed;
    emit okClick();
    StoreCurrentParam();
    // The module's objects are made anew below: no page may hold them then.
    if (m_settingsPage)
        RemoveSettingsPage();
    if (!TellInstrument(m_currentId)) {
        m_closeState = Open;
        KeepProtocol(m_currentId, m_currentId);
        return;
    }
    cProtocolModule *module = m_target.module;
    ProtocolModule_Select(module, m_currentId);
    const QByteArray block = StoredBlock(m_currentId);
    if (!block.isEmpty()) {
        ProtocolModule_LoadParamBlock(module, block.constData(), block.size());
        m_page->SetGraphMode(false);
    }
    // The second argument is the secondary flag from the stored block, false when there is no
    // block.
    m_page->SetFWID(uint(m_currentId), !block.isEmpty() && block[Block::FirmwareIdOffset] != 0);
    // The working copy reaches the page's store only now, after the instrument has accepted the
    // protocol.
    m_target.store->Assign(*m_store);
    m_page->ClearGraphicItem();
    m_page->SetModel();
    accept();
}

void KDN_PAProtocolDlg::on_applyButton_clicked()
{
    emit applyClick();
    StoreCurrentParam();
}

void KDN_PAProtocolDlg::on_defaultButton_clicked()
{
    emit defaultClick();
}

void KDN_PAProtocolDlg::on_CancelButton_clicked()
{
    // Any state but Open keeps reject() from reverting a second time.
    m_closeState = Cancelled;
    RevertProtocol();
    QDialog::reject();
}

void KDN_PAProtocolDlg::reject()
{
    // Closing the window or Escape: as Cancel, the module goes back.
    if (m_closeState == Open)
        RevertProtocol();
    QDialog::reject();
}

// A null page, or one that is not a ProtocolSettingsPage, counts as Accepted without a dialog, so
// the caller carries on as after OK.
int KDN_PAProtocolDlg::RunForPage(DevicePage *page)
{
    auto *settings = dynamic_cast<ProtocolSettingsPage *>(page);
    if (!settings)
        return QDialog::Accepted;
    KDN_PAProtocolDlg dialog(settings, dynamic_cast<QWidget *>(page));
    return dialog.exec();
}
