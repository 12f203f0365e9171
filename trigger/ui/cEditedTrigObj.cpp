#include "trigger/ui/cEditedTrigObj.h"

#include <QWidget>

cEditedTrigObj::~cEditedTrigObj()
{
    delete editor;
}

void cEditedTrigObj::ShowEditor(const QRect &area, QWidget *tabs)
{
    if (!editor)
        return;
    // In the dialog the editor is a page of the tab control already; only a
    // loose editor is placed.
    if (!editor->parentWidget() && tabs) {
        editor->setParent(tabs);
        editor->setGeometry(area);
    }
    editor->show();
    editor->raise();
    editorShown = true;
}

void cEditedTrigObj::CloseEditor()
{
    if (editor && editor->isVisible())
        editor->close();
    editorShown = false;
}
