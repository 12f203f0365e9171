/*
 * Builds the multi-level trigger dialog and turns its rows into a setting. Three lists run in
 * step, one item per position: m_entries (levels and the gap after a sequence), m_rows (their
 * widgets) and the leading items of vlIfControl; AddIfLevel, AddSubLevelAt and RemoveEntry change
 * all three together. Changes to the rows or the clock choice end in UpdateControls, which
 * refreshes the buttons and redraws the diagram. The dialog works on copies taken in the
 * constructor; on_bnOK_clicked rebuilds the setting from the rows and hands the mode bytes back
 * through m_dialogState.
 */
#include "trigger/ui/MultiTrigDlg.h"

#include "trigger/core/LaTrigSettingBuild.h"
#include "trigger/core/MultiLevelSetting.h"
#include "trigger/core/TrigRecord.h"
#include "trigger/ui/MultiTrigDiagram.h"
#include "trigger/ui/VxPushButton.h"
#include "trigger/ui/WqStateWidget.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QResizeEvent>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cstring>

namespace {

// resizeEvent forces this width, so the 666 set in the constructor does not outlast the first
// resize event.
constexpr int kDialogWidth = 990;
constexpr int kMaxPassCount = 1000000;
const char kSelectedStyle[] = "background-color: rgb(255,204,153)";

QFont DialogFont()
{
    return QFont(QStringLiteral("Arial"), 9);
}

} // namespace

