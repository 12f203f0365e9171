#pragma once

#include <QPushButton>

// A push button that carries a number (a condition or a sequence ordinal)
// and whether it selects a level, so one slot serves a whole column of them.
class VxPushButton : public QPushButton
{
public:
    using QPushButton::QPushButton;

    int Id() const { return m_id; }
    void SetId(int id) { m_id = id; }
    bool IsLevelButton() const { return m_levelButton; }
    void SetLevelButton(bool on) { m_levelButton = on; }

private:
    int m_id = -1;
    bool m_levelButton = false;
};
