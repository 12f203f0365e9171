#pragma once

#include "protocol/nand/core/NandRowAddressModel.h"

#include <QRect>
#include <QStringList>
#include <QWidget>

#include <vector>

class QDrag;
class QLabel;
class QMimeData;
class QPushButton;
class cGridLabel;

// The editor of a row-address bit map: up to eight sources (fields of the
// row address) shown as a name and a row of bit cells above a grid of one
// row per address cycle and one column per I/O line. Bits are dragged from
// their source rows into grid cells, between cells, and out of the grid back
// home. The rules live in NandRowAddressModel; this widget lays out, paints
// and turns presses and drops into its operations.
//
// Drags carry the MIME formats "FromBitSrcMakesure" (a map entry) and
// "FromBitDestMakesure" (a grid cell index) as decimal text. Only the drag
// this widget itself has running is taken; any other data offered under
// those names is refused.
class cBitSettingsWidget : public QWidget
{
    Q_OBJECT
public:
    static const char *const kSourceMime;
    static const char *const kPlacedMime;

    explicit cBitSettingsWidget(QWidget *parent = nullptr);
    ~cBitSettingsWidget() override;

    void SetTitle(const QString &text);
    // The new source's index, -1 when eight exist (nothing created then).
    int AddSource(const QString &name, const QString &prefix, int bitCount);
    void SetColumnHeaders(const QString &prefix, int count, int first, bool ascending);
    // Entries first .. first + count - 1 of header set `set` (0-2), cut to
    // the eight texts a set has.
    void SetRowHeaders(int count, int set, int first);
    void UpdateLayout();
    void SetMapping(const qint32 *entries, int n);
    bool GetMapping(qint32 *entries, int n) const;
    QString GetSourceName(int i) const { return m_model.SourceName(i); }
    int GetSourceBitCount(int i) const { return m_model.SourceBitCount(i); }
    void ResetMapping();
    void DeleteSource(int index);

    const NandRowAddressModel &Model() const { return m_model; }
    QStringList ColumnHeaders() const { return m_columnHeaders; }
    QStringList RowHeaders() const { return m_rowHeaders; }
    // Where things are, in widget coordinates: a grid cell, a bit's home in
    // its source row, the label of a bit (null for none).
    QRect CellRect(int cell) const;
    QRect HomeRect(qint32 entry) const;
    cGridLabel *BitLabel(qint32 entry) const;
    QPushButton *AddButton() const { return m_addButton; }
    QPushButton *DeleteButton(int source) const;

    // The header texts: set 0 "First cycle" ..., 1 "1st cycle" ..., 2
    // "Row 1st cycle" ..., eight each.
    static const QStringList &RowHeaderTexts(int set);

public slots:
    void on_m_AddSrcBtn_clicked();
    void on_DelBtnClicked();

protected:
    // Runs a drag this widget started; returns when it has ended.
    virtual void ExecDrag(QDrag *drag);

    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void RebuildSourceWidgets();
    void LayoutSources();
    void LayoutGrid();
    void ShowBits();
    void Measure(const QString &text);
    int CellAt(const QPoint &pos) const;
    void StartDrag(const char *format, int value, const QString &text);
    bool OwnDrag(const QMimeData *data) const;

    NandRowAddressModel m_model;
    QLabel *m_txtSrc;
    QLabel *m_txtMapping;
    QPushButton *m_addButton;
    QString m_title;
    std::vector<QLabel *> m_nameLabels;
    std::vector<std::vector<cGridLabel *>> m_sourceBits;
    std::vector<QPushButton *> m_deleteButtons;
    std::vector<QRect> m_sourceFrames;
    std::vector<QRect> m_sourceSeparators;
    QStringList m_columnHeaders;
    QStringList m_rowHeaders;
    std::vector<QRect> m_columnRects;
    std::vector<QRect> m_rowRects;
    QRect m_gridRect;
    int m_cellWidth = -1;
    int m_cellHeight = -1;
    int m_rowHeaderWidth = 0;
    int m_columnHeaderHeight = 0;
    const QMimeData *m_ownDrag = nullptr;
};