MultiTrigDlg::MultiTrigDlg(TrigRecord *record, int channels, bool highRate, QWidget *parent)
    : VirtualMultiTrig_UI(record, parent), m_channelCount(channels), m_highRate(highRate)
{
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(QStringLiteral("Dialog"));
    resize(666, 551);
    setMinimumWidth(650);

    auto *outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_2"));
    outer->setContentsMargins(5, 5, 5, 5);
    lbTrigResult = new QLabel(this);
    lbTrigResult->setObjectName(QStringLiteral("lbTrigResult"));
    lbTrigResult->setAlignment(Qt::AlignCenter);
    // The diagram is drawn at the label's width: the picture must not pin
    // the dialog's size hint.
    lbTrigResult->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    lbTrigResult->setFixedHeight(MultiTrigDiagram::kHeight);
    outer->addWidget(lbTrigResult);

    auto *columns = new QHBoxLayout;
    wdIfControl = new QWidget(this);
    wdIfControl->setObjectName(QStringLiteral("wdIfControl"));
    wdIfControl->setMinimumWidth(300);
    vlIfControl = new QVBoxLayout(wdIfControl);
    vlIfControl->setObjectName(QStringLiteral("vlIfControl"));
    // Rows are inserted above this stretch from layout index 0 on, so a row's index in vlIfControl
    // equals its index in m_rows. Nothing else may be put in front of them, or RemoveEntry would
    // take out the wrong item.
    vlIfControl->addStretch();
    auto *grid = new QGridLayout;
    grid->setObjectName(QStringLiteral("gridLayout"));
    bnAddNewOrIf = new QPushButton(QIcon(QStringLiteral(":/icon/res/AddCross.png")), tr("OR IF"), wdIfControl);
    bnAddNewOrIf->setObjectName(QStringLiteral("bnAddNewOrIf"));
    bnAddNewOrIf->setIconSize(QSize(12, 12));
    // Push buttons in a dialog are auto-default, so Enter in the delay field could otherwise press
    // this one.
    bnAddNewOrIf->setAutoDefault(false);
    gbSequence = new QGroupBox(tr("Sequence by"), wdIfControl);
    gbSequence->setObjectName(QStringLiteral("gbSequence"));
    gbSequence->setMinimumHeight(60);
    auto *sequenceRow = new QHBoxLayout(gbSequence);
    sequenceRow->setObjectName(QStringLiteral("horizontalLayout_3"));
    cbSeqCond = new QComboBox(gbSequence);
    cbSeqCond->setObjectName(QStringLiteral("cbSeqCond"));
    cbSeqCond->setMinimumHeight(25);
    lbChannel = new QLabel(tr("on"), gbSequence);
    lbChannel->setObjectName(QStringLiteral("lbChannel"));
    bnSeqChannel = new QPushButton(QStringLiteral("A0"), gbSequence);
    bnSeqChannel->setObjectName(QStringLiteral("bnSeqChannel"));
    bnSeqChannel->setAutoDefault(false);
    sequenceRow->addWidget(cbSeqCond);
    sequenceRow->addWidget(lbChannel);
    sequenceRow->addWidget(bnSeqChannel);
    grid->addWidget(bnAddNewOrIf, 0, 0, Qt::AlignLeft);
    grid->addWidget(gbSequence, 1, 0);
    vlIfControl->addLayout(grid);
    auto *line = new QFrame(this);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    wdStateContent = new QWidget(this);
    wdStateContent->setObjectName(QStringLiteral("wdStateContent"));
    wdStateContent->setMinimumWidth(300);
    vlStateContent = new QVBoxLayout(wdStateContent);
    vlStateContent->setObjectName(QStringLiteral("vlStateContent"));
    // The column takes the size its layout asks for, so it follows the one editor that
    // SelectCondition leaves visible.
    vlStateContent->setSizeConstraint(QLayout::SetFixedSize);
    columns->addWidget(wdIfControl);
    columns->addWidget(line);
    columns->addWidget(wdStateContent, 1);
    outer->addLayout(columns);

    const DialogButtons buttons = MakeDialogButtons(DialogFont());
    bnDefault = buttons.defaults;
    bnOK = buttons.ok;
    bnCancel = buttons.cancel;
    auto *strip = new QHBoxLayout;
    strip->setObjectName(QStringLiteral("horizontalLayout_2"));
    auto *delayCaption = new QLabel(tr("Trigger Delay"), this);
    delayCaption->setObjectName(QStringLiteral("lbTrigDelay"));
    edTrigDelay = new QLineEdit(this);
    edTrigDelay->setObjectName(QStringLiteral("edTrigDelay"));
    cbTrigDelayUnit = new QComboBox(this);
    cbTrigDelayUnit->setObjectName(QStringLiteral("cbTrigDelayUnit"));
    cbTrigDelayUnit->setMinimumContentsLength(3);
    auto *passRow = new QHBoxLayout;
    passRow->setObjectName(QStringLiteral("horizontalLayout_4"));
    auto *passCaption = new QLabel(tr("Pass Count"), this);
    passCaption->setObjectName(QStringLiteral("label"));
    spPassCount = new QSpinBox(this);
    spPassCount->setObjectName(QStringLiteral("spPassCount"));
    spPassCount->setRange(0, kMaxPassCount);
    passRow->addWidget(passCaption);
    passRow->addWidget(spPassCount);
    strip->addWidget(bnDefault);
    strip->addStretch();
    strip->addWidget(delayCaption);
    strip->addWidget(edTrigDelay);
    strip->addWidget(cbTrigDelayUnit);
    strip->addStretch();
    strip->addLayout(passRow);
    strip->addStretch();
    strip->addWidget(bnOK);
    strip->addWidget(bnCancel);
    outer->addLayout(strip);

    // Both are working copies: edits stay in the dialog until OK. ModeBytes must hold at least as
    // many bytes as m_state.
    m_setting = record->LaSetting;
    std::memcpy(m_state, record->ModeBytes, sizeof m_state);

    cbSeqCond->addItems({tr("Sample Clock"), tr("Custom Rising"), tr("Custom Falling"), tr("Custom Changing")});

    // Taken before the branch below, which clears sampleClock when no custom clock is stored.
    m_usesStateClock = m_setting.sampleClock & 0x80;
    std::memset(&m_stateClock, 0xFF, sizeof m_stateClock);
    m_stateClock.Qualified = 0;
    m_stateClock.Reserved = 0;
    const int sequenceBy = m_state[MultiLevelSetting::kSequenceBy];
    if (sequenceBy >= MultiLevelSetting::CustomRising && sequenceBy <= MultiLevelSetting::CustomChanging) {
        // The low byte goes to the rising latch and the high byte to the falling one: a word of
        // 0x1234 would give 0x34 and 0x12. Without a custom choice both keep the 0xFF set above.
        const quint16 word = MultiLevelSetting::SequenceClockWord(sequenceBy);
        m_stateClock.LatchRising = quint8(word & 0xFF);
        m_stateClock.LatchFalling = quint8(word >> 8);
    } else {
        m_setting.sampleClock = 0;
    }

    // One run of 32 channels per pod. An instrument with fewer than 32
    // channels still gets its channels listed, rather than an empty menu.
    m_channelMenu = new QMenu(this);
    const int total = m_highRate ? 32 : m_channelCount;
    for (int first = 0; first < total; first += 32) {
        for (int i = 0; i < 32 && first + i < total; ++i) {
            // The text counts from 0 again in each run of 32, while the data holds the absolute
            // channel: channel 33 is listed as CH 1 with data 33. onActionSeqChannelSelected
            // relies on the data.
            QAction *action = m_channelMenu->addAction(QStringLiteral("CH %1").arg(i));
            action->setData(first + i);
        }
    }

    // The limit is applied while the value is still unsigned, so a count too large for int cannot
    // turn negative in the cast.
    spPassCount->setValue(int(qMin<quint32>(record->PassCount, kMaxPassCount)));
    m_passCount = spPassCount->value();
    // No level rows exist yet; MakeRow sets the same font on the widgets it creates later.
    for (QWidget *child : findChildren<QWidget *>())
        child->setFont(DialogFont());

    ShowDelayField(edTrigDelay, cbTrigDelayUnit, record->TrigDelayPs);

    connect(bnAddNewOrIf, &QPushButton::clicked, this, &MultiTrigDlg::on_bnAddNewOrIf_clicked);
    connect(bnOK, &QPushButton::clicked, this, &MultiTrigDlg::on_bnOK_clicked);
    connect(bnCancel, &QPushButton::clicked, this, &MultiTrigDlg::on_bnCancel_clicked);
    connect(bnDefault, &QPushButton::clicked, this, &MultiTrigDlg::on_bnDefault_clicked);
    // Connected after addItems, whose first entry moves the index from -1 to 0 and would already
    // have run the slot. From here on, index changes made by code run it too.
    connect(cbSeqCond, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &MultiTrigDlg::on_cbSeqCond_currentIndexChanged);

    // A page file may list levels that cannot stand; with none left the
    // dialog opens as a new one.
    if (m_state[MultiLevelSetting::kConfirmed] && !MultiLevelSetting::ReadEntries(m_state).isEmpty())
        onReloadVar();
    else
        on_bnDefault_clicked();
}

