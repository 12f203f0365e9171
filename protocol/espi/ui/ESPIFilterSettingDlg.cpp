#include "protocol/espi/ui/ESPIFilterSettingDlg.h"

#include "app/core/FormatHelpers.h"
#include "protocol/espi/core/ESPILayout.h"
#include "protocol/ui/HexFilterEdit.h"
#include "trigger/core/ValuePattern.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace ESPILayout;

namespace {
constexpr int kESPIAddressBits = 64;

const char *const kESPIFilterItemTexts[] = {"PUT_PC",
                                            "GET_PC",
                                            "PUT_NP",
                                            "GET_NP",
                                            "PUT_IOWR_SHORT",
                                            "PUT_IORD_SHORT",
                                            "PUT_MEMWR_SHORT",
                                            "PUT_MEMRD_SHORT",
                                            "PUT_VWIRE",
                                            "GET_VWIRE",
                                            "PUT_OOB",
                                            "GET_OOB",
                                            "PUT_FLASH",
                                            "GET_FLASH",
                                            "GET_STATUS",
                                            "SET_CONFIGURE",
                                            "GET_CONFIGURE",
                                            "OOB MSG",
                                            "Flash Read",
                                            "Flash Write",
                                            "Flash Erase",
                                            "Memory Read 32",
                                            "Memory Read 64",
                                            "Memory Write 32",
                                            "Memory Write 64",
                                            "Message",
                                            "Message + Data",
                                            "SC Without Data",
                                            "SC With Data(MC)",
                                            "SC With Data(FC)",
                                            "SC With Data(LC)",
                                            "SC With Data(OC)",
                                            "UC Without Data(LC)",
                                            "UC Without Data(OC)"};
static_assert(sizeof(kESPIFilterItemTexts) / sizeof(kESPIFilterItemTexts[0]) == kConditionItems,
              "a text for every condition item");

const char *const kESPICompareTexts[] = {"No Address Condition", "=", "!=", ">", "<", "In Range",
                                         "Not In Range"};

// The labels of the value area by comparison: the first edit's, the
// second's (null: that edit hidden).
struct ESPIValueLabels
{
    const char *first;
    const char *second;
};
const ESPIValueLabels kESPIValueLabels[] = {{nullptr, nullptr}, {"A =", nullptr}, {"A !=", nullptr},
                                            {"A >", nullptr},   {"A <", nullptr}, {"", "< A <"},
                                            {"A >", "or A <"}};

template <class W> W *ESPIDialogChild(const char *name, W *widget)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The address of an edit; false (the edit marked) when the value notation
// refuses the text. Don't-care digits read 0.
bool ReadESPIAddress(QLineEdit *edit, quint64 *value)
{
    ValuePattern pattern = ValuePattern::AllDontCare(kESPIAddressBits);
    const QByteArray text = edit->text().toLatin1();
    const bool ok = ParseValuePattern(pattern, text.constData());
    HexFilterEdit::SetMarked(edit, !ok);
    if (ok) {
        quint64 mask = 0;
        pattern.ToValueMask(value, &mask);
    }
    return ok;
}
} // namespace

QStringList ESPIFilterSettingDlg::ItemTexts()
{
    QStringList texts;
    for (const char *text : kESPIFilterItemTexts)
        texts << QString::fromLatin1(text);
    return texts;
}

QStringList ESPIFilterSettingDlg::CompareTexts()
{
    QStringList texts;
    for (const char *text : kESPICompareTexts)
        texts << QString::fromLatin1(text);
    return texts;
}

