#include "game/prefabs/SceneFile.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/core/GameManager.h"
#include "game/core/data/GameData.h"
#include "game/core/data/GameDataLoader.h"
#include "game/core/data/TableFile.h"
#include "game/farm/BaseFarm.h"
#include "game/farm/FieldController.h"
#include "game/farm/ItemOnField.h"
#include "game/prefabs/DecorPrefabs.h"
#include "game/prefabs/FarmerPrefab.h"
#include "game/prefabs/FieldPrefab.h"
#include "game/prefabs/ui/HudPrefab.h"
#include "game/prefabs/ui/UiPrefabs.h"

namespace hm {

namespace {

using nlohmann::json;

constexpr const char* kFieldPrefab = "Field";
constexpr const char* kFarmerPrefab = "Farmer";
// The unlock items the mission chain counts by name.
constexpr const char* kNamedByMissions[] = {"HenHouse", "Machine_Bakery"};

const std::set<std::string> kPlacementFields = {"prefab", "name", "position", "rotation", "scale", "values"};
// The game manager's single references, and its lists by mission.
const char* const kManagerRefs[] = {"player", "objArrow", "objUnlockLevel4"};
constexpr const char* kMissionTargets = "targetMissionLookat";
constexpr const char* kMarkerTargets = "targetArrowLookat";

std::string Where(size_t index, const std::string& name) {
    std::string where = "placement " + std::to_string(index);
    if (!name.empty()) where += " (" + json(name).dump() + ")";
    return where;
}

std::optional<glm::vec3> Vec3(const json& v) {
    if (!v.is_array() || v.size() != 3) return std::nullopt;
    glm::vec3 out;
    for (int i = 0; i < 3; ++i) {
        if (!v[size_t(i)].is_number() || !std::isfinite(v[size_t(i)].get<double>())) return std::nullopt;
        out[i] = v[size_t(i)].get<float>();
    }
    return out;
}

GameObject* BuildGameManager(const Template& placement, Transform* parent) {
    const json& v = placement.values();
    const std::string name =
        v.contains("name") && v["name"].is_string() ? v["name"].get<std::string>() : SceneFile::kGameManager;
    GameObject* go = GameObject::Create(name, parent);
    go->AddComponent<GameManager>();
    return go;
}

// "FieldA/Cells/Cell3": the object's path from its placement's root.
std::string PathOf(const GameObject* go) {
    std::string path = go->name;
    for (const GameObject* p = go->parentObject(); p; p = p->parentObject()) path = p->name + "/" + path;
    return path;
}

// The keys a farm object keeps its state under. A kind this list does not know is taken to keep a
// countdown under the shared "TimeCooldown" and a status of its own kind.
std::vector<std::pair<std::string, std::string>> SavedKeys(const BaseFarm& farm) {
    if (dynamic_cast<const FieldController*>(&farm))
        return {{farm.KeyFollowPosition(FieldController::kKeyStatus), ""},
                {farm.KeyFollowPosition(FieldController::kKeyTime), ""}};
    if (dynamic_cast<const ItemOnField*>(&farm))
        return {{farm.KeyFollowPosition(ItemOnField::kKeyPlant), ""}};
    const std::string at = farm.KeyFollowPosition("");
    return {{farm.KeyFollowPosition("TimeCooldown"), ""},
            {std::string(typeid(farm).name()) + "\n" + at, "the status key at position " + json(at).dump()}};
}

}  // namespace

int SceneFile::Find(const std::string& name) const {
    for (size_t i = 0; i < placements.size(); ++i)
        if (placements[i].name == name) return int(i);
    return -1;
}

SceneFile SceneFile::Load(const std::string& contentDir, const std::string& name,
                          std::vector<std::string>& errors) {
    TableFile table("scenes/" + name + ".json", errors);
    if (!table.Load(contentDir)) {
        SceneFile empty;
        empty.file = table.name();
        return empty;
    }
    return Parse(table.root(), table.name(), errors);
}

SceneFile SceneFile::Parse(const json& root, std::string file, std::vector<std::string>& errors) {
    SceneFile scene;
    scene.file = std::move(file);
    auto fail = [&](const std::string& where, const std::string& message) {
        errors.push_back(scene.file + ": " + (where.empty() ? "" : where + ": ") + message);
    };
    if (!root.is_object() || !root.contains("placements") || !root["placements"].is_array()) {
        fail("", "must be an object with a \"placements\" list");
        return scene;
    }
    for (const auto& [key, value] : root.items())
        if (key != "placements") fail("", "field " + json(key).dump() + ": not a field of a scene file");

    // Every name given, even on a placement with other problems, so references to it are not
    // reported as well.
    std::map<std::string, size_t> names;
    std::vector<std::pair<size_t, const json*>> managers;
    const json& list = root["placements"];
    for (size_t i = 0; i < list.size(); ++i) {
        const json& p = list[i];
        if (!p.is_object()) {
            fail(Where(i, ""), "must be an object (got " + p.dump() + ")");
            continue;
        }
        const std::string name =
            p.contains("name") && p["name"].is_string() ? p["name"].get<std::string>() : "";
        const std::string where = Where(i, name);
        const size_t before = errors.size();
        auto bad = [&](const char* field, const std::string& message) {
            fail(where, "field \"" + std::string(field) + "\": " + message);
        };

        for (const auto& [key, value] : p.items())
            if (!kPlacementFields.count(key))
                fail(where,
                     "field " + json(key).dump() +
                         ": not a field of a placement (prefab, name, position, rotation, scale, values)");

        ScenePlacement placement;
        if (!p.contains("prefab")) {
            bad("prefab", "missing");
        } else if (!p["prefab"].is_string() || p["prefab"].get<std::string>().empty()) {
            bad("prefab", "must be the name of a prefab (got " + p["prefab"].dump() + ")");
        } else {
            placement.prefab = p["prefab"].get<std::string>();
            if (!PrefabRegistry::Find(placement.prefab))
                bad("prefab", "no prefab is called " + p["prefab"].dump());
        }

        if (!p.contains("name")) {
            bad("name", "missing");
        } else if (name.empty()) {
            bad("name", "must be a text that is not empty (got " + p["name"].dump() + ")");
        } else if (auto [it, fresh] = names.emplace(name, i); !fresh) {
            bad("name",
                json(name).dump() + " is already the name of placement " + std::to_string(it->second));
        }
        placement.name = name;

        if (!p.contains("position")) {
            bad("position", "missing");
        } else if (std::optional<glm::vec3> at = Vec3(p["position"])) {
            placement.position = *at;
        } else {
            bad("position", "must be [x, y, z] (got " + p["position"].dump() + ")");
        }

        if (p.contains("rotation")) {
            const json& r = p["rotation"];
            if (r.is_number() && std::isfinite(r.get<double>()))
                placement.rotation = r.get<float>();
            else
                bad("rotation", "must be degrees about the vertical axis (got " + r.dump() + ")");
        }

        if (p.contains("scale")) {
            const json& s = p["scale"];
            std::optional<glm::vec3> scale;
            if (s.is_number() && std::isfinite(s.get<double>()))
                scale = glm::vec3(s.get<float>());
            else
                scale = Vec3(s);
            if (scale && scale->x > 0.f && scale->y > 0.f && scale->z > 0.f)
                placement.scale = *scale;
            else
                bad("scale", "must be a number or [x, y, z], above 0 (got " + s.dump() + ")");
        }

        if (p.contains("values")) {
            const json& v = p["values"];
            if (!v.is_object()) {
                bad("values", "must be an object (got " + v.dump() + ")");
            } else {
                for (const char* own : {"name", "position"})
                    if (v.contains(own))
                        bad("values",
                            json(own).dump() + " is the placement's own field, not one of its values");
                placement.values = v;
            }
        }

        if (placement.prefab == kGameManager) managers.emplace_back(i, &p);
        if (errors.size() == before) scene.placements.push_back(std::move(placement));
    }

    // The game manager's references name other placements of this file.
    for (const auto& [i, p] : managers) {
        if (!p->contains("values") || !(*p)["values"].is_object()) continue;
        const std::string where =
            Where(i, p->contains("name") && (*p)["name"].is_string() ? (*p)["name"].get<std::string>() : "");
        auto names_placement = [&](const std::string& field, const json& ref, bool nullable) {
            if (nullable && ref.is_null()) return;
            if (!ref.is_string()) {
                fail(where, "field " + json(field).dump() + ": must be the name of a placement" +
                                (nullable ? " or null" : "") + " (got " + ref.dump() + ")");
            } else if (!names.count(ref.get<std::string>())) {
                fail(where,
                     "field " + json(field).dump() + ": " + ref.dump() + " is not the name of a placement");
            }
        };
        for (const auto& [key, value] : (*p)["values"].items()) {
            if (std::find(std::begin(kManagerRefs), std::end(kManagerRefs), key) != std::end(kManagerRefs)) {
                names_placement(key, value, false);
            } else if (key == kMissionTargets || key == kMarkerTargets) {
                if (!value.is_array()) {
                    fail(where, "field " + json(key).dump() +
                                    ": must be a list of placement names, one per mission");
                    continue;
                }
                for (size_t m = 0; m < value.size(); ++m)
                    names_placement(key + " entry " + std::to_string(m), value[m], key == kMarkerTargets);
            } else {
                fail(where, "field " + json(key).dump() +
                                ": not a value of the game manager (player, objArrow, "
                                "objUnlockLevel4, targetMissionLookat, targetArrowLookat)");
            }
        }
    }
    return scene;
}

void SceneFile::CheckFarm(const GameData* tables, std::vector<std::string>& errors) const {
    auto fail = [&](const std::string& message) { errors.push_back(file + ": " + message); };
    const size_t missions = tables ? tables->dataMission.listMission.size() : size_t(kMissionCount);

    std::vector<size_t> managers, tutorials;
    for (size_t i = 0; i < placements.size(); ++i) {
        const ScenePlacement& p = placements[i];
        if (p.prefab == kGameManager) managers.push_back(i);
        if (p.prefab == kFieldPrefab && p.values.contains("isTut") && p.values["isTut"] == true)
            tutorials.push_back(i);
    }

    if (managers.size() != 1) {
        fail(managers.empty()
                 ? "no placement builds the GameManager, which the farm's objects look up"
                 : "placements " + std::to_string(managers[0]) + " and " + std::to_string(managers[1]) +
                       " both build a GameManager; the farm has one");
    } else {
        const ScenePlacement& m = placements[managers[0]];
        const std::string where = Where(managers[0], m.name) + ": ";
        const json& v = m.values;
        const int player = v.contains("player") && v["player"].is_string() ? Find(v["player"]) : -1;
        if (!v.contains("player"))
            fail(where + "field \"player\": missing; the farmer is needed for the missions' guidance");
        else if (player >= 0 && placements[size_t(player)].prefab != kFarmerPrefab)
            fail(where + "field \"player\": " + v["player"].dump() + " is not built by the " + kFarmerPrefab +
                 " prefab");
        const size_t targets =
            v.contains(kMissionTargets) && v[kMissionTargets].is_array() ? v[kMissionTargets].size() : 0;
        if (targets != missions)
            fail(where + "field \"" + kMissionTargets + "\": needs one target per mission, " +
                 std::to_string(missions) + " (has " + std::to_string(targets) + ")");
        if (v.contains(kMarkerTargets) && v[kMarkerTargets].is_array() &&
            v[kMarkerTargets].size() != missions)
            fail(where + "field \"" + kMarkerTargets + "\": needs one entry (a name or null) per mission, " +
                 std::to_string(missions) + " (has " + std::to_string(v[kMarkerTargets].size()) + ")");
    }

    if (tutorials.size() != 1) {
        fail(tutorials.empty()
                 ? "no Field placement has \"isTut\": true; the first missions are played on it"
                 : "placements " + std::to_string(tutorials[0]) + " and " + std::to_string(tutorials[1]) +
                       " are both the tutorial field (\"isTut\": true)");
    } else if (tables && !tables->dataMission.listMission.empty()) {
        const ScenePlacement& t = placements[tutorials[0]];
        const int crop = tables->dataMission.listMission[0].idProduct;
        const json& id = t.values.contains("idProduct") ? t.values["idProduct"] : json(0);
        if (crop >= 0 && id != crop)
            fail(Where(tutorials[0], t.name) + ": field \"values\": the tutorial field grows " + id.dump() +
                 ", but the first mission is about product " + std::to_string(crop));
    }

    for (const char* name : kNamedByMissions)
        if (Find(name) < 0)
            fail("no placement is called \"" + std::string(name) + "\", which the missions count");
    if (tables) {
        std::set<std::string> reported;
        for (size_t level = 0; level < tables->dataLevelUp.size(); ++level) {
            const std::string& view = tables->dataLevelUp[level].targetCameraView;
            if (view.empty() || Find(view) >= 0 || !reported.insert(view).second) continue;
            fail("no placement is called " + json(view).dump() + ", which the camera shows after level " +
                 std::to_string(level) + " (data/levels.json)");
        }
    }
}

std::vector<GameObject*> SceneFile::Instantiate(Transform* parent) const {
    World& world = World::Current();
    // One scope for the whole file: no object wakes before every placement exists.
    world.BeginBuild();
    std::vector<GameObject*> built;
    built.reserve(placements.size());
    for (size_t i = 0; i < placements.size(); ++i) built.push_back(InstantiatePlacement(i, parent));
    for (size_t i = 0; i < placements.size(); ++i)
        if (placements[i].prefab == kGameManager && built[i]) Wire(placements[i], built[i], built);
    world.EndBuild();
    return built;
}

GameObject* SceneFile::InstantiatePlacement(size_t index, Transform* parent) const {
    const ScenePlacement& p = placements[index];
    json values = p.values;
    values["name"] = p.name;
    values["position"] = {p.position.x, p.position.y, p.position.z};
    const Template prefab = Template::FromRegistry(p.prefab, std::move(values));
    if (!prefab.valid()) {
        Log::Error(file, ": ", Where(index, p.name), ": no prefab is called \"", p.prefab, "\"; left out");
        return nullptr;
    }
    GameObject* go = prefab.Instantiate(p.position, Transform::EulerToQuat({0.f, p.rotation, 0.f}), parent);
    if (go) {
        go->name = p.name;
        go->transform()->SetLocalScale(go->transform()->localScale() * p.scale);
    }
    return go;
}

void SceneFile::Wire(const ScenePlacement& placement, GameObject* built,
                     const std::vector<GameObject*>& all) const {
    GameManager* manager = built->GetComponent<GameManager>();
    if (!manager) return;
    auto object = [&](const json& ref) -> GameObject* {
        const int i = ref.is_string() ? Find(ref.get<std::string>()) : -1;
        return i >= 0 ? all[size_t(i)] : nullptr;
    };
    auto transform = [&](const json& ref) -> Ref<Transform> {
        GameObject* go = object(ref);
        return go ? Ref<Transform>(go->transform()) : Ref<Transform>();
    };
    const json& v = placement.values;
    if (v.contains("player")) manager->player = transform(v["player"]);
    if (v.contains("objArrow")) manager->objArrow = object(v["objArrow"]);
    if (v.contains("objUnlockLevel4")) manager->objUnlockLevel4 = object(v["objUnlockLevel4"]);
    for (const auto& [key, list] : {std::pair{kMissionTargets, &manager->targetMissionLookat},
                                    std::pair{kMarkerTargets, &manager->targetArrowLookat}}) {
        list->clear();
        if (!v.contains(key) || !v[key].is_array()) continue;
        for (const json& ref : v[key]) list->push_back(transform(ref));
    }
}

void SceneFile::CheckBuilt(const std::vector<GameObject*>& built, const GameData* tables,
                           std::vector<std::string>& errors) const {
    struct Holder {
        size_t placement;
        std::string path;
    };
    std::map<std::string, Holder> holders;
    for (size_t i = 0; i < built.size() && i < placements.size(); ++i) {
        if (!built[i]) continue;
        for (const BaseFarm* farm : built[i]->GetComponentsInChildren<BaseFarm>(true)) {
            const std::string path = PathOf(farm->gameObject());
            for (const auto& [key, shown] : SavedKeys(*farm)) {
                const auto [it, fresh] = holders.emplace(key, Holder{i, path});
                if (fresh) continue;
                const Holder& first = it->second;
                errors.push_back(file + ": " + Where(i, placements[i].name) + ": " + json(path).dump() +
                                 " would keep its progress under " +
                                 (shown.empty() ? json(key).dump() : shown) + ", as " +
                                 json(first.path).dump() + " of " +
                                 Where(first.placement, placements[first.placement].name) +
                                 " does; farm objects need places whose x and z texts differ");
            }
        }
        const FieldController* field = built[i]->GetComponent<FieldController>();
        if (!field || !field->isTut || !tables) continue;
        // Sowing and harvesting count cells; the tutorial field alone must carry the count.
        const std::vector<Mission>& missions = tables->dataMission.listMission;
        for (size_t m = 0; m < 2 && m < missions.size(); ++m)
            if (field->ListItemOnField.size() < size_t(missions[m].CountNeed))
                errors.push_back(file + ": " + Where(i, placements[i].name) + ": the tutorial field has " +
                                 std::to_string(field->ListItemOnField.size()) + " cells, but mission " +
                                 std::to_string(m) + " counts " + std::to_string(missions[m].CountNeed));
    }
}

std::shared_ptr<const SceneFile> SceneFile::LoadForPlay(const std::string& contentDir,
                                                        const std::string& name, const GameData* tables,
                                                        std::vector<std::string>& errors) {
    const size_t before = errors.size();
    auto scene = std::make_shared<SceneFile>(Load(contentDir, name, errors));
    if (name == "farm") scene->CheckFarm(tables, errors);
    return errors.size() == before ? scene : nullptr;
}

void SceneFile::Build(const GameData* tables) const {
    std::vector<std::string> errors;
    CheckBuilt(Instantiate(), tables, errors);
    for (const std::string& e : errors) Log::Error(e);
}

void RegisterScenePrefabs() {
    RegisterDecorPrefabs();
    RegisterFieldPrefabs();
    RegisterFarmerPrefabs();
    RegisterUiPrefabs();
    RegisterProgressionPrefabs();
    PrefabRegistry::Register(SceneFile::kGameManager, &BuildGameManager);
}

int CheckScenes(const std::string& contentDir, std::ostream& out) {
    RegisterScenePrefabs();
    const GameDataLoad load = LoadGameData(contentDir);
    const GameData* tables = load.ok() ? &load.data : nullptr;
    std::vector<std::string> errors;
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(contentDir) / "scenes", ec))
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    // The farm is needed, so its absence is reported like any unreadable file.
    if (std::find(names.begin(), names.end(), "farm") == names.end()) names.insert(names.begin(), "farm");

    std::unique_ptr<World> own = World::HasCurrent() ? nullptr : std::make_unique<World>();
    size_t placements = 0;
    for (const std::string& name : names) {
        const SceneFile scene = SceneFile::Load(contentDir, name, errors);
        if (name == "farm") scene.CheckFarm(tables, errors);
        placements += scene.placements.size();

        // Built inside an open scope and destroyed before it closes, so nothing wakes.
        World& world = World::Current();
        world.BeginBuild();
        size_t current = 0;
        const Log::Sink previous = Log::SetSink([&](LogLevel level, const std::string& message) {
            if (level != LogLevel::Info)
                errors.push_back(scene.file + ": " + Where(current, scene.placements[current].name) + ": " +
                                 message);
        });
        std::vector<GameObject*> built;
        for (current = 0; current < scene.placements.size(); ++current)
            built.push_back(scene.InstantiatePlacement(current));
        Log::SetSink(previous);
        scene.CheckBuilt(built, tables, errors);
        for (GameObject* go : built)
            if (go) DestroyImmediate(go);
        world.EndBuild();
    }

    if (!errors.empty()) {
        for (const std::string& e : errors) out << e << '\n';
        out << errors.size() << (errors.size() == 1 ? " problem" : " problems") << " in the scenes of "
            << contentDir << '\n';
        return 1;
    }
    out << "scenes OK: " << names.size() << (names.size() == 1 ? " scene" : " scenes") << " with "
        << placements << " placements\n";
    return 0;
}

}  // namespace hm
