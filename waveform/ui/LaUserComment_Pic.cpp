/*
 * Shows a picture note and fills it from an image file. LoadPictureFile decodes the chosen file,
 * encodes it again as PNG, puts the bytes in the record and then calls LoadPicture, which decodes
 * those bytes into the pixmap that paintEvent draws. The constructor takes the same LoadPicture
 * path for bytes the record already holds, so the display follows the record and not the chosen
 * file.
 */
#include "waveform/ui/LaUserComment_Pic.h"

#include "waveform/core/CommentRules.h"
#include "waveform/core/WaveformSection.h"
#include "waveform/ui/WaveformArea.h"

#include <QBuffer>
#include <QFileDialog>
#include <QImageReader>
#include <QMessageBox>
#include <QPainter>
#include <QSizeGrip>
#include <QToolButton>
#include <QVBoxLayout>

LaUserComment_Pic::LaUserComment_Pic(int index, const QRect &geometry, WaveformArea *area, QWidget *page)
    : LaUserComment(index, geometry, area, page)
{
    setObjectName(QStringLiteral("LaUserComment_Pic"));
    setWindowTitle(QStringLiteral("Form"));
    bnOpenFile = new QToolButton(this);
    bnOpenFile->setObjectName(QStringLiteral("bnOpenFile"));
    bnOpenFile->setIcon(QIcon(QStringLiteral(":/icon/res/RVO_Open.png")));
    QVBoxLayout *layout = BuildHead(bnOpenFile);
    wdDraw = new QWidget(this);
    wdDraw->setObjectName(QStringLiteral("wdDraw"));
    layout->addWidget(wdDraw, 1);
    AddSizeGrip(layout);
    setAutoFillBackground(true);
    m_placeholder = QPixmap(QStringLiteral(":/icon/res/UserPic_None.png"));

    LoadPicture();
    connect(bnOpenFile, &QToolButton::clicked, this, &LaUserComment_Pic::on_bnOpenFile_clicked);
    setGeometry(geometry);
    m_grip->show();
}

void LaUserComment_Pic::LoadPicture()
{
    // Cleared first, so that empty or undecodable bytes leave the placeholder and not the picture
    // shown before.
    m_picture = QPixmap();
    m_noPicture = true;
    const QByteArray &bytes = Payload();
    if (!bytes.isEmpty() && m_picture.loadFromData(bytes, "PNG"))
        m_noPicture = false;
    update();
}

bool LaUserComment_Pic::LoadPictureFile(const QString &path, QString *error)
{
    m_tooLarge = false;
    QImageReader reader(path);
    // An invalid size means the reader could not tell it in advance; the check is then skipped and
    // read() decides. The area limit works beside the side limit: 8192 x 4096 is exactly MaxPixels
    // and passes, 8192 x 4097 is refused though both sides are allowed. The product is taken in 64
    // bits so that huge sides cannot overflow it.
    const QSize size = reader.size();
    // The size comes from the file's header: a picture that would take too
    // much memory is refused before it is decoded.
    if (size.isValid() && (size.width() > MaxSide || size.height() > MaxSide ||
                           qint64(size.width()) * size.height() > MaxPixels)) {
        m_tooLarge = true;
        if (error)
            *error = tr("The picture is too large (%1 x %2 pixels; at most %3 on a side).")
                         .arg(size.width())
                         .arg(size.height())
                         .arg(MaxSide);
        return false;
    }
    QImage image;
    if (!reader.read(&image)) {
        if (error)
            *error = tr("The file does not hold a picture that can be read: %1").arg(reader.errorString());
        return false;
    }
    // Whatever format was read, the record gets PNG, the one format LoadPicture decodes.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) {
        if (error)
            *error = tr("The picture could not be stored.");
        return false;
    }
    // The pixel count does not tell how well a picture compresses, so the encoded size needs a
    // check of its own. The record is first written below, which is why every refusal leaves it
    // unchanged.
    if (png.size() > WaveformSection::MaxCommentPayload) {
        m_tooLarge = true;
        if (error)
            *error = tr("The picture takes %1 bytes; a note holds at most %2.")
                         .arg(png.size())
                         .arg(WaveformSection::MaxCommentPayload);
        return false;
    }
    // The payload and its recorded size must change together. LoadPicture reads the payload, so it
    // follows, and the signals go last so that their receivers find the new picture.
    Payload() = png;
    Record().iPayloadSize = png.size();
    LoadPicture();
    emit sig_DataChanged();
    emit sig_Edited();
    return true;
}

void LaUserComment_Pic::on_bnOpenFile_clicked()
{
    const QString path =
        QFileDialog::getOpenFileName(this, tr("Select a Picture File"), QString(), tr("Images (*.png *.xpm *.jpg)"));
    if (path.isEmpty())
        return;
    QString error;
    // A file that is no picture changes nothing; one that is too large is
    // worth telling.
    if (!LoadPictureFile(path, &error) && m_tooLarge)
        QMessageBox::warning(this, tr("Select a Picture File"), error);
}

void LaUserComment_Pic::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    PaintFrame(p);
    // The picture is painted on the note itself; wdDraw only reserves the place for it in the
    // layout.
    const QRect frame = wdDraw->geometry();
    p.setPen(QColor(128, 128, 128));
    p.drawRect(frame.adjusted(0, 0, -1, -1));
    const QRect inside = frame.adjusted(1, 1, -2, -2);
    if (m_noPicture) {
        p.fillRect(inside, Qt::white);
        QRect at(QPoint(0, 0), m_placeholder.size());
        at.moveCenter(inside.center());
        p.drawPixmap(at, m_placeholder);
    } else {
        // Stretched to fill the area, without keeping the aspect ratio; the placeholder above
        // keeps its own size.
        p.drawPixmap(inside, m_picture);
    }
}
