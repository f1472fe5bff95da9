/*
 * Registers the UI component classes in one call, each under a text name spelled like its class.
 */
#include "engine/ui/UIContentTypes.h"

#include "engine/content/Register.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIGrid.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIProgressBar.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITable.h"
#include "engine/ui/UITexture.h"
#include "engine/ui/UITooltip.h"

namespace engine {

// Class and name are written separately, so renaming a class leaves its registered name unchanged.
// UIWidget has an entry of its own beside the more specific widgets, while UIBasicSprite has none.
void RegisterUITypes() {
    RegisterComponent<UIRoot>("UIRoot");
    RegisterComponent<UIPanel>("UIPanel");
    RegisterComponent<UIWidget>("UIWidget");
    RegisterComponent<UILabel>("UILabel");
    RegisterComponent<UISprite>("UISprite");
    RegisterComponent<UITexture>("UITexture");
    RegisterComponent<UIButton>("UIButton");
    RegisterComponent<UIGrid>("UIGrid");
    RegisterComponent<UITable>("UITable");
    RegisterComponent<UIScrollView>("UIScrollView");
    RegisterComponent<UITooltip>("UITooltip");
    RegisterComponent<UIProgressBar>("UIProgressBar");
}

} // namespace engine
