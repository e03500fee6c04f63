/*
 * Checks the saved player data: defaults, key names, counters, the text form of money and moments,
 * and behavior without a store. PlayerPrefSave has only static calls and works on the main
 * KeyValueStore, which here is an in-memory one owned by the fixture. Tests therefore write
 * through one side and look at the other, using the raw keys. Log lines are captured to check that
 * a problem is reported, and how often.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/WallClock.h"
#include "game/core/CurrencyManager.h"
#include "game/core/PlayerPrefSave.h"
#include "tests/support/CommaLocale.h"

using namespace hm;

namespace {

class PlayerPrefSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous = Log::SetSink([this](LogLevel, const std::string& line) { warnings.push_back(line); });
    }
    void TearDown() override { Log::SetSink(previous); }

    // Opening it also makes it the store that KeyValueStore::Main returns, until it is destroyed.
    // A new fixture per test means each starts with no keys.
    std::unique_ptr<KeyValueStore> store = KeyValueStore::OpenInMemory();
    Log::Sink previous;
    std::vector<std::string> warnings;
};

// The defaults are what a new player starts with, so changing one changes the start of the game.
// They come from the getters and are not stored, which means a changed default also reaches
// players who have no value saved yet.
TEST_F(PlayerPrefSaveTest, FreshInstallDefaults) {
    EXPECT_EQ(PlayerPrefSave::CountPlayGame(), 0);
    EXPECT_EQ(PlayerPrefSave::TimeTotalIdleDeco(), "");
    EXPECT_EQ(PlayerPrefSave::Gold(), 400);
    EXPECT_EQ(PlayerPrefSave::Gem(), 10);
    EXPECT_EQ(PlayerPrefSave::TimeExit(), "");
    EXPECT_EQ(PlayerPrefSave::LevelCurrent(), 1);
    EXPECT_EQ(PlayerPrefSave::ExpCurrent(), 0.f);
    EXPECT_EQ(PlayerPrefSave::TotalTimePlayGame(), 0);
    EXPECT_EQ(PlayerPrefSave::TutorialStep(), 0);
    EXPECT_EQ(PlayerPrefSave::IdLanguage(), 0);
    EXPECT_FALSE(PlayerPrefSave::CheckUnlockItem("HenHouse"));
    EXPECT_EQ(PlayerPrefSave::GetTotalProduct(3), 0);
    EXPECT_EQ(PlayerPrefSave::TotalOderCurrent(), 0);
    EXPECT_EQ(PlayerPrefSave::FirstOder(), 0);
    EXPECT_EQ(PlayerPrefSave::FirstOderCustomer(), 0);
    EXPECT_FLOAT_EQ(PlayerPrefSave::Music(), 0.3f);
    EXPECT_EQ(PlayerPrefSave::Sound(), 1.f);
    EXPECT_EQ(PlayerPrefSave::Vibration(), 1.f);
    EXPECT_FALSE(PlayerPrefSave::CheckOwnDeco(2, 5));
    EXPECT_EQ(PlayerPrefSave::GetTimeSaveIdleDeco(2, 5), "");
    EXPECT_EQ(PlayerPrefSave::GetGemIdleDeco(2, 5), 0);
    // -1 means no decoration chosen, since 0 is a valid number.
    for (int room = 0; room < 4; ++room) EXPECT_EQ(PlayerPrefSave::GetDecoCurrent(room), -1);
    EXPECT_EQ(PlayerPrefSave::GetAdsDeco(2, 5), 0);
    EXPECT_EQ(PlayerPrefSave::TimeSpinWheel(), "");
    EXPECT_EQ(PlayerPrefSave::IdMissionCurrent(), 0);
    EXPECT_EQ(PlayerPrefSave::GetCountMission(4), 0);
    // Reading writes nothing.
    EXPECT_FALSE(store->HasKey("Gold"));
    EXPECT_FALSE(store->HasKey("LevelCurrent"));
    EXPECT_TRUE(warnings.empty());
}

// The key names are the save format: renaming one would leave values saved under the old name
// unread. Room 2 and number 5 give OwnDeco2number5, and the word between the numbers keeps 1, 12
// apart from 11, 2. Negative numbers and names with spaces go in unchanged.
TEST_F(PlayerPrefSaveTest, KeysAreThePrefixFollowedByTheNumbers) {
    PlayerPrefSave::UnlockDeco(2, 5);
    PlayerPrefSave::SetDecoCurrent(-1, 3);
    PlayerPrefSave::SaveAdsDeco(0, 12);
    PlayerPrefSave::SetGemIdleDeco(1, 0, 7);
    PlayerPrefSave::SetTimeIdleDeco(3, 4);
    PlayerPrefSave::ChangeTotalProduct(10, 1);
    PlayerPrefSave::SetCountMission(8, 1);
    PlayerPrefSave::UnlockItem("Machine_Bakery");
    PlayerPrefSave::SavePrice("Field 2", 150.f);
    for (const char* key : {"OwnDeco2number5", "DecoCurrent-1", "AdsDeco0number12", "GemIdleDeco1number0",
                            "TimeIdleDeco3number4", "TotalProduct10", "CountMission8",
                            "UnlockItemMachine_Bakery", "priceField 2"})
        EXPECT_TRUE(store->HasKey(key)) << key;
    EXPECT_EQ(store->GetInt("OwnDeco2number5"), 1);
    EXPECT_EQ(PlayerPrefSave::GetDecoCurrent(-1), 3);
    EXPECT_EQ(PlayerPrefSave::GetGemIdleDeco(1, 0), 7);
}

// Ownership is the existence of the key, so storing 0 does not take an item away; the key would
// have to be deleted.
TEST_F(PlayerPrefSaveTest, PresenceChecksIgnoreTheValue) {
    store->SetInt("UnlockItemHenHouse", 0);
    store->SetInt("OwnDeco1number2", 0);
    EXPECT_TRUE(PlayerPrefSave::CheckUnlockItem("HenHouse"));
    EXPECT_TRUE(PlayerPrefSave::CheckOwnDeco(1, 2));
}

// Unlike the getters checked for a fresh install, GetPrice writes: the first call stores the given
// origin, and later calls ignore theirs. SavePrice is what replaces the stored price.
TEST_F(PlayerPrefSaveTest, GetPriceStoresTheFirstOriginOnly) {
    EXPECT_EQ(PlayerPrefSave::GetPrice("Field 3", 250.f), 250.f);
    EXPECT_EQ(store->GetFloat("priceField 3"), 250.f);
    EXPECT_EQ(PlayerPrefSave::GetPrice("Field 3", 999.f), 250.f);
    PlayerPrefSave::SavePrice("Field 3", 100.f);
    EXPECT_EQ(PlayerPrefSave::GetPrice("Field 3", 999.f), 100.f);
}

// SetCountMission adds despite its name, so 1 and 1 give 2. SaveAdsDeco takes just the position
// and adds one per call.
TEST_F(PlayerPrefSaveTest, CountersAddToWhatIsStored) {
    PlayerPrefSave::ChangeTotalProduct(3, 2);
    PlayerPrefSave::ChangeTotalProduct(3, 2);
    EXPECT_EQ(store->GetInt("TotalProduct3"), 4);
    PlayerPrefSave::ChangeTotalProduct(3, -7);  // not clamped: callers check the stock first
    EXPECT_EQ(PlayerPrefSave::GetTotalProduct(3), -3);
    PlayerPrefSave::SetCountMission(2, 1);
    PlayerPrefSave::SetCountMission(2, 1);
    EXPECT_EQ(PlayerPrefSave::GetCountMission(2), 2);
    PlayerPrefSave::SaveAdsDeco(1, 1);
    PlayerPrefSave::SaveAdsDeco(1, 1);
    PlayerPrefSave::SaveAdsDeco(1, 1);
    EXPECT_EQ(PlayerPrefSave::GetAdsDeco(1, 1), 3);
}

// The text is the shortest that reads back as the same double, with a point as the decimal mark.
// 0.1 + 0.2 needs all 17 digits, because 0.3 would read back as a different number.
TEST_F(PlayerPrefSaveTest, MoneyIsShortestInvariantText) {
    const std::vector<std::pair<double, std::string>> cases = {
        {400, "400"},   {12.7, "12.7"},           {0, "0"},
        {3.25, "3.25"}, {1234567.5, "1234567.5"}, {0.1 + 0.2, "0.30000000000000004"},
    };
    for (const auto& [value, text] : cases) {
        PlayerPrefSave::SetGold(value);
        EXPECT_EQ(store->GetString("Gold"), text);
        EXPECT_EQ(PlayerPrefSave::Gold(), value);
        PlayerPrefSave::SetGem(value);
        EXPECT_EQ(store->GetString("Gem"), text);
        EXPECT_EQ(PlayerPrefSave::Gem(), value);
    }
    // Only the round trip is checked here, not the exact text. The last literal is 2^53 + 1, which
    // a double cannot hold, so the value saved and compared is already its rounded neighbor.
    for (double value : {1e20, 123456789.123, 5e-7, 9007199254740993.0}) {
        PlayerPrefSave::SetGold(value);
        EXPECT_EQ(PlayerPrefSave::Gold(), value) << store->GetString("Gold");
    }
}

// A single comma counts as the decimal mark and spaces around the number are ignored, so such a
// save loads without a warning.
TEST_F(PlayerPrefSaveTest, ACommaSeparatorLeftByAnotherLocaleStillReads) {
    store->SetString("Gold", "12,7");
    store->SetString("Gem", " 3,5 ");
    EXPECT_EQ(PlayerPrefSave::Gold(), 12.7);
    EXPECT_EQ(PlayerPrefSave::Gem(), 3.5);
    EXPECT_TRUE(warnings.empty());
}

// Text with both a point and a comma is not guessed at. The default is returned and the original
// text is copied to a second key, so the player's amount can still be recovered after Gold is
// overwritten.
TEST_F(PlayerPrefSaveTest, UnreadableMoneyIsKeptAsideAndTheDefaultUsed) {
    store->SetString("Gold", "1.234,5");
    EXPECT_EQ(PlayerPrefSave::Gold(), 400);
    EXPECT_EQ(store->GetString("Gold.unreadable"), "1.234,5");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("Gold.unreadable"), std::string::npos);
    // Reading the same bad text again gives the default but adds neither a copy nor a warning.
    EXPECT_EQ(PlayerPrefSave::Gold(), 400);
    EXPECT_EQ(warnings.size(), 1u);  // told once
    // A later, different unreadable text does not overwrite the first one kept.
    store->SetString("Gold", "lots");
    EXPECT_EQ(PlayerPrefSave::Gold(), 400);
    EXPECT_EQ(store->GetString("Gold.unreadable"), "1.234,5");
    EXPECT_EQ(store->GetString("Gold.unreadable.2"), "lots");
    // Many number parsers accept "nan", but as an amount of money it is treated as unreadable.
    store->SetString("Gem", "nan");
    EXPECT_EQ(PlayerPrefSave::Gem(), 10);
    EXPECT_EQ(store->GetString("Gem.unreadable"), "nan");
}

// The write is dropped with one warning and the earlier 50 stays.
TEST_F(PlayerPrefSaveTest, NonFiniteMoneyIsNeverWritten) {
    PlayerPrefSave::SetGold(50);
    PlayerPrefSave::SetGold(std::numeric_limits<double>::infinity());
    EXPECT_EQ(PlayerPrefSave::Gold(), 50);
    EXPECT_EQ(warnings.size(), 1u);
}

TEST_F(PlayerPrefSaveTest, ADecimalCommaLocaleChangesNothing) {
    std::string written;
    double read = 0;
    {
        hm::test::CommaLocale comma;
        if (!comma.ready()) GTEST_SKIP() << "no comma locale can be made here (localedef missing)";
        char printed[16];
        std::snprintf(printed, sizeof printed, "%.1f", 12.7);
        // Without this check the test would pass for nothing if the locale had not taken effect.
        ASSERT_STREQ(printed, "12,7");  // the culture really is in force
        PlayerPrefSave::SetGold(12.7);
        written = store->GetString("Gold");
        read = PlayerPrefSave::Gold();
    }
    EXPECT_EQ(written, "12.7");
    EXPECT_EQ(read, 12.7);
    EXPECT_EQ(PlayerPrefSave::Gold(), 12.7);
}

TEST_F(PlayerPrefSaveTest, MomentsAreLocalIsoText) {
    PlayerPrefSave::SetTimeIdleDeco(1, 2);
    const std::string text = PlayerPrefSave::GetTimeSaveIdleDeco(1, 2);
    const auto moment = WallClock::Parse(text);
    ASSERT_TRUE(moment) << text;
    EXPECT_EQ(text, WallClock::FormatIso(*moment));  // 2026-12-23T14:09:19, nothing else
    // Ten characters of date, the T at index 10 and eight of time, so there is no room for a
    // fraction or a zone.
    ASSERT_EQ(text.size(), 19u);
    EXPECT_EQ(text[10], 'T');
    // One second is allowed in case the clock ticks over between saving and asking.
    EXPECT_LE(CurrencyManager::Offline(text), 1);
    EXPECT_GE(CurrencyManager::Offline(text), 0);
    PlayerPrefSave::SetTimeExit("2026-12-23T14:09:19");
    EXPECT_EQ(PlayerPrefSave::TimeExit(), "2026-12-23T14:09:19");  // stored as given
}

// The level stays 1 because the 3 had nowhere to go. The single warning belongs to that write; the
// reads before and after it stay silent.
TEST_F(PlayerPrefSaveTest, WithoutAStoreReadsGiveDefaultsAndWritesAreReported) {
    store.reset();
    ASSERT_EQ(KeyValueStore::Main(), nullptr);
    EXPECT_EQ(PlayerPrefSave::Gold(), 400);
    EXPECT_EQ(PlayerPrefSave::LevelCurrent(), 1);
    PlayerPrefSave::SetLevelCurrent(3);
    EXPECT_EQ(PlayerPrefSave::LevelCurrent(), 1);
    EXPECT_EQ(warnings.size(), 1u);
}

}  // namespace
