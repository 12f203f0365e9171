// User notes on a real LA page over the SPMI demo traffic, under an X
// server: a text and a picture note dragged on the waveform, typed and given
// a JPEG; saved and read back into another page with their records, texts
// and PNG bytes and their windows; a pinned note following the time axis;
// the note count limit, the move of the last note into a freed slot, the
// show switch, and damaged or oversized pictures. Picture: la-notes.png.

#include "SpmiLaPage.h"
#include "TestHome.h"
#include "TestSuites.h"

#include "app/core/EnvSettings.h"
#include "decode/core/DecoderPluginCatalogue.h"
#include "waveform/core/CommentRules.h"
#include "waveform/core/vXDataStream.h"
#include "waveform/ui/LaUserComment_Pic.h"
#include "waveform/ui/LaUserComment_Text.h"

#include <QBuffer>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <cstring>

namespace {

// Searches depth first and returns the first entry whose text matches exactly, or null. Where
// several submenus hold the same text, the caller has to pass the right submenu.
QAction *MenuEntry(QMenu *menu, const QString &text)
{
    for (QAction *a : menu->actions()) {
        if (a->text() == text)
            return a;
        if (a->menu())
            if (QAction *inner = MenuEntry(a->menu(), text))
                return inner;
    }
    return nullptr;
}

// Drags a note's rectangle over the view as a user does after choosing the
// kind from the comment menu.
void DragNote(WaveformArea *area, int kind, QPoint from, QPoint to)
{
    QAction *add = MenuEntry(area->CommentMenu(), kind == 0 ? QStringLiteral("Add Text Note")
                                                            : QStringLiteral("Add Picture"));
    // In a helper a failed QVERIFY leaves only the helper, and the calling test runs on. The count
    // checks after the drags then fail as well.
    QVERIFY(add && add->isEnabled());
    add->trigger();
    QTest::mousePress(area, Qt::LeftButton, Qt::NoModifier, from);
    // The event names the left button as held down, which makes the move part of a drag.
    QMouseEvent move(QEvent::MouseMove, to, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(area, &move);
    QTest::mouseRelease(area, Qt::LeftButton, Qt::NoModifier, to);
}

QString WriteJpeg(const QTemporaryDir &dir)
{
    QImage image(96, 64, QImage::Format_RGB32);
    image.fill(QColor(30, 120, 200));
    QPainter p(&image);
    p.fillRect(20, 16, 40, 30, QColor(250, 200, 40));
    // Painting has to end before the image is saved.
    p.end();
    const QString path = dir.filePath(QStringLiteral("note.jpg"));
    image.save(path, "JPG");
    // The file lies in the caller's temporary directory and goes with it, so that directory must
    // live until the picture is loaded.
    return path;
}

} // namespace

class TestLaPageNotes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void textAndPictureNotesSurviveTheirPage();
    void limitsAndRemoval();
    void badPictures();

private:
    std::unique_ptr<SpmiLaPage> ShownPage();
    // One home serves all tests of the class; what separates them is that each builds its own page
    // with ShownPage().
    TestHome m_home;
};

void TestLaPageNotes::initTestCase()
{
    QDir().mkpath(m_home.settingsFolder());
    ReloadEnvSettings();
    SetDecoderPlugins({});
}

// Gives a page zoomed in on the first record, or null when its window is not exposed in time. The
// tests take positions from ViewRect, so the page has to be laid out first.
std::unique_ptr<SpmiLaPage> TestLaPageNotes::ShownPage()
{
    auto p = std::make_unique<SpmiLaPage>(2);
    p->page->resize(1400, 800);
    p->page->show();
    if (!QTest::qWaitForWindowExposed(p->page.get()))
        return nullptr;
    WaveformArea *area = p->Area();
    area->Model().axis.SetTimeDivIndex(18);
    area->Model().axis.displayStart = area->FirstRecordTime();
    // The axis was written directly in the model, so the area is told afterwards.
    area->onDataUpdate();
    area->update();
    return p;
}

