/*
 * Draws the sources and the mapping grid and turns mouse drags into changes of m_model, which
 * alone knows where each bit is placed. Each bit has one label, which ShowBits moves between its
 * home rectangle and a grid cell. Sources and headers are set first; UpdateLayout then computes
 * the rectangles that painting, hit tests and label placement share. A press starts a drag
 * carrying an entry or cell number, the drop passes it to the model, and the labels are placed
 * anew if the model reports a change.
 */
#include "protocol/nand/ui/cBitSettingsWidget.h"

#include "protocol/nand/ui/cBitCount.h"
#include "protocol/nand/ui/cGridLabel.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

#include <algorithm>

using namespace NandRowAddressing;

const char *const cBitSettingsWidget::kSourceMime = "FromBitSrcMakesure";
const char *const cBitSettingsWidget::kPlacedMime = "FromBitDestMakesure";

namespace {

const QColor kHeaderFill(180, 198, 231);
const QString kNameStyle = QStringLiteral("background:rgb(180, 198, 231)");
const QString kBitStyle = QStringLiteral("background:rgb(250, 250, 250)");
const QString kHoverStyle = QStringLiteral("background:rgb(195, 195, 195)");

QFont BitFont()
{
    return QFont(QStringLiteral("Arial"), 10);
}

// Decimal text as the drag carries it; false for anything else.
bool ReadDragNumber(const QByteArray &data, int *value)
{
    const QByteArray text = data.trimmed();
    // Ten digits are enough for the largest int, 2147483647. A ten-digit text above it, such as
    // 9999999999, passes here and is refused by toInt below.
    if (text.isEmpty() || text.size() > 10)
        return false;
    // Letting digits alone through also rules out a sign, so the value returned is never negative.
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok)
        return false;
    *value = v;
    return true;
}

} // namespace

const QStringList &cBitSettingsWidget::RowHeaderTexts(int set)
{
    static const QStringList sets[3] = {
        {QStringLiteral("First cycle"), QStringLiteral("Sencond cycle"), QStringLiteral("Third cycle"),
         QStringLiteral("Fourth cycle"), QStringLiteral("Fifth cycle"), QStringLiteral("Sixth cycle"),
         QStringLiteral("Seventh cycle"), QStringLiteral("Eighth cycle")},
        {QStringLiteral("1st cycle"), QStringLiteral("2nd cycle"), QStringLiteral("3rd cycle"),
         QStringLiteral("4th cycle"), QStringLiteral("5th cycle"), QStringLiteral("6th cycle"),
         QStringLiteral("7th cycle"), QStringLiteral("8th cycle")},
        {QStringLiteral("Row 1st cycle"), QStringLiteral("Row 2nd cycle"), QStringLiteral("Row 3rd cycle"),
         QStringLiteral("Row 4th cycle"), QStringLiteral("Row 5th cycle"), QStringLiteral("Row 6th cycle"),
         QStringLiteral("Row 7th cycle"), QStringLiteral("Row 8th cycle")},
    };
    // A set number outside 0-2 takes the nearest set: -1 gives the first, 7 the last.
    return sets[qBound(0, set, 2)];
}

cBitSettingsWidget::cBitSettingsWidget(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("cBitSettingsWidget"));
    setWindowTitle(tr("Form"));
    setFont(BitFont());
    m_txtSrc = new QLabel(this);
    m_txtSrc->setObjectName(QStringLiteral("m_txtSrc"));
    m_txtSrc->move(8, 8);
    m_txtSrc->resize(10, 4);
    m_txtMapping = new QLabel(tr("Mapping"), this);
    m_txtMapping->setObjectName(QStringLiteral("m_txtMapping"));
    m_txtMapping->adjustSize();
    m_addButton = new QPushButton(QIcon(QStringLiteral(":/icon/res/AddCross.png")), QString(), this);
    m_addButton->setObjectName(QStringLiteral("m_AddSrcBtn"));
    m_addButton->resize(24, 24);
    // Connected by hand, since this constructor does not call connectSlotsByName. Adding that call
    // as well would run the slot twice for each click.
    connect(m_addButton, &QPushButton::clicked, this, &cBitSettingsWidget::on_m_AddSrcBtn_clicked);
    setAcceptDrops(true);
}

