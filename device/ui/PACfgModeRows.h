#pragma once

#include <QString>

class QCheckBox;
class QLabel;
class QProgressBar;
class QSlider;
class QWidget;
class VxSpinBox;

// The two rows the analyzer's and the monitor's configuration pages share,
// under the form's object names: repetition (m_cbRepeat, its count
// m_sbRepeat_TimesEd and m_sbRepeat_TimesTxt) and the device memory share
// (m_cbDeviceRAM, m_DeviceRAM_Slider, m_DeviceRAM_progressBar). A check box
// enables its row and the slider drives the bar. Each page loads and stores
// the rows from the run-mode fields of its own mode and lays them out; the
// texts are translated in the page's context.
class PACfgModeRows
{
public:
    // Offsets of the page's fields in the parameter block.
    struct Fields
    {
        int repetitive;
        int repeatCount;
        int memoryOn;
        int memoryPercent;
    };

    // The repetition row goes into `repeatParent`, the memory row into
    // `memoryParent`; `context` is the page's translation context.
    PACfgModeRows(QWidget *repeatParent, QWidget *memoryParent, const char *context, const Fields &fields);

    // The stored values, the rows enabled by their check boxes (each box's
    // clicked is emitted with its value) and the slider's look.
    void Load(const quint8 *block);
    void Store(quint8 *block) const;
    // Both check boxes off, clicked(false) emitted; values stay.
    void Uncheck();
    void Retranslate();
    // Device information item 22 in front of "memory limitation".
    void SetDeviceMemoryText(const char *text);

    QCheckBox *const repeat;
    VxSpinBox *const repeatCount;
    QLabel *const repeatText;
    QCheckBox *const deviceRam;
    QSlider *const slider;
    QProgressBar *const bar;

private:
    const char *const m_context;
    const Fields m_fields;
    QString m_memoryText;
};
