#include "build/BuildTexts.h"

std::string TBuildText::Text() const { return m_entry ? StringTable[*m_entry] : std::string(m_fixed ? m_fixed : ""); }

std::string TBuildText::English() const
{
    return m_entry ? BuiltInString(*m_entry) : std::string(m_fixed ? m_fixed : "");
}