cBitSettingsWidget::~cBitSettingsWidget() = default;

void cBitSettingsWidget::SetTitle(const QString &text)
{
    m_title = text;
    m_txtMapping->setText(text);
    m_txtMapping->adjustSize();
}

// Creates the widgets but does not place them: the new bit labels stay hidden and without a home
// rectangle until UpdateLayout runs. A refused source leaves the existing widgets alone.
int cBitSettingsWidget::AddSource(const QString &name, const QString &prefix, int bitCount)
{
    const int index = m_model.AddSource(name, prefix, bitCount);
    if (index >= 0)
        RebuildSourceWidgets();
    return index;
}

// Recreates the widgets of every source rather than patching the lists, because each bit label
// stores its source index and a deletion shifts the later ones. The three lists stay parallel to
// the model's sources, and other methods index them without a further check. Must therefore run
// after every change of the model's sources.
void cBitSettingsWidget::RebuildSourceWidgets()
{
    for (QLabel *l : m_nameLabels)
        delete l;
    for (auto &bits : m_sourceBits) {
        for (cGridLabel *b : bits)
            delete b;
    }
    for (QPushButton *b : m_deleteButtons)
        delete b;
    m_nameLabels.clear();
    m_sourceBits.clear();
    m_deleteButtons.clear();
    for (int s = 0; s < m_model.SourceCount(); ++s) {
        const Source &source = m_model.SourceAt(s);
        auto *name = new QLabel(source.name, this);
        name->setFont(BitFont());
        name->setStyleSheet(kNameStyle);
        name->show();
        m_nameLabels.push_back(name);
        std::vector<cGridLabel *> bits;
        for (int p = 0; p < source.bitCount; ++p) {
            const QString text = BitText(source, p);
            Measure(text);
            auto *bit = new cGridLabel(s, p, text, this);
            // The filter lets eventFilter see the mouse enter and leave this label.
            bit->installEventFilter(this);
            bits.push_back(bit);
        }
        m_sourceBits.push_back(bits);
        auto *del = new QPushButton(QIcon(QStringLiteral(":/icon/res/RVO_BTN_CANCEL.png")), QString(), this);
        del->setObjectName(QStringLiteral("deleteSource%1").arg(s));
        connect(del, &QPushButton::clicked, this, &cBitSettingsWidget::on_DelBtnClicked);
        del->show();
        m_deleteButtons.push_back(del);
    }
    m_addButton->setEnabled(m_model.SourceCount() < kMaxSources);
}

// One cell size serves source rows and grid alike, so it grows to the widest text measured so far.
// It does not shrink when that source or header goes away.
void cBitSettingsWidget::Measure(const QString &text)
{
    const QFontMetrics fm(BitFont());
    m_cellWidth = std::max(m_cellWidth, fm.horizontalAdvance(text));
    m_cellHeight = std::max(m_cellHeight, fm.height());
}

// Texts run from left to right. With first 0 and count 8, ascending gives 0 to 7; descending
// starts at 0 + 8 - 1 - 0 = 7 and ends at 0. The grid itself changes only at the next layout.
void cBitSettingsWidget::SetColumnHeaders(const QString &prefix, int count, int first, bool ascending)
{
    m_columnHeaders.clear();
    count = std::max(count, 0);
    for (int i = 0; i < count; ++i) {
        const int number = ascending ? first + i : first + count - 1 - i;
        m_columnHeaders << prefix + QString::number(number);
        Measure(m_columnHeaders.back());
    }
    m_columnHeaderHeight = count > 0 ? QFontMetrics(BitFont()).height() : 0;
}

