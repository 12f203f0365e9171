/*
 * Builds the parts that protocol settings pages share and arranges them. The constructor creates
 * the channel and threshold widgets without a parent, a page sets them up through
 * SetupBusChannels, and one of the two layout methods places them. The storage widget comes from a
 * factory shared by the whole program, so that has to be installed before the first page that
 * needs it is constructed.
 */
#include "protocol/ui/cCommonSetDlg.h"

#include "protocol/core/ProtocolPageHelpers.h"
#include "protocol/ui/cChannelWidget.h"
#include "protocol/ui/cThresWidget.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
// The channel list of a page opened without a device.
constexpr int kChannelsWithoutDevice = 16;

cCommonSetDlg::StorageChannelWidgetFactory &Factory()
{
    // Being local to the function, the factory is constructed on first use, so it can be installed
    // during static initialization too. It is empty until then, which the constructor tests.
    static cCommonSetDlg::StorageChannelWidgetFactory factory;
    return factory;
}
} // namespace

void cCommonSetDlg::SetStorageChannelWidgetFactory(StorageChannelWidgetFactory factory)
{
    Factory() = std::move(factory);
}

cCommonSetDlg::cCommonSetDlg(QWidget *parent)
    : cCommonWidgetChange(parent), m_channelWidget(new cChannelWidget), m_thresWidget(new cThresWidget)
{
    if (Factory()) {
        // The page's derived part does not exist yet here, so the factory can use the pointer as a
        // plain parent but cannot reach overrides of the page.
        m_storageChannelWidget = Factory()(this);
        if (m_storageChannelWidget)
            m_storageChannelWidget->hide();
    }
}

cCommonSetDlg::~cCommonSetDlg()
{
    // The channel widget first: its detector reads the threshold widget.
    delete m_channelWidget;
    // A deleted widget leaves its parent's child list, so QWidget's destructor does not delete it
    // again, whether or not a layout has adopted it.
    delete m_thresWidget;
    delete m_storageChannelWidget;
}

void cCommonSetDlg::SetupBusChannels(int lineBit, const QStringList &signalLabels, int portKind)
{
    m_channelWidget->CaptureChannelBits = lineBit;
    const int count = DeviceChannelCount();
    // A device count of 0 gives 16 channels, a count of 34 stays 34.
    m_channelWidget->Setup(count > 0 ? count : kChannelsWithoutDevice, signalLabels.size(), portKind, m_thresWidget,
                           false, false);
    for (int i = 0; i < signalLabels.size(); ++i)
        m_channelWidget->SetSignalLabel(i, signalLabels[i]);
}

void cCommonSetDlg::LayOutBusPage(QWidget *options, QGridLayout *thresholdGrid, QGridLayout *channelGrid)
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(options);
    layout->addLayout(thresholdGrid);
    layout->addLayout(channelGrid);
    layout->addStretch();
    thresholdGrid->addWidget(m_thresWidget);
    channelGrid->addWidget(m_channelWidget);
}

QList<QLabel *> cCommonSetDlg::AddComboRows(QGridLayout *grid, QWidget *owner, const QList<ComboRow> &rows)
{
    QList<QLabel *> labels;
    int r = 0;
    for (const ComboRow &row : rows) {
        // metaObject() is virtual, so the translation context is the class of the page itself, not
        // this base.
        auto *label = new QLabel(QCoreApplication::translate(metaObject()->className(), row.label), owner);
        label->setObjectName(QString::fromLatin1(row.labelName));
        if (row.boxName)
            row.box->setObjectName(QString::fromLatin1(row.boxName));
        grid->addWidget(label, r, 0);
        grid->addWidget(row.box, r, 1);
        labels.append(label);
        ++r;
    }
    return labels;
}

void cCommonSetDlg::LayOutChannelsFirst(QGridLayout *channelGrid, const QList<QWidget *> &between,
                                        QGridLayout *thresholdGrid)
{
    auto *layout = new QVBoxLayout(this);
    auto *upper = new QWidget(this);
    upper->setObjectName(QStringLiteral("gridLayoutWidget_2"));
    // The area takes over the grid, so widgets added to the grid below become children of the
    // area.
    upper->setLayout(channelGrid);
    layout->addWidget(upper);
    for (QWidget *widget : between)
        layout->addWidget(widget);
    auto *lower = new QWidget(this);
    lower->setObjectName(QStringLiteral("gridLayoutWidget"));
    lower->setLayout(thresholdGrid);
    layout->addWidget(lower);
    layout->addStretch();
    channelGrid->addWidget(m_channelWidget);
    thresholdGrid->addWidget(m_thresWidget);
}
