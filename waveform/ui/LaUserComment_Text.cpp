/*
 * Edits a text note. The editor is filled from the record once, in the constructor; after that
 * text flows the other way, as each change calls TextEdited and CopyTexts writes the title and
 * description back.
 */
#include "waveform/ui/LaUserComment_Text.h"

#include "waveform/core/CommentRules.h"
#include "waveform/ui/WaveformArea.h"

#include <QPainter>
#include <QPlainTextEdit>
#include <QSizeGrip>
#include <QVBoxLayout>

LaUserComment_Text::LaUserComment_Text(int index, const QRect &geometry, WaveformArea *area, QWidget *page)
    : LaUserComment(index, geometry, area, page)
{
    setObjectName(QStringLiteral("LaUserComment_Text"));
    setFont(QFont(QStringLiteral("Arial")));
    QVBoxLayout *layout = BuildHead(nullptr);
    edDescription = new QPlainTextEdit(this);
    edDescription->setObjectName(QStringLiteral("edDescription"));
    layout->addWidget(edDescription, 1);
    AddSizeGrip(layout);
    // Filled before the signal is connected, so that showing the stored text does not count as an
    // edit.
    edDescription->setPlainText(CommentRules::PayloadText(Payload()));
    connect(edDescription, &QPlainTextEdit::textChanged, this, &LaUserComment_Text::on_edDescription_textChanged);
    setGeometry(geometry);
}

void LaUserComment_Text::on_edDescription_textChanged()
{
    TextEdited();
}

bool LaUserComment_Text::CopyTexts()
{
    const bool title = LaUserComment::CopyTexts();
    // Compared after the text has been cut to its limit: a character typed past the end of a full
    // description leaves the same bytes and reports no change.
    const QByteArray before = Payload();
    Payload() = CommentRules::TextPayload(edDescription->toPlainText());
    Record().iPayloadSize = Payload().size();
    return title || before != Payload();
}

void LaUserComment_Text::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    PaintFrame(p);
}

void LaUserComment_Text::showEvent(QShowEvent *event)
{
    LaUserComment::showEvent(event);
    m_grip->show();
}
