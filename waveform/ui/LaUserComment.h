#pragma once

#include "waveform/core/COMMENT_INFO.h"

#include <QPoint>
#include <QTimer>
#include <QWidget>

class QLineEdit;
class QPainter;
class QSizeGrip;
class QToolButton;
class QVBoxLayout;
class WaveformArea;

// The floating window of one user note: it edits the note's record, which
// the waveform area keeps (found by the note's index, which the area updates
// when notes move), follows the time axis while pinned, and draws the note's
// region and arrow into the area. Dragging, pinning, minimising and the
// 500 ms text check are shared by the text and the picture note.
class LaUserComment : public QWidget
{
    Q_OBJECT
public:
    LaUserComment(int index, const QRect &geometry, WaveformArea *area, QWidget *page);

    int Index() const { return m_index; }
    void SetIndex(int index) { m_index = index; }
    COMMENT_INFO &Record() const;
    QByteArray &Payload() const;

    // Window x, y, width and height into the record; with anchor, also the
    // time at the window's left edge. Emits sig_DataChanged.
    void UpdateRecordGeometry(bool withAnchor);
    void TogglePinned();
    void Minimize();
    // The region and (while shown) the arrow, with the area's widget painter.
    virtual void DrawRegion(QPainter *painter, quint64 from, quint64 to, int yOffset, const QRect &view);

    QToolButton *bnDock = nullptr;
    QToolButton *bnMinimize = nullptr;
    QToolButton *bnDelete = nullptr;
    QLineEdit *edTitle = nullptr;

signals:
    void sig_DataChanged();
    void sig_CommentDelete(QWidget *pWidget);
    // A user's edit (not a move that follows the time axis).
    void sig_Edited();

public slots:
    void onWfmAreaTSChanged();
    // The texts go into the record 500 ms after the last key stroke, or at
    // once on Return or when the title loses the focus.
    void on_edTitle_textChanged(const QString &);
    void on_edTitle_editingFinished();
    void on_edTitle_returnPressed();
    void on_TextCheckTimer();
    void on_bnDock_clicked();
    void on_bnMinimize_clicked();
    void on_bnDelete_clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void UpdateDockIcon(QToolButton *dock);
    // The form's head: the dock, minimise and delete buttons and the title
    // line (beside `titleExtra` when given); the size grip at the bottom.
    QVBoxLayout *BuildHead(QWidget *titleExtra);
    void AddSizeGrip(QVBoxLayout *layout);
    // Copies the window's texts into the record; true when they changed.
    virtual bool CopyTexts();
    void PaintFrame(QPainter &painter);
    // (Re)starts the text check after an edit of a text field.
    void TextEdited();

    WaveformArea *m_area;
    bool m_dragging = false;
    QPoint m_pressOffset;

    QSizeGrip *m_grip = nullptr;

private:
    int m_index;
    QTimer m_textTimer;
};
