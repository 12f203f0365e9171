#pragma once

#include "waveform/ui/LaUserComment.h"

#include <QPixmap>

class QToolButton;

// A picture note: a title and a picture chosen from a file, kept in the
// record as PNG bytes. A picture that does not decode shows the placeholder
// and keeps its bytes; a file whose picture is too large is refused with the
// reason, before it is decoded.
class LaUserComment_Pic : public LaUserComment
{
    Q_OBJECT
public:
    // Largest picture taken from a file, in pixels (either side) and in
    // PNG bytes (what a page file may hold of one note).
    static constexpr int MaxSide = 8192;
    static constexpr qint64 MaxPixels = 32 * 1024 * 1024;

    LaUserComment_Pic(int index, const QRect &geometry, WaveformArea *area, QWidget *page);

    // Reads a picture file into the record as PNG; false with the reason
    // (and the record unchanged) when it cannot.
    bool LoadPictureFile(const QString &path, QString *error);
    // Shows the record's picture; the placeholder when it has none or it
    // does not decode.
    void LoadPicture();
    // The last refusal was for the picture's size (worth a message; a file
    // that is no picture is not).
    bool RefusedForSize() const { return m_tooLarge; }
    bool HasPicture() const { return !m_noPicture; }
    const QPixmap &Picture() const { return m_picture; }

    QToolButton *bnOpenFile = nullptr;
    QWidget *wdDraw = nullptr;

public slots:
    void on_bnOpenFile_clicked();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_picture;
    QPixmap m_placeholder;
    bool m_noPicture = true;
    bool m_tooLarge = false;
};
