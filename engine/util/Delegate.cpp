/*
 * Builds the warning text for handlers whose target has died, naming the target and the place of
 * the raise.
 */
#include "engine/util/Delegate.h"

#include "engine/util/Log.h"

namespace engine::detail {

void LogDroppedHandler(const Life& target, std::string_view from) {
    Log::Warning("dropped a handler of destroyed ", target.name.empty() ? std::string("object") : target.name,
                 " from ", from, "; it was never removed");
}

std::string DescribeRaise(const SourceLocation& where) {
    std::string_view file = where.file_name();
    // Keeps what follows the last slash, so "game/Tower.cpp" becomes "Tower.cpp"; a path without
    // one stays whole.
    if (const size_t slash = file.find_last_of('/'); slash != std::string_view::npos) file.remove_prefix(slash + 1);
    return "the event raised at " + std::string(file) + ":" + std::to_string(where.line()) + " in " +
           where.function_name();
}

} // namespace engine::detail
