#pragma once

#include "trigger/protocol/espi/core/ESPIPacketFields.h"
#include "trigger/protocol/ui/ProtocolEventObject.h"

#include <QVector>
#include <QWidget>

class eSPI_TrigObj;
class QBoxLayout;
class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;
class QScrollArea;
class QSlider;
class QVBoxLayout;
class cEditValueChecker;
class cInputEdit;

// The editor of one eSPI packet event: the command and response with their
// cycle types, the data side and offset, and the packet rows of both sides
// (a boxed label over a cell per piece of at most a byte, built from the
// chosen entries' fields). Cells are read into the object when the user
// leaves one and before every store.
class eSPI_TrigObjWidget : public QWidget, public ProtocolEventEditor
{
    Q_OBJECT

public:
    explicit eSPI_TrigObjWidget(eSPI_TrigObj *object, QWidget *parent = nullptr);
    ~eSPI_TrigObjWidget() override;

    // ProtocolEventEditor: the object's Reset (cleared object, rows rebuilt),
    // the collect before a store, and the object shown.
    void ResetFields() override;
    void StoreToObject() override { CollectToObject(); }
    void LoadFromObject() override { RefreshFromObject(true); }

    void CollectToObject();
    void RefreshFromObject(bool rebuild);

    QComboBox *CommandBox() const { return cbOpCodeType; }
    QComboBox *ResponseBox() const { return cbRespType; }
    QComboBox *CommandCycleBox() const { return m_cycle[0]; }
    QComboBox *ResponseCycleBox() const { return m_cycle[1]; }
    QRadioButton *CommandData() const { return raDataCmd; }
    QRadioButton *ResponseData() const { return raDataResp; }
    QCheckBox *AnyOffset() const { return ckDataAnyOfs; }
    QSlider *OffsetSlider() const { return slDataOfs; }
    QLabel *OffsetText() const { return lbDataOfsValue; }
    // The cells and labels of a side (0 command, 1 response), in piece order.
    const QVector<cInputEdit *> &Cells(int side) const { return m_cells[side & 1]; }
    const QVector<QLabel *> &Labels(int side) const { return m_labels[side & 1]; }

private slots:
    void OnSelchangeOpCodetype(int index);
    void OnSelchangeCMDCyctype(int index);
    void OnSelchangeResponse(int index);
    void OnSelchangeRESPCyctype(int index);
    void on_raDataCmd_clicked();
    void on_raDataResp_clicked();
    void on_ckDataAnyOfs_clicked();
    void on_slDataOfs_valueChanged(int value);
    void on_EditKillFocus();

private:
    void ClearRows(int side);
    void BuildRows(int side);
    void FillCycleBoxes();
    void ApplyEnabling();
    void UpdateLabels();
    void UpdateOffsetText();

    eSPI_TrigObj *m_object;
    bool m_busy = false;
    int m_lastListedCommand = -1;

    QComboBox *cbOpCodeType;
    QComboBox *cbRespType;
    QRadioButton *raDataCmd;
    QRadioButton *raDataResp;
    QCheckBox *ckDataAnyOfs;
    QSlider *slDataOfs;
    QLabel *lbDataOfsValue;
    QScrollArea *saCmdData;
    QScrollArea *saRespData;
    QVBoxLayout *m_rows[2];
    QWidget *m_containers[2];
    QComboBox *m_cycle[2];
    cEditValueChecker *m_checker[2];
    QVector<ESPIPacketFields::Piece> m_pieces[2];
    QVector<cInputEdit *> m_cells[2];
    QVector<QLabel *> m_labels[2];
    QVector<QBoxLayout *> m_rowLayouts[2];
};
