/*
 * Picks the language at start, saves its id and looks up text rows by it. The saved id is the one
 * state that both texts and fonts are chosen from, so a switch is a write to it followed by events
 * that make the labels read again.
 */
#include "game/presentation/LanguageManager.h"

#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "game/core/EventDispatcherExtension.h"
#include "game/core/PlayerPrefSave.h"

namespace hm {

bool LanguageManager::SetLanguageOverride(std::string_view language) {
    // Cleared first, so that a refused code does not leave an earlier override in force.
    override_.clear();
    if (language.empty()) return true;
    const std::string code = Device::LanguageFromLocale(language);
    if (code != "en" && code != "vi") {
        Log::Warn("--lang '", language,
                  "': the game is in English (en) or Vietnamese (vi); the device's language is used");
        return false;
    }
    override_ = code;
    return true;
}

int LanguageManager::LanguageIdForLocale(std::string_view locale) {
    return Device::LanguageFromLocale(locale) == "vi" ? kVietnamese : kEnglish;
}

int LanguageManager::SystemLanguageId() {
    return LanguageIdForLocale(override_.empty() ? Device::SystemLanguage() : override_);
}

int LanguageManager::CurrentLanguage() {
    return PlayerPrefSave::IdLanguage() != kEnglish ? kVietnamese : kEnglish;
}

void LanguageManager::Awake() {
    if (instance && instance.Get() != this)
        Destroy(gameObject());
    else
        instance = this;
    PlayerPrefSave::SetIdLanguage(SystemLanguageId());
}

std::string LanguageManager::ValueOr(int id, const std::string& fallback) {
    LanguageManager* language = instance.Get();
    return language ? language->GetValueLanguage(id) : fallback;
}

const std::string& LanguageManager::GetValueLanguage(int id) {
    // Static because the method returns a reference: the empty text must outlive the call.
    static const std::string kNone;
    if (id < 0 || size_t(id) >= Language.data.size()) {
        // The insert succeeds only for an id not seen before, so a label that keeps asking for a
        // lacking row logs one warning.
        if (reportedRows_.insert(id).second)
            Log::Warn("language table: no text row ", id, " (the table has ", Language.data.size(),
                      " rows); the text is left empty");
        return kNone;
    }
    const ItemLanguage& row = Language.data[size_t(id)];
    return CurrentLanguage() == kEnglish ? row.eng : row.vni;
}

void LanguageManager::ChangeLanguage(int idLanguage) {
    // Saved before the events go out, because the listening labels read the saved id when they
    // refresh. An id other than 0 is stored as 1.
    PlayerPrefSave::SetIdLanguage(idLanguage != kEnglish ? kVietnamese : kEnglish);
    Observer::EventDispatcherExtension::PostEvent<EventID::OnChangeLaguage>(this);
    Observer::EventDispatcherExtension::PostEvent<EventID::OnChangeFont>(this);
}

}  // namespace hm
