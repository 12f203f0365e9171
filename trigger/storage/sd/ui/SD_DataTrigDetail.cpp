/*
 * Shows and edits the settings that say which commands start the data trigger and what data
 * pattern it then waits for. A load unpacks the image and value block into a Detail, and
 * ShowDetail spreads that over the controls; a save gathers the controls with CurrentDetail and
 * packs them again. The chosen command has no control of its own: its entry and type index live in
 * m_command and m_commandType and change through an installed chooser callback. UpdateControls has
 * to follow a change made in code, since it sets what is enabled, visible and coloured from the
 * check boxes and the pattern size.
 */
#include "trigger/storage/sd/ui/SD_DataTrigDetail.h"

#include "app/kit/cEditValueChecker.h"
#include "protocol/storage/fieldtables/SDFrameFields.h"
#include "trigger/storage/sd/ui/SDTriggerPictures.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstring>

using namespace SDDataTrigDetailRecord;

namespace {
constexpr int kAddressBytes = 4;
// Sizes offered in bytes, with 16 matching the sixteen pattern edits. ShowDetail falls back to 8
// when a stored size is not one of these, so 8 has to stay in the list.
const int kPatternSizes[] = {1, 2, 4, 8, 16};
const char kDontCare[] = "XXh";

// One chooser is shared by all forms. As a function-local static it is built on first use, so
// SetCommandChooser may run before a form exists and regardless of the order in which other
// statics start up.
SD_DataTrigDetail::CommandChooser &Chooser()
{
    static SD_DataTrigDetail::CommandChooser chooser;
    return chooser;
}

// Builds one address line and fills the caller's array with its edits, lowest byte first. The row
// is a widget of its own so that UpdateControls can hide label and edits in one call; the parent
// owns it.
QWidget *AddressRow(QWidget *parent, const char *rowName, const char *labelName, const char *editName,
                    std::array<QLineEdit *, 4> &edits)
{
    auto *row = new QWidget(parent);
    row->setObjectName(QLatin1String(rowName));
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(40, 0, 0, 0);
    auto *label = new QLabel(SD_DataTrigDetail::tr("Data Address"), row);
    label->setObjectName(QLatin1String(labelName));
    line->addWidget(label);
    for (int i = 0; i < kAddressBytes; ++i) {
        auto *edit = new QLineEdit(QLatin1String(kDontCare), row);
        edit->setObjectName(i == 0 ? QLatin1String(editName) : QStringLiteral("%1_%2").arg(QLatin1String(editName)).arg(i + 1));
        edit->setAlignment(Qt::AlignCenter);
        line->addWidget(edit);
        edits[size_t(i)] = edit;
    }
    line->addStretch(1);
    return row;
}

// The address of a row: the first edit bits 0-7, the last bits 24-31; an
// edit that holds no pattern counts as don't care.
void ReadAddress(const std::array<QLineEdit *, 4> &edits, quint32 *value, quint32 *mask)
{
    *value = *mask = 0;
    // Edits holding the bytes 0x12, 0x34, 0 and 0 give 0x12 | 0x34 << 8, which is the value
    // 0x3412.
    for (int i = 0; i < kAddressBytes; ++i) {
        quint8 v = 0, m = 0;
        if (!PatternByteFromText(edits[size_t(i)]->text(), &v, &m))
            v = m = 0;
        *value |= quint32(v) << (8 * i);
        *mask |= quint32(m) << (8 * i);
    }
}

// Inverse of ReadAddress: the cast to quint8 keeps the low byte after the shift, so 0x3412 shows
// 0x12 in the first edit and 0x34 in the second.
void ShowAddress(const std::array<QLineEdit *, 4> &edits, quint32 value, quint32 mask)
{
    for (int i = 0; i < kAddressBytes; ++i)
        edits[size_t(i)]->setText(PatternByteText(quint8(value >> (8 * i)), quint8(mask >> (8 * i))));
}
} // namespace

