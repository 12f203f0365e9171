/*
 * Builds the cursor panel and forwards each change of cursor record, cursor position, sample rate
 * or mode to the rows, which hold the cursor pairs. Loading takes two steps: TakeBlock stores a
 * block and its mode, possibly off the GUI thread, and ApplyLoadedPairs later hands the pairs to
 * the rows. Until that second step the rows keep the pairs they had.
 */
#include "page/ui/LaCursorMeas.h"

#include "page/ui/LaCursorMeas_Unit.h"
#include "page/ui/LaPageResources.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QThread>
#include <QToolButton>

namespace {
QToolButton *ModeButton(QWidget *parent, QHBoxLayout *layout, const char *name, const char *icon)
{
    auto *button = new QToolButton(parent);
    // connectSlotsByName matches this name with slots such as on_pbTime_clicked; a button under
    // another name would not react to clicks.
    button->setObjectName(QLatin1String(name));
    button->setText(QStringLiteral("..."));
    button->setIcon(QIcon(QLatin1String(icon)));
    button->setCheckable(true);
    button->setAutoRaise(true);
    layout->addWidget(button);
    return button;
}
} // namespace

LaCursorMeas::LaCursorMeas(QWidget *parent) : QWidget(parent)
{
    initLaPageResources();
    setObjectName(QStringLiteral("LaCursorMeas"));
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    frCursorMeas = new QFrame(this);
    frCursorMeas->setObjectName(QStringLiteral("frCursorMeas"));
    frCursorMeas->setFrameShape(QFrame::StyledPanel);
    outer->addWidget(frCursorMeas);
    hlFrame = new QHBoxLayout(frCursorMeas);
    hlFrame->setObjectName(QStringLiteral("hlFrame"));
    hlFrame->setContentsMargins(2, 0, 2, 0);
    hlFrame->setSpacing(2);
    pbTime = ModeButton(frCursorMeas, hlFrame, "pbTime", ":/image/res/RVO_CSR_TIME.png");
    pbFreq = ModeButton(frCursorMeas, hlFrame, "pbFreq", ":/image/res/RVO_CSR_FREQ.png");
    pbTrans = ModeButton(frCursorMeas, hlFrame, "pbTrans", ":/image/res/RVO_CSR_TRANS.png");
    for (int i = 0; i < CursorMeasBlock::kRowCount; ++i) {
        rows[i] = new LaCursorMeas_Unit(i, frCursorMeas);
        hlFrame->addWidget(rows[i]);
    }
    // Has to follow the creation of the buttons, because it connects only children that already
    // exist.
    QMetaObject::connectSlotsByName(this);
    // Comes last because SetMode goes through all button and row pointers.
    SetMode(CursorMeasBlock::Time);
}

LaCursorMeas::~LaCursorMeas() = default;

void LaCursorMeas::SetMode(int value)
{
    mode = value;
    // setChecked does not emit clicked, so the click slots are not entered again. Setting all
    // three buttons also undoes the toggle of a click on the active one: clicking Time twice
    // leaves it checked.
    pbTime->setChecked(mode == CursorMeasBlock::Time);
    pbFreq->setChecked(mode == CursorMeasBlock::Frequency);
    pbTrans->setChecked(mode == CursorMeasBlock::SampleCount);
    for (LaCursorMeas_Unit *row : rows)
        row->SetMode(mode);
}

void LaCursorMeas::onCursorUpdate(LPCURSOR_INFO pCursorInfo)
{
    for (LaCursorMeas_Unit *row : rows)
        row->SetCursorInfo(pCursorInfo);
}

void LaCursorMeas::onCursorMoved()
{
    for (LaCursorMeas_Unit *row : rows)
        row->UpdateValue();
}

void LaCursorMeas::SampleRateChanged(quint64 i64SampleRate)
{
    for (LaCursorMeas_Unit *row : rows)
        row->SetSampleRate(i64SampleRate);
}

void LaCursorMeas::on_pbTime_clicked()
{
    SetMode(CursorMeasBlock::Time);
}

void LaCursorMeas::on_pbFreq_clicked()
{
    SetMode(CursorMeasBlock::Frequency);
}

void LaCursorMeas::on_pbTrans_clicked()
{
    SetMode(CursorMeasBlock::SampleCount);
}

CursorMeasBlock LaCursorMeas::Block() const
{
    CursorMeasBlock block;
    block.mode = mode;
    for (int i = 0; i < CursorMeasBlock::kRowCount; ++i)
        rows[i]->GetPair(block.cursorA[i], block.cursorB[i]);
    return block;
}

bool LaCursorMeas::Save(vXDataStream &stream) const
{
    return Block().Write(stream);
}

bool LaCursorMeas::Load(vXDataStream &stream, QString *error)
{
    // Reading into a local block keeps the mode and any pending pairs untouched when the read
    // fails.
    CursorMeasBlock block;
    if (!CursorMeasBlock::Read(stream, &block, error))
        return false;
    TakeBlock(block);
    return true;
}

void LaCursorMeas::TakeBlock(const CursorMeasBlock &block)
{
    // A second block taken before ApplyLoadedPairs replaces the first, whose pairs are then never
    // applied.
    loaded = block;
    pairsPending = true;
    // A page load runs on the file-job thread: the buttons follow on the
    // GUI thread with the pairs.
    if (QThread::currentThread() == thread())
        SetMode(block.mode);
    else
        mode = block.mode;
}

void LaCursorMeas::ApplyLoadedPairs()
{
    if (!pairsPending)
        return;
    // Off the GUI thread TakeBlock only stored the number, so the buttons and rows learn the mode
    // here.
    SetMode(mode);
    // Rows from pairCount on keep their pairs: with a count of 2, only rows 0 and 1 are set.
    for (int i = 0; i < loaded.pairCount; ++i)
        rows[i]->SetPair(loaded.cursorA[i], loaded.cursorB[i]);
    pairsPending = false;
}
