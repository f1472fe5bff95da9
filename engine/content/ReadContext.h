#pragma once
// State of reading one content file: where the reader is (object path, field
// path) for messages, the problems found so far, and the object references
// that resolve once every object of the file exists.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Asset;
class Content;
class GameObject;

// "<file>: object '<path>', field '<field>': <message>", leaving out the parts that are empty.
std::string FormatProblem(const std::string& file, const std::string& object, const std::string& field,
                          const std::string& message);

class ReadContext {
public:
    ReadContext(Content& content, std::string file);
    ReadContext(const ReadContext&) = delete;
    ReadContext& operator=(const ReadContext&) = delete;

    Content& content() const { return content_; }
    const std::string& file() const { return file_; }

    const std::string& objectPath() const { return object_; }
    void SetObjectPath(std::string path) { object_ = std::move(path); }
    const std::string& fieldPath() const { return field_; }

    // Extends the field path for its lifetime: "Type", ".name", "[index]".
    class [[nodiscard]] FieldScope {
    public:
        FieldScope(ReadContext& ctx, size_t previous) : ctx_(ctx), previous_(previous) {}
        ~FieldScope() { ctx_.field_.resize(previous_); }
        FieldScope(const FieldScope&) = delete;
        FieldScope& operator=(const FieldScope&) = delete;

    private:
        ReadContext& ctx_;
        size_t previous_;
    };
    FieldScope Field(std::string_view name);
    FieldScope Index(size_t index);

    void Error(const std::string& message) { ErrorAt(object_, field_, message); }
    void ErrorAt(const std::string& object, const std::string& field, const std::string& message);
    // Problems found in another file that this one needs.
    void Append(const std::vector<std::string>& problems);
    const std::vector<std::string>& problems() const { return problems_; }
    bool failed() const { return !problems_.empty(); }

    // The file's root objects, where object paths start ("Root/Child/Leaf").
    std::vector<GameObject*> roots;
    GameObject* FindObject(std::string_view path) const;

    // Resolves `path` once every object exists; `assign` sets the field and returns a problem or "".
    void DeferReference(std::string path, std::function<std::string(GameObject&)> assign);
    void ResolveReferences();

    // Loads what a field refers to; on failure records a problem here and returns null.
    GameObject* LoadTemplate(const std::string& path);
    Asset* LoadAsset(const std::string& type, const std::string& name);

private:
    struct Pending {
        std::string path;
        std::string object;
        std::string field;
        std::function<std::string(GameObject&)> assign;
    };
    Content& content_;
    std::string file_;
    std::string object_;
    std::string field_;
    std::vector<std::string> problems_;
    std::vector<Pending> pending_;
};

} // namespace engine