SD_DataTrigDetail::SD_DataTrigDetail(QWidget *parent) : QWidget(parent)
{
    LoadSDTriggerPictures();
    setObjectName(QStringLiteral("SD_DataTrigDetail"));
    setWindowTitle(tr("Form"));
    resize(638, 511);
    auto *column = new QVBoxLayout(this);

    ckTrigRead = new QCheckBox(tr("Start Data Trigger after READ command (CMD17/18)"), this);
    ckTrigRead->setObjectName(QStringLiteral("ckTrigRead"));
    column->addWidget(ckTrigRead);
    wdRdData = AddressRow(this, "wdRdData", "label_12", "edRdDataAddr", m_readAddress);
    column->addWidget(wdRdData);
    ckTrigWrite = new QCheckBox(tr("Start Data Trigger after WRITE command (CMD24/25)"), this);
    ckTrigWrite->setObjectName(QStringLiteral("ckTrigWrite"));
    column->addWidget(ckTrigWrite);
    wdWrData = AddressRow(this, "wdWrData", "label_13", "edWrDataAddr", m_writeAddress);
    column->addWidget(wdWrData);

    auto *custom = new QHBoxLayout;
    ckTrigCustomer = new QCheckBox(tr("Start Data Trigger after"), this);
    ckTrigCustomer->setObjectName(QStringLiteral("ckTrigCustomer"));
    lbCustomCmd = new QLabel(tr("Any Command"), this);
    lbCustomCmd->setObjectName(QStringLiteral("lbCustomCmd"));
    lbCustomCmd->setFrameShape(QFrame::Box);
    bnCustomerCmd = new QToolButton(this);
    bnCustomerCmd->setObjectName(QStringLiteral("bnCustomerCmd"));
    bnCustomerCmd->setIcon(QIcon(QStringLiteral(":/icon/res/RVO_BN_ADV.png")));
    auto *as = new QLabel(tr("as"), this);
    as->setObjectName(QStringLiteral("label_14"));
    cbCustomerRWSel = new QComboBox(this);
    cbCustomerRWSel->setObjectName(QStringLiteral("cbCustomerRWSel"));
    cbCustomerRWSel->addItems({tr("Read"), tr("Write")});
    auto *command = new QLabel(tr("command"), this);
    command->setObjectName(QStringLiteral("label_15"));
    custom->addWidget(ckTrigCustomer);
    custom->addWidget(lbCustomCmd, 1);
    custom->addWidget(bnCustomerCmd);
    custom->addWidget(as);
    custom->addWidget(cbCustomerRWSel);
    custom->addWidget(command);
    column->addLayout(custom);

    lbSDDataPic = new QLabel(this);
    lbSDDataPic->setObjectName(QStringLiteral("lbSDDataPic"));
    lbSDDataPic->setAlignment(Qt::AlignCenter);
    lbSDDataPic->setMinimumHeight(100);
    lbSDDataPic->setPixmap(QPixmap(QStringLiteral(":/image/res/SDDataTrigPtn.png")));
    column->addWidget(lbSDDataPic);

    gbDataTrigger = new QGroupBox(tr("Data Trigger Pattern"), this);
    gbDataTrigger->setObjectName(QStringLiteral("gbDataTrigger"));
    auto *group = new QVBoxLayout(gbDataTrigger);
    raTrigMatch = new QRadioButton(tr("Trigger when pattern(s) match"), gbDataTrigger);
    raTrigMatch->setObjectName(QStringLiteral("raTrigMatch"));
    raTrigNotMatch = new QRadioButton(tr("Trigger when pattern(s) NOT match"), gbDataTrigger);
    raTrigNotMatch->setObjectName(QStringLiteral("raTrigNotMatch"));
    group->addWidget(raTrigMatch);
    group->addWidget(raTrigNotMatch);
    auto *sizeRow = new QHBoxLayout;
    auto *sizeLabel = new QLabel(tr("Pattern Size"), gbDataTrigger);
    sizeLabel->setObjectName(QStringLiteral("label_11"));
    cbPatternSize = new QComboBox(gbDataTrigger);
    cbPatternSize->setObjectName(QStringLiteral("cbPatternSize"));
    // The size goes in as item data, so the other methods read currentData() and do not depend on
    // the item order.
    for (int size : kPatternSizes)
        cbPatternSize->addItem(size == 1 ? tr("1 byte") : tr("%1 bytes").arg(size), size);
    sizeRow->addWidget(sizeLabel);
    sizeRow->addWidget(cbPatternSize);
    sizeRow->addStretch(1);
    group->addLayout(sizeRow);
    auto *grid = new QGridLayout;
    m_checker = new cEditValueChecker(this);
    for (int row = 0; row < 4; ++row) {
        auto *label = new QLabel(tr("BYTE %1 - %2").arg(4 * row, 2, 10, QLatin1Char('0')).arg(4 * row + 3, 2, 10,
                                                                                              QLatin1Char('0')),
                                 gbDataTrigger);
        grid->addWidget(label, row, 0);
        for (int c = 0; c < 4; ++c) {
            // Edits are numbered along the rows, so row 2, column 1 is byte 9. Grid column 0 holds
            // the label, hence c + 1 below.
            const int i = 4 * row + c;
            auto *edit = new QLineEdit(QLatin1String(kDontCare), gbDataTrigger);
            edit->setObjectName(QStringLiteral("edPattern_%1").arg(i));
            edit->setAlignment(Qt::AlignCenter);
            grid->addWidget(edit, row, c + 1);
            m_pattern[size_t(i)] = edit;
            m_checker->AddPatternEdit(edit, 8);
        }
    }
    group->addLayout(grid);
    column->addWidget(gbDataTrigger);
    for (QLineEdit *edit : m_readAddress)
        m_checker->AddPatternEdit(edit, 8);
    for (QLineEdit *edit : m_writeAddress)
        m_checker->AddPatternEdit(edit, 8);

    // The command list starts at CMD 0 until one is chosen.
    lbCustomCmd->setText(CommandName(0));

    // clicked comes from the user, not from setChecked(), so ShowDetail has to call UpdateControls
    // itself. The size list is connected through currentIndexChanged, which also fires when code
    // changes the item.
    connect(ckTrigRead, &QCheckBox::clicked, this, &SD_DataTrigDetail::UpdateControls);
    connect(ckTrigWrite, &QCheckBox::clicked, this, &SD_DataTrigDetail::UpdateControls);
    connect(raTrigMatch, &QRadioButton::clicked, this, &SD_DataTrigDetail::UpdateControls);
    connect(raTrigNotMatch, &QRadioButton::clicked, this, &SD_DataTrigDetail::UpdateControls);
    connect(cbPatternSize, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &SD_DataTrigDetail::UpdateControls);
    connect(ckTrigCustomer, &QCheckBox::clicked, this, &SD_DataTrigDetail::on_ckTrigCustomer_clicked);
    connect(bnCustomerCmd, &QToolButton::clicked, this, &SD_DataTrigDetail::on_bnCustomerCmd_clicked);
    // Comes last: it writes to the edits and runs UpdateControls, which needs the checker, the
    // picture and both address rows to exist.
    on_DefaultSetting();
}

