/*
 * Writes live objects, scenes and assets back to the JSON form content uses. WriteObject recurses
 * through the children, and the type registry supplies the function that writes each component's
 * or asset's fields. Objects pending destruction are left out at every level, and values equal to
 * the defaults are omitted to keep files short.
 */
#include "engine/content/ContentWriter.h"

#include "engine/content/Content.h"
#include "engine/content/FieldWriter.h"
#include "engine/object/Scene.h"
#include "engine/util/Log.h"

namespace engine {

Json WriteContext::ObjectReference(const GameObject& go) const {
    if (content_) {
        // Only a template's root is found this way; other objects, or a writer without content,
        // fall through to the hierarchy path.
        std::string tpl = content_->TemplatePathOf(go);
        if (!tpl.empty()) return Json{{"template", tpl}};
    }
    return Json(go.HierarchyPath());
}

Json WriteContext::AssetReference(const Asset& asset, std::type_index fieldType) const {
    const ContentType* own = TypeRegistry::Instance().Find(std::type_index(typeid(asset)));
    const ContentType* declared = TypeRegistry::Instance().Find(fieldType);
    // The type is spelled out when the asset's registered type differs from the field's, as for a
    // derived asset in a base-typed field; otherwise the bare name is enough.
    if (own && own != declared) return Json(own->name + "/" + asset.name);
    return Json(asset.name);
}

Json WriteObject(const GameObject& go, const Content* content) {
    WriteContext ctx(content);
    Json out = Json::object();
    out["name"] = go.name;
    // Absent keys stand for active, layer 0 and "Untagged".
    if (!go.activeSelf()) out["active"] = false;
    if (go.layer != 0) out["layer"] = go.layer;
    if (go.tag != "Untagged") out["tag"] = go.tag;
    out["transform"] = WriteFields(go.transform(), ctx);
    Json components = Json::array();
    for (const auto& c : go.components()) {
        // The transform is also in the component list but has its own key above, so it would be
        // written twice.
        if (c.get() == &go.transform() || c->IsPendingDestroy()) continue;
        const ContentType* type = TypeRegistry::Instance().Find(std::type_index(typeid(*c)));
        // One component that cannot be written costs a warning, and the rest of the object is
        // still written.
        if (!type || !type->writeComponent) {
            Log::Warning("'", go.name, "': a component of an unregistered type is not written (",
                         TypeRegistry::NameOf(std::type_index(typeid(*c))), ")");
            continue;
        }
        Json e = Json::object();
        e["type"] = type->name;
        if (!c->enabled()) e["enabled"] = false;
        e["fields"] = type->writeComponent(*c, ctx);
        components.push_back(std::move(e));
    }
    if (!components.empty()) out["components"] = std::move(components);
    Json children = Json::array();
    for (const Transform* child : go.transform().children())
        if (!child->gameObject()->IsPendingDestroy()) children.push_back(WriteObject(*child->gameObject(), content));
    if (!children.empty()) out["children"] = std::move(children);
    return out;
}

Json WriteScene(const Scene& scene, const Content* content) {
    Json objects = Json::array();
    for (const Transform* t : scene.roots)
        if (!t->gameObject()->IsPendingDestroy()) objects.push_back(WriteObject(*t->gameObject(), content));
    return Json{{"objects", std::move(objects)}};
}

Json WriteAsset(const Asset& asset, const Content* content) {
    const ContentType* type = TypeRegistry::Instance().Find(std::type_index(typeid(asset)));
    // The caller gets JSON null for an unregistered type and must check for it; nothing is logged.
    if (!type || !type->writeAsset) return Json(nullptr);
    WriteContext ctx(content);
    return type->writeAsset(asset, ctx);
}

} // namespace engine
