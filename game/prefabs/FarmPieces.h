#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace hm {

class GameObject;
class Material;
class Mesh;
class MeshBuilder;
class Template;
class Transform;

// Pieces the farm buildings' prefabs share: colours, a drawn child, the growth ring over an
// object, and the produce that lies in pens and falls from trees.
namespace FarmPieces {

inline constexpr std::uint32_t kWood = 0xC98B4F;
inline constexpr std::uint32_t kWoodDark = 0xA86F3A;
inline constexpr std::uint32_t kRoof = 0xC8553D;
inline constexpr std::uint32_t kWall = 0xF4EBDD;
inline constexpr std::uint32_t kStraw = 0xE9C46A;
inline constexpr std::uint32_t kDirt = 0xB68A5C;

glm::vec4 Rgb(std::uint32_t rgb, float alpha = 1.f);
// A child drawn with the mesh, casting shadows.
GameObject* Visual(const std::string& name, Transform* parent, std::shared_ptr<Mesh> mesh);
// A solid box on the object (the navigation mesh is carved around it, the farmer stops at it).
void Solid(GameObject* go, const glm::vec3& size, const glm::vec3& center);
// The growth ring, hidden, at height over the parent.
GameObject* Timer(Transform* parent, float height);
// A fence around a w × d rectangle centred on the parent, its posts and rails drawn into b, with
// a solid box per side so that nothing walks through.
void PenFence(GameObject* go, MeshBuilder& b, float w, float d);
// A gabled roof over a w × d box whose walls reach height h.
void GableRoof(MeshBuilder& b, float w, float d, float h, float overhang, std::uint32_t color);

// The white ring on a sandy disc before a building's door, where walking in opens it.
std::shared_ptr<Mesh> DoorCircleMesh();

// One unit of a product as it lies on the ground, in the product table's shape and colour.
std::shared_ptr<Mesh> ProduceMesh(int idProduct);

// "Produce": one unit of the product of the value "idProduct", as a pooled object.
inline constexpr const char* kProduce = "Produce";
GameObject* BuildProduce(const Template& placement, Transform* parent);
Template ProduceTemplate(int idProduct);

}  // namespace FarmPieces
}  // namespace hm
