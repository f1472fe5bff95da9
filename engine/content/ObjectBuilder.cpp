/*
 * Turns the JSON entry of an object into a live GameObject tree in a World. Build makes one
 * object, new or copied from a template, applies the entry's simple keys, then components,
 * overrides and last the children, for which it calls itself. Bad input rarely stops the work:
 * problems go to the shared ReadContext and reading goes on, so a non-null result does not mean
 * the entry was free of errors. The context's object and field paths say where a problem lies, so
 * they must be right before a step reports.
 */
#include "engine/content/ObjectBuilder.h"

#include <exception>

#include "engine/content/FieldReader.h"
#include "engine/content/ReadContext.h"
#include "engine/content/TypeRegistry.h"
#include "engine/object/World.h"

namespace engine {
namespace {

// A key that Build handles must also be listed here, or Build reports it as an unknown field.
bool IsObjectKey(const std::string& k) {
    static const char* const keys[] = {"name",       "active",   "layer",    "tag",      "transform",
                                       "components", "children", "template", "overrides"};
    for (const char* key : keys)
        if (k == key) return true;
    return false;
}

std::string JoinPath(const std::string& parent, const std::string& name) {
    return parent.empty() ? name : parent + "/" + name;
}

} // namespace

// Returns null only when the entry is not a JSON object; a template that fails to load still gives
// a plain object. On return the context's object path is the new object's, or parentPath after a
// null result, so a caller that goes on reporting sets its own path again.
GameObject* ObjectBuilder::Build(const Json& j, Transform* parent, const std::string& parentPath,
                                 const std::string& entry, const std::string& defaultName) {
    // The object has no name yet, so problems of the entry itself are filed under the parent, with
    // a field such as "children[0].name".
    ctx_.SetObjectPath(parentPath);
    if (!j.is_object()) {
        auto scope = ctx_.Field(entry);
        ctx_.Error("expected an object, got " + DescribeJson(j));
        return nullptr;
    }
    std::string name = defaultName;
    bool named = false;
    if (auto it = j.find("name"); it != j.end()) {
        auto scope = ctx_.Field(entry.empty() ? "name" : entry + ".name");
        if (!it->is_string()) {
            ctx_.Error("expected a string, got " + DescribeJson(*it));
        } else if (it->get_ref<const std::string&>().find('/') != std::string::npos) {
            // Object paths are split at '/', so such a name could not be found by path. `named`
            // stays false, and the object falls back to its template's name or defaultName.
            ctx_.Error("an object name cannot hold '/'");
        } else {
            name = it->get<std::string>();
            named = true;
        }
    }

    GameObject* go = nullptr;
    auto tplIt = j.find("template");
    if (tplIt != j.end()) {
        // An unnamed instance takes its template's name: the last part of the resource path until loaded.
        if (!named && tplIt->is_string()) {
            const std::string& p = tplIt->get_ref<const std::string&>();
            // For "Models/hpBar" rfind gives 6 and the name is "hpBar"; without a slash npos + 1
            // wraps to 0 and the whole path is kept.
            name = p.substr(p.rfind('/') + 1);
        }
        ctx_.SetObjectPath(JoinPath(parentPath, name));
        auto scope = ctx_.Field("template");
        if (!tplIt->is_string()) {
            ctx_.Error("expected a template path, got " + DescribeJson(*tplIt));
        } else if (GameObject* tpl = ctx_.LoadTemplate(tplIt->get<std::string>())) {
            go = world_.Instantiate(*tpl, parent, false);
            go->name = named ? name : tpl->name;
        }
    }
    // Also reached after a failed template, whose problem is already recorded: a plain object lets
    // the rest of the entry be read and checked.
    if (!go) go = world_.CreateObject(name, parent, &scene_);
    // Built from go->name because an unnamed instance has just taken its template's real name,
    // which can differ from the last part of the resource path.
    const std::string path = JoinPath(parentPath, go->name);
    ctx_.SetObjectPath(path);

    for (auto it = j.begin(); it != j.end(); ++it) {
        if (IsObjectKey(it.key())) continue;
        auto scope = ctx_.Field(it.key());
        ctx_.Error("unknown field");
    }
    if (auto it = j.find("active"); it != j.end()) {
        auto scope = ctx_.Field("active");
        if (it->is_boolean()) world_.SetActive(*go, it->get<bool>());
        else ctx_.Error("expected true or false, got " + DescribeJson(*it));
    }
    if (auto it = j.find("layer"); it != j.end()) {
        auto scope = ctx_.Field("layer");
        // The range is tested on 64 bits before narrowing: 4294967305 is refused here, while as a
        // 32-bit int it would wrap to 9.
        if (it->is_number_integer() && it->get<int64_t>() >= 0 && it->get<int64_t>() <= 31)
            go->layer = it->get<int>();
        else ctx_.Error("expected a layer from 0 to 31, got " + DescribeJson(*it));
    }
    if (auto it = j.find("tag"); it != j.end()) {
        auto scope = ctx_.Field("tag");
        if (it->is_string()) go->tag = it->get<std::string>();
        else ctx_.Error("expected a string, got " + DescribeJson(*it));
    }
    if (auto it = j.find("transform"); it != j.end()) {
        auto scope = ctx_.Field("transform");
        ReadFields(go->transform(), *it, ctx_);
    }
    if (auto it = j.find("components"); it != j.end()) ReadComponents(*go, *it);
    // Overrides run before the children below are built, so their paths reach the template's own
    // objects and not the children this entry adds.
    if (auto it = j.find("overrides"); it != j.end()) {
        if (tplIt == j.end()) {
            auto scope = ctx_.Field("overrides");
            ctx_.Error("only an instance of a template has overrides");
        } else {
            ApplyOverrides(*go, path, *it);
        }
    }
    if (auto it = j.find("children"); it != j.end()) {
        if (!it->is_array()) {
            auto scope = ctx_.Field("children");
            ctx_.Error("expected an array, got " + DescribeJson(*it));
        } else if (!it->empty() && depth_ + 1 >= kMaxDepth) {
            // The root is built at depth_ 0, so an object at depth_ 62 may still have children (63
            // < 64) and one at 63 may not: 64 levels, root included. An empty array is accepted at
            // any depth.
            auto scope = ctx_.Field("children");
            ctx_.Error("children nest deeper than " + std::to_string(kMaxDepth) + " levels");
        } else {
            ++depth_;
            for (size_t i = 0; i < it->size(); ++i)
                Build((*it)[i], &go->transform(), path, "children[" + std::to_string(i) + "]", "GameObject");
            --depth_;
        }
    }
    // Building the children moved the object path, so it is put back.
    ctx_.SetObjectPath(path);
    return go;
}

// Adds the components in file order. An entry with a wrong shape, type or key is reported and
// skipped whole; a bad "enabled" value or field is reported and the component stays.
void ObjectBuilder::ReadComponents(GameObject& go, const Json& list) {
    if (!list.is_array()) {
        auto scope = ctx_.Field("components");
        ctx_.Error("expected an array, got " + DescribeJson(list));
        return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& e = list[i];
        const std::string entry = "components[" + std::to_string(i) + "]";
        auto entryError = [&](const std::string& key, const std::string& message) {
            auto scope = ctx_.Field(key.empty() ? entry : entry + "." + key);
            ctx_.Error(message);
        };
        if (!e.is_object() || !e.contains("type") || !e["type"].is_string()) {
            entryError("", "expected {\"type\": name, \"fields\": {...}}, got " + DescribeJson(e));
            continue;
        }
        const std::string typeName = e["type"].get<std::string>();
        const ContentType* type = TypeRegistry::Instance().Find(typeName);
        if (!type) {
            entryError("", "unknown component type '" + typeName + "'");
            continue;
        }
        if (type->kind != TypeKind::Component) {
            entryError("", "'" + typeName + "' is not a component type");
            continue;
        }
        // The object already has its Transform, which Build fills from the "transform" key.
        if (typeName == "Transform") {
            entryError("", "an object's Transform is given by \"transform\"");
            continue;
        }
        bool badKey = false;
        for (auto it = e.begin(); it != e.end(); ++it) {
            if (it.key() == "type" || it.key() == "enabled" || it.key() == "fields") continue;
            entryError(it.key(), "unknown field");
            badKey = true;
        }
        // Tested after the loop so that every unknown key is reported, and before AddComponent so
        // that nothing is created for a refused entry.
        if (badKey) continue;
        Component* c = nullptr;
        try {
            c = go.AddComponent(*type->component);
        } catch (const std::exception& e) {
            entryError("", "component type '" + typeName + "' cannot be created: " + e.what());
            continue;
        }
        if (!c) {
            entryError("", "component type '" + typeName + "' cannot be created");
            continue;
        }
        if (auto it = e.find("enabled"); it != e.end()) {
            if (it->is_boolean()) c->SetEnabled(it->get<bool>());
            else entryError("enabled", "expected true or false, got " + DescribeJson(*it));
        }
        if (auto it = e.find("fields"); it != e.end()) {
            auto scope = ctx_.Field(typeName);
            ReadGuarded([&] { type->readComponent(*c, *it, ctx_); });
        }
    }
}

// Field scopes opened inside read() are unwound before the handler runs, so the problem carries
// the path open at the call, which is the component's type name. Values set before the exception
// stay, and the caller goes on with its next entry.
void ObjectBuilder::ReadGuarded(const std::function<void()>& read) {
    // A field's own loader (a sound, a nested file) may raise: that is one more problem of this field.
    try {
        read();
    } catch (const std::exception& e) {
        ctx_.Error(std::string("cannot be read: ") + e.what());
    }
}

void ObjectBuilder::ApplyOverrides(GameObject& instance, const std::string& path, const Json& list) {
    if (!list.is_array()) {
        auto scope = ctx_.Field("overrides");
        ctx_.Error("expected an array, got " + DescribeJson(list));
        return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& e = list[i];
        const std::string entry = "overrides[" + std::to_string(i) + "]";
        // An earlier entry may have left the path at its target, but problems of this entry belong
        // to the instance.
        ctx_.SetObjectPath(path);
        auto entryError = [&](const std::string& key, const std::string& message) {
            auto scope = ctx_.Field(key.empty() ? entry : entry + "." + key);
            ctx_.Error(message);
        };
        if (!e.is_object()) {
            entryError("", "expected an object, got " + DescribeJson(e));
            continue;
        }
        bool bad = false;
        for (auto it = e.begin(); it != e.end(); ++it) {
            const std::string& k = it.key();
            if (k == "path" || k == "active" || k == "component" || k == "fields") continue;
            entryError(k, "unknown field");
            bad = true;
        }
        std::string sub;
        if (auto it = e.find("path"); it != e.end()) {
            if (it->is_string()) sub = it->get<std::string>();
            else { entryError("path", "expected a string, got " + DescribeJson(*it)); bad = true; }
        }
        if (bad) continue;
        GameObject* target = &instance;
        if (!sub.empty()) {
            Transform* t = instance.transform().Find(sub);
            if (!t) {
                entryError("path", "no object at path '" + sub + "' in the instance");
                continue;
            }
            target = t->gameObject();
        }
        // Applied before the component is looked up, so it takes effect even if that part of the
        // entry is then refused.
        if (auto it = e.find("active"); it != e.end()) {
            if (it->is_boolean()) world_.SetActive(*target, it->get<bool>());
            else entryError("active", "expected true or false, got " + DescribeJson(*it));
        }
        auto compIt = e.find("component");
        auto fieldsIt = e.find("fields");
        if (compIt == e.end()) {
            if (fieldsIt != e.end()) entryError("fields", "fields need the \"component\" they belong to");
            continue;
        }
        if (!compIt->is_string()) {
            entryError("component", "expected a component type name, got " + DescribeJson(*compIt));
            continue;
        }
        const std::string typeName = compIt->get<std::string>();
        const ContentType* type = TypeRegistry::Instance().Find(typeName);
        Component* c = nullptr;
        // c stays null for an unknown type name, a type of another kind and a component the target
        // lacks, so one message covers all three. With several components of the type, the first
        // in components() is used.
        if (type && type->kind == TypeKind::Component)
            for (const auto& comp : target->components())
                if (comp->type() == type->component) { c = comp.get(); break; }
        if (!c) {
            entryError("component", "'" + JoinPath(path, sub) + "' has no component '" + typeName + "'");
            continue;
        }
        if (fieldsIt != e.end()) {
            ctx_.SetObjectPath(JoinPath(path, sub));
            auto scope = ctx_.Field(typeName);
            ReadGuarded([&] { type->readComponent(*c, *fieldsIt, ctx_); });
        }
    }
    ctx_.SetObjectPath(path);
}

} // namespace engine
