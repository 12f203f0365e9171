/*
 * Builds the form for moving cursors and turns each press of an arrow button into at most one
 * request signal. SetWaveformArea connects those signals to an area and fills the label lists from
 * its table; they are filled again whenever the area reports a label change. A press takes a move
 * (anchor, first cursor, count) from m_rules, and MoveCursors reads the panel of the current move
 * type, checks its input and emits the matching signal. Input that cannot be read turns its edit
 * red and sends nothing. The widget stays disabled while there are no labels.
 */
#include "page/ui/LaCursorMove.h"

#include "waveform/core/LabelPalette.h"
#include "waveform/ui/WaveformArea.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPolygon>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Marks an edit whose text was refused; setting an empty style sheet takes the mark away again.
const char kRed[] = "background-color: rgb(255, 0, 0);";
// The order must match MoveType and the order in which BuildForm stacks the panels, because one
// index serves all three. QT_TRANSLATE_NOOP only marks the texts for translation; FillTexts looks
// them up with tr().
const char *const kMoveTypes[] = {QT_TRANSLATE_NOOP("LaCursorMove", "By Edge"),
                                  QT_TRANSLATE_NOOP("LaCursorMove", "By Time"),
                                  QT_TRANSLATE_NOOP("LaCursorMove", "By Value Match"),
                                  QT_TRANSLATE_NOOP("LaCursorMove", "Search Pulse Width")};
// The position in this list is sent as edgeKind, so reordering the texts changes what the area
// receives. The same holds for kPulseKinds and pulseKind.
const char *const kEdgeKinds[] = {QT_TRANSLATE_NOOP("LaCursorMove", "Rising"),
                                  QT_TRANSLATE_NOOP("LaCursorMove", "Falling"),
                                  QT_TRANSLATE_NOOP("LaCursorMove", "Changing")};
const char *const kPulseKinds[] = {QT_TRANSLATE_NOOP("LaCursorMove", "High Pulse"),
                                   QT_TRANSLATE_NOOP("LaCursorMove", "Low Pulse"),
                                   QT_TRANSLATE_NOOP("LaCursorMove", "All")};
// The index is sent as the condition, and the entries from kRangeConditions on must stay last,
// since a single comparison tells them from the others.
const char *const kConditions[] = {"Time >", "Time <", "Time >=", "Time <=", "Time =", "Time !=",
                                   "T1 < Time < T2", "Time < T1 or Time > T2"};
// ReadTimeValue receives the index into this list and not the text, so the order is part of that
// call's contract.
const char *const kUnits[] = {"ps", "ns", "us", "ms", "s"};
constexpr int kDefaultUnit = 2; // us
constexpr int kEdgeCounts = 13;  // x 1 .. x 4096
constexpr int kDefaultEdgeCount = 3; // x 8
constexpr int kRangeConditions = 6;  // 6 and 7 take T1 and T2
enum MoveType
{
    ByEdge = 0,
    ByTime = 1,
    ByValue = 2,
    ByPulse = 3,
};

QComboBox *Combo(QWidget *parent, const char *name)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    return combo;
}

QLineEdit *Edit(QWidget *parent, const char *name, const char *text)
{
    auto *edit = new QLineEdit(QLatin1String(text), parent);
    edit->setObjectName(QLatin1String(name));
    return edit;
}

QComboBox *UnitCombo(QWidget *parent, const char *name)
{
    QComboBox *combo = Combo(parent, name);
    for (const char *unit : kUnits)
        combo->addItem(QLatin1String(unit));
    combo->setCurrentIndex(kDefaultUnit);
    return combo;
}

// A panel of one move type and its layout, without margins.
template <typename Layout> Layout *Panel(QWidget *parent, QWidget *&panel, const char *name)
{
    // The new widget is handed back through the reference, so callers pass the Form field
    // directly; the returned layout is already installed on it.
    panel = new QWidget(parent);
    panel->setObjectName(QLatin1String(name));
    auto *layout = new Layout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

QPushButton *Button(QWidget *parent, const char *name, const char *icon)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setIcon(QIcon(QLatin1String(icon)));
    button->setIconSize(QSize(24, 24));
    return button;
}

} // namespace

