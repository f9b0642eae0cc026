#include "build/Environment.h"

#include <strings.h>

extern char** environ;

static bool SameName(const std::string& line, const std::string& name)
{
    return line.size() > name.size() && line[name.size()] == '=' &&
           ::strncasecmp(line.data(), name.data(), name.size()) == 0;
}

int TEnvironment::IndexOf(const std::string& name) const
{
    for (size_t i = 0; i < m_lines.size(); ++i)
        if (SameName(m_lines[i], name))
            return static_cast<int>(i);
    return -1;
}

void TEnvironment::LoadCurrent()
{
    BeginUpdate();
    for (char** e = environ; e && *e; ++e)
        Add(*e);
    EndUpdate();
}

void TEnvironment::Add(const std::string& line)
{
    const auto eq = line.find('=');
    if (eq == std::string::npos || eq == 0)
        return;
    const int i = IndexOf(line.substr(0, eq));
    if (i >= 0)
        m_lines[static_cast<size_t>(i)] = line;
    else
        m_lines.push_back(line);
    Changed();
}

std::string TEnvironment::GetValue(const std::string& name) const
{
    const int i = IndexOf(name);
    return i < 0 ? std::string() : m_lines[static_cast<size_t>(i)].substr(name.size() + 1);
}

void TEnvironment::SetValue(const std::string& name, const std::string& value)
{
    Add(name + "=" + value);
}

void TEnvironment::Remove(const std::string& name)
{
    const int i = IndexOf(name);
    if (i < 0)
        return;
    m_lines.erase(m_lines.begin() + i);
    Changed();
}

void TEnvironment::EndUpdate()
{
    if (m_updates > 0 && --m_updates == 0 && m_pending)
        Rebuild();
}

void TEnvironment::Changed()
{
    if (m_updates > 0)
        m_pending = true;
    else
        Rebuild();
}

void TEnvironment::Rebuild()
{
    m_pending = false;
    size_t size = 1;
    for (const auto& l : m_lines)
        size += l.size() + 1;
    m_block.assign(size, '\0');
    m_pointers.clear();
    size_t at = 0;
    for (const auto& l : m_lines) {
        m_pointers.push_back(m_block.data() + at);
        l.copy(m_block.data() + at, l.size());
        at += l.size() + 1;
    }
    m_pointers.push_back(nullptr);
}

void PrepareToolEnvironment(TEnvironment& env, const std::string& binPath, const std::string& libPath,
                            bool withLibraryPath)
{
    env.BeginUpdate();
    env.LoadCurrent();
    // With no tool folder of its own the toolchain is found on the inherited PATH.
    const std::string old = env.GetValue("PATH");
    if (!binPath.empty())
        env.SetValue("PATH", old.empty() ? binPath : binPath + ":" + old);
    if (withLibraryPath && !libPath.empty())
        env.SetValue("LIBRARY_PATH", libPath);
    env.EndUpdate();
}
