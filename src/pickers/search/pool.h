#pragma once
// Helper threads for the secret formula's search: started once, on the first search long
// enough to want them, and kept for the next. Signals stay with the program's own thread.

namespace lp::search_detail {

inline constexpr char kHelperName[] = "lp-search";  // the helpers' thread name, as ps shows it
// For the tests: this many helpers at most start, as if the system refused the next one.
inline constexpr char kThreadLimitVariable[] = "LOTTOPICK_TEST_THREAD_LIMIT";

// Runs task(context) on up to `helpers` pool threads beside the caller, who goes on with its
// own work, until endHelpers returns: it waits for every helper to leave the task. Gives how
// many took the task: fewer, down to none, when the system lets no more threads start.
int beginHelpers(int helpers, void (*task)(void* context), void* context);
void endHelpers();

}  // namespace lp::search_detail
