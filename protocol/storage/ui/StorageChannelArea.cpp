/*
 * Finds or creates the page's probe widget and sets it at the top of a named grid area that the
 * page then adds to its own layout.
 */
#include "protocol/storage/ui/StorageChannelArea.h"

#include "protocol/ui/cCommonSetDlg.h"
#include "storage/ui/KDN_ChannelWidget.h"

#include <QGridLayout>

KDN_ChannelWidget *StoragePageChannelWidget(cCommonSetDlg *page)
{
    auto *probe = qobject_cast<KDN_ChannelWidget *>(page->StorageChannelWidget());
    return probe ? probe : new KDN_ChannelWidget(page);
}

QGridLayout *PlaceStorageChannelArea(cCommonSetDlg *page, KDN_ChannelWidget *probe)
{
    auto *area = new QWidget(page);
    area->setObjectName(QStringLiteral("gridLayoutWidget_2"));
    area->setMinimumSize(351, 621);
    auto *grid = new QGridLayout(area);
    grid->setObjectName(QStringLiteral("m_ChannelGridLayout"));
    grid->setContentsMargins(0, 0, 0, 0);
    probe->setParent(area);
    // Keeps the layout from squeezing the probe below its present size.
    probe->setMinimumSize(probe->size());
    grid->addWidget(probe, 0, 0);
    // The empty row 1 takes spare height, holding the probe on top.
    grid->setRowStretch(1, 1);
    return grid;
}
