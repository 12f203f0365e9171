/*
 * Builds and runs the editor of one SPI event. LoadFromObject and StoreToObject carry the fields
 * between the controls and the object's event, with each word's text turned into a value and a
 * care mask. The word width comes from the dialog through onSetDataWidth or, while none has been
 * set, from the first event loaded. Resets, loads and changes of width or offset end in
 * UpdateDataEnables, which sets the enables, rechecks the texts and then paints the words that do
 * not fit.
 */
#include "trigger/protocol/spi/ui/SPI_TrigObjWidget.h"

#include "app/kit/SetTextColor.h"
#include "app/kit/cEditValueChecker.h"
#include "trigger/protocol/core/TriggerPatternText.h"
#include "trigger/protocol/spi/core/SPITriggerRecord.h"
#include "trigger/protocol/spi/ui/SPI_TrigObj.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr int kFirstWidth = 8;

// The text of a word wholly don't care at a width ("XXh" at 8 bits, "XXXh"
// at 12).
QString SpiDontCareText(int width)
{
    return QString::fromLatin1(FormatBitPattern(BitPattern::Make(width), 16));
}

// Whether a text is only don't-care digits ("XXh", "xxxxb").
bool SpiAllDontCare(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^[Xx]+[HhBb]$"));
    return form.match(text.trimmed()).hasMatch();
}
} // namespace

