/*
 * Shows a frame's field table as captions above edits, one frame byte per row, and converts
 * between the edits' text and value/care bit arrays. SetTable walks the table into leaves and
 * Rebuild creates one edit per leaf, so m_edits, m_captionOf and the leaves share one index.
 * LoadPattern and StorePattern then move a pattern in and out. Focus on an edit brings up its help
 * and menu, and FieldEdited tells the owner that the fields should be stored.
 */
#include "trigger/storage/sd/ui/SDFrameFieldArea.h"

#include "trigger/ui/cInputEdit.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cstring>

namespace {

QFont FieldFont()
{
    return QFont(QStringLiteral("Arial"), 9);
}

// Frames above 48 bits, and the command filter, scroll: the rows leave room
// for the vertical scroll bar.
bool Scrolls(const StorageFieldWalk &walk)
{
    return walk.topBit > 48 || walk.table == CommandFilterFields;
}

// Writes a field's bits with frame bit 0 in bit 7 of byte 0: position 10 lands in byte 1 under
// mask 0x20. Bits past the frame's bytes are dropped.
void PutBits(const BitPattern &bits, int position, quint8 *value, quint8 *care)
{
    for (int k = 0; k < bits.width; ++k) {
        const int p = position + k;
        if (p / 8 >= SDFrameFieldArea::kFrameBytes)
            return;
        const quint8 bit = quint8(0x80 >> (p % 8));
        // Both bits are cleared first, so an 'X' leaves value and care at 0 and no earlier pattern
        // shows through.
        value[p / 8] &= quint8(~bit);
        care[p / 8] &= quint8(~bit);
        if (bits.bits[k] == 'X')
            continue;
        care[p / 8] |= bit;
        if (bits.bits[k] == '1')
            value[p / 8] |= bit;
    }
}

// The reverse of PutBits: bits whose care bit is 0, or that lie past the frame, keep the character
// BitPattern::Make gave them.
BitPattern TakeBits(int position, int width, const quint8 *value, const quint8 *care)
{
    BitPattern bits = BitPattern::Make(width);
    for (int k = 0; k < width; ++k) {
        const int p = position + k;
        if (p / 8 >= SDFrameFieldArea::kFrameBytes)
            break;
        const quint8 bit = quint8(0x80 >> (p % 8));
        if (care[p / 8] & bit)
            bits.bits[k] = value[p / 8] & bit ? '1' : '0';
    }
    return bits;
}

} // namespace

SDFrameFieldArea::SDFrameFieldArea(QWidget *parent) : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_container = new QScrollArea(this);
    m_container->setObjectName(QStringLiteral("saContainer"));
    m_container->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_container->setWidgetResizable(true);
    m_contents = new QWidget;
    m_contents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    auto *column = new QVBoxLayout(m_contents);
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);
    for (QBoxLayout *&line : m_rows) {
        line = new QHBoxLayout;
        line->setSpacing(0);
        line->setContentsMargins(0, 0, 0, 0);
        line->addStretch(1);
        column->addLayout(line);
    }
    column->addStretch(1);
    m_container->setWidget(m_contents);
    m_detail = new QLabel(QStringLiteral("TextLabel"), this);
    m_detail->setObjectName(QStringLiteral("lbDetail"));
    m_detail->setFont(QFont(QStringLiteral("Arial"), 7));
    m_detail->setFrameShape(QFrame::Box);
    m_detail->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_detail->setWordWrap(true);
    m_detail->setTextInteractionFlags(Qt::NoTextInteraction);
    row->addWidget(m_container, 12);
    row->addWidget(m_detail, 10);
    m_menu = new QMenu(this);
    connect(m_menu, &QMenu::triggered, this, &SDFrameFieldArea::OnMenuChosen);
}

QColor SDFrameFieldArea::FieldColour(int index)
{
    static const QColor colours[9] = {{216, 180, 160}, {255, 174, 201}, {255, 127, 39},
                                      {255, 201, 14},  {181, 230, 29},  {153, 217, 234},
                                      {112, 146, 190}, {200, 191, 231}, {180, 180, 180}};
    // Other indexes wrap over the first eight colours: 9 gives entry 1 and -1 gives entry 7, so
    // wrapping never reaches entry 8.
    return index >= 0 && index < 9 ? colours[index] : colours[index & 7];
}

