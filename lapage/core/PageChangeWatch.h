#pragma once

#include <QByteArray>

// What marks a page changed: an edit of something its page file stores.
// The page's parts report their edits (labels and decoders from the
// waveform area, cursors added, deleted or moved, notes, capture settings);
// this decides which of the reports are edits:
// - none while the page rebuilds its views from what a load brought (the
//   area then reports every label and cursor it reads back);
// - capture settings only when what the page file would store of them
//   differs from what it stored, or was read from, last: a settings dialog
//   left with its old values, or a menu entry chosen again, changes nothing.
class PageChangeWatch
{
public:
    // Holds off edits for the life of the object.
    class Rebuild
    {
    public:
        explicit Rebuild(PageChangeWatch &watch) : m_watch(watch) { ++m_watch.m_rebuilds; }
        ~Rebuild() { --m_watch.m_rebuilds; }
        Rebuild(const Rebuild &) = delete;
        Rebuild &operator=(const Rebuild &) = delete;

    private:
        PageChangeWatch &m_watch;
    };

    // Whether a report of a label, decoder, cursor or note edit marks the
    // page changed now.
    bool CountsAsEdit() const { return m_rebuilds == 0; }
    // The stored form of the capture settings when the page was made, loaded
    // or saved.
    void KeepSettings(const QByteArray &stored) { m_kept = stored; }
    // True, and kept, when the settings' stored form differs from the kept
    // one; false while rebuilding.
    bool SettingsEdited(const QByteArray &stored);

private:
    int m_rebuilds = 0;
    QByteArray m_kept;
};
