#pragma once

#include "papage/core/TrendGraphSection.h"
#include "papage/core/TrendRestoredSection.h"

#include <QCoreApplication>

#include <memory>

// The trend graph of a page body read where no widget may be made (the main
// window's load job runs on the wait dialog's thread): the section as read,
// kept until the page hands it to its graph container on the GUI thread.
// It only reads; it has no graph of its own to write.
class TrendPendingSection : public TrendGraphSection
{
    Q_DECLARE_TR_FUNCTIONS(TrendPendingSection)
public:
    bool Serialize(vXDataStream &stream, bool save) override;
    QString SectionError() const override { return m_error; }

    bool HasSection() const { return m_section != nullptr; }
    // The section read last; null when none was read (or it was taken).
    std::unique_ptr<TrendRestoredSection> Take() { return std::move(m_section); }

private:
    std::unique_ptr<TrendRestoredSection> m_section;
    QString m_error;
};
