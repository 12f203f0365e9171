#include "storage/ui/KDN_ChannelWidget.h"

#include "protocol/ui/cCommonSetDlg.h"

KDN_ChannelWidget::KDN_ChannelWidget(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("KDN_ChannelWidget"));
}

void KDN_ChannelWidget::InstallForSettingsPages()
{
    cCommonSetDlg::SetStorageChannelWidgetFactory([](QWidget *page) {
        auto *widget = new KDN_ChannelWidget(page);
        // The page's on_CustDlgClickOK hears the widget's OK.
        if (auto *settings = qobject_cast<cCommonSetDlg *>(page))
            QObject::connect(widget, &KDN_ChannelWidget::sig_CustDlgClickOK, settings,
                             &cCommonSetDlg::on_CustDlgClickOK);
        return widget;
    });
}
