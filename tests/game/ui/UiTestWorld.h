#pragma once

#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipTable.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/platform/Input.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "game/core/EventDispatcher.h"
#include "game/presentation/AudioManager.h"
#include "tests/support/PointerTest.h"

namespace hm::test {

// A fresh world with the bus, a saved-state store in memory and a 1080 × 1920 canvas on a
// 540 × 960 screen, with taps through the real EventSystem; optionally the audio manager on the
// silent back end, to count the sounds played.
class UiTestWorld : public PointerTest {
protected:
    void SetUp() override {
        Input::Reset();
        Screen::Set(540, 960);
        bus = GameObject::Create(Observer::EventDispatcher::kObjectName)
                  ->AddComponent<Observer::EventDispatcher>();
        canvas = UiFactory::CreateCanvas("Canvas");
    }
    void TearDown() override { Input::Reset(); }

    // Builds a prefab the way a scene does, so its Awake sees the finished tree.
    GameObject* Build(PrefabBuilder builder, Transform* parent = nullptr) {
        return Template("test", std::move(builder)).Instantiate(parent ? parent : canvas->transform());
    }

    AudioManager* AddAudio() {
        auto backend = std::make_unique<SilentAudioBackend>();
        silent = backend.get();
        AudioSystem& system = world->AddSystem<AudioSystem>(std::move(backend));
        ClipTable table;
        auto clip = std::make_shared<AudioClip>();
        clip->samples.assign(size_t(clip->sampleRate / 20), 1000);
        for (int i = 0; i < 30; ++i) table.Set(i, clip);
        system.SetClips(std::move(table));
        return GameObject::Create("AudioManager")->AddComponent<AudioManager>();
    }
    // How often clip was started on the effects source.
    int Plays(int clip) const {
        int n = 0;
        if (silent)
            for (const auto& e : silent->events())
                if (e.kind == SilentAudioBackend::EventKind::Play && e.request.clipIndex == clip &&
                    e.request.source == AudioManager::kSourceSound)
                    ++n;
        return n;
    }

    static glm::vec2 CenterOf(const Component* element) {
        const auto* rt = dynamic_cast<const RectTransform*>(element->transform());
        const auto corners = rt->GetWorldCorners();
        return glm::vec2(corners[0] + corners[2]) * 0.5f;
    }
    // A press and a release at a screen point, as a finger would tap; steps the two frames.
    using PointerTest::Tap;
    void Tap(const Component* element) { Tap(CenterOf(element)); }

    std::unique_ptr<KeyValueStore> store = KeyValueStore::OpenInMemory();
    Observer::EventDispatcher* bus = nullptr;
    Canvas* canvas = nullptr;
    SilentAudioBackend* silent = nullptr;
};

}  // namespace hm::test
