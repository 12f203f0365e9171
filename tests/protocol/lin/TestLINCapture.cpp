#include <QtTest>
class TestLINCapture : public QObject { Q_OBJECT };
QTEST_MAIN(TestLINCapture)
#include "TestLINCapture.moc"
