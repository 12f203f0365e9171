/*
 * Implements a small clause trigger for the tests: a dialog, its clause structure and a 32-channel
 * pattern object. The dialog creates the structure, which owns the pattern, counter and timer
 * objects. On OK, ExchangeData gathers layout and objects into the clause's record and copies that
 * to the dialog's record; on opening, the data runs the other way. BuildDeviceBlock then packs the
 * dialog's record for the device.
 */
#include "TestClauseTrigger.h"

#include "trigger/core/BitPattern.h"
#include "trigger/core/ClauseArea.h"
#include "trigger/ui/ClauseTriggerFamily.h"
#include "trigger/ui/cCounterObj.h"
#include "app/kit/cEditValueChecker.h"
#include "trigger/ui/cTimerObj.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstring>

using namespace ClauseArea;

void TestClause::Register(const QList<int> &types)
{
    // Each type gets the same factory, so all of them open the same dialog.
    for (int type : types) {
        RegisterClauseTriggerFamily(type, [](TrigRecord *record, int channels, QWidget *parent) {
            return new TestClauseTrigger(record, channels, parent);
        });
    }
}

void TestClause::WriteObject(TrigRecord &record, int i, quint32 value, quint32 care)
{
    // Entries lie kObjectSize bytes apart, the value first and the care mask 4 bytes later.
    // TestPatternObj::Exchange uses the same layout, so the two must change together.
    WriteU32(Bytes(record) + kObjectEntries + kObjectSize * i, value);
    WriteU32(Bytes(record) + kObjectEntries + kObjectSize * i + 4, care);
}

TestPatternEditor::TestPatternEditor(QWidget *parent) : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->addWidget(new QLabel("CH31-CH0", this));
    m_edit = new QLineEdit(this);
    m_edit->setObjectName("edPattern");
    row->addWidget(m_edit);
    m_checker = new cEditValueChecker(this);
    m_checker->AddPatternEdit(m_edit, 32);
}

TestPatternObj::TestPatternObj(int state, int index) : cEditedTrigObj(state, index, EventObject)
{
    editor = new TestPatternEditor;
    editor->hide();
    RefreshEditor();
}

// Saving parses the editor's text and writes the value, mask and enable bit; loading reads them
// back into the members.
bool TestPatternObj::Exchange(bool save, TrigRecord &record)
{
    quint8 *entry = Bytes(record) + TestClause::kObjectEntries + TestClause::kObjectSize * index;
    quint8 &enable = Bytes(record)[kEventEnable];
    if (save) {
        BitPattern pattern = BitPattern::Make(32);
        const QByteArray text = Editor()->Edit()->text().toLatin1();
        // Text that does not parse leaves value and care as they were, and those earlier numbers
        // are what gets written below.
        if (ParseBitPattern(pattern, text.constData())) {
            quint64 v = 0;
            quint64 m = 0;
            pattern.ToValueMask(&v, &m);
            value = quint32(v);
            care = quint32(m);
        }
        enabled = state >= 0;
        WriteU32(entry, value);
        WriteU32(entry + 4, care);
        // Clears this object's bit, then sets it again if enabled, so the other objects keep
        // theirs. With index 2 and enable 0x09, the result is 0x0D.
        enable = quint8((enable & ~(1u << index)) | (enabled ? 1u << index : 0));
    } else {
        value = ReadU32(entry);
        care = ReadU32(entry + 4);
        enabled = enable & (1u << index);
    }
    return true;
}

void TestPatternObj::Reset()
{
    value = care = 0;
    RefreshEditor();
}

void TestPatternObj::RefreshEditor()
{
    BitPattern pattern = BitPattern::Make(32);
    for (int i = 0; i < 32; ++i) {
        // The text runs from CH31 down to CH0, so position 0 shows bit 31. With care 0x3 and value
        // 0x1 the last two positions are '0' and '1' and the rest are 'X'.
        const int bit = 31 - i;
        pattern.bits[i] = (care >> bit) & 1 ? ((value >> bit) & 1 ? '1' : '0') : 'X';
    }
    Editor()->Edit()->setText(QString::fromLatin1(FormatBitPattern(pattern, 16)));
}

TestClauseStruct::TestClauseStruct(const TrigRecord &record) : cClauseTrig_Virtual(record, 12, 8, 12)
{
    // Order matters: patterns take places 0 to 7, counters 8 and 9, timers 10 and 11.
    // PatternObject casts the first eight without checking their type.
    for (int i = 0; i < 8; ++i)
        m_objects.append(new TestPatternObj(i, i));
    for (int k = 0; k < 2; ++k)
        m_objects.append(new cCounterObj(8 + k, 8 + k));
    for (int k = 0; k < 2; ++k)
        m_objects.append(new cTimerObj(-1, 10 + k));
}

TestClauseStruct::~TestClauseStruct()
{
    // The structure owns its objects; they were made with new in the constructor.
    qDeleteAll(m_objects);
}

void TestClauseStruct::SetResourceValue(int, int) {}

int TestClauseStruct::GetResourceValue(int)
{
    return -1;
}

