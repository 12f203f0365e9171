/*
 * Edits one condition and converts it between widgets, stored record and summary text. The number
 * behind the selector entry steers everything: up to 4095 it is an event slot with a comparison,
 * from kResource0 a timer/counter, from kAnything no test at all. Changes of selection pass
 * through UpdateControls, which shows the fitting fields and then notifies the clause dialog;
 * typed patterns notify it after a pause or when editing ends. SaveCondition and LoadCondition are
 * counterparts, and both go through SlotWidth so that a pattern is written and read with the same
 * width.
 */
#include "trigger/ui/IFComponent.h"

#include "protocol/core/PacketDetailText.h"
#include "trigger/core/BitPattern.h"
#include "trigger/core/StateProgramBlob.h"
#include "trigger/ui/ClauseDialogAccess.h"
#include "trigger/ui/TriggerResources.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>

#include <cstring>

namespace {

// The pause after the last keystroke before the clause dialog hears of a new pattern.
constexpr int kUpdateDelayMs = 500;

QString AllDontCareText(int width)
{
    return QString::fromLatin1(FormatBitPattern(BitPattern::Make(width), 16));
}

} // namespace

// The widths are kept as a reference, so the caller's vector has to outlive the row. The names are
// read only here: a later change to them does not reach the selector.
IFComponent::IFComponent(int mode, const QStringList &eventNames, const QVector<int> &eventWidths, QWidget *parent)
    : QWidget(parent), m_mode(mode), m_eventWidths(eventWidths)
{
    InitTriggerResources();
    setObjectName(QStringLiteral("IFComponent"));
    setFont(QFont(QStringLiteral("Arial")));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    lbAND = new QLabel(tr("AND"), this);
    lbAND->setObjectName(QStringLiteral("lbAND"));
    QFont bold = lbAND->font();
    bold.setBold(true);
    lbAND->setFont(bold);
    lbAND->setMinimumWidth(35);
    cbConditionSel = new QComboBox(this);
    cbConditionSel->setObjectName(QStringLiteral("cbConditionSel"));
    cbCmpTypeEdge = new QComboBox(this);
    cbCmpTypeEdge->setObjectName(QStringLiteral("cbCmpTypeEdge"));
    lbTimerCounterCond = new QLabel(tr("Condition Matched"), this);
    lbTimerCounterCond->setObjectName(QStringLiteral("lbTimerCounterCond"));
    wdEdgeCmp = new QWidget(this);
    wdEdgeCmp->setObjectName(QStringLiteral("wdEdgeCmp"));
    auto *edgeLayout = new QHBoxLayout(wdEdgeCmp);
    edgeLayout->setContentsMargins(0, 0, 0, 0);
    cbEdgeSel = new QComboBox(wdEdgeCmp);
    cbEdgeSel->setObjectName(QStringLiteral("cbEdgeSel"));
    edgeLayout->addWidget(cbEdgeSel);
    wdValueCmp = new QWidget(this);
    wdValueCmp->setObjectName(QStringLiteral("wdValueCmp"));
    QFont ten = wdValueCmp->font();
    ten.setPointSize(10);
    wdValueCmp->setFont(ten);
    auto *valueLayout = new QHBoxLayout(wdValueCmp);
    valueLayout->setContentsMargins(0, 0, 0, 0);
    edT1 = new QLineEdit(wdValueCmp);
    edT1->setObjectName(QStringLiteral("edT1"));
    edT1->setMinimumWidth(50);
    edT1->setMaximumWidth(70);
    valueLayout->addWidget(edT1);
    bnDel = new QToolButton(this);
    bnDel->setObjectName(QStringLiteral("bnDel"));
    bnDel->setIcon(QIcon(QStringLiteral(":/icon/res/RVO_Close_Gray.png")));
    row->addWidget(lbAND);
    row->addWidget(cbConditionSel);
    row->addWidget(cbCmpTypeEdge);
    row->addWidget(lbTimerCounterCond);
    row->addWidget(wdEdgeCmp);
    row->addWidget(wdValueCmp);
    row->addStretch();
    row->addWidget(bnDel);

    // The order matters to LoadCondition: Anything is entry 0, so event slot i sits at entry i +
    // 1, and the two resources follow the last event.
    cbConditionSel->addItem(QStringLiteral("Anything"), ConditionRecord::kAnything);
    for (int i = 0; i < eventNames.size(); ++i)
        cbConditionSel->addItem(eventNames[i], i);
    cbConditionSel->addItem(QStringLiteral("Timer/Counter 0"), ConditionRecord::kResource0);
    cbConditionSel->addItem(QStringLiteral("Timer/Counter 1"), ConditionRecord::kResource1);
    // The index of each entry equals its data, and SaveCondition stores the index as the
    // comparison, so the order here is part of the stored format.
    const char *const comparisons[] = {"=", "!=", ">", "<", "Edge"};
    for (int i = 0; i < 5; ++i)
        cbCmpTypeEdge->addItem(QString::fromLatin1(comparisons[i]), i);
    const char *const edges[] = {"Rising", "Falling", "Changing"};
    for (int i = 0; i < 3; ++i)
        cbEdgeSel->addItem(QString::fromLatin1(edges[i]), i);

    // The signals are connected only after the lists are filled, because adding the first entry to
    // an empty combo box already changes its index. One slot serves both boxes.
    connect(cbConditionSel, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &IFComponent::onConditionSelChanged);
    connect(cbCmpTypeEdge, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &IFComponent::onConditionSelChanged);
    connect(bnDel, &QToolButton::clicked, this, &IFComponent::sig_DelBtnClicked);
    bnDel->hide();
    // The text is set before its signal is connected, so the starting pattern does not start the
    // update timer.
    edT1->setText(AllDontCareText(m_eventWidths.isEmpty() ? 64 : m_eventWidths.first()));
    connect(edT1, &QLineEdit::textChanged, this, &IFComponent::on_edT1_textChanged);
    connect(edT1, &QLineEdit::editingFinished, this, &IFComponent::on_edT1_editingFinished);
    m_updateTimer = new QTimer(this);
    connect(m_updateTimer, &QTimer::timeout, this, &IFComponent::on_UpdateTimer);
    UpdateControls();
}