void cBitSettingsWidget::SetRowHeaders(int count, int set, int first)
{
    const QStringList &texts = RowHeaderTexts(set);
    // first is cut before count, as the room left depends on it: first 6 and count 5 leave 8 - 6 =
    // 2 texts, the seventh and eighth. With first 8 nothing is left and the header column
    // vanishes.
    first = qBound(0, first, int(texts.size()));
    count = qBound(0, count, int(texts.size()) - first);
    m_rowHeaders = texts.mid(first, count);
    int widest = 0;
    const QFontMetrics fm(BitFont());
    for (const QString &t : m_rowHeaders)
        widest = std::max(widest, fm.horizontalAdvance(t));
    m_rowHeaderWidth = count > 0 ? widest + 4 : 0;
}

// The order is fixed: LayoutSources moves the mapping caption, LayoutGrid hangs the grid below
// that caption, and ShowBits needs the home rectangles of the first and the cells of the second.
void cBitSettingsWidget::UpdateLayout()
{
    LayoutSources();
    LayoutGrid();
    ShowBits();
}

void cBitSettingsWidget::LayoutSources()
{
    const QFontMetrics fm(BitFont());
    const int pitch = m_cellWidth + 4;
    const QPoint origin = m_txtSrc->pos();
    int y = origin.y();
    int right = origin.x();
    m_sourceFrames.clear();
    m_sourceSeparators.clear();
    for (int s = 0; s < m_model.SourceCount(); ++s) {
        QLabel *name = m_nameLabels[size_t(s)];
        const int textWidth = fm.horizontalAdvance(name->text());
        name->setGeometry(origin.x() + 2, y + 2, textWidth + 4, fm.height());
        int x = name->x() + textWidth + 8;
        const auto &bits = m_sourceBits[size_t(s)];
        for (cGridLabel *bit : bits) {
            // Only the home is recorded here; ShowBits decides whether the label sits there or in
            // the grid.
            bit->homeRect = QRect(x, name->y(), m_cellWidth, m_cellHeight);
            m_sourceSeparators.push_back(QRect(x - 2, name->y(), 1, m_cellHeight));
            x += pitch;
        }
        const QRect frame(origin.x(), y, x - origin.x(), m_cellHeight + 4 + 2);
        m_sourceFrames.push_back(frame);
        m_deleteButtons[size_t(s)]->setGeometry(frame.right() + 6, name->y(), m_cellHeight, m_cellHeight);
        right = std::max(right, frame.right() + 6 + m_cellHeight);
        // bottom() is the last pixel inside, hence the + 1. With y 8 and font and cell height 16,
        // the name ends at 25 and the next row starts at 25 + 1 + 16 + 2 = 44.
        y = name->geometry().bottom() + 1 + m_cellHeight + 2;
    }
    m_txtMapping->move(origin.x(), y + 4);
    // At least 300 pixels from the left edge, so short source rows do not pull the button in.
    m_addButton->move(std::max(right + 8, origin.x() + 300), origin.y());
}

void cBitSettingsWidget::LayoutGrid()
{
    const int pitchX = m_cellWidth + 4;
    const int pitchY = m_cellHeight + 4;
    const QPoint topLeft(m_txtMapping->x(), m_txtMapping->geometry().bottom() + 4);
    const int columns = int(m_columnHeaders.size());
    const int rows = int(m_rowHeaders.size());
    const int headerW = m_rowHeaderWidth > 0 ? m_rowHeaderWidth + 4 : 0;
    const int headerH = m_columnHeaderHeight > 0 ? m_columnHeaderHeight + 4 : 0;
    m_gridRect = QRect(topLeft, QSize(columns * pitchX + headerW, rows * pitchY + headerH));
    m_columnRects.clear();
    m_rowRects.clear();
    for (int c = 0; c < columns; ++c)
        m_columnRects.push_back(QRect(topLeft.x() + headerW + c * pitchX, topLeft.y(), pitchX, headerH));
    for (int r = 0; r < rows; ++r)
        m_rowRects.push_back(QRect(topLeft.x(), topLeft.y() + headerH + r * pitchY, headerW, pitchY));
    // The model gets its grid size together with the new rectangles. CellAt and CellRect index
    // these rectangles by the model's column count, so changing one without the other would send
    // them to wrong or missing elements.
    m_model.SetGrid(rows, columns);
    const int width = std::max(m_gridRect.right(), m_addButton->geometry().right()) + 12;
    const int height = m_gridRect.bottom() + 12;
    setMinimumSize(width, height);
    // The widget grows to fit but keeps a larger size it already has.
    resize(std::max(this->width(), width), std::max(this->height(), height));
    update();
}