void TestLaPageNotes::textAndPictureNotesSurviveTheirPage()
{
    QTemporaryDir dir;
    auto p = ShownPage();
    QVERIFY(p);
    WaveformArea *area = p->Area();
    const QRect v = area->ViewRect;
    // Cleared so that the flag found set below can only come from adding the notes. The same is
    // done again before the picture is loaded.
    p->page->fDataChanged = false;
    DragNote(area, 0, v.topLeft() + QPoint(500, 20), v.topLeft() + QPoint(700, 80));
    DragNote(area, 1, v.topLeft() + QPoint(900, 120), v.topLeft() + QPoint(1100, 200));
    QCOMPARE(area->CommentCount(), 2);
    QVERIFY(p->page->fDataChanged);

    auto *text = qobject_cast<LaUserComment_Text *>(area->CommentWindow(0));
    auto *picture = qobject_cast<LaUserComment_Pic *>(area->CommentWindow(1));
    QVERIFY(text && picture);
    QCOMPARE(text->parentWidget(), static_cast<QWidget *>(p->page.get()));
    // The numbering runs across both kinds, so the second note is "Picture 2" although it is the
    // first picture.
    QCOMPARE(text->edTitle->text(), QStringLiteral("Note 1"));
    QCOMPARE(picture->edTitle->text(), QStringLiteral("Picture 2"));
    // The window lies inside the page.
    QVERIFY(p->page->rect().contains(text->geometry().topLeft()));

    text->edTitle->setText(QStringLiteral("Bus idle"));
    text->edDescription->setPlainText(QStringLiteral("SDAT held low here"));
    // The title may reach the record with a delay, so it is waited for. The description was typed
    // before this wait and is then compared directly.
    QTRY_COMPARE(CommentRules::Title(area->Model().comments[0].record), QStringLiteral("Bus idle"));
    QCOMPARE(CommentRules::PayloadText(area->Model().comments[0].payload), QStringLiteral("SDAT held low here"));
    p->page->fDataChanged = false;
    QString error;
    QVERIFY2(picture->LoadPictureFile(WriteJpeg(dir), &error), qPrintable(error));
    QVERIFY(picture->HasPicture());
    // The file was a JPEG, yet the payload begins with the PNG signature: the note keeps the
    // picture converted, not the bytes of the file.
    QVERIFY(area->Model().comments[1].payload.startsWith("\x89PNG"));
    QCOMPARE(area->Model().comments[1].record.iPayloadSize, area->Model().comments[1].payload.size());
    QVERIFY(p->page->fDataChanged);
    QDir().mkpath(QStringLiteral(LUMIDEX_SCREENS_DIR));
    QCoreApplication::processEvents();
    QTest::qWait(100);
    p->page->grab().save(QStringLiteral(LUMIDEX_SCREENS_DIR "/la-notes.png"));

    // Saved, read into another page: the same records, texts and bytes.
    QByteArray bytes;
    {
        // The inner scope ends the writing stream before the bytes are read.
        vXDataStream out(&bytes, QIODevice::WriteOnly);
        QVERIFY(area->onSaveLAW(&out));
    }
    // The first page stays alive, because its model is what the loaded one is compared with.
    auto q = ShownPage();
    QVERIFY(q);
    WaveformArea *again = q->Area();
    {
        vXDataStream in(&bytes, QIODevice::ReadOnly);
        QVERIFY2(again->onLoadLAW(&in, nullptr, nullptr), qPrintable(again->FileError()));
    }
    again->RebuildAfterLoad();
    QCOMPARE(again->CommentCount(), 2);
    for (int i = 0; i < 2; ++i) {
        const WaveformAreaModel::Comment &a = area->Model().comments[i];
        const WaveformAreaModel::Comment &b = again->Model().comments[i];
        // Compares the record up to and including the four bytes of iPayloadSize. What follows in
        // the struct is left out, and the payload is compared on its own.
        QCOMPARE(std::memcmp(&a.record, &b.record, offsetof(COMMENT_INFO, iPayloadSize) + 4), 0);
        QCOMPARE(a.payload, b.payload);
        QVERIFY(again->CommentWindow(i));
        QVERIFY(again->CommentWindow(i)->isVisible());
    }
    auto *loadedText = qobject_cast<LaUserComment_Text *>(again->CommentWindow(0));
    QCOMPARE(loadedText->edDescription->toPlainText(), QStringLiteral("SDAT held low here"));
    QVERIFY(qobject_cast<LaUserComment_Pic *>(again->CommentWindow(1))->HasPicture());

    // Pinned, the window follows a scroll; unpinned, it stays and its anchor
    // time follows it.
    loadedText->bnDock->click();
    QCOMPARE(again->Model().comments[0].record.iPinned, 1);
    const int x0 = loadedText->x();
    // The view moves on by a tenth of its width, so a pinned window has to shift left. Writing the
    // axis sends no signal, hence the emit below.
    again->Model().axis.displayStart += again->Model().axis.displayWidth / 10;
    emit again->sig_DisplayRangeChange();
    QVERIFY(loadedText->x() < x0);
    QCOMPARE(again->Model().comments[0].record.iWindowX, loadedText->x());
    auto *loadedPicture = again->CommentWindow(1);
    const int x1 = loadedPicture->x();
    const qint64 anchor = again->Model().comments[1].record.i64AnchorTime;
    again->Model().axis.displayStart += again->Model().axis.displayWidth / 10;
    emit again->sig_DisplayRangeChange();
    QCOMPARE(loadedPicture->x(), x1);
    // The window kept its place while the view moved to later times, so the time beneath it, its
    // anchor, has grown.
    QVERIFY(again->Model().comments[1].record.i64AnchorTime > anchor);
}