SPI_TrigObjWidget::SPI_TrigObjWidget(SPI_TrigObj *object, QWidget *parent) : QWidget(parent), m_object(object)
{
    setObjectName(QStringLiteral("Form"));
    setWindowTitle(tr("Form"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_checker = new cEditValueChecker(this);
    QVBoxLayout *column = new QVBoxLayout(this);

    cbDataDir = new QComboBox(this);
    cbDataDir->setObjectName(QStringLiteral("cbDataDir"));
    cbDataDir->setMaxCount(5);
    // The item's index is the direction code that StoreToObject writes and LoadFromObject selects,
    // so the order of the items is part of the stored format.
    cbDataDir->addItems({tr("Data In - MOSI"), tr("Data Out - MISO (Ref. Output Delay)"), tr("Dual Data"),
                         tr("Dual Data (Ref. Output Delay)")});
    column->addWidget(cbDataDir);

    gbData = new QGroupBox(tr("Data"), this);
    gbData->setObjectName(QStringLiteral("gbData"));
    QGridLayout *data = new QGridLayout(gbData);
    raAnyOfs = new QRadioButton(tr("Any Offset"), gbData);
    raAnyOfs->setObjectName(QStringLiteral("raAnyOfs"));
    raFixOfs = new QRadioButton(tr("Fixed Offset"), gbData);
    raFixOfs->setObjectName(QStringLiteral("raFixOfs"));
    spOffset = new QSpinBox(gbData);
    spOffset->setObjectName(QStringLiteral("spOffset"));
    spOffset->setRange(0, SPITriggerEvent::MaxOffset(kFirstWidth));
    lbOffset = new QLabel(tr("Byte(s)"), gbData);
    lbOffset->setObjectName(QStringLiteral("lbOffset"));
    raAnyOfs->setChecked(true);
    data->addWidget(raAnyOfs, 0, 0, 1, 2);
    data->addWidget(raFixOfs, 0, 2);
    data->addWidget(spOffset, 0, 3);
    data->addWidget(lbOffset, 0, 4);
    for (int k = 0; k < 8; ++k) {
        label[k] = new QLabel(tr("Data %1").arg(k + 1), gbData);
        label[k]->setObjectName(QStringLiteral("label%1").arg(k + 1));
        edData_Value[k] = new QLineEdit(gbData);
        edData_Value[k]->setObjectName(QStringLiteral("edData_Value%1").arg(k + 1));
        // "Data 1" to "Data 4" on the left, "Data 5" to "Data 8" on the right.
        const int row = 1 + k % 4;
        const int col = k < 4 ? 0 : 3;
        data->addWidget(label[k], row, col);
        data->addWidget(edData_Value[k], row, col + 1, 1, 2);
    }
    column->addWidget(gbData);

    WatchEdits(kFirstWidth);
    // The clicked signal comes from the user's clicks and not from setChecked, so code that sets
    // these buttons has to call UpdateDataEnables itself.
    connect(raFixOfs, &QRadioButton::clicked, this, &SPI_TrigObjWidget::on_raFixOfs_clicked);
    connect(raAnyOfs, &QRadioButton::clicked, this, &SPI_TrigObjWidget::on_raAnyOfs_clicked);
    connect(spOffset, QOverload<int>::of(&QSpinBox::valueChanged), this, [this] { UpdateDataEnables(); });
    ResetFields();
}

int SPI_TrigObjWidget::Width() const
{
    // The raw width can be -1 (none set yet) or 0; both count as 8 bits here, which also keeps the
    // division in UpdateDataEnables away from zero.
    return m_width >= 1 && m_width <= SPITriggerRecord::kMaxWordSize ? m_width : kFirstWidth;
}

void SPI_TrigObjWidget::WatchEdits(int width)
{
    // Drops only the connections that end at this widget. Without this, each change of width would
    // add one more repaint for every text change.
    for (QLineEdit *edit : edData_Value)
        disconnect(edit, &QLineEdit::textChanged, this, nullptr);
    m_checker->RemoveAllEdits();
    for (QLineEdit *edit : edData_Value) {
        m_checker->AddPatternEdit(edit, width);
        connect(edit, &QLineEdit::textChanged, this, [this] { PaintWordsBeyondTheFrame(); });
    }
}

void SPI_TrigObjWidget::onSetDataWidth(quint32 width)
{
    // The limit is applied while the width is still unsigned; a huge value converted to int first
    // could turn negative and pass for a width not yet set.
    m_width = int(std::min<quint32>(width, SPITriggerRecord::kMaxWordSize));
    // A word left wholly don't care stays so at the new width: "XXh" read
    // at 12 bits would compare its four high bits with 0.
    for (QLineEdit *edit : edData_Value) {
        if (SpiAllDontCare(edit->text()))
            edit->setText(SpiDontCareText(Width()));
    }
    WatchEdits(Width());
    spOffset->setMaximum(SPITriggerEvent::MaxOffset(Width()));
    UpdateDataEnables();
}

void SPI_TrigObjWidget::UpdateDataEnables()
{
    const bool fixed = raFixOfs->isChecked();
    spOffset->setEnabled(fixed);
    lbOffset->setEnabled(fixed);
    // Words that fit whole in the pattern bits, eight at most: at 8 bits 128 / 8 = 16 is cut to 8,
    // at 20 bits 128 / 20 = 6, so Data 7 and Data 8 are disabled.
    const int room = std::min(8, SPITriggerEvent::kStreamBits / Width());
    for (int k = 0; k < 8; ++k) {
        label[k]->setEnabled(k < room);
        edData_Value[k]->setEnabled(k < room);
    }
    m_checker->RecheckAll();
    PaintWordsBeyondTheFrame();
}

void SPI_TrigObjWidget::PaintWordsBeyondTheFrame()
{
    // At any offset there is no fixed end to check, so the checker's own colours stay.
    if (!raFixOfs->isChecked())
        return;
    for (int k = 0; k < 8; ++k) {
        if (edData_Value[k]->isEnabled() && !SPITriggerEvent::WordFits(k, Width(), true, spOffset->value()))
            SetTextColor(edData_Value[k], cEditValueChecker::InvalidColor());
    }
}

void SPI_TrigObjWidget::on_raFixOfs_clicked()
{
    UpdateDataEnables();
}

void SPI_TrigObjWidget::on_raAnyOfs_clicked()
{
    UpdateDataEnables();
}

void SPI_TrigObjWidget::ResetFields()
{
    // The width is kept: the words become don't care at the present one, for instance "XXh" at 8
    // bits.
    cbDataDir->setCurrentIndex(0);
    raAnyOfs->setChecked(true);
    spOffset->setValue(0);
    for (QLineEdit *edit : edData_Value)
        edit->setText(SpiDontCareText(Width()));
    UpdateDataEnables();
}

void SPI_TrigObjWidget::StoreToObject()
{
    if (!m_object)
        return;
    SPITriggerEvent &e = m_object->event;
    const int d = cbDataDir->currentIndex();
    // A combo box without a selection has index -1, which is stored as direction 0.
    e.direction = quint8(d < 0 ? 0 : d);
    e.fixedOffset = !raAnyOfs->isChecked();
    // The disabled offset box may still hold an old number; at any offset 0 is stored instead.
    e.offset = e.fixedOffset ? quint16(spOffset->value()) : 0;
    const int width = Width();
    for (int k = 0; k < 8; ++k) {
        quint64 value = 0;
        quint64 care = 0;
        ReadTriggerPattern(edData_Value[k]->text(), width).ToValueMask(&value, &care);
        // The width is at most 32 bits, so value and mask fit the narrower fields.
        e.words[k] = quint32(value);
        e.care[k] = quint32(care);
    }
    e.wordSize = width;
}

void SPI_TrigObjWidget::LoadFromObject()
{
    if (!m_object)
        return;
    const SPITriggerEvent &e = m_object->event;
    // An unknown direction code is shown as the first item, and the next store then writes 0.
    cbDataDir->setCurrentIndex(e.direction <= SPITriggerEvent::DualDelayed ? e.direction : 0);
    // Both calls are needed: Qt does not let the checked button of an exclusive group be unchecked
    // directly, so going back to any offset works by checking the other button.
    raFixOfs->setChecked(e.fixedOffset);
    raAnyOfs->setChecked(!e.fixedOffset);
    // Only the first load may take the event's width; once the dialog has sent one, that width
    // stays in force for later loads.
    if (m_width < 0) {
        m_width = e.wordSize == 0 ? kFirstWidth : e.wordSize;
        WatchEdits(Width());
    }
    // The limit goes first, since the box would cut a larger offset to its old maximum.
    spOffset->setMaximum(SPITriggerEvent::MaxOffset(Width()));
    spOffset->setValue(e.offset);
    for (int k = 0; k < 8; ++k)
        edData_Value[k]->setText(
            QString::fromLatin1(FormatBitPattern(PatternOf(e.words[k], e.care[k], Width()), 16)));
    // Setting the offset may already have run this with the old texts, so it is run again once the
    // words are in place.
    UpdateDataEnables();
}
