#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace hm {

class BaseUI;
class Button;
class GameObject;

// The settings panel: music, sound effects and vibration switches, saved as "Music" (0.3 on,
// 0 off), "Sound" and "Vibration" (1 on, 0 off) and applied to the audio at once, and a quit
// button that ends the game 2 s later.
// Built by SettingsPanelPrefab (game/prefabs/ui/SettingsPanelPrefab.h).
class UISetting : public Component {
public:
    static constexpr float kMusicOn = 0.3f;
    static constexpr float kQuitDelay = 2.f;

    Ref<BaseUI> popup;  // taken from the same object in Awake
    Ref<Button> btnMusic;
    Ref<Button> btnSound;
    Ref<Button> btnVibration;
    Ref<Button> btnQuit;
    // Each switch's two looks: [0] off, [1] on.
    std::array<Ref<GameObject>, 2> objMusic;
    std::array<Ref<GameObject>, 2> objSound;
    std::array<Ref<GameObject>, 2> objVibration;

    void ShowUI();
    void ChangeMusic();
    void ChangeSound();
    void ChangeVibration();
    void QuitGame();
    void quit();

    void Awake() override;

private:
    static void ShowSwitch(const std::array<Ref<GameObject>, 2>& looks, bool on);
};

}  // namespace hm
