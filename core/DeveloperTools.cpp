/*
 * Combines a process-wide flag, off until SetFlag is called, with whether NDEBUG was defined for
 * this compilation.
 */
#include "core/DeveloperTools.h"

namespace game {

namespace {
bool g_flag = false;
}

bool DeveloperTools::DevelopmentBuild() {
#ifdef NDEBUG
    return false;
#else
    return true;
#endif
}

bool DeveloperTools::Enabled() { return g_flag || DevelopmentBuild(); }

void DeveloperTools::SetFlag(bool on) { g_flag = on; }

} // namespace game
