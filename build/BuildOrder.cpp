#include "build/BuildOrder.h"

#include <algorithm>
#include <functional>
#include <map>

TBuildOrder PlanBuildOrder(const std::vector<TSourceFacts>& sources)
{
    const int n = static_cast<int>(sources.size());
    std::map<std::string, int> definedBy;
    for (int i = 0; i < n; ++i)
        for (const auto& d : sources[static_cast<size_t>(i)].Defines)
            definedBy.emplace(d.Name, i);  // the first definition wins

    TBuildOrder order;
    order.DependsOn.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        auto& deps = order.DependsOn[static_cast<size_t>(i)];
        for (const auto& u : sources[static_cast<size_t>(i)].Uses) {
            const auto d = definedBy.find(u.Name);
            if (d == definedBy.end()) {
                order.Missing.push_back({i, u.Name, u.Line});
            } else if (d->second != i && std::none_of(deps.begin(), deps.end(), [&](const TBuildOrder::TUse& x) {
                           return x.To == d->second;
                       })) {
                deps.push_back({i, d->second, u.Name, u.Line});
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
