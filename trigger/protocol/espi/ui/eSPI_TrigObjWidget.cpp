/*
 * Builds the editor of one packet event and keeps it and the event in step both ways.
 * RefreshFromObject shows the event: it fills the cycle boxes, rebuilds the rows if asked and sets
 * the texts; CollectToObject reads the cells back. A changed choice box writes the event first and
 * then rebuilds the rows from it, while the data side and offset go straight into the event.
 * m_busy marks a refresh, so the signals it causes do not write into the event. For each side,
 * m_pieces, m_cells and m_labels run parallel by index.
 */
#include "trigger/protocol/espi/ui/eSPI_TrigObjWidget.h"

#include "app/kit/cEditValueChecker.h"
#include "trigger/protocol/espi/ui/eSPI_TrigObj.h"
#include "trigger/ui/cInputEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QScrollArea>
#include <QSlider>
#include <QVBoxLayout>

using namespace ESPIPacketFields;

namespace {

// One font for the packet labels, the cells and the cycle-type boxes, so a row keeps one text
// size.
QFont ESPICellFont()
{
    return QFont(QStringLiteral("Arial"), 9);
}

} // namespace

// Creates the fixed controls and an empty row area per side; the packet rows come only with the
// first rebuild, since they depend on the chosen entries.
eSPI_TrigObjWidget::eSPI_TrigObjWidget(eSPI_TrigObj *object, QWidget *parent) : QWidget(parent), m_object(object)
{
    setObjectName(QStringLiteral("eSPI_TrigObjWidget"));
    auto *column = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    column->addLayout(grid);
    const auto label = [&](const char *name, const QString &text, int row) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        grid->addWidget(l, row, 0);
        return l;
    };
    label("lbOPCode", tr("Command"), 0);
    cbOpCodeType = new QComboBox(this);
    cbOpCodeType->setObjectName(QStringLiteral("cbOpCodeType"));
    grid->addWidget(cbOpCodeType, 0, 1);
    label("lbResponse", tr("Response"), 1);
    cbRespType = new QComboBox(this);
    cbRespType->setObjectName(QStringLiteral("cbRespType"));
    grid->addWidget(cbRespType, 1, 1);
    label("lbDataDir", tr("Data Dir"), 2);
    auto *dirRow = new QHBoxLayout;
    raDataCmd = new QRadioButton(tr("Command"), this);
    raDataCmd->setObjectName(QStringLiteral("raDataCmd"));
    raDataResp = new QRadioButton(tr("Response"), this);
    raDataResp->setObjectName(QStringLiteral("raDataResp"));
    dirRow->addWidget(raDataCmd);
    dirRow->addWidget(raDataResp);
    dirRow->addStretch(1);
    grid->addLayout(dirRow, 2, 1);
    label("lbDataOfs", tr("Data Offset"), 3);
    auto *ofsRow = new QHBoxLayout;
    ckDataAnyOfs = new QCheckBox(tr("Any Ofs"), this);
    ckDataAnyOfs->setObjectName(QStringLiteral("ckDataAnyOfs"));
    slDataOfs = new QSlider(Qt::Horizontal, this);
    slDataOfs->setObjectName(QStringLiteral("slDataOfs"));
    // Offsets 0 to 99 can be set here; RefreshFromObject limits a larger stored offset to this
    // maximum.
    slDataOfs->setRange(0, 99);
    lbDataOfsValue = new QLabel(QStringLiteral("256+"), this);
    lbDataOfsValue->setObjectName(QStringLiteral("lbDataOfsValue"));
    lbDataOfsValue->setMinimumWidth(30);
    ofsRow->addWidget(ckDataAnyOfs);
    ofsRow->addWidget(slDataOfs, 1);
    ofsRow->addWidget(lbDataOfsValue);
    grid->addLayout(ofsRow, 3, 1);
    grid->setColumnStretch(0, 7);
    grid->setColumnStretch(1, 22);

    auto *panels = new QHBoxLayout;
    column->addLayout(panels, 1);
    const char *titleNames[2] = {"label_6", "label_7"};
    const char *areaNames[2] = {"saCmdData", "saRespData"};
    const char *containNames[2] = {"saCmdDataContain", "saRespDataContain"};
    const char *rowNames[2] = {"vlCmdPtn", "vlRespPtn"};
    const char *cycleNames[2] = {"cbCmdCycType", "cbRespCycType"};
    QScrollArea *areas[2];
    for (int side = 0; side < 2; ++side) {
        if (side == 1) {
            auto *line = new QFrame(this);
            line->setFrameShape(QFrame::VLine);
            line->setFrameShadow(QFrame::Sunken);
            panels->addWidget(line);
        }
        auto *panel = new QVBoxLayout;
        auto *title = new QLabel(side ? tr("Response") : tr("Command"), this);
        title->setObjectName(QLatin1String(titleNames[side]));
        title->setAlignment(Qt::AlignCenter);
        panel->addWidget(title);
        areas[side] = new QScrollArea(this);
        areas[side]->setObjectName(QLatin1String(areaNames[side]));
        areas[side]->setWidgetResizable(true);
        m_containers[side] = new QWidget;
        m_containers[side]->setObjectName(QLatin1String(containNames[side]));
        m_rows[side] = new QVBoxLayout(m_containers[side]);
        m_rows[side]->setObjectName(QLatin1String(rowNames[side]));
        m_rows[side]->setSpacing(2);
        areas[side]->setWidget(m_containers[side]);
        panel->addWidget(areas[side], 1);
        panels->addLayout(panel, 1);
        // One cycle-type box per side serves all rebuilds: it starts hidden, and BuildRows puts it
        // into the row of byte 0 when the entry has a cycle type.
        m_cycle[side] = new QComboBox(m_containers[side]);
        m_cycle[side]->setObjectName(QLatin1String(cycleNames[side]));
        m_cycle[side]->setFont(ESPICellFont());
        m_cycle[side]->hide();
        m_checker[side] = new cEditValueChecker(this);
    }
    saCmdData = areas[0];
    saRespData = areas[1];

    // The lists are filled before the signals are connected: the first item added to an empty box
    // becomes current, and the slot would otherwise rebuild rows in the middle of the constructor.
    for (int k = 0; k < kCommands; ++k)
        cbOpCodeType->addItem(CommandText(k));
    for (int k = 0; k < kResponses; ++k)
        cbRespType->addItem(ResponseText(k));
    connect(cbOpCodeType, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &eSPI_TrigObjWidget::OnSelchangeOpCodetype);
    connect(cbRespType, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &eSPI_TrigObjWidget::OnSelchangeResponse);
    connect(m_cycle[0], QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &eSPI_TrigObjWidget::OnSelchangeCMDCyctype);
    connect(m_cycle[1], QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &eSPI_TrigObjWidget::OnSelchangeRESPCyctype);
    // clicked comes only from the user, not from setChecked, so these three slots need no m_busy
    // test; valueChanged of the slider also comes from setValue and does.
    connect(raDataCmd, &QRadioButton::clicked, this, &eSPI_TrigObjWidget::on_raDataCmd_clicked);
    connect(raDataResp, &QRadioButton::clicked, this, &eSPI_TrigObjWidget::on_raDataResp_clicked);
    connect(ckDataAnyOfs, &QCheckBox::clicked, this, &eSPI_TrigObjWidget::on_ckDataAnyOfs_clicked);
    connect(slDataOfs, &QSlider::valueChanged, this, &eSPI_TrigObjWidget::on_slDataOfs_valueChanged);
}