// Cells count row by row: with 8 columns, cell 10 is column 2 of row 1. The inset of 2 pixels on
// each side undoes the 4 pixels the pitch adds, leaving exactly the label size. An invalid cell
// gives a null rectangle.
QRect cBitSettingsWidget::CellRect(int cell) const
{
    if (!m_model.ValidCell(cell) || m_model.Columns() <= 0)
        return QRect();
    const QRect &col = m_columnRects[size_t(cell % m_model.Columns())];
    const QRect &row = m_rowRects[size_t(cell / m_model.Columns())];
    return QRect(col.x() + 2, row.y() + 2, col.width() - 4, row.height() - 4);
}

cGridLabel *cBitSettingsWidget::BitLabel(qint32 entry) const
{
    if (!m_model.ValidEntry(entry))
        return nullptr;
    return m_sourceBits[size_t(SourceOf(entry))][size_t(PositionOf(entry))];
}

QRect cBitSettingsWidget::HomeRect(qint32 entry) const
{
    const cGridLabel *bit = BitLabel(entry);
    return bit ? bit->homeRect : QRect();
}

QPushButton *cBitSettingsWidget::DeleteButton(int source) const
{
    return source >= 0 && source < int(m_deleteButtons.size()) ? m_deleteButtons[size_t(source)] : nullptr;
}

// Brings the labels in line with the model after any change of mapping or layout. It also resets
// the style, which clears a hover colour left on a bit that has moved.
void cBitSettingsWidget::ShowBits()
{
    for (auto &bits : m_sourceBits) {
        for (cGridLabel *bit : bits) {
            const int cell = m_model.CellOf(Entry(bit->source, bit->position));
            bit->setGeometry(cell >= 0 ? CellRect(cell) : bit->homeRect);
            bit->setStyleSheet(kBitStyle);
            bit->show();
        }
    }
    update();
}

void cBitSettingsWidget::SetMapping(const qint32 *entries, int n)
{
    std::vector<qint32> map;
    // A null pointer or a count of zero or less hands the model an empty map.
    if (entries && n > 0)
        map.assign(entries, entries + n);
    m_model.SetMapping(map);
    ShowBits();
}

bool cBitSettingsWidget::GetMapping(qint32 *entries, int n) const
{
    std::vector<qint32> map;
    if (!entries || !m_model.GetMapping(map, n))
        return false;
    // The caller's array is written only once the model has delivered, so it keeps its content
    // when false is returned.
    std::copy(map.begin(), map.end(), entries);
    return true;
}

void cBitSettingsWidget::ResetMapping()
{
    m_model.ResetMapping();
    ShowBits();
}

void cBitSettingsWidget::DeleteSource(int index)
{
    // Index -1 passes this check too and goes to the model as it is.
    if (index < -1 || index >= m_model.SourceCount())
        return;
    m_model.DeleteSource(index);
    RebuildSourceWidgets();
    LayoutSources();
    LayoutGrid();
    // Has to come last: through ShowBits it places and shows the labels that RebuildSourceWidgets
    // created hidden.
    ResetMapping();
}

