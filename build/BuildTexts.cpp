#include "build/BuildTexts.h"

#include "app/StartupTexts.h"

std::string TBuildText::Text() const
{
    return m_entry ? FormatText(StringTable[*m_entry], m_arguments) : std::string(m_fixed ? m_fixed : "");
}

std::string TBuildText::English() const
{
    return m_entry ? FormatText(BuiltInString(*m_entry), m_arguments) : std::string(m_fixed ? m_fixed : "");
}
