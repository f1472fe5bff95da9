#pragma once
// A content folder of its own for each test, in a fresh temporary directory.
#include <string>

#include "ContentTestTypes.h"
#include "engine/content/Content.h"
#include "engine/object/SceneManager.h"
#include "support/EngineFixture.h"

namespace content_test {

class ContentFixture : public testing_support::EngineFixture {
protected:
    ContentFixture();
    ~ContentFixture() override;

    // Writes `text` to <root>/<relative>, making folders as needed.
    void Write(const std::string& relative, const std::string& text);
    std::string Path(const std::string& relative) const { return root + "/" + relative; }

    engine::Content& content() { return engine.System<engine::Content>(); }
    engine::SceneManager& scenes() { return engine.System<engine::SceneManager>(); }
    std::vector<std::string>& journal() { return Probe::Journal(); }

    std::string root;
};

} // namespace content_test
