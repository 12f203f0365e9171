#pragma once

#include "waveform/ui/LaUserComment.h"

#include <QTimer>

class QLineEdit;
class QPlainTextEdit;
class QSizeGrip;
class QToolButton;

// A text note: a title and a description, copied into the record 500 ms
// after the last key stroke, or at once on Return or when the title loses
// the focus; both cut by bytes to their fields.
class LaUserComment_Text : public LaUserComment
{
    Q_OBJECT
public:
    LaUserComment_Text(int index, const QRect &geometry, WaveformArea *area, QWidget *page);

    QLineEdit *edTitle = nullptr;
    QPlainTextEdit *edDescription = nullptr;
    QToolButton *bnDock = nullptr;
    QToolButton *bnMinimize = nullptr;
    QToolButton *bnDelete = nullptr;

public slots:
    void on_edTitle_textChanged(const QString &);
    void on_edDescription_textChanged();
    void on_edTitle_editingFinished();
    void on_edTitle_returnPressed();
    void on_TextCheckTimer();
    void on_bnDock_clicked();
    void on_bnMinimize_clicked();
    void on_bnDelete_clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QTimer m_textTimer;
    QSizeGrip *m_grip = nullptr;
};
