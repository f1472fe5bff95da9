/*
 * Hands one root folder to four engine services through their static setters, with the sounds,
 * texts and sprites in fixed subfolders beneath it.
 */
#include "app/ContentSetup.h"

#include "engine/audio/AudioClip.h"
#include "engine/content/Content.h"
#include "engine/text/Localization.h"
#include "engine/ui/UIAtlas.h"

namespace app {

void UseContentFolder(const std::filesystem::path& root) {
    engine::Content::SetDefaultRoot(root.string());
    engine::AudioClip::SetDirectory((root / "sounds").string());
    engine::Localization::SetDirectory((root / "localisation").string());
    engine::UIAtlas::SetDirectory((root / "ui").string());
}

} // namespace app
