/*
 * Loads a JSON file and turns each handled failure into a problem text with a position where one
 * can be found, and checks names used in content. ReadJsonFile returns true only when `out` holds
 * the parsed document.
 */
#include "engine/content/JsonFile.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

#include "engine/content/ReadContext.h"

namespace engine {

// With `missing` given, an absent file sets it to true and adds no problem, which suits optional
// files. It is never set to false here, so the caller must initialise it.
bool ReadJsonFile(const std::string& file, Json& out, std::vector<std::string>& problems, bool* missing) {
    struct stat st {};
    // Opening a directory as a stream can succeed on some platforms, so only regular files go on.
    if (stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        if (missing) *missing = true;
        else problems.push_back(FormatProblem(file, "", "", "no such file"));
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        problems.push_back(FormatProblem(file, "", "", "cannot be read"));
        return false;
    }
    std::ostringstream buf;
    buf << in.rdbuf();
    const std::string text = buf.str();
    // parse_error derives from Json::exception, so its handler has to come first.
    try {
        out = Json::parse(text);
    } catch (const Json::parse_error& e) {
        size_t at = e.byte == 0 ? 0 : e.byte - 1;
        if (at > text.size()) at = text.size();
        size_t line = 1, column = 1;
        for (size_t i = 0; i < at; ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        problems.push_back(FormatProblem(file, "", "",
                                         "malformed JSON at line " + std::to_string(line) + ", column " +
                                             std::to_string(column)));
        return false;
    } catch (const Json::exception& e) {
        // A number beyond the range of a double ("1e400"): the parser names the number, not where it is.
        std::string what = e.what();
        std::string where;
        // The number stands between the first and last quote of the message; its first occurrence
        // in the text gives the position. If it is not found, the position is left out.
        size_t open = what.find('\''), close = what.rfind('\'');
        if (open != std::string::npos && close > open + 1) {
            const std::string number = what.substr(open + 1, close - open - 1);
            if (size_t at = text.find(number); at != std::string::npos) {
                size_t line = 1 + static_cast<size_t>(std::count(text.begin(), text.begin() + at, '\n'));
                size_t lineStart = text.rfind('\n', at);
                size_t column = at - (lineStart == std::string::npos ? 0 : lineStart + 1) + 1;
                where = " at line " + std::to_string(line) + ", column " + std::to_string(column);
            }
            problems.push_back(FormatProblem(file, "", "", "the number " + number + where +
                                                               " is beyond the range of a double"));
        } else {
            problems.push_back(FormatProblem(file, "", "", std::string("cannot be read: ") + e.what()));
        }
        return false;
    }
    return true;
}

// Accepts "UI/hpBar (2)" when slashes are allowed. Otherwise the slash fails the character test.
bool IsContentName(const std::string& name, bool allowSlashes) {
    if (name.empty()) return false;
    size_t start = 0;
    while (true) {
        size_t slash = allowSlashes ? name.find('/', start) : std::string::npos;
        std::string part = name.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        // An empty part means a leading, trailing or doubled slash; the dot test refuses "..", "."
        // and hidden names.
        if (part.empty() || part[0] == '.') return false;
        for (char c : part) {
            bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' ||
                      c == '_' || c == '-' || c == '.' || c == '(' || c == ')';
            if (!ok) return false;
        }
        if (slash == std::string::npos) return true;
        start = slash + 1;
    }
}

} // namespace engine