const StorageFieldLeaf *SDFrameFieldArea::Leaf(int i) const
{
    // The pointer goes into m_walk and is good only until the next SetTable.
    return i >= 0 && i < m_walk.leaves.size() ? &m_walk.leaves[i] : nullptr;
}

QLabel *SDFrameFieldArea::CaptionOf(int i) const
{
    if (i < 0 || i >= m_captionOf.size())
        return nullptr;
    const int c = m_captionOf[i];
    return c >= 0 && c < m_captions.size() ? m_captions[c] : nullptr;
}

bool SDFrameFieldArea::Stored(const StorageFieldLeaf &leaf) const
{
    // Without a positive m_storedBits the whole frame counts. A field must fit entirely: with a
    // limit of 48, 8 bits at position 40 are stored, but 8 bits at 44 are not.
    const int limit = m_storedBits > 0 ? m_storedBits : kFrameBytes * 8;
    return leaf.position + leaf.width <= limit;
}

void SDFrameFieldArea::HideMenu()
{
    if (m_menu->isVisible())
        m_menu->hide();
}

void SDFrameFieldArea::SetTable(const SDFrameFieldEntry *table, const QByteArray &entryName,
                                const QByteArray &helpName)
{
    // The walk and the edits keep pointers to the table's rows, so the table must outlive its use
    // here.
    m_walk = WalkFields(table);
    m_entryName = entryName;
    m_helpName = helpName;
    m_detail->setText(QStringLiteral("(Description)"));
    Rebuild();
}

void SDFrameFieldArea::Rebuild()
{
    // Closing the menu and dropping the focused index keeps a late menu choice from reaching a
    // deleted edit.
    HideMenu();
    m_menu->clear();
    m_focused = -1;
    // The widgets are deleted at once, so this must not run from a signal of one of the edits.
    // Deletion also takes them out of their layouts.
    qDeleteAll(m_edits);
    qDeleteAll(m_captions);
    m_edits.clear();
    m_captions.clear();
    m_captionOf.clear();
    m_captionSpan.clear();
    int coloured = 0;
    int lastCaptionRow = -1;
    for (int i = 0; i < m_walk.leaves.size(); ++i) {
        const StorageFieldLeaf &leaf = m_walk.leaves[i];
        const SDFrameFieldEntry &row = *leaf.row;
        const int byteRow = leaf.position / 8;
        // Fields past the frame's bytes have no line to sit in; they still get a hidden edit, so
        // the lists stay parallel to the leaves.
        const bool placed = byteRow < kFrameBytes;
        // A field without a caption widens the one before it in its row; at
        // the start of a row it gets a blank cell in that caption's colour.
        if (row.shortLabel || byteRow != lastCaptionRow || m_captions.isEmpty()) {
            auto *caption = new QLabel(row.shortLabel ? QString::fromLatin1(row.shortLabel) : QString(), m_contents);
            caption->setFont(FieldFont());
            caption->setAlignment(Qt::AlignCenter);
            caption->setFrameShape(QFrame::Box);
            // Fixed fields take no turn in the colour cycle: captions of a free, a fixed and a
            // free field get 0, kFixedColour and 1.
            int colour = FieldIsFixed(row) ? kFixedColour : coloured % 8;
            if (!row.shortLabel && !m_captions.isEmpty())
                colour = m_captions.back()->property("fieldColour").toInt();
            else if (!FieldIsFixed(row))
                ++coloured;
            // Kept on the widget so that a following blank cell can read the colour back.
            caption->setProperty("fieldColour", colour);
            caption->setStyleSheet(QStringLiteral("background-color: %1;").arg(FieldColour(colour).name()));
            caption->setEnabled(!FieldIsFixed(row));
            if (placed)
                m_rows[2 * byteRow]->insertWidget(m_rows[2 * byteRow]->count() - 1, caption);
            else
                caption->hide();
            m_captions.append(caption);
            m_captionSpan.append(0);
            lastCaptionRow = byteRow;
        }
        // The caption spans all fields below it: a captioned 6-bit field followed by a 2-bit one
        // without a caption gives 8. The first leaf always creates a caption, so back() is valid.
        m_captionSpan.back() += leaf.width;
        m_captionOf.append(m_captions.size() - 1);

        auto *edit = new cInputEdit(m_contents);
        edit->setObjectName(QStringLiteral("field%1").arg(i));
        edit->setFont(FieldFont());
        edit->setAlignment(Qt::AlignCenter);
        edit->SetFieldDesc(&row);
        // Takes the field's last bit and its width: 4 bits at position 8 give 11 and 4.
        edit->SetBitRange(leaf.position + leaf.width - 1, leaf.width);
        // Tested before the fixed case, so a fixed field outside the stored bits does not show its
        // fixed text.
        if (!Stored(leaf)) {
            edit->setText(QString::fromLatin1(FieldValueText(leaf, BitPattern::Make(leaf.width))));
            edit->setReadOnly(true);
            edit->setEnabled(false);
        } else if (FieldIsFixed(row)) {
            edit->setText(QString::fromLatin1(row.fixedText ? row.fixedText : ""));
            edit->setReadOnly(true);
            edit->setEnabled(false);
        } else {
            edit->setText(QString::fromLatin1(FieldPresetText(leaf, m_entryName.constData())));
        }
        connect(edit, &cInputEdit::sig_SetFocus, this, &SDFrameFieldArea::OnSetFocus);
        connect(edit, &cInputEdit::sig_KillFocus, this, &SDFrameFieldArea::OnKillFocus);
        const int index = i;
        // Connected after the first text is set, while the edit is not yet in m_edits; the
        // CheckField call below covers that first text.
        connect(edit, &QLineEdit::textChanged, this, [this, index] { CheckField(index); });
        if (placed)
            m_rows[2 * byteRow + 1]->insertWidget(m_rows[2 * byteRow + 1]->count() - 1, edit);
        else
            edit->hide();
        m_edits.append(edit);
        CheckField(i);
    }
    PlaceWidths();
    update();
}