// Plain pointers to the form's controls. The widgets belong to their Qt parents, so destroying a
// Form deletes none of them.
struct LaCursorMove::Form
{
    QComboBox *cbMoveType = nullptr;
    QStackedWidget *panels = nullptr;
    QWidget *wdByEdgeItem = nullptr;
    QComboBox *cbChannel = nullptr;
    QComboBox *cbEdgeCount = nullptr;
    QComboBox *cbEdgeSelect = nullptr;
    QWidget *wdByTimeItem = nullptr;
    QLineEdit *edTimePeriod = nullptr;
    QComboBox *cbTimeUnit = nullptr;
    QWidget *wdByValueMathItem = nullptr;
    QComboBox *cbLabel = nullptr;
    QLineEdit *edValueMatch = nullptr;
    QWidget *wdByPulseWidth = nullptr;
    QComboBox *cbLabel_Pulse = nullptr;
    QComboBox *cbPulseType = nullptr;
    QComboBox *cbTimeCondition = nullptr;
    QLabel *lbConditionText = nullptr;
    QLineEdit *edPulseTime = nullptr;
    QComboBox *cbPulseT1Unit = nullptr;
    QLabel *lbConditionText2 = nullptr;
    QLineEdit *edPulseTime2 = nullptr;
    QComboBox *cbPulseT2Unit = nullptr;
    QPushButton *bnLeft = nullptr;
    QPushButton *bnRight = nullptr;
    QPushButton *bnCursorSel = nullptr;
    QSpinBox *spCursorCount = nullptr;
    QPushButton *bnMultiLeft = nullptr;
    QPushButton *bnMultiRight = nullptr;
};

// The order matters: BuildCursorMenu attaches its menu to a button made by BuildForm, and
// FillTexts writes into items and actions that both have created. The widget starts disabled, and
// RefillLabelLists enables it once an area supplies labels.
LaCursorMove::LaCursorMove(QWidget *parent) : QWidget(parent), ui(std::make_unique<Form>())
{
    setObjectName(QStringLiteral("LaCursorMove"));
    setWindowTitle(QStringLiteral("Form"));
    setMinimumWidth(360);
    resize(604, 161);
    BuildForm();
    BuildCursorMenu();
    FillTexts();
    ui->bnCursorSel->setIcon(CursorIcon(1));
    on_cbMoveType_currentIndexChanged(0);
    setEnabled(false);
}

// Defaulted here, where Form is a complete type; the unique_ptr in the header could not delete it
// there.
LaCursorMove::~LaCursorMove() = default;

