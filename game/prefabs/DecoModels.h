#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace hm {

class GameObject;
class Mesh;
class Template;
class Transform;
struct ItemDeco;

// The furniture of the decoration rooms, drawn with the mesh builder: each model by its name in
// the catalogue (kDecoModels), in the item's main colour, standing on the floor at its origin
// and facing -z, the open side of the room.
namespace DecoModels {

// Null for a name that is not one of kDecoModels.
std::shared_ptr<Mesh> Build(const std::string& model, std::uint32_t color);

// "DecoItem": the model of the values "model" and "color" ("#RRGGBB"), dropping in when shown.
inline constexpr const char* kName = "DecoItem";
GameObject* BuildItem(const Template& placement, Transform* parent);
Template ItemTemplate(const ItemDeco& item);

}  // namespace DecoModels
}  // namespace hm
