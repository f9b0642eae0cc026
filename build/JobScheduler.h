#pragma once
// Runs the jobs of a build step on up to a number of workers at once. A job is a chain of runs (a compile,
// then its assembler), one after another in a worker slot of its own; it may wait for the first run of
// other jobs (the compiles that make the modules it uses). Ready jobs start in the order of priority, and
// their results are handed on in job order whatever order they end in. After a failure nothing new
// starts and the runs under way end; a stop of the owner ends them all at once.
// With one worker the jobs run one after another in that order: the plain sequential driver.
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

class TMutexThread;

class TJobScheduler {
public:
    struct TJob {
        std::vector<size_t> After;  // jobs whose first run must have ended well (or that needed none) first
        bool Deferred = false;      // starts only once nothing else can: it needs what no job makes
        // Runs to its end whatever the other jobs do, unless the run is stopped or aborted (the analysis
        // among the compiles: its report is wanted even when a compile fails).
        bool Finishes = false;
        // Runs beside the workers, in none of their places: Workers counts the other jobs' runs only (the
        // analysis beside the compiles, which are as many at once as the user asked for).
        bool Beside = false;
    };
    enum class TOutcome { Done, Failed, Stopped, Stuck };

    std::vector<TJob> Jobs;
    // The order in which jobs that may start are started (indices into Jobs); empty: job order.
    std::vector<size_t> Priority;
    size_t Workers = 1;
    // With one worker, a tool runs on the caller's own thread, which has nothing else to do meanwhile: it is
    // woken once by the tool's end instead of by a worker thread's (under load each wake can wait for a
    // processor).
    bool OnCaller = false;

    // The job may start now: false when it needs no run (it counts as complete, its modules as made).
    std::function<bool(size_t job)> Begin;
    // The job's next run (its step-th), prepared and not started; none when the job is complete.
    std::function<std::unique_ptr<TMutexThread>(size_t job, size_t step)> Next;
    // A run has ended with the worker's result code: false when it failed.
    std::function<bool(size_t job, size_t step, TMutexThread& worker, int result)> Ended;
    // A job's results may be handed on: called once per job in job order, when it and those before it are
    // complete, or, after a failure or stop, when nothing runs any more.
    std::function<void(size_t job)> Deliver;

    // owner: the thread that waits, whose stop ends every run. Stuck: jobs waited for each other.
    TOutcome Run(TMutexThread& owner);
    // From a callback: every run under way ends at once and nothing more starts (a failure that makes the
    // other jobs' work worthless). The run then fails.
    void Abort() { m_aborted = true; }

private:
    bool m_aborted = false;
};
