#include "build/RunRegistry.h"

#include <algorithm>

int TRunRegistry::Start(const void* project, const void* holder, TStop stop)
{
    const int id = m_nextId++;
    m_work.push_back({id, project, holder, std::move(stop)});
    return id;
}

void TRunRegistry::Ended(int id)
{
    std::erase_if(m_work, [id](const TWork& w) { return w.Id == id; });
}

bool TRunRegistry::Running(const void* project) const
{
    return std::any_of(m_work.begin(), m_work.end(),
                       [project](const TWork& w) { return !w.Stopped && w.Project == project; });
}

bool TRunRegistry::Locked(const void* holder) const
{
    return std::any_of(m_work.begin(), m_work.end(),
                       [holder](const TWork& w) { return !w.Stopped && w.Holder == holder; });
}

std::vector<int> TRunRegistry::Listed() const
{
    std::vector<int> ids;
    for (const TWork& w : m_work)
        ids.push_back(w.Id);
    return ids;
}

bool TRunRegistry::Stop(const void* project)
{
    const auto first = std::find_if(m_work.begin(), m_work.end(),
                                    [project](const TWork& w) { return !w.Stopped && w.Project == project; });
    if (first == m_work.end())
        return false;
    StopHolder(first->Holder);
    return true;
}

void TRunRegistry::StopHolder(const void* holder)
{
    // The lock goes first and the stop handlers run afterwards: a handler may end its work, or start
    // other work, and so change the list.
    std::vector<TStop> stops;
    for (TWork& w : m_work)
        if (!w.Stopped && w.Holder == holder) {
            w.Stopped = true;
            stops.push_back(w.Stop);
        }
    for (const TStop& stop : stops)
        if (stop)
            stop();
}

TRunRegistry& RunningWork()
{
    static TRunRegistry registry;
    return registry;
}
