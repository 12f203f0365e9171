/*
 * Checks that a path is handed to the desktop only when it names an existing file. For each test a
 * recorder is registered as the handler of file URLs, so the outcome can be read from its list of
 * opened URLs.
 */
#include "TestSuites.h"

#include "platform/SystemEditor.h"

#include <QDesktopServices>
#include <QtTest>

using namespace platform;

// Stands in for the desktop's file handler, so no editor starts.
class UrlRecorder : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> opened;

public slots:
    void open(const QUrl &url) { opened.append(url); }
};

class TestSystemEditor : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void opensExistingFileAsLocalUrl();
    void refusesWhatIsNotAFile_data();
    void refusesWhatIsNotAFile();

private:
    UrlRecorder m_recorder;
    QTemporaryDir m_dir;
};

void TestSystemEditor::init()
{
    m_recorder.opened.clear();
    // The slot is called by its name "open", so a renamed slot would compile and yet record
    // nothing.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_recorder, "open");
}

void TestSystemEditor::cleanup()
{
    // QDesktopServices keeps a bare pointer, so the handler must go before the recorder does.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

void TestSystemEditor::opensExistingFileAsLocalUrl()
{
    // A name a shell would misread must reach the handler unchanged.
    const QString path = m_dir.filePath(QStringLiteral("parts; rm -rf x #1.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("part list\n");
    file.close();

    QVERIFY(openInSystemEditor(path));
    QCOMPARE(m_recorder.opened.size(), 1);
    QVERIFY(m_recorder.opened.at(0).isLocalFile());
    QCOMPARE(m_recorder.opened.at(0).toLocalFile(), path);
}

void TestSystemEditor::refusesWhatIsNotAFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("empty") << QString();
    QTest::newRow("missing file") << QStringLiteral("missing.txt");
    QTest::newRow("folder") << QStringLiteral(".");
}

void TestSystemEditor::refusesWhatIsNotAFile()
{
    QFETCH(QString, name);
    // An empty name stays an empty path, because filePath() would turn it into the folder's own
    // path, which another row covers.
    const QString path = name.isEmpty() ? QString() : m_dir.filePath(name);
    QVERIFY(!openInSystemEditor(path));
    QVERIFY(m_recorder.opened.isEmpty());
}

LUMIDEX_TEST_MAIN(TestSystemEditor)
#include "TestSystemEditor.moc"
