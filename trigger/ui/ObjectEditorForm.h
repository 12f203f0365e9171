#pragma once

class QSize;
class QString;
class QVBoxLayout;
class QWidget;

// The frame every trigger object editor shares: its form name and size, no
// context help, the Arial family, and its column opened with a spacer.
QVBoxLayout *SetUpObjectEditorForm(QWidget *editor, const QString &name, const QSize &size);
