#include "protocol/ui/cCommonSetDlg.h"

#include "protocol/ui/cChannelWidget.h"
#include "protocol/ui/cThresWidget.h"

namespace {
cCommonSetDlg::StorageChannelWidgetFactory &Factory()
{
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
        m_storageChannelWidget = Factory()(this);
        if (m_storageChannelWidget)
            m_storageChannelWidget->hide();
    }
}

cCommonSetDlg::~cCommonSetDlg()
{
    // The channel widget first: its detector reads the threshold widget.
    delete m_channelWidget;
    delete m_thresWidget;
    delete m_storageChannelWidget;
}
