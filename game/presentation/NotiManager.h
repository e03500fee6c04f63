#pragma once

#include <string>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace hm {

class Text;
class Transform;

// The one floating notice line ("Not enough gems!"): the text drifts from posFrom to posTo and
// fades out near the end. A notice asked for while one drifts only replaces the text.
// Built by NoticePrefab (game/prefabs/ui/NoticePrefab.h).
class NotiManager : public Component {
public:
    static constexpr float kDriftSeconds = 1.5f;
    static constexpr float kFadeDelay = 1.f;
    static constexpr float kFadeSeconds = 0.4f;

    static inline Ref<NotiManager> instance;

    Ref<Text> txtDes;
    Ref<Transform> posFrom;
    Ref<Transform> posTo;
    bool isShowNoti = false;

    void ShowNoti(const std::string& _noti);

    void Awake() override;

private:
    void SetLineColor(Text* label, glm::vec4 color) const;

    float rimAlpha_ = 1.f;
    float shadowAlpha_ = 0.f;
};

}  // namespace hm
