/*
 * Describes the filter panel as constant tables and hands them to the shared storage filter
 * widget, which gets the form and the filter in the constructor. Each group joins its check boxes,
 * their word indices, an order and the place of its list in the filter's layout. The form adds the
 * command list and gathers the groups, so the tables have to stay defined before it.
 */
#include "protocol/sd30/ui/SD30FilterWidget.h"

#include "protocol/core/cProtocolModule.h"
#include "protocol/sd30/core/SD30Layout.h"
#include "protocol/sd30/core/SDTexts.h"
#include "protocol/sd30/core/cSD30Filter.h"

// Named apart from the library's other sources (unity batches).
namespace SD30FilterForm {
using namespace SD30Layout;
using namespace SDTexts;

// Box word indices follow the vocabulary lists: Write, Read; R1, R2, R3,
// R6, R7, R1b; CRC7, CRC16; VCC, BUSY, INTERRUPT, READ_WAIT.
const StorageFilterBox kDataBoxes[] = {{"cbWr", 0}, {"cbRd", 1}};
// Read comes ahead of Write here; the other three orders simply ascend.
const int kDataOrder[] = {1, 0};
const StorageFilterBox kResponseBoxes[] = {{"cbResp1", 0}, {"cbResp2", 1}, {"cbResp3", 2},
                                           {"cbResp6", 3}, {"cbResp7", 4}, {"cbResp1b", 5}};
const int kResponseOrder[] = {0, 1, 2, 3, 4, 5};
const StorageFilterBox kCrcBoxes[] = {{"cbCRC7", 0}, {"cbCRC16", 1}};
const int kCrcOrder[] = {0, 1};
// The number ties a box to its word, not its place in the array: cbBz stands first but carries
// word 1, BUSY.
const StorageFilterBox kOtherBoxes[] = {{"cbBz", 1}, {"cbVcc", 0}, {"cbInterrupt", 2}, {"cbReadWait", 3}};
const int kOtherOrder[] = {0, 1, 2, 3};

// QT_TRANSLATE_NOOP only marks a title for translation and leaves the source text in the table, so
// a later lookup has to use the same "SD30FilterWidget" context.
const StorageFilterGroup kGroups[] = {
    MakeStorageFilterGroup("line_9", "cbDataAll", QT_TRANSLATE_NOOP("SD30FilterWidget", "DATA"),
                           SDFilterDataTexts, kDataBoxes, kDataOrder,
                           {kDataListOffset, kDataListSlots, kDataCountOffset}),
    MakeStorageFilterGroup("line_10", "cbRespAll", QT_TRANSLATE_NOOP("SD30FilterWidget", "RESPONSE"),
                           SDFilterRespTexts, kResponseBoxes, kResponseOrder,
                           {kResponseListOffset, kResponseListSlots, kResponseCountOffset}),
    MakeStorageFilterGroup("line_11", "cbErrAll", QT_TRANSLATE_NOOP("SD30FilterWidget", "Error information"),
                           SDFilterCrcTexts, kCrcBoxes, kCrcOrder,
                           {kErrorListOffset, kErrorListSlots, kErrorCountOffset}),
    MakeStorageFilterGroup("line_12", "cbOthers", QT_TRANSLATE_NOOP("SD30FilterWidget", "Others"),
                           SDFilterOtherTexts, kOtherBoxes, kOtherOrder,
                           {kOthersListOffset, kOthersListSlots, kOthersCountOffset}),
};

const StorageFilterForm kForm =
    MakeStorageFilterForm("SD30FilterWidget", "label_11", SDCommandListTexts,
                          {kCommandListOffset, kCommandListSlots, kCommandCountOffset}, kGroups, kFilterSize);
} // namespace SD30FilterForm

SD30FilterWidget::SD30FilterWidget(cSD30Filter *filter) : StorageFilterWidget(SD30FilterForm::kForm, filter)
{
}

// A null module gives a panel built on a null filter. The cast is unchecked, so any other module
// must hold a cSD30Filter.
cCommonFilterDlg *CreateSD30FilterWidget(cProtocolModule *module)
{
    return new SD30FilterWidget(module ? static_cast<cSD30Filter *>(module->Filter()) : nullptr);
}
