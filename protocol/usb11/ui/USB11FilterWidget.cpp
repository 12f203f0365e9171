/*
 * Builds a column of check boxes from a table and carries their state to and from the filter
 * block. The constructor creates the boxes and fills them through FilterUpdate2UI; FilterApply
 * writes them back under the block's lock. Each box keeps its packet code, which links it to its
 * hide flag in both directions.
 */
#include "protocol/usb11/ui/USB11FilterWidget.h"

#include "protocol/usb11/core/USB11Layout.h"
#include "protocol/usb11/core/cUSB11Filter.h"

#include <QCheckBox>
#include <QMutexLocker>
#include <QVBoxLayout>

using namespace USB11Layout;

namespace {
struct BoxSpec
{
    const char *object;
    const char *text;
    int code;
};
// Top to bottom, as the panel lists them.
const BoxSpec kBoxes[] = {
    {"m_CK_ACK", "ACK Packet", AckCode},     {"m_CK_DATA0", "DATA0 Packet", Data0Code},
    {"m_CK_DATA1", "DATA1 Packet", Data1Code}, {"m_CK_IN", "IN Packet", InCode},
    {"m_CK_NACK", "NACK Packet", NackCode},  {"m_CK_OUT", "OUT Packet", OutCode},
    {"m_CK_PRE", "PRE Packet", PreCode},     {"m_CK_SETUP", "SETUP Packet", SetupCode},
    {"m_CK_SOF", "SOF Packet", SofCode},     {"m_CK_STALL", "STALL Packet", StallCode},
};
// The constructor walks kBoxes up to kHideFlagCount, so a shorter table would be read past its
// end.
static_assert(sizeof(kBoxes) / sizeof(kBoxes[0]) == kHideFlagCount, "one box per hide flag");
} // namespace

USB11FilterWidget::USB11FilterWidget(cUSB11Filter *filter, QWidget *parent) : cCommonFilterDlg(parent), m_filter(filter)
{
    setObjectName(QStringLiteral("USB11FilterWidget"));
    setWindowTitle(QStringLiteral("Form"));
    setFont(QFont(QStringLiteral("Arial"), 10));
    resize(232, 312);
    auto *layout = new QVBoxLayout(this);
    for (int i = 0; i < kHideFlagCount; ++i) {
        auto *box = new QCheckBox(tr(kBoxes[i].text), this);
        box->setObjectName(QString::fromLatin1(kBoxes[i].object));
        layout->addWidget(box);
        // The code travels with the box because the panel's order need not be the order of the
        // codes.
        m_boxes[i] = {box, kBoxes[i].code};
    }
    layout->addStretch(1);
    ConnectChangeSignals(this);
    FilterUpdate2UI();
}

void USB11FilterWidget::FilterApply()
{
    if (m_filter) {
        // Held across clearing and setting, so another holder of this lock does not see the flags
        // half written.
        QMutexLocker lock(&m_filter->BlockLock());
        quint8 *b = m_filter->Block();
        for (int code = 0; code < kHideFlagCount; ++code)
            m_filter->SetHidden(code, false);
        // All flags were cleared above, so an unchecked box makes its packet kind visible again.
        for (const Box &box : m_boxes) {
            if (box.box->isChecked()) {
                m_filter->SetHidden(box.code, true);
                b[kEnabledOffset] = 1;
            }
        }
    }
    ClearChangeFlags();
}

void USB11FilterWidget::FilterClear()
{
    ClearFilterShared(m_filter);
}

void USB11FilterWidget::FilterUpdate2UI()
{
    // Without a filter, or with one not enabled, the boxes stay as they are.
    if (m_filter && m_filter->Block()[kEnabledOffset]) {
        ClearControls(this);
        for (const Box &box : m_boxes)
            box.box->setChecked(m_filter->Hidden(box.code));
    }
    ClearChangeFlags();
}
