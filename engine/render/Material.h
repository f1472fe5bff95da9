#pragma once
// Materials: named float and colour properties, shader keywords and texture
// placement, as the views set them. A material is an asset shared by every
// renderer that holds it; a renderer's own instance is a copy made on demand
// (Renderer::material()), so changing it leaves the shared one alone.
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/util/Math.h"

namespace engine {

// A texture is only named here; a backend decides how it looks.
struct Texture : Asset {
    template <class V> void Fields(V& v) { Asset::Fields(v); }
};

struct MaterialFloat {
    std::string name;
    float value = 0.0f;
    template <class V> void Fields(V& v) { v("name", name); v("value", value); }
};

struct MaterialColor {
    std::string name;
    Color value = Color::white();
    template <class V> void Fields(V& v) { v("name", name); v("value", value); }
};

// Scale and offset of one named texture slot ("_MainTex", "_BumpMap", ...).
struct MaterialTexture {
    std::string name;
    std::shared_ptr<Texture> texture;
    Vector2 scale = Vector2::one();
    Vector2 offset;
    template <class V> void Fields(V& v) {
        v("name", name);
        v("texture", texture);
        v("scale", scale);
        v("offset", offset);
    }
};

class Material : public Asset {
public:
    static constexpr const char* kMainTex = "_MainTex";
    static constexpr const char* kColor = "_Color";

    Material() = default;
    explicit Material(std::string materialName) { name = std::move(materialName); }

    // A new material with the same properties, named "<name> (Instance)".
    static std::shared_ptr<Material> Instance(const Material& source);
    // A new material with the same properties and the same name.
    static std::shared_ptr<Material> Copy(const Material& source) { return std::make_shared<Material>(source); }

    std::string shader; // what a backend draws it with; "" is the plain lit shader

    bool HasProperty(const std::string& property) const;

    float GetFloat(const std::string& property) const;
    void SetFloat(const std::string& property, float value);
    Color GetColor(const std::string& property) const;
    void SetColor(const std::string& property, const Color& value);
    // The main colour ("_Color"), white when unset.
    Color color() const { return GetColor(kColor); }
    void SetColor(const Color& value) { SetColor(kColor, value); }

    void EnableKeyword(const std::string& keyword);
    void DisableKeyword(const std::string& keyword);
    bool IsKeywordEnabled(const std::string& keyword) const;
    const std::vector<std::string>& keywords() const { return keywords_; }

    std::shared_ptr<Texture> GetTexture(const std::string& slot) const;
    void SetTexture(const std::string& slot, std::shared_ptr<Texture> texture);
    Vector2 GetTextureOffset(const std::string& slot) const;
    void SetTextureOffset(const std::string& slot, const Vector2& offset);
    Vector2 GetTextureScale(const std::string& slot) const;
    void SetTextureScale(const std::string& slot, const Vector2& scale);

    std::shared_ptr<Texture> mainTexture() const { return GetTexture(kMainTex); }
    void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture(kMainTex, std::move(t)); }
    Vector2 mainTextureOffset() const { return GetTextureOffset(kMainTex); }
    void SetMainTextureOffset(const Vector2& o) { SetTextureOffset(kMainTex, o); }
    Vector2 mainTextureScale() const { return GetTextureScale(kMainTex); }
    void SetMainTextureScale(const Vector2& s) { SetTextureScale(kMainTex, s); }

    template <class V> void Fields(V& v) {
        Asset::Fields(v);
        v("shader", shader);
        v("floats", floats_);
        v("colors", colors_);
        v("keywords", keywords_);
        v("textures", textures_);
    }

private:
    MaterialTexture& TextureSlot(const std::string& slot);
    const MaterialTexture* FindTexture(const std::string& slot) const;

    std::vector<MaterialFloat> floats_;
    std::vector<MaterialColor> colors_;
    std::vector<std::string> keywords_;
    std::vector<MaterialTexture> textures_;
};

} // namespace engine