void SDFrameFieldArea::PlaceWidths()
{
    int usable = m_container->width() - 2 * m_container->frameWidth();
    if (Scrolls(m_walk))
        usable -= m_container->verticalScrollBar()->sizeHint().width();
    // One whole-pixel width per bit keeps a caption exactly as wide as the edits under it. With
    // 338 usable pixels a bit gets 42 and a 6-bit field 252; the minimum of 4 covers an area that
    // is still tiny.
    m_bitWidth = qMax(4, usable / 8);
    for (int i = 0; i < m_edits.size(); ++i)
        m_edits[i]->setFixedWidth(m_bitWidth * m_walk.leaves[i].width);
    for (int c = 0; c < m_captions.size(); ++c)
        m_captions[c]->setFixedWidth(m_bitWidth * m_captionSpan[c]);
}

void SDFrameFieldArea::CheckField(int i)
{
    cInputEdit *edit = Field(i);
    const StorageFieldLeaf *leaf = Leaf(i);
    if (!edit || !leaf)
        return;
    BitPattern bits;
    QString error;
    // A disabled edit always passes, since its text is not the user's; otherwise the parsed bits
    // are discarded and only the verdict and error text are used.
    const bool ok = !edit->isEnabled() ||
                    ReadFieldValue(*leaf->row, leaf->width, edit->text().toLatin1(), &bits, &error);
    edit->setStyleSheet(ok ? QString() : QStringLiteral("QLineEdit { color: rgb(255, 0, 0); }"));
    edit->setToolTip(ok ? QString() : error);
}

void SDFrameFieldArea::LoadPattern(const quint8 *value, const quint8 *care)
{
    for (int i = 0; i < m_edits.size(); ++i) {
        const StorageFieldLeaf &leaf = m_walk.leaves[i];
        // Fields that are not matched or not stored keep the text Rebuild gave them.
        if ((leaf.row->flags & NotMatched) || !Stored(leaf))
            continue;
        const BitPattern bits = TakeBits(leaf.position, leaf.width, value, care);
        m_edits[i]->setText(QString::fromLatin1(FieldValueText(leaf, bits)));
    }
}

