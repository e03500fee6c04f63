#pragma once

#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "game/core/GameState.h"
#include "game/core/ListenerSet.h"
#include "game/core/data/ItemDeco.h"

namespace hm {

class Button;
class CanvasGroup;
class DataManager;
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;

namespace DecoHouse {

class ItemUIDeco;

// The decoration rooms' screen: five room tabs, the sliding list of the chosen room's items, the
// idle gem income with its claim button, and the way back to the farm. It lives over the whole
// run and shows only while the game is in the rooms, so its income clock and the HUD badge work
// on the farm too. The base rate runs always; every owned item adds its own rate from the moment
// it was obtained or last claimed, and nothing accrues more than six hours after the last claim.
// Built by DecoScreenPrefab (game/prefabs/ui/DecoScreenPrefab.h).
class UIDecoController : public Component {
public:
    static constexpr int kRooms = 5;
    static constexpr float kBaseIncome = 0.025f;  // gems per minute, owned items or not
    static constexpr float kPanelOpenY = 400.f, kPanelClosedY = -600.f;
    static constexpr float kTabsOpenY = 1100.f, kTabsClosedY = 600.f;
    static constexpr float kSlideSeconds = 1.f;

    static inline Ref<UIDecoController> instance;

    Ref<DataManager> dataManager;
    Ref<Transform> iconOpen;
    Ref<CanvasGroup> canvasGroup;
    Ref<Button> btnBack;  // out to the farm; the back key presses it too
    Ref<RectTransform> tfPopupDeco;
    Ref<RectTransform> tfGroupButtonDeco;
    Template ItemDeco;  // one entry of the list, carrying an ItemUIDeco
    Ref<Transform> tfContent;
    Ref<Text> txtTitle;
    std::array<Ref<GameObject>, kRooms> btnSelect;
    std::array<Ref<GameObject>, kRooms> btnUnSelect;
    bool isOpening = false;
    Ref<Text> txtRewardGem;
    Ref<Text> txtTimeIdle;
    Ref<Text> txtIncome;
    Ref<Image> imgFillIdle;
    float gem = 0.f;
    float Income = kBaseIncome;
    float timeMax = 21600.f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;

    void BtnSelectDeco(int idDeco);
    void OpenPopup();
    void ClaimRewardIdle();
    void BackToFarm();
    void OnShowUIDeco(int idDeco);
    void OnChangeGem();
    void OnChangeLaguage();
    void GameStateManager_OnStateChanged(GameState current, GameState last, Object* data);
    void CaculatorGemIdleDecor();
    // One tick of the income clock: recomputes gem, Income and the texts from the saved moments.
    void UpdateIdleIncome();

    // The gem particles of a claim: one per whole gem, at least one, ten from ten gems on.
    static int ParticleCount(float paid);

    // The room shown in the list.
    int roomShown() const { return roomShown_; }
    const std::vector<Ref<ItemUIDeco>>& entries() const { return entries_; }

private:
    void SetShown(bool shown);
    ItemUIDeco* TakeEntry();

    Observer::ListenerSet listeners_;
    std::vector<Ref<ItemUIDeco>> entries_;
    int roomShown_ = 0;
};

}  // namespace DecoHouse
}  // namespace hm
