#pragma once

// The program as a user meets it, under a real X server: the main window
// the start-up builds beside two simulated instruments, its pages and
// their captures. Each suite of tests/app/TestProgramAsUsed*.cpp drives one
// side of it; every step leaves a screenshot
// build/<flavour>/screens/as-used-<n>-<what>.png, and the test looks at the
// picture.

#include "DeviceBindingFixture.h"
#include "ModalDriver.h"
#include "ScreenShot.h"
#include "StandInControl.h"
#include "TestHome.h"

#include "app/core/EnvSettings.h"
#include "app/ui/VXNMainWindow.h"
#include "device/core/DeviceLib.h"
#include "device/core/KDN_LaCapture.h"
#include "device/core/cDeviceManager.h"
#include "device/ui/PADeviceDlg.h"
#include "lapage/ui/LaSubWindow.h"
#include "page/ui/LaToolBar.h"
#include "page/ui/LaToolBarForm.h"
#include "waveform/core/LabelPalette.h"
#include "waveform/core/TimeDivTable.h"
#include "waveform/core/TimeRulerLayout.h"
#include "waveform/ui/ChannelLabel.h"
#include "waveform/ui/SaveAsSettingDlg.h"
#include "waveform/ui/WaveformArea.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest>

#include <climits>
#include <functional>
#include <map>
#include <memory>

class ProgramAsUsedFixture : public QObject
{
    Q_OBJECT

protected slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

protected:
    QImage shoot(const QString &name);
    // The window as the start-up leaves it, over the whole screen.
    void startWindow();
    LaSubWindow *addPage();
    LaSubWindow *page(int index) const;
    // A capture on the page's instrument, run from its Go button; false
    // when it failed (the test has recorded why).
    bool capture(LaSubWindow *page);
    // A rectangle of a widget in the coordinates of a screenshot.
    static QRect onScreen(const QWidget *widget, const QRect &rect);
    static bool near(const QColor &a, const QColor &b, int tolerance);
    // Pixels of a text (dark on a light button) inside rect.
    static int darkPixels(const QImage &image, const QRect &rect);

    QScopedPointer<TestHome> m_home;
    StandInControl m_standIn;
    // More lines of each instrument's settings (its probes, say).
    QString m_instrumentExtra;
    QString m_screens;
    std::unique_ptr<VXNMainWindow> m_window;
};
