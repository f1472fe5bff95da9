// tdcontent: checks the game's content.
//   tdcontent check [--content DIR]
// loads every asset, template and scene under the content folder, every
// language file, the configuration, the UI atlases and the module assets' bonus
// arrays against their partners' levels, as the game would and
// without running any object; prints each problem and exits non-zero when
// there is any.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/content/Content.h"
#include "engine/content/ContentLocation.h"
#include "engine/content/JsonFile.h"
#include "engine/services/BuildSettings.h"
#include "engine/ui/UIAtlas.h"
#include "app/GameTypes.h"
#include "app/LevelCheck.h"
#include "app/ModuleCheck.h"
#include "app/SpriteCheck.h"
#include "core/Mission.h"
#include "engine/EngineTypes.h"
#include "engine/content/ReadContext.h"
#include "engine/content/SampleTypes.h"
#include "engine/loop/Engine.h"
#include "engine/text/Localization.h"
#include "engine/util/Log.h"

namespace fs = std::filesystem;

namespace {

const char* const kUsage =
    "usage: tdcontent check [--content DIR]\n"
    "  loads all the content as the game would and prints what it would refuse;\n"
    "  DIR defaults to the content beside this executable\n";

int Usage(const std::string& problem = {}) {
    if (!problem.empty()) std::fprintf(stderr, "tdcontent: %s\n", problem.c_str());
    std::fprintf(stderr, "%s", kUsage);
    return 2;
}

// Problems of the configuration files: services.json as the game reads it, the others as JSON.
std::vector<std::string> CheckConfig(const fs::path& file) {
    std::vector<std::string> problems;
    if (file.filename() == "services.json") {
        try {
            engine::BuildSettings::Load(file);
        } catch (const engine::BuildSettingsError& e) {
            problems.push_back(e.what());
        }
        return problems;
    }
    engine::Json doc;
    engine::ReadJsonFile(file.string(), doc, problems);
    return problems;
}

// Problems of a UI atlas, as its loader logs them.
std::vector<std::string> CheckAtlas(const std::string& name) {
    engine::LogCapture log;
    engine::UIAtlas::Load(name);
    std::vector<std::string> problems;
    for (const engine::LogEntry& e : log.Entries())
        if (e.level != engine::LogLevel::Info) problems.push_back(e.text);
    return problems;
}

// The .json files under `dir`, sorted, as paths relative to it without the extension.
std::vector<std::string> JsonFiles(const fs::path& dir, bool recursive) {
    std::vector<std::string> out;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return out;
    auto add = [&](const fs::directory_entry& e) {
        if (!e.is_regular_file() || e.path().extension() != ".json") return;
        fs::path rel = fs::relative(e.path(), dir);
        rel.replace_extension();
        out.push_back(rel.generic_string());
    };
    if (recursive) {
        for (const auto& e : fs::recursive_directory_iterator(dir)) add(e);
    } else {
        for (const auto& e : fs::directory_iterator(dir)) add(e);
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::string> Subfolders(const fs::path& dir) {
    std::vector<std::string> out;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return out;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.is_directory()) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

class Report {
public:
    // `file` false: problems found across files already counted.
    void Add(const std::vector<std::string>& problems, bool file = true) {
        if (file) ++files_;
        for (const auto& p : problems)
            if (seen_.insert(p).second) {
                std::fprintf(stderr, "%s\n", p.c_str());
                ++count_;
            }
    }
    int files() const { return files_; }
    int count() const { return count_; }

private:
    std::set<std::string> seen_;
    int files_ = 0;
    int count_ = 0;
};

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    for (const std::string& a : args)
        if (a == "--help" || a == "-h") {
            std::printf("%s", kUsage);
            return 0;
        }
    if (args.empty()) return Usage();
    if (args[0] != "check") return Usage("unexpected argument '" + args[0] + "'");
    std::string given;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--content" && i + 1 < args.size()) given = args[++i];
        else if (a.rfind("--content=", 0) == 0) given = a.substr(10);
        else if (a == "--content") return Usage("--content needs a folder");
        else if (a.rfind("-", 0) == 0) return Usage("unknown flag '" + a + "'");
        else return Usage("unexpected argument '" + a + "'");
    }
    std::string error;
    const auto located = engine::LocateContent(given, engine::ExecutableDirectory(), error);
    if (!located) {
        std::fprintf(stderr, "tdcontent: %s\n", error.c_str());
        return 1;
    }
    const std::string root = located->string();
    engine::Log::SetQuiet(true);
    engine::RegisterEngineTypes();
    game::RegisterGameTypes();
    engine::RegisterSampleTypes();

    engine::Engine eng;
    engine::Content& content = eng.System<engine::Content>();
    content.SetRoot(root);
    Report report;

    // Assets first, then templates, then scenes: a problem shows first in the file that has it.
    const fs::path base(root);
    std::vector<std::pair<std::string, std::string>> assets;
    for (const auto& type : Subfolders(base / "assets"))
        for (const auto& name : JsonFiles(base / "assets" / type, false)) {
            report.Add(content.CheckAsset(type, name));
            assets.emplace_back(type, name);
        }
    report.Add(game::CheckModuleBonuses(content, assets), false);
    // Sprites are looked up in the atlases, so they are read first.
    engine::UIAtlas::SetDirectory((base / "ui").string());
    for (const auto& path : JsonFiles(base / "templates", true)) {
        report.Add(content.CheckTemplate(path));
        report.Add(game::CheckTemplateSprites(content, path), false);
    }
    for (const auto& name : JsonFiles(base / "scenes", false)) {
        report.Add(content.CheckScene(name));
        report.Add(game::CheckLevel(content, name));
        report.Add(game::CheckSceneSprites(content, name), false);
    }
    // Every mission names the battle scene it opens.
    for (const auto& name : JsonFiles(base / "assets" / "Mission", false)) {
        std::vector<std::string> none;
        auto* m = dynamic_cast<game::Mission*>(content.LoadAsset("Mission", name, none));
        std::error_code ec;
        if (m && !fs::is_regular_file(content.ScenePath(m->LevelName), ec))
            report.Add({engine::FormatProblem(content.AssetPath("Mission", name), "", "LevelName",
                                              "no scene '" + m->LevelName + "'")});
    }
    for (const auto& lang : JsonFiles(base / "localisation", false))
        report.Add(engine::Localization::CheckFile((base / "localisation" / (lang + ".json")).string()));
    for (const auto& name : JsonFiles(base / "config", true)) report.Add(CheckConfig(base / "config" / (name + ".json")));
    engine::UIAtlas::SetDirectory((base / "ui").string());
    for (const auto& name : JsonFiles(base / "ui", false)) report.Add(CheckAtlas(name));

    std::printf("tdcontent: %d files checked, %d problems\n", report.files(), report.count());
    return report.count() == 0 ? 0 : 1;
}
