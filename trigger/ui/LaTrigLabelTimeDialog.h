#pragma once

#include "trigger/core/LaTrigSettingBuild.h"
#include "trigger/ui/VirtualMultiTrig_UI.h"

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

// What the pulse-width and pattern time-out dialogs share: one label of the
// page, the value its channels must show (a 0/1 choice for one channel, a
// hexadecimal field with an over-range colour for a bus), the pass count,
// the Default/OK/Cancel row and the timing preview. A dialog adds its own
// time rows to Grid() between the value row and the preview and keeps the
// working copy of the setting the controller hands in.
class LaTrigLabelTimeDialog : public VirtualMultiTrig_UI
{
    Q_OBJECT

public:
    LaTrigLabelTimeDialog(TrigRecord *record, QWidget *parent = nullptr);

    // Plain copies: the dialogs show their own state, not the setting.
    void SetTrigSetting(const LaTrigSetting &setting) override;
    LaTrigSetting *GetTrigSetting(LaTrigSetting *out) override;
    void SetLabelContext(LaLabelContext *labels) override;

    QComboBox *cbChLabelSel;
    QComboBox *cbChValue;
    QLineEdit *edChValue;
    QLabel *lbTrigPreview;
    QSpinBox *spPassCount;
    QPushButton *bnDefault;
    QPushButton *bnOK;
    QPushButton *bnCancel;

    qint64 Value() const { return m_value; }
    int LabelWidth() const { return m_width; }

    // The unit buttons' cycle: ns -> us -> ms -> s -> ns.
    static int NextTimeUnit(int unit) { return unit >= 4 ? 1 : unit + 1; }

public slots:
    void on_edChValue_textChanged(const QString &text);
    // Widgets -> state; the dialog's own. A no-op here, so a change signal
    // during construction or destruction finds nothing to read.
    virtual void ReadWidgets() {}

protected:
    // The grid rows 0 (label) and 1 (value) exist; rows from 2 on are the
    // dialog's. FinishForm lays out the rest and connects the shared signals.
    QGridLayout *Grid() const { return m_grid; }
    void FinishForm();

    bool HasStoredLabel() const;
    // State -> label and value widgets (the first steps of showing the state).
    void ShowLabelAndValue();
    // Label and value widgets -> state, with the value widget the width
    // asks for (a width-0 label is edited in the hexadecimal field).
    void ReadLabelAndValue();
    // The value and name as OK takes them, and the masks of the chosen
    // label's channels with that value.
    LaLevelMasks ReadForOk();
    void StorePassCountForOk();

    // The preview: the signal (an edge, or a pulse with edges at both
    // guides), the value over it and the condition text between the guides.
    void DrawPreview(bool pulse, bool dashedRight, const QString &conditionText);
    // A time in ns as the preview writes it (clamped to 1 ns ... 100 s).
    static QString PreviewTime(qint64 ns);

    QString m_name;
    qint64 m_value = 0;
    int m_width = 1;
    bool m_updating = false;

private:
    QString ValueText() const;

    QGridLayout *m_grid;
};