void IFComponent::SetMode(int mode)
{
    m_mode = mode;
    UpdateControls();
}

void IFComponent::SetDeleteVisible(bool visible)
{
    bnDel->setVisible(visible);
}

void IFComponent::UpdateControls()
{
    lbAND->setText(m_mode == AndRow ? tr("AND") : tr("OR"));
    lbAND->setVisible(m_mode == AndRow || m_mode == OrRow);
    // An ELSE row tests nothing, so its fields are hidden and the clause dialog is not notified
    // from here.
    if (m_mode == ElseRow) {
        for (QWidget *w : {wdEdgeCmp, wdValueCmp, static_cast<QWidget *>(lbTimerCounterCond),
                           static_cast<QWidget *>(cbCmpTypeEdge), static_cast<QWidget *>(cbConditionSel)})
            w->hide();
        return;
    }
    cbConditionSel->show();
    const int d = cbConditionSel->currentData().toInt();
    // An entry with data -1, a label the page does not have, also counts as an event and keeps its
    // comparison fields. The index test is needed because an empty selection yields 0, which would
    // pass for slot 0.
    const bool event = cbConditionSel->currentIndex() >= 0 && d <= 4095;
    const bool resource = d >= ConditionRecord::kResource0 && d < ConditionRecord::kAnything;
    const bool edge = event && cbCmpTypeEdge->currentData().toInt() == ConditionRecord::Edge;
    cbCmpTypeEdge->setVisible(event);
    lbTimerCounterCond->setVisible(resource);
    wdEdgeCmp->setVisible(edge);
    wdValueCmp->setVisible(!edge);
    edT1->setVisible(event);
    ClauseDialogAccess::NotifyClauseDialog(this);
}

