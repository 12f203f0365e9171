#pragma once

class KDN_ChannelWidget;
class QGridLayout;
class cCommonSetDlg;

// The storage settings pages' probe and channel area: the page's storage
// channel widget (one of its own when none was installed) placed in the
// grid "m_ChannelGridLayout" of the area "gridLayoutWidget_2", a child of
// the page that the page puts into its layout (the grid's parent widget).
KDN_ChannelWidget *StoragePageChannelWidget(cCommonSetDlg *page);
QGridLayout *PlaceStorageChannelArea(cCommonSetDlg *page, KDN_ChannelWidget *probe);
