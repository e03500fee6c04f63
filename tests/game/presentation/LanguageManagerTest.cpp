/*
 * Checks how the game picks its language from the device locale or an override, saves it, and
 * serves texts and fonts in it. Creating a LanguageManager writes the language id to the
 * preferences; text lookups read that id back, and ChangeLanguage saves a new one and refreshes
 * the active labels. The locale variables, the override and the preferences outlive a single
 * manager, so LocaleGuard and the fixture control them, and a test that needs a certain saved id
 * sets it in the right order around MakeManager.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/PlayerPrefSave.h"
#include "game/core/data/GameDataLoader.h"
#include "game/core/data/TextRow.h"
#include "game/presentation/ItemChangeLanguage.h"
#include "game/presentation/LanguageManager.h"
#include "game/presentation/OnChangeFontTextmesh.h"
#include "tests/support/TempStore.h"
#include "tests/support/WorldTest.h"

namespace hm {
namespace {

// Sets the locale variables the device reads for the life of the guard, then puts them back.
class LocaleGuard {
public:
    // Each value is copied into a string before unsetenv, since the pointer from getenv may not
    // survive the change. All three variables are cleared first, so the locale of the machine
    // running the tests cannot leak in; a null argument leaves its variable unset.
    explicit LocaleGuard(const char* lcAll, const char* lang = nullptr) {
        for (const char* name : kNames) {
            const char* value = std::getenv(name);
            saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(name);
        }
        if (lcAll) setenv("LC_ALL", lcAll, 1);
        if (lang) setenv("LANG", lang, 1);
    }
    // Variables that were unset before are unset again, not set to an empty string. Where guards
    // nest, the later one is destroyed first and hands back the earlier one's values, so the
    // original environment returns last.
    ~LocaleGuard() {
        for (size_t i = 0; i < saved_.size(); ++i) {
            if (saved_[i])
                setenv(kNames[i], saved_[i]->c_str(), 1);
            else
                unsetenv(kNames[i]);
        }
    }
    // A copy would restore the environment a second time, possibly after another guard had changed
    // it.
    LocaleGuard(const LocaleGuard&) = delete;
    LocaleGuard& operator=(const LocaleGuard&) = delete;

private:
    // LC_MESSAGES is never set here, but it ranks between LC_ALL and LANG, so a value left over
    // from the machine could hide the LANG under test. The destructor pairs saved_ with these
    // names by index.
    static constexpr const char* kNames[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::vector<std::optional<std::string>> saved_;
};

// The numbers 10 to 12 differ from the positions 0 to 2 on purpose: a lookup by number instead of
// position would fail the tests.
ExcelLanguage SmallTable() {
    ExcelLanguage table;
    table.data = {
        {10, "Play", "Chơi"}, {11, "Not enough gems", "Không đủ kim cương"}, {12, "Harvest", "Thu hoạch"}};
    return table;
}

class LanguageManagerTest : public test::WorldTest {
protected:
    void SetUp() override {
        previousSink = Log::SetSink([this](LogLevel, const std::string& m) { logged.push_back(m); });
    }
    void TearDown() override {
        // The override is static and would otherwise carry over into the next test.
        LanguageManager::SetLanguageOverride("");
        Log::SetSink(previousSink);
    }

    // Adding the component already writes the language id to the preferences, without a Step. A
    // test that wants another id must therefore set it after this call. The table is filled in
    // afterwards, before any label asks for a row.
    LanguageManager* MakeManager(const char* name = "LanguageManager") {
        auto* manager = GameObject::Create(name)->AddComponent<LanguageManager>();
        manager->Language = SmallTable();
        return manager;
    }
    // The Text goes on before T, so it is already there whenever T looks for it.
    template <class T>
    T* MakeLabel(const std::string& initial) {
        GameObject* object = GameObject::CreateWith<RectTransform>("Label");
        object->AddComponent<Text>()->text = initial;
        return object->AddComponent<T>();
    }

    test::TempStore saved;
    std::vector<std::string> logged;
    Log::Sink previousSink;
};

// Only the part before a "_", "-" or "@" counts, in either case, and it must be exactly "vi":
// "vi@latin" matches, while "vie" and "viet_VN" do not, though they begin with the same letters.
TEST_F(LanguageManagerTest, VietnameseOnlyWhenTheLocaleSaysVi) {
    const std::pair<const char*, int> cases[] = {
        {"vi_VN.UTF-8", 1}, {"vi_VN", 1}, {"vi", 1},          {"VI", 1},  {"Vi_VN.utf8", 1}, {"vi-VN", 1},
        {"vi@latin", 1},    {"en_US", 0}, {"en_US.UTF-8", 0}, {"en", 0},  {"C", 0},          {"C.UTF-8", 0},
        {"POSIX", 0},       {"", 0},      {"fr_FR.UTF-8", 0}, {"vie", 0}, {"v", 0},          {"_VN", 0},
        {"viet_VN", 0},
    };
    for (const auto& [locale, id] : cases)
        EXPECT_EQ(LanguageManager::LanguageIdForLocale(locale), id) << locale;
}

// Whatever was saved before, every start writes the device's language.
TEST_F(LanguageManagerTest, EachStartFollowsTheDevice) {
    struct Case {
        const char* lcAll;
        const char* lang;
        int saved;
        int expected;
    };
    const Case cases[] = {
        {"vi_VN.UTF-8", nullptr, 0, 1},
        {"en_US.UTF-8", nullptr, 1, 0},
        {"C", nullptr, 1, 0},
        {nullptr, "vi_VN.UTF-8", 0, 1},        // LANG when LC_ALL is unset
        {"en_US.UTF-8", "vi_VN.UTF-8", 1, 0},  // LC_ALL wins
        {nullptr, nullptr, 1, 0},
    };
    // In every case the saved id is the opposite of the expected one, so a manager that left the
    // preference alone would fail each pass.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lcAll ? c.lcAll : "-") + " / " + (c.lang ? c.lang : "-"));
        LocaleGuard locale(c.lcAll, c.lang);
        PlayerPrefSave::SetIdLanguage(c.saved);
        LanguageManager* manager = MakeManager();
        EXPECT_EQ(PlayerPrefSave::IdLanguage(), c.expected);
        EXPECT_EQ(manager->GetValueLanguage(0), c.expected ? "Chơi" : "Play");
        // Destroy would wait for a Step, and the next pass would then create its manager beside a
        // living one.
        DestroyImmediate(manager->gameObject());
    }
}

TEST_F(LanguageManagerTest, ChangingTheDeviceLanguageSwitchesTheGameAtTheNextLaunch) {
    {
        LocaleGuard locale("vi_VN.UTF-8");
        MakeManager();
        Step();
    }
    // Stands for a restart: the new world drops the old manager, and only the preferences carry
    // over. The id is still 1 before the second manager exists, so the 0 afterwards is that
    // manager's work.
    world = std::make_unique<World>();
    saved.Reopen();
    EXPECT_EQ(PlayerPrefSave::IdLanguage(), 1);
    LocaleGuard locale("en_US.UTF-8");
    LanguageManager* manager = MakeManager();
    EXPECT_EQ(PlayerPrefSave::IdLanguage(), 0);
    EXPECT_EQ(manager->GetValueLanguage(2), "Harvest");
}

TEST_F(LanguageManagerTest, TheLangOptionStandsInForTheDevice) {
    LocaleGuard locale("en_US.UTF-8");
    EXPECT_TRUE(LanguageManager::SetLanguageOverride("vi"));
    MakeManager("first");
    EXPECT_EQ(PlayerPrefSave::IdLanguage(), 1);

    // A full locale name is accepted as well as a bare code, in any case. An empty string drops
    // the override and the English device counts again.
    EXPECT_TRUE(LanguageManager::SetLanguageOverride("EN_gb.UTF-8"));
    EXPECT_EQ(LanguageManager::SystemLanguageId(), 0);
    EXPECT_TRUE(LanguageManager::SetLanguageOverride("vi_VN.UTF-8"));
    EXPECT_EQ(LanguageManager::SystemLanguageId(), 1);
    EXPECT_TRUE(LanguageManager::SetLanguageOverride(""));
    EXPECT_EQ(LanguageManager::SystemLanguageId(), 0);

    // A language without texts is refused by name, and the device is followed.
    LocaleGuard vietnamese("vi_VN.UTF-8");
    // The "en" override is in force when "fr" is refused. The result 1 comes from the Vietnamese
    // device, so a refusal also clears the earlier override instead of keeping it.
    EXPECT_TRUE(LanguageManager::SetLanguageOverride("en"));
    EXPECT_FALSE(LanguageManager::SetLanguageOverride("fr"));
    ASSERT_FALSE(logged.empty());
    EXPECT_NE(logged.back().find("'fr'"), std::string::npos) << logged.back();
    EXPECT_EQ(LanguageManager::SystemLanguageId(), 1);
}

// The id is read on every lookup, so setting the preference is enough here; ChangeLanguage is
// needed only to refresh labels.
TEST_F(LanguageManagerTest, ARowReadsInTheSavedLanguage) {
    LanguageManager* manager = MakeManager();
    const std::pair<int, const char*> english[] = {{0, "Play"}, {1, "Not enough gems"}, {2, "Harvest"}};
    const std::pair<int, const char*> vietnamese[] = {
        {0, "Chơi"}, {1, "Không đủ kim cương"}, {2, "Thu hoạch"}};
    PlayerPrefSave::SetIdLanguage(0);
    for (const auto& [row, text] : english) EXPECT_EQ(manager->GetValueLanguage(row), text) << row;
    PlayerPrefSave::SetIdLanguage(1);
    for (const auto& [row, text] : vietnamese) EXPECT_EQ(manager->GetValueLanguage(row), text) << row;
    // Rows are positions, not the designer's numbers; any saved id but 0 reads Vietnamese.
    PlayerPrefSave::SetIdLanguage(7);
    EXPECT_EQ(manager->GetValueLanguage(0), "Chơi");
}

TEST_F(LanguageManagerTest, AMissingRowGivesAnEmptyTextAndIsReportedOnce) {
    LanguageManager* manager = MakeManager();
    for (int row : {3, 3, -1, 1000}) EXPECT_EQ(manager->GetValueLanguage(row), "") << row;
    // Four lookups leave three lines, because row 3 is reported once: the entries are 3, -1 and
    // 1000. The assertion also stops the test before the indexing below could run past a shorter
    // log.
    ASSERT_EQ(logged.size(), 3u);
    EXPECT_NE(logged[0].find("row 3"), std::string::npos) << logged[0];
    EXPECT_NE(logged[2].find("row 1000"), std::string::npos) << logged[2];
}

TEST_F(LanguageManagerTest, TheShippedTableAnswersTheRowsCodeAsksFor) {
    GameDataLoad load = LoadGameData(HM_CONTENT_DIR);
    // The message is evaluated only on failure, so front() is not called on an empty list.
    ASSERT_TRUE(load.ok()) << load.errors.front();
    LanguageManager* manager = MakeManager();
    manager->Language = std::move(load.data.Language);
    for (int row : TextRow::UsedByCode) {
        PlayerPrefSave::SetIdLanguage(0);
        const std::string english = manager->GetValueLanguage(row);
        PlayerPrefSave::SetIdLanguage(1);
        const std::string vietnamese = manager->GetValueLanguage(row);
        EXPECT_FALSE(english.empty()) << row;
        EXPECT_FALSE(vietnamese.empty()) << row;
        // Equal texts would mean a row that was never translated. The empty log at the end
        // confirms that no row was reported missing.
        EXPECT_NE(english, vietnamese) << row;
    }
    EXPECT_TRUE(logged.empty());
}

TEST_F(LanguageManagerTest, ASecondManagerDestroysItselfAndTheFirstKeepsWorking) {
    LocaleGuard english("en_US.UTF-8");
    LanguageManager* first = MakeManager("first");
    ASSERT_EQ(LanguageManager::instance.Get(), first);

    // A scene loaded later brings its own copy; it still writes the device's language.
    LocaleGuard vietnamese("vi_VN.UTF-8");
    // A Ref turns null once its object is destroyed, so it can be tested after the Step, where a
    // raw pointer would dangle.
    Ref<GameObject> second = MakeManager("second")->gameObject();
    EXPECT_EQ(LanguageManager::instance.Get(), first);
    EXPECT_EQ(PlayerPrefSave::IdLanguage(), 1);
    Step();
    EXPECT_FALSE(second);
    ASSERT_EQ(LanguageManager::instance.Get(), first);
    // The first manager now answers in Vietnamese because both share the saved id, which the
    // second one wrote before it went.
    EXPECT_EQ(first->GetValueLanguage(2), "Thu hoạch");

    // Once the first is gone, the next one takes over.
    DestroyImmediate(first->gameObject());
    EXPECT_FALSE(LanguageManager::instance);
    LanguageManager* third = MakeManager("third");
    Step();
    EXPECT_EQ(LanguageManager::instance.Get(), third);
}

TEST_F(LanguageManagerTest, ALabelShowsItsRowAndFollowsALanguageChange) {
    LocaleGuard english("en_US.UTF-8");
    LanguageManager* manager = MakeManager();
    auto* label = MakeLabel<ItemChangeLanguage>("?");
    // The row is set before the Step, in which the label first fills its text. Later changes reach
    // it inside ChangeLanguage or SetActive, with no further Step.
    label->idLanguage = 1;
    Step();
    EXPECT_EQ(label->text->text, "Not enough gems");

    manager->ChangeLanguage(LanguageManager::kVietnamese);
    EXPECT_EQ(PlayerPrefSave::IdLanguage(), 1);
    EXPECT_EQ(label->text->text, "Không đủ kim cương");

    // A hidden label is not told, and catches up when shown again.
    label->gameObject()->SetActive(false);
    manager->ChangeLanguage(LanguageManager::kEnglish);
    EXPECT_EQ(label->text->text, "Không đủ kim cương");
    label->gameObject()->SetActive(true);
    EXPECT_EQ(label->text->text, "Not enough gems");

    // A destroyed label leaves the others listening.
    auto* other = MakeLabel<ItemChangeLanguage>("?");
    other->idLanguage = 2;
    Step();
    Destroy(label->gameObject());
    // Destroy takes effect during this Step, so the label is really gone when the language change
    // goes out to the listeners.
    Step();
    manager->ChangeLanguage(LanguageManager::kVietnamese);
    EXPECT_EQ(other->text->text, "Thu hoạch");
}

TEST_F(LanguageManagerTest, WithoutAManagerALabelKeepsItsText) {
    auto* label = MakeLabel<ItemChangeLanguage>("as built");
    auto* font = MakeLabel<OnChangeFontTextmesh>("as built");
    Step();
    EXPECT_EQ(label->text->text, "as built");
    EXPECT_FALSE(font->text->bold);
    // Nor does a label component on an object without a text fail.
    GameObject::CreateWith<RectTransform>("bare")->AddComponent<ItemChangeLanguage>();
    // There is nothing to compare for the bare object: the test passes if the language change and
    // the Step run through without a crash.
    MakeManager()->ChangeLanguage(LanguageManager::kVietnamese);
    Step();
}

TEST_F(LanguageManagerTest, FontsAndStyleFollowTheLanguage) {
    Font englishFont(nullptr, nullptr), vietnameseFont(nullptr, nullptr);
    Font englishOutline(nullptr, nullptr), vietnameseOutline(nullptr, nullptr);
    LocaleGuard vietnamese("vi_VN.UTF-8");
    LanguageManager* manager = MakeManager();
    // Both lists are indexed by language id, English at 0 and Vietnamese at 1. The fonts have no
    // faces and are told apart only by their addresses.
    manager->listFontTmp = {LanguageFont{&englishFont}, LanguageFont{&vietnameseFont}};
    manager->listFontTmpOutline = {LanguageFont{&englishOutline, 0.1f},
                                   LanguageFont{&vietnameseOutline, 0.1f}};
    auto* plain = MakeLabel<OnChangeFontTextmesh>("a");
    auto* outlined = MakeLabel<OnChangeFontTextmesh>("b");
    outlined->isOutline = true;
    outlined->text->fontSize = 50.f;
    Step();
    EXPECT_EQ(plain->text->font, &vietnameseFont);
    EXPECT_TRUE(plain->text->bold);
    EXPECT_FLOAT_EQ(plain->text->outlineWidth, 0.f);
    EXPECT_EQ(outlined->text->font, &vietnameseOutline);
    EXPECT_TRUE(outlined->text->bold);
    // The rim is a fraction of the font size: 0.1 × 50 = 5. The size is therefore set before the
    // Step that applies the style.
    EXPECT_FLOAT_EQ(outlined->text->outlineWidth, 5.f);

    manager->ChangeLanguage(LanguageManager::kEnglish);
    EXPECT_EQ(plain->text->font, &englishFont);
    EXPECT_FALSE(plain->text->bold);
    EXPECT_EQ(outlined->text->font, &englishOutline);
    EXPECT_FALSE(outlined->text->bold);

    // A saved id beyond the two languages reads as Vietnamese, as the texts do, never past the lists.
    PlayerPrefSave::SetIdLanguage(7);
    // Setting the preference notifies nobody, so the label is told by hand. It showed English
    // until now, which makes the switch visible.
    plain->ChangeFont();
    EXPECT_EQ(plain->text->font, &vietnameseFont);
    EXPECT_TRUE(plain->text->bold);
}

// Out of the box both languages use the interface's default font, DejaVu Sans, which has every
// Vietnamese letter; the outlined variant adds a rim.
TEST_F(LanguageManagerTest, TheDefaultFontsCoverVietnamese) {
    LocaleGuard vietnamese("vi_VN.UTF-8");
    LanguageManager* manager = MakeManager();
    auto* outlined = MakeLabel<OnChangeFontTextmesh>("Thu hoạch");
    outlined->isOutline = true;
    Step();
    // A null font stands for the default one, which is why the glyphs are checked on
    // Font::Default(), in the bold face that Vietnamese labels use.
    EXPECT_EQ(outlined->text->font, nullptr);
    EXPECT_GT(outlined->text->outlineWidth, 0.f);
    FontFace* bold = Font::Default().Face(true);
    ASSERT_NE(bold, nullptr);
    for (char32_t c : {U'ạ', U'đ', U'ư', U'ơ', U'ế', U'ỹ', U'Đ'})
        EXPECT_TRUE(bold->HasGlyph(c)) << uint32_t(c);
    EXPECT_EQ(manager->GetFont().font, nullptr);
}

}  // namespace
}  // namespace hm