void IFComponent::onConditionSelChanged(int)
{
    // A label unknown to the page has a red entry in the list; this carries the colour over to the
    // closed box. For the other entries the palette is taken back from cbEdgeSel, which is never
    // recoloured.
    const QVariant foreground = cbConditionSel->currentData(Qt::ForegroundRole);
    if (foreground.canConvert<QBrush>() && foreground.value<QBrush>().style() != Qt::NoBrush) {
        QPalette palette = cbConditionSel->palette();
        palette.setColor(QPalette::Text, foreground.value<QBrush>().color());
        palette.setColor(QPalette::ButtonText, foreground.value<QBrush>().color());
        cbConditionSel->setPalette(palette);
    } else {
        cbConditionSel->setPalette(cbEdgeSel->palette());
    }
    UpdateControls();
}

void IFComponent::on_edT1_textChanged(const QString &)
{
    // Starting a running timer restarts it, so quick typing leads to one notification 500 ms after
    // the last key.
    m_updateTimer->start(kUpdateDelayMs);
}

void IFComponent::on_UpdateTimer()
{
    // The timer repeats by default and has to be stopped, or it would notify every 500 ms.
    m_updateTimer->stop();
    ClauseDialogAccess::NotifyClauseDialog(this);
}

void IFComponent::on_edT1_editingFinished()
{
    // Leaving the field notifies at once, so the pending timer is cancelled to avoid a second
    // notification.
    m_updateTimer->stop();
    ClauseDialogAccess::NotifyClauseDialog(this);
}

int IFComponent::SlotWidth(int slot) const
{
    // A width outside 1 to 64 is pulled into that range, which keeps the bits within a quint64: 0
    // becomes 1, 100 becomes 64. Slot -1 has no entry and gives 64.
    return slot >= 0 && slot < m_eventWidths.size() ? qBound(1, m_eventWidths[slot], 64) : 64;
}

void IFComponent::ReadPattern(int width, quint64 *value, quint64 *care, QByteArray *text) const
{
    BitPattern pattern = BitPattern::Make(width);
    // A text that does not read tests nothing: every digit don't care.
    if (!ParseBitPattern(pattern, edT1->text().toLatin1().constData(), 0))
        pattern = BitPattern::Make(width);
    *value = 0;
    *care = 0;
    // The first digit ends up as the highest bit. The digits 1, X, 0 give care 101 (5) and value
    // 100 (4); an X leaves 0 in both.
    for (int i = 0; i < pattern.width; ++i) {
        *care = (*care << 1) | (pattern.bits[i] != 'X' ? 1 : 0);
        *value = (*value << 1) | (pattern.bits[i] == '1' ? 1 : 0);
    }
    if (text)
        *text = FormatBitPattern(pattern, 16);
}

bool IFComponent::SaveCondition(QVector<ConditionRecord> *conditions) const
{
    ConditionRecord record;
    // Zeroing first gives the rows that skip the block below, Anything and the resources, a
    // comparison, value and care of 0.
    std::memset(&record, 0, sizeof record);
    // Longer selector texts keep their first 31 characters.
    StateProgram::SetName(&record, cbConditionSel->currentText());
    const int d = cbConditionSel->currentIndex() >= 0 ? cbConditionSel->currentData().toInt() : 0;
    record.selector = d;
    if (d <= 4095) {
        record.comparison = cbCmpTypeEdge->currentIndex();
        if (record.comparison == ConditionRecord::Edge) {
            // For an edge the value holds the edge number, 0 rising, 1 falling, 2 changing, and
            // care stays 0.
            record.value = quint64(cbEdgeSel->currentData().toInt());
        } else {
            quint64 value = 0;
            quint64 care = 0;
            ReadPattern(SlotWidth(d), &value, &care, nullptr);
            record.value = value;
            record.care = care;
        }
    }
    conditions->append(record);
    return true;
}

