/*
 * Shows a check box for each filter option and moves the states between the panel and the filter's
 * block. Box i stands for option i throughout, so kBoxes, m_boxes and the block share one order.
 * FilterUpdate2UI loads the boxes from the block, and FilterApply writes them back under the
 * block's lock.
 */
#include "protocol/profibus/ui/ProfiBusFilterWidget.h"

#include "protocol/profibus/core/cProfiBusFilter.h"

#include <QCheckBox>
#include <QFrame>
#include <QMutexLocker>
#include <QVBoxLayout>

using namespace ProfiBusLayout;

namespace {
struct BoxSpec
{
    const char *object;
    const char *text;
};
// In option order, which is also the panel's order, top to bottom.
const BoxSpec kBoxes[kOptionCount] = {
    {"m_CK_SD1", "SD1 Packet"}, {"m_CK_Not_SD1", "Not SD1 Packet"}, {"m_CK_SD2", "SD2 Packet"},
    {"m_CK_Not_SD2", "Not SD2 Packet"}, {"m_CK_SD3", "SD3 Packet"}, {"m_CK_Not_SD3", "Not SD3 Packet"},
    {"m_CK_SD4", "SD4 Packet"}, {"m_CK_Not_SD4", "Not SD4 Packet"}, {"m_CK_SC", "SC Packet"},
    {"m_CK_Not_SC", "Not SC Packet"},
};
const char *const kLines[] = {"line", "line_2", "line_3", "line_4"};
} // namespace

ProfiBusFilterWidget::ProfiBusFilterWidget(cProfiBusFilter *filter, QWidget *parent)
    : cCommonFilterDlg(parent), m_filter(filter)
{
    setObjectName(QStringLiteral("ProfiBusFilterWidget"));
    setWindowTitle(QStringLiteral("Form"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFont(QFont(QStringLiteral("Arial"), 10));
    resize(232, 330);
    auto *layout = new QVBoxLayout(this);
    for (int i = 0; i < kOptionCount; ++i) {
        // A line between the pairs of one telegram form.
        if (i > 0 && i % 2 == 0) {
            auto *line = new QFrame(this);
            // Here i is even, so 2 takes kLines[0] and 8 takes kLines[3], the last name; a further
            // pair of options would need another.
            line->setObjectName(QString::fromLatin1(kLines[i / 2 - 1]));
            line->setFrameShape(QFrame::HLine);
            line->setFrameShadow(QFrame::Sunken);
            layout->addWidget(line);
        }
        auto *box = new QCheckBox(tr(kBoxes[i].text), this);
        box->setObjectName(QString::fromLatin1(kBoxes[i].object));
        layout->addWidget(box);
        m_boxes[i] = box;
    }
    layout->addStretch(1);
    ConnectChangeSignals(this);
    // Must follow the loop, since it goes through m_boxes, whose entries are null until then.
    FilterUpdate2UI();
}

void ProfiBusFilterWidget::FilterApply()
{
    if (m_filter) {
        // One lock covers the options and the enable byte, so a reader that takes it too cannot
        // meet a half-written setting.
        QMutexLocker lock(&m_filter->BlockLock());
        bool any = false;
        for (int option = 0; option < kOptionCount; ++option) {
            const bool set = m_boxes[option]->isChecked();
            m_filter->SetOption(option, set);
            any = any || set;
        }
        // With no box ticked the enable byte keeps its value: every option
        // is clear, so every row passes anyway.
        if (any)
            m_filter->Block()[kEnabledOffset] = 1;
    }
    ClearChangeFlags();
}

void ProfiBusFilterWidget::FilterClear()
{
    ClearFilterShared(m_filter);
}

void ProfiBusFilterWidget::FilterUpdate2UI()
{
    // With the enable byte at 0 the boxes keep the state they show.
    if (m_filter && m_filter->Block()[kEnabledOffset]) {
        ClearControls(this);
        for (int option = 0; option < kOptionCount; ++option)
            m_boxes[option]->setChecked(m_filter->Option(option));
    }
    // setChecked signals a change when it flips a box, so the flags are cleared last and loading
    // does not count as an edit.
    ClearChangeFlags();
}
