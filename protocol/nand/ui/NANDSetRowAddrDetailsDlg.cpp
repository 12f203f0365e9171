/*
 * Edits the layout of a row address: which bit of which field sits on which line of which cycle.
 * The constructor copies the settings, bounds the cycle count, looks up the selected part and
 * makes sure there is a mapping, in that order, as each step uses the one before. A
 * cBitSettingsWidget does the editing on its own numbering of sources, so FillBitWidget translates
 * the stored map into it, and OK hands the widget's map and sources to StoreMapping before the row
 * bytes are copied to the caller.
 */
#include "protocol/nand/ui/NANDSetRowAddrDetailsDlg.h"

#include "protocol/nand/core/NandRowAddressModel.h"
#include "protocol/nand/ui/cBitSettingsWidget.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstring>
#include <vector>

using namespace NANDLayout;
using namespace NandRowAddressing;

NANDSetRowAddrDetailsDlg::NANDSetRowAddrDetailsDlg(cNANDParam *param, QWidget *parent)
    : QDialog(parent), m_param(param), m_edit(param ? *param : cNANDParam())
{
    setObjectName(QStringLiteral("NANDSetRowAddrDetailsDlg"));
    setWindowTitle(tr("Dialog"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFont(QFont(QStringLiteral("Arial"), 10));

    auto *gridHolder = new QWidget(this);
    gridHolder->setObjectName(QStringLiteral("gridLayoutWidget_3"));
    m_gridLayout = new QGridLayout(gridHolder);
    m_gridLayout->setObjectName(QStringLiteral("gridLayout"));
    m_gridLayout->setContentsMargins(0, 0, 0, 0);
    auto *def = new QPushButton(QIcon(QStringLiteral(":/icon/res/RVO_BTN_DEFAULT.png")), tr("Default"), this);
    def->setObjectName(QStringLiteral("bnDefault"));
    auto *reset = new QPushButton(tr("Reset"), this);
    reset->setObjectName(QStringLiteral("m_bnRest"));
    auto *ok = new QPushButton(QIcon(QStringLiteral(":/icon/res/RVO_BTN_OK.png")), tr("OK"), this);
    ok->setObjectName(QStringLiteral("bnOK"));
    auto *cancel =
        new QPushButton(QIcon(QStringLiteral(":/icon/res/RVO_BTN_CANCEL.png")), tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("bnCancel"));
    // Keeps Enter from pressing one of these buttons while another control has the focus.
    for (QPushButton *b : {def, reset, ok, cancel})
        b->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(def);
    buttons->addWidget(reset);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(gridHolder, 1);
    layout->addLayout(buttons);

    // A cycle count from a damaged block or part would size the map, the
    // headers and the decoder's shifts beyond what they hold.
    m_edit.SetInt(kRowCyclesOffset, ClampCycles(m_edit.Int(kRowCyclesOffset)));
    // Without a path the list stays empty, no index fits it and m_part keeps its default state;
    // the default mapping is then built from that.
    const QString path = NandPartListPath(m_edit.VendorIndex());
    if (!path.isEmpty())
        ParseNandPartFile(m_partList, path);
    // The stored index may be negative or beyond the list just read, so it is checked before use.
    // The part is kept in m_part because Default needs it again later.
    const int partIndex = m_edit.PartIndex();
    if (partIndex >= 0 && partIndex < int(m_partList.parts.size()))
        m_part = m_partList.parts[size_t(partIndex)];
    if (MappingEmpty(m_edit))
        BuildDefaultMapping(m_edit, m_part);
    NewBitWidget();
    FillBitWidget();
    // Connects by object name: bnDefault, m_bnRest, bnOK and bnCancel must match the names inside
    // the slots.
    QMetaObject::connectSlotsByName(this);
}

NANDSetRowAddrDetailsDlg::~NANDSetRowAddrDetailsDlg() = default;

void NANDSetRowAddrDetailsDlg::NewBitWidget()
{
    // Deleting null does nothing on the first call; later the old widget leaves the grid as it is
    // destroyed. The new one has no sources and no place in the grid until FillBitWidget runs.
    delete m_widget;
    m_widget = new cBitSettingsWidget(this);
    m_widget->SetTitle(tr("Row Addressing"));
}

void NANDSetRowAddrDetailsDlg::FillBitWidget()
{
    for (const Source &s : SourcesOf(m_edit))
        m_widget->AddSource(s.name, s.prefix, s.bitCount);
    m_widget->SetColumnHeaders(QStringLiteral("I/O "), kLines, 0, true);
    const int cycles = ClampCycles(m_edit.Int(kRowCyclesOffset));
    m_widget->SetRowHeaders(cycles, 2, 0);
    m_widget->UpdateLayout();
    // Sources are added in field order, but a field without bits gives none:
    // the stored entries name fields, the widget's name sources.
    std::vector<int> sourceOfField(kRowFields, -1);
    const std::vector<Source> sources = SourcesOf(m_edit);
    for (int i = 0; i < int(sources.size()); ++i) {
        // A source with a negative field number stands for no stored field and takes no part in
        // the translation.
        if (sources[size_t(i)].field >= 0)
            sourceOfField[size_t(sources[size_t(i)].field)] = i;
    }
    std::vector<qint32> map(kRowBitMapEntries, -1);
    for (int i = 0; i < kRowBitMapEntries; ++i) {
        const qint32 entry = m_edit.Int(kRowBitMapOffset + 4 * i);
        // A negative entry is an unassigned bit, and a field number of kRowFields or more would
        // index past sourceOfField. Both leave -1 in the map.
        if (entry < 0 || SourceOf(entry) >= kRowFields)
            continue;
        // If only fields 0 and 2 have bits and give sources 0 and 1, an entry for field 2,
        // position 3 becomes source 1, position 3. An entry whose field gave no source is dropped.
        const int source = sourceOfField[size_t(SourceOf(entry))];
        if (source >= 0)
            map[size_t(i)] = Entry(source, PositionOf(entry));
    }
    // The map has room for kRowBitMapEntries, but only the cycles in use are handed over; the
    // clamped count keeps that product within it.
    m_widget->SetMapping(map.data(), cycles * kLines);
    m_gridLayout->addWidget(m_widget, 0, 0);
}

void NANDSetRowAddrDetailsDlg::on_bnOK_clicked()
{
    const int cycles = ClampCycles(m_edit.Int(kRowCyclesOffset));
    std::vector<qint32> map(size_t(cycles * kLines), -1);
    m_widget->GetMapping(map.data(), int(map.size()));
    // The widget's entries number its own sources, so the source list has to go along with the
    // map.
    StoreMapping(m_edit, map, m_widget->Model().Sources());
    if (m_param) {
        // Copies one unbroken byte range and stops before kRowAddrDetailsOffset; a row field
        // placed outside it would not reach the caller.
        for (int offset = kRowCyclesOffset; offset < kRowAddrDetailsOffset; ++offset)
            m_param->SetByte(offset, m_edit.Byte(offset));
    }
    accept();
}

void NANDSetRowAddrDetailsDlg::on_bnCancel_clicked()
{
    reject();
}

void NANDSetRowAddrDetailsDlg::on_bnDefault_clicked()
{
    BuildDefaultMapping(m_edit, m_part);
    for (int i = 0; i < kRowFields; ++i)
        m_edit.SetInt(kRowFieldBitsOffset + 4 * i, 0);
    // A fresh widget is needed because FillBitWidget adds sources; on the old one they would be
    // added a second time.
    NewBitWidget();
    FillBitWidget();
}

// Works on the widget alone: unlike Default it leaves m_edit as it is until OK.
void NANDSetRowAddrDetailsDlg::on_m_bnRest_clicked()
{
    m_widget->ResetMapping();
}
