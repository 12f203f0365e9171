#include "waveform/ui/LaUserComment_Pic.h"

#include "waveform/core/CommentRules.h"
#include "waveform/core/WaveformSection.h"
#include "waveform/ui/WaveformArea.h"

#include <QBuffer>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QSizeGrip>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QToolButton *NoteButton(QWidget *parent, const char *name, const char *icon)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setIcon(QIcon(QLatin1String(icon)));
    button->setIconSize(QSize(12, 12));
    button->setAutoRaise(true);
    return button;
}

} // namespace

LaUserComment_Pic::LaUserComment_Pic(int index, const QRect &geometry, WaveformArea *area, QWidget *page)
    : LaUserComment(index, geometry, area, page)
{
    setObjectName(QStringLiteral("LaUserComment_Pic"));
    setWindowTitle(QStringLiteral("Form"));
    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setContentsMargins(4, 2, 4, 4);
    auto *row = new QHBoxLayout;
    bnDock = NoteButton(this, "bnDock", ":/icon/res/UserCmt_UnPin.png");
    bnMinimize = NoteButton(this, "bnMinimize", ":/icon/res/UserCmt_Minimize.png");
    bnDelete = NoteButton(this, "bnDelete", ":/icon/res/RVO_BTN_CANCEL.png");
    row->addWidget(bnDock);
    row->addStretch(1);
    row->addWidget(bnMinimize);
    row->addWidget(bnDelete);
    layout->addLayout(row);
    auto *titleRow = new QHBoxLayout;
    edTitle = new QLineEdit(this);
    edTitle->setObjectName(QStringLiteral("edTitle"));
    bnOpenFile = NoteButton(this, "bnOpenFile", ":/icon/res/RVO_Open.png");
    titleRow->addWidget(edTitle);
    titleRow->addWidget(bnOpenFile);
    layout->addLayout(titleRow);
    wdDraw = new QWidget(this);
    wdDraw->setObjectName(QStringLiteral("wdDraw"));
    layout->addWidget(wdDraw, 1);
    m_grip = new QSizeGrip(this);
    layout->addWidget(m_grip, 0, Qt::AlignBottom | Qt::AlignRight);
    setAutoFillBackground(true);
    m_placeholder = QPixmap(QStringLiteral(":/icon/res/UserPic_None.png"));

    edTitle->setText(CommentRules::Title(Record()));
    LoadPicture();
    UpdateDockIcon(bnDock);
    m_titleTimer.setSingleShot(true);
    connect(&m_titleTimer, &QTimer::timeout, this, &LaUserComment_Pic::on_TextCheckTimer);
    connect(edTitle, &QLineEdit::textChanged, this, &LaUserComment_Pic::on_edTitle_textChanged);
    connect(edTitle, &QLineEdit::editingFinished, this, &LaUserComment_Pic::on_edTitle_editingFinished);
    connect(edTitle, &QLineEdit::returnPressed, this, &LaUserComment_Pic::on_edTitle_returnPressed);
    connect(bnDock, &QToolButton::clicked, this, &LaUserComment_Pic::on_bnDock_clicked);
    connect(bnMinimize, &QToolButton::clicked, this, &LaUserComment_Pic::on_bnMinimize_clicked);
    connect(bnDelete, &QToolButton::clicked, this, &LaUserComment_Pic::on_bnDelete_clicked);
    connect(bnOpenFile, &QToolButton::clicked, this, &LaUserComment_Pic::on_bnOpenFile_clicked);
    setGeometry(geometry);
    m_grip->show();
}

void LaUserComment_Pic::LoadPicture()
{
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
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) {
        if (error)
            *error = tr("The picture could not be stored.");
        return false;
    }
    if (png.size() > WaveformSection::MaxCommentPayload) {
        m_tooLarge = true;
        if (error)
            *error = tr("The picture takes %1 bytes; a note holds at most %2.")
                         .arg(png.size())
                         .arg(WaveformSection::MaxCommentPayload);
        return false;
    }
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

void LaUserComment_Pic::on_edTitle_textChanged(const QString &)
{
    m_titleTimer.start(500);
}

void LaUserComment_Pic::on_edTitle_editingFinished()
{
    on_TextCheckTimer();
}

void LaUserComment_Pic::on_edTitle_returnPressed()
{
    on_TextCheckTimer();
}

void LaUserComment_Pic::on_TextCheckTimer()
{
    m_titleTimer.stop();
    COMMENT_INFO &r = Record();
    const QByteArray before(r.szTitle, int(sizeof r.szTitle));
    CommentRules::SetTitle(r, edTitle->text());
    emit sig_DataChanged();
    if (before != QByteArray(r.szTitle, int(sizeof r.szTitle)))
        emit sig_Edited();
}

void LaUserComment_Pic::on_bnDock_clicked()
{
    TogglePinned();
    UpdateDockIcon(bnDock);
}

void LaUserComment_Pic::on_bnMinimize_clicked()
{
    Minimize();
}

void LaUserComment_Pic::on_bnDelete_clicked()
{
    emit sig_CommentDelete(this);
}

void LaUserComment_Pic::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(255, 255, 179));
    p.setPen(QColor(86, 86, 86));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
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
        p.drawPixmap(inside, m_picture);
    }
}
