#pragma once

// A real logic-analyzer page over the SPMI demo traffic (SCLK = channel 0,
// SDAT = channel 1, at the page's default 200 MHz), as a capture would leave
// it. The page's own
// waveform area lists the plug-ins of the program's plug-in folder; an SPMI
// decode label is added through its add menu, as a user picks it.

#include "ModalDriver.h"
#include "SpmiCapture.h"
#include "SpmiDemoTraffic.h"
#include "lapage/ui/LaSubWindow.h"
#include "waveform/ui/WaveformArea.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>

#include <memory>

struct SpmiLaPage
{
    std::unique_ptr<LaSubWindow> page = std::make_unique<LaSubWindow>(nullptr);

    explicit SpmiLaPage(int repeats)
    {
        WaveformArea *area = page->Area();
        SpmiTrafficBuilder bus(0, 1, 5);
        BuildSpmiDemoTraffic(bus, repeats);
        FillSpmiStore(area->Model().store, bus, 1000000000000 / page->GetSampleRate());
        area->Model().summary.Build(area->Model().store);
    }

    WaveformArea *Area() const { return page->Area(); }

    // The entry of the area's "Add Protocol Decode" menu, null when missing.
    QAction *DecoderEntry(const QString &displayName) const
    {
        if (!Area()->DecoderMenu())
            return nullptr;
        for (QAction *action : Area()->DecoderMenu()->actions()) {
            if (action->data().toString() == displayName)
                return action;
        }
        return nullptr;
    }

    // Picks the decoder from the add menu and answers the plug-in's settings
    // dialog of the first decode with OK. Returns the new label's index, -1
    // when the menu has no such entry.
    int AddDecodeLabel(const QString &displayName)
    {
        QAction *entry = DecoderEntry(displayName);
        if (!entry)
            return -1;
        onNextModal([](QWidget *dialog) {
            for (QPushButton *b : dialog->findChildren<QPushButton *>()) {
                if (b->text() == QLatin1String("OK")) {
                    b->click();
                    return;
                }
            }
        });
        Area()->onAddMenuSelected(entry);
        return Area()->Model().labels.Count() - 1;
    }
};
