/*
 * Gives a test its own content root and an empty journal: the constructor registers the types,
 * makes the folder and points the content system at it, Write fills it, and the destructor deletes
 * it.
 */
#include "ContentFixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace content_test {

ContentFixture::ContentFixture() {
    RegisterTestTypes();
    // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable
    // string.
    std::string pattern = (std::filesystem::temp_directory_path() / "tdcontent-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    root = pattern;
    content().SetRoot(root);
    Probe::Journal().clear();
}

ContentFixture::~ContentFixture() {
    // With an error_code, a failed removal is ignored rather than thrown from the destructor.
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
}

void ContentFixture::Write(const std::string& relative, const std::string& text) {
    std::filesystem::path p = std::filesystem::path(root) / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

} // namespace content_test
