#include "protocol/uhsii/ui/UHSIITrigDialog.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

UHSIITrigDialog::UHSIITrigDialog(QWidget *parent) : QDialog(parent), m_body(new QVBoxLayout)
{
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFont(QFont(QStringLiteral("Arial"), 10));
    auto *column = new QVBoxLayout(this);
    column->addLayout(m_body);
}

void UHSIITrigDialog::FinishForm()
{
    auto *line = new QFrame(this);
    line->setObjectName(QStringLiteral("line_3"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout()->addWidget(line);

    auto *row = new QWidget(this);
    row->setObjectName(QStringLiteral("layoutWidget_2"));
    auto *buttons = new QHBoxLayout(row);
    buttons->setObjectName(QStringLiteral("horizontalLayout_2"));
    buttons->setContentsMargins(0, 0, 0, 0);
    m_default = new QPushButton(QIcon(QStringLiteral(":/icon/res/RVO_BTN_DEFAULT.png")), QString(), row);
    m_default->setObjectName(QStringLiteral("bnDefault"));
    m_ok = new QPushButton(QIcon(QStringLiteral(":/icon/res/RVO_BTN_OK.png")), QString(), row);
    m_ok->setObjectName(QStringLiteral("bnOK"));
    m_cancel = new QPushButton(QIcon(QStringLiteral(":/icon/res/RVO_BTN_CANCEL.png")), QString(), row);
    m_cancel->setObjectName(QStringLiteral("bnCancel"));
    // Enter in a pattern edit is not OK: the user presses OK.
    for (QPushButton *b : {m_default, m_ok, m_cancel})
        b->setAutoDefault(false);
    buttons->addWidget(m_default);
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    layout()->addWidget(row);

    if (objectName().isEmpty())
        setObjectName(QLatin1String(metaObject()->className()));
    Retranslate();
    m_default->setText(QCoreApplication::translate("UHSIITrigDialog", "Default"));
    m_ok->setText(QCoreApplication::translate("UHSIITrigDialog", "OK"));
    m_cancel->setText(QCoreApplication::translate("UHSIITrigDialog", "Cancel"));
    QMetaObject::connectSlotsByName(this);
}

void UHSIITrigDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange && m_ok) {
        Retranslate();
        m_default->setText(QCoreApplication::translate("UHSIITrigDialog", "Default"));
        m_ok->setText(QCoreApplication::translate("UHSIITrigDialog", "OK"));
        m_cancel->setText(QCoreApplication::translate("UHSIITrigDialog", "Cancel"));
    }
    QDialog::changeEvent(event);
}

void UHSIITrigDialog::on_bnOK_clicked()
{
    StoreControls();
    accept();
}

void UHSIITrigDialog::on_bnDefault_clicked()
{
    ResetRecord();
    LoadControls();
}

void UHSIITrigDialog::on_bnCancel_clicked()
{
    reject();
}

QLineEdit *UHSIITrigDialog::AddPatternEdit(QWidget *parent, const char *name, int bits)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    m_checker.AddPatternEdit(edit, bits);
    return edit;
}

void UHSIITrigDialog::ShowPattern(QLineEdit *edit, const BitPattern &pattern)
{
    edit->setText(QString::fromLatin1(FormatBitPattern(pattern, 16)));
}

BitPattern UHSIITrigDialog::ReadPattern(const QLineEdit *edit, BitPattern pattern)
{
    // Characters outside Latin-1 arrive as '?', which no term accepts.
    const QByteArray text = edit->text().toLatin1();
    ParseBitPattern(pattern, text.constData());
    return pattern;
}

void UHSIITrigDialog::CheckOnly(QRadioButton *const *buttons, int count, int index)
{
    // An exclusive button cannot be unchecked while it is the checked one.
    for (int i = 0; i < count; ++i) {
        buttons[i]->setAutoExclusive(false);
        buttons[i]->setChecked(i == index);
    }
    for (int i = 0; i < count; ++i)
        buttons[i]->setAutoExclusive(true);
}

int UHSIITrigDialog::FirstChecked(QRadioButton *const *buttons, int count, int none)
{
    for (int i = 0; i < count; ++i) {
        if (buttons[i]->isChecked())
            return i;
    }
    return none;
}

UHSIITrigDialog::RwChoice UHSIITrigDialog::AddRwChoice()
{
    RwChoice choice;
    choice.group = new QGroupBox(this);
    choice.group->setObjectName(QStringLiteral("m_RWGrp"));
    auto *row = new QHBoxLayout(choice.group);
    const char *const names[] = {"m_ReadOnly", "m_WriteOnly", "m_ReadWrite"};
    for (int i = 0; i < 3; ++i) {
        choice.buttons[i] = new QRadioButton(choice.group);
        choice.buttons[i]->setObjectName(QLatin1String(names[i]));
        row->addWidget(choice.buttons[i]);
    }
    Body()->addWidget(choice.group);
    return choice;
}

void UHSIITrigDialog::RetranslateRwChoice(const RwChoice &choice)
{
    choice.group->setTitle(QCoreApplication::translate("UHSIITrigDialog", "Read/Write"));
    choice.buttons[0]->setText(QCoreApplication::translate("UHSIITrigDialog", "Read Only"));
    choice.buttons[1]->setText(QCoreApplication::translate("UHSIITrigDialog", "Write Only"));
    choice.buttons[2]->setText(QCoreApplication::translate("UHSIITrigDialog", "Read or Write"));
}

UHSIITrigDialog::PatternRows UHSIITrigDialog::AddPatternRows(QWidget *parent, QVBoxLayout *column,
                                                             const PatternRowNames &names)
{
    PatternRows rows;
    rows.caption = new QLabel(parent);
    rows.caption->setObjectName(QLatin1String(names.caption));
    column->addWidget(rows.caption);
    rows.first = AddPatternEdit(parent, names.first, names.firstBits);
    column->addWidget(rows.first);
    rows.use = new QCheckBox(parent);
    rows.use->setObjectName(QLatin1String(names.use));
    column->addWidget(rows.use);
    rows.second = AddPatternEdit(parent, names.second, names.secondBits);
    column->addWidget(rows.second);
    connect(rows.use, &QCheckBox::clicked, rows.second, &QWidget::setEnabled);
    connect(rows.use, &QCheckBox::clicked, this, [this] { RecheckEdits(); });
    return rows;
}

void UHSIITrigDialog::ShowPatternRows(const PatternRows &rows, const BitPattern &first, bool use,
                                      const BitPattern &second)
{
    ShowPattern(rows.first, first);
    rows.use->setChecked(use);
    rows.second->setEnabled(use);
    ShowPattern(rows.second, second);
}

bool UHSIITrigDialog::IsChecked(const QCheckBox *box)
{
    return box->isChecked();
}
