/*
 * Sends each log line to the live captures and then, if the settings allow, to stderr. One mutex
 * guards the capture list and the writing, so lines from several threads do not mix. A capture is
 * registered from its construction to its destruction.
 */
#include "engine/util/Log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace engine {
namespace {
// Built on first use, so logging also works during the initialisation of other static objects.
std::mutex& LogMutex() {
    static std::mutex m;
    return m;
}
std::vector<LogCapture*>& Captures() {
    static std::vector<LogCapture*> c;
    return c;
}
bool g_echoInfo = false;
bool g_quiet = false;
const char* Prefix(LogLevel level) {
    switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    return "?";
}
} // namespace

void Log::Write(LogLevel level, const std::string& text) {
    // Outside clients may log from their own threads.
    std::lock_guard<std::mutex> lock(LogMutex());
    // Captures come before the quiet and echo tests, so they also receive lines that stderr does
    // not.
    for (LogCapture* c : Captures()) c->entries_.push_back({level, text});
    if (g_quiet) return;
    if (level == LogLevel::Info && !g_echoInfo) return;
    std::fprintf(stderr, "%s: %s\n", Prefix(level), text.c_str());
}

void Log::SetEchoInfo(bool echo) { g_echoInfo = echo; }
void Log::SetQuiet(bool quiet) { g_quiet = quiet; }

LogCapture::LogCapture() {
    std::lock_guard<std::mutex> lock(LogMutex());
    Captures().push_back(this);
}

// Taking the lock makes a Write in progress finish with this capture before it goes away.
LogCapture::~LogCapture() {
    std::lock_guard<std::mutex> lock(LogMutex());
    auto& c = Captures();
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

int LogCapture::Count(LogLevel level, const std::string& needle) const {
    int n = 0;
    for (const auto& e : entries_)
        if (e.level == level && e.text.find(needle) != std::string::npos) ++n;
    return n;
}

bool LogCapture::Contains(const std::string& needle) const {
    for (const auto& e : entries_)
        if (e.text.find(needle) != std::string::npos) return true;
    return false;
}

} // namespace engine
