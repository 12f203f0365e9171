/*
 * Builds the eMMC filter panel from constant tables: each group row ties check boxes to vocabulary
 * words and to a list, slot count and counter in the filter block. The shared storage widget is
 * given the finished form, and this class adds what the tables cannot express. That is the
 * multi-block key and the spelling of the busy response, handled by a pair of hooks, one adding
 * entries and one showing them. The slots keep the multi-block box usable only while Read and
 * Write are not both checked.
 */
#include "protocol/emmc/ui/EMMCFilterWidget.h"

#include "protocol/core/cProtocolFilter.h"
#include "protocol/core/cProtocolModule.h"
#include "protocol/emmc/core/EMMCLayout.h"
#include "protocol/emmc/core/EMMCTexts.h"

#include <QCheckBox>

// Named apart from the library's other sources (unity batches).
namespace EMMCFilterForm {
using namespace EMMCLayout;
using namespace EMMCTexts;

// Box word indices follow the vocabulary lists: Write, Read; R1, R2, R3,
// R4, R5, R1b; CRC7, CRC16; VCC, BUSY.
const StorageFilterBox kDataBoxes[] = {{"cbWr", 0}, {"cbRd", 1}};
// Read comes before Write here, while the other groups keep the order of their boxes.
const int kDataOrder[] = {1, 0};
const StorageFilterBox kResponseBoxes[] = {{"cbResp1", 0}, {"cbResp2", 1}, {"cbResp3", 2},
                                           {"cbResp4", 3}, {"cbResp5", 4}, {"cbResp1b", 5}};
const int kResponseOrder[] = {0, 1, 2, 3, 4, 5};
const StorageFilterBox kCrcBoxes[] = {{"cbCRC7", 0}, {"cbCRC16", 1}};
const int kCrcOrder[] = {0, 1};
const StorageFilterBox kOtherBoxes[] = {{"cbVcc", 0}, {"cbBz", 1}};
const int kOtherOrder[] = {0, 1};

// The values match the positions of the DATA and RESPONSE rows in kGroups, and both hooks compare
// their group argument with them. Moving a row means changing its value here.
enum Group
{
    DataGroup = 0,
    ResponseGroup = 1,
};

const StorageFilterGroup kGroups[] = {
    MakeStorageFilterGroup("line_2", "cbDataAll", QT_TRANSLATE_NOOP("EMMCFilterWidget", "DATA"),
                           EMMCFilterDataTexts, kDataBoxes, kDataOrder,
                           {kDataListOffset, kDataListSlots, kDataCountOffset}, "cbSC",
                           QT_TRANSLATE_NOOP("EMMCFilterWidget", "Rd/Wr Data (SC > 1)")),
    MakeStorageFilterGroup("line_5", "cbRespAll", QT_TRANSLATE_NOOP("EMMCFilterWidget", "RESPONSE"),
                           EMMCFilterRespTexts, kResponseBoxes, kResponseOrder,
                           {kResponseListOffset, kResponseListSlots, kResponseCountOffset}),
    MakeStorageFilterGroup("line", "cbErrAll", QT_TRANSLATE_NOOP("EMMCFilterWidget", "Error information"),
                           EMMCFilterCrcTexts, kCrcBoxes, kCrcOrder,
                           {kErrorListOffset, kErrorListSlots, kErrorCountOffset}),
    MakeStorageFilterGroup("line_6", "cbOthers", QT_TRANSLATE_NOOP("EMMCFilterWidget", "Others"),
                           EMMCFilterOtherTexts, kOtherBoxes, kOtherOrder,
                           {kOthersListOffset, kOthersListSlots, kOthersCountOffset}),
};

const StorageFilterForm kForm =
    MakeStorageFilterForm("EMMCFilterWidget", "label_5", EMMCCommandListTexts,
                          {kCommandListOffset, kCommandListSlots, kCommandCountOffset}, kGroups, kFilterSize);

// The Information of a transfer's first data block holds it ("SC=1 WaitTime:...").
const char kFirstBlockKey[] = "SC=1 ";
// Response events name the busy response "R1B"; the box's word is "R1b".
const char kBusyResponseEvent[] = "R1B";
} // namespace EMMCFilterForm

using namespace EMMCFilterForm;

// The base class is constructed first from kForm, so its boxes can be looked up by name here. The
// names must match the tables, because findChild gives null for an unknown one.
EMMCFilterWidget::EMMCFilterWidget(cProtocolFilter *filter)
    : StorageFilterWidget(kForm, filter), m_cbWr(findChild<QCheckBox *>(QStringLiteral("cbWr"))),
      m_cbRd(findChild<QCheckBox *>(QStringLiteral("cbRd"))),
      m_cbSC(findChild<QCheckBox *>(QStringLiteral("cbSC"))),
      m_cbResp1b(findChild<QCheckBox *>(QStringLiteral("cbResp1b")))
{
    connect(m_cbWr, &QCheckBox::toggled, this, &EMMCFilterWidget::on_cbWr_toggled);
    connect(m_cbRd, &QCheckBox::toggled, this, &EMMCFilterWidget::on_cbRd_toggled);
    // After the category box's own step has set Write and Read.
    connect(findChild<QCheckBox *>(QStringLiteral("cbDataAll")), &QCheckBox::toggled, this,
            &EMMCFilterWidget::on_cbDataAll_toggled);
}

// A checked box hides its kind, so two checked boxes leave no data block to show.
bool EMMCFilterWidget::ReadAndWriteHidden() const
{
    return m_cbRd->isChecked() && m_cbWr->isChecked();
}

void EMMCFilterWidget::UpdateMultiBlockBox()
{
    m_cbSC->setEnabled(!ReadAndWriteHidden());
}

void EMMCFilterWidget::on_cbWr_toggled(bool)
{
    UpdateMultiBlockBox();
}

void EMMCFilterWidget::on_cbRd_toggled(bool)
{
    UpdateMultiBlockBox();
}

// Qt calls slots in the order they were connected, so this state is set last and wins over the one
// from the Write and Read slots.
void EMMCFilterWidget::on_cbDataAll_toggled(bool checked)
{
    m_cbSC->setEnabled(!checked);
}

void EMMCFilterWidget::AddGroupEntries(int group, QVector<QString> *entries) const
{
    // With Read and Write both hidden every block is: no key needed.
    if (group == DataGroup && m_cbSC->isChecked() && !ReadAndWriteHidden())
        entries->append(QLatin1String(kFirstBlockKey));
}

void EMMCFilterWidget::ShowOtherEntry(int group, const QString &entry)
{
    // The key ends in a space, so "SC=12 WaitTime" does not contain it although it contains
    // "SC=1".
    if (group == DataGroup && entry == QLatin1String(kFirstBlockKey)) {
        m_cbSC->setChecked(true);
        UpdateMultiBlockBox();
    } else if (group == ResponseGroup && entry == QLatin1String(kBusyResponseEvent)) {
        // The comparison is case-sensitive: "R1B" is not the box's word "R1b", so the box is
        // checked by hand.
        m_cbResp1b->setChecked(true);
    }
}

// A null module gives a panel without a filter. The panel has no parent, so the caller must give
// it one or delete it.
cCommonFilterDlg *CreateEMMCFilterWidget(cProtocolModule *module)
{
    return new EMMCFilterWidget(module ? module->Filter() : nullptr);
}
