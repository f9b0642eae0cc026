// The job scheduler with stand-in workers: the order jobs start and are handed on in, what waits for what,
// and how a failure, a job that finishes whatever happens and an abort end a run.
#include "build/JobScheduler.h"
#include "build/MutexThread.h"
#include "platform/ChildProcess.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace {

// A run that ends at once with a given result, or (blocking) only when it is stopped.
class TStandIn : public TMutexThread {
public:
    TStandIn(int result, bool blocking) : TMutexThread(true), m_result(result), m_blocking(blocking) {}
    ~TStandIn() override { Shutdown(); }

protected:
    void Execute() override
    {
        if (m_blocking)
            WaitAny({StopFd()});
        SetReturnValue(m_blocking ? ResultStopped : m_result);
    }

private:
    int m_result;
    bool m_blocking;
};

class TOwner : public TMutexThread {
public:
    TOwner() : TMutexThread(true) {}

protected:
    void Execute() override {}
};

// Jobs of the given number of runs each; a run's result from fails (job -> the run that fails), blocking
// runs from blocks. Records what the scheduler asked for.
struct TRecorder {
    std::vector<size_t> Runs;       // runs per job
    std::map<size_t, size_t> Fails, Blocks;
    std::vector<size_t> Begun, Delivered;
    std::vector<std::pair<size_t, size_t>> Ran;  // job, run

    void Wire(TJobScheduler& s)
    {
        s.Jobs.resize(Runs.size());
        s.Begin = [this](size_t job) {
            Begun.push_back(job);
            return true;
        };
        s.Next = [this](size_t job, size_t run) -> std::unique_ptr<TMutexThread> {
            if (run >= Runs[job])
                return nullptr;
            const bool fails = Fails.count(job) && Fails[job] == run;
            return std::make_unique<TStandIn>(fails ? ResultFailed : ResultDone, Blocks.count(job) && Blocks[job] == run);
        };
        s.Ended = [this](size_t job, size_t run, TMutexThread&, int result) {
            Ran.push_back({job, run});
            return result == ResultDone;
        };
        s.Deliver = [this](size_t job) { Delivered.push_back(job); };
    }
};

using Jobs = std::vector<size_t>;

}  // namespace

TEST(JobScheduler, ReadyJobsStartInPriorityOrderAndAreHandedOnInJobOrder)
{
    for (const bool onCaller : {false, true}) {
        SCOPED_TRACE(onCaller);
        TOwner owner;
        TRecorder r;
        r.Runs = {2, 1, 1};
        TJobScheduler s;
        r.Wire(s);
        s.OnCaller = onCaller;
        s.Priority = {2, 0, 1};
        EXPECT_EQ(s.Run(owner), TJobScheduler::TOutcome::Done);
        EXPECT_EQ(r.Begun, (Jobs{2, 0, 1}));
        // One worker: a job's runs one after the other before the next job starts.
        EXPECT_EQ(r.Ran, (std::vector<std::pair<size_t, size_t>>{{2, 0}, {0, 0}, {0, 1}, {1, 0}}));
        EXPECT_EQ(r.Delivered, (Jobs{0, 1, 2}));
    }
}

TEST(JobScheduler, AJobWaitsForTheFirstRunsItNeedsAndADeferredOneForAllElse)
{
    TOwner owner;
    TRecorder r;
    r.Runs = {1, 1, 2};
    TJobScheduler s;
    r.Wire(s);
    s.Workers = 3;
    s.Jobs[0].After = {1};
    s.Jobs[1].Deferred = true;
    EXPECT_EQ(s.Run(owner), TJobScheduler::TOutcome::Done);
    EXPECT_EQ(r.Begun, (Jobs{2, 1, 0}));
    EXPECT_EQ(r.Delivered, (Jobs{0, 1, 2}));

    // Jobs that wait for each other: nothing runs, and the run says so.
    TRecorder cycle;
    cycle.Runs = {1, 1};
    TJobScheduler stuck;
    cycle.Wire(stuck);
    stuck.Workers = 2;
    stuck.Jobs[0].After = {1};
    stuck.Jobs[1].After = {0};
    EXPECT_EQ(stuck.Run(owner), TJobScheduler::TOutcome::Stuck);
    EXPECT_TRUE(cycle.Begun.empty());
}

TEST(JobScheduler, AFailureStartsNothingNewWhileAFinishingJobRunsToItsEnd)
{
    TOwner owner;
    TRecorder r;
    r.Runs = {2, 1, 1};
    r.Fails = {{1, 0}};
    TJobScheduler s;
    r.Wire(s);
    s.Workers = 2;
    s.Priority = {1, 0, 2};  // the failing job's end is seen first
    s.Jobs[0].Finishes = true;
    EXPECT_EQ(s.Run(owner), TJobScheduler::TOutcome::Failed);
    EXPECT_EQ(r.Begun, (Jobs{1, 0}));  // job 2 never starts
    EXPECT_NE(std::find(r.Ran.begin(), r.Ran.end(), std::pair<size_t, size_t>{0, 1}), r.Ran.end());
    EXPECT_EQ(r.Delivered, (Jobs{0, 1, 2}));  // every job is handed on at the end
}

TEST(JobScheduler, AnAbortEndsTheRunsUnderWay)
{
    TOwner owner;
    TRecorder r;
    r.Runs = {1, 1};
    r.Blocks = {{1, 0}};  // ends only when stopped
    TJobScheduler s;
    r.Wire(s);
    s.Workers = 2;
    s.Priority = {1, 0};
    s.Ended = [&](size_t job, size_t run, TMutexThread&, int result) {
        r.Ran.push_back({job, run});
        if (job == 0)
            s.Abort();
        return job != 0 && result == ResultDone;
    };
    EXPECT_EQ(s.Run(owner), TJobScheduler::TOutcome::Failed);
    EXPECT_EQ(r.Ran.size(), 2u);
    EXPECT_EQ(r.Delivered, (Jobs{0, 1}));
}
