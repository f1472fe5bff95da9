/*
 * Keeps a material's properties in small lists searched by name. Setters overwrite an existing
 * entry or append one, so a name appears once per list when set through them; getters never add
 * entries and return a default for an unset name. The texture, offset and scale of a slot share
 * one entry, reached through TextureSlot for writing and FindTexture for reading.
 */
#include "engine/render/Material.h"

#include <algorithm>

namespace engine {

// The property lists are copied, but textures are shared pointers, so both materials refer to the
// same texture objects. The suffix is added each time: an instance of "Wood (Instance)" becomes
// "Wood (Instance) (Instance)".
std::shared_ptr<Material> Material::Instance(const Material& source) {
    auto m = std::make_shared<Material>(source);
    m->name = source.name + " (Instance)";
    return m;
}

// Keywords do not count. A texture slot counts once anything was set on it, even if only its
// offset.
bool Material::HasProperty(const std::string& property) const {
    auto byName = [&](const auto& p) { return p.name == property; };
    return std::any_of(floats_.begin(), floats_.end(), byName) ||
           std::any_of(colors_.begin(), colors_.end(), byName) || FindTexture(property) != nullptr;
}

float Material::GetFloat(const std::string& property) const {
    for (const auto& p : floats_)
        if (p.name == property) return p.value;
    // An unset property and one stored as 0 read the same here; HasProperty tells them apart.
    return 0.0f;
}

void Material::SetFloat(const std::string& property, float value) {
    for (auto& p : floats_)
        if (p.name == property) { p.value = value; return; }
    floats_.push_back({property, value});
}

Color Material::GetColor(const std::string& property) const {
    for (const auto& p : colors_)
        if (p.name == property) return p.value;
    // An unset main colour draws untinted; any other unset colour is "none".
    return property == kColor ? Color::white() : Color::clear();
}

void Material::SetColor(const std::string& property, const Color& value) {
    for (auto& p : colors_)
        if (p.name == property) { p.value = value; return; }
    colors_.push_back({property, value});
}

void Material::EnableKeyword(const std::string& keyword) {
    // Keeps each keyword in the list once, however often it is enabled.
    if (!IsKeywordEnabled(keyword)) keywords_.push_back(keyword);
}

void Material::DisableKeyword(const std::string& keyword) {
    keywords_.erase(std::remove(keywords_.begin(), keywords_.end(), keyword), keywords_.end());
}

bool Material::IsKeywordEnabled(const std::string& keyword) const {
    return std::find(keywords_.begin(), keywords_.end(), keyword) != keywords_.end();
}

const MaterialTexture* Material::FindTexture(const std::string& slot) const {
    for (const auto& t : textures_)
        if (t.name == slot) return &t;
    return nullptr;
}

// The returned reference points into the vector, so it must be used before another slot is added,
// which may move the entries.
MaterialTexture& Material::TextureSlot(const std::string& slot) {
    for (auto& t : textures_)
        if (t.name == slot) return t;
    // The initialisers follow the member order of MaterialTexture: scale one comes before offset
    // zero. These match what the getters return for a missing slot, so creating a slot by setting
    // one value leaves the others reading as before.
    textures_.push_back(MaterialTexture{slot, nullptr, Vector2::one(), Vector2::zero()});
    return textures_.back();
}

std::shared_ptr<Texture> Material::GetTexture(const std::string& slot) const {
    const MaterialTexture* t = FindTexture(slot);
    return t ? t->texture : nullptr;
}

void Material::SetTexture(const std::string& slot, std::shared_ptr<Texture> texture) {
    // Setting a null texture keeps the slot with its scale and offset.
    TextureSlot(slot).texture = std::move(texture);
}

Vector2 Material::GetTextureOffset(const std::string& slot) const {
    const MaterialTexture* t = FindTexture(slot);
    return t ? t->offset : Vector2::zero();
}

void Material::SetTextureOffset(const std::string& slot, const Vector2& offset) { TextureSlot(slot).offset = offset; }

Vector2 Material::GetTextureScale(const std::string& slot) const {
    const MaterialTexture* t = FindTexture(slot);
    return t ? t->scale : Vector2::one();
}

void Material::SetTextureScale(const std::string& slot, const Vector2& scale) { TextureSlot(slot).scale = scale; }

} // namespace engine
