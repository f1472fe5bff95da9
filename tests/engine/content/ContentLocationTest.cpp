/*
 * Checks how the content folder is found: FindContentBeside searches from the executable's folder,
 * and LocateContent puts an explicitly given folder ahead of that search. Each test lays out empty
 * folders under a temporary directory, then compares the result with a canonical path, or a
 * failure with its exact message.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/content/ContentLocation.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// The scenes subfolder is what marks a directory as content; `plain` below lacks it and is turned
// down.
void MakeContent(const fs::path& dir) { fs::create_directories(dir / "scenes"); }

} // namespace

TEST(ContentLocation, FoundBesideABuildOrAnInstall) {
    testing_support::TempDir tmp;
    // A build: <build>/tdgame beside <build>/content.
    MakeContent(tmp / "build/content");
    // An install: <prefix>/games/tdgame, content in <prefix>/share/games/tdgame/content.
    fs::create_directories(tmp / "prefix/games");
    MakeContent(tmp / "prefix/share/games/tdgame/content");
    fs::create_directories(tmp / "nowhere");

    EXPECT_EQ(engine::FindContentBeside(tmp / "build"), fs::canonical(tmp / "build/content"));
    // From prefix/games the search goes up one level, then down into share/games/tdgame/content.
    EXPECT_EQ(engine::FindContentBeside(tmp / "prefix/games"), fs::canonical(tmp / "prefix/share/games/tdgame/content"));
    EXPECT_EQ(engine::FindContentBeside(tmp / "nowhere"), std::nullopt);
    EXPECT_EQ(engine::FindContentBeside({}), std::nullopt);
}

TEST(ContentLocation, TheGivenFolderWinsAndEveryFailureIsOneLine) {
    testing_support::TempDir tmp;
    MakeContent(tmp / "given");
    MakeContent(tmp / "bin/content");
    fs::create_directories(tmp / "plain");
    std::string error;
    // Both folders are valid content, so this shows which one is preferred; the empty string on
    // the next line means that none was given.
    EXPECT_EQ(engine::LocateContent((tmp / "given").string(), tmp / "bin", error), fs::canonical(tmp / "given"));
    EXPECT_EQ(engine::LocateContent("", tmp / "bin", error), fs::canonical(tmp / "bin/content"));

    struct Case {
        std::string given;
        fs::path exeDir;
        std::string error;
    };
    const Case cases[] = {
        {"/nonexistent", tmp / "bin", "the content folder '/nonexistent' does not exist"},
        {(tmp / "plain").string(), tmp / "bin", "'" + (tmp / "plain").string() + "' is not a content folder (it has no scenes/ folder)"},
        {"", tmp / "plain",
         "no content folder found (looked in " + (tmp / "plain/content").string() + ", " +
             (tmp / "share/games/tdgame/content").string() + "); give one with --content DIR"},
    };
    for (const Case& c : cases) {
        // Cleared so that the message of the previous case cannot pass for this one's.
        error.clear();
        EXPECT_EQ(engine::LocateContent(c.given, c.exeDir, error), std::nullopt) << c.given;
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}
