// Every protocol settings page carries a hidden storage channel widget once
// the storage subsystem is installed, and hears its OK.

#include "TestSuites.h"

#include "protocol/ui/cCommonSetDlg.h"
#include "storage/ui/KDN_ChannelWidget.h"

#include <QtTest>

#include <memory>

namespace {
class Page : public cCommonSetDlg
{
public:
    void SettingOK() override {}
    void SettingDefault() override {}
    void on_CustDlgClickOK() override { ++oks; }
    int oks = 0;
};
} // namespace

class TestKDN_ChannelWidget : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { cCommonSetDlg::SetStorageChannelWidgetFactory(nullptr); }
    void everyPageCarriesOne();
    void withoutTheStorageSubsystemNone();
};

void TestKDN_ChannelWidget::everyPageCarriesOne()
{
    KDN_ChannelWidget::InstallForSettingsPages();
    Page page;
    page.show();
    auto *widget = qobject_cast<KDN_ChannelWidget *>(page.StorageChannelWidget());
    QVERIFY(widget);
    QCOMPARE(widget->parentWidget(), &page);
    QVERIFY(widget->isHidden());
    emit widget->sig_CustDlgClickOK();
    QCOMPARE(page.oks, 1);
}

void TestKDN_ChannelWidget::withoutTheStorageSubsystemNone()
{
    Page page;
    QVERIFY(!page.StorageChannelWidget());
}

LUMIDEX_TEST_MAIN(TestKDN_ChannelWidget)
#include "TestKDN_ChannelWidget.moc"
