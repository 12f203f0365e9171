/*
 * Reads a trend-graph section into a fresh object and adopts it on success alone, so a refused
 * read keeps the section held before.
 */
#include "papage/core/TrendPendingSection.h"

#include "papage/core/TrendSectionReader.h"

bool TrendPendingSection::Serialize(vXDataStream &stream, bool save)
{
    m_error.clear();
    if (save) {
        m_error = tr("A trend graph read from a file is written by the page's graph.");
        return false;
    }
    auto section = std::make_unique<TrendRestoredSection>();
    if (!TrendSectionReader::Read(stream, *section, &m_error))
        return false;
    m_section = std::move(section);
    return true;
}
