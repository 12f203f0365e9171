/*
 * Asks for a name and a bit count and shows the resulting bit texts while the user types. The
 * widgets find their slots through their object names, and each change of either field ends in
 * UpdatePreview, which rebuilds the preview from both. Callers set captions and start values
 * first, run the dialog and then read the two getters.
 */
#include "protocol/nand/ui/cBitCount.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

cBitCount::cBitCount(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(tr("Bit Count Settings"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFont(QFont(QStringLiteral("Arial"), 10));

    m_nameTxt = new QLabel(this);
    m_nameTxt->setObjectName(QStringLiteral("m_NameTxt"));
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("m_Name"));
    m_bitCntTxt = new QLabel(this);
    m_bitCntTxt->setObjectName(QStringLiteral("m_BitCntTxt"));
    m_bitCnt = new QSpinBox(this);
    m_bitCnt->setObjectName(QStringLiteral("m_BitCnt"));
    // The spin box cuts values to this range, so SetBitCount(20) shows 16 and GetBitCount never
    // returns 0.
    m_bitCnt->setRange(1, 16);
    auto *group = new QGroupBox(tr("Preview"), this);
    group->setObjectName(QStringLiteral("groupBox"));
    m_preview = new QLabel(group);
    m_preview->setObjectName(QStringLiteral("m_Preview"));
    auto *groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(m_preview);
    auto *ok = new QPushButton(QIcon(QStringLiteral(":/icon/res/RVO_BTN_OK.png")), tr("OK"), this);
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setDefault(true);
    auto *cancel =
        new QPushButton(QIcon(QStringLiteral(":/icon/res/RVO_BTN_CANCEL.png")), tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("CancelButton"));

    auto *fields = new QGridLayout;
    fields->addWidget(m_nameTxt, 0, 0);
    fields->addWidget(m_name, 0, 1);
    fields->addWidget(m_bitCntTxt, 1, 0);
    fields->addWidget(m_bitCnt, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(group);
    layout->addLayout(buttons);

    // Must follow the creation of the widgets: it binds on_<objectName>_<signal> slots to children
    // that exist by now. Renaming an object or a slot alone silently breaks the link.
    QMetaObject::connectSlotsByName(this);
}

void cBitCount::SetBitCount(int n)
{
    m_bitCnt->setValue(n);
    UpdatePreview();
}

void cBitCount::SetName(const QString &name)
{
    m_name->setText(name);
    UpdatePreview();
}

void cBitCount::SetNameCaption(const QString &text)
{
    m_nameTxt->setText(text);
}
void cBitCount::SetBitCountCaption(const QString &text)
{
    m_bitCntTxt->setText(text);
}
QString cBitCount::GetName() const
{
    return m_name->text();
}
int cBitCount::GetBitCount() const
{
    return m_bitCnt->value();
}
QString cBitCount::PreviewText() const
{
    return m_preview->text();
}

void cBitCount::on_okButton_clicked()
{
    accept();
}
void cBitCount::on_CancelButton_clicked()
{
    reject();
}
void cBitCount::on_m_BitCnt_valueChanged(int)
{
    UpdatePreview();
}
void cBitCount::on_m_Name_textChanged(const QString &)
{
    UpdatePreview();
}

// Uses just the first character of the name and numbers the bits downwards: "Row" with 3 bits
// gives R2, R1, R0, each followed by two spaces. An empty name gives an empty preview.
void cBitCount::UpdatePreview()
{
    const QString name = m_name->text();
    QString text;
    if (!name.isEmpty()) {
        const int n = m_bitCnt->value();
        for (int i = 0; i < n; ++i)
            text += name.left(1) + QString::number(n - i - 1) + QStringLiteral("  ");
    }
    m_preview->setText(text);
}
