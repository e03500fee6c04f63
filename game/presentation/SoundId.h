#pragma once

#include <array>

namespace hm::SoundId {

// Clip indices the game plays through AudioManager. Indices not named here are never played.
inline constexpr std::array<int, 2> Nature = {0, 1};  // one of the two at random, back to back
inline constexpr int Click = 2;                       // presses, tabs, selections, refusals, a partial sale
inline constexpr int PopupClose = 3;
inline constexpr int PopupOpen = 4;
inline constexpr int UnlockPen = 5;  // also a decoration item obtained
inline constexpr int UnlockFieldOrTree = 6;
inline constexpr int UnlockMachine = 7;
inline constexpr int MachineCollect = 8;
inline constexpr std::array<int, 3> Field = {9, 10, 11};  // one at random
inline constexpr int Watering = 14;
// The pen voices go by the pen's yield: milk (product 9) picks one of three, egg (product 8) has one.
inline constexpr std::array<int, 3> AnimalMilk = {15, 16, 17};
inline constexpr int AnimalEgg = 19;
inline constexpr int Harvest = 20;  // product to storage, animal product, fruit picked
inline constexpr int Payment = 21;
inline constexpr int LevelUp = 22;
inline constexpr int Income = 27;
inline constexpr int Spin = 28;
inline constexpr int Sale = 29;

// Whether index is one of the clips above, the only ones there are to play.
constexpr bool IsPlayed(int index) {
    for (int k : Nature)
        if (k == index) return true;
    for (int k : Field)
        if (k == index) return true;
    for (int k : AnimalMilk)
        if (k == index) return true;
    for (int k : {Click, PopupClose, PopupOpen, UnlockPen, UnlockFieldOrTree, UnlockMachine, MachineCollect,
                  Watering, AnimalEgg, Harvest, Payment, LevelUp, Income, Spin, Sale})
        if (k == index) return true;
    return false;
}

}  // namespace hm::SoundId
