// The Qt headers every suite of a test executable parses, compiled once
// per executable: the modules its libraries bring (their macros say which).
#include <QtCore>
#ifdef QT_GUI_LIB
#include <QtGui>
#endif
#ifdef QT_WIDGETS_LIB
#include <QtWidgets>
#endif
#include <QtTest>
