#include "app/kit/MessageHelpers.h"

#include "app/core/WorkingFolders.h"
#include "app/kit/AppResources.h"

#include <QApplication>
#include <QDebug>
#include <QFileInfo>
#include <QPushButton>
#include <QThread>
#include <QWidget>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("MessageHelpers", text);
}

void showFolderWarning(const QString &title, const QString &text)
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()) ||
        QThread::currentThread() != QCoreApplication::instance()->thread()) {
        qWarning().noquote() << title << ":" << text;
        return;
    }
    QMessageBox::warning(nullptr, title, text, QMessageBox::Ok);
}

} // namespace

void SetColorStyleSheet(QWidget *widget, const QColor &textColor, const QColor &backgroundColor)
{
    widget->setStyleSheet(QStringLiteral("background-color: rgb(%1,%2,%3);color: rgb(%4,%5,%6)")
                              .arg(backgroundColor.red())
                              .arg(backgroundColor.green())
                              .arg(backgroundColor.blue())
                              .arg(textColor.red())
                              .arg(textColor.green())
                              .arg(textColor.blue()));
}

bool askOverwrite(const QString &path, QWidget *parent)
{
    if (!QFileInfo::exists(path))
        return true;
    initAppResources();
    QMessageBox box(QMessageBox::Warning, tr("File Exists"),
                    path + QLatin1Char(' ') + tr("already exists, do you wish to overwrite?"),
                    QMessageBox::NoButton, parent);
    const QFont font(QStringLiteral("Arial"), 9);
    QPushButton *yes = box.addButton(tr("Yes"), QMessageBox::YesRole);
    yes->setIcon(QIcon(QStringLiteral(":/icon/res/RVO_BTN_OK.png")));
    yes->setFont(font);
    QPushButton *cancel = box.addButton(tr("Cancel"), QMessageBox::NoRole);
    cancel->setIcon(QIcon(QStringLiteral(":/icon/res/RVO_BTN_CANCEL.png")));
    cancel->setFont(font);
    box.exec();
    return box.clickedButton() == yes;
}

QMessageBox::StandardButton AskSaveModifiedRecord()
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Protocol Analyzer"),
                    tr("The record has been modified.\n\nDo you want to save your changes?"),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Save);
    return QMessageBox::StandardButton(ExecTranslatedMessageBox(box));
}

void TranslateMessageBox(QMessageBox &box)
{
    static const struct
    {
        QMessageBox::StandardButton button;
        const char *text;
    } texts[] = {
        {QMessageBox::Cancel, QT_TRANSLATE_NOOP("MessageHelpers", "Cancel")},
        {QMessageBox::No, QT_TRANSLATE_NOOP("MessageHelpers", "No")},
        {QMessageBox::Yes, QT_TRANSLATE_NOOP("MessageHelpers", "Yes")},
        {QMessageBox::Save, QT_TRANSLATE_NOOP("MessageHelpers", "Save")},
        {QMessageBox::Discard, QT_TRANSLATE_NOOP("MessageHelpers", "Discard")},
        {QMessageBox::SaveAll, QT_TRANSLATE_NOOP("MessageHelpers", "SaveAll")},
        {QMessageBox::NoToAll, QT_TRANSLATE_NOOP("MessageHelpers", "NoToAll")},
    };
    for (const auto &t : texts) {
        if (QAbstractButton *button = box.button(t.button))
            button->setText(tr(t.text));
    }
    box.setFont(QFont(QStringLiteral("Arial"), 10));
}

int ExecTranslatedMessageBox(QMessageBox &box)
{
    TranslateMessageBox(box);
    return box.exec();
}

QMessageBox *OpenWarningBox(QWidget *parent, const QString &title, const QString &text)
{
    auto *box = new QMessageBox(QMessageBox::Warning, title, text, QMessageBox::Ok, parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    TranslateMessageBox(*box);
    box->open();
    return box;
}

void installFolderWarningBox()
{
    setFolderWarningHandler(showFolderWarning);
}
