/*
 * Answers one request from its method, path, ticket and body. Handle looks the path up in a fixed
 * table, checks the method, resolves the ticket to a player for every route but login, parses the
 * body of a POST, and only then calls the route's own method. Those methods check their fields
 * through the helpers at the top, which throw BadField; Handle turns that, or a store failure,
 * into an error reply in one place. After login the player is taken from the ticket, not from the
 * body.
 */
#include "backend/BackendApi.h"

#include <ctime>
#include <limits>
#include <string_view>
#include <system_error>

#include "engine/core/Log.h"

namespace hm::backend {

namespace {

using nlohmann::json;

enum class Route { Login, TitleData, Inventory, Add, Subtract, Events };

struct RouteInfo {
    std::string_view path;
    std::string_view method;
    Route route;
};

// Each path appears once, so Handle can tell an unknown path (404) from a known path with the
// wrong method (405), and the order of the rows does not matter.
constexpr RouteInfo kRoutes[] = {
    {"/login", "POST", Route::Login},
    {"/title-data", "GET", Route::TitleData},
    {"/inventory", "GET", Route::Inventory},
    {"/currency/add", "POST", Route::Add},
    {"/currency/subtract", "POST", Route::Subtract},
    {"/events", "POST", Route::Events},
};

// A field that failed its check: the reply is a 400 naming it.
struct BadField {
    std::string message;
};

// The accepted characters are all single ASCII bytes, so the byte limit is also a character limit.
// An empty id is refused, which ChangeCurrency relies on.
bool IdCharacters(const std::string& id, size_t maxSize) {
    if (id.empty() || id.size() > maxSize) return false;
    for (char c : id) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                        c == '.' || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

bool ValidCustomId(const std::string& id) {
    return IdCharacters(id, BackendApi::kMaxCustomId);
}

// Code points of a UTF-8 text (the parser has already refused malformed UTF-8).
size_t CodePoints(const std::string& text) {
    size_t n = 0;
    // Continuation bytes have the form 10xxxxxx and are skipped, leaving one count per character:
    // "é" is the two bytes C3 A9 and counts as 1.
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

bool HasControl(const std::string& text) {
    // The bytes must be unsigned here: as signed chars, the bytes of non-ASCII UTF-8 text would be
    // negative and pass for control characters.
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7f) return true;
    return false;
}

// Returns a reference into object, which must outlive it. The prefix in where locates nested
// fields: "events[2]." and "name" give "events[2].name is missing".
const json& Member(const json& object, const char* name, const std::string& where) {
    auto it = object.find(name);
    if (it == object.end()) throw BadField{where + name + " is missing"};
    return *it;
}

// An integer within [low, high]; floats ("1.0", "1e3"), texts and booleans are refused.
std::int64_t IntegerIn(const json& value, std::int64_t low, std::int64_t high, const std::string& message) {
    if (!value.is_number_integer()) throw BadField{message};
    // The parser stores non-negative integers as unsigned. Comparing them unsigned keeps
    // 9223372036854775808 from turning negative in a cast. This branch does not look at low, so
    // low must be 0 or less, and high must not be negative.
    if (value.is_number_unsigned()) {
        if (value.get<std::uint64_t>() > std::uint64_t(high)) throw BadField{message};
        return std::int64_t(value.get<std::uint64_t>());
    }
    const std::int64_t n = value.get<std::int64_t>();
    if (n < low || n > high) throw BadField{message};
    return n;
}

std::string ParseMessage(const json::parse_error& e) {
    // "[json.exception.parse_error.101] parse error at line 1, ..." without the library's tag.
    std::string text = e.what();
    // A backward search from position 0 can match only at the start, so this is a prefix test; a
    // text without the tag is returned whole.
    if (auto end = text.find("] "); text.rfind("[json.exception", 0) == 0 && end != std::string::npos)
        text.erase(0, end + 2);
    return text;
}

}  // namespace

// The title data reply is built once here and only copied afterwards, so requests on several
// threads can read it without a lock. An empty clock falls back to the system time.
BackendApi::BackendApi(AccountStore& store, TitleData titleData, Clock now)
    : store_(store), now_(now ? std::move(now) : [] { return std::int64_t(std::time(nullptr)); }) {
    // Starting from an object makes empty title data come out as {} rather than null.
    json data = json::object();
    for (const auto& [key, text] : titleData.entries) data[key] = text;
    titleData_ = {{"Data", std::move(data)}};
}

ApiReply BackendApi::Error(int status, std::string message) {
    return {status, {{"error", std::move(message)}}};
}

ApiReply BackendApi::Handle(const ApiRequest& request) {
    const RouteInfo* found = nullptr;
    for (const RouteInfo& r : kRoutes)
        if (r.path == request.path) found = &r;
    if (!found) return Error(404, "no such call: " + request.path);
    if (found->method != request.method)
        return Error(405, std::string(found->path) + " takes " + std::string(found->method));

    try {
        std::string player;
        // Login is the one route without a ticket, since it hands tickets out. The check comes
        // before the body is parsed, so a caller without a session gets a 401 whatever the body
        // holds.
        if (found->route != Route::Login) {
            if (!request.ticket) return Error(401, "the X-Session-Ticket header is missing; log in first");
            auto owner = tickets_.Find(*request.ticket);
            if (!owner) return Error(401, "the session ticket is not known; log in again");
            player = std::move(*owner);
        }
        json body;
        if (found->method == "POST") {
            // A body of exactly 16384 bytes still passes. The size is checked before the parse, so
            // an oversized text is not parsed at all.
            if (request.body.size() > kMaxBody) return Error(413, "the request body is over 16 KiB");
            try {
                body = json::parse(request.body);
            } catch (const json::parse_error& e) {
                return Error(400, "the body is not JSON: " + ParseMessage(e));
            }
            // The route methods look up members by name, so a valid JSON list, number or null
            // stops here. An empty body has already failed the parse.
            if (!body.is_object()) return Error(400, "the body must be a JSON object");
        }
        switch (found->route) {
            case Route::Login:
                return Login(body);
            case Route::TitleData:
                return {200, titleData_};
            case Route::Inventory:
                return Inventory(player);
            case Route::Add:
                return ChangeCurrency(player, body, true);
            case Route::Subtract:
                return ChangeCurrency(player, body, false);
            case Route::Events:
                return AddEvents(player, body);
        }
        return Error(404, "no such call: " + request.path);
    } catch (const BadField& bad) {
        return Error(400, bad.message);
    } catch (const StoreError& e) {
        // The database's own message goes to the log; the client gets a fixed text. StoreError and
        // std::system_error both derive from std::runtime_error but not from each other, so
        // neither handler hides the other.
        Log::Error("hollowmead-backend: ", request.method, " ", request.path, ": ", e.what());
        return Error(503, "the account store is not available; try again later");
    } catch (const std::system_error& e) {
        Log::Error("hollowmead-backend: ", request.method, " ", request.path, ": ", e.what());
        return Error(503, "the server cannot make a session ticket; try again later");
    }
}

ApiReply BackendApi::Login(const json& body) {
    const json& id = Member(body, "customId", "");
    if (!id.is_string() || !ValidCustomId(id.get<std::string>()))
        throw BadField{"customId must be 1 to 128 characters of A-Z, a-z, 0-9, '.', '_' and '-'"};
    const std::string player = id.get<std::string>();
    // The account is stored before its ticket is issued. If issuing throws, the account stays, and
    // the next login answers with created false.
    const bool created = store_.Login(player);
    return {200, {{"ticket", tickets_.Issue(player)}, {"playerId", player}, {"created", created}}};
}

ApiReply BackendApi::Inventory(const std::string& player) {
    const std::optional<Account> account = store_.Find(player);
    // A ticket can outlast its account; the 401 sends the client back to login, which creates the
    // account again.
    if (!account) return Error(401, "the account of this session is gone; log in again");
    json balances = json::object();
    for (Currency c : kCurrencies) balances[std::string(CurrencyCode(c))] = (*account)[c];
    return {200, {{"VirtualCurrency", std::move(balances)}}};
}

ApiReply BackendApi::ChangeCurrency(const std::string& player, const json& body, bool add) {
    const json& code = Member(body, "code", "");
    // A code that is not a string is treated like an unknown one, so both get the same message.
    const std::optional<Currency> currency =
        code.is_string() ? ParseCurrency(code.get<std::string>()) : std::nullopt;
    if (!currency) throw BadField{"code must be \"CN\", \"RB\" or \"LV\""};
    // The route alone decides the sign: a negative amount is refused, so an add cannot take away.
    // The cap also means that negating the amount cannot overflow.
    const std::int64_t amount = IntegerIn(Member(body, "amount", ""), 0, kMaxBalance,
                                          "amount must be an integer from 0 to 2147483647");
    std::string requestId;
    // Without the member the id stays empty, which the store reads as "none". An empty text sent
    // by the client is refused, so it cannot silently switch off the protection against applying a
    // change twice.
    if (auto it = body.find("requestId"); it != body.end()) {
        if (!it->is_string() || !IdCharacters(it->get<std::string>(), kMaxRequestId))
            throw BadField{"requestId must be 1 to 64 characters of A-Z, a-z, 0-9, '.', '_' and '-'"};
        requestId = it->get<std::string>();
    }
    const std::string name(CurrencyCode(*currency));
    const ChangeResult result = store_.Change(player, *currency, add ? amount : -amount, requestId);
    switch (result.status) {
        case ChangeStatus::Done:
            return {200, {{"code", name}, {"balance", result.balance}}};
        // On a refusal the result carries the current balance for the message: taking 7 CN from 5
        // reports "subtracting 7 CN from 5 would go below zero".
        case ChangeStatus::BelowZero:
            return Error(409, "subtracting " + std::to_string(amount) + " " + name + " from " +
                                  std::to_string(result.balance) + " would go below zero");
        case ChangeStatus::PastMax:
            return Error(409, "adding " + std::to_string(amount) + " " + name + " to " +
                                  std::to_string(result.balance) + " would pass 2147483647");
        case ChangeStatus::Reused:
            return Error(409, "requestId " + requestId + " was used for another change");
        case ChangeStatus::NoAccount:
            break;
    }
    return Error(401, "the account of this session is gone; log in again");
}

ApiReply BackendApi::AddEvents(const std::string& player, const json& body) {
    const json& list = Member(body, "events", "");
    if (!list.is_array() || list.empty() || list.size() > kMaxEvents)
        throw BadField{"events must be a list of 1 to 100 events"};
    // Every event is checked before the store is called, so one bad entry refuses the whole batch
    // and nothing of it is kept.
    std::vector<Event> events;
    events.reserve(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string where = "events[" + std::to_string(i) + "].";
        if (!list[i].is_object()) throw BadField{"events[" + std::to_string(i) + "] must be an object"};
        const json& name = Member(list[i], "name", where);
        // The type test must come first: get<std::string>() throws a library error on other types,
        // which Handle does not catch. The length limit counts characters, not bytes.
        if (!name.is_string() || name.get<std::string>().empty() ||
            CodePoints(name.get<std::string>()) > kMaxEventName || HasControl(name.get<std::string>()))
            throw BadField{where + "name must be 1 to 64 characters without control characters"};
        const std::int64_t time =
            IntegerIn(Member(list[i], "time", where), 0, std::numeric_limits<std::int64_t>::max(),
                      where + "time must be whole unix seconds, not negative");
        events.push_back({name.get<std::string>(), time});
    }
    // The clock is read once, so all events of a batch share one received time.
    store_.AddEvents(player, events, now_());
    return {200, {{"accepted", events.size()}}};
}

}  // namespace hm::backend
