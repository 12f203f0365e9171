#include "waveform/ui/LaUserComment_Text.h"

#include "waveform/core/CommentRules.h"
#include "waveform/ui/WaveformArea.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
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

LaUserComment_Text::LaUserComment_Text(int index, const QRect &geometry, WaveformArea *area, QWidget *page)
    : LaUserComment(index, geometry, area, page)
{
    setObjectName(QStringLiteral("LaUserComment_Text"));
    setFont(QFont(QStringLiteral("Arial")));
    auto *layout = new QVBoxLayout(this);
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
    edTitle = new QLineEdit(this);
    edTitle->setObjectName(QStringLiteral("edTitle"));
    layout->addWidget(edTitle);
    edDescription = new QPlainTextEdit(this);
    edDescription->setObjectName(QStringLiteral("edDescription"));
    layout->addWidget(edDescription, 1);
    m_grip = new QSizeGrip(this);
    layout->addWidget(m_grip, 0, Qt::AlignBottom | Qt::AlignRight);

    edTitle->setText(CommentRules::Title(Record()));
    edDescription->setPlainText(CommentRules::PayloadText(Payload()));
    UpdateDockIcon(bnDock);
    m_textTimer.setSingleShot(true);
    connect(&m_textTimer, &QTimer::timeout, this, &LaUserComment_Text::on_TextCheckTimer);
    connect(edTitle, &QLineEdit::textChanged, this, &LaUserComment_Text::on_edTitle_textChanged);
    connect(edTitle, &QLineEdit::editingFinished, this, &LaUserComment_Text::on_edTitle_editingFinished);
    connect(edTitle, &QLineEdit::returnPressed, this, &LaUserComment_Text::on_edTitle_returnPressed);
    connect(edDescription, &QPlainTextEdit::textChanged, this, &LaUserComment_Text::on_edDescription_textChanged);
    connect(bnDock, &QToolButton::clicked, this, &LaUserComment_Text::on_bnDock_clicked);
    connect(bnMinimize, &QToolButton::clicked, this, &LaUserComment_Text::on_bnMinimize_clicked);
    connect(bnDelete, &QToolButton::clicked, this, &LaUserComment_Text::on_bnDelete_clicked);
    setGeometry(geometry);
}

void LaUserComment_Text::on_edTitle_textChanged(const QString &)
{
    m_textTimer.start(500);
}

void LaUserComment_Text::on_edDescription_textChanged()
{
    m_textTimer.start(500);
}

void LaUserComment_Text::on_edTitle_editingFinished()
{
    on_TextCheckTimer();
}

void LaUserComment_Text::on_edTitle_returnPressed()
{
    on_TextCheckTimer();
}

void LaUserComment_Text::on_TextCheckTimer()
{
    m_textTimer.stop();
    COMMENT_INFO &r = Record();
    const QByteArray title(r.szTitle, int(sizeof r.szTitle));
    const QByteArray payload = Payload();
    CommentRules::SetTitle(r, edTitle->text());
    Payload() = CommentRules::TextPayload(edDescription->toPlainText());
    r.iPayloadSize = Payload().size();
    emit sig_DataChanged();
    if (title != QByteArray(r.szTitle, int(sizeof r.szTitle)) || payload != Payload())
        emit sig_Edited();
}

void LaUserComment_Text::on_bnDock_clicked()
{
    TogglePinned();
    UpdateDockIcon(bnDock);
}

void LaUserComment_Text::on_bnMinimize_clicked()
{
    Minimize();
}

void LaUserComment_Text::on_bnDelete_clicked()
{
    emit sig_CommentDelete(this);
}

void LaUserComment_Text::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(255, 255, 179));
    p.setPen(QColor(86, 86, 86));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void LaUserComment_Text::showEvent(QShowEvent *event)
{
    LaUserComment::showEvent(event);
    m_grip->show();
}
