#pragma once
// Where an event was raised. std::source_location where the standard library and the
// compiler both provide it; clang 14 with libstdc++ 12 (the fuzz build) does not, so the
// same three accessors come from the compiler's builtins there.
#include <version>
#if defined(__cpp_lib_source_location)
#include <source_location>
#endif

namespace engine {

#if defined(__cpp_lib_source_location)
using SourceLocation = std::source_location;
#else
struct SourceLocation {
    static constexpr SourceLocation current(const char* file = __builtin_FILE(), int line = __builtin_LINE(),
                                            const char* function = __builtin_FUNCTION()) noexcept {
        SourceLocation s;
        s.file_ = file;
        s.line_ = line;
        s.function_ = function;
        return s;
    }
    constexpr const char* file_name() const noexcept { return file_; }
    constexpr unsigned line() const noexcept { return static_cast<unsigned>(line_); }
    constexpr const char* function_name() const noexcept { return function_; }

private:
    const char* file_ = "";
    int line_ = 0;
    const char* function_ = "";
};
#endif

} // namespace engine