void cBitSettingsWidget::on_m_AddSrcBtn_clicked()
{
    auto *dialog = new cBitCount(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->SetNameCaption(tr("Name"));
    dialog->SetBitCountCaption(tr("Bit Count"));
    dialog->SetBitCount(8);
    dialog->SetName(QStringLiteral("New"));
    if (dialog->exec() != QDialog::Accepted)
        return;
    const QString name = dialog->GetName();
    if (name.isEmpty())
        return;
    if (AddSource(name, name.left(1), dialog->GetBitCount()) < 0)
        return;
    // The labels are all new after AddSource, so homes and grid are computed before ResetMapping
    // clears the placements and shows the bits.
    LayoutSources();
    LayoutGrid();
    ResetMapping();
}

void cBitSettingsWidget::on_DelBtnClicked()
{
    // One slot serves all delete buttons. The button's place in the list is its source index, as
    // both are built in the same order; without a known sender nothing is deleted.
    const auto it = std::find(m_deleteButtons.begin(), m_deleteButtons.end(), sender());
    if (it != m_deleteButtons.end())
        DeleteSource(int(it - m_deleteButtons.begin()));
}

// Tests the full pitch of each cell, including the border that CellRect leaves out, so
// neighbouring cells have no dead gap between them. Headers and everything outside the grid give
// -1.
int cBitSettingsWidget::CellAt(const QPoint &pos) const
{
    for (int cell = 0; cell < m_model.CellCount(); ++cell) {
        const int c = cell % m_model.Columns();
        const int r = cell / m_model.Columns();
        const QRect rect(m_columnRects[size_t(c)].x(), m_rowRects[size_t(r)].y(),
                         m_columnRects[size_t(c)].width(), m_rowRects[size_t(r)].height());
        if (rect.contains(pos))
            return cell;
    }
    return -1;
}

// Presses on bit labels arrive here too, since a QLabel with plain text passes them on to its
// parent. The grid is tried first: an empty cell becomes selected, a filled one starts a drag with
// its cell index. Otherwise the home rectangles are searched, not the label positions, because a
// placed label has left its home.
void cBitSettingsWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint pos = event->pos();
    const int cell = CellAt(pos);
    if (cell >= 0) {
        const qint32 entry = m_model.CellEntry(cell);
        if (entry < 0) {
            m_model.SelectCell(cell);
            update();
        } else {
            StartDrag(kPlacedMime, cell, BitLabel(entry)->text());
        }
        return;
    }
    for (const auto &bits : m_sourceBits) {
        for (const cGridLabel *bit : bits) {
            if (!bit->homeRect.contains(pos))
                continue;
            const qint32 entry = Entry(bit->source, bit->position);
            // The empty home slot of a placed bit has nothing to drag.
            if (m_model.CellOf(entry) < 0)
                StartDrag(kSourceMime, entry, bit->text());
            return;
        }
    }
}

void cBitSettingsWidget::StartDrag(const char *format, int value, const QString &text)
{
    auto *data = new QMimeData;
    data->setData(QString::fromLatin1(format), QByteArray::number(value));
    const int w = m_cellWidth + m_cellWidth / 2;
    // A cell size is -1 until something has been measured, hence the lower limit of 1.
    QPixmap image(std::max(w, 1), std::max(m_cellHeight, 1));
    image.fill(Qt::yellow);
    {
        QPainter p(&image);
        p.setPen(Qt::black);
        p.setFont(QFont(QStringLiteral("Arial"), 12));
        p.drawText(10, 16, text);
    }
    auto *drag = new QDrag(this);
    drag->setMimeData(data);
    drag->setPixmap(image);
    // Set just for the time ExecDrag runs, which returns when the drag has ended. OwnDrag compares
    // against it, so drops are taken only in between.
    m_ownDrag = data;
    ExecDrag(drag);
    m_ownDrag = nullptr;
    drag->deleteLater();
}

void cBitSettingsWidget::ExecDrag(QDrag *drag)
{
    drag->exec(Qt::MoveAction);
}

bool cBitSettingsWidget::OwnDrag(const QMimeData *data) const
{
    return data && data == m_ownDrag &&
           (data->hasFormat(QString::fromLatin1(kSourceMime)) ||
            data->hasFormat(QString::fromLatin1(kPlacedMime)));
}

void cBitSettingsWidget::dragEnterEvent(QDragEnterEvent *event) { dragMoveEvent(event); }

