#pragma once

#include "trigger/core/LaTrigSetting.h"

#include <QAbstractTableModel>
#include <QVector>

class LaLabelContext;
class QPixmap;

// The Label / Channel / Value table of the logic-analyzer trigger pages:
// one row per single-channel, bus or decode label of the page, the Value
// cell the condition of the label's channels at one trigger level of the
// model's own copy of a setting. A single-channel row takes a condition code
// (the codes of ChannelTriggerConditions), a bus or decode row a bit-pattern
// text over its channels (the last digit the label's first channel). The
// owning page fetches the edited level back with StoreLevel.
class LaLabelModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Roles { LabelKindRole = Qt::UserRole + 1, ValueTextRole, ConditionIconRole };
    enum Column { LabelColumn = 0, ChannelColumn = 1, ValueColumn = 2 };

    struct LabelRow
    {
        int kind;
        // The label's channels, copied when the table is made: the page's
        // lists may change while the dialog is open, a copy cannot dangle.
        QVector<int> channels;
        QString name;
    };

    LaLabelModel(const LaLabelContext *labels, const LaTrigSetting &setting, int level, bool skip,
                 QObject *parent = nullptr);

    void SetTrigSetting(const LaTrigSetting &setting);
    void ResetTrigSetting();
    // Copies the level's count and four masks into the caller's setting.
    void StoreLevel(LaTrigSetting *setting) const;

    const LaTrigSetting &TrigSetting() const { return m_setting; }
    const QVector<LabelRow> &Rows() const { return m_rows; }
    int Level() const { return m_level; }
    // The page's channel-shift flag, kept for the channel texts of its rows.
    bool Skip() const { return m_skip; }

    // The condition code a channel shows: both edges 5, rising 3, falling
    // 4, else High/Low by the value bit when cared, else Any. Channels
    // outside 0-127 have no bits and show Any.
    static int ConditionCode(const LaTrigSetting &setting, int level, int channel);
    static QString ChannelText(const QVector<int> &channels);
    static QString SyntaxHelp();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // The value text of a row (ValueTextRole).
    QString ValueText(int row) const;
    // The icon strip of a single-channel row's conditions.
    QPixmap IconStrip(int row) const;
    // The 12 x 16 icon of one condition code, masked from the sprite.
    static QPixmap ConditionIcon(int code);

signals:
    void sig_EditTriggered(const QModelIndex &index);

private:
    void SetCondition(const LabelRow &row, int code);
    void SetPattern(const LabelRow &row, const QString &text);

    LaTrigSetting m_setting;
    QVector<LabelRow> m_rows;
    bool m_skip;
    int m_level;
    const LaLabelContext *m_labels;
};
