/*
 * Wraps each commit of an inner store in numbered, immediately flushed report lines: the changes
 * as JSON first, then success or failure under the same number.
 */
#include "tools/tdautoplay/FlushReportingStore.h"

#include <nlohmann/json.hpp>

namespace autoplay {

FlushReportingStore::FlushReportingStore(std::shared_ptr<engine::SettingsStore> inner, std::FILE* out)
    : inner_(std::move(inner)), out_(out) {}

std::string FlushReportingStore::ChangesJson(bool clearFirst, const std::vector<engine::SettingsChange>& changes) {
    // Explicit empty containers, so a flush without changes gives {} and [] rather than null.
    nlohmann::json set = nlohmann::json::object();
    nlohmann::json deleted = nlohmann::json::array();
    for (const engine::SettingsChange& c : changes) {
        if (!c.value) {
            deleted.push_back(c.key);
        } else if (const int* i = std::get_if<int>(&*c.value)) {
            // The type tag keeps kinds apart: int 3 becomes {"int":3}, the text "3"
            // {"string":"3"}.
            set[c.key] = {{"int", *i}};
        } else if (const float* f = std::get_if<float>(&*c.value)) {
            set[c.key] = {{"float", *f}};
        } else {
            set[c.key] = {{"string", std::get<std::string>(*c.value)}};
        }
    }
    // Indent -1 and JSON's escaping of line breaks keep the report on one line.
    const nlohmann::json j = {{"clear", clearFirst}, {"set", set}, {"delete", deleted}};
    // A stored text that is not UTF-8 must not stop the report.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void FlushReportingStore::Commit(bool clearFirst, const std::vector<engine::SettingsChange>& changes) {
    // Counts attempts: after "flush-failed 3" comes "flush 4".
    const int seq = ++seq_;
    // Written out before the commit starts: a kill during the commit leaves the line complete.
    std::fprintf(out_, "flush %d %s\n", seq, ChangesJson(clearFirst, changes).c_str());
    std::fflush(out_);
    try {
        inner_->Commit(clearFirst, changes);
    } catch (...) {
        std::fprintf(out_, "flush-failed %d\n", seq);
        std::fflush(out_);
        // Rethrown so the caller still learns that the commit failed.
        throw;
    }
    std::fprintf(out_, "flushed %d\n", seq);
    std::fflush(out_);
}

} // namespace autoplay
