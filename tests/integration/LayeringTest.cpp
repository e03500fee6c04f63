/*
 * Reads the repository's own sources as text and fails when an include line crosses a layer
 * boundary between the engine, the backend and the game, or between the game's folders. Each test
 * gathers the includes under one or more top folders, compares the target's leading path with its
 * rule, and collects a message per breach. The messages are raised as failures only after the
 * scan, so one run lists them all. Nothing is preprocessed: an include inside an inactive #if
 * counts as well.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The game's folders from the bottom up, as the README's layout section writes them: a folder may
// include its own headers and those of any folder before it, never one after it.
const std::vector<std::string> kGameOrder = {"services", "core",    "presentation", "commerce",
                                             "farm",     "ui",      "rewards",      "progression",
                                             "deco",     "prefabs", "bot",          "boot"};
// The one header below its folder's place: the advertising service reads the saved launch count.
const std::vector<std::pair<std::string, std::string>> kAllowed = {
    {"services", "game/core/PlayerPrefSave.h"}};
// Headers only the engine may include: the libraries it wraps.
const std::vector<std::string> kThirdParty = {"SDL",    "GL/",    "GLES",   "glad/",    "EGL/",
                                              "sqlite", "Recast", "Detour", "ft2build", "freetype",
                                              "FT_",    "curl/",  "imgui",  "httplib"};

struct Include {
    std::string file;  // relative to the repository root
    int line;
    std::string target;   // between the quotes or angle brackets
    std::string written;  // with them
};

// The content folder sits directly under the repository root, so its parent is the root.
// HM_CONTENT_DIR must not end in a slash, or parent_path would only strip the slash.
fs::path Root() {
    return fs::path(HM_CONTENT_DIR).parent_path();
}

// Matches line by line, so a directive is found only when it starts its line, apart from blanks. A
// folder that doesn't exist throws instead of giving an empty list that would pass.
std::vector<Include> IncludesUnder(const std::string& folder) {
    static const std::regex kInclude(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<Include> out;
    for (const auto& entry : fs::recursive_directory_iterator(Root() / folder)) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".h" && ext != ".cpp") continue;
        std::ifstream in(entry.path());
        std::string text;
        int n = 0;
        while (std::getline(in, text)) {
            ++n;
            std::smatch m;
            if (std::regex_search(text, m, kInclude))
                out.push_back({fs::relative(entry.path(), Root()).generic_string(), n, m[2],
                               m[1] == "<" ? "<" + m[2].str() + ">" : "\"" + m[2].str() + "\""});
        }
    }
    // Directory iteration has no specified order; sorting by file, then line, keeps the reports
    // the same from run to run.
    std::sort(out.begin(), out.end(), [](const Include& a, const Include& b) {
        return a.file != b.file ? a.file < b.file : a.line < b.line;
    });
    return out;
}

// "game/farm/FieldController.cpp" → "farm".
std::string GameFolderOf(const std::string& path) {
    // For a file directly under game/, the second find gives npos and the rest of the path comes
    // back, such as "main.cpp", which has no rank and so is reported.
    const size_t start = path.find('/') + 1;
    return path.substr(start, path.find('/', start) - start);
}

// The position in kGameOrder, so "services" is 0 and "farm" is 4; -1 means the folder isn't
// listed.
int Rank(const std::string& folder) {
    auto it = std::find(kGameOrder.begin(), kGameOrder.end(), folder);
    return it == kGameOrder.end() ? -1 : int(it - kGameOrder.begin());
}

std::string Where(const Include& i) {
    return i.file + ":" + std::to_string(i.line) + ": #include " + i.written + ": ";
}

TEST(Layering, TheEngineNeverIncludesTheGame) {
    std::vector<std::string> problems;
    for (const Include& i : IncludesUnder("engine"))
        if (i.target.rfind("game/", 0) == 0)
            problems.push_back(Where(i) + "the engine knows nothing of the game");
    for (const std::string& p : problems) ADD_FAILURE() << p;
}

TEST(Layering, TheBackendServerKnowsNothingOfTheGame) {
    std::vector<std::string> problems;
    for (const Include& i : IncludesUnder("backend"))
        if (i.target.rfind("game/", 0) == 0 ||
            (i.target.rfind("engine/", 0) == 0 && i.target.rfind("engine/core/", 0) != 0))
            problems.push_back(Where(i) + "the server sits on the engine's core alone");
    for (const Include& i : IncludesUnder("game"))
        if (i.target.rfind("backend/", 0) == 0)
            problems.push_back(Where(i) + "the game reaches the server over HTTP, not by its headers");
    for (const std::string& p : problems) ADD_FAILURE() << p;
}

TEST(Layering, TheGameReachesTheLibrariesOnlyThroughTheEngine) {
    std::vector<std::string> problems;
    for (const Include& i : IncludesUnder("game"))
        for (const std::string& lib : kThirdParty)
            if (i.target.rfind(lib, 0) == 0 || i.target == "engine/render/Gl.h")
                problems.push_back(Where(i) + "a library header; use the engine's wrapper");
    for (const std::string& p : problems) ADD_FAILURE() << p;
}

TEST(Layering, AGameFolderIncludesOnlyTheFoldersBelowIt) {
    std::vector<std::string> problems;
    for (const Include& i : IncludesUnder("game")) {
        const std::string from = GameFolderOf(i.file);
        // Unlisted folders are reported before any comparison, since a rank of -1 would pass for
        // the lowest layer.
        if (Rank(from) < 0) {
            problems.push_back(i.file + ": game/" + from + " has no place in the game's order");
            continue;
        }
        if (i.target.rfind("game/", 0) != 0) continue;
        const std::string to = GameFolderOf(i.target);
        if (Rank(to) < 0) {
            // Equal ranks pass, so a folder may use its own headers. From farm (4), a header in ui
            // (5) is reported; from ui, one in farm is fine. An exception must match both the
            // including folder and the full target path.
            problems.push_back(Where(i) + "game/" + to + " has no place in the game's order");
        } else if (Rank(to) > Rank(from) &&
                   std::find(kAllowed.begin(), kAllowed.end(), std::pair{from, i.target}) == kAllowed.end()) {
            problems.push_back(Where(i) + "game/" + from + " sits below game/" + to);
        }
    }
    for (const std::string& p : problems) ADD_FAILURE() << p;
}

}  // namespace
