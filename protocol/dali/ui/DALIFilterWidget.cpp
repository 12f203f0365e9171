/*
 * Edits a DALI filter made of address and data ranges, a check list of commands and hide flags by
 * type. The constructor copies the ranges and commands out of the filter under its lock; edits
 * then gather in m_conditions and the widgets until FilterApply writes them back in one locked
 * step. The enabled state is the exception, as some handlers set it at once through
 * SetFilterEnabled. Rows of m_listWidget and entries of m_conditions must keep the same order,
 * because deletion goes by row number.
 */
#include "protocol/dali/ui/DALIFilterWidget.h"

#include "protocol/dali/core/DALITexts.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMutexLocker>
#include <QPushButton>
#include <QRegularExpression>

#include <algorithm>

using namespace DALILayout;

namespace {
template <class W> W *Placed(const char *name, W *widget, int x, int y, int w, int h)
{
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(x, y, w, h);
    return widget;
}

QString StoredBound(quint8 value)
{
    // 255 is shown as XX; other values get two small hex digits, so 10 reads "0a".
    return value == 255 ? QStringLiteral("XX") : QString::asprintf("%02x", value);
}

QString Upper2(int value)
{
    return QString::asprintf("%02X", value & 0xFF);
}

// "%1 <what> %2" with "lo<=" and "<=hi" for the filled fields; empty when
// both are empty.
QString RangePart(const char *what, bool hasLow, int low, bool hasHigh, int high)
{
    if (!hasLow && !hasHigh)
        return QString();
    // Bounds 0x10 and 0x20 read "10<= Address <=20"; a missing bound leaves its side empty.
    return QStringLiteral("%1 %2 %3")
        .arg(hasLow ? Upper2(low) + QStringLiteral("<=") : QString())
        .arg(QString::fromLatin1(what))
        .arg(hasHigh ? QStringLiteral("<=") + Upper2(high) : QString());
}
} // namespace

DALIFilterWidget::DALIFilterWidget(cDALIFilter *filter, QWidget *parent)
    : cCommonFilterDlg(parent), m_filter(filter)
{
    setFont(QFont(QStringLiteral("Arial"), 10));
    resize(467, 726);
    m_fields[0] = Placed("lineEdit", new QLineEdit(this), 20, 20, 61, 31);
    Placed("label", new QLabel(tr("<= Address byte (Hex) <="), this), 100, 20, 161, 31);
    m_fields[1] = Placed("lineEdit_2", new QLineEdit(this), 270, 20, 61, 31);
    m_fields[2] = Placed("lineEdit_3", new QLineEdit(this), 20, 70, 61, 31);
    Placed("label_2", new QLabel(tr("<= Data byte (Hex) <="), this), 100, 70, 141, 31);
    m_fields[3] = Placed("lineEdit_4", new QLineEdit(this), 270, 70, 61, 31);
    auto *add = Placed("pbAdd", new QPushButton(tr("Add"), this), 130, 110, 71, 23);
    m_listWidget = Placed("listWidget", new QListWidget(this), 10, 150, 351, 111);
    auto *remove = Placed("pbDelete", new QPushButton(tr("Delete"), this), 370, 160, 75, 23);
    Placed("label_3", new QLabel(tr("CMD"), this), 20, 290, 47, 12);
    m_listWidget_2 = Placed("listWidget_2", new QListWidget(this), 10, 320, 351, 201);
    m_listWidget_2->setStyleSheet(QStringLiteral("background-color: rgb(201, 229, 229);"));
    auto *all = Placed("pbSelAll", new QPushButton(tr("Select all"), this), 370, 330, 75, 23);
    auto *none = Placed("pbClrAll", new QPushButton(tr("Clear all"), this), 370, 360, 75, 23);
    Placed("label_4", new QLabel(tr("Type"), this), 20, 540, 51, 21);
    m_typeBoxes[0] = Placed("cbSA", new QCheckBox(tr("Short Address"), this), 30, 580, 121, 16);
    m_typeBoxes[1] = Placed("cbGA", new QCheckBox(tr("Group Address"), this), 30, 610, 121, 16);
    m_typeBoxes[2] = Placed("cbB", new QCheckBox(tr("Broadcast"), this), 30, 640, 121, 16);
    m_typeBoxes[3] = Placed("cbSC", new QCheckBox(tr("Special CMD"), this), 190, 580, 111, 16);
    m_typeBoxes[4] = Placed("cbR", new QCheckBox(tr("Response"), this), 190, 610, 111, 16);

    // The filter may be null, in which case the lists start empty. The copies let the lock go
    // before the list items are built.
    if (m_filter) {
        QMutexLocker lock(&m_filter->BlockLock());
        m_conditions = m_filter->Conditions();
        m_savedCommands = m_filter->Commands();
    }
    for (const cDALIFilter::Condition &c : m_conditions)
        m_listWidget->addItem(StoredConditionText(c));
    for (int i = 0; i < kCommandCount; ++i) {
        // Numbers below DALITexts::kCommandCount take their name from the command table, the rest
        // from the special commands. Row i has to stay command i, since FilterApply saves row
        // numbers as commands.
        const QString name = i < DALITexts::kCommandCount ? DALITexts::CommandName(i)
                                                          : DALITexts::SpecialCommandName(i);
        auto *item = new QListWidgetItem(QStringLiteral("CMD %1 %2").arg(i).arg(name), m_listWidget_2);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        const bool saved = std::find(m_savedCommands.begin(), m_savedCommands.end(), i) != m_savedCommands.end();
        item->setCheckState(saved ? Qt::Checked : Qt::Unchecked);
    }
    for (int i = 0; i < kHideFlagCount; ++i)
        m_typeBoxes[i]->setChecked(m_filter && m_filter->HideFlag(i));

    for (QLineEdit *field : m_fields)
        connect(field, &QLineEdit::textChanged, this, [this, field] { FilterHexField(field); });
    connect(add, &QPushButton::clicked, this, &DALIFilterWidget::on_pbAdd_clicked);
    connect(remove, &QPushButton::clicked, this, &DALIFilterWidget::on_pbDelete_clicked);
    connect(all, &QPushButton::clicked, this, &DALIFilterWidget::on_pbSelAll_clicked);
    connect(none, &QPushButton::clicked, this, &DALIFilterWidget::on_pbClrAll_clicked);
    connect(m_listWidget_2, &QListWidget::itemPressed, this, &DALIFilterWidget::on_listWidget_2_itemPressed);
    // The change signals are connected after the lists and boxes are filled, so that loading the
    // saved state does not count as an edit.
    connect(m_listWidget, &QListWidget::itemChanged, this, &cCommonWidgetChange::On_WidgetChange);
    connect(m_listWidget_2, &QListWidget::itemChanged, this, &cCommonWidgetChange::On_WidgetChange);
    for (QCheckBox *box : m_typeBoxes)
        connect(box, &QCheckBox::toggled, this, &cCommonWidgetChange::On_WidgetChange);
    ConnectChangeSignals(this);
    ClearChangeFlags();
}