ESPIFilterSettingDlg::ESPIFilterSettingDlg(QWidget *parent)
    : QDialog(parent), m_cbCommand(ESPIDialogChild("cbCommand", new QComboBox(this))),
      m_cbAddressCond(ESPIDialogChild("cbAddressCond", new QComboBox(this))),
      m_wdAddrSetting(ESPIDialogChild("wdAddrSetting", new QWidget(this))),
      m_lbValueText(ESPIDialogChild("lbValueText", new QLabel(m_wdAddrSetting))),
      m_edValue(ESPIDialogChild("edValue", new QLineEdit(m_wdAddrSetting))),
      m_lbValueText2(ESPIDialogChild("lbValueText2", new QLabel(m_wdAddrSetting))),
      m_edValue2(ESPIDialogChild("edValue2", new QLineEdit(m_wdAddrSetting))),
      m_bnOK(ESPIDialogChild("bnOK", new QPushButton(tr("OK"), this))),
      m_bnCancel(ESPIDialogChild("bnCancel", new QPushButton(tr("Cancel"), this)))
{
    setObjectName(QStringLiteral("eSPIFilterSettingDlg"));
    setWindowTitle(tr("Dialog"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFont(QFont(QStringLiteral("Arial"), 10));
    m_cbCommand->addItems(ItemTexts());
    m_cbAddressCond->addItems(CompareTexts());

    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(tr("OP Code / Cycle Type (Command)"), this), 0, 0);
    grid->addWidget(m_cbCommand, 0, 1);
    grid->addWidget(new QLabel(tr("Address"), this), 1, 0);
    grid->addWidget(m_cbAddressCond, 1, 1);
    layout->addLayout(grid);
    auto *values = new QGridLayout(m_wdAddrSetting);
    values->addWidget(m_lbValueText, 0, 0);
    values->addWidget(m_edValue, 0, 1);
    values->addWidget(m_lbValueText2, 1, 0);
    values->addWidget(m_edValue2, 1, 1);
    layout->addWidget(m_wdAddrSetting);
    auto *line = ESPIDialogChild("line", new QFrame(this));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_bnOK);
    buttons->addWidget(m_bnCancel);
    layout->addLayout(buttons);

    connect(m_cbAddressCond, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ESPIFilterSettingDlg::on_cbAddressCond_currentIndexChanged);
    connect(m_cbCommand, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ESPIFilterSettingDlg::on_cbCommand_currentIndexChanged);
    connect(m_bnOK, &QPushButton::clicked, this, &ESPIFilterSettingDlg::on_bnOK_clicked);
    connect(m_bnCancel, &QPushButton::clicked, this, &ESPIFilterSettingDlg::on_bnCancel_clicked);
    m_bnOK->setDefault(true);
    SetCondition(Condition());
}

void ESPIFilterSettingDlg::SetCondition(const Condition &condition)
{
    m_condition = condition;
    m_cbCommand->setCurrentIndex(qBound(0, condition.item, kConditionItems - 1));
    m_cbAddressCond->setCurrentIndex(qBound(0, condition.compare, int(NotInRangeAddress)));
    m_edValue->setText(HexTextH(condition.first, kESPIAddressBits));
    m_edValue2->setText(HexTextH(condition.second, kESPIAddressBits));
    ShowValueArea();
}

void ESPIFilterSettingDlg::on_cbAddressCond_currentIndexChanged(int)
{
    ShowValueArea();
}

void ESPIFilterSettingDlg::on_cbCommand_currentIndexChanged(int)
{
    ShowValueArea();
}

void ESPIFilterSettingDlg::ShowValueArea()
{
    const int compare = qBound(0, m_cbAddressCond->currentIndex(), int(NotInRangeAddress));
    const ESPIValueLabels &labels = kESPIValueLabels[compare];
    m_wdAddrSetting->setEnabled(labels.first != nullptr);
    m_lbValueText->setText(labels.first ? QString::fromLatin1(labels.first) : QString());
    m_lbValueText2->setText(labels.second ? QString::fromLatin1(labels.second) : QString());
    m_edValue->setVisible(labels.first != nullptr);
    m_edValue2->setVisible(labels.second != nullptr);
}

void ESPIFilterSettingDlg::on_bnOK_clicked()
{
    Condition c;
    c.item = m_cbCommand->currentIndex();
    c.compare = m_cbAddressCond->currentIndex();
    c.first = m_condition.first;
    c.second = m_condition.second;
    const ESPIValueLabels &labels = kESPIValueLabels[qBound(0, c.compare, int(NotInRangeAddress))];
    // Only the shown edits are read; a hidden one keeps its address.
    bool ok = true;
    if (labels.first && !ReadESPIAddress(m_edValue, &c.first))
        ok = false;
    if (labels.second && !ReadESPIAddress(m_edValue2, &c.second))
        ok = false;
    if (!ok)
        return;
    m_condition = c;
    accept();
}

void ESPIFilterSettingDlg::on_bnCancel_clicked()
{
    reject();
}
