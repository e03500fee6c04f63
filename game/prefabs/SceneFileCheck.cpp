/*
 * Checks what the form of a scene file cannot show, in two stages. CheckReferences, CheckFarm and
 * their helpers read the placements' values and compare them with the game's tables, while
 * CheckBuilt looks at the components of the objects made from them. The checks append messages to
 * a shared list and go on, so one run shows many problems together. CheckScenes drives both stages
 * over a content folder: it registers the prefabs, loads the tables, then reads, builds, checks
 * and destroys one scene after another.
 */
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/core/data/GameData.h"
#include "game/core/data/GameDataLoader.h"
#include "game/farm/BaseFarm.h"
#include "game/farm/CustomerManager.h"
#include "game/farm/FieldController.h"
#include "game/farm/MachineController.h"
#include "game/prefabs/AnimalPenPrefab.h"
#include "game/prefabs/ChestPrefab.h"
#include "game/prefabs/CustomerPrefab.h"
#include "game/prefabs/FarmerPrefab.h"
#include "game/prefabs/FieldPrefab.h"
#include "game/prefabs/FruitTreePrefab.h"
#include "game/prefabs/MachinePrefab.h"
#include "game/prefabs/PrefabCatalogue.h"
#include "game/prefabs/SceneFile.h"
#include "game/prefabs/StorageHousePrefab.h"
#include "game/prefabs/UnlockItemPrefab.h"
#include "game/prefabs/ui/OrderBoardPrefab.h"
#include "game/presentation/SoundId.h"

// The checks of a scene file beyond its own form: what the farm needs for the tutorial, and
// what its built objects would share.

