#pragma once

class QString;

// Where a conversion hands the store it filled for the capture's finishing
// step: the acquisition controller, which makes the store readable, rebuilds
// the summary and reports the step to the page.
class LaCaptureSink
{
public:
    virtual ~LaCaptureSink() = default;
    // Runs on the conversion thread. False when the records cannot be read
    // at all (the store is then empty); notice gets what the user must be
    // told, or is emptied.
    virtual bool FinishCapturedData(QString *notice) = 0;
};