QString DALIFilterWidget::StoredConditionText(const cDALIFilter::Condition &c)
{
    return QStringLiteral("%1 <= Address <= %2 , %3 <= Data <= %4")
        .arg(StoredBound(c.lowAddress), StoredBound(c.highAddress), StoredBound(c.lowData),
             StoredBound(c.highData));
}

void DALIFilterWidget::FilterHexField(QLineEdit *field)
{
    static const QRegularExpression kNotHex(QStringLiteral("[^abcdefABCDEF0123456789]"));
    QString text = field->text();
    text.remove(kNotHex);
    // Typing "0x1f" leaves "01": the x is dropped first, then the text is cut to two digits.
    text = text.left(2).toUpper();
    // setText raises textChanged and so calls this method again. The second pass finds nothing to
    // alter, and the comparison is what ends the loop.
    if (text != field->text())
        field->setText(text);
}

void DALIFilterWidget::SetFilterEnabled(bool on)
{
    if (!m_filter)
        return;
    // Takes the lock itself, so it is called from places that do not hold it.
    QMutexLocker lock(&m_filter->BlockLock());
    m_filter->SetEnabled(on);
}

void DALIFilterWidget::on_pbAdd_clicked()
{
    // At the limit the click does nothing, and the typed fields keep their text.
    if (m_listWidget->count() >= kMaxConditions)
        return;
    bool filled[4];
    int value[4];
    for (int i = 0; i < 4; ++i) {
        const QString text = m_fields[i]->text().trimmed();
        filled[i] = !text.isEmpty();
        bool ok = false;
        // An empty field becomes 0, the same number as a typed 00; only filled[] tells them apart
        // from here on.
        value[i] = filled[i] ? int(text.toUInt(&ok, 16) & 0xFF) : 0;
        if (!ok)
            value[i] = 0;
    }
    // With no bound at all no condition is added, though the click still counts as a change.
    if (!filled[0] && !filled[1] && !filled[2] && !filled[3]) {
        On_WidgetChange();
        return;
    }
    // Fields 0 and 1 are the address bounds, 2 and 3 the data bounds. A pair typed as 50 and 10
    // becomes 10 and 50, in the fields too, while a pair with one side empty is left as typed.
    for (int pair = 0; pair < 4; pair += 2) {
        if (filled[pair] && filled[pair + 1] && value[pair + 1] < value[pair]) {
            std::swap(value[pair], value[pair + 1]);
            m_fields[pair]->setText(Upper2(value[pair]));
            m_fields[pair + 1]->setText(Upper2(value[pair + 1]));
        }
    }
    cDALIFilter::Condition c;
    // The kind records which bounds are missing, since the 0 stored for them is also a valid
    // bound.
    c.kind = quint8((filled[0] ? 0 : kNoLowAddress) | (filled[1] ? 0 : kNoHighAddress) |
                    (filled[2] ? 0 : kNoLowData) | (filled[3] ? 0 : kNoHighData));
    c.lowAddress = quint8(value[0]);
    c.highAddress = quint8(value[1]);
    c.lowData = quint8(value[2]);
    c.highData = quint8(value[3]);
    // Only the filled fields are compared: a new condition with just a low address of 10 matches
    // an existing one from 10 to 20 and is not added.
    const bool duplicate = std::any_of(m_conditions.begin(), m_conditions.end(), [&](const cDALIFilter::Condition &o) {
        return (!filled[0] || o.lowAddress == c.lowAddress) && (!filled[1] || o.highAddress == c.highAddress) &&
               (!filled[2] || o.lowData == c.lowData) && (!filled[3] || o.highData == c.highData);
    });
    if (!duplicate) {
        // List and vector grow together, which keeps row n of the one equal to entry n of the
        // other.
        m_conditions.push_back(c);
        m_listWidget->addItem(QStringLiteral("%1, %2")
                                  .arg(RangePart("Address", filled[0], value[0], filled[1], value[1]),
                                       RangePart("Data", filled[2], value[2], filled[3], value[3])));
    }
    On_WidgetChange();
}

