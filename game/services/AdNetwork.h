#pragma once

#include <functional>
#include <string>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace hm {

// What the game needs of an advertising network: a banner, interstitials and rewarded
// advertisements, each addressed by its ad unit, and the events they raise. A phone build's
// adapter implements it over the vendor's SDK; the desktop build has HouseAdNetwork.
//
// Events are delivered on the main thread and never from inside the call that caused them: a
// provider hands them to Deliver, which runs them at the start of the next frame. Every handler
// gets the ad unit it concerns.
class AdNetwork : public Component {
public:
    enum class BannerPosition { BottomCenter };

    struct Error {
        int code = 0;
        std::string message;
    };

    // The handlers of one format. A format raises only its own events: a banner loaded, load
    // failed, clicked, revenue paid, expanded and collapsed; an interstitial loaded, load failed,
    // displayed, clicked, hidden and display failed; a rewarded advertisement loaded, load
    // failed, displayed, clicked, revenue paid, hidden, display failed and received reward (once
    // per completed view). An empty handler ignores its event.
    struct Events {
        std::function<void(const std::string& adUnitId)> loaded;
        std::function<void(const std::string& adUnitId, const Error& error)> loadFailed;
        std::function<void(const std::string& adUnitId)> displayed;
        std::function<void(const std::string& adUnitId)> clicked;
        std::function<void(const std::string& adUnitId)> revenuePaid;
        std::function<void(const std::string& adUnitId)> hidden;
        std::function<void(const std::string& adUnitId, const Error& error)> displayFailed;
        std::function<void(const std::string& adUnitId)> receivedReward;
        std::function<void(const std::string& adUnitId)> expanded;
        std::function<void(const std::string& adUnitId)> collapsed;
    };

    // Runs once, after InitializeSdk has finished; ad formats are created only then.
    std::function<void()> sdkInitialized;
    Events bannerEvents;
    Events interstitialEvents;
    Events rewardedEvents;

    // Given in this order, before InitializeSdk.
    virtual void SetSdkKey(const std::string& sdkKey) = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    virtual void InitializeSdk() = 0;

    virtual void CreateBanner(const std::string& adUnitId, BannerPosition position) = 0;
    virtual void SetBannerBackgroundColor(const std::string& adUnitId, glm::vec4 color) = 0;
    virtual void ShowBanner(const std::string& adUnitId) = 0;
    virtual void HideBanner(const std::string& adUnitId) = 0;
    virtual void DestroyBanner(const std::string& adUnitId) = 0;

    // A load answers later with loaded or load failed.
    virtual void LoadInterstitial(const std::string& adUnitId) = 0;
    // True only when an interstitial can be shown now.
    virtual bool IsInterstitialReady(const std::string& adUnitId) const = 0;
    virtual void ShowInterstitial(const std::string& adUnitId) = 0;

    virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
    virtual bool IsRewardedAdReady(const std::string& adUnitId) const = 0;
    virtual void ShowRewardedAd(const std::string& adUnitId) = 0;

    // The game's back key, offered first to a full-screen advertisement drawn inside the game;
    // true when one took it. A phone SDK shows its advertisements over the game, and they never
    // see the key.
    virtual bool Back() { return false; }

protected:
    // Queues an event for the start of the next frame; it is dropped if this network is gone by
    // then.
    void Deliver(std::function<void()> event);
    // Delivers handler(adUnitId) when the handler is set at delivery time.
    void Deliver(std::function<void(const std::string&)> Events::*handler, Events& events,
                 const std::string& adUnitId);
    void Deliver(std::function<void(const std::string&, const Error&)> Events::*handler, Events& events,
                 const std::string& adUnitId, Error error);
};

}  // namespace hm
