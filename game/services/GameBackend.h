#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/core/Component.h"

namespace hm {

// Why a backend request did not succeed. Unavailable: no answer worth trusting (no connection,
// a timeout, a server fault, a reply that could not be read), so the request may be made again
// later; Refused: the backend understood and said no. The message never holds a ticket.
struct BackendError {
    enum class Kind { Unavailable, Refused };
    Kind kind = Kind::Unavailable;
    std::string message;
};

// What the game needs of its backend service: custom-id login, title data, the inventory of
// virtual currencies, adding and subtracting a currency. The real one speaks HTTP
// (HttpGameBackend); tests script one. Results arrive on the main thread, never from inside the
// call that asked for them.
class GameBackend : public Component {
public:
    struct LoginResult {
        bool newlyCreated = false;  // the account did not exist before this login
    };
    using Failed = std::function<void(const BackendError& error)>;
    // The title's key-to-text map; none when the reply carried no Data.
    using TitleData = std::optional<std::map<std::string, std::string>>;
    // Currency code to balance.
    using VirtualCurrency = std::map<std::string, int>;

    // Logs in as customId, creating the account on first sight.
    virtual void LoginWithCustomID(const std::string& customId, std::function<void(const LoginResult&)> done,
                                   Failed failed) = 0;
    virtual void GetTitleData(std::function<void(const TitleData&)> done, Failed failed) = 0;
    virtual void GetUserInventory(std::function<void(const VirtualCurrency&)> done, Failed failed) = 0;
    // A change sent again under its requestId (after an answer that never came) is applied once.
    virtual void AddUserVirtualCurrency(const std::string& code, int amount, const std::string& requestId,
                                        std::function<void()> done, Failed failed) = 0;
    virtual void SubtractUserVirtualCurrency(const std::string& code, int amount,
                                             const std::string& requestId, std::function<void()> done,
                                             Failed failed) = 0;
    // True from the first successful login on.
    virtual bool IsClientLoggedIn() const = 0;
};

}  // namespace hm
