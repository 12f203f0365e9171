#pragma once

#include "trigger/core/cClauseTrig_Virtual.h"
#include "trigger/ui/VirtualClauseTrig_UI.h"
#include "trigger/ui/cEditedTrigObj.h"

#include <QWidget>

class QLineEdit;
class QPushButton;
class cEditValueChecker;

// The clause trigger family of the tests (not shipped): eight channel
// pattern objects, each a 32-bit value and care mask over channels 0-31,
// and no channel or protocol bytes, so its block is the head, the program
// and the eight object entries: 201 bytes. It is the worked example of a
// family: objects with editors, the clause structure, the dialog.
namespace TestClause {
constexpr int kBlockSize = 201;
constexpr int kObjectEntries = 329; // record offset of entry 0 (value, care)
constexpr int kObjectSize = 8;
constexpr quint16 kHeaderCode = 100;

// Registers the family on the given trigger types.
void Register(const QList<int> &types);
// The entry of object i in the record: value and care words.
void WriteObject(TrigRecord &record, int i, quint32 value, quint32 care);
} // namespace TestClause

// The editor of one pattern object: the channel pattern as text (X for
// channels that do not count).
class TestPatternEditor : public QWidget
{
    Q_OBJECT
public:
    explicit TestPatternEditor(QWidget *parent = nullptr);
    QLineEdit *Edit() const { return m_edit; }

private:
    QLineEdit *m_edit;
    cEditValueChecker *m_checker;
};

class TestPatternObj : public cEditedTrigObj
{
public:
    TestPatternObj(int state, int index);
    bool Exchange(bool save, TrigRecord &record) override;
    void Reset() override;
    void RefreshEditor() override;
    TestPatternEditor *Editor() const { return static_cast<TestPatternEditor *>(editor); }

    quint32 value = 0;
    quint32 care = 0;
};

class TestClauseStruct : public cClauseTrig_Virtual
{
public:
    explicit TestClauseStruct(const TrigRecord &record);
    ~TestClauseStruct() override;
    void SetResourceValue(int index, int value) override;
    int GetResourceValue(int index) override;
    bool ExchangeProtocolBits(bool save) override;
};

class TestClauseTrigger : public VirtualClauseTrig_UI
{
    Q_OBJECT
public:
    TestClauseTrigger(TrigRecord *record, int channelCount, QWidget *parent = nullptr);

    int GetDeviceBlockSize() override { return TestClause::kBlockSize; }
    QByteArray BuildDeviceBlock() override;
    bool ExchangeData(bool save) override;
    void MakeRateDefaultRecord(TrigRecord *record, int flag) override;
    void MakeDefaultRecord(TrigRecord *record, const QVector<int> &channels, int count) override;
    bool UsesExtPin() override { return false; }
    QStringList GetChannelLabels() override { return {}; }
    int GetTrigChannel() override { return 0; }
    void FillFromProtocolSetting(TrigRecord *record, const ProtocolTriggerRecord::Setup &setup) override;
    // The quick environment's entry the last dialog was told (-1 none).
    void SetQuickEnvironmentEntry(int entry) override { LastQuickEntry() = entry; }
    static int &LastQuickEntry()
    {
        static int entry = -1;
        return entry;
    }

    TestPatternObj *PatternObject(int i) const;
    QPushButton *OkButton() const { return m_ok; }
    QPushButton *DefaultButton() const { return m_default; }

private:
    QPushButton *m_ok;
    QPushButton *m_default;
};
