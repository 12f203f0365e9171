#pragma once

#include "storage/core/ChannelRecord.h"
#include "storage/core/ProbeSetupRules.h"

#include <QWidget>

#include <memory>

class QCheckBox;
class QComboBox;
class QGraphicsView;
class QGridLayout;
class QLineEdit;
class QPushButton;
class VxSpinBox;
class cSetQGraphImg;
class cThresWidget;

// The pages of the custom channel dialog: each edits its own copy of one
// channel record and writes its controls into it on SettingOK (the
// dialog's okClick), which also closes the page. The dialog binds its
// signals to the slots by name, so the LA page has them without the base.

// The threshold row every page carries.
cThresWidget *AddPageThreshold(QWidget *page, QGridLayout *grid, int type, qint32 threshold);

class cCommonPACust : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;

public slots:
    virtual void SettingOK() = 0;
    virtual void SettingDefault() = 0;
    void SettingCancel() {}
};

// The eMMC probe: its drawing and twelve pin selectors, one per probe pin,
// each choosing the eMMC line the pin carries. Read-only, the selectors
// give way to text fields and nothing is stored.
class cPACustMMC : public cCommonPACust
{
    Q_OBJECT
public:
    cPACustMMC(const ProbeChannelRecord &record, bool readOnly);
    ~cPACustMMC() override;

    ProbeChannelRecord GetRecord() const { return m_record; }
    bool IsReadOnly() const { return m_readOnly; }
    // The selector of pin k (editable), or its text field (read-only).
    QComboBox *PinSelector(int pin) const { return m_pins[pin]; }
    QLineEdit *PinText(int pin) const { return m_pinTexts[pin]; }
    // The pins a connector line joins to the drawing.
    QVector<int> ConnectedPins() const;
    // The line from the drawing to pin k's selector.
    QLine ConnectorLine(int pin) const;
    static QColor ConnectorColor() { return QColor(0, 133, 37); }

public slots:
    void SettingOK() override;
    void SettingDefault() override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void LoadRecord();

    ProbeChannelRecord m_record;
    bool m_readOnly;
    QGraphicsView *m_Image = nullptr;
    QComboBox *m_pins[EmmcPins::kPins] = {};
    QLineEdit *m_pinTexts[EmmcPins::kPins] = {};
    cThresWidget *m_thres = nullptr;
    std::unique_ptr<cSetQGraphImg> m_picture;
};

// The SD probe: its wiring is fixed; only the threshold is edited.
class cPACustSD : public cCommonPACust
{
    Q_OBJECT
public:
    explicit cPACustSD(const ProbeChannelRecord &record);
    ~cPACustSD() override;

    ProbeChannelRecord GetRecord() const { return m_record; }

public slots:
    void SettingOK() override;
    void SettingDefault() override {}

private:
    ProbeChannelRecord m_record;
    QGraphicsView *m_Image = nullptr;
    cThresWidget *m_thres = nullptr;
    std::unique_ptr<cSetQGraphImg> m_picture;
};

// LA leads on one slot: a check box and a channel per bus line of the
// probe's table, and three presets.
class cPACustLA : public QWidget
{
    Q_OBJECT
public:
    cPACustLA(const LaChannelRecord &record, bool slotA, int probeKind, bool readOnly);
    ~cPACustLA() override;

    LaChannelRecord GetRecord() const { return m_record; }
    int LineCount() const { return m_lines; }
    QCheckBox *LineCheck(int i) const { return m_checks[i]; }
    VxSpinBox *LineChannel(int i) const { return m_spins[i]; }
    QPushButton *PresetButton(int i) const { return m_presets[i]; }

public slots:
    void SettingOK();
    void SettingDefault() {}
    void on_PressSetCMDCLK();
    void on_PressSetCMDCLKDAT0();
    void on_PressSetAll();

protected:
    void changeEvent(QEvent *event) override;

private:
    void CheckFirst(int lines);

    LaChannelRecord m_record;
    bool m_slotA;
    int m_probeKind;
    bool m_readOnly;
    int m_lines = 0;
    QCheckBox *m_checks[LaChannelRecord::kMapEntries] = {};
    VxSpinBox *m_spins[LaChannelRecord::kMapEntries] = {};
    QPushButton *m_presets[3] = {};
    cThresWidget *m_thres = nullptr;
};