// The rows' widgets and editors are children of the two columns and their
// layouts belong to vlIfControl: Qt deletes them with the dialog.
MultiTrigDlg::~MultiTrigDlg() = default;

// Replaces the contents in place, since the row editors were given the address of m_setting. The
// rows are not rebuilt from it, and OK empties it before filling it again.
void MultiTrigDlg::SetTrigSetting(const LaTrigSetting &setting)
{
    m_setting = setting;
}

LaTrigSetting *MultiTrigDlg::GetTrigSetting(LaTrigSetting *out)
{
    *out = m_setting;
    return out;
}

void MultiTrigDlg::SetLabelContext(LaLabelContext *labels)
{
    VirtualMultiTrig_UI::SetLabelContext(labels);
    // Only rows that exist now are reached here, and gaps have no editor; MakeRow passes m_labels
    // to the editors of later rows.
    for (const Row &row : qAsConst(m_rows)) {
        if (row.editor)
            row.editor->SetLabelContext(labels);
    }
}

void MultiTrigDlg::SetStateClock(const StateClockSetting &clock, int clockMode)
{
    VirtualMultiTrig_UI::SetStateClock(clock, clockMode);
    // Sequencing by a channel is offered only in clock mode 0 and below 2,000,000,000; that exact
    // rate is already excluded. m_sampleRate must therefore be set before this call.
    if (clockMode == 0 && m_sampleRate < 2000000000ull) {
        bnSeqChannel->setMenu(m_channelMenu);
        // The unique connection keeps a repeated call from making one menu choice run the slot
        // twice.
        connect(m_channelMenu, &QMenu::triggered, this, &MultiTrigDlg::onActionSeqChannelSelected,
                Qt::UniqueConnection);
        gbSequence->show();
    } else {
        gbSequence->hide();
        // With the group hidden the user could no longer undo a custom clock, so the choice goes
        // back to the sample clock.
        cbSeqCond->setCurrentIndex(0);
    }
    UpdateControls();
}

// Like the three lookups below, this takes a position in m_rows, where gaps count too. It gives
// nullptr outside the range and for a gap; AddButton also does so for a Next or Then level, which
// has no add button.
QLabel *MultiTrigDlg::RowLabel(int position) const
{
    return position >= 0 && position < m_rows.size() ? m_rows[position].label : nullptr;
}

