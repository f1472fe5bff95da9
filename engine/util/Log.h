#pragma once
// Engine log: info, warning and error lines to stderr, and to any capture sinks
// (tests read what was logged through LogCapture).
#include <sstream>
#include <string>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void Write(LogLevel level, const std::string& text);

    template <class... Args> static void Info(const Args&... args) { Write(LogLevel::Info, Join(args...)); }
    template <class... Args> static void Warning(const Args&... args) { Write(LogLevel::Warning, Join(args...)); }
    template <class... Args> static void Error(const Args&... args) { Write(LogLevel::Error, Join(args...)); }

    // Info lines are not echoed to stderr unless asked (tests and tools stay quiet).
    static void SetEchoInfo(bool echo);
    // While quiet, nothing reaches stderr; captures still see everything.
    static void SetQuiet(bool quiet);

    template <class... Args> static std::string Join(const Args&... args) {
        std::ostringstream out;
        (out << ... << args);
        return out.str();
    }
};

// Collects every line logged while it lives (nested captures all see the lines).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& Entries() const { return entries_; }
    // Count of entries at `level` whose text contains `needle`.
    int Count(LogLevel level, const std::string& needle = {}) const;
    bool Contains(const std::string& needle) const;
    void Clear() { entries_.clear(); }

private:
    friend class Log;
    std::vector<LogEntry> entries_;
};

} // namespace engine