void DALIFilterWidget::on_pbDelete_clicked()
{
    const int row = m_listWidget->currentRow();
    if (row < 0 || row >= m_listWidget->count())
        return;
    // The entry goes from the vector by the same row number as the item. The filter itself keeps
    // the condition until FilterApply.
    if (row < int(m_conditions.size()))
        m_conditions.erase(m_conditions.begin() + row);
    // takeItem hands the item over to the caller, so it has to be deleted here.
    delete m_listWidget->takeItem(row);
}

void DALIFilterWidget::on_pbSelAll_clicked()
{
    for (int i = 0; i < m_listWidget_2->count(); ++i)
        m_listWidget_2->item(i)->setCheckState(Qt::Checked);
    // If the items were all checked already, no itemChanged arrives, so the change is reported
    // directly.
    On_WidgetChange();
    SetFilterEnabled(true);
}

void DALIFilterWidget::on_pbClrAll_clicked()
{
    // Leaves the filter's enabled state alone; FilterClear also uses this and then switches the
    // filter off itself.
    for (int i = 0; i < m_listWidget_2->count(); ++i)
        m_listWidget_2->item(i)->setCheckState(Qt::Unchecked);
}

void DALIFilterWidget::on_listWidget_2_itemPressed(QListWidgetItem *item)
{
    if (!item)
        return;
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(item->checkState() == Qt::Unchecked ? Qt::Checked : Qt::Unchecked);
    // The filter is switched on at once, whichever way the check went, while the command list
    // reaches it only with FilterApply.
    SetFilterEnabled(true);
}

void DALIFilterWidget::FilterApply()
{
    std::vector<int> commands;
    for (int i = 0; i < m_listWidget_2->count(); ++i) {
        if (m_listWidget_2->item(i)->checkState() == Qt::Checked)
            commands.push_back(i);
    }
    bool anyType = false;
    for (QCheckBox *box : m_typeBoxes)
        anyType = anyType || box->isChecked();
    if (m_filter) {
        // One lock covers all the setters, so code that takes the same lock cannot see new
        // commands beside old conditions.
        QMutexLocker lock(&m_filter->BlockLock());
        m_filter->SetCommands(commands);
        m_filter->SetConditions(m_conditions);
        for (int i = 0; i < kHideFlagCount; ++i)
            m_filter->SetHideFlag(i, m_typeBoxes[i]->isChecked());
        // Applying with no command, condition or type chosen switches the filter off.
        m_filter->SetEnabled(!commands.empty() || !m_conditions.empty() || anyType);
    }
    // Comes last, once the widgets and the filter agree again.
    ClearChangeFlags();
}

void DALIFilterWidget::FilterClear()
{
    ClearControls(this);
    // The vector must be emptied along with its list, or the next FilterApply would write back
    // conditions that are no longer shown.
    m_conditions.clear();
    m_listWidget->clear();
    on_pbClrAll_clicked();
    for (QCheckBox *box : m_typeBoxes)
        box->setChecked(false);
    // Only the enabled state changes in the filter now; its stored commands, conditions and flags
    // stay until the next FilterApply.
    SetFilterEnabled(false);
    ClearChangeFlags();
}

void DALIFilterWidget::FilterUpdate2UI()
{
    if (m_filter && m_filter->Enabled()) {
        // The controls are cleared before the boxes are read back; the other way round, the
        // restored checks could be lost.
        ClearControls(this);
        // The type boxes show the block again, so the next Apply keeps them.
        QMutexLocker lock(&m_filter->BlockLock());
        for (int i = 0; i < kHideFlagCount; ++i) {
            // Keeps the toggled signal from reaching On_WidgetChange while the lock is held.
            const QSignalBlocker quiet(m_typeBoxes[i]);
            m_typeBoxes[i]->setChecked(m_filter->HideFlag(i));
        }
    }
    ClearChangeFlags();
}