SD_DataTrigDetail::~SD_DataTrigDetail() = default;

void SD_DataTrigDetail::SetCommandChooser(CommandChooser chooser)
{
    Chooser() = std::move(chooser);
}

// Counts the table up to the entry without a name, then skips its first entry. With three names,
// index 0 gives the second and 1 the third, while -1 and 2 fall back to "Any Command".
QString SD_DataTrigDetail::CommandName(int typeIndex) const
{
    // The command dialog lists the commands without "Any Command".
    const SDFrameTableRef *list = m_emmc ? MmcCommandTables : SdCommandTables;
    int count = 0;
    while (list[count].name)
        ++count;
    if (typeIndex < 0 || typeIndex + 1 >= count)
        return tr("Any Command");
    return QString::fromLatin1(list[typeIndex + 1].name);
}

// m_emmc is not reset, so the command name still comes from the list that fits the last loaded
// image.
void SD_DataTrigDetail::on_DefaultSetting()
{
    m_command = Detail::AnyCommandEntry();
    m_commandType = -1;
    ShowDetail(DefaultDetail());
}

void SD_DataTrigDetail::ShowDetail(const Detail &d)
{
    ckTrigRead->setChecked(d.afterRead);
    ckTrigWrite->setChecked(d.afterWrite);
    ckTrigCustomer->setChecked(d.afterCustom);
    cbCustomerRWSel->setCurrentIndex(d.customIsWrite ? 1 : 0);
    (d.notMatch ? raTrigNotMatch : raTrigMatch)->setChecked(true);
    // findData gives -1 for a size that is not offered, and 8 is selected instead. The edits are
    // still filled by the stored size: with 3, three bytes show and the rest are don't care.
    const int item = cbPatternSize->findData(d.patternSize);
    cbPatternSize->setCurrentIndex(item >= 0 ? item : cbPatternSize->findData(8));
    for (int i = 0; i < kPatternMax; ++i) {
        m_pattern[size_t(i)]->setText(i < d.patternSize ? PatternByteText(d.value[size_t(i)], d.care[size_t(i)])
                                                        : QLatin1String(kDontCare));
    }
    ShowAddress(m_readAddress, d.readValue, d.readMask);
    ShowAddress(m_writeAddress, d.writeValue, d.writeMask);
    m_command = d.command;
    m_commandType = d.commandType;
    lbCustomCmd->setText(CommandName(m_commandType < 0 ? 0 : m_commandType));
    UpdateControls();
}