namespace hm {

namespace {

using nlohmann::json;

// The unlock items the mission chain counts by name.
constexpr const char* kNamedByMissions[] = {"HenHouse", "Machine_Bakery"};

// "FieldA/Cells/Cell3": the object's path from its placement's root.
std::string PathOf(const GameObject* go) {
    // Parent names are put in front while walking up: "Cell3", then "Cells/Cell3", then
    // "FieldA/Cells/Cell3".
    std::string path = go->name;
    for (const GameObject* p = go->parentObject(); p; p = p->parentObject()) path = p->name + "/" + path;
    return path;
}

}  // namespace

// Without tables there is nothing to compare with, so the whole check is skipped, recipes
// included.
void SceneFile::CheckReferences(const GameData* tables, std::vector<std::string>& errors) const {
    if (!tables) return;
    // Ties a key of a placement's values to the test its number must pass. Another key is covered
    // by adding a row to the list below.
    struct Reference {
        const char* key;
        const char* table;  // what a message calls the table
        std::function<bool(int)> exists;
    };
    // Builds a test for ids 0 to rows - 1: with 12 rows, 11 passes and 12 does not. The sign is
    // tested before the cast, since -1 as a size_t would be a huge number.
    const auto rowOf = [](size_t rows) { return [rows](int id) { return id >= 0 && size_t(id) < rows; }; };
    const Reference references[] = {
        {"idProduct", "a row of data/products.json", rowOf(tables->dataProduct.listProduct.size())},
        {"idMission", "a step of data/missions.json", rowOf(tables->dataMission.listMission.size())},
        {"idLanguage", "a row of data/language.json", rowOf(tables->Language.data.size())},
        {"idSound", "a sound the game plays", [](int id) { return SoundId::IsPlayed(id); }},
    };
    for (size_t i = 0; i < placements.size(); ++i) {
        const json& values = placements[i].values;
        if (!values.is_object()) continue;
        for (const Reference& r : references) {
            if (!values.contains(r.key)) continue;
            const json& v = values[r.key];
            // A value of the wrong kind is the prefab's to report, with the default it takes.
            if (!v.is_number_integer()) continue;
            // Read as 64 bits and compared with the range of int before it is narrowed. Otherwise
            // 4294967297 would turn into 1 and pass as row 1.
            const int64_t id = v.get<int64_t>();
            if (id >= INT32_MIN && id <= INT32_MAX && r.exists(int(id))) continue;
            errors.push_back(file + ": " + Where(i, placements[i].name) + ": field \"" + r.key +
                             "\": " + std::to_string(id) + " is not " + r.table);
        }
        // Recipes are nested lists that the flat table of keys above does not reach, so machines
        // get a check of their own.
        if (placements[i].prefab == MachinePrefab::kName)
            CheckRecipes(i, tables->dataProduct.listProduct.size(), errors);
    }
}

// The messages spell out the way to the value, such as "recipes"[0].materials[1].id. The caller
// picks the machine placements; the prefab is not tested again here.
void SceneFile::CheckRecipes(size_t i, size_t products, std::vector<std::string>& errors) const {
    const std::string where = file + ": " + Where(i, placements[i].name) + ": field ";
    const json& values = placements[i].values;
    // The kind is tested first, because get on a value that is not a number throws.
    const auto isProduct = [products](const json& v) {
        return v.is_number_integer() && v.get<int64_t>() >= 0 && uint64_t(v.get<int64_t>()) < products;
    };
    // A missing list, a value of another kind and an empty list end in the same message, and there
    // is nothing further to look at.
    if (!values.contains("recipes") || !values["recipes"].is_array() || values["recipes"].empty()) {
        errors.push_back(where + "\"recipes\": a machine needs a list of one or more recipes");
        return;
    }
    const json& recipes = values["recipes"];
    // Having too many recipes does not end the check; the entries are still examined one by one.
    if (recipes.size() > size_t(MachineController::kMaxRecipes))
        errors.push_back(where + "\"recipes\": " + std::to_string(recipes.size()) +
                         " recipes, but the machine panel has " +
                         std::to_string(MachineController::kMaxRecipes) + " rows");
    for (size_t r = 0; r < recipes.size(); ++r) {
        const json& recipe = recipes[r];
        const std::string at = where + "\"recipes\"[" + std::to_string(r) + "]";
        // Where the recipe is not an object or lacks the key, a JSON null takes its place. It
        // fails the product test and appears as null in the message, so no separate branch is
        // needed.
        const json output = recipe.is_object() && recipe.contains("idProduct") ? recipe["idProduct"] : json();
        if (!isProduct(output))
            errors.push_back(at + ".idProduct: " + output.dump() + " is not a row of data/products.json");
        const json materials =
            recipe.is_object() && recipe.contains("materials") ? recipe["materials"] : json();
        if (!materials.is_array() || materials.empty()) {
            errors.push_back(at + ".materials: a recipe needs one or more materials");
            // Goes on with the next recipe; the output of this one has already been checked.
            continue;
        }
        for (size_t m = 0; m < materials.size(); ++m) {
            const json& item = materials[m];
            const std::string line = at + ".materials[" + std::to_string(m) + "]";
            const json id = item.is_object() && item.contains("id") ? item["id"] : json();
            const json need = item.is_object() && item.contains("totalNeed") ? item["totalNeed"] : json();
            if (!isProduct(id))
                errors.push_back(line + ".id: " + id.dump() + " is not a row of data/products.json");
            // Both ends of the range are allowed, so 1 and 1000 pass while 0 and 1001 are
            // reported. The kind comes first in the condition, which keeps get away from a text or
            // a null.
            if (!need.is_number_integer() || need.get<int64_t>() < 1 || need.get<int64_t>() > 1000)
                errors.push_back(line + ".totalNeed: " + need.dump() + " is not a whole number 1..1000");
        }
    }
}

// The manager, the tutorial field, the customers, the named placements and the camera targets are
// checked independently, so a problem with one does not hide the others. Without tables the
// comparisons with the first mission's crop and the level table are left out.
void SceneFile::CheckFarm(const GameData* tables, std::vector<std::string>& errors) const {
    auto fail = [&](const std::string& message) { errors.push_back(file + ": " + message); };
    // The mission table decides how long the manager's lists must be; kMissionCount stands in when
    // there are no tables.
    const size_t missions = tables ? tables->dataMission.listMission.size() : size_t(kMissionCount);

    std::vector<size_t> managers, tutorials;
    for (size_t i = 0; i < placements.size(); ++i) {
        const ScenePlacement& p = placements[i];
        if (p.prefab == kGameManager) managers.push_back(i);
        // The value must be the JSON boolean: a 1 or the text "true" does not compare equal to
        // true, so such a field is not counted as the tutorial field.
        if (p.prefab == FieldPrefab::kField && p.values.contains("isTut") && p.values["isTut"] == true)
            tutorials.push_back(i);
    }

    // The manager's own values are examined when there is exactly one. With several, the message
    // names the first two.
    if (managers.size() != 1) {
        fail(managers.empty()
                 ? "no placement builds the GameManager, which the farm's objects look up"
                 : "placements " + std::to_string(managers[0]) + " and " + std::to_string(managers[1]) +
                       " both build a GameManager; the farm has one");
    } else {
        const ScenePlacement& m = placements[managers[0]];
        const std::string where = Where(managers[0], m.name) + ": ";
        const json& v = m.values;
        // Stays -1 for a player that is missing, not a text or not found. Parse reports the last
        // two, so below just the missing key and the wrong prefab are reported.
        const int player = v.contains("player") && v["player"].is_string() ? Find(v["player"]) : -1;
        if (!v.contains("player"))
            fail(where + "field \"player\": missing; the farmer is needed for the missions' guidance");
        else if (player >= 0 && placements[size_t(player)].prefab != FarmerPrefab::kName)
            fail(where + "field \"player\": " + v["player"].dump() + " is not built by the " +
                 FarmerPrefab::kName + " prefab");
        // A missing list counts as 0 targets and is reported whenever there are missions. The
        // marker list below is optional: it is measured when it is present as a list.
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
        // A field without "idProduct" is taken to grow product 0. If the first mission asks for
        // product 2, such a field is reported as growing 0.
        const json& id = t.values.contains("idProduct") ? t.values["idProduct"] : json(0);
        // A negative product in the mission switches the comparison off.
        if (crop >= 0 && id != crop)
            fail(Where(tutorials[0], t.name) + ": field \"values\": the tutorial field grows " + id.dump() +
                 ", but the first mission is about product " + std::to_string(crop));
    }

    // Runs whatever the checks above have found.
    CheckCustomers(errors);
    for (const char* name : kNamedByMissions)
        if (Find(name) < 0)
            fail("no placement is called \"" + std::string(name) + "\", which the missions count");
    if (tables) {
        // Several levels may share a camera view. Each view is examined once, and the message
        // names the first level that uses it.
        std::set<std::string> reported;
        for (size_t level = 0; level < tables->dataLevelUp.size(); ++level) {
            const std::string& view = tables->dataLevelUp[level].targetCameraView;
            // A level with an empty view has no target to check. insert reports through second
            // whether the view is new.
            if (view.empty() || !reported.insert(view).second) continue;
            const std::string problem = CameraTargetProblem(view);
            if (!problem.empty())
                fail("the camera target after level " + std::to_string(level) +
                     " (data/levels.json, field \"targetCameraView\"): " + problem);
        }
    }
}

// Looks at the placements of the customer manager prefab; a scene without one passes. A "spots"
// value that is missing or not a list counts as 0 spots.
void SceneFile::CheckCustomers(std::vector<std::string>& errors) const {
    for (size_t i = 0; i < placements.size(); ++i) {
        if (placements[i].prefab != CustomerPrefab::kManager) continue;
        const json& v = placements[i].values;
        const size_t spots = v.contains("spots") && v["spots"].is_array() ? v["spots"].size() : 0;
        if (spots < size_t(CustomerManager::kMinSpots))
            errors.push_back(file + ": " + Where(i, placements[i].name) +
                             ": field \"spots\": " + std::to_string(spots) +
                             " waiting spots, but the tutorial customer stands on the " + "fifth; at least " +
                             std::to_string(CustomerManager::kMinSpots) + " are needed");
    }
}

// Returns the first reason that applies, tried in this order: no such placement, hidden behind a
// plot, built by a prefab that does not answer the camera. The plot comes before the prefab
// because its message tells the designer which name to use instead.
std::string SceneFile::CameraTargetProblem(const std::string& name) const {
    const int at = Find(name);
    if (at < 0) return "no placement is called " + json(name).dump();
    // Only plots, the order house, the main house and customers turn the camera to themselves.
    for (size_t i = 0; i < placements.size(); ++i) {
        // The link is stored on the plot and not on the object it reveals, so the placements are
        // searched for a plot that names the target.
        const ScenePlacement& p = placements[i];
        if (p.prefab == UnlockItemPrefab::kName && p.values.contains("objUnlock") &&
            p.values["objUnlock"] == name)
            return Where(size_t(at), name) + " stands behind the plot " + json(p.name).dump() +
                   "; name the plot, which the camera can show";
    }
    const std::string& prefab = placements[size_t(at)].prefab;
    // This is a list of the prefabs that are refused, so a prefab that is not in it passes. A new
    // farm object that does not turn the camera to itself has to be added here.
    for (const char* silent : {FieldPrefab::kField, AnimalPenPrefab::kName, MachinePrefab::kName,
                               FruitTreePrefab::kName, StorageHousePrefab::kName, ChestPrefab::kName})
        if (prefab == silent)
            return Where(size_t(at), name) + " is built by the " + prefab +
                   " prefab, which does not turn the camera to itself";
    return {};
}

// built must run parallel to placements, with a null where nothing was built, because the index i
// is used for both.
void SceneFile::CheckBuilt(const std::vector<GameObject*>& built, const GameData* tables,
                           std::vector<std::string>& errors) const {
    // Who claimed a saved key first: the placement's index and the object's path, both kept for
    // the message about a later clash.
    struct Holder {
        size_t placement;
        std::string path;
    };
    std::map<std::string, Holder> holders;
    for (size_t i = 0; i < built.size() && i < placements.size(); ++i) {
        if (!built[i]) continue;
        // The search goes below the placement's root, so the cells of a field are compared with
        // each other and with the objects of other placements.
        for (const BaseFarm* farm : built[i]->GetComponentsInChildren<BaseFarm>(true)) {
            const std::string path = PathOf(farm->gameObject());
            for (const auto& [key, shown] : farm->SavedKeys()) {
                // emplace does not replace an existing holder. If three objects share a key, the
                // second and the third are both reported against the first.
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
        // Looks at the placement's root, not its children, for the field component. Fields that
        // are not the tutorial's need no particular number of cells.
        const FieldController* field = built[i]->GetComponent<FieldController>();
        if (!field || !field->isTut || !tables) continue;
        // Sowing and harvesting count cells; the tutorial field alone must carry the count.
        const std::vector<Mission>& missions = tables->dataMission.listMission;
        // Covers missions 0 and 1 and stops earlier when the table is shorter. If mission 1 counts
        // 6 and the field has 4 cells, mission 1 is reported.
        for (size_t m = 0; m < 2 && m < missions.size(); ++m)
            if (field->ListItemOnField.size() < size_t(missions[m].CountNeed))
                errors.push_back(file + ": " + Where(i, placements[i].name) + ": the tutorial field has " +
                                 std::to_string(field->ListItemOnField.size()) + " cells, but mission " +
                                 std::to_string(m) + " counts " + std::to_string(missions[m].CountNeed));
    }
}

// Problems are collected over the scenes and printed together at the end, so one broken scene does
// not keep the next from being checked.
int CheckScenes(const std::string& contentDir, std::ostream& out) {
    // Has to come before the first Load, because Parse refuses prefabs that are not in the
    // registry.
    RegisterScenePrefabs();
    const GameDataLoad load = LoadGameData(contentDir);
    // Points into load, which therefore has to live as long as the checks. A null makes the checks
    // that compare with tables skip themselves.
    const GameData* tables = load.ok() ? &load.data : nullptr;
    std::vector<std::string> errors;
    if (tables) CheckOrderBoard(*tables, errors);
    std::vector<std::string> names;
    // With an error code, opening a folder that does not exist gives an empty range instead of an
    // exception. The names then stay empty and "farm" is added below, so loading it reports the
    // problem.
    std::error_code ec;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(contentDir) / "scenes", ec))
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    // The order in which a folder is listed is unspecified; sorting gives the same output for the
    // same content.
    std::sort(names.begin(), names.end());
    // The farm is needed, so its absence is reported like any unreadable file.
    if (std::find(names.begin(), names.end(), "farm") == names.end()) names.insert(names.begin(), "farm");

    // A world of its own is made when none is current, and it lives until the function returns.
    std::unique_ptr<World> own = World::HasCurrent() ? nullptr : std::make_unique<World>();
    size_t placements = 0;
    for (const std::string& name : names) {
        const SceneFile scene = SceneFile::Load(contentDir, name, errors);
        scene.CheckReferences(tables, errors);
        if (name == "farm") scene.CheckFarm(tables, errors);
        // Counts the placements that Load kept, not the entries in the file.
        placements += scene.placements.size();

        // Built inside an open scope and destroyed before it closes, so nothing wakes.
        World& world = World::Current();
        World::BuildScope build(world);
        // The sink below holds this by reference and the building loop advances it, so a message
        // is put down to the placement that is being built at that moment.
        size_t current = 0;
        // Messages above Info level count as problems while the placements are built. The sink
        // that was set before is kept so it can be put back.
        const Log::Sink previous = Log::SetSink([&](LogLevel level, const std::string& message) {
            if (level != LogLevel::Info)
                errors.push_back(scene.file + ": " +
                                 SceneFile::Where(current, scene.placements[current].name) + ": " + message);
        });
        std::vector<GameObject*> built;
        // Objects are built one by one without wiring, since Load has already checked the
        // references by name.
        for (current = 0; current < scene.placements.size(); ++current)
            built.push_back(scene.InstantiatePlacement(current));
        // Put back right after the loop: current now equals the number of placements, so a further
        // message would make the sink index past the end. The sink also refers to locals of this
        // loop body.
        Log::SetSink(previous);
        // Reads components of the built objects, so it has to come before they are destroyed.
        scene.CheckBuilt(built, tables, errors);
        for (GameObject* go : built)
            if (go) DestroyImmediate(go);
    }

    // One line per problem and then the total. The return value tells the caller whether the
    // content passed.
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