eSPI_TrigObjWidget::~eSPI_TrigObjWidget()
{
    // Cells going away take nothing into the object.
    m_busy = true;
    // The rows go while the checkers and containers, which are children of this widget, still
    // exist.
    for (int side = 0; side < 2; ++side)
        ClearRows(side);
}

void eSPI_TrigObjWidget::ResetFields()
{
    m_object->event.Clear();
    RefreshFromObject(true);
}

// Empties one side down to its bare column layout. The checker, the container and the cycle-type
// box stay for the next build.
void eSPI_TrigObjWidget::ClearRows(int side)
{
    // The checker lets go of the cells before they are deleted, so it is not left with pointers to
    // dead edits.
    m_checker[side]->RemoveAllEdits();
    // The cycle-type box outlives the rows.
    m_cycle[side]->hide();
    m_cycle[side]->setParent(m_containers[side]);
    qDeleteAll(m_cells[side]);
    qDeleteAll(m_labels[side]);
    m_cells[side].clear();
    m_labels[side].clear();
    // takeAt hands over ownership, so the items are deleted here: two row layouts per byte and the
    // closing stretch.
    while (QLayoutItem *item = m_rows[side]->takeAt(0))
        delete item;
    // The row layouts went with the items that held them.
    m_rowLayouts[side].clear();
}

