/*
 * Runs the dialog that edits a busy-period limit as a number and a time unit beside a timing
 * drawing. The constructor builds the widgets, connects the slots by object name and then fills
 * the fields from its copy of the setting. The unit button and Default write the unit into that
 * copy at once, whereas the number stays in the text field until OK parses it. ParseValue decides
 * both the text colour during typing and what OK accepts, so the two cannot disagree.
 */
#include "storage/ui/cPeriodSet.h"

#include "app/core/FormatHelpers.h"
#include "storage/ui/StorageDialogButtons.h"
#include "storage/ui/StorageResources.h"
#include "storage/ui/cSetQGraphImg.h"

#include <QEvent>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

namespace PeriodSetParts {
constexpr int kPeriodDialogWidth = 743;
constexpr int kPeriodDialogHeight = 414;
constexpr int kFirstStepUnit = 2; // us: the unit button steps us, ms, s
constexpr int kLastUnit = 4;

// The order must match cPeriodSet::Picture, whose values serve as indexes here. The closing empty
// string is the end mark at which cSetQGraphImg stops reading.
const QStringList &TimingPictures()
{
    static const QStringList pictures = {QStringLiteral(":/image/res/KDN/CMD38_TimingA.png"),
                                         QStringLiteral(":/image/res/KDN/CMD18_TimingA.png"),
                                         QStringLiteral(":/image/res/KDN/CMD25_TimingA.png"), QString()};
    return pictures;
}
} // namespace PeriodSetParts

using namespace PeriodSetParts;

cPeriodSet::cPeriodSet(const BusyPeriodSetting &setting, QWidget *parent)
    : QDialog(parent), m_setting(setting)
{
    initStorageResources();
    setObjectName(QStringLiteral("cPeriodSet"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    resize(kPeriodDialogWidth, kPeriodDialogHeight);
    const QFont font(QStringLiteral("Arial"), 10);
    setFont(font);

    auto *layout = new QVBoxLayout(this);
    m_MainTxt = new QLabel(this);
    m_MainTxt->setObjectName(QStringLiteral("m_MainTxt"));
    layout->addWidget(m_MainTxt);
    m_PeriodView = new QGraphicsView(this);
    m_PeriodView->setObjectName(QStringLiteral("m_PeriodView"));
    layout->addWidget(m_PeriodView, 1);

    auto *valueRow = new QHBoxLayout;
    label_2 = new QLabel(this);
    label_2->setObjectName(QStringLiteral("label_2"));
    m_PeriodValue = new QLineEdit(this);
    m_PeriodValue->setObjectName(QStringLiteral("m_PeriodValue"));
    m_PeriodUnitBtn = new QPushButton(this);
    m_PeriodUnitBtn->setObjectName(QStringLiteral("m_PeriodUnitBtn"));
    // An auto-default button becomes the dialog's default while it has the focus, and Return would
    // then step the unit instead of pressing OK.
    m_PeriodUnitBtn->setAutoDefault(false);
    valueRow->addWidget(label_2);
    valueRow->addWidget(m_PeriodValue);
    valueRow->addWidget(m_PeriodUnitBtn);
    valueRow->addStretch(1);
    layout->addLayout(valueRow);

    const StorageDialogButtons buttons = AddStorageDialogButtons(this, layout);
    bnDefault = buttons.bnDefault;
    bnOK = buttons.bnOK;
    bnCancel = buttons.bnCancel;
    // Return in the value field takes the value, as OK does.
    bnOK->setDefault(true);

    Retranslate();
    // Connects slots named on_<object name>_<signal>, so the children and their object names must
    // exist by now. Renaming an object such as m_PeriodUnitBtn silently cuts its connection. It
    // also precedes the first setText on the value field, so the opening text is coloured as well.
    QMetaObject::connectSlotsByName(this);

    setWindowTitle(m_setting.title);
    m_MainTxt->setText(m_setting.text);
    m_PeriodValue->setText(QString::number(m_setting.value));
    ShowUnit();
    m_picture = new cSetQGraphImg(this, m_PeriodView, TimingPictures());
    m_picture->ShowImage(m_setting.picture);
}

cPeriodSet::~cPeriodSet()
{
    // The loader has no QObject parent and must be deleted by hand. Here the view still exists,
    // since QWidget deletes the children later.
    delete m_picture;
}

void cPeriodSet::Retranslate()
{
    setWindowTitle(m_setting.title.isEmpty() ? tr("Dialog") : m_setting.title);
    // A text supplied by the caller stays as it is on a language change; only the built-in one is
    // translated again.
    if (m_setting.text.isEmpty())
        m_MainTxt->setText(tr("CMD38 Busy Period Check"));
    label_2->setText(tr("Check on Busy Period  > "));
    bnDefault->setText(tr("Default"));
    bnOK->setText(tr("OK"));
    bnCancel->setText(tr("Cancel"));
}

void cPeriodSet::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
    QDialog::changeEvent(event);
}

bool cPeriodSet::ParseValue(const QString &text, quint32 *value)
{
    const QString digits = text.trimmed();
    if (digits.isEmpty())
        return false;
    // Only the digits 0 to 9 pass, which refuses signs, decimal points and inner spaces before the
    // conversion sees them. " 250 " gives 250, while "+5" and "2.5" fail.
    for (const QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    bool ok = false;
    const qulonglong number = digits.toULongLong(&ok);
    // Two overflows are caught: ok is false for a number beyond 64 bits, and the comparison
    // refuses 4294967296 and up. The target is left untouched on failure.
    if (!ok || number > 0xFFFFFFFFull)
        return false;
    if (value)
        *value = quint32(number);
    return true;
}

void cPeriodSet::ShowUnit()
{
    m_PeriodUnitBtn->setText(TimeUnitName(m_setting.unit));
}

void cPeriodSet::on_m_PeriodUnitBtn_clicked()
{
    // Steps 2, 3, 4 and back to 2; a setting that opens with unit 0 or 1 climbs into this cycle
    // and cannot return. The number is not converted, so 250 us becomes 250 ms.
    m_setting.unit = m_setting.unit >= kLastUnit ? kFirstStepUnit : m_setting.unit + 1;
    ShowUnit();
}

void cPeriodSet::on_bnDefault_clicked()
{
    m_setting.unit = m_setting.defaultUnit;
    m_PeriodValue->setText(QString::number(m_setting.defaultValue));
    ShowUnit();
}

void cPeriodSet::on_bnOK_clicked()
{
    quint32 value = 0;
    // The dialog is accepted even when the text is no valid number; the previous value then
    // stands.
    if (ParseValue(m_PeriodValue->text(), &value))
        m_setting.value = value;
    accept();
}

void cPeriodSet::on_bnCancel_clicked()
{
    reject();
}

void cPeriodSet::on_m_PeriodValue_textChanged(const QString &text)
{
    QPalette palette = m_PeriodValue->palette();
    // The null pointer asks for the verdict alone. An empty field counts as invalid too.
    palette.setColor(QPalette::Text, ParseValue(text, nullptr) ? QColor(Qt::black) : QColor(Qt::red));
    m_PeriodValue->setPalette(palette);
}
