#include "build/JobScheduler.h"

#include "build/OutputThread.h"
#include "platform/ChildProcess.h"

#include <algorithm>
#include <numeric>

namespace {
// A run on the caller's thread: a tool in place, any other worker on its own thread while the caller waits.
int RunOnCaller(TMutexThread& worker, TMutexThread& owner)
{
    if (auto* tool = dynamic_cast<TOutputThread*>(&worker)) {
        tool->CallerStopFd = owner.StopFd();
        return tool->RunHere();
    }
    worker.Resume();
    if (WaitAny({worker.FinishedFd(), owner.StopFd()}) == 1 && !worker.Finished())
        worker.Stop();
    return worker.WaitFor();
}
}  // namespace

TJobScheduler::TOutcome TJobScheduler::Run(TMutexThread& owner)
{
    struct TState {
        bool Started = false, Complete = false, Made = false;
        size_t Step = 0;
        std::unique_ptr<TMutexThread> Worker;
    };
    const size_t count = Jobs.size();
    const size_t workers = std::max<size_t>(1, Workers);
    const bool here = OnCaller && workers == 1;
    std::vector<TState> state(count);
    std::vector<size_t> order = Priority;
    if (order.empty()) {
        order.resize(count);
        std::iota(order.begin(), order.end(), size_t{0});
    }
    m_aborted = false;
    bool failure = false, deferredMayStart = false;
    size_t delivered = 0, firstOpen = 0, slots = 0;  // slots: runs under way in a worker's place
    size_t besideLeft = std::count_if(Jobs.begin(), Jobs.end(), [](const TJob& j) { return j.Beside; });
    std::vector<size_t> running;  // the jobs whose run is under way on a worker, in the order they started
    const auto stopped = [&] { return owner.Terminated(); };
    const auto deliverReady = [&] {
        while (delivered < count && (state[delivered].Complete || (running.empty() && (failure || stopped()))))
            Deliver(delivered++);
    };
    // What follows a run's end: the job's next run, or its end.
    const auto ended = [&](size_t job, int result) -> std::unique_ptr<TMutexThread> {
        TState& s = state[job];
        const bool ok = Ended(job, s.Step, *s.Worker, result);
        s.Worker.reset();
        ++s.Step;
        if (!ok || m_aborted) {
            failure = true;
            s.Complete = true;
            return nullptr;
        }
        s.Made = true;
        const bool goesOn = !stopped() && (!failure || Jobs[job].Finishes);
        std::unique_ptr<TMutexThread> next = goesOn ? Next(job, s.Step) : nullptr;
        if (!next)
            s.Complete = true;
        return next;
    };
    // Starts the job's first run; on the caller, runs the whole job.
    const auto launch = [&](size_t job) {
        TState& s = state[job];
        s.Worker = Next(job, 0);
        if (!s.Worker) {
            s.Complete = s.Made = true;
            return;
        }
        if (here && !Jobs[job].Beside) {
            while (s.Worker) {
                const int result = RunOnCaller(*s.Worker, owner);
                s.Worker = ended(job, result);
            }
            deliverReady();
            return;
        }
        s.Worker->Resume();
        running.push_back(job);
        if (!Jobs[job].Beside)
            ++slots;
    };

    for (;;) {
        // A job complete at once (up to date, or run on the caller) lets its users start: the pass repeats
        // while that happens.
        for (bool again = true; again && !failure && !stopped();) {
            again = false;
            while (firstOpen < count && state[order[firstOpen]].Started)
                ++firstOpen;
            for (size_t p = firstOpen; p < count && !failure && !stopped(); ++p) {
                const size_t job = order[p];
                TState& s = state[job];
                if (slots >= workers && !Jobs[job].Beside) {
                    if (besideLeft == 0)
                        break;
                    continue;
                }
                if (s.Started || (Jobs[job].Deferred && !deferredMayStart))
                    continue;
                const auto& after = Jobs[job].After;
                if (!std::all_of(after.begin(), after.end(), [&](size_t a) { return state[a].Made; }))
                    continue;
                s.Started = true;
                if (Jobs[job].Beside)
                    --besideLeft;
                if (!Begin(job)) {
                    s.Complete = s.Made = true;
                    again = true;
                    continue;
                }
                launch(job);
                if (s.Complete) {
                    // Run on the caller: the next job is again the first ready one in order.
                    again = true;
                    break;
                }
            }
        }
        if (running.empty() && !deferredMayStart && !failure && !stopped() &&
            std::any_of(state.begin(), state.end(), [](const TState& s) { return !s.Started; })) {
            deferredMayStart = true;  // all that can run has: what waits for what nobody makes goes now
            continue;
        }
        deliverReady();
        if (running.empty())
            break;
        std::vector<int> fds{owner.StopFd()};
        for (const size_t job : running)
            fds.push_back(state[job].Worker->FinishedFd());
        if (WaitAny(fds) == 0 || m_aborted) {
            for (const size_t job : running)
                state[job].Worker->Stop();
        }
        std::vector<size_t> still;
        for (const size_t job : std::vector<size_t>(running)) {
            TState& s = state[job];
            if (!s.Worker->Finished() && !stopped() && !m_aborted) {
                still.push_back(job);
                continue;
            }
            const int result = s.Worker->WaitFor();
            if ((s.Worker = ended(job, result))) {
                s.Worker->Resume();
                still.push_back(job);
            } else if (!Jobs[job].Beside) {
                --slots;
            }
            if (m_aborted)
                for (const size_t other : running)
                    if (state[other].Worker)
                        state[other].Worker->Stop();
        }
        running = std::move(still);
        // Handed on before anything new starts, so that the window hears of each job in the order it ran.
        deliverReady();
    }
    // Work that was all done stands, even when a stop came after it.
    const bool allDone = std::all_of(state.begin(), state.end(), [](const TState& s) { return s.Complete; });
    if (stopped() && (failure || !allDone))
        return TOutcome::Stopped;
    if (failure)
        return TOutcome::Failed;
    return allDone ? TOutcome::Done : TOutcome::Stuck;
}
