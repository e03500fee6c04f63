#pragma once

#include <array>
#include <string>

#include "engine/core/Ref.h"
#include "game/services/AdNetwork.h"

namespace hm {

class Button;
class CanvasGroup;
class Image;
class Text;

// The desktop build's advertising network: our own advertisements for the game's features.
// Full-screen cards over the game take every touch while shown and hold the farmer still; a
// rewarded card counts down 5 s and earns its reward only when the count completes (closing it
// sooner earns nothing), an interstitial can be closed after 3 s; the back key acts as the close
// button. The banner is a black strip
// across the bottom of the screen. Loads answer after a short delay. Everything runs on the
// main thread's real-time clock, so a paused game does not stretch an advertisement.
//
// The drawn parts are wired by HouseAdPrefab; without them (a test) the advertisements run the
// same, unseen.
class HouseAdNetwork : public AdNetwork {
public:
    // Serve: every load succeeds. None: no load ever answers, so nothing is ever ready. Fail:
    // every load fails.
    enum class Fill { Serve, None, Fail };
    enum class Format { Nothing, Interstitial, Rewarded };

    static constexpr float kLoadSeconds = 1.5f;
    static constexpr float kRewardSeconds = 5.f;
    static constexpr float kInterstitialCloseSeconds = 3.f;
    // The banner strip's height in canvas units at the 1080 × 1920 reference; the game's
    // interface keeps its controls above it.
    static constexpr float kBannerHeight = 150.f;
    // The banner shows the next feature this often.
    static constexpr float kBannerRefreshSeconds = 20.f;

    // A feature of the game that the advertisements show: its icon and two rows of the language
    // table.
    struct Feature {
        char32_t icon;
        int titleRow;
        int bodyRow;
    };
    static const std::array<Feature, 4> kFeatures;
    // Rows of the language table the cards use.
    static constexpr int kRowAdvertisement = 148;
    static constexpr int kRowRewardIn = 149;
    static constexpr int kRowRewardEarned = 150;
    static constexpr int kRowCloseIn = 151;

    Fill fill = Fill::Serve;

    Ref<CanvasGroup> card;
    Ref<Image> cardIcon;
    Ref<Text> cardTitle;
    Ref<Text> cardBody;
    Ref<Text> cardCountdown;  // on a pill of its own, hidden with nothing to count
    Ref<Button> btnClose;
    Ref<CanvasGroup> banner;
    Ref<Image> bannerStrip;
    Ref<Image> bannerIcon;
    Ref<Text> bannerText;

    // The full-screen advertisement on screen, and for how many seconds it has been.
    Format showing() const { return showing_; }
    float shownSeconds() const { return shown_; }
    bool rewardEarned() const { return earned_; }
    bool bannerVisible() const;
    // The player may close the card now: a rewarded one at any time, an interstitial after 3 s.
    bool CanClose() const;
    // The card's close button.
    void Close();
    // While a card shows, the back key is its close button, and is taken even when the card
    // cannot be closed yet.
    bool Back() override;

    void SetSdkKey(const std::string&) override {}
    void SetUserId(const std::string&) override {}
    void InitializeSdk() override;
    void CreateBanner(const std::string& adUnitId, BannerPosition position) override;
    void SetBannerBackgroundColor(const std::string& adUnitId, glm::vec4 color) override;
    void ShowBanner(const std::string& adUnitId) override;
    void HideBanner(const std::string& adUnitId) override;
    void DestroyBanner(const std::string& adUnitId) override;
    void LoadInterstitial(const std::string& adUnitId) override;
    bool IsInterstitialReady(const std::string& adUnitId) const override;
    void ShowInterstitial(const std::string& adUnitId) override;
    void LoadRewardedAd(const std::string& adUnitId) override;
    bool IsRewardedAdReady(const std::string& adUnitId) const override;
    void ShowRewardedAd(const std::string& adUnitId) override;

    void Awake() override;
    void Update() override;

private:
    struct Slot {
        std::string adUnitId;
        bool loading = false;
        bool ready = false;
        float left = 0.f;
    };

    void Load(Slot& slot, const std::string& adUnitId);
    void Tick(Slot& slot, Events& events, float dt);
    void Show(Format format, Slot& slot, Events& events, const std::string& adUnitId);
    void Draw();
    void ShowCard(bool shown);
    void HoldFarmer(bool hold);
    std::string Localized(int row) const;

    Slot interstitial_;
    Slot rewarded_;
    Slot banner_;
    bool bannerCreated_ = false;
    bool bannerShown_ = false;
    glm::vec4 bannerColor_{0.f, 0.f, 0.f, 1.f};
    Format showing_ = Format::Nothing;
    std::string showingUnit_;
    float shown_ = 0.f;
    bool earned_ = false;
    bool heldFarmer_ = false;
    size_t feature_ = 0;
    size_t bannerFeature_ = 0;
    float bannerAge_ = 0.f;
};

}  // namespace hm