// Creates the controls, stacks the four panels and connects the signals. The signals are connected
// explicitly although the slots have on_<object>_<signal> names; calling connectSlotsByName as
// well would run the combo box handlers twice for each change.
void LaCursorMove::BuildForm()
{
    Form &f = *ui;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(3);
    f.cbMoveType = Combo(this, "cbMoveType");
    // Blank items only reserve the indexes. FillTexts sets their texts in place, so a change of
    // language keeps the current selection.
    for (int i = 0; i < 4; ++i)
        f.cbMoveType->addItem(QString());
    f.panels = new QStackedWidget(this);

    auto *edge = Panel<QHBoxLayout>(f.panels, f.wdByEdgeItem, "wdByEdgeItem");
    f.cbChannel = Combo(f.wdByEdgeItem, "cbChannel");
    f.cbEdgeCount = Combo(f.wdByEdgeItem, "cbEdgeCount");
    // The number of edges is stored as item data, which MoveCursors reads instead of the text: i =
    // 3 shows "x 8" and holds 8, and i = 12 holds 4096.
    for (int i = 0; i < kEdgeCounts; ++i)
        f.cbEdgeCount->addItem(QStringLiteral("x %1").arg(1 << i), 1 << i);
    f.cbEdgeCount->setCurrentIndex(kDefaultEdgeCount);
    f.cbEdgeSelect = Combo(f.wdByEdgeItem, "cbEdgeSelect");
    for (int i = 0; i < 3; ++i)
        f.cbEdgeSelect->addItem(QString());
    edge->addWidget(f.cbChannel, 2);
    edge->addWidget(f.cbEdgeCount, 1);
    edge->addWidget(f.cbEdgeSelect, 1);

    auto *time = Panel<QHBoxLayout>(f.panels, f.wdByTimeItem, "wdByTimeItem");
    f.edTimePeriod = Edit(f.wdByTimeItem, "edTimePeriod", "10");
    f.cbTimeUnit = UnitCombo(f.wdByTimeItem, "cbTimeUnit");
    time->addWidget(f.edTimePeriod, 2);
    time->addWidget(f.cbTimeUnit, 1);

    auto *value = Panel<QHBoxLayout>(f.panels, f.wdByValueMathItem, "wdByValueMathItem");
    f.cbLabel = Combo(f.wdByValueMathItem, "cbLabel");
    f.edValueMatch = Edit(f.wdByValueMathItem, "edValueMatch", "XXh");
    value->addWidget(f.cbLabel, 1);
    value->addWidget(f.edValueMatch, 1);

    // Three combo boxes of two columns each fill the first row of the grid; the second row has six
    // single cells, T1's label, edit and unit and then T2's.
    auto *pulse = Panel<QGridLayout>(f.panels, f.wdByPulseWidth, "wdByPulseWidth");
    f.cbLabel_Pulse = Combo(f.wdByPulseWidth, "cbLabel_Pulse");
    f.cbPulseType = Combo(f.wdByPulseWidth, "cbPulseType");
    for (int i = 0; i < 3; ++i)
        f.cbPulseType->addItem(QString());
    f.cbTimeCondition = Combo(f.wdByPulseWidth, "cbTimeCondition");
    for (const char *condition : kConditions)
        f.cbTimeCondition->addItem(QLatin1String(condition));
    f.lbConditionText = new QLabel(QStringLiteral(">"), f.wdByPulseWidth);
    f.lbConditionText->setObjectName(QStringLiteral("lbConditionText"));
    f.edPulseTime = Edit(f.wdByPulseWidth, "edPulseTime", "10");
    f.edPulseTime->setMinimumWidth(50);
    f.edPulseTime->setMaximumWidth(70);
    f.cbPulseT1Unit = UnitCombo(f.wdByPulseWidth, "cbPulseT1Unit");
    f.lbConditionText2 = new QLabel(QStringLiteral("<"), f.wdByPulseWidth);
    f.lbConditionText2->setObjectName(QStringLiteral("lbConditionText2"));
    f.edPulseTime2 = Edit(f.wdByPulseWidth, "edPulseTime2", "100");
    f.edPulseTime2->setMinimumWidth(50);
    f.edPulseTime2->setMaximumWidth(70);
    f.cbPulseT2Unit = UnitCombo(f.wdByPulseWidth, "cbPulseT2Unit");
    pulse->addWidget(f.cbLabel_Pulse, 0, 0, 1, 2);
    pulse->addWidget(f.cbPulseType, 0, 2, 1, 2);
    pulse->addWidget(f.cbTimeCondition, 0, 4, 1, 2);
    pulse->addWidget(f.lbConditionText, 1, 0);
    pulse->addWidget(f.edPulseTime, 1, 1);
    pulse->addWidget(f.cbPulseT1Unit, 1, 2);
    pulse->addWidget(f.lbConditionText2, 1, 3);
    pulse->addWidget(f.edPulseTime2, 1, 4);
    pulse->addWidget(f.cbPulseT2Unit, 1, 5);

    // Pages are numbered in the order they are added, so this list must follow MoveType.
    for (QWidget *panel : {f.wdByEdgeItem, f.wdByTimeItem, f.wdByValueMathItem, f.wdByPulseWidth})
        f.panels->addWidget(panel);

    auto *top = new QHBoxLayout;
    top->addWidget(f.cbMoveType);
    top->addWidget(f.panels, 1);
    layout->addLayout(top);

    auto *moves = new QHBoxLayout;
    f.bnLeft = Button(this, "bnLeft", ":/icon/res/CM_Left.png");
    f.bnRight = Button(this, "bnRight", ":/icon/res/CM_Right.png");
    f.bnCursorSel = new QPushButton(this);
    f.bnCursorSel->setObjectName(QStringLiteral("bnCursorSel"));
    f.bnCursorSel->setMinimumSize(30, 30);
    f.bnCursorSel->setIconSize(QSize(20, 20));
    f.spCursorCount = new QSpinBox(this);
    f.spCursorCount->setObjectName(QStringLiteral("spCursorCount"));
    f.spCursorCount->setRange(1, CursorMoveRules::kCursors);
    f.spCursorCount->setValue(3);
    f.bnMultiLeft = Button(this, "bnMultiLeft", ":/icon/res/CM_Multi_Left.png");
    f.bnMultiRight = Button(this, "bnMultiRight", ":/icon/res/CM_Multi_Right.png");
    moves->addWidget(f.bnLeft);
    moves->addWidget(f.bnCursorSel);
    moves->addWidget(f.bnRight);
    moves->addSpacing(12);
    moves->addWidget(f.bnMultiLeft);
    moves->addWidget(f.spCursorCount);
    moves->addWidget(f.bnMultiRight);
    moves->addStretch();
    layout->addLayout(moves);

    // Connected after the items and defaults are in place, so filling the boxes above does not run
    // the handlers on a half-built form.
    connect(f.cbMoveType, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &LaCursorMove::on_cbMoveType_currentIndexChanged);
    connect(f.cbTimeCondition, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &LaCursorMove::on_cbTimeCondition_currentIndexChanged);
    // The chosen label decides whether the pulse type is shown, so a new label runs the condition
    // handler again with the condition unchanged.
    connect(f.cbLabel_Pulse, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this] { on_cbTimeCondition_currentIndexChanged(ui->cbTimeCondition->currentIndex()); });
    // Both arrows share a slot, which tells the direction from sender(); the group arrows below
    // work the same way.
    for (QPushButton *b : {f.bnLeft, f.bnRight})
        connect(b, &QPushButton::clicked, this, &LaCursorMove::on_LeftRightClicked);
    for (QPushButton *b : {f.bnMultiLeft, f.bnMultiRight})
        connect(b, &QPushButton::clicked, this, &LaCursorMove::on_LeftRightMultipleClicked);
}