// Changes the caller's arrays in place and leaves the bits of skipped fields alone, so stale bits
// there survive unless the caller clears them first. The result is the number of pattern bytes up
// to the last one with a care bit.
int SDFrameFieldArea::StorePattern(quint8 *value, quint8 *care)
{
    for (int i = 0; i < m_edits.size(); ++i) {
        const StorageFieldLeaf &leaf = m_walk.leaves[i];
        const SDFrameFieldEntry &row = *leaf.row;
        if ((row.flags & NotMatched) || !Stored(leaf))
            continue;
        // A fixed field is read from its table text, because LoadPattern may have put something
        // else in its edit.
        const QByteArray text =
            FieldIsFixed(row) && row.fixedText ? QByteArray(row.fixedText) : m_edits[i]->text().toLatin1();
        BitPattern bits;
        // Text that cannot be read is stored as a fresh pattern of the field's width; CheckField
        // marks the edit red.
        if (!ReadFieldValue(row, leaf.width, text, &bits, nullptr))
            bits = BitPattern::Make(leaf.width);
        CheckField(i);
        PutBits(bits, leaf.position, value, care);
    }
    // A fixed top-level row always carries its value, whatever its edits show.
    int position = 0;
    // Runs after the leaves so that its bits win, which matters where a fixed row was split into
    // several leaves. The walk ends at a row without a label, or after 256 rows.
    for (int r = 0; m_walk.table && m_walk.table[r].label && r < 256; ++r) {
        const SDFrameFieldEntry &row = m_walk.table[r];
        const StorageFieldLeaf top{&row, position, row.width, r, position};
        BitPattern bits;
        if (FieldIsFixed(row) && !(row.flags & NotMatched) && row.fixedText && Stored(top) &&
            ReadFieldValue(row, row.width, row.fixedText, &bits, nullptr))
            PutBits(bits, position, value, care);
        // Skipped rows advance the position too, or every later row would be written at the wrong
        // bits.
        position += row.width;
    }
    // Care bits in bytes 0 and 5 alone give 6; no care bit at all gives 0.
    for (int b = kFrameBytes; b > 0; --b) {
        if (care[b - 1])
            return b;
    }
    return 0;
}

void SDFrameFieldArea::ShowFieldHelp(int i)
{
    const StorageFieldLeaf *leaf = Leaf(i);
    if (!leaf)
        return;
    m_detail->setText(QString::fromLatin1(
        FieldHelpText(*leaf->row, m_helpName.isEmpty() ? nullptr : m_helpName.constData())));
    m_menu->clear();
    // Fields outside the stored bits get their help text but no menu, as a choice there could not
    // be kept.
    const QList<QByteArray> texts = Stored(*leaf) ? FieldMenuTexts(*leaf) : QList<QByteArray>();
    if (texts.isEmpty()) {
        HideMenu();
        return;
    }
    for (const QByteArray &text : texts)
        m_menu->addAction(QString::fromLatin1(text));
    cInputEdit *edit = m_edits[i];
    // popup() returns at once; the choice arrives later in OnMenuChosen, which finds the field
    // through m_focused.
    m_menu->popup(edit->mapToGlobal(QPoint(0, edit->height())));
}

void SDFrameFieldArea::OnSetFocus()
{
    // The cast pointer is only compared with the list; a sender that is not in it gives -1 and is
    // ignored.
    const int i = m_edits.indexOf(static_cast<cInputEdit *>(sender()));
    if (i < 0)
        return;
    m_focused = i;
    ShowFieldHelp(i);
}

void SDFrameFieldArea::OnKillFocus()
{
    // m_focused stays set, so a menu choice made after the edit has lost focus still finds its
    // field.
    emit FieldEdited();
}

void SDFrameFieldArea::OnMenuChosen(QAction *action)
{
    // After a Rebuild the index is -1, Leaf returns null and the choice is dropped.
    const StorageFieldLeaf *leaf = Leaf(m_focused);
    if (!leaf || !action)
        return;
    m_edits[m_focused]->setText(QString::fromLatin1(FieldMenuChoiceText(*leaf, action->text().toLatin1())));
    // Setting the text in code only triggers the check of the field, so the owner has to be told
    // separately to store it.
    emit FieldEdited();
}

void SDFrameFieldArea::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The widgets have fixed widths and would not follow the new size by themselves.
    PlaceWidths();
}

void SDFrameFieldArea::mousePressEvent(QMouseEvent *event)
{
    HideMenu();
    QWidget::mousePressEvent(event);
}