// Makes the label and cell rows of one side from the pieces of the chosen entry, without texts:
// RefreshFromObject fills the cells afterwards.
void eSPI_TrigObjWidget::BuildRows(int side)
{
    // Must come before m_pieces is replaced, because the old cells point into the old pieces.
    ClearRows(side);
    const ESPITriggerEvent &event = m_object->event;
    m_pieces[side] = Pieces(side, event);
    const bool cycleShown = HasCycleType(side, event);
    QHBoxLayout *labelRow = nullptr;
    QHBoxLayout *cellRow = nullptr;
    int byte = -1;
    // The cells keep the address of their piece, so the loop runs over the const vector, which
    // does not detach and move its elements.
    for (const Piece &piece : qAsConst(m_pieces[side])) {
        // A new byte number opens a new pair of rows, labels above cells; this relies on the
        // pieces of one byte standing next to each other.
        if (piece.byte != byte) {
            byte = piece.byte;
            labelRow = new QHBoxLayout;
            cellRow = new QHBoxLayout;
            labelRow->setSpacing(1);
            cellRow->setSpacing(1);
            m_rows[side]->addLayout(labelRow);
            m_rows[side]->addLayout(cellRow);
            m_rowLayouts[side] << labelRow << cellRow;
            if (byte == 0 && cycleShown) {
                // Stretch 8 gives the box the share of a full byte, on the same scale as the
                // cells, whose stretch is their width in bits.
                cellRow->addWidget(m_cycle[side], 8);
                m_cycle[side]->show();
            }
        }
        auto *label = new QLabel(piece.label, m_containers[side]);
        label->setAlignment(Qt::AlignCenter);
        label->setFrameShape(QFrame::Box);
        label->setFont(ESPICellFont());
        label->setStyleSheet(QStringLiteral("background-color: %1;").arg(LabelColour(piece.colour).name()));
        // The bit width is the stretch in both rows, so a label stays above its cell: two 4-bit
        // pieces take half the row each.
        labelRow->addWidget(label, piece.width);
        m_labels[side].append(label);

        auto *cell = new cInputEdit(m_containers[side]);
        cell->setAlignment(Qt::AlignCenter);
        cell->setFont(ESPICellFont());
        // The piece lives as long as the rows: both go on the next rebuild.
        cell->SetFieldDesc(&piece);
        // The first bit is counted from the start of the packet: byte 2, bit 4 gives 2 * 8 + 4 =
        // 20.
        cell->SetBitRange(piece.byte * 8 + piece.bitInByte, piece.width);
        // The cycle-type box stands in for this cell, yet the cell is still made, so that cell k
        // keeps matching piece k.
        if (piece.field.kind == CycleType)
            cell->hide();
        else
            cellRow->addWidget(cell, piece.width);
        // A first setting only; ApplyEnabling decides again from the whole event at the end of the
        // refresh.
        cell->setEnabled(piece.field.kind != Fixed);
        m_checker[side]->AddPatternEdit(cell, piece.width);
        connect(cell, &cInputEdit::sig_KillFocus, this, &eSPI_TrigObjWidget::on_EditKillFocus);
        m_cells[side].append(cell);
    }
    m_rows[side]->addStretch(1);
}