QIcon LaCursorMove::CursorIcon(int cursor)
{
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Two lookups in a row: the cursor selects a palette colour, and that colour, not the cursor,
    // selects the text colour used for the letter. cursor must therefore be a valid index into
    // CursorColorIndex.
    const int colour = CursorColorIndex[size_t(cursor)];
    const QPolygon pin({QPoint(4, 1), QPoint(16, 1), QPoint(16, 13), QPoint(11, 19), QPoint(9, 19), QPoint(4, 13)});
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(LabelColor(colour)));
    p.drawPolygon(pin);
    p.setPen(QColor(LabelColor(CursorTextColorIndex[size_t(colour)])));
    p.setFont(QFont(QStringLiteral("Arial"), 8));
    p.drawText(QRect(QPoint(4, 0), QPoint(15, 16)), Qt::AlignCenter, QString(QChar('A' + cursor)));
    // Painting has to end before the pixmap is handed to the icon.
    p.end();
    return QIcon(pixmap);
}

void LaCursorMove::BuildCursorMenu()
{
    m_cursorMenu = new QMenu(this);
    for (int i = 0; i < CursorMoveRules::kCursors; ++i) {
        QAction *entry = m_cursorMenu->addAction(CursorIcon(i), tr("Cursor ") + QChar('A' + i));
        // The index travels as action data, so on_CursorSelect does not depend on the translated
        // text.
        entry->setData(i);
    }
    ui->bnCursorSel->setMenu(m_cursorMenu);
    connect(m_cursorMenu, &QMenu::triggered, this, &LaCursorMove::on_CursorSelect);
}

