#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace hm {

// An in-app web view laid over the game: what a phone build's web-view plug-in adapter provides.
// The desktop build has none (offerwalls open in the system browser). Callbacks arrive on the
// main thread; each gets the message or the address it concerns.
class WebView : public Component {
public:
    struct Callbacks {
        std::function<void(const std::string&)> fromPage;  // a message from a page script
        std::function<void(const std::string&)> error;     // a page failed to load
        std::function<void(const std::string&)> started;   // a page began loading (its address)
        std::function<void(const std::string&)> loaded;    // a page finished loading
        std::function<void(const std::string&)> hooked;    // a hooked address was asked for
    };

    // With an opaque background, zoom, the default user agent and square corners.
    virtual void Init(Callbacks callbacks) = 0;
    virtual void SetAlertDialogEnabled(bool enabled) = 0;
    // In pixels from each edge of the screen.
    virtual void SetMargins(int left, int top, int right, int bottom) = 0;
    virtual void SetVisibility(bool visible) = 0;
    virtual void LoadURL(const std::string& url) = 0;
    // Runs a script in the page; a page answers through window.hollowmead.postMessage(text).
    virtual void EvaluateJS(const std::string& script) = 0;
    // 0 to 100.
    virtual int Progress() const = 0;
    virtual bool CanGoBack() const = 0;
    virtual void GoBack() = 0;
};

}  // namespace hm