VxPushButton *MultiTrigDlg::LevelButton(int position) const
{
    return position >= 0 && position < m_rows.size() ? m_rows[position].level : nullptr;
}

VxPushButton *MultiTrigDlg::AddButton(int position) const
{
    return position >= 0 && position < m_rows.size() ? m_rows[position].add : nullptr;
}

VxPushButton *MultiTrigDlg::DeleteButton(int position) const
{
    return position >= 0 && position < m_rows.size() ? m_rows[position].remove : nullptr;
}

// Looks up by condition number, not by position: P3 is condition 2 wherever its row stands.
WqStateWidget *MultiTrigDlg::Editor(int condition) const
{
    const int position = m_entries.PositionOf(condition);
    return position >= 0 ? m_rows[position].editor : nullptr;
}

// Adds an IF row and the gap below it, hence two new items in m_rows. The number is read back from
// m_entries because the caller may pass -1 and leave the choice to the list. A refusal returns
// false before any widget is made.
bool MultiTrigDlg::AddIfLevel(int condition)
{
    const int position = m_entries.AddIf(condition);
    if (position < 0)
        return false;
    const int added = m_entries.At(position).condition;
    m_rows.insert(position, Row{});
    m_rows.insert(position + 1, Row{});
    MakeRow(position, MultiTrigEntryList::If, added);
    // Must follow MakeRow, which puts the row's layout at position; the spacing then lands right
    // below it, at the index of the gap's empty Row.
    vlIfControl->insertSpacing(position + 1, 7);
    UpdateControls();
    return true;
}

// The entry list decides first; only when it accepts does the row go in at the same position,
// pushing the rows and gaps below it down by one.
bool MultiTrigDlg::AddSubLevelAt(int position, int kind, int condition)
{
    if (m_entries.AddSub(position, kind, condition) < 0)
        return false;
    m_rows.insert(position, Row{});
    MakeRow(position, kind, m_entries.At(position).condition);
    UpdateControls();
    return true;
}

bool MultiTrigDlg::AddSubLevel(int sequence, int kind)
{
    const int position = m_entries.SequenceInsertPosition(sequence);
    return position >= 0 && AddSubLevelAt(position, kind, -1);
}

// Fills the empty Row that the caller has already inserted at position; m_entries must hold the
// entry too, as the sequence ordinal is read from it. The row reference is valid only as long as
// m_rows is not resized.
void MultiTrigDlg::MakeRow(int position, int kind, int condition)
{
    Row &row = m_rows[position];
    row.layout = new QHBoxLayout;
    row.layout->setSpacing(10);
    QString caption;
    if (kind == MultiTrigEntryList::If)
        caption = position == 0 ? QStringLiteral("   IF") : QStringLiteral("OR IF");
    else
        caption = kind == MultiTrigEntryList::NextIf ? QStringLiteral("Next IF") : QStringLiteral("Then IF");
    row.label = new QLabel(caption, wdIfControl);
    row.level = new VxPushButton(QStringLiteral("P%1").arg(condition + 1), wdIfControl);
    row.level->SetId(condition);
    row.level->SetLevelButton(true);
    row.level->setMinimumSize(130, 25);
    row.level->setAutoDefault(false);
    row.level->installEventFilter(this);
    row.layout->addWidget(row.label);
    row.layout->addWidget(row.level);
    if (kind == MultiTrigEntryList::If) {
        row.add = new VxPushButton(QIcon(QStringLiteral(":/icon/res/AddCross.png")), QString(), wdIfControl);
        // This Id is the sequence's ordinal, while the level and delete buttons carry the
        // condition number. Ordinals shift when a sequence goes, so UpdateControls sets them
        // again.
        row.add->SetId(m_entries.SequenceOrdinal(position));
        row.add->setFixedSize(12, 12);
        row.add->setAutoDefault(false);
        connect(row.add, &QPushButton::clicked, this, &MultiTrigDlg::on_bnAddBtnClicked);
        row.layout->addWidget(row.add);
    } else {
        row.layout->setContentsMargins(kind == MultiTrigEntryList::NextIf ? 60 : 40, 0, 0, 0);
    }
    row.remove = new VxPushButton(QIcon(QStringLiteral(":/icon/res/RVO_Close_Red.png")), QString(), wdIfControl);
    row.remove->SetId(condition);
    row.remove->setFixedSize(12, 12);
    row.remove->setAutoDefault(false);
    connect(row.remove, &QPushButton::clicked, this, &MultiTrigDlg::on_bnDelBtnClicked);
    row.layout->addWidget(row.remove);
    row.layout->addStretch();

    // Each level has its own editor, hidden until SelectCondition shows it. They all share
    // m_setting and m_state, so both must stay at the same address while rows exist.
    row.editor = new WqStateWidget(condition, &m_setting, m_state, m_channelCount, m_highRate, wdStateContent);
    if (m_labels)
        row.editor->SetLabelContext(m_labels);
    vlStateContent->addWidget(row.editor);
    row.editor->hide();
    // The casts give the list one element type; the null test is for the add button, which only an
    // IF row has.
    for (QWidget *widget : {static_cast<QWidget *>(row.label), static_cast<QWidget *>(row.level),
                            static_cast<QWidget *>(row.add), static_cast<QWidget *>(row.remove),
                            static_cast<QWidget *>(row.editor)}) {
        if (widget)
            widget->setFont(DialogFont());
    }
    vlIfControl->insertLayout(position, row.layout);
}

