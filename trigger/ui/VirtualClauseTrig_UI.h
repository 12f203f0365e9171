#pragma once

#include "trigger/core/ProtocolTriggerRecord.h"

#include <QByteArray>
#include <QDialog>
#include <QStringList>
#include <QVector>

#include <memory>

class ClauseAdvSetting;
class LaLabelContext;
class QGroupBox;
class QLabel;
class QPainter;
class QPushButton;
class QRadioButton;
class QToolButton;
class cClauseObjBtn;
class cClauseTrig_Virtual;
class cVxClosableBtn;
class cVxTabCtrl;
struct TrigRecord;

// The base dialog of every clause trigger family: the column of boxes the
// user builds the state program from, the tab area with the editors of the
// current box's objects, the Trigger button, the add buttons, the optional
// logic choice and advanced page, and the flow diagram over the column.
// The family supplies its clause structure (SetClause), its controls and
// the device block; the dialog stores into the caller's record.
class VirtualClauseTrig_UI : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kBoxes = 12;
    static constexpr int kStateBoxes = 10;
    static constexpr int kTimerBox1 = 10;

    VirtualClauseTrig_UI(TrigRecord *record, QWidget *parent = nullptr);
    ~VirtualClauseTrig_UI() override;

    virtual void SetHighRateMode(int highRate) { m_highRate = highRate; }
    virtual void SetLabelContext(LaLabelContext *context) { m_labelContext = context; }
    virtual int GetDeviceBlockSize() = 0;
    // A new block of GetDeviceBlockSize bytes built from the record.
    virtual QByteArray BuildDeviceBlock() = 0;
    // save: the dialog into its record; load: the record into the dialog.
    virtual bool ExchangeData(bool save) = 0;
    // The family's default record, keeping the sample rate.
    virtual void MakeRateDefaultRecord(TrigRecord *record, int flag) = 0;
    // The family's default record for the given channels (families that
    // take channels); nothing by default.
    virtual void MakeDefaultRecord(TrigRecord *record, const QVector<int> &channels, int count);
    // The quick environment's entry id, told before its default record
    // (the storage family takes the card type from it); nothing by
    // default.
    virtual void SetQuickEnvironmentEntry(int entry) { Q_UNUSED(entry); }
    virtual void ResetClauseProgram();
    virtual bool UsesExtPin() = 0;
    virtual QStringList GetChannelLabels() = 0;
    virtual int GetTrigChannel() = 0;
    // The record from the protocol-analyzer settings of the same protocol.
    virtual void FillFromProtocolSetting(TrigRecord *record, const ProtocolTriggerRecord::Setup &setup) = 0;

    void CreateClauseArea(QWidget *frame, int maxEvents, int extraWidth, bool withLogicChoice);
    void CreateAdvSettingButton();
    // The families' OK: the layout words of the boxes, then ExchangeData.
    void StoreToRecord();
    bool ExchangeStateLayout(bool save);
    static void SyncRecordRate(bool loading, TrigRecord *record);
    // The decoder parameter block of the page's decode label of the
    // protocol (asking the user when there are several).
    bool GetDecoderSetting(const QString &protocol, QByteArray *out);
    bool HasDecoderSetting(const QString &protocol) const;
    void DrawClauseDiagram(QPainter &painter);

    // What tests and families look at.
    TrigRecord *Record() const { return m_record; }
    cClauseTrig_Virtual *Clause() const { return m_clause.get(); }
    cClauseObjBtn *Box(int i) const { return i >= 0 && i < kBoxes ? m_boxes[i] : nullptr; }
    int BoxCount() const { return m_boxCount; }
    int CurrentBox() const { return m_currentBox; }
    int SelectedBox() const { return m_selectedBox; }
    int EventsInUse() const { return m_eventsInUse; }
    cVxTabCtrl *Tabs() const { return m_tabs; }
    QGroupBox *ObjectBox() const { return m_objectBox; }
    QPushButton *AddStateButton() const { return m_addState; }
    QPushButton *AddCounterButton() const { return m_addCounter; }
    cVxClosableBtn *TriggerButton() const { return m_trigger; }
    QToolButton *CornerButton() const { return m_corner; }
    QPushButton *AdvButton() const { return m_advButton; }
    ClauseAdvSetting *AdvPage() const { return m_advPage; }
    QRadioButton *LogicAndRadio() const { return m_logicAnd; }
    QRadioButton *LogicOrRadio() const { return m_logicOr; }
    QWidget *Frame() const { return m_frame; }
    bool AdvExpanded() const { return m_advExpanded; }
    // The Trigger button's click at a point of it (the slot takes the
    // cursor's position).
    void ClickTrigger(const QPoint &pos);
    // Makes a box the current one, as touching it does.
    void MakeCurrent(int box);

signals:
    void sig_CollectUIData(qulonglong ui64Item);

public slots:
    void on_BtnTouch(QWidget *widget);
    void on_BtnClicked(QWidget *widget);
    void on_BtnCrossClick(QWidget *widget);
    void OnBnClickedBnAddcnter();
    void OnBnClickedBnDelete();
    void OnBnClickedClear();
    void OnBnClickedBnAddstate();
    void OnBnClickedBnAddevent();
    void OnBnClickedTrigger();
    void onTabClickCloseEvent();
    void onBnClickedAndORCondition();
    void onBnClickedAdvSetting();
    void onAdvSettingUpdate(int timer1Condition, int timer2Condition, int options);

protected:
    // The family's clause structure; the dialog owns it.
    void SetClause(cClauseTrig_Virtual *clause);
    bool eventFilter(QObject *watched, QEvent *event) override;

    void *m_editorContext = nullptr;
    int m_highRate = 0;
    LaLabelContext *m_labelContext = nullptr;

private:
    bool AddBox(int kind, int state, int object);
    void RefreshButtons();
    void RebuildObjectTabs();
    void ShowCurrentEditor();
    void CloseEventEditors();
    void Unpick();
    int BoxIndex(QWidget *widget) const;
    QString BoxText(int kind, int state) const;
    int BoxOfState(int state, bool anyBox) const;
    void DeleteBox(int box);
    void Emit(QWidget *cause);
    QRect TabArea() const;

    TrigRecord *m_record;
    std::unique_ptr<cClauseTrig_Virtual> m_clause;
    QWidget *m_frame = nullptr;
    QGroupBox *m_objectBox = nullptr;
    cVxTabCtrl *m_tabs = nullptr;
    cClauseObjBtn *m_boxes[kBoxes] = {};
    cVxClosableBtn *m_trigger = nullptr;
    QPushButton *m_addState = nullptr;
    QPushButton *m_addCounter = nullptr;
    QToolButton *m_corner = nullptr;
    QLabel *m_runLabel = nullptr;
    QRadioButton *m_logicAnd = nullptr;
    QRadioButton *m_logicOr = nullptr;
    QPushButton *m_advButton = nullptr;
    ClauseAdvSetting *m_advPage = nullptr;
    int m_boxCount = 0;
    bool m_restoring = true;
    int m_selectedBox = -1;
    int m_hoverBox = -1;
    bool m_triggerHover = false;
    int m_eventsInUse = 0;
    int m_countersInUse = 0;
    quint32 m_usedObjects = 0;
    quint32 m_usedStates = 0;
    int m_boxKind[kStateBoxes] = {};
    int m_currentBox = -1;
    int m_maxEvents = 0;
    bool m_hasAdvButton = false;
    bool m_advExpanded = false;
    int m_extraWidth = 0;
};
