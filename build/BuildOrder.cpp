#include "build/BuildOrder.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>

std::vector<int> TBuildOrder::Sequence() const
{
    // Always the first source in project order whose modules are all placed.
    const size_t n = DependsOn.size();
    std::vector<size_t> waiting(n, 0);
    std::vector<std::vector<int>> users(n);
    for (size_t i = 0; i < n; ++i)
        for (const auto& use : DependsOn[i]) {
            ++waiting[i];
            users[static_cast<size_t>(use.To)].push_back(static_cast<int>(i));
        }
    std::set<int> ready;
    for (size_t i = 0; i < n; ++i)
        if (waiting[i] == 0)
            ready.insert(static_cast<int>(i));
    std::vector<int> sequence;
    std::vector<bool> placed(n, false);
    while (!ready.empty()) {
        const int next = *ready.begin();
        ready.erase(ready.begin());
        sequence.push_back(next);
        placed[static_cast<size_t>(next)] = true;
        for (const int user : users[static_cast<size_t>(next)])
            if (--waiting[static_cast<size_t>(user)] == 0)
                ready.insert(user);
    }
    for (size_t i = 0; i < n; ++i)
        if (!placed[i])
            sequence.push_back(static_cast<int>(i));
    return sequence;
}

TBuildOrder PlanBuildOrder(const std::vector<TSourceFacts>& sources)
{
    const int n = static_cast<int>(sources.size());
    TBuildOrder order;
    std::map<std::string, std::pair<int, int>> definedBy;  // the source and its line
    for (int i = 0; i < n; ++i)
        for (const auto& d : sources[static_cast<size_t>(i)].Defines) {
            const auto [first, fresh] = definedBy.emplace(d.Name, std::make_pair(i, d.Line));  // the first wins
            if (!fresh && first->second.first != i)
                order.Duplicates.push_back({d.Name, first->second.first, i, first->second.second, d.Line});
        }

    order.DependsOn.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        auto& deps = order.DependsOn[static_cast<size_t>(i)];
        for (const auto& u : sources[static_cast<size_t>(i)].Uses) {
            const auto d = definedBy.find(u.Name);
            if (d == definedBy.end()) {
                order.Missing.push_back({i, u.Name, u.Line});
            } else if (d->second.first != i && std::none_of(deps.begin(), deps.end(), [&](const TBuildOrder::TUse& x) {
                           return x.To == d->second.first;
                       })) {
                deps.push_back({i, d->second.first, u.Name, u.Line});
            }
        }
    }

    // Cycles: depth-first search; a use that leads back onto the current path closes a cycle. Each source
    // takes part in at most one reported cycle.
    std::vector<int> state(static_cast<size_t>(n), 0);  // 0 new, 1 on the path, 2 done
    std::vector<TBuildOrder::TUse> path;
    std::vector<bool> reported(static_cast<size_t>(n), false);
    std::function<void(int)> visit = [&](int i) {
        state[static_cast<size_t>(i)] = 1;
        for (const auto& use : order.DependsOn[static_cast<size_t>(i)]) {
            const int j = use.To;
            if (state[static_cast<size_t>(j)] == 1) {
                auto start = std::find_if(path.begin(), path.end(), [&](const TBuildOrder::TUse& u) { return u.From == j; });
                std::vector<TBuildOrder::TUse> cycle(start, path.end());
                cycle.push_back(use);
                if (std::none_of(cycle.begin(), cycle.end(), [&](const TBuildOrder::TUse& u) {
                        return reported[static_cast<size_t>(u.From)];
                    })) {
                    for (const auto& u : cycle)
                        reported[static_cast<size_t>(u.From)] = true;
                    order.Cycles.push_back(std::move(cycle));
                }
            } else if (state[static_cast<size_t>(j)] == 0) {
                path.push_back(use);
                visit(j);
                path.pop_back();
            }
        }
        state[static_cast<size_t>(i)] = 2;
    };
    for (int i = 0; i < n; ++i)
        if (state[static_cast<size_t>(i)] == 0)
            visit(i);
    return order;
}
