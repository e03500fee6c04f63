#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/ui/Text.h"
#include "game/boot/GameBootstrap.h"
#include "game/core/data/GameDataLoader.h"
#include "game/presentation/ItemChangeLanguage.h"
#include "game/presentation/LanguageManager.h"

namespace hm {
namespace {

// Words as a reader sees them: any Latin letter, or any byte of a multi-byte character.
bool HasLetters(const std::string& text) {
    for (unsigned char c : text)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0x80) return true;
    return false;
}

std::string PathOf(const GameObject* object) {
    std::string path = object->name;
    for (const GameObject* o = object->parentObject(); o; o = o->parentObject()) path = o->name + "/" + path;
    return path;
}

struct LanguageCase {
    const char* name;
    const char* lang;
    bool vietnamese;
};

class LabelLanguageTest : public ::testing::TestWithParam<LanguageCase> {
protected:
    void TearDown() override {
        world.reset();
        LanguageManager::SetLanguageOverride("");
        Input::Reset();
    }
    std::unique_ptr<World> world;
};

// Every label of every panel the game builds (shown or not) reads a text of the language table in
// the chosen language: a label that keeps a built-in English caption fails here. A static label
// names its row; one that is not active yet takes its row's text when it is first shown.
TEST_P(LabelLanguageTest, EveryLabelOfEveryPanelComesFromTheLanguageTable) {
    const LanguageCase& c = GetParam();
    GameDataLoad load = LoadGameData(HM_CONTENT_DIR);
    ASSERT_TRUE(load.ok());
    std::vector<std::string> column;
    for (const ItemLanguage& row : load.data.Language.data)
        column.push_back(c.vietnamese ? row.vni : row.eng);
    const std::set<std::string> table(column.begin(), column.end());

    world = std::make_unique<World>();
    GameOptions options;
    options.memoryStore = true;
    options.lang = c.lang;
    std::ostringstream errors;
    ASSERT_TRUE(InstallGame(*world, options, errors)) << errors.str();
    world->RunFor(8.f);  // past the loading screen: the farm, the HUD and the mission are up

    int labels = 0;
    std::vector<std::string> untranslated;
    for (Scene* scene : world->LoadedScenes())
        for (GameObject* root : scene->GetRootGameObjects())
            for (const Text* text : root->GetComponentsInChildren<Text>(true)) {
                if (!HasLetters(text->text)) continue;
                ++labels;
                const std::string at = PathOf(text->gameObject()) + ": \"" + text->text + "\"";
                if (const auto* row = text->GetComponent<ItemChangeLanguage>()) {
                    if (row->idLanguage < 0 || size_t(row->idLanguage) >= column.size())
                        untranslated.push_back(at + " names no row");
                    else if (text->gameObject()->activeInHierarchy() &&
                             text->text != column[size_t(row->idLanguage)])
                        untranslated.push_back(at + " shows something else than its row");
                } else if (!table.contains(text->text)) {
                    untranslated.push_back(at);
                }
            }
    EXPECT_GT(labels, 30) << "the panels were built";
    EXPECT_TRUE(untranslated.empty()) << "labels not from the " << c.lang << " column:\n"
                                      << ::testing::PrintToString(untranslated);
}

INSTANTIATE_TEST_SUITE_P(Languages, LabelLanguageTest,
                         ::testing::Values(LanguageCase{"English", "en", false},
                                           LanguageCase{"Vietnamese", "vi", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hm