// Lists the cycle types that fit the chosen command and response and selects the event's own. Call
// it only with m_busy set: clear and addItems change the current index, and the slots would write
// index 0 over the event's cycle types.
void eSPI_TrigObjWidget::FillCycleBoxes()
{
    ESPITriggerEvent &event = m_object->event;
    // The command's list is refilled only for another command; the mark starts at -1, so the first
    // call fills it.
    if (event.command != m_lastListedCommand) {
        m_cycle[0]->clear();
        m_cycle[0]->addItems(CommandCycleTexts(event.command));
        m_lastListedCommand = event.command;
    }
    m_cycle[1]->clear();
    m_cycle[1]->addItems(ResponseCycleTexts(event.response));
    m_cycle[0]->setCurrentIndex(event.cmdCycle);
    m_cycle[1]->setCurrentIndex(event.respCycle);
    // Side 1 forces the command data and side 2 the response data; with other values the user's
    // choice stays. RefreshFromObject checks the radio button after this call, so it shows the
    // forced side.
    const int dataSide = CommandDataSide(event.command);
    if (dataSide == 1)
        event.direction = 0;
    else if (dataSide == 2)
        event.direction = 1;
}

// Shows the event in all controls. With rebuild the rows are made anew, which is needed whenever
// the command, the response or a cycle type has changed; without it only the values are set.
void eSPI_TrigObjWidget::RefreshFromObject(bool rebuild)
{
    m_busy = true;
    ESPITriggerEvent &event = m_object->event;
    cbOpCodeType->setCurrentIndex(event.command);
    cbRespType->setCurrentIndex(event.response);
    FillCycleBoxes();
    if (rebuild) {
        BuildRows(0);
        BuildRows(1);
    }
    (event.direction ? raDataResp : raDataCmd)->setChecked(true);
    ckDataAnyOfs->setChecked(event.anyOffset);
    // An offset of 150 is shown as 99; the event keeps 150 meanwhile, because the slider's slot
    // returns while m_busy is set.
    slDataOfs->setValue(int(qMin<quint32>(event.offset, quint32(slDataOfs->maximum()))));
    for (int side = 0; side < 2; ++side) {
        for (int k = 0; k < m_cells[side].size() && k < m_pieces[side].size(); ++k)
            m_cells[side][k]->setText(CellText(side, m_pieces[side][k], event));
    }
    // The steps below set no choice box or slider, so they can run with the guard already off.
    m_busy = false;
    ApplyEnabling();
    UpdateLabels();
    UpdateOffsetText();
}

// Reads the choices and the cell texts into the event. The data side and offset are not read here,
// since their slots store them at once.
void eSPI_TrigObjWidget::CollectToObject()
{
    if (m_busy)
        return;
    ESPITriggerEvent &event = m_object->event;
    // A box without a selection reports -1, which would become 255 as a byte; it counts as entry
    // 0.
    const quint8 command = quint8(qMax(0, cbOpCodeType->currentIndex()));
    const quint8 response = quint8(qMax(0, cbRespType->currentIndex()));
    const quint8 cmdCycle = quint8(qMax(0, m_cycle[0]->currentIndex()));
    const quint8 respCycle = quint8(qMax(0, m_cycle[1]->currentIndex()));
    // Patterns belong to the chosen entries, so a choice the event does not hold yet drops them.
    // The choice slots write the event themselves, so as a rule nothing differs here.
    if (command != event.command || response != event.response || cmdCycle != event.cmdCycle ||
        respCycle != event.respCycle) {
        event.ClearPatterns();
        event.command = command;
        event.response = response;
        event.cmdCycle = cmdCycle;
        event.respCycle = respCycle;
    }
    // The texts are passed in piece order, hidden cycle-type cells included, so text k belongs to
    // piece k.
    for (int side = 0; side < 2; ++side) {
        QStringList texts;
        for (cInputEdit *cell : m_cells[side])
            texts << cell->text();
        Collect(side, m_pieces[side], texts, event);
    }
    // Every collect enables the event, even if no text has changed.
    m_object->enabled = true;
}

// An index below 0 comes from a box without a selection and is ignored, here and in the other
// three choice slots.
void eSPI_TrigObjWidget::OnSelchangeOpCodetype(int index)
{
    if (m_busy || index < 0)
        return;
    ESPITriggerEvent &event = m_object->event;
    event.command = quint8(index);
    // The old index counted in the previous command's list, so the new one starts at its first
    // cycle type.
    event.cmdCycle = 0;
    event.ClearCommandSide();
    RefreshFromObject(true);
}

