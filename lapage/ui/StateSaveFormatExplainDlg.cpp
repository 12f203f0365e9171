/*
 * Shows the working directory and four hex-dump pictures, drawn once in the constructor.
 * ExampleBytes makes the data, FormatCells turns it into positioned, coloured texts without
 * painting, and MakeFormatPicture measures the font and paints them. FormatCells and PictureSize
 * share the same margins and column widths, so change them together.
 */
#include "lapage/ui/StateSaveFormatExplainDlg.h"

#include "app/core/WorkingFolders.h"
#include "app/kit/AppResources.h"
#include "ui_StateSaveFormatExplainDlg.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

// 80 bytes at 16 per row make five rows, the 5 in PictureSize.
const int kDumpBytes = 80;
const int kBytesPerRow = 16;

QFont pictureFont()
{
    return QFont(QStringLiteral("Arial"), 9);
}

// The count already includes the current record, so the first one is blue and red comes with the
// fifth, after which the colours repeat.
QColor recordColour(int recordsSeen)
{
    static const QColor colours[5] = {Qt::red, Qt::blue, Qt::green, QColor(255, 127, 39),
                                      QColor(128, 128, 255)};
    return colours[recordsSeen % 5];
}

} // namespace

StateSaveFormatExplainDlg::StateSaveFormatExplainDlg(QWidget *parent)
    : QDialog(parent), ui(new Ui::StateSaveFormatExplainDlg)
{
    initAppResources();
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    ui->lbWorkDir->setText(GetWorkingDirectory());
    ui->lb16Channel->setPixmap(MakeFormatPicture(16));
    ui->lb32Channel->setPixmap(MakeFormatPicture(32));
    ui->lb64Channel->setPixmap(MakeFormatPicture(64));
    ui->lb128Channel->setPixmap(MakeFormatPicture(128));
}

StateSaveFormatExplainDlg::~StateSaveFormatExplainDlg() = default;

QByteArray StateSaveFormatExplainDlg::ExampleBytes(int channels)
{
    QByteArray bytes(kDumpBytes, '\0');
    // At least one byte, or the loop below would not advance for fewer than 8 channels. 16
    // channels give 2-byte records and the ordinals 1 to 40.
    const int recordBytes = qMax(1, channels / 8);
    int ordinal = 1;
    for (int start = 0; start < kDumpBytes; start += recordBytes)
        bytes[start] = char(ordinal++);
    return bytes;
}

QVector<StateSaveFormatExplainDlg::Cell> StateSaveFormatExplainDlg::FormatCells(int channels, int digitWidth,
                                                                                int lineHeight)
{
    const QByteArray bytes = ExampleBytes(channels);
    QVector<Cell> cells;
    int recordsSeen = 0;
    for (int i = 0; i < kDumpBytes; ++i) {
        const int row = i / kBytesPerRow;
        const int y = 10 + lineHeight * row;
        if (i % kBytesPerRow == 0) {
            // Only the number is put in upper case, before the suffix is added: offset 16 reads
            // "00000010h:".
            cells.append(
                {QStringLiteral("%1").arg(i, 8, 16, QLatin1Char('0')).toUpper() + QStringLiteral("h:"),
                 Qt::black, QRect(10, y, 9 * digitWidth, lineHeight)});
        }
        const auto value = quint8(bytes.at(i));
        // A nonzero byte marks the start of a record, which works because ExampleBytes writes
        // nothing but ordinals from 1 up and leaves the rest zero.
        if (value != 0)
            ++recordsSeen;
        const int x = 9 * digitWidth + 30 + (i % kBytesPerRow) * 3 * digitWidth;
        cells.append({QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper(),
                      recordColour(recordsSeen), QRect(x, y, 3 * digitWidth, lineHeight)});
    }
    return cells;
}

QSize StateSaveFormatExplainDlg::PictureSize(int digitWidth, int lineHeight)
{
    // The width is 9 digits for the offset plus 16 x 3 for the bytes, with 30 pixels before them
    // and 10 after. A digit width of 7 and a line height of 15 give 439 x 95.
    return QSize(57 * digitWidth + 40, 5 * lineHeight + 20);
}

QPixmap StateSaveFormatExplainDlg::MakeFormatPicture(int channels)
{
    const QFont font = pictureFont();
    const QFontMetrics metrics(font);
    const int digit = metrics.horizontalAdvance(QLatin1Char('0'));
    const int line = metrics.height();
    QPixmap picture(PictureSize(digit, line));
    picture.fill(Qt::white);
    QPainter painter(&picture);
    // The painter needs the font that was measured above, or the texts would not fit their boxes.
    painter.setFont(font);
    const QVector<Cell> cells = FormatCells(channels, digit, line);
    for (const Cell &cell : cells) {
        painter.setPen(cell.colour);
        painter.drawText(cell.box, Qt::AlignLeft | Qt::AlignTop, cell.text);
    }
    return picture;
}

void StateSaveFormatExplainDlg::on_bnOK_clicked()
{
    accept();
}