void cBitSettingsWidget::dragMoveEvent(QDragMoveEvent *event)
{
    if (!OwnDrag(event->mimeData())) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void cBitSettingsWidget::dropEvent(QDropEvent *event)
{
    const QMimeData *data = event->mimeData();
    if (!OwnDrag(data)) {
        event->ignore();
        return;
    }
    // May be -1 for a drop outside the grid; the model is asked all the same, as this is how a
    // placed bit can go home. The number carried is an entry in the first format and a cell index
    // in the second, so the two must not be mixed up.
    const int cell = CellAt(event->pos());
    int value = 0;
    bool changed = false;
    if (data->hasFormat(QString::fromLatin1(kSourceMime))) {
        if (ReadDragNumber(data->data(QString::fromLatin1(kSourceMime)), &value))
            changed = m_model.DropSourceBit(value, cell);
    } else if (ReadDragNumber(data->data(QString::fromLatin1(kPlacedMime)), &value)) {
        changed = m_model.DropPlacedBit(value, cell);
    }
    if (!changed) {
        event->ignore();
        return;
    }
    ShowBits();
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

// Only bits placed in the grid change colour under the mouse. The event is always passed on, so
// the label still handles it.
bool cBitSettingsWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
        auto *bit = qobject_cast<cGridLabel *>(watched);
        if (bit && m_model.CellOf(Entry(bit->source, bit->position)) >= 0)
            bit->setStyleSheet(event->type() == QEvent::Enter ? kHoverStyle : kBitStyle);
    }
    return QWidget::eventFilter(watched, event);
}

void cBitSettingsWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setFont(BitFont());
    QPen thick(Qt::black, 3, Qt::SolidLine, Qt::RoundCap);
    QPen thin(Qt::black, 1);
    p.setPen(thick);
    p.drawRect(m_gridRect);
    // Same sums as in LayoutGrid; both must change together, or the header lines would miss the
    // cells.
    const int headerW = m_rowHeaderWidth > 0 ? m_rowHeaderWidth + 4 : 0;
    const int headerH = m_columnHeaderHeight > 0 ? m_columnHeaderHeight + 4 : 0;
    if (headerH > 0) {
        for (int c = 0; c < int(m_columnRects.size()); ++c) {
            const QRect r = m_columnRects[size_t(c)].adjusted(1, 1, -1, -1);
            p.fillRect(r, kHeaderFill);
            p.setPen(Qt::black);
            // value() gives an empty text when headers were replaced by fewer ones and the layout
            // has not run yet.
            p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, m_columnHeaders.value(c));
        }
        p.setPen(thick);
        p.drawLine(m_gridRect.left(), m_gridRect.top() + headerH, m_gridRect.right(),
                   m_gridRect.top() + headerH);
    }
    if (headerW > 0) {
        for (int r = 0; r < int(m_rowRects.size()); ++r) {
            const QRect rect = m_rowRects[size_t(r)].adjusted(1, 1, -1, -1);
            p.fillRect(rect, kHeaderFill);
            p.setPen(Qt::black);
            p.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter, m_rowHeaders.value(r));
        }
        p.setPen(thick);
        p.drawLine(m_gridRect.left() + headerW, m_gridRect.top(), m_gridRect.left() + headerW,
                   m_gridRect.bottom());
    }
    p.setPen(thin);
    // Drawn after the header fills, which would otherwise cover them. Index 0 is skipped because
    // the frame already draws that edge.
    for (size_t c = 1; c < m_columnRects.size(); ++c)
        p.drawLine(m_columnRects[c].left(), m_gridRect.top(), m_columnRects[c].left(), m_gridRect.bottom());
    for (size_t r = 1; r < m_rowRects.size(); ++r)
        p.drawLine(m_gridRect.left(), m_rowRects[r].top(), m_gridRect.right(), m_rowRects[r].top());
    p.setPen(thick);
    for (const QRect &frame : m_sourceFrames)
        p.drawRect(frame);
    p.setPen(thin);
    for (const QRect &s : m_sourceSeparators)
        p.drawLine(s.topLeft(), s.bottomLeft());
    if (m_model.SelectedCell() >= 0) {
        p.setPen(QPen(Qt::yellow, 3, Qt::DotLine));
        p.drawRect(CellRect(m_model.SelectedCell()).adjusted(1, 1, -1, -1));
    }
}

void cBitSettingsWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        // A title set by the caller outranks the translated default.
        m_txtMapping->setText(m_title.isEmpty() ? tr("Mapping") : m_title);
        m_txtMapping->adjustSize();
    }
    QWidget::changeEvent(event);
}
