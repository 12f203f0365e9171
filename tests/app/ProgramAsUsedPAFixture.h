#pragma once

// The protocol-analyzer road of the program as a user meets it
// (ProgramAsUsedFixture.h): in the main window on the stand-in, a page made
// with "Add Protocol Analyzer", its protocol chosen in Protocol Settings, a
// capture through Go and Stop, Hide Items, the search, Save and Save As,
// the page closed and opened again, a second capture and the TXT and CSV
// exports. Each step checks what the window shows; a Qt warning about
// threads or objects on the way fails the test.

#include "ProgramAsUsedFixture.h"
#include "ThreadWarningWatch.h"

#include "papage/ui/PASubWindow.h"

#include <QStringList>
#include <QVector>

#include <memory>

class QWidget;

class ProgramAsUsedPAFixture : public ProgramAsUsedFixture
{
    Q_OBJECT

public:
    // The suite runs the road on part `part` of `parts` equal parts of the
    // program's protocol modules (a suite of all of them would outlast the
    // time the sanitizer flavour gives a suite).
    ProgramAsUsedPAFixture(int part, int parts) : m_part(part), m_parts(parts) {}

protected slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

private slots:
    // One row per protocol module of the suite's part, in the order of the
    // module table, named by the stand-in's bus form of the protocol.
    void everyProtocolOnTheWholeRoad_data();
    void everyProtocolOnTheWholeRoad();

protected:
    // A page made from the start page's "Add Protocol Analyzer".
    PASubWindow *addPaPage();
    PASubWindow *paPage(int index) const;
    // Protocol Settings from the page's toolbar, the row of `protocolId`
    // chosen (its text in *name), OK.
    bool chooseProtocol(PASubWindow *page, int protocolId, QString *name);
    // Go; true once the table shows `rows` packet rows (a trend graph: its
    // first points) while the capture runs. Stop follows with stopCapture.
    bool startCapture(PASubWindow *page, int rows);
    // Stop from the toolbar; false when the capture did not end.
    bool stopCapture(PASubWindow *page);
    // The packet rows (not note rows) the table holds, or shows on screen.
    static int packetRows(PASubWindow *page);
    static int shownPacketRows(PASubWindow *page);
    static int noteRows(PASubWindow *page);
    // The packet count of the status bar's "Packet: n"; 0 for "Packet:---".
    static qint64 packetLabelCount(PASubWindow *page);
    // Hide Items on one field of the protocol's panel: the first control
    // whose Apply hides some packets but not all, and no note row.
    bool hideOneField(PASubWindow *page);
    // A value of a packet row typed into the search box: the status says
    // it is found, and Find next goes to a row that shows it.
    bool searchShownText(PASubWindow *page);
    // Save on a page never saved, and Save As of every row, from the
    // toolbar's File tab, the file chosen as a user does.
    bool save(PASubWindow *page, const QString &path);
    bool saveAs(PASubWindow *page, const QString &path);
    // The page closed from its tab, then File > Open of `path` from the
    // start page; the page opened.
    PASubWindow *closeAndOpen(PASubWindow *page, const QString &path);
    // "Save to text" in CSV or TXT form into `path`; the messages it showed
    // in *messages.
    bool exportTable(PASubWindow *page, const QString &path, bool csv, QStringList *messages);
    // A toolbar button of the page, its tab shown first, clicked.
    static void clickTool(PASubWindow *page, QWidget *tab, QAbstractButton *button);

private:
    // The whole road on the protocol of a row.
    void road(int protocolId, const QString &bus);

    // Qt's warnings about threads and objects, over the whole suite.
    std::unique_ptr<ThreadWarningWatch> m_threadWarnings;

    int m_part;
    int m_parts;
};
