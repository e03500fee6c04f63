/*
 * Plays the sound idSound when the pointer is released, and stays silent without an audio manager.
 */
#include "game/presentation/SoundClick.h"

#include "game/presentation/AudioManager.h"

namespace hm {

void SoundClick::OnPointerUp(const PointerEventData& /*data*/) {
    if (AudioManager* audio = AudioManager::instance.Get()) audio->PlaySound(idSound);
}

}  // namespace hm
