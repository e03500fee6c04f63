#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "game/prefabs/GameManagerPrefab.h"

namespace hm {

class GameObject;
class Transform;
struct GameData;

// One object of a scene file: which prefab builds it, its name and where it stands, and the
// values a designer set on it (handed to the prefab together with "name" and "position").
struct ScenePlacement {
    std::string prefab;
    std::string name;
    glm::vec3 position{0.f};
    float rotation = 0.f;  // degrees about the vertical axis
    glm::vec3 scale{1.f};
    nlohmann::json values = nlohmann::json::object();
};

// A scene as content/scenes/<name>.json lists it:
//   {"placements": [{"prefab": "Field", "name": "TutField", "position": [x, y, z],
//                    "rotation": 90, "scale": 1, "values": {"idProduct": 0, "isTut": true}}, ...]}
// prefab, name and position are required; rotation (default 0), scale (a number or [x, y, z],
// default 1) and values (default {}) are not. Names are unique within a file: other placements
// and the game's code find objects by them.
//
// The "GameManager" prefab holds the farm's shared references, given by placement name:
//   "player" (the farmer), "objArrow" (the mission marker), "objUnlockLevel4",
//   "targetMissionLookat" (one name per mission) and "targetArrowLookat" (one name or null per
//   mission).
// An "UnlockItem" plot names the placement it reveals in "objUnlock".
class SceneFile {
public:
    static constexpr const char* kGameManager = GameManagerPrefab::kName;
    static constexpr const char* kUnlockItem = "UnlockItem";
    // The value of an unlock plot naming the placement it reveals.
    static constexpr const char* kRevealed = "objUnlock";
    static constexpr int kMissionCount = 9;
    // The game manager's lists of placement names, one per mission.
    static constexpr const char* kMissionTargets = "targetMissionLookat";
    static constexpr const char* kMarkerTargets = "targetArrowLookat";

    std::string file;  // "scenes/farm.json", as messages name it
    std::vector<ScenePlacement> placements;

    // Reads and checks contentDir/scenes/<name>.json. Each problem is appended to errors as
    // "scenes/farm.json: placement 3 (\"TutField\"): field \"position\": ...": bad JSON, a
    // missing or malformed field, an unknown prefab, a name used twice, a reference to a name
    // that is not in the file. Placements with problems are left out; the rest are kept.
    static SceneFile Load(const std::string& contentDir, const std::string& name,
                          std::vector<std::string>& errors);
    static SceneFile Parse(const nlohmann::json& root, std::string file, std::vector<std::string>& errors);

    // What the tutorial needs of the farm: the game manager with the farmer and a target for each
    // mission, a tutorial field growing the first mission's crop, the customers (CheckCustomers),
    // and every object the level table's camera views name (when tables are given).
    void CheckFarm(const GameData* tables, std::vector<std::string>& errors) const;
    // The walking customers: a manager needs at least five waiting spots (the tutorial customer
    // waits on the fifth).
    void CheckCustomers(std::vector<std::string>& errors) const;

    // Every table row a placement's values name (when tables are given): "idProduct" a product,
    // "idMission" a step of the mission chain, "idLanguage" a row of the language table, and
    // "idSound" a clip the game plays. One problem per value that names none.
    void CheckReferences(const GameData* tables, std::vector<std::string>& errors) const;
    // A machine's recipes: each with an output and one or more materials that are product rows,
    // and no more than the machine panel has rows.
    void CheckRecipes(size_t placement, size_t products, std::vector<std::string>& errors) const;

    // Load, CheckReferences, and for the farm CheckFarm: the file as the game plays it, or null
    // with every problem appended to errors.
    static std::shared_ptr<const SceneFile> LoadForPlay(const std::string& contentDir,
                                                        const std::string& name, const GameData* tables,
                                                        std::vector<std::string>& errors);

    // Builds every placement under parent (the scene being built when null), in file order, then
    // wires the game manager's references. Returns the built roots, one per placement (null
    // where a prefab built nothing).
    std::vector<GameObject*> Instantiate(Transform* parent = nullptr) const;
    // Builds one placement, unwired.
    GameObject* InstantiatePlacement(size_t index, Transform* parent = nullptr) const;

    // Checks what Instantiate built. Farm objects keep their saved state under keys made from
    // where they stand (BaseFarm::SavedKeys), so two of them (cells of fields included) whose keys
    // would be the same text would share their progress: one problem per shared key. And the tutorial field
    // needs a cell for every step of the sowing and harvesting missions (when tables are given).
    void CheckBuilt(const std::vector<GameObject*>& built, const GameData* tables,
                    std::vector<std::string>& errors) const;

    // Instantiate, then CheckBuilt, logging what it finds; the farm scene's builder.
    void Build(const GameData* tables = nullptr) const;

    // The index of the placement of that name, or -1.
    int Find(const std::string& name) const;

    // How messages name a placement: "placement 3 (\"TutField\")", or without a name "placement 3".
    static std::string Where(size_t index, const std::string& name);

private:
    // Why the camera could not be turned to the placement of that name after a level-up (it is
    // missing, it stands behind a plot, or it is a farm object that does not answer the camera);
    // empty when it can.
    std::string CameraTargetProblem(const std::string& name) const;
    void Wire(const ScenePlacement& placement, GameObject* built, const std::vector<GameObject*>& all) const;
};

// The --check-content run for the scenes: every file in contentDir/scenes is read, checked and
// built (in the current world if there is one, else in one of its own; nothing built stays),
// and the farm is checked for the tutorial. What a prefab reports about its values while it is
// built counts as a problem too. Prints a summary line (returns 0) or every problem (returns 1).
int CheckScenes(const std::string& contentDir, std::ostream& out);

}  // namespace hm
