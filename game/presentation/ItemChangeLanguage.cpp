#include "game/presentation/ItemChangeLanguage.h"

#include "engine/ui/Text.h"
#include "game/presentation/LanguageManager.h"

namespace hm {

void ItemChangeLanguage::Awake() {
    text = GetComponent<Text>();
}

void ItemChangeLanguage::OnEnable() {
    listeners_.Add<EventID::OnChangeLaguage, &ItemChangeLanguage::ChangeLanguage>(this);
    // A change made while the label was hidden shows when it comes back.
    ChangeLanguage();
}

void ItemChangeLanguage::Start() {
    ChangeLanguage();
}

void ItemChangeLanguage::OnDisable() {
    listeners_.Clear();
}

void ItemChangeLanguage::ChangeLanguage() {
    Text* label = text.Get();
    LanguageManager* language = LanguageManager::instance.Get();
    if (label && language) label->text = language->GetValueLanguage(idLanguage);
}

}  // namespace hm