// Takes one entry out of m_entries, m_rows and vlIfControl and deletes its widgets. It does not
// refresh the buttons, the diagram or the selection; callers do that once they have finished
// removing.
void MultiTrigDlg::RemoveEntry(int position)
{
    if (position < 0 || position >= m_rows.size())
        return;
    // Read first, because RemoveAt drops the entry. Until takeAt below, m_rows still has the old
    // numbering, so the heir is found at position + 1.
    const int kind = m_entries.At(position).kind;
    const int promoted = m_entries.RemoveAt(position);
    if (promoted >= 0) {
        // The level after the removed IF now opens the sequence; it keeps
        // having no add button.
        Row &heir = m_rows[position + 1];
        heir.layout->setContentsMargins(0, 0, 0, 0);
        heir.label->setText(position == 0 ? QStringLiteral("   IF") : QStringLiteral("OR IF"));
    }
    // Covers a whole first sequence going. From IF P1, gap, IF P2, gap the delete slot removes the
    // gap and then P1; m_entries now starts with P2 while P2's row is still at index 1, and its
    // caption changes from OR IF to IF.
    if (position == 0 && m_rows.size() > 1 && m_rows[1].label && m_entries.Size() > 0 &&
        m_entries.At(0).kind == MultiTrigEntryList::If)
        m_rows[1].label->setText(QStringLiteral("   IF"));
    Row row = m_rows.takeAt(position);
    if (row.layout || kind == MultiTrigEntryList::Gap) {
        // For a gap the item is a bare spacer that nobody else owns, so it is deleted here. For a
        // level the item is row.layout itself, which is deleted below; deleting it here as well
        // would free it twice.
        QLayoutItem *item = vlIfControl->takeAt(position);
        if (item != row.layout)
            delete item;
    }
    // Pointers a row does not use are null, which delete ignores. A layout does not own the
    // widgets in it, so they are deleted one by one.
    delete row.label;
    delete row.level;
    delete row.add;
    delete row.remove;
    delete row.editor;
    delete row.layout;
}

void MultiTrigDlg::on_bnAddNewOrIf_clicked()
{
    AddIfLevel(-1);
}

// Matches by address. The button must not be null, because rows without an add button hold null
// there and would match.
int MultiTrigDlg::PositionOfButton(const QObject *button) const
{
    for (int p = 0; p < m_rows.size(); ++p) {
        if (m_rows[p].add == button || m_rows[p].remove == button || m_rows[p].level == button)
            return p;
    }
    return -1;
}

void MultiTrigDlg::on_bnAddBtnClicked()
{
    auto *button = dynamic_cast<VxPushButton *>(sender());
    if (!button)
        return;
    // The position is worked out before the menu opens and travels as the data of both actions, so
    // the slot needs no access to the button.
    const int position = m_entries.SequenceInsertPosition(button->Id());
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(tr("Add Next IF"))->setData(position);
    menu->addAction(tr("Add Then IF"))->setData(position);
    connect(menu, &QMenu::triggered, this, &MultiTrigDlg::onActionAddNewSubIf_clicked);
    menu->exec(button->mapToGlobal(QPoint(0, button->height())));
}

void MultiTrigDlg::onActionAddNewSubIf_clicked(QAction *action)
{
    const int position = action->data().toInt();
    if (position < 0)
        return;
    // The kind is told by the translated text, so the string here must stay identical to the one
    // used when the menu is built.
    const int kind = action->text() == tr("Add Next IF") ? MultiTrigEntryList::NextIf : MultiTrigEntryList::ThenIf;
    AddSubLevelAt(position, kind, -1);
}

