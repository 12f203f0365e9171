#pragma once

#include <QAbstractTableModel>
#include <QFont>

class QComboBox;
class QTableView;

// The multiple-VR list of the SVID settings page: a row per VR address
// ("VR0" to "VR15") with a combo of the decoder's seven PWM specifications
// in its second column. The model holds no data of its own there; the
// combos, placed as the view's index widgets, hold the choices.
class MultipleVRTableView : public QAbstractTableModel
{
    Q_OBJECT
public:
    static constexpr int kRows = 16;
    static constexpr int kColumns = 2;

    explicit MultipleVRTableView(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // The list is edited through its combos only.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    // Puts a combo with the specification list into each row's second cell
    // of `view`, in `font`.
    void CreateSpecCombos(QTableView *view, const QFont &font);
    // The row's choice; 0 for a row outside 0-15 or before the combos.
    int Spec(int row) const;
    // A choice outside the list selects its first entry.
    void SetSpec(int row, int index);
    QComboBox *SpecCombo(int row) const;

    // The list's entries, by decoder specification index.
    static QStringList SpecTexts();

private:
    QComboBox *m_combos[kRows] = {};
};
