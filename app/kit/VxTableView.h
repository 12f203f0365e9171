#pragma once

#include <QAbstractItemModel>
#include <QPointer>
#include <QVector>
#include <QWidget>

class QAbstractItemDelegate;
class QAction;
class QHeaderView;
class QScrollBar;
class QTableView;
class VxLimitItemModel;

// A table view for sources of very many rows. The inner table view only
// holds the rows that fit on screen (a VxLimitItemModel window over the
// source); the widget's own scroll bar moves that window, so the cost of the
// view does not grow with the source's row count. Indexes given to and taken
// from this widget are source indexes, except the one doubleClicked carries,
// which is a window index.
//
// The window size is measured in setModel() and after a resize. A source that
// changes only announces a layout change, which updates the scroll range but
// not the window size; callers that rebuilt their source call setModel again.
class VxTableView : public QWidget
{
    Q_OBJECT

public:
    explicit VxTableView(QWidget *parent = nullptr);

    // A null source empties the window (while a file job reads the
    // records, say); a source of as many columns as the one before gets
    // the columns' widths back.
    void setModel(QAbstractItemModel *source);

    // Rows that fit into the inner view: (height - row height + 1) / row
    // height, at least 1; while the window has no row to measure, with the
    // height every row gets.
    int VisibleRowCount() const;
    QModelIndex CurrentSourceIndex() const;
    // Moves the scroll bar the least amount that brings the row into the
    // window, then scrollTo().
    void EnsureIndexVisible(const QModelIndex &sourceIndex);

    QAbstractItemModel *SourceModel() const { return m_source; }
    QScrollBar *ScrollBar() const { return m_scrollBar; }
    QHeaderView *InnerVerticalHeader() const;
    QTableView *InnerView() const { return m_view; }
    VxLimitItemModel *WindowModel() const { return m_window; }
    void SetColumnWidth(int column, int width);
    void SetItemDelegate(QAbstractItemDelegate *delegate);

public slots:
    void scrollTo(const QModelIndex &sourceIndex, int hint = 0);
    void selectRow(int sourceRow);
    void scrollToBottom();

signals:
    void doubleClicked(const QModelIndex &windowIndex);

private slots:
    void
    on_ModelLayoutChanged(const QList<QPersistentModelIndex> &parents = QList<QPersistentModelIndex>(),
                          QAbstractItemModel::LayoutChangeHint hint = QAbstractItemModel::NoLayoutChangeHint);
    void on_sbVScroll_valueChanged(int value);
    void on_ReCalculateMaxRow();
    void on_CopyActionTriggered();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    int RowHeight() const;
    bool ForwardToScrollBar(QEvent *event);

    QTableView *m_view = nullptr;
    QScrollBar *m_scrollBar = nullptr;
    QPointer<QAbstractItemModel> m_source;
    VxLimitItemModel *m_window = nullptr;
    QAction *m_copyAction = nullptr;
    int m_digitWidth = 0;
    int m_currentSourceRow = -1;
    int m_currentColumn = -1;
    // The columns' widths before the last change of source: the header
    // forgets them while the window has no columns.
    QVector<int> m_columnWidths;
};
