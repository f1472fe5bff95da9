#pragma once
// Writes loaded objects and assets back in the content format, so that what a
// file says and what was built from it can be compared.
#include "engine/content/Json.h"

namespace engine {

class Asset;
class Content;
class GameObject;
struct Scene;

// {"objects": [...]}; template instances are written out in full.
Json WriteScene(const Scene& scene, const Content* content);
Json WriteObject(const GameObject& go, const Content* content);
// The asset's fields, as content/assets/<Type>/<name>.json holds them; null for an unregistered type.
Json WriteAsset(const Asset& asset, const Content* content);

} // namespace engine