void LaCursorMove::FillTexts()
{
    for (int i = 0; i < 4; ++i)
        ui->cbMoveType->setItemText(i, tr(kMoveTypes[i]));
    for (int i = 0; i < 3; ++i) {
        ui->cbEdgeSelect->setItemText(i, tr(kEdgeKinds[i]));
        ui->cbPulseType->setItemText(i, tr(kPulseKinds[i]));
    }
    // Actions come back in the order they were added, so the position is also the cursor index and
    // gives the letter.
    const QList<QAction *> entries = m_cursorMenu->actions();
    for (int i = 0; i < entries.size(); ++i)
        entries[i]->setText(tr("Cursor ") + QChar('A' + i));
    ui->spCursorCount->setPrefix(tr("Move x "));
    ui->spCursorCount->setSuffix(tr(" Cursor(s)"));
}

void LaCursorMove::Retranslate()
{
    FillTexts();
}

void LaCursorMove::SetWaveformArea(WaveformArea *area)
{
    if (!area)
        return;
    // Both directions are cut before the new area is connected. Otherwise one press would reach
    // the old area as well, and attaching the same area again would send each request twice.
    if (m_area) {
        disconnect(m_area, nullptr, this, nullptr);
        disconnect(this, nullptr, m_area, nullptr);
    }
    m_area = area;
    connect(area, &WaveformArea::sig_LabelUpdate, this, &LaCursorMove::on_LabelChanged);
    connect(area, &WaveformArea::sig_CursorMoved_WithIdx, this, &LaCursorMove::on_CursorMoved);
    connect(this, &LaCursorMove::sig_CursorMoveByEdge, area, &WaveformArea::onCursorMoveByEdge);
    connect(this, &LaCursorMove::sig_CursorMoveByTime, area, &WaveformArea::onCursorMoveByTime);
    connect(this, &LaCursorMove::sig_CursorMoveByValueMatch, area, &WaveformArea::onCursorMoveByValueMatch);
    connect(this, &LaCursorMove::sig_CursorMoveByTextMatch, area, &WaveformArea::onCursorMoveByTextMatch);
    connect(this, &LaCursorMove::sig_CursorMoveSearchPulseWidth, area, &WaveformArea::onCursorMoveByPulseWidth);
    // Fills the lists from the area's present labels without waiting for its next sig_LabelUpdate.
    RefillLabelLists();
}

// Copies the area's label table into the form CursorMoveRules works on. No label is skipped, so a
// position in the result is also the label's index in the table.
QVector<CursorMoveRules::Label> LaCursorMove::AreaLabels() const
{
    QVector<CursorMoveRules::Label> labels;
    if (!m_area)
        return labels;
    const WaveformLabels &table = m_area->Model().labels;
    for (int i = 0; i < table.Count(); ++i) {
        const CHINFO &l = table.Label(i);
        CursorMoveRules::Label label{WaveformLabels::NameOf(l), l.iLabelType, {}};
        int count = 0;
        // A decode label takes its channels from its decode setting, other labels from their own
        // channel list. A null list gives a label without channels instead of dropping it, which
        // would shift the indexes after it.
        const qint32 *list = l.iLabelType == LABEL_DECODE ? m_area->GetLabelDecodeSetting(i, &count) : nullptr;
        if (l.iLabelType != LABEL_DECODE) {
            list = l.piChList;
            count = l.piChList ? l.iChCount : 0;
        }
        for (int k = 0; list && k < count; ++k)
            label.channels.append(list[k]);
        labels.append(label);
    }
    return labels;
}

