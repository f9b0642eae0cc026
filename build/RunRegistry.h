#pragma once
// The one owner of the work in progress: every build and run registers here while it goes on, so that
// "is anything running for this project" and Stop have one answer, whoever started the work.
#include <functional>
#include <vector>

class TRunRegistry {
public:
    // Asks the work to end; the work reports its end later, through Ended.
    using TStop = std::function<void()>;

    // Work for the holder (the entry whose run lock it takes) within the project starts. The id names it
    // in Ended. The holder is locked until it is stopped or all its work has ended.
    int Start(const void* project, const void* holder, TStop stop);
    // The work has ended (stopped or not): it leaves the list.
    void Ended(int id);

    // Work of the project or of the holder that has not been stopped.
    bool Running(const void* project) const;
    bool Locked(const void* holder) const;
    // Ids of the work that has not ended, stopped or not, in the order it started.
    std::vector<int> Listed() const;

    // Stop: releases the run lock of the project's first locked holder and asks all its work to end.
    // False when nothing of the project was running.
    bool Stop(const void* project);
    // Releases the holder's run lock and asks its work to end (the entry closes or Cancel was pressed).
    void StopHolder(const void* holder);

private:
    struct TWork {
        int Id;
        const void* Project;
        const void* Holder;
        TStop Stop;
        bool Stopped = false;
    };
    std::vector<TWork> m_work;
    int m_nextId = 1;
};

// Velmo's registry: the windows start work through it, the project model stops the work of entries it
// destroys.
TRunRegistry& RunningWork();
