/*
 * Runs a dialog in which boxes for states, counters and timers are picked, linked, marked as
 * trigger and closed, while the objects of the current box are edited in tabs. CreateClauseArea
 * makes all the boxes up front; later edits fill, shift or hide them. The boxes, the two masks of
 * used objects and states and the in-use counts together describe the program on screen, and
 * ExchangeStateLayout copies it to or from the clause object. SetClause has to come before boxes
 * can be added, and CreateClauseArea before anything that touches the frame or the tabs.
 */
#include "trigger/ui/VirtualClauseTrig_UI.h"

#include "trigger/core/ClauseArea.h"
#include "trigger/core/ClauseBoxLayout.h"
#include "trigger/core/cClauseTrig_Virtual.h"
#include "trigger/core/cTrigObj.h"
#include "trigger/ui/ClauseAdvSetting.h"
#include "trigger/ui/GetDecoderSettingDlg.h"
#include "trigger/ui/TriggerResources.h"
#include "trigger/ui/cClauseObjBtn.h"
#include "trigger/ui/cVxClosableBtn.h"
#include "trigger/ui/cVxTabCtrl.h"

#include <QCursor>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QToolButton>

namespace {

// Box and tab words by object kind (0 event, 1 unused, 2 counter, 3 timer).
const char *const kBoxWords[4] = {QT_TRANSLATE_NOOP("VirtualClauseTrig_UI", "State"),
                                  QT_TRANSLATE_NOOP("VirtualClauseTrig_UI", "State"),
                                  QT_TRANSLATE_NOOP("VirtualClauseTrig_UI", "Counter"),
                                  QT_TRANSLATE_NOOP("VirtualClauseTrig_UI", "Timer")};
// Indexed by the kind of a box's first object; only event tabs get a number after the word.
const char *const kTabWords[4] = {QT_TRANSLATE_NOOP("VirtualClauseTrig_UI", "Event"),
                                  QT_TRANSLATE_NOOP("VirtualClauseTrig_UI", "Event"),
                                  QT_TRANSLATE_NOOP("VirtualClauseTrig_UI", "Counter Setting"),
                                  QT_TRANSLATE_NOOP("VirtualClauseTrig_UI", "Timer Setting")};

// Both corners are inclusive, as in QRect's two-point constructor, so a size is one more than the
// difference: Rect(50, 60, 142, 87) is 93 wide and 28 high.
QRect Rect(int left, int top, int right, int bottom)
{
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

QFont ClauseFont()
{
    return QFont("Arial", 9);
}

// Pixels the dialog and its frame gain when the advanced page unfolds and lose when it folds.
constexpr int kAdvWidth = 320;

} // namespace

// The record has to be non-null and outlive the dialog's use of it, since later methods read and
// write it directly. The boxes and tabs do not exist until CreateClauseArea has run.
VirtualClauseTrig_UI::VirtualClauseTrig_UI(TrigRecord *record, QWidget *parent) : QDialog(parent), m_record(record)
{
    InitTriggerResources();
    setFont(ClauseFont());
    setWindowFlags(windowFlags() | Qt::MSWindowsFixedSizeDialogHint);
}

VirtualClauseTrig_UI::~VirtualClauseTrig_UI()
{
    // The editors are their objects' (deleted with the structure), not the
    // tab control's.
    if (m_tabs) {
        // removeTab detaches a page without deleting it, so the editors survive this loop.
        while (m_tabs->count() > 0)
            m_tabs->removeTab(0);
    }
    if (m_clause) {
        // Without a parent, an editor is left with one owner, its object, and Qt's deletion of
        // child widgets cannot reach it.
        for (int i = 0; i < kBoxes; ++i) {
            if (cTrigObj *object = m_clause->GetTrigObj(i)) {
                if (object->editor)
                    object->editor->setParent(nullptr);
            }
        }
    }
    m_clause.reset();
}

// Takes ownership of the clause and releases the one held before. The boxes on screen are not
// reloaded here; that takes a loading call of ExchangeStateLayout.
void VirtualClauseTrig_UI::SetClause(cClauseTrig_Virtual *clause)
{
    m_clause.reset(clause);
}

void VirtualClauseTrig_UI::MakeDefaultRecord(TrigRecord *, const QVector<int> &, int) {}

// Shown numbers start at 1. Counter states come after the eight event states, so states 8 and 9
// read "Counter 1" and "Counter 2", while state 0 reads "State 1". The kind is clamped to stay
// inside the word table.
QString VirtualClauseTrig_UI::BoxText(int kind, int state) const
{
    const QString word = tr(kBoxWords[std::clamp(kind, 0, 3)]);
    return kind == ClauseBoxLayout::kCounterBox ? word + QString(" %1").arg(state - 7)
                                                : word + QString(" %1").arg(state + 1);
}

void VirtualClauseTrig_UI::CreateClauseArea(QWidget *frame, int maxEvents, int extraWidth, bool withLogicChoice)
{
    m_extraWidth = extraWidth;
    m_maxEvents = std::clamp(maxEvents, 0, 8);
    m_frame = frame;
    const int w = extraWidth;
    frame->resize(650 + w, 560);
    // The diagram is drawn from eventFilter when the frame is painted, so without this filter it
    // would not appear.
    frame->installEventFilter(this);

    m_objectBox = new QGroupBox(frame);
    m_objectBox->setFont(ClauseFont());
    m_objectBox->setGeometry(Rect(320, 15, 639 + w, 444));
    m_tabs = new cVxTabCtrl(m_objectBox);
    m_tabs->setFont(ClauseFont());
    m_tabs->setGeometry(Rect(5, 25, 314 + w, 404));

    if (withLogicChoice) {
        m_logicAnd = new QRadioButton(tr("Logic AND"), m_objectBox);
        m_logicOr = new QRadioButton(tr("Logic OR"), m_objectBox);
        // Qt refuses to uncheck the checked button of an auto-exclusive group, so the
        // setChecked(false) calls made elsewhere would be ignored if this stayed on.
        m_logicAnd->setAutoExclusive(false);
        m_logicOr->setAutoExclusive(false);
        for (QRadioButton *radio : {m_logicAnd, m_logicOr}) {
            radio->setFont(ClauseFont());
            radio->adjustSize();
            connect(radio, &QRadioButton::clicked, this, &VirtualClauseTrig_UI::onBnClickedAndORCondition);
        }
        const int top = m_tabs->geometry().top();
        m_logicAnd->move(m_objectBox->width() - 4 - m_logicAnd->width(), top);
        m_logicOr->move(m_logicAnd->x() - 5 - m_logicOr->width(), top);
        // The tabs give up the button height plus 2 pixels at the top, which leaves the radio
        // buttons a row of their own.
        m_tabs->setGeometry(m_tabs->geometry().adjusted(0, m_logicAnd->height() + 2, 0, 0));
    }

    m_corner = new QToolButton(m_tabs);
    m_corner->setIcon(QIcon(":/icon/res/AddCross.png"));
    m_corner->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_corner->setText("OR");
    m_tabs->setCornerWidget(m_corner, Qt::TopRightCorner);
    connect(m_corner, &QToolButton::clicked, this, &VirtualClauseTrig_UI::OnBnClickedBnAddevent);

    m_runLabel = new QLabel(tr("Run"), frame);
    m_runLabel->setFont(ClauseFont());
    m_runLabel->setAlignment(Qt::AlignCenter);
    m_runLabel->setGeometry(Rect(50, 10, 142, 37));

    // Boxes stand in one column, 50 pixels apart: box 0 covers y 60 to 87, box 3 covers 210 to
    // 237. RefreshButtons later shows the ones in use.
    for (int i = 0; i < kBoxes; ++i) {
        auto *box = new cClauseObjBtn(frame);
        box->setFont(ClauseFont());
        box->setText(tr("State %1").arg(i + 1));
        box->setGeometry(Rect(50, 60 + 50 * i, 142, 87 + 50 * i));
        box->hide();
        m_boxes[i] = box;
    }
    // The two timer boxes are permanent: each holds the object with its own index, has no state
    // (-1), is marked used from the start and has no close cross. They stay hidden until
    // CreateAdvSettingButton shows them.
    for (int k = 0; k < 2; ++k) {
        cClauseObjBtn *timer = m_boxes[kTimerBox1 + k];
        timer->ClearBox();
        timer->AddBoxObject(kTimerBox1 + k);
        timer->SetBoxState(-1);
        timer->trigger = false;
        timer->used = true;
        timer->closable = false;
        timer->setText(tr("Timer %1").arg(k + 1));
        timer->setGeometry(k == 0 ? Rect(190, 450, 289, 477) : Rect(190, 485, 289, 512));
    }

    m_trigger = new cVxClosableBtn(":/icon/res/RVO_BTN_TRIGGER.png", 16, 16, frame);
    m_trigger->setFont(ClauseFont());
    m_trigger->setText(tr("Trigger"));
    m_trigger->setGeometry(Rect(190, 210, 289, 237));
    m_addState = new QPushButton(QIcon(":/icon/res/AddCross.png"), tr("State"), frame);
    m_addCounter = new QPushButton(QIcon(":/icon/res/AddCross.png"), tr("Counter"), frame);
    for (QPushButton *add : {m_addState, m_addCounter}) {
        add->setFont(ClauseFont());
        add->setIconSize(QSize(16, 16));
        add->setStyleSheet("text-align: left;");
    }
    m_addState->setGeometry(Rect(190, 265, 289, 292));
    m_addCounter->setGeometry(Rect(190, 300, 289, 327));

    connect(m_trigger, &QPushButton::clicked, this, &VirtualClauseTrig_UI::OnBnClickedTrigger);
    connect(m_trigger, &cVxClosableBtn::sig_Touched, this, &VirtualClauseTrig_UI::on_BtnTouch);
    connect(m_addState, &QPushButton::clicked, this, &VirtualClauseTrig_UI::OnBnClickedBnAddstate);
    connect(m_addCounter, &QPushButton::clicked, this, &VirtualClauseTrig_UI::OnBnClickedBnAddcnter);
    // Timer boxes are connected too: the click and cross handlers turn them away by index, while
    // on_BtnTouch lets them become current.
    for (cClauseObjBtn *box : m_boxes) {
        connect(box, &cClauseObjBtn::sig_Clicked, this, &VirtualClauseTrig_UI::on_BtnClicked);
        connect(box, &cClauseObjBtn::sig_CloseClicked, this, &VirtualClauseTrig_UI::on_BtnCrossClick);
        connect(box, &cClauseObjBtn::sig_Touched, this, &VirtualClauseTrig_UI::on_BtnTouch);
    }
    RefreshButtons();
    RebuildObjectTabs();
    // While this flag is set, the handlers that add a state or counter neither refresh the buttons
    // nor emit.
    m_restoring = false;
}

// Optional step after CreateClauseArea; it does nothing without a frame or when called again. The
// m_hasAdvButton flag set here also decides whether RebuildObjectTabs accepts a timer box as
// current, which is why the timer boxes are shown here and not earlier.
void VirtualClauseTrig_UI::CreateAdvSettingButton()
{
    if (!m_frame || m_advButton)
        return;
    const int w = m_extraWidth;
    m_advButton = new QPushButton(tr("Advanced Setting >>"), m_frame);
    m_advButton->setFont(ClauseFont());
    m_advButton->setGeometry(Rect(490 + w, 460, 639 + w, 487));
    m_advButton->setEnabled(false);
    connect(m_advButton, &QPushButton::clicked, this, &VirtualClauseTrig_UI::onBnClickedAdvSetting);
    const quint8 *area = ClauseArea::Bytes(*m_record) + ClauseArea::kArea;
    m_advPage = new ClauseAdvSetting(area, 0, m_record->SampleRate, m_frame);
    connect(m_advPage, &ClauseAdvSetting::sigUpdateAdvSetting, this, &VirtualClauseTrig_UI::onAdvSettingUpdate);
    m_advPage->hide();
    m_hasAdvButton = true;
    m_boxes[kTimerBox1]->show();
    m_boxes[kTimerBox1 + 1]->show();
}

// Sends the address of the causing widget as a number, so a receiver can tell the causes apart by
// comparing addresses.
void VirtualClauseTrig_UI::Emit(QWidget *cause)
{
    emit sig_CollectUIData(qulonglong(quintptr(cause)));
}

// Gives -1 for a widget that is not a box, such as the trigger button, which shares on_BtnTouch
// with the boxes.
int VirtualClauseTrig_UI::BoxIndex(QWidget *widget) const
{
    for (int i = 0; i < kBoxes; ++i) {
        if (m_boxes[i] == widget)
            return i;
    }
    return -1;
}

// With anyBox set, all state boxes are searched, used or not; otherwise only the first m_boxCount
// that are marked used. A negative state returns -1 at once, so it cannot match a box that has no
// state.
int VirtualClauseTrig_UI::BoxOfState(int state, bool anyBox) const
{
    if (state < 0)
        return -1;
    const int n = anyBox ? kStateBoxes : m_boxCount;
    for (int j = 0; j < n; ++j) {
        if ((anyBox || m_boxes[j]->used) && m_boxes[j]->GetBoxState() == state)
            return j;
    }
    return -1;
}

// Appends a box holding one object. If object or state is negative, both are chosen afresh as the
// lowest free numbers; given numbers, as used when loading, are checked for range. With objects 0
// and 1 and states 0 and 2 taken, a new state box gets object 2 and state 1. When it returns
// false, the masks, counts and boxes are unchanged.
bool VirtualClauseTrig_UI::AddBox(int kind, int state, int object)
{
    if (m_boxCount >= kStateBoxes || !m_clause)
        return false;
    const bool counter = kind == ClauseBoxLayout::kCounterBox;
    // Objects and states are numbered alike: events choose from objects 0 to m_maxEvents - 1 and
    // states 0 to 7, counters from 8 and 9 for both.
    const int firstObject = counter ? 8 : 0;
    const int lastObject = counter ? 9 : m_maxEvents - 1;
    const int firstState = counter ? 8 : 0;
    const int lastState = counter ? 9 : 7;
    if (object < 0 || state < 0) {
        object = state = -1;
        for (int o = firstObject; o <= lastObject && object < 0; ++o) {
            if (!(m_usedObjects & (1u << o)))
                object = o;
        }
        for (int s = firstState; s <= lastState && state < 0; ++s) {
            if (!(m_usedStates & (1u << s)))
                state = s;
        }
        if (object < 0 || state < 0)
            return false;
    } else if (object < firstObject || object > (counter ? 9 : 7) || state < firstState || state > lastState) {
        return false;
    }
    m_usedObjects |= 1u << object;
    m_usedStates |= 1u << state;
    const int i = m_boxCount;
    cClauseObjBtn *box = m_boxes[i];
    box->ClearBox();
    box->AddBoxObject(object);
    box->SetBoxState(state);
    box->setText(BoxText(kind, state));
    // A new box waits on itself, unless an earlier layout word names its
    // position.
    box->link = i;
    // During a load the layout words of all state positions are looked at, since the boxes they
    // belong to may not have been added yet. The first matching word wins.
    const int n = m_restoring ? kStateBoxes : m_boxCount;
    for (int j = 0; j < n; ++j) {
        int wordState = -1;
        if ((m_restoring || m_boxes[j]->used) && m_clause->GetLayoutWord(j, &wordState, nullptr) && wordState == i) {
            box->link = j;
            break;
        }
    }
    // Logic and trigger mark are taken from what the clause holds for this state, so callers that
    // want other values must set them in the clause beforehand.
    box->SetBoxLogic(m_clause->State(state).logicAnd ? 1 : 0);
    box->trigger = m_clause->GetStateTrigger(state);
    box->used = true;
    box->closable = true;
    m_boxKind[i] = kind;
    ++m_boxCount;
    if (counter)
        ++m_countersInUse;
    else
        ++m_eventsInUse;
    return true;
}

// Boxes in use always fill the first m_boxCount places, so an index test is enough for visibility.
// The labels show what is left: with 8 events allowed and 3 in use the button reads "State x 5".
// An event added as a further tab uses up one of these as well.
void VirtualClauseTrig_UI::RefreshButtons()
{
    for (int i = 0; i < kStateBoxes; ++i)
        m_boxes[i]->setVisible(i < m_boxCount);
    m_addState->setText(tr("State x %1").arg(m_maxEvents - m_eventsInUse));
    m_addState->setEnabled(m_eventsInUse < m_maxEvents);
    m_addCounter->setText(tr("Counter x %1").arg(2 - m_countersInUse));
    m_addCounter->setEnabled(m_countersInUse < 2);
    m_frame->update();
}

// Ends a pick, so the next click on a box starts a new one. It does not repaint; callers update
// the frame where the change has to show.
void VirtualClauseTrig_UI::Unpick()
{
    if (m_selectedBox >= 0 && m_selectedBox < kBoxes)
        m_boxes[m_selectedBox]->picked = false;
    m_selectedBox = -1;
    m_hoverBox = -1;
    m_triggerHover = false;
}

void VirtualClauseTrig_UI::OnBnClickedBnAddstate()
{
    const bool picked = m_selectedBox >= 0;
    const bool added = AddBox(ClauseBoxLayout::kStateBox, -1, -1);
    if (added && !m_restoring) {
        RefreshButtons();
        Emit(m_addState);
        if (picked)
            RebuildObjectTabs();
    }
    Unpick();
}

void VirtualClauseTrig_UI::OnBnClickedBnAddcnter()
{
    if (AddBox(ClauseBoxLayout::kCounterBox, -1, -1) && !m_restoring) {
        RefreshButtons();
        Emit(m_addCounter);
    }
}

// Adds a further event to the current state box, whereas OnBnClickedBnAddstate opens a new box. It
// takes the lowest free event object, and adds nothing if the current box is a counter or timer,
// its slots are full or no event object is free.
void VirtualClauseTrig_UI::OnBnClickedBnAddevent()
{
    bool added = false;
    if (m_currentBox >= 0 && m_currentBox < kStateBoxes && m_boxKind[m_currentBox] == ClauseBoxLayout::kStateBox &&
        m_boxes[m_currentBox]->BoxObjectCount() < cClauseObjBtn::kSlots) {
        for (int o = 0; o < m_maxEvents && !added; ++o) {
            if (!(m_usedObjects & (1u << o))) {
                m_boxes[m_currentBox]->AddBoxObject(o);
                m_usedObjects |= 1u << o;
                ++m_eventsInUse;
                added = true;
            }
        }
    }
    if (added) {
        RefreshButtons();
        Emit(m_corner);
        // The tabs have to be rebuilt first, because ShowCurrentEditor finds its object through
        // the current tab index. The rebuild goes back to the first tab.
        RebuildObjectTabs();
        ShowCurrentEditor();
    }
    Unpick();
}

// Removes a box by copying the contents of each later box one place forward, so the boxes in use
// stay contiguous from 0; the widgets themselves do not move. The index must be below m_boxCount.
// Objects and state go back to the free masks first, while the box still holds them.
void VirtualClauseTrig_UI::DeleteBox(int removed)
{
    if (removed == m_currentBox) {
        m_currentBox = -1;
        CloseEventEditors();
    }
    cClauseObjBtn *box = m_boxes[removed];
    const int objects = box->BoxObjectCount();
    for (int s = 0; s < objects; ++s)
        m_usedObjects &= ~(1u << box->BoxObject(s));
    if (m_boxKind[removed] == ClauseBoxLayout::kCounterBox)
        m_countersInUse -= objects;
    else
        m_eventsInUse -= objects;
    if (box->GetBoxState() >= 0)
        m_usedStates &= ~(1u << box->GetBoxState());
    // Links follow the boxes' new places; a link to the removed box becomes
    // the box's link to itself.
    const auto newIndex = [removed](int j) { return j > removed ? j - 1 : j; };
    // This runs before the copying because it compares old positions. With boxes 0 to 3 and box 1
    // removed, a link from 3 to 2 becomes 1, and a link from 3 to 1 becomes 2, the new place of
    // box 3 itself.
    for (int i = 0; i < m_boxCount; ++i) {
        if (i == removed)
            continue;
        cClauseObjBtn *other = m_boxes[i];
        if (other->link == removed)
            other->link = newIndex(i);
        else if (other->link > removed)
            --other->link;
    }
    for (int i = removed; i + 1 < m_boxCount; ++i) {
        cClauseObjBtn *to = m_boxes[i];
        const cClauseObjBtn *from = m_boxes[i + 1];
        to->ClearBox();
        for (int s = 0; s < from->BoxObjectCount(); ++s)
            to->AddBoxObject(from->BoxObject(s));
        to->closable = from->closable;
        to->SetBoxState(from->GetBoxState());
        to->SetBoxLogic(from->GetBoxLogic());
        to->link = from->link;
        to->trigger = from->trigger;
        to->used = from->used;
        m_boxKind[i] = m_boxKind[i + 1];
        to->setText(BoxText(m_boxKind[i], to->GetBoxState()));
        to->SetBoxConditions(0);
    }
    // After the shift the last place holds a leftover copy, or the removed box itself if that was
    // the last, so it is emptied before the count drops.
    cClauseObjBtn *last = m_boxes[m_boxCount - 1];
    last->ClearBox();
    last->link = -1;
    last->trigger = false;
    --m_boxCount;
    if (m_currentBox > removed)
        --m_currentBox;
}

void VirtualClauseTrig_UI::OnBnClickedBnDelete()
{
    if (m_boxCount == 0)
        return;
    // Without a picked state box the last one goes. The index is read before Unpick, which resets
    // the selection to -1.
    const int removed = m_selectedBox >= 0 && m_selectedBox < m_boxCount ? m_selectedBox : m_boxCount - 1;
    Unpick();
    DeleteBox(removed);
    if (!m_restoring) {
        RefreshButtons();
        RebuildObjectTabs();
    }
}

void VirtualClauseTrig_UI::on_BtnCrossClick(QWidget *widget)
{
    const int box = BoxIndex(widget);
    if (box < 0 || box >= m_boxCount)
        return;
    // Clears the mark of a box picked earlier, which would stay set if m_selectedBox were simply
    // overwritten. The closed box then becomes the selection, since that is what
    // OnBnClickedBnDelete removes.
    Unpick();
    m_selectedBox = box;
    OnBnClickedBnDelete();
    Emit(widget);
}

// Takes one event out of the current state box. The box itself stays, so its last object cannot be
// removed this way.
void VirtualClauseTrig_UI::onTabClickCloseEvent()
{
    if (m_currentBox < 0 || m_currentBox >= m_boxCount)
        return;
    auto *button = qobject_cast<QToolButton *>(sender());
    // The tab is found by its close button, as its index may have changed since the button was
    // connected. Tabs are added in slot order, so the tab index is also the object's slot in the
    // box.
    int tab = -1;
    for (int i = 0; i < m_tabs->count(); ++i) {
        if (m_tabs->tabBar()->tabButton(i, QTabBar::RightSide) == button)
            tab = i;
    }
    cClauseObjBtn *box = m_boxes[m_currentBox];
    const int object = box->BoxObject(tab);
    if (tab < 0 || object < 0 || box->BoxObjectCount() < 2)
        return;
    box->RemoveBoxObject(tab);
    if (cTrigObj *o = m_clause->GetTrigObj(object))
        o->CloseEditor();
    // Further objects of a box are counted as events both when added and when loaded, so the event
    // count is the one to lower.
    --m_eventsInUse;
    m_usedObjects &= ~(1u << object);
    RebuildObjectTabs();
    RefreshButtons();
    ShowCurrentEditor();
}

// Linking takes two clicks: the first picks a box, the second points its link at the box clicked
// then, which may be the same one. Clicking box 0 and then box 2 sets the link of box 0 to 2. Only
// the second click emits, as the first changes nothing in the program.
void VirtualClauseTrig_UI::on_BtnClicked(QWidget *widget)
{
    const int box = BoxIndex(widget);
    if (box < 0 || box >= kStateBoxes)
        return;
    bool linked = false;
    if (m_selectedBox < 0) {
        m_selectedBox = box;
        m_boxes[box]->picked = true;
        if (m_boxes[box]->link >= 0)
            m_hoverBox = box;
        m_frame->update();
        return;
    }
    cClauseObjBtn *picked = m_boxes[m_selectedBox];
    // A picked box with a negative link cannot be redirected: clicks on other boxes are ignored,
    // and a second click on the box itself just drops the pick.
    if (picked->link >= 0) {
        picked->link = box;
        linked = true;
    } else if (box != m_selectedBox) {
        return;
    }
    Unpick();
    m_frame->update();
    update();
    if (linked)
        Emit(widget);
}

// Does two separate things: during a pick it moves the hover marks, repainting only if they
// changed, and in any case it makes the touched box current, timer boxes included.
void VirtualClauseTrig_UI::on_BtnTouch(QWidget *widget)
{
    if (m_selectedBox >= 0) {
        const bool hover = m_triggerHover;
        const int hoverBox = m_hoverBox;
        if (widget == m_trigger) {
            m_triggerHover = true;
        } else {
            const int box = BoxIndex(widget);
            if (box >= 0 && box < kStateBoxes) {
                m_triggerHover = false;
                m_hoverBox = box;
            }
        }
        if (hover != m_triggerHover || hoverBox != m_hoverBox)
            m_frame->update();
    }
    const int box = BoxIndex(widget);
    if (box >= 0)
        MakeCurrent(box);
}

// A state box beyond those in use is refused. Nothing happens if the box is already current, so
// code that alters the current box must rebuild the tabs itself, or set m_currentBox to -1 first
// as ResetClauseProgram does.
void VirtualClauseTrig_UI::MakeCurrent(int box)
{
    if (box < 0 || box >= kBoxes || box == m_currentBox)
        return;
    if (box < kStateBoxes && box >= m_boxCount)
        return;
    m_currentBox = box;
    RebuildObjectTabs();
    ShowCurrentEditor();
}

// The position is in the trigger button's own coordinates. A click on the cross takes the trigger
// mark off every state box; elsewhere it marks the picked box. Marks add up, so several boxes can
// be triggers at once. Without a pick nothing changes and nothing is emitted.
void VirtualClauseTrig_UI::ClickTrigger(const QPoint &pos)
{
    if (m_trigger->InCloseCross(pos)) {
        for (int i = 0; i < kStateBoxes; ++i)
            m_boxes[i]->trigger = false;
        Unpick();
    } else if (m_selectedBox >= 0) {
        m_boxes[m_selectedBox]->trigger = true;
        Unpick();
    } else {
        return;
    }
    RefreshButtons();
    Emit(m_trigger);
}

// The clicked signal carries no position, so the cursor is read and mapped into the button to tell
// the cross from the rest.
void VirtualClauseTrig_UI::OnBnClickedTrigger()
{
    ClickTrigger(m_trigger->mapFromGlobal(QCursor::pos()));
}

void VirtualClauseTrig_UI::onBnClickedAndORCondition()
{
    auto *clicked = qobject_cast<QRadioButton *>(sender());
    if (!clicked || !m_logicAnd)
        return;
    const bool logicAnd = clicked == m_logicAnd;
    // Both are set whichever was clicked: a click on the button already checked has just toggled
    // it off, and this turns it on again.
    m_logicAnd->setChecked(logicAnd);
    m_logicOr->setChecked(!logicAnd);
    if (m_currentBox >= 0 && m_currentBox < kStateBoxes)
        m_boxes[m_currentBox]->SetBoxLogic(logicAnd ? 1 : 0);
    m_corner->setText(logicAnd ? "AND" : "OR");
}

// Falls back to the whole tab control while there is no page whose geometry could be taken.
QRect VirtualClauseTrig_UI::TabArea() const
{
    return m_tabs->currentWidget() ? m_tabs->currentWidget()->geometry() : m_tabs->rect();
}

// Rebuilds the right-hand side for the current box: one tab per object, title, corner button,
// logic choice and advanced page. Without a valid current box all of it is emptied, hidden or
// disabled. The pages are the objects' own editors, which removeTab leaves alive, so they can be
// added again.
void VirtualClauseTrig_UI::RebuildObjectTabs()
{
    while (m_tabs->count() > 0)
        m_tabs->removeTab(0);
    // A state box is valid while it is among those in use, a timer box only once
    // CreateAdvSettingButton has run.
    const bool valid = m_currentBox >= 0 && m_clause &&
                       (m_currentBox >= kStateBoxes ? m_hasAdvButton : m_currentBox < m_boxCount);
    if (!valid) {
        m_objectBox->setTitle(QString());
        m_corner->hide();
        if (m_logicAnd) {
            m_logicAnd->hide();
            m_logicOr->hide();
        }
        if (m_advButton)
            m_advButton->setEnabled(false);
        if (m_advPage)
            m_advPage->hide();
        return;
    }
    cClauseObjBtn *box = m_boxes[m_currentBox];
    const int count = box->BoxObjectCount();
    const cTrigObj *first = count > 0 ? m_clause->GetTrigObj(box->BoxObject(0)) : nullptr;
    const int kind = first ? std::clamp(first->kind, 0, 3) : 0;
    const QString word = tr(kTabWords[kind]);
    for (int s = 0; s < count; ++s) {
        cTrigObj *object = m_clause->GetTrigObj(box->BoxObject(s));
        // An object without an editor gets an empty page, which keeps tab index and object slot
        // equal; onTabClickCloseEvent and ShowCurrentEditor rely on that.
        QWidget *page = object && object->editor ? object->editor : new QWidget;
        QString title;
        if (kind != cTrigObj::EventObject)
            title = QString("%1").arg(word);
        else if (count == 1)
            title = QString("%1 %2").arg(word).arg(1);
        else
            title = QString("%1 %2   ").arg(word).arg(s + 1);
        m_tabs->addTab(page, title);
        // Close buttons appear from two objects up, in line with the check in onTabClickCloseEvent
        // that keeps the last one.
        if (count > 1) {
            auto *close = new QToolButton;
            close->setFixedSize(14, 14);
            close->setIcon(QIcon(":/icon/res/RVO_BTN_CANCEL.png"));
            close->setIconSize(QSize(15, 15));
            close->setStyleSheet("QToolButton {background-color: rgb(0, 0, 0, 0);} "
                                 "QToolButton:hover {background-color: rgb(202, 221, 220);}");
            m_tabs->tabBar()->setTabButton(s, QTabBar::RightSide, close);
            connect(close, &QToolButton::clicked, this, &VirtualClauseTrig_UI::onTabClickCloseEvent);
        }
    }
    const bool stateBox = m_currentBox < kStateBoxes && m_boxKind[m_currentBox] == ClauseBoxLayout::kStateBox;
    m_corner->setVisible(stateBox);
    m_corner->setText(box->GetBoxLogic() ? "AND" : "OR");
    if (count > 0)
        m_tabs->setCurrentIndex(0);
    // Timers are numbered by box index, counters and states by the state they hold: box 10 reads
    // "Timer 1", state 8 "Counter 1" and state 2 "State 3".
    if (m_currentBox >= kStateBoxes)
        m_objectBox->setTitle(tr("Timer %1").arg(m_currentBox - 9));
    else if (!stateBox)
        m_objectBox->setTitle(tr("Counter %1").arg(box->GetBoxState() - 7));
    else
        m_objectBox->setTitle(tr("State %1").arg(box->GetBoxState() + 1));
    if (m_logicAnd) {
        m_logicAnd->setVisible(stateBox);
        m_logicOr->setVisible(stateBox);
        m_logicAnd->setChecked(box->GetBoxLogic());
        m_logicOr->setChecked(!box->GetBoxLogic());
    }
    if (m_advButton)
        m_advButton->setEnabled(stateBox);
    if (m_advPage) {
        const int state = box->GetBoxState();
        if (m_hasAdvButton && stateBox && state >= 0 && state < 8 && m_advExpanded) {
            // The page loads from the record's bytes, so the clause's timers go into the record
            // first. Only states 0 to 7 have such a page.
            m_clause->StoreTimers(*m_record);
            m_advPage->LoadAdvSetting(ClauseArea::Bytes(*m_record) + ClauseArea::kArea, state);
            m_advPage->show();
        } else {
            m_advPage->hide();
        }
    }
}

void VirtualClauseTrig_UI::CloseEventEditors()
{
    if (!m_clause)
        return;
    for (int o = 0; o < 8; ++o) {
        if (cTrigObj *object = m_clause->GetTrigObj(o))
            object->CloseEditor();
    }
    for (int i = 0; i < 8 && i < kStateBoxes; ++i)
        m_boxes[i]->editing = false;
}

// Expects the tabs to match the current box, because the tab index is used as the object slot.
// Other editors that are shown are closed before this one opens. With no valid box or no tab, the
// event editors are closed and nothing is shown.
void VirtualClauseTrig_UI::ShowCurrentEditor()
{
    const bool valid = m_clause && m_currentBox >= 0 &&
                       (m_currentBox >= kStateBoxes || m_currentBox < m_boxCount) && m_tabs->currentIndex() >= 0;
    if (!valid) {
        CloseEventEditors();
        return;
    }
    const int object = m_boxes[m_currentBox]->BoxObject(m_tabs->currentIndex());
    for (int o = 0; o < kBoxes; ++o) {
        cTrigObj *other = m_clause->GetTrigObj(o);
        if (other && o != object && other->editorShown)
            other->CloseEditor();
    }
    for (int i = 0; i < kBoxes; ++i) {
        m_boxes[i]->editing = i == m_currentBox;
        m_boxes[i]->update();
    }
    if (cTrigObj *current = m_clause->GetTrigObj(object)) {
        // Handed over at each showing, so a changed context reaches an editor the next time it is
        // shown.
        current->editorContext = m_editorContext;
        current->ShowEditor(TabArea(), m_tabs);
        if (current->editor)
            current->editor->setFocus();
    }
}

// Dialog and frame change by the same amount, so a frame 650 wide becomes 970 and goes back to
// 650. Unfolding only places the page; RebuildObjectTabs decides whether it is shown, as that
// depends on the current box.
void VirtualClauseTrig_UI::onBnClickedAdvSetting()
{
    if (!m_advButton)
        return;
    m_advExpanded = !m_advExpanded;
    const int delta = m_advExpanded ? kAdvWidth : -kAdvWidth;
    resize(width() + delta, height());
    m_frame->resize(m_frame->width() + delta, m_frame->height());
    if (m_advExpanded) {
        const QPoint tabsLeft = m_tabs->mapTo(m_frame, QPoint(0, 0));
        // The page keeps the same gap to the object box as the tabs have inside it: with the box's
        // right edge at 639 and the tabs 5 pixels in, the page starts at 645.
        m_advPage->setGeometry(m_objectBox->geometry().right() + 1 + (tabsLeft.x() - m_objectBox->x()), 25, 320,
                               270);
        m_advButton->setText(tr("<< Advanced Setting"));
    } else {
        m_advPage->hide();
        m_advButton->setText(tr("Advanced Setting >>"));
    }
    RebuildObjectTabs();
}

// Writes the page's choices to the clause arrays, to the flag word in the record and to the box.
// In the clause arrays the low byte belongs to the first timer or counter and the high byte to the
// second: conditions 2 and 1 give 0x102. Option bits 1 and 2 reset the counters, 4 and 8 start the
// timers.
void VirtualClauseTrig_UI::onAdvSettingUpdate(int timer1Condition, int timer2Condition, int options)
{
    if (m_currentBox < 0 || m_currentBox >= m_boxCount || !m_clause)
        return;
    const int s = m_boxes[m_currentBox]->GetBoxState();
    if (s < 0 || s >= 8)
        return;
    m_clause->timerConditions[s] = (timer1Condition & 3) | (timer2Condition & 3) << 8;
    m_clause->timerStarts[s] = ((options & 4) ? 0x001 : 0) | ((options & 8) ? 0x100 : 0);
    m_clause->counterResets[s] = ((options & 1) ? 0x001 : 0) | ((options & 2) ? 0x100 : 0);
    quint8 *flagsA = ClauseArea::Bytes(*m_record) + ClauseArea::kArea + ClauseArea::FullState(s) + ClauseArea::kFlagsA;
    // Bits inside the mask survive. The low four are cleared and refilled with two bits per timer,
    // so conditions 2 and 1 give 2 | 1 << 2, which is 6.
    quint16 flags = ClauseArea::ReadU16(flagsA) & 0x33F0;
    flags |= quint16((timer1Condition & 3) | (timer2Condition & 3) << 2);
    flags |= (options & 4 ? ClauseArea::kStartTimer1 : 0) | (options & 8 ? ClauseArea::kStartTimer2 : 0);
    flags |= (options & 1 ? ClauseArea::kResetCounter1 : 0) | (options & 2 ? ClauseArea::kResetCounter2 : 0);
    ClauseArea::WriteU16(flagsA, flags);
    m_boxes[m_currentBox]->SetBoxConditions((timer1Condition & 0xFF) | (timer2Condition & 0xFF) << 8);
    m_boxes[m_currentBox]->update();
    m_frame->update();
}

void VirtualClauseTrig_UI::OnBnClickedClear()
{
    for (int o = 0; o < 10; ++o) {
        if (cTrigObj *object = m_clause->GetTrigObj(o))
            object->Reset();
    }
    ResetClauseProgram();
    m_record->PassCount = 0;
    // Emitted once, after everything has been reset, so a receiver reads the finished state and
    // not one in between.
    Emit(this);
}

// Leaves a program of one state box on state 0, which triggers, links to itself and has its AND
// logic off. It needs both the clause and the frame, and returns without them.
void VirtualClauseTrig_UI::ResetClauseProgram()
{
    if (!m_clause || !m_frame)
        return;
    for (int o = 0; o < kBoxes; ++o) {
        if (cTrigObj *object = m_clause->GetTrigObj(o))
            object->Reset();
    }
    m_clause->ClearStateLinks();
    m_clause->ClearStateTriggers();
    m_clause->ClearLayoutWords();
    while (m_tabs->count() > 0)
        m_tabs->removeTab(0);
    // Saved and put back, so a reset made during a load does not end the loading state.
    const bool restoring = m_restoring;
    m_restoring = true;
    while (m_boxCount > 0) {
        Unpick();
        DeleteBox(m_boxCount - 1);
    }
    m_restoring = restoring;
    // With box 0 still noted as current, MakeCurrent(0) below would return early and leave the
    // tabs empty.
    m_currentBox = -1;
    // State 0 is prepared before AddBox, because AddBox copies logic and trigger mark from the
    // clause. All boxes are gone by now, so the lowest free state is 0.
    m_clause->State(0).logicAnd = 0;
    m_clause->SetStateTrigger(0);
    m_clause->State(0).link = 0;
    AddBox(ClauseBoxLayout::kStateBox, -1, -1);
    RefreshButtons();
    MakeCurrent(0);
}

// Old layout words are cleared first, so a shorter program leaves none behind from a longer one.
// Then one word per used box is written in box order, and ExchangeData saves the rest.
void VirtualClauseTrig_UI::StoreToRecord()
{
    if (!m_clause)
        return;
    m_clause->ClearRecordBody();
    m_clause->ClearLayoutWords();
    for (int i = 0; i < kBoxes; ++i) {
        // The run of boxes in use: the state boxes first, then the timer
        // boxes (which only follow when every state box is in use).
        if (!m_boxes[i]->used)
            break;
        // A timer box has no state of its own, so its word carries 255 in that place.
        m_clause->SetLayoutWord(i, true, i >= kStateBoxes ? 255 : m_boxes[i]->GetBoxState(),
                                m_boxes[i]->BoxObjectMask());
    }
    ExchangeData(true);
}

// Saving turns box positions into state numbers in the clause; loading rebuilds the boxes and
// turns state numbers back into positions. Without a clause it does nothing and still returns
// true.
bool VirtualClauseTrig_UI::ExchangeStateLayout(bool save)
{
    if (!m_clause)
        return true;
    if (save) {
        // The loop below only ever sets triggers, so one that was taken away would remain without
        // this.
        m_clause->ClearStateTriggers();
        m_clause->ClearStateLinks();
        int last = -1;
        for (int i = 0; i < kStateBoxes; ++i) {
            cClauseObjBtn *box = m_boxes[i];
            const int state = box->GetBoxState();
            if (state < 0)
                continue;
            for (int s = 0; s < box->BoxObjectCount(); ++s) {
                if (cTrigObj *object = m_clause->GetTrigObj(box->BoxObject(s)))
                    object->state = state;
            }
            cTrigState &st = m_clause->State(state);
            // Next and link are stored as states, not box positions. With boxes holding states 0,
            // 2 and 1, the next of state 2 is 1, and a link to box 1 is stored as 2. A missing
            // neighbour or link becomes -1.
            st.next = i + 1 < kStateBoxes ? m_boxes[i + 1]->GetBoxState() : -1;
            st.link = box->link >= 0 && box->link < kStateBoxes ? m_boxes[box->link]->GetBoxState() : -1;
            st.logicAnd = box->GetBoxLogic();
            if (box->used) {
                if (box->trigger)
                    m_clause->SetStateTrigger(state);
                last = i;
            }
        }
        // The range goes by box order, not by number: from the state of the first box to that of
        // the last used one, or -1 if no box is used.
        m_clause->SetStateRange(m_boxes[0]->GetBoxState(), last >= 0 ? m_boxes[last]->GetBoxState() : -1);
        m_record->PassCount = 0;
        ClauseArea::SyncRecordRate(false, *m_record);
        return true;
    }

    // The flag makes AddBox consult the layout words of all positions. Counts and masks start from
    // zero because AddBox builds them up again.
    m_restoring = true;
    m_boxCount = m_eventsInUse = m_countersInUse = 0;
    m_usedObjects = m_usedStates = 0;
    m_currentBox = -1;
    for (int i = 0; i < kStateBoxes; ++i) {
        m_boxes[i]->ClearBox();
        m_boxes[i]->link = -1;
        m_boxes[i]->trigger = false;
    }
    for (const ClauseBox &spec : ClauseBoxLayout::Read(*m_clause, m_maxEvents)) {
        if (!AddBox(spec.kind, spec.state, spec.objects.front()))
            break;
        cClauseObjBtn *box = m_boxes[m_boxCount - 1];
        // AddBox takes a single object, so the further events of a box are added here and entered
        // in the mask and the count by hand.
        for (int s = 1; s < spec.objects.size(); ++s) {
            box->AddBoxObject(spec.objects[s]);
            m_usedObjects |= 1u << spec.objects[s];
            ++m_eventsInUse;
        }
    }
    const quint8 *area = ClauseArea::Bytes(*m_record) + ClauseArea::kArea;
    // Links wait for this second pass because they are stored as states, and a box may link to one
    // added after it. The result replaces the link AddBox chose.
    for (int i = 0; i < kStateBoxes; ++i) {
        cClauseObjBtn *box = m_boxes[i];
        const int state = box->GetBoxState();
        if (state < 0) {
            box->link = i;
            box->trigger = false;
            box->SetBoxLogic(0);
            box->SetBoxConditions(0);
        } else {
            box->link = BoxOfState(m_clause->State(state).link, false);
            box->trigger = m_clause->GetStateTrigger(state);
            box->SetBoxLogic(m_clause->State(state).logicAnd ? 1 : 0);
            if (state < 8) {
                // Unpacks the two-bit fields into a low and a high byte: flags of 6 give 0x102,
                // the same form onAdvSettingUpdate passes to the box.
                const quint16 flags = ClauseArea::ReadU16(area + ClauseArea::FullState(state) + ClauseArea::kFlagsA);
                box->SetBoxConditions((flags & 3) | ((flags >> 2) & 3) << 8);
            }
        }
        box->update();
    }
    RefreshButtons();
    // No box is current after a load, so this empties the tabs until a box is touched.
    RebuildObjectTabs();
    m_restoring = false;
    return true;
}

void VirtualClauseTrig_UI::SyncRecordRate(bool loading, TrigRecord *record)
{
    if (record)
        ClauseArea::SyncRecordRate(loading, *record);
}

bool VirtualClauseTrig_UI::HasDecoderSetting(const QString &protocol) const
{
    return m_labelContext && CountDecoderLabels(protocol, m_labelContext) > 0;
}

// The user is asked only when there is a choice: with one label the dialog is built but not shown,
// and its initial selection is copied. Cancelling returns false and leaves the output as it was.
bool VirtualClauseTrig_UI::GetDecoderSetting(const QString &protocol, QByteArray *out)
{
    const int count = CountDecoderLabels(protocol, m_labelContext);
    if (!m_labelContext || count == 0)
        return false;
    GetDecoderSettingDlg dialog(protocol, m_labelContext, this);
    if (count > 1 && dialog.exec() != QDialog::Accepted)
        return false;
    return dialog.CopySelectedSetting(out);
}

bool VirtualClauseTrig_UI::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_frame && event->type() == QEvent::Paint) {
        // The painter ends with this block, before the event goes on, since Qt allows only one
        // active painter on a device at a time.
        QPainter painter(m_frame);
        DrawClauseDiagram(painter);
    }
    return QDialog::eventFilter(watched, event);
}
