#pragma once

#include <QColor>
#include <QDialog>
#include <QPixmap>
#include <QRect>
#include <QVector>

#include <memory>

class QFontMetrics;

namespace Ui {
class StateSaveFormatExplainDlg;
}

// Tells the user where the state waveform file goes and shows, per channel
// count, how its samples lie in the file: a headerless run of samples of
// channels / 8 bytes each, drawn as a hex dump of the first 80 bytes with
// every sample in its own colour, beginning with its ordinal.
class StateSaveFormatExplainDlg : public QDialog
{
    Q_OBJECT

public:
    // One text of the hex dump: its box (text at the box's top left) and colour.
    struct Cell
    {
        QString text;
        QColor colour;
        QRect box;
    };

    explicit StateSaveFormatExplainDlg(QWidget *parent = nullptr);
    ~StateSaveFormatExplainDlg() override;

    // The 80 example bytes: at each record start the record's ordinal from 1.
    static QByteArray ExampleBytes(int channels);
    // The offsets and bytes of the dump, laid out with digit width D and line
    // height H of the picture's font.
    static QVector<Cell> FormatCells(int channels, int digitWidth, int lineHeight);
    static QSize PictureSize(int digitWidth, int lineHeight);
    static QPixmap MakeFormatPicture(int channels);

private slots:
    void on_bnOK_clicked();

private:
    std::unique_ptr<Ui::StateSaveFormatExplainDlg> ui;
};