void TestLaPageNotes::limitsAndRemoval()
{
    auto p = ShownPage();
    QVERIFY(p);
    WaveformArea *area = p->Area();
    const QRect v = area->ViewRect;
    // Even i adds a text note and odd i a picture. The rectangles are 30 pixels wide at steps of
    // 40, from 300 to 330 up to 660 to 690, so they do not overlap.
    for (int i = 0; i < 10; ++i)
        DragNote(area, i % 2, v.topLeft() + QPoint(300 + 40 * i, 20), v.topLeft() + QPoint(330 + 40 * i, 60));
    QCOMPARE(area->CommentCount(), 10);
    // The eleventh cannot be added.
    QVERIFY(!MenuEntry(area->CommentMenu(), QStringLiteral("Add Text Note"))->isEnabled());
    QVERIFY(!MenuEntry(area->CommentMenu(), QStringLiteral("Add Picture"))->isEnabled());
    // Goes round the disabled menu entries by setting a rectangle and finishing the note directly;
    // the limit has to hold there too.
    area->commentStart = v.topLeft() + QPoint(10, 10);
    area->commentEnd = v.topLeft() + QPoint(60, 60);
    area->onFinishAddComment();
    QCOMPARE(area->CommentCount(), 10);

    // Removing the first moves the last into its slot, with its window.
    LaUserComment *lastWindow = area->CommentWindow(9);
    // A copy and not a reference, since slot 9 is gone after the removal.
    const COMMENT_INFO lastRecord = area->Model().comments[9].record;
    QMetaObject::invokeMethod(area->CommentWindow(0)->findChild<QToolButton *>(QStringLiteral("bnDelete")),
                              "click");
    QTRY_COMPARE(area->CommentCount(), 9);
    // The same pointer as before: the window is kept and given the new index, not created again.
    QCOMPARE(area->CommentWindow(0), lastWindow);
    QCOMPARE(lastWindow->Index(), 0);
    QCOMPARE(CommentRules::Title(area->Model().comments[0].record), CommentRules::Title(lastRecord));
    QCOMPARE(area->Model().comments[0].record.iColor, lastRecord.iColor);
    QVERIFY(MenuEntry(area->CommentMenu(), QStringLiteral("Add Text Note"))->isEnabled());
    // The menu lists it first.
    QList<QAction *> entries = area->CommentMenu()->actions();
    // Three other entries come first in the menu, so the note in slot 0 is at index 3.
    QCOMPARE(entries.at(3)->text(), CommentRules::Title(lastRecord));

    // "Show" off hides the window and keeps the region.
    QAction *show = MenuEntry(entries.at(3)->menu(), QStringLiteral("Show"));
    QVERIFY(show->isChecked());
    show->trigger();
    QCOMPARE(area->Model().comments[0].record.iShown, 0);
    QVERIFY(!area->CommentWindow(0)->isVisible());

    area->onDelAllUserComment();
    QCOMPARE(area->CommentCount(), 0);
    QVERIFY(!area->CommentWindow(0));
}

void TestLaPageNotes::badPictures()
{
    QTemporaryDir dir;
    auto p = ShownPage();
    QVERIFY(p);
    WaveformArea *area = p->Area();
    const QRect v = area->ViewRect;
    DragNote(area, 1, v.topLeft() + QPoint(300, 20), v.topLeft() + QPoint(400, 60));
    auto *picture = qobject_cast<LaUserComment_Pic *>(area->CommentWindow(0));
    QVERIFY(picture);
    QString error;
    // Huge dimensions are refused from the header, before decoding.
    QImage wide(9000, 4, QImage::Format_Mono);
    // A new QImage has undefined contents until it is filled.
    wide.fill(0);
    const QString widePath = dir.filePath(QStringLiteral("wide.png"));
    QVERIFY(wide.save(widePath));
    QVERIFY(!picture->LoadPictureFile(widePath, &error));
    QVERIFY(picture->RefusedForSize());
    QVERIFY(!error.isEmpty());
    // A file that is no picture changes nothing.
    const QString junk = dir.filePath(QStringLiteral("junk.jpg"));
    QFile f(junk);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
    // Closing writes the buffered bytes out before the file is loaded.
    f.close();
    QVERIFY(!picture->LoadPictureFile(junk, &error));
    // The previous attempt had set this, so the check also shows that a new attempt resets it.
    QVERIFY(!picture->RefusedForSize());
    QCOMPARE(area->Model().comments[0].payload.size(), 0);

    // A payload that does not decode: the placeholder, the bytes kept.
    area->Model().comments[0].payload = QByteArray("\x89PNG broken", 11);
    area->Model().comments[0].record.iPayloadSize = 11;
    area->RebuildAfterLoad();
    // The window is looked up again after the rebuild instead of reusing the earlier pointer,
    // which may no longer be valid.
    auto *reloaded = qobject_cast<LaUserComment_Pic *>(area->CommentWindow(0));
    QVERIFY(reloaded);
    QVERIFY(!reloaded->HasPicture());
    QCOMPARE(area->Model().comments[0].payload, QByteArray("\x89PNG broken", 11));
}

LUMIDEX_TEST_MAIN(TestLaPageNotes)
#include "TestLaPageNotes.moc"
