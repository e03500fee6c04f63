/*
 * Serves the game's own promotions through the same calls and events as an advertising network.
 * Loading is simulated by timers: Load starts a slot, and Update ticks it until it becomes ready
 * or fails. Show uses up a ready slot and opens the one full-screen card that interstitial and
 * rewarded ads share, and Close ends it. While the card is up the farmer is held. Draw copies the
 * whole state to the UI, so methods change fields first and call it last.
 */
#include "game/presentation/HouseAdNetwork.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/presentation/LanguageManager.h"

namespace hm {

namespace {

const AdNetwork::Error kNoFill{204, "no house advertisement to serve"};
const AdNetwork::Error kNotReady{-23, "no advertisement loaded"};

void SetText(Text* label, const std::string& text) {
    // Draw runs every frame, so the label is written only when its text differs.
    if (label && label->text != text) label->text = text;
}

// Hides the group by making it transparent. It must also stop taking raycasts and input, or an
// invisible card would block the game beneath it.
void Show(CanvasGroup* group, bool shown) {
    if (!group) return;
    group->alpha = shown ? 1.f : 0.f;
    group->blocksRaycasts = shown;
    group->interactable = shown;
}

}  // namespace

const std::array<HouseAdNetwork::Feature, 4> HouseAdNetwork::kFeatures{{
    {0x1F3A1, 57, 152},   // the fortune wheel
    {0x1F6CB, 147, 153},  // the decoration rooms
    {0x2B50, 62, 63},     // double experience
    {0x1F4CB, 38, 154},   // the order board
}};

void HouseAdNetwork::Awake() {
    ShowCard(false);
    Draw();
}

bool HouseAdNetwork::bannerVisible() const {
    return bannerCreated_ && bannerShown_ && banner_.ready;
}

// A rewarded ad can be closed at any time, and closing before kRewardSeconds means the reward
// event is not sent. An interstitial has to be shown for kInterstitialCloseSeconds first.
bool HouseAdNetwork::CanClose() const {
    if (showing_ == Format::Rewarded) return true;
    return showing_ == Format::Interstitial && shown_ >= kInterstitialCloseSeconds;
}

void HouseAdNetwork::Close() {
    if (!CanClose()) return;
    // The events are picked before showing_ is cleared, since the choice depends on it. The state
    // is then reset before the hidden event goes out, so a handler that opens another ad is not
    // refused.
    Events& events = showing_ == Format::Rewarded ? rewardedEvents : interstitialEvents;
    showing_ = Format::Nothing;
    ShowCard(false);
    HoldFarmer(false);
    Deliver(&Events::hidden, events, showingUnit_);
    Draw();
}

// Returns true whenever a card is up, even if it cannot be closed yet, so that the press does not
// reach the screen behind it.
bool HouseAdNetwork::Back() {
    if (showing_ == Format::Nothing) return false;
    Close();
    return true;
}

void HouseAdNetwork::InitializeSdk() {
    Deliver([this] {
        if (sdkInitialized) sdkInitialized();
    });
}

void HouseAdNetwork::CreateBanner(const std::string& adUnitId, BannerPosition) {
    // Created again, the banner keeps what it has loaded.
    if (bannerCreated_ && banner_.adUnitId == adUnitId) return;
    bannerCreated_ = true;
    // Another unit starts from an empty slot, dropping whatever was loaded or loading for the old
    // one.
    banner_ = Slot{};
    Load(banner_, adUnitId);
}

void HouseAdNetwork::SetBannerBackgroundColor(const std::string&, glm::vec4 color) {
    bannerColor_ = color;
    Draw();
}

void HouseAdNetwork::ShowBanner(const std::string&) {
    bannerShown_ = true;
    Draw();
}

void HouseAdNetwork::HideBanner(const std::string&) {
    bannerShown_ = false;
    Draw();
}

void HouseAdNetwork::DestroyBanner(const std::string&) {
    bannerCreated_ = false;
    // The shown flag is cleared too, so a banner created again stays hidden until ShowBanner is
    // called.
    bannerShown_ = false;
    banner_ = Slot{};
    Draw();
}

void HouseAdNetwork::LoadInterstitial(const std::string& adUnitId) {
    Load(interstitial_, adUnitId);
}

bool HouseAdNetwork::IsInterstitialReady(const std::string& adUnitId) const {
    return interstitial_.ready && interstitial_.adUnitId == adUnitId;
}

void HouseAdNetwork::ShowInterstitial(const std::string& adUnitId) {
    Show(Format::Interstitial, interstitial_, interstitialEvents, adUnitId);
}

void HouseAdNetwork::LoadRewardedAd(const std::string& adUnitId) {
    Load(rewarded_, adUnitId);
}

bool HouseAdNetwork::IsRewardedAdReady(const std::string& adUnitId) const {
    return rewarded_.ready && rewarded_.adUnitId == adUnitId;
}

void HouseAdNetwork::ShowRewardedAd(const std::string& adUnitId) {
    Show(Format::Rewarded, rewarded_, rewardedEvents, adUnitId);
}

void HouseAdNetwork::Load(Slot& slot, const std::string& adUnitId) {
    // A load already under way or done for this unit stands.
    if (slot.adUnitId == adUnitId && (slot.loading || slot.ready)) return;
    slot.adUnitId = adUnitId;
    slot.ready = false;
    // With Fill::None the slot is neither loading nor ready, so no event follows. A later call for
    // the same unit gets past the test above and can start a real load.
    slot.loading = fill != Fill::None;
    slot.left = kLoadSeconds;
}

void HouseAdNetwork::Tick(Slot& slot, Events& events, float dt) {
    if (!slot.loading) return;
    slot.left -= dt;
    if (slot.left > 0.f) return;
    // Cleared before either event, so a failure handler can call Load again for the same unit at
    // once.
    slot.loading = false;
    if (fill == Fill::Fail) {
        Deliver(&Events::loadFailed, events, slot.adUnitId, kNoFill);
        return;
    }
    // Set before the loaded event, so a handler that asks whether the ad is ready gets yes.
    slot.ready = true;
    Deliver(&Events::loaded, events, slot.adUnitId);
}

void HouseAdNetwork::Show(Format format, Slot& slot, Events& events, const std::string& adUnitId) {
    // Only one card can be up. A refused request leaves the slot as it was, so an ad loaded for
    // another unit, or asked for while a card is showing, can still be shown later.
    if (showing_ != Format::Nothing || !slot.ready || slot.adUnitId != adUnitId) {
        Deliver(&Events::displayFailed, events, adUnitId, kNotReady);
        return;
    }
    // A loaded ad is good for one showing; the next needs a new load.
    slot.ready = false;
    showing_ = format;
    showingUnit_ = adUnitId;
    shown_ = 0.f;
    earned_ = false;
    feature_ = (feature_ + 1) % kFeatures.size();
    ShowCard(true);
    HoldFarmer(true);
    Deliver(&Events::displayed, events, adUnitId);
    if (format == Format::Rewarded) Deliver(&Events::revenuePaid, events, adUnitId);
    Draw();
}

void HouseAdNetwork::Update() {
    // Unscaled time keeps loads and countdowns running when the game's time scale is 0.
    const float dt = Time::unscaledDeltaTime();
    Tick(interstitial_, interstitialEvents, dt);
    Tick(rewarded_, rewardedEvents, dt);
    Tick(banner_, bannerEvents, dt);
    if (bannerVisible()) {
        // The age grows only while the banner is visible, so hiding it pauses the rotation without
        // restarting it.
        bannerAge_ += dt;
        if (bannerAge_ >= kBannerRefreshSeconds) {
            bannerAge_ = 0.f;
            bannerFeature_ = (bannerFeature_ + 1) % kFeatures.size();
        }
    }
    if (showing_ != Format::Nothing) {
        shown_ += dt;
        if (showing_ == Format::Rewarded && !earned_ && shown_ >= kRewardSeconds) {
            earned_ = true;
            Deliver(&Events::receivedReward, rewardedEvents, showingUnit_);
        }
        // Called each frame to take control back if something released it. showing_ is read again
        // in case a reward handler has closed the card.
        HoldFarmer(showing_ != Format::Nothing);
    }
    Draw();
}

void HouseAdNetwork::ShowCard(bool shown) {
    // The hm:: is needed because the member Show would hide the free function of that name.
    hm::Show(card.Get(), shown);
}

void HouseAdNetwork::HoldFarmer(bool hold) {
    // A popup that freed the farmer while the card was up does not let him walk behind it.
    GameManager* manager = GameManager::instance.Get();
    if (hold) {
        // heldFarmer_ is set only when this class turned the pause on. If something else had
        // already paused control, releasing the card leaves that pause in place.
        if (manager && !manager->pauseControl) {
            manager->pauseControl = true;
            heldFarmer_ = true;
        }
        return;
    }
    if (heldFarmer_ && manager) manager->pauseControl = false;
    heldFarmer_ = false;
}

std::string HouseAdNetwork::Localized(int row) const {
    LanguageManager* language = LanguageManager::instance.Get();
    return language ? language->GetValueLanguage(row) : std::string();
}

void HouseAdNetwork::Draw() {
    if (CanvasGroup* strip = banner.Get()) {
        const bool visible = bannerVisible();
        strip->alpha = visible ? 1.f : 0.f;
        strip->blocksRaycasts = visible;
        if (Image* background = bannerStrip.Get()) background->color = bannerColor_;
        const Feature& f = kFeatures[bannerFeature_];
        if (Image* icon = bannerIcon.Get()) icon->sprite = Sprite::Icon(f.icon);
        SetText(bannerText.Get(), Localized(f.titleRow));
    }
    if (showing_ == Format::Nothing) return;
    const Feature& f = kFeatures[feature_];
    if (Image* icon = cardIcon.Get()) icon->sprite = Sprite::Icon(f.icon);
    SetText(cardTitle.Get(), Localized(f.titleRow));
    SetText(cardBody.Get(), Localized(f.bodyRow));
    // Seconds are rounded up, so 1.2 s left reads 2. The text stays empty for an interstitial that
    // can be closed, which hides the pill below.
    std::string countdown;
    if (showing_ == Format::Rewarded)
        countdown =
            earned_ ? Localized(kRowRewardEarned)
                    : Localized(kRowRewardIn) + " " + std::to_string(int(std::ceil(kRewardSeconds - shown_)));
    else if (!CanClose())
        countdown =
            Localized(kRowCloseIn) + " " + std::to_string(int(std::ceil(kInterstitialCloseSeconds - shown_)));
    if (hm::Text* label = cardCountdown.Get()) {
        SetText(label, countdown);
        // The count's pill goes once there is nothing left to count.
        if (Transform* pill = label->transform()->parent()) pill->gameObject()->SetActive(!countdown.empty());
    }
    if (Button* close = btnClose.Get()) close->gameObject()->SetActive(CanClose());
}

}  // namespace hm
