#include "editor/ChangedRegion.h"

#include <algorithm>

void TChangedRegion::Touch(long position)
{
    if (!m_any) {
        m_any = true;
        m_start = m_end = position;
        return;
    }
    m_start = std::min(m_start, position);
    m_end = std::max(m_end, position);
}

void TChangedRegion::Inserted(long position, long length)
{
    Touch(position);
    m_end += length;  // the stretch reaches the insertion point, so everything after it moves
}

void TChangedRegion::Deleted(long position, long length)
{
    Touch(position);
    m_end = m_end >= position + length ? m_end - length : position;
}