// Never fails on bad text, so a caller that must refuse it asks EditsValid first. Pattern bytes
// past the chosen size keep the defaults of a new Detail, and an address is read even while its
// row is hidden.
Detail SD_DataTrigDetail::CurrentDetail() const
{
    Detail d;
    d.afterRead = ckTrigRead->isChecked();
    d.afterWrite = ckTrigWrite->isChecked();
    d.afterCustom = ckTrigCustomer->isChecked();
    d.customIsWrite = cbCustomerRWSel->currentIndex() == 1;
    d.notMatch = raTrigNotMatch->isChecked();
    d.patternSize = cbPatternSize->currentData().toInt();
    for (int i = 0; i < d.patternSize && i < kPatternMax; ++i) {
        quint8 v = 0, m = 0;
        // A text that is no pattern stores don't care, as its red edit says.
        if (!PatternByteFromText(m_pattern[size_t(i)]->text(), &v, &m))
            v = m = 0;
        d.value[size_t(i)] = v;
        d.care[size_t(i)] = m;
    }
    ReadAddress(m_readAddress, &d.readValue, &d.readMask);
    ReadAddress(m_writeAddress, &d.writeValue, &d.writeMask);
    d.command = m_command;
    d.commandType = m_commandType;
    return d;
}

// Looks at the first bytes up to the pattern size, and at an address if its check box is ticked,
// so bad text left in a hidden row does not count.
bool SD_DataTrigDetail::EditsValid() const
{
    quint8 v = 0, m = 0;
    const int size = cbPatternSize->currentData().toInt();
    for (int i = 0; i < size && i < kPatternMax; ++i) {
        if (!PatternByteFromText(m_pattern[size_t(i)]->text(), &v, &m))
            return false;
    }
    for (int i = 0; i < kAddressBytes; ++i) {
        if ((ckTrigRead->isChecked() && !PatternByteFromText(m_readAddress[size_t(i)]->text(), &v, &m)) ||
            (ckTrigWrite->isChecked() && !PatternByteFromText(m_writeAddress[size_t(i)]->text(), &v, &m)))
            return false;
    }
    return true;
}

void SD_DataTrigDetail::ExchangeSettings(quint8 *image, quint8 *values, bool save)
{
    if (!image || !values)
        return;
    if (save) {
        Values block = Values::Read(values);
        Save(CurrentDetail(), image, &block);
        block.Write(values);
        return;
    }
    // Has to be set before ShowDetail, because CommandName picks the eMMC or SD list by it.
    m_emmc = ImageIsEmmc(image);
    ShowDetail(Load(image, Values::Read(values)));
}

void SD_DataTrigDetail::UpdateControls()
{
    const bool any = ckTrigRead->isChecked() || ckTrigWrite->isChecked() || ckTrigCustomer->isChecked();
    gbDataTrigger->setEnabled(any);
    const int size = cbPatternSize->currentData().toInt();
    for (int i = 0; i < kPatternMax; ++i)
        m_pattern[size_t(i)]->setEnabled(any && i < size);
    m_checker->RecheckAll();
    lbSDDataPic->setStyleSheet(raTrigNotMatch->isChecked() ? QStringLiteral("background-color: red;")
                                                           : QStringLiteral("background-color: green;"));
    wdRdData->setVisible(ckTrigRead->isChecked());
    wdWrData->setVisible(ckTrigWrite->isChecked());
}

// Ticking the box opens the chooser at once. If nothing is chosen, the box stays ticked and the
// former command remains.
void SD_DataTrigDetail::on_ckTrigCustomer_clicked()
{
    if (ckTrigCustomer->isChecked())
        on_bnCustomerCmd_clicked();
    UpdateControls();
}

void SD_DataTrigDetail::on_bnCustomerCmd_clicked()
{
    if (!Chooser())
        return;
    // The chooser edits copies, so a cancelled choice leaves the command and its index untouched.
    std::array<quint8, kEntrySize> entry = m_command;
    int index = m_commandType;
    if (!Chooser()(entry.data(), &index, m_emmc, this))
        return;
    m_command = entry;
    m_commandType = index;
    lbCustomCmd->setText(CommandName(m_commandType));
}
