#pragma once

#include <string>
#include <string_view>

namespace hm {

// a + b, held at the ends of int's range instead of overflowing.
int SaturatingAdd(int a, int b);

// Every saved key of the game but the farm objects' position-derived ones and the boost's end
// moment, over the main KeyValueStore. Reads go to the store each time (nothing is cached here)
// and give the key's default when it is absent; writes go to the store at once. Without a store,
// reads give the defaults and writes are dropped with a log line.
//
// Text forms never depend on the device locale: gold and gems are the shortest round-trip
// decimal text ("400", "12.7"; a ',' separator left by an older save is read too), moments are
// local ISO 8601 date-times ("2026-12-23T14:09:19"). A gold or gem stored as a number (by an older
// or foreign writer) reads as that amount; a value that cannot be read as an amount is kept under
// "<key>.unreadable", logged, and replaced by the default; a negative one is logged and set to 0.
class PlayerPrefSave {
public:
    // The current local date and time in the saved form.
    static std::string CurrentDateTimeText();

    static int CountPlayGame();
    static void SetCountPlayGame(int value);
    static std::string TimeTotalIdleDeco();
    static void SetTimeTotalIdleDeco(std::string_view value);
    static double Gold();
    // An infinity or NaN is refused (logged): it would not read back.
    static void SetGold(double value);
    static double Gem();
    static void SetGem(double value);
    static std::string TimeExit();
    static void SetTimeExit(std::string_view value);
    static int LevelCurrent();
    static void SetLevelCurrent(int value);
    static float ExpCurrent();
    static void SetExpCurrent(float value);
    static int TotalTimePlayGame();
    static void SetTotalTimePlayGame(int value);
    static int TutorialStep();
    static void SetTutorialStep(int value);
    static int IdLanguage();
    static void SetIdLanguage(int value);

    static void UnlockItem(std::string_view nameItem);
    static bool CheckUnlockItem(std::string_view nameItem);
    static void SavePrice(std::string_view nameItem, float priceChange);
    // Stores priceOrigin first when the item has no price yet.
    static float GetPrice(std::string_view nameItem, float priceOrigin);

    static int GetTotalProduct(int idProduct);
    static void ChangeTotalProduct(int idProduct, int count);

    static int TotalOderCurrent();
    static void SetTotalOderCurrent(int value);
    static int FirstOder();
    static void SetFirstOder(int value);
    static int FirstOderCustomer();
    static void SetFirstOderCustomer(int value);

    static float Music();
    static void SetMusic(float value);
    static float Sound();
    static void SetSound(float value);
    static float Vibration();
    static void SetVibration(float value);

    static void UnlockDeco(int id, int number);
    static bool CheckOwnDeco(int id, int number);
    static void SetTimeIdleDeco(int id, int number);
    static std::string GetTimeSaveIdleDeco(int id, int number);
    static void SetGemIdleDeco(int id, int number, int count);
    static int GetGemIdleDeco(int id, int number);
    static void SetDecoCurrent(int id, int number);
    static int GetDecoCurrent(int id);
    static void SaveAdsDeco(int id, int number);
    static int GetAdsDeco(int id, int number);

    static std::string TimeSpinWheel();
    static void SetTimeSpinWheel(std::string_view value);
    static int IdMissionCurrent();
    static void SetIdMissionCurrent(int value);
    static int GetCountMission(int idMission);
    static void SetCountMission(int idMission, int count);
};

}  // namespace hm