void IFComponent::LoadCondition(const ConditionRecord &record)
{
    // An event is found again by its stored name and not by its slot number, so the condition
    // still fits when the page's labels have moved.
    if (record.selector < ConditionRecord::kResource0) {
        const QString name = StateProgram::Name(record);
        int position = -1;
        for (int i = 0; i < cbConditionSel->count(); ++i) {
            if (cbConditionSel->itemText(i) == name) {
                position = i;
                break;
            }
        }
        int width = 64;
        if (position < 0) {
            // An unknown name is added in red and not dropped, so the user sees it and saving
            // keeps the name. Its pattern is shown with the full 64 bits.
            cbConditionSel->addItem(name, -1);
            cbConditionSel->setItemData(cbConditionSel->count() - 1, QBrush(Qt::red), Qt::ForegroundRole);
            position = cbConditionSel->count() - 1;
        } else if (position >= 1 && position - 1 < m_eventWidths.size()) {
            // Entry 0 is Anything, hence the shift by one: entry 3 is event slot 2.
            width = SlotWidth(position - 1);
        }
        cbConditionSel->setCurrentIndex(position);
        // Stored numbers are limited to the entries of each box, so an odd record cannot clear the
        // selection.
        cbCmpTypeEdge->setCurrentIndex(qBound(0, int(record.comparison), 4));
        if (record.comparison == ConditionRecord::Edge) {
            cbEdgeSel->setCurrentIndex(qBound(0, int(record.value), 2));
        } else {
            BitPattern pattern = BitPattern::Make(width);
            for (int i = 0; i < width; ++i) {
                // Reverses ReadPattern, highest bit first. With width 3, care 5 and value 4 the
                // digits become 1, X, 0; stored bits above the width are not shown.
                const int bit = width - 1 - i;
                pattern.bits[i] = !((record.care >> bit) & 1) ? 'X' : ((record.value >> bit) & 1) ? '1' : '0';
            }
            edT1->setText(QString::fromLatin1(FormatBitPattern(pattern, 16)));
        }
    } else {
        cbConditionSel->setCurrentIndex(cbConditionSel->findData(record.selector));
    }
    UpdateControls();
}

QString IFComponent::SummaryText() const
{
    QString text;
    switch (m_mode) {
    case FirstOfIf:
        text = HtmlBold(QStringLiteral("IF")).html + QStringLiteral("\n\t");
        break;
    case FirstOfElseIf:
        text = HtmlBold(QStringLiteral("ELSE IF")).html + QStringLiteral("\n\t");
        break;
    case ElseRow:
        return HtmlBold(QStringLiteral("ELSE")).html + QStringLiteral("\n");
    case OrRow:
        // Both joining words are padded to five characters, so the conditions after them line up
        // in preformatted text.
        text = HtmlBold(QStringLiteral("OR   ")).html;
        break;
    default:
        text = HtmlBold(QStringLiteral("AND  ")).html;
        break;
    }
    text += cbConditionSel->currentText().toHtmlEscaped() + QLatin1Char(' ');
    const int d = cbConditionSel->currentData().toInt();
    if (d >= ConditionRecord::kAnything)
        return text;
    if (d >= ConditionRecord::kResource0)
        return text + QStringLiteral("Condition Matched");
    text += cbCmpTypeEdge->currentText().toHtmlEscaped() + QLatin1Char(' ');
    if (cbCmpTypeEdge->currentIndex() == ConditionRecord::Edge)
        return text + cbEdgeSel->currentText();
    quint64 value = 0;
    quint64 care = 0;
    QByteArray pattern;
    // The pattern is printed from the parsed digits and not from the raw text, so the summary
    // shows what SaveCondition would store.
    ReadPattern(SlotWidth(d), &value, &care, &pattern);
    return text + QString::fromLatin1(pattern);
}