bool TestClauseStruct::ExchangeProtocolBits(bool save)
{
    TrigRecord &record = Record();
    if (save) {
        ExchangeRecord(true, record);
        // The code word comes from the header code, so the caller has to set that before saving,
        // as ExchangeData does.
        record.CodeWord = HeaderCode();
        ResolveStateLinks(record);
        // Marks the record as holding a program; without this flag the dialog's constructor would
        // replace it with the default one.
        record.Flags |= TrigRecord::kFilled;
    } else {
        ExchangeRecord(false, record);
        SetHeaderCode(record.CodeWord);
    }
    return true;
}

TestClauseTrigger::TestClauseTrigger(TrigRecord *record, int channelCount, QWidget *parent)
    : VirtualClauseTrig_UI(record, parent)
{
    Q_UNUSED(channelCount);
    setObjectName("TestClauseTrigger");
    auto *column = new QVBoxLayout(this);
    auto *frame = new QWidget(this);
    frame->setObjectName("clauseFrame");
    column->addWidget(frame);
    auto *buttons = new QHBoxLayout;
    m_default = new QPushButton(tr("Default"), this);
    m_ok = new QPushButton(tr("OK"), this);
    auto *cancel = new QPushButton(tr("Cancel"), this);
    buttons->addWidget(m_default);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    column->addLayout(buttons);
    connect(m_ok, &QPushButton::clicked, this, [this] {
        StoreToRecord();
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_default, &QPushButton::clicked, this, &VirtualClauseTrig_UI::ResetClauseProgram);

    // The clause must be in place before the area is created and the data exchanged, since
    // ExchangeData works through Clause().
    SetClause(new TestClauseStruct(*record));
    CreateClauseArea(frame, 8, 0, true);
    frame->setMinimumSize(frame->size());
    CreateAdvSettingButton();
    ExchangeData(false);
    // A record no dialog has stored yet starts with the one-state program.
    if (!(record->Flags & TrigRecord::kFilled) || BoxCount() == 0)
        ResetClauseProgram();
}

TestPatternObj *TestClauseTrigger::PatternObject(int i) const
{
    // The range check protects the cast: places 8 and up hold counters and timers.
    return i >= 0 && i < 8 ? static_cast<TestPatternObj *>(Clause()->GetTrigObj(i)) : nullptr;
}

QByteArray TestClauseTrigger::BuildDeviceBlock()
{
    // Starts zeroed, so bytes that neither the packed program nor the object entries cover stay 0.
    QByteArray block(GetDeviceBlockSize(), '\0');
    auto *out = reinterpret_cast<quint8 *>(block.data());
    // Packs from the dialog's record, not from the controls, so edits count only once they are
    // stored.
    PackClauseProgram(Bytes(*Record()) + kArea, out + 48, false);
    std::memcpy(out + 137, Bytes(*Record()) + TestClause::kObjectEntries, 8 * TestClause::kObjectSize);
    return block;
}

bool TestClauseTrigger::ExchangeData(bool save)
{
    cClauseTrig_Virtual *clause = Clause();
    if (save) {
        // The layout is gathered first, then the header code is set, because ExchangeProtocolBits
        // copies it into the record. Only then is the finished record copied out and its rate
        // synchronised.
        ExchangeStateLayout(true);
        clause->SetHeaderCode(TestClause::kHeaderCode);
        clause->ExchangeProtocolBits(true);
        clause->CopyRecordTo(Record());
        SyncRecordRate(false, Record());
    } else {
        // Loading reverses the order: the clause takes in its record before the state layout is
        // read from it.
        clause->ExchangeProtocolBits(false);
        ExchangeStateLayout(false);
        SyncRecordRate(true, Record());
    }
    return true;
}

void TestClauseTrigger::MakeRateDefaultRecord(TrigRecord *record, int)
{
    // Does not set kFilled itself, unlike MakeDefaultRecord below.
    ResetRecord(*record, true);
}

void TestClauseTrigger::MakeDefaultRecord(TrigRecord *record, const QVector<int> &, int)
{
    // One state that fires on object 0 (every channel don't care).
    ResetRecord(*record, true);
    quint8 *b = Bytes(*record);
    WriteU32(b + kLayoutWords, 0x80000001u);
    quint8 *area = b + kArea;
    area[kFirstState] = 1;
    // Bit 0 selects object 0. The same bit in kEventEnable below enables that object, matching how
    // TestPatternObj::Exchange treats index 0.
    area[FullState(0) + kMaskA] = 0x01;
    WriteU16(area + FullState(0) + kFlagsA, kTrigger | kStored);
    area[FullState(0) + kLink] = 1;
    b[kEventEnable] = 0x01;
    record->CodeWord = TestClause::kHeaderCode;
    record->Flags |= TrigRecord::kFilled;
}

void TestClauseTrigger::FillFromProtocolSetting(TrigRecord *record, const ProtocolTriggerRecord::Setup &)
{
    // The protocol's setup is ignored; the result is the same default program.
    MakeDefaultRecord(record, {}, 0);
}
