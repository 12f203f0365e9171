#pragma once

#include "protocol/storage/ui/StorageFilterWidget.h"

class cProtocolModule;
class cSD30Filter;

// The SD 3.0 / SDIO filter panel: the SD command list, the data, response,
// CRC-error and other-event boxes, over the module's filter.
class SD30FilterWidget : public StorageFilterWidget
{
    Q_OBJECT
public:
    explicit SD30FilterWidget(cSD30Filter *filter);
};

// The module's filter panel on its filter, without a parent.
cCommonFilterDlg *CreateSD30FilterWidget(cProtocolModule *module);