void MultiTrigDlg::on_bnDelBtnClicked()
{
    auto *button = dynamic_cast<VxPushButton *>(sender());
    if (!button)
        return;
    const int condition = button->Id();
    const int position = m_entries.PositionOf(condition);
    if (position < 0)
        return;
    // An IF directly followed by a gap is alone in its sequence, so the gap goes too; it is
    // removed first because that leaves position valid. If another level follows, the gap stays
    // and RemoveEntry promotes that level to IF.
    if (m_entries.At(position).kind == MultiTrigEntryList::If && position + 1 < m_entries.Size() &&
        m_entries.At(position + 1).kind == MultiTrigEntryList::Gap)
        RemoveEntry(position + 1);
    RemoveEntry(position);
    // The deleted level's editor was the visible one, so the first level is shown instead of an
    // empty column.
    if (condition == m_selected && m_entries.Size() > 0)
        SelectCondition(m_entries.At(0).condition);
    UpdateControls();
}

void MultiTrigDlg::on_bnOK_clicked()
{
    // Emptied first so that levels deleted since the last OK leave nothing behind. The head and
    // each editor's part are then written on top, so the order matters.
    EmptyTrigSetting(&m_setting);
    const QVector<MultiLevelSetting::Entry> levels = m_entries.Levels();
    MultiLevelSetting::SetHead(&m_setting, levels);
    for (const MultiLevelSetting::Entry &entry : levels) {
        if (WqStateWidget *editor = Editor(entry.condition))
            editor->StoreToSetting(&m_setting);
    }
    // Outside clock mode 0 the sequence choice is hidden and does not touch the clock.
    if (m_clockMode == 0)
        MultiLevelSetting::ApplySequenceClock(&m_setting, &m_stateClock, cbSeqCond->currentIndex(),
                                              m_sequenceChannel);
    MultiLevelSetting::WriteState(m_state, levels, cbSeqCond->currentIndex(), m_sequenceChannel,
                                  m_state + MultiLevelSetting::kTabs);
    // Taken again only now, since the call above may have changed sampleClock.
    m_usesStateClock = m_setting.sampleClock & 0x80;
    // The caller's mode bytes are written only here, so Cancel leaves them as they were.
    if (m_dialogState)
        std::memcpy(m_dialogState, m_state, sizeof m_state);
    m_trigDelay = DelayFieldPs(edTrigDelay->text(), cbTrigDelayUnit->currentIndex());
    m_passCount = spPassCount->value();
    accept();
}

void MultiTrigDlg::on_bnCancel_clicked()
{
    reject();
}

// Also the constructor's way to open a dialog without stored levels: no rows exist then, the loop
// has nothing to remove and AddIfLevel(0) makes the row P1. The pass count and delay fields filled
// from the record are set to 0 as well.
void MultiTrigDlg::on_bnDefault_clicked()
{
    cbSeqCond->setCurrentIndex(0);
    bnSeqChannel->setText(QStringLiteral("CH 0"));
    m_sequenceChannel = 0;
    while (m_entries.Size() > 2)
        RemoveEntry(0);
    AddIfLevel(0);
    if (m_entries.Size() > 0)
        SelectCondition(m_entries.At(0).condition);
    spPassCount->setValue(0);
    edTrigDelay->setText(QStringLiteral("0"));
    cbTrigDelayUnit->setCurrentIndex(0);
    UpdateControls();
}

void MultiTrigDlg::onReloadVar()
{
    // Counts only the IFs that were accepted, so it matches the ordinals in m_entries. Stored If
    // P1, ThenIf P3, If P2: P1 makes it 0, P3 goes into sequence 0, P2 makes it 1.
    int sequence = -1;
    for (const MultiLevelSetting::Entry &entry : MultiLevelSetting::ReadEntries(m_state)) {
        if (entry.kind == MultiLevelSetting::If) {
            if (AddIfLevel(entry.condition))
                ++sequence;
        } else {
            AddSubLevelAt(m_entries.SequenceInsertPosition(sequence), entry.kind, entry.condition);
        }
    }
    const int sequenceBy = m_state[MultiLevelSetting::kSequenceBy];
    if (sequenceBy >= MultiLevelSetting::CustomRising && sequenceBy <= MultiLevelSetting::CustomChanging) {
        m_sequenceChannel = m_state[MultiLevelSetting::kSequenceChannel];
        cbSeqCond->setCurrentIndex(sequenceBy);
        bnSeqChannel->setText(MultiLevelSetting::PodChannelText(m_sequenceChannel, m_highRate));
    }
    if (m_entries.Size() > 0)
        SelectCondition(m_entries.At(0).condition);
    spPassCount->setValue(m_passCount);
    // Needed even though setCurrentIndex may already have redrawn: the channel's name was put on
    // the button after that, and the diagram takes its clock caption from the button.
    UpdateControls();
}

