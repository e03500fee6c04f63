/*
 * Applies the current language's font, rim and weight to a label, listening for font changes only
 * between OnEnable and OnDisable.
 */
#include "game/presentation/OnChangeFontTextmesh.h"

#include "engine/ui/Text.h"
#include "game/presentation/LanguageManager.h"

namespace hm {

void OnChangeFontTextmesh::Awake() {
    text = GetComponent<Text>();
}

void OnChangeFontTextmesh::OnEnable() {
    listeners_.Add<EventID::OnChangeFont, &OnChangeFontTextmesh::ChangeFont>(this);
    // A change made while the label was hidden shows when it comes back.
    ChangeFont();
}

// Repeated at start to cover a language manager that came up after the label was enabled, when
// ChangeFont had returned without effect.
void OnChangeFontTextmesh::Start() {
    ChangeFont();
}

void OnChangeFontTextmesh::OnDisable() {
    listeners_.Clear();
}

void OnChangeFontTextmesh::ChangeFont() {
    Text* label = text.Get();
    const LanguageManager* language = LanguageManager::instance.Get();
    if (!label || !language) return;
    // The weight is set here because LanguageFont carries only the font and the rim.
    label->bold = LanguageManager::CurrentLanguage() == LanguageManager::kVietnamese;
    (isOutline ? language->GetFontOutLine() : language->GetFont()).ApplyTo(*label);
}

}  // namespace hm
