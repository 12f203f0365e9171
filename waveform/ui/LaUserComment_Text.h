#pragma once

#include "waveform/ui/LaUserComment.h"

class QPlainTextEdit;

// A text note: a title and a description, copied into the record (the
// title cut to 31 bytes, the description to 1023, at a character boundary)
// by the shared text check.
class LaUserComment_Text : public LaUserComment
{
    Q_OBJECT
public:
    LaUserComment_Text(int index, const QRect &geometry, WaveformArea *area, QWidget *page);

    QPlainTextEdit *edDescription = nullptr;

public slots:
    void on_edDescription_textChanged();

protected:
    bool CopyTexts() override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
};