void LaCursorMove::RefillLabelLists()
{
    const QVector<CursorMoveRules::Label> labels = AreaLabels();
    const auto fill = [](QComboBox *combo, const QVector<CursorMoveRules::Entry> &entries) {
        // With signals blocked, clear() and addItem() do not run the condition handler on a partly
        // filled list; the explicit call at the end of this method does that work once. The
        // earlier selection is not restored.
        const QSignalBlocker block(combo);
        combo->clear();
        for (const CursorMoveRules::Entry &e : entries)
            combo->addItem(e.text, e.data);
        // Keeps the opened list at least 15 pixels wider than the box's own size hint.
        combo->view()->setMinimumWidth(combo->sizeHint().width() + 15);
    };
    fill(ui->cbChannel, CursorMoveRules::ChannelEntries(labels));
    fill(ui->cbLabel, CursorMoveRules::LabelEntries(labels, false));
    fill(ui->cbLabel_Pulse, CursorMoveRules::LabelEntries(labels, true));
    setEnabled(!labels.isEmpty());
    on_cbTimeCondition_currentIndexChanged(ui->cbTimeCondition->currentIndex());
}

// Returns the label's type, or -1 without an area or for an index outside the table. A result of 0
// or more therefore also proves that m_area is set and the index can be used.
int LaCursorMove::LabelKind(int index) const
{
    if (!m_area || index < 0 || index >= m_area->Model().labels.Count())
        return -1;
    return m_area->Model().labels.Label(index).iLabelType;
}

void LaCursorMove::on_cbMoveType_currentIndexChanged(int index)
{
    // Each change of move type starts a new group in the rules, even when the index is negative
    // and no panel is shown.
    m_rules.StartNewGroup();
    if (index < 0)
        return;
    ui->panels->setCurrentIndex(index);
    // Brings the pulse controls in line with the current label and condition when their panel
    // comes up.
    if (index == ByPulse)
        on_cbTimeCondition_currentIndexChanged(ui->cbTimeCondition->currentIndex());
}

// Adapts the pulse panel to the condition and to the chosen label. Conditions 6 and 7 show the
// second time with its label and unit; 0 to 5, and -1 for no selection, hide them.
void LaCursorMove::on_cbTimeCondition_currentIndexChanged(int index)
{
    // The pulse type is offered only for a label of type LABEL_CHANNEL. Without an area there is
    // no type to check, and its visibility is left alone.
    if (m_area)
        ui->cbPulseType->setVisible(LabelKind(ui->cbLabel_Pulse->currentData().toInt()) == LABEL_CHANNEL);
    const bool range = index >= kRangeConditions;
    ui->lbConditionText->setText(range ? QStringLiteral("T1 = ") : QStringLiteral(" "));
    ui->lbConditionText2->setText(range ? QStringLiteral("T2 = ") : QString());
    for (QWidget *w : {static_cast<QWidget *>(ui->edPulseTime2), static_cast<QWidget *>(ui->lbConditionText2),
                       static_cast<QWidget *>(ui->cbPulseT2Unit)})
        w->setVisible(range);
}

// The arguments are ignored because the lists are rebuilt from the area's own table.
void LaCursorMove::on_LabelChanged(LPCHINFO, int, LPCHINFO)
{
    RefillLabelLists();
}

void LaCursorMove::on_CursorSelect(QAction *action)
{
    if (!action)
        return;
    ui->bnCursorSel->setIcon(action->icon());
    m_rules.Select(action->data().toInt());
}

void LaCursorMove::on_CursorMoved(int index)
{
    // The rules get the group size as it stands in the spin box at the time of the move.
    m_rules.CursorMoved(index, ui->spCursorCount->value());
}

void LaCursorMove::on_LeftRightClicked()
{
    // sender() is set only while a signal runs this slot; a direct call finds none and counts as a
    // move to the left.
    const bool forward = sender() == ui->bnRight;
    MoveCursors(m_rules.SingleMove(), forward);
}

void LaCursorMove::on_LeftRightMultipleClicked()
{
    const bool forward = sender() == ui->bnMultiRight;
    MoveCursors(m_rules.GroupMove(ui->spCursorCount->value()), forward);
}

