#pragma once
// Keeps the waiting routines and resumes them at their points of the frame.
#include <memory>
#include <vector>

namespace engine {

class Component;
class RoutineState;
class Routine;
struct TimeState;

class RoutineScheduler {
public:
    explicit RoutineScheduler(const TimeState& time) : time_(time) {}
    ~RoutineScheduler();

    // Makes the state and runs the routine until its first wait.
    std::shared_ptr<RoutineState> Start(Component* owner, Routine routine);

    // After Update: next frame, game and real seconds, frame counts, predicates.
    void RunAfterUpdate();
    // After each physics step.
    void RunFixedStep();
    // After rendering.
    void RunEndOfFrame();

    size_t WaitingCount() const;
    static double GameTimeOf(const RoutineState& s);
    static double RealTimeOf(const RoutineState& s);
    const TimeState& time() const { return time_; }

private:
    friend class RoutineState;
    void Enqueue(RoutineState& s);
    void RunList(std::vector<std::shared_ptr<RoutineState>>& list, bool (*ready)(const RoutineState&, const TimeState&));

    const TimeState& time_;
    std::vector<std::shared_ptr<RoutineState>> afterUpdate_, fixedStep_, endOfFrame_;
};

} // namespace engine
