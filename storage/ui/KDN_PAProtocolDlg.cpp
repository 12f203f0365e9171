#include "storage/ui/KDN_PAProtocolDlg.h"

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
#include <QPushButton>
#include <QVBoxLayout>

#include <cstring>

namespace Block = ProtocolConfigBlock;

namespace {
constexpr int kWidth = 1032;
constexpr int kHeight = 679;
constexpr int kListWidth = 200;
} // namespace

KDN_PAProtocolDlg::KDN_PAProtocolDlg(const ProtocolSettingsTarget &target, QWidget *parent)
    : QDialog(parent), m_protocolList(new QListWidget(this)), m_target(target)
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
    QMetaObject::connectSlotsByName(this);
    setFixedSize(kWidth, kHeight);

    m_currentId = m_openingId = m_target.protocolId;
    cProtocolModule *module = m_target.module;
    const cProtocolSettingStore *store = m_target.store;
    if (m_target.deviceSlot < 0 || m_target.deviceSlot >= DeviceLib::kSlotCount || !module || !store)
        return;
    m_store.reset(new cProtocolSettingStore(cProtocolSettingStore::CopyConstruct(module, *store)));
    m_openingBlock = QByteArray(cProtocolSettingStore::kParamBufferSize, '\0');
    m_openingBlock.resize(
        qMax(0, ProtocolModule_GetParamBlock(module, m_openingBlock.data(), m_openingBlock.size())));
    if (ProtocolModule_IsKnownId(m_currentId) && m_store->IndexOf(m_currentId) >= 0) {
        auto *row = new QListWidgetItem(ProtocolName(m_currentId), m_protocolList);
        row->setData(Qt::UserRole, m_currentId);
        m_protocolList->setCurrentItem(row);
        ShowSettingsPage();
    }
    m_applyButton->hide();
}

KDN_PAProtocolDlg::~KDN_PAProtocolDlg() = default;

int KDN_PAProtocolDlg::Run(const ProtocolSettingsTarget &target, QWidget *parent)
{
    KDN_PAProtocolDlg dialog(target, parent);
    return dialog.exec();
}

QString KDN_PAProtocolDlg::ProtocolName(int id) const
{
    const int index = m_store ? m_store->IndexOf(id) : -1;
    const QString name = index >= 0 ? m_store->NameAt(index) : QString();
    return name.isEmpty() ? QString::number(id) : name;
}

void KDN_PAProtocolDlg::ShowSettingsPage()
{
    m_settingsPage = ProtocolModule_CreateSettingDlg(m_target.module, m_target.deviceSlot);
    if (!m_settingsPage)
        return;
    m_gridLayout->addWidget(m_settingsPage, 0, 0);
    m_settingsPage->setParent(m_gridLayout->parentWidget());
    connect(this, &KDN_PAProtocolDlg::okClick, m_settingsPage, &cCommonSetDlg::SettingOK, Qt::DirectConnection);
    connect(this, &KDN_PAProtocolDlg::applyClick, m_settingsPage, &cCommonSetDlg::SettingOK, Qt::DirectConnection);
    connect(this, &KDN_PAProtocolDlg::cancelClick, m_settingsPage, &cCommonSetDlg::SettingCancel,
            Qt::DirectConnection);
    connect(this, &KDN_PAProtocolDlg::defaultClick, m_settingsPage, &cCommonSetDlg::SettingDefault,
            Qt::DirectConnection);
}

void KDN_PAProtocolDlg::StoreCurrentParam()
{
    if (!m_store)
        return;
    QByteArray block(cProtocolSettingStore::kParamBufferSize, '\0');
    const int size = ProtocolModule_GetParamBlock(m_target.module, block.data(), block.size());
    m_store->SaveParamBlock(m_currentId, block.constData(), size);
}

void KDN_PAProtocolDlg::RevertProtocol()
{
    emit cancelClick();
    m_currentId = m_openingId;
    // The module goes back to the block it had; the instrument is not told.
    if (m_store && !m_openingBlock.isEmpty())
        ProtocolModule_LoadParamBlock(m_target.module, m_openingBlock.constData(), m_openingBlock.size());
}

void KDN_PAProtocolDlg::on_okButton_clicked()
{
    if (!m_protocolList->currentItem())
        return;
    if (!m_store) {
        close();
        return;
    }
    m_closeState = Confirmed;
    emit okClick();
    StoreCurrentParam();
    const QByteArray block = m_store->ParamBlock(m_currentId);
    const int slot = m_target.deviceSlot;
    if (block.size() >= Block::kOldHeaderSize)
        DeviceLib::SelectProtocolEx(slot, uint32_t(m_currentId), Block::Read<quint64>(block.constData(),
                                                                                       Block::SampleRateOffset),
                                    quint8(block[Block::HighRateOffset]) & 1);
    else
        DeviceLib::SelectProtocol(slot, uint32_t(m_currentId));
    m_target.store->Assign(*m_store);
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

int KDN_PAProtocolDlg::RunForPage(DevicePage *page)
{
    return Run({page->ProtocolModule(), page->ProtocolSettingStore(), page->DeviceSlot(), page->ProtocolId()},
               dynamic_cast<QWidget *>(page));
}