// Another cycle type can change the pieces of the command side, so the rows are rebuilt and not
// just refilled.
void eSPI_TrigObjWidget::OnSelchangeCMDCyctype(int index)
{
    if (m_busy || index < 0)
        return;
    ESPITriggerEvent &event = m_object->event;
    event.cmdCycle = quint8(index);
    event.ClearCommandSide();
    RefreshFromObject(true);
}

void eSPI_TrigObjWidget::OnSelchangeResponse(int index)
{
    if (m_busy || index < 0)
        return;
    ESPITriggerEvent &event = m_object->event;
    event.response = quint8(index);
    // As with the command, the cycle type returns to the first of the new response's list.
    event.respCycle = 0;
    RefreshFromObject(true);
}

void eSPI_TrigObjWidget::OnSelchangeRESPCyctype(int index)
{
    if (m_busy || index < 0)
        return;
    ESPITriggerEvent &event = m_object->event;
    event.respCycle = quint8(index);
    event.ClearResponseSide();
    RefreshFromObject(true);
}

// The data side affects which cells are open, so the enabling is worked out again; the rows stay.
void eSPI_TrigObjWidget::on_raDataCmd_clicked()
{
    m_object->event.direction = 0;
    ApplyEnabling();
}

void eSPI_TrigObjWidget::on_raDataResp_clicked()
{
    m_object->event.direction = 1;
    ApplyEnabling();
}

void eSPI_TrigObjWidget::on_ckDataAnyOfs_clicked()
{
    m_object->event.anyOffset = ckDataAnyOfs->isChecked();
    // Takes the slider's position along, so the event holds the offset that is on show.
    m_object->event.offset = quint32(slDataOfs->value());
    UpdateOffsetText();
    UpdateLabels();
}

// Labels are refreshed with the offset because their texts are derived from the event; the cells
// and their contents stay.
void eSPI_TrigObjWidget::on_slDataOfs_valueChanged(int value)
{
    if (m_busy)
        return;
    m_object->event.anyOffset = ckDataAnyOfs->isChecked();
    m_object->event.offset = quint32(value);
    UpdateOffsetText();
    UpdateLabels();
}

void eSPI_TrigObjWidget::on_EditKillFocus()
{
    CollectToObject();
}

// Sets the cells by CellEnabled, then lets the checker look at them again, as it must see the new
// enabled states.
void eSPI_TrigObjWidget::ApplyEnabling()
{
    const ESPITriggerEvent &event = m_object->event;
    for (int side = 0; side < 2; ++side) {
        for (int k = 0; k < m_cells[side].size() && k < m_pieces[side].size(); ++k)
            m_cells[side][k]->setEnabled(CellEnabled(side, m_pieces[side][k], event));
        m_checker[side]->RecheckAll();
    }
    // A command that locks the response closes the response choices, the data side and the offset;
    // the command box and its cycle box stay open, so the user can leave that command.
    const bool open = !ResponseLocked(event.command);
    for (QWidget *w : {static_cast<QWidget *>(cbRespType), static_cast<QWidget *>(m_cycle[1]),
                       static_cast<QWidget *>(raDataCmd), static_cast<QWidget *>(raDataResp),
                       static_cast<QWidget *>(ckDataAnyOfs), static_cast<QWidget *>(slDataOfs),
                       static_cast<QWidget *>(lbDataOfsValue)})
        w->setEnabled(open);
}

void eSPI_TrigObjWidget::UpdateLabels()
{
    for (int side = 0; side < 2; ++side) {
        // The pieces are worked out afresh for their labels but kept local: replacing m_pieces
        // would leave the cells with pointers to deleted pieces.
        const QVector<Piece> pieces = Pieces(side, m_object->event);
        for (int k = 0; k < m_labels[side].size() && k < pieces.size(); ++k)
            m_labels[side][k]->setText(pieces[k].label);
    }
}

// Slider value 12 reads "12+" with any offset checked and "12" without.
void eSPI_TrigObjWidget::UpdateOffsetText()
{
    const ESPITriggerEvent &event = m_object->event;
    lbDataOfsValue->setText(QString::number(slDataOfs->value()) + (event.anyOffset ? QStringLiteral("+") : QString()));
}
