#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

class QVBoxLayout;

// The name widget of one waveform row, in the area's label column: the
// label's name and, for decode labels, the decoder's name, in colours that
// tell the row's kind and state. The waveform area decides selection,
// expansion and editing and writes the flags directly; the widget only
// paints them and answers its two hit tests.
class ChannelLabel : public QWidget
{
    Q_OBJECT
public:
    explicit ChannelLabel(QWidget *parent = nullptr);

    void SetTexts(const QString &name, const QString &decoder);
    QString NameText() const { return m_name; }
    QString DecoderText() const { return m_decoder; }

    // The 12 x 12 expand box at the left (whether or not the row expands).
    bool HitExpandBox(const QPoint &p) const;
    // The settings box at the top right of an expandable, editable row.
    bool HitSettingsBox(const QPoint &p) const;
    static QPixmap MakeExpandTriangle(bool selected, bool expanded);

    bool selected = false;
    bool expandable = false;
    bool expanded = false;
    bool glitch = false;
    bool editable = false;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QVBoxLayout *m_layout;
    QString m_name;
    QString m_decoder;
};
