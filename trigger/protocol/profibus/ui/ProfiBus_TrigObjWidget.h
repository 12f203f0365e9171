#pragma once

#include "app/kit/cEditValueChecker.h"
#include "trigger/protocol/ui/ProtocolEventObject.h"

#include <QWidget>

class ProfiBus_TrigObj;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

// The editor of one PROFIBUS event: the start delimiter, and eighteen
// slots that follow the telegram layout of that delimiter (header bytes,
// the data units numbered from the offset, and the fixed fields shown
// disabled); "Any Offset" or a fixed one. The object's values are parsed
// from it on every save.
class ProfiBus_TrigObjWidget : public QWidget, public ProtocolEventEditor
{
    Q_OBJECT

public:
    static constexpr int kSlots = 18;

    explicit ProfiBus_TrigObjWidget(ProfiBus_TrigObj *object, QWidget *parent = nullptr);

    void ResetFields() override;
    void StoreToObject() override;
    void LoadFromObject() override;
    // Lays the slots out for the chosen delimiter (nothing when it is the
    // one shown); fill puts "XXh" into the edits without a fixed text.
    void RebuildSlots(bool fill);
    // The slots' labels, the data units numbered from the offset ("+" for
    // any offset).
    void UpdateSlotLabels();

    QComboBox *TypeBox() const { return cbSDSel; }
    QCheckBox *AnyOffset() const { return ckAnyOfs; }
    QSpinBox *Offset() const { return spOffset; }
    QLineEdit *SlotEdit(int k) const { return k >= 0 && k < kSlots ? m_edits[k] : nullptr; }
    QLabel *SlotLabel(int k) const { return k >= 0 && k < kSlots ? m_labels[k] : nullptr; }

private slots:
    void on_cbSDSel_currentIndexChanged(int index);
    void on_ckAnyOfs_clicked();
    void on_spOffset_valueChanged(int value);

private:
    ProfiBus_TrigObj *m_object;
    cEditValueChecker m_checker;
    bool m_updating = false;
    int m_shownType = -1;
    int m_headerRows = 0;
    QComboBox *cbSDSel;
    QCheckBox *ckAnyOfs;
    QSpinBox *spOffset;
    QLineEdit *m_edits[kSlots];
    QLabel *m_labels[kSlots];
};
