#pragma once

#include "papage/core/PAWaitStopSource.h"

#include <functional>

class PACaptureSession;

// A page's capture as the wait-stop dialog waits for it: the queries go to
// the session's worker under its guard (the worker may end while the
// dialog's thread polls), the actions to what the page hands in.
class PASessionWaitSource : public PAWaitStopSource
{
public:
    struct Actions
    {
        std::function<bool()> twoPhase;
        std::function<void()> stopDecoders;
        std::function<void()> refreshStatus;
    };

    PASessionWaitSource(const PACaptureSession *session, Actions actions)
        : m_session(session), m_actions(std::move(actions))
    {
    }

    bool CaptureRunning() const override;
    bool ReaderIdle() const override;
    int ReaderRemainingPercent() const override;
    int WorkFileRemainingPercent(bool flag) const override;
    bool MonitorActive() const override;
    int MonitorProgress() const override;
    QString MonitorStateText() const override;

    bool TwoPhase() const override { return m_actions.twoPhase && m_actions.twoPhase(); }
    void PauseReader() override;
    void StopDecoders() override;
    void RefreshStatus() override;

private:
    const PACaptureSession *m_session;
    Actions m_actions;
};