// Checks the input of the current move type and emits its request. A refused input returns before
// the emit and leaves its edit red until a later press is accepted; with no move type selected
// nothing happens.
void LaCursorMove::MoveCursors(const CursorMoveRules::Move &move, bool forward)
{
    const Form &f = *ui;
    switch (f.cbMoveType->currentIndex()) {
    case ByEdge:
        emit sig_CursorMoveByEdge(move.anchor, move.first, move.count, forward, f.cbChannel->currentData().toInt(),
                                  f.cbEdgeCount->currentData().toInt(), f.cbEdgeSelect->currentIndex());
        break;
    case ByTime: {
        quint64 ps = 0;
        if (!CursorMoveRules::ReadTimeValue(f.edTimePeriod->text(), f.cbTimeUnit->currentIndex(), &ps)) {
            f.edTimePeriod->setStyleSheet(QLatin1String(kRed));
            return;
        }
        f.edTimePeriod->setStyleSheet(QString());
        emit sig_CursorMoveByTime(move.anchor, move.first, move.count, forward, ps);
        break;
    }
    case ByValue: {
        // An empty list has invalid item data, which toInt() would turn into 0, the index of the
        // first label; -1 keeps the two cases apart.
        const int label = f.cbLabel->currentData().isValid() ? f.cbLabel->currentData().toInt() : -1;
        const int kind = LabelKind(label);
        // kind is 0 or more only when LabelKind found an area and a valid index, so the table is
        // not touched otherwise.
        const int channels = kind >= 0 ? m_area->Model().labels.Label(label).iChCount : 0;
        quint64 value = 0;
        quint64 mask = 0;
        const QString text = f.edValueMatch->text();
        // The rules choose the request from the label's type: a value with its mask, the text as
        // typed, or nothing. Nothing sends no signal but still counts as accepted, so it clears
        // the red mark like the two that send.
        switch (CursorMoveRules::BuildValueRequest(kind, channels, text, &value, &mask)) {
        case CursorMoveRules::ValueRequest::Rejected:
            f.edValueMatch->setStyleSheet(QLatin1String(kRed));
            return;
        case CursorMoveRules::ValueRequest::Value:
            emit sig_CursorMoveByValueMatch(move.anchor, move.first, move.count, forward, label, value, mask);
            break;
        case CursorMoveRules::ValueRequest::Text:
            emit sig_CursorMoveByTextMatch(move.anchor, move.first, move.count, forward, label, text);
            break;
        case CursorMoveRules::ValueRequest::Nothing:
            break;
        }
        f.edValueMatch->setStyleSheet(QString());
        break;
    }
    case ByPulse: {
        quint64 t1 = 0;
        quint64 t2 = 0;
        if (!CursorMoveRules::ReadTimeValue(f.edPulseTime->text(), f.cbPulseT1Unit->currentIndex(), &t1)) {
            f.edPulseTime->setStyleSheet(QLatin1String(kRed));
            return;
        }
        const int condition = f.cbTimeCondition->currentIndex();
        // T2 is read only for the range conditions. For the others its edit is hidden, so its text
        // must not block the move, and t2 goes out as 0.
        if (condition >= kRangeConditions &&
            !CursorMoveRules::ReadTimeValue(f.edPulseTime2->text(), f.cbPulseT2Unit->currentIndex(), &t2)) {
            f.edPulseTime2->setStyleSheet(QLatin1String(kRed));
            return;
        }
        // Both marks are removed only after every time the condition needs has been read.
        f.edPulseTime->setStyleSheet(QString());
        f.edPulseTime2->setStyleSheet(QString());
        emit sig_CursorMoveSearchPulseWidth(move.anchor, move.first, move.count, forward,
                                            f.cbLabel_Pulse->currentData().toInt(), f.cbPulseType->currentIndex(),
                                            condition, qint64(t1), qint64(t2));
        break;
    }
    default:
        break;
    }
}
