/*
 * Prepares an editor as a form: the name serves both as object name and as translation context of
 * the title, and widgets added to the returned column land below its opening stretch.
 */
#include "trigger/ui/ObjectEditorForm.h"

#include <QCoreApplication>
#include <QVBoxLayout>
#include <QWidget>

QVBoxLayout *SetUpObjectEditorForm(QWidget *editor, const QString &name, const QSize &size)
{
    editor->setObjectName(name);
    editor->setWindowTitle(QCoreApplication::translate(name.toLatin1().constData(), "Form"));
    editor->resize(size);
    editor->setWindowFlags(editor->windowFlags() & ~Qt::WindowContextHelpButtonHint);
    QFont font = editor->font();
    font.setFamily("Arial");
    editor->setFont(font);
    auto *column = new QVBoxLayout(editor);
    column->setObjectName("verticalLayout_2");
    column->addStretch();
    return column;
}
