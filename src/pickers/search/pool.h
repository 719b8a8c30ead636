#pragma once
// Helper threads for the secret formula's search: started once, on the first search long
// enough to want them, and kept for the next. Signals stay with the program's own thread.

namespace lp::search_detail {

inline constexpr char kHelperName[] = "lp-search";  // the helpers' thread name, as ps shows it

// Runs task(context) on `helpers` pool threads beside the caller, who goes on with its own
// work, until endHelpers returns: it waits for every helper to leave the task.
void beginHelpers(int helpers, void (*task)(void* context), void* context);
void endHelpers();

}  // namespace lp::search_detail