void MultiTrigDlg::onActionSeqChannelSelected(QAction *action)
{
    m_sequenceChannel = action->data().toInt();
    bnSeqChannel->setText(MultiLevelSetting::ChannelMenuText(m_sequenceChannel));
    UpdateControls();
}

void MultiTrigDlg::on_cbSeqCond_currentIndexChanged(int)
{
    UpdateControls();
}

// Hides all editors before showing one, so two are never visible together. A condition that no row
// has leaves the column empty, but is still remembered in m_selected.
void MultiTrigDlg::SelectCondition(int condition)
{
    for (const Row &row : qAsConst(m_rows)) {
        if (row.editor)
            row.editor->hide();
        if (row.level)
            row.level->setStyleSheet(QString());
    }
    const int position = m_entries.PositionOf(condition);
    if (position >= 0) {
        m_rows[position].editor->show();
        m_rows[position].level->setStyleSheet(QLatin1String(kSelectedStyle));
    }
    m_selected = condition;
}

void MultiTrigDlg::UpdateControls()
{
    // Counts levels in use, not positions, so gaps do not use up the kLevels limit. At the limit
    // the add buttons go grey; at one level the delete button does, so the dialog cannot be
    // emptied by hand.
    const int used = m_entries.UsedCount();
    for (int p = 0; p < m_rows.size(); ++p) {
        const Row &row = m_rows[p];
        if (row.add) {
            row.add->setEnabled(used < LaTrigSetting::kLevels);
            // Its sequence's ordinal moves when an earlier sequence goes.
            row.add->SetId(m_entries.SequenceOrdinal(p));
        }
        if (row.remove)
            row.remove->setEnabled(used > 1);
    }
    bnAddNewOrIf->setEnabled(used < LaTrigSetting::kLevels);
    const bool custom = cbSeqCond->currentIndex() != 0;
    lbChannel->setEnabled(custom);
    bnSeqChannel->setEnabled(custom);
    DrawDiagram();
}

// The clock mode goes first: outside mode 0 the combo box has no say. The channel name is the
// button's text, so that text has to be set before a redraw.
QString MultiTrigDlg::ClockCaption() const
{
    if (m_clockMode != 0)
        return QStringLiteral("State\nCondition");
    if (cbSeqCond->currentIndex() != 0)
        return bnSeqChannel->text();
    return QStringLiteral("Sample\nClock");
}

void MultiTrigDlg::DrawDiagram()
{
    // The picture is made for the label's present width, so it must be drawn again whenever that
    // width changes, as resizeEvent does.
    lbTrigResult->setPixmap(MultiTrigDiagram::Draw(lbTrigResult->width() + 1, m_entries.Levels(),
                                                   cbSeqCond->currentIndex(), ClockCaption()));
}

bool MultiTrigDlg::eventFilter(QObject *watched, QEvent *event)
{
    // Pointing at a level button is enough to show its editor; no click is needed. Returning true
    // keeps the Enter event from the button itself, while other events go on to the base class.
    if (event->type() == QEvent::Enter) {
        if (auto *button = dynamic_cast<VxPushButton *>(watched)) {
            if (button->IsLevelButton()) {
                SelectCondition(button->Id());
                return true;
            }
        }
    }
    return VirtualMultiTrig_UI::eventFilter(watched, event);
}

void MultiTrigDlg::resizeEvent(QResizeEvent *event)
{
    // Setting the fixed width causes a new resize event with the right width, and that one reaches
    // the base class and the redraw. Drawing now would use a width about to change.
    if (event->size().width() != kDialogWidth) {
        setFixedWidth(kDialogWidth);
        event->accept();
        return;
    }
    VirtualMultiTrig_UI::resizeEvent(event);
    DrawDiagram();
}
