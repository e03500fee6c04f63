#pragma once

#include <array>
#include <set>
#include <string>
#include <string_view>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/data/ExcelLanguage.h"
#include "game/presentation/LanguageFont.h"

namespace hm {

// Answers which text and which font to show. The language follows the device at every start
// (Vietnamese when the system language is Vietnamese, else English) and is kept as "IdLanguage";
// the texts come from the language table, a row by its position. Only one manager lives: a second
// one, in a scene loaded later, destroys its object.
// Built by CoreScenes::BuildBoot, once per run (game/prefabs/CoreScenes.h).
class LanguageManager : public Component {
public:
    static inline Ref<LanguageManager> instance;

    static constexpr int kEnglish = 0;
    static constexpr int kVietnamese = 1;
    static constexpr float kOutlineRatio = 0.12f;
    static constexpr glm::vec4 kOutlineColor{0.29f, 0.18f, 0.09f, 1.f};  // the panels' dark brown

    // The text table, set by whoever builds the manager (the boot scene takes the loaded tables).
    ExcelLanguage Language;
    // Plain and outlined fonts, by language id. DejaVu Sans, the default, covers both languages.
    std::array<LanguageFont, 2> listFontTmp{};
    std::array<LanguageFont, 2> listFontTmpOutline{LanguageFont{nullptr, kOutlineRatio, kOutlineColor},
                                                   LanguageFont{nullptr, kOutlineRatio, kOutlineColor}};

    // The executable's --lang: a language code or locale ("vi", "en", "vi_VN.UTF-8") that stands
    // in for the device's language from the next start on; empty follows the device again. A
    // language the game has no texts for is refused with a message (false) and the device is
    // followed.
    static bool SetLanguageOverride(std::string_view language);
    // 1 when the locale's language is Vietnamese, else 0.
    static int LanguageIdForLocale(std::string_view locale);
    // The language id a start picks: the override if there is one, else the device's.
    static int SystemLanguageId();
    // The saved language id as 0 or 1 (any other saved number reads as Vietnamese, like the texts).
    static int CurrentLanguage();

    // The row's text in the current language; a row the table lacks gives an empty text, and is
    // reported the first time.
    const std::string& GetValueLanguage(int id);
    // The same through the running language manager; fallback where none is up (panels built
    // alone, as in tools and tests).
    static std::string ValueOr(int id, const std::string& fallback);
    const LanguageFont& GetFont() const { return listFontTmp[size_t(CurrentLanguage())]; }
    const LanguageFont& GetFontOutLine() const { return listFontTmpOutline[size_t(CurrentLanguage())]; }

    // Switches the language while the game runs and tells every label and font holder.
    void ChangeLanguage(int idLanguage);

    void Awake() override;

private:
    static inline std::string override_;
    std::set<int> reportedRows_;
};

}  // namespace hm
