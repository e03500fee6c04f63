/*
 * Turns the JSON of a scene into a list of placements and that list into live objects. Parse
 * checks each placement by itself first and the references between placements afterwards,
 * appending problems to the caller's list instead of stopping. Instantiate then works in two
 * passes as well: it builds each placement through the prefab registry and afterwards lets Wire
 * replace names with pointers to the built objects. Prefabs must be registered before Parse runs,
 * and the built list has to keep the order and length of placements, because Find's index is used
 * for both.
 */
#include "game/prefabs/SceneFile.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/core/GameManager.h"
#include "game/core/data/TableFile.h"
#include "game/farm/TreeGrowUp.h"
#include "game/farm/UnlockItem.h"
#include "game/prefabs/UnlockItemPrefab.h"

// Reading a scene file and building what it places; SceneFileCheck.cpp checks what the farm
// needs of it.

namespace hm {

namespace {

using nlohmann::json;

// A key outside this set is an error, so a misspelt optional field such as "rotaton" is reported
// instead of silently leaving the default in place. A new field has to be added here and to the
// message in Parse.
const std::set<std::string> kPlacementFields = {"prefab", "name", "position", "rotation", "scale", "values"};
// The game manager's single references, and its lists by mission.
const char* const kManagerRefs[] = {"player", "objArrow", "objUnlockLevel4"};

// Accepts a list of exactly three finite numbers and gives nullopt for anything else, which leaves
// the wording of the problem to the caller, who knows the field.
std::optional<glm::vec3> Vec3(const json& v) {
    if (!v.is_array() || v.size() != 3) return std::nullopt;
    glm::vec3 out;
    for (int i = 0; i < 3; ++i) {
        if (!v[size_t(i)].is_number() || !std::isfinite(v[size_t(i)].get<double>())) return std::nullopt;
        out[i] = v[size_t(i)].get<float>();
    }
    return out;
}

}  // namespace

// The name goes through a JSON dump so that quotes and control characters in it are escaped and
// the message stays on one line.
std::string SceneFile::Where(size_t index, const std::string& name) {
    std::string where = "placement " + std::to_string(index);
    if (!name.empty()) where += " (" + json(name).dump() + ")";
    return where;
}

// A linear search that returns the first match. The index counts the placements that were kept:
// when entry 1 of the file is left out, entry 2 is found at index 1.
int SceneFile::Find(const std::string& name) const {
    for (size_t i = 0; i < placements.size(); ++i)
        if (placements[i].name == name) return int(i);
    return -1;
}

// When the table cannot be loaded, the result has no placements but still carries its file name,
// so that messages of later checks can name the file.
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

// References may point forward in the list, so they are checked after the loop, once the names are
// complete. Problems found in that second part are appended too, but the placement that holds the
// reference stays in the scene.
SceneFile SceneFile::Parse(const json& root, std::string file, std::vector<std::string>& errors) {
    SceneFile scene;
    scene.file = std::move(file);
    auto fail = [&](const std::string& where, const std::string& message) {
        errors.push_back(scene.file + ": " + (where.empty() ? "" : where + ": ") + message);
    };
    // Reading a missing key with [] on a const json is undefined behaviour, so here and below
    // contains is tested first.
    if (!root.is_object() || !root.contains("placements") || !root["placements"].is_array()) {
        fail("", "must be an object with a \"placements\" list");
        return scene;
    }
    for (const auto& [key, value] : root.items())
        if (key != "placements") fail("", "field " + json(key).dump() + ": not a field of a scene file");

    // Every name given, even on a placement with other problems, so references to it are not
    // reported as well.
    std::map<std::string, size_t> names;
    // These point into root, which outlives the call and is not changed by it.
    std::vector<std::pair<size_t, const json*>> managers;
    std::vector<std::pair<size_t, const json*>> plots;
    const json& list = root["placements"];
    for (size_t i = 0; i < list.size(); ++i) {
        const json& p = list[i];
        if (!p.is_object()) {
            fail(Where(i, ""), "must be an object (got " + p.dump() + ")");
            continue;
        }
        // Empty stands for a missing name, a value that is not a text and an empty text alike; the
        // name check further down tells them apart.
        const std::string name =
            p.contains("name") && p["name"].is_string() ? p["name"].get<std::string>() : "";
        const std::string where = Where(i, name);
        // The count before this placement's own checks. If it has grown by the end of the loop
        // body, the placement is left out.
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
            // The name is kept in placement.prefab even when the lookup fails; the placement
            // itself is dropped at the end of the loop body.
            if (!PrefabRegistry::Find(placement.prefab))
                bad("prefab", "no prefab is called " + p["prefab"].dump());
        }

        if (!p.contains("name")) {
            bad("name", "missing");
        } else if (name.empty()) {
            bad("name", "must be a text that is not empty (got " + p["name"].dump() + ")");
        } else if (auto [it, fresh] = names.emplace(name, i); !fresh) {
            // emplace leaves an existing entry alone, so a third use of a name is also reported
            // against the first placement that had it.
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

        // A single number counts for all three axes: 2 becomes (2, 2, 2). A malformed list leaves
        // the optional empty and ends in the same message as a zero or negative axis.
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
                // InstantiatePlacement writes these two keys into the values itself, so an entry
                // given here would be overwritten.
                for (const char* own : {"name", "position"})
                    if (v.contains(own))
                        bad("values",
                            json(own).dump() + " is the placement's own field, not one of its values");
                placement.values = v;
            }
        }

        // Noted before the decision to keep the placement, so the references of a manager or plot
        // with other problems are still checked in the same run.
        if (placement.prefab == kGameManager) managers.emplace_back(i, &p);
        if (placement.prefab == kUnlockItem) plots.emplace_back(i, &p);
        if (errors.size() == before) scene.placements.push_back(std::move(placement));
    }

    // A plot must reveal an object of this file: bought, it would show nothing.
    for (const auto& [i, p] : plots) {
        const json* values = p->contains("values") && (*p)["values"].is_object() ? &(*p)["values"] : nullptr;
        // A missing reference becomes a JSON null, which fails the text test below and is shown as
        // "got null".
        const json ref = values && values->contains(kRevealed) ? (*values)[kRevealed] : json();
        const std::string where =
            Where(i, p->contains("name") && (*p)["name"].is_string() ? (*p)["name"].get<std::string>() : "");
        if (!ref.is_string())
            fail(where, std::string("field \"values.") + kRevealed +
                            "\": must be the name of the placement the plot reveals (got " + ref.dump() +
                            ")");
        else if (!names.count(ref.get<std::string>()))
            fail(where, std::string("field \"values.") + kRevealed + "\": " + ref.dump() +
                            " is not the name of a placement");
    }

    // The game manager's references name other placements of this file.
    for (const auto& [i, p] : managers) {
        // Values of the wrong kind were reported in the loop above, and a manager without values
        // has no references to follow here.
        if (!p->contains("values") || !(*p)["values"].is_object()) continue;
        const std::string where =
            Where(i, p->contains("name") && (*p)["name"].is_string() ? (*p)["name"].get<std::string>() : "");
        // With nullable set, a null entry is accepted: a mission may go without a marker target,
        // but not without a mission target.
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
            // key is a std::string, so the comparison with the entries of kManagerRefs is by text
            // and not by pointer.
            if (std::find(std::begin(kManagerRefs), std::end(kManagerRefs), key) != std::end(kManagerRefs)) {
                names_placement(key, value, false);
            } else if (key == kMissionTargets || key == kMarkerTargets) {
                if (!value.is_array()) {
                    fail(where, "field " + json(key).dump() +
                                    ": must be a list of placement names, one per mission");
                    continue;
                }
                // Just the entries are checked here; whether the list has one per mission is for
                // CheckFarm.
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

// The result keeps a null where nothing was built, so built[i] belongs to placements[i]. Wiring
// waits for the second loop because a reference may name a placement that is built later.
std::vector<GameObject*> SceneFile::Instantiate(Transform* parent) const {
    World& world = World::Current();
    // One scope for the whole file: no object wakes before every placement exists.
    World::BuildScope build(world);
    std::vector<GameObject*> built;
    built.reserve(placements.size());
    for (size_t i = 0; i < placements.size(); ++i) built.push_back(InstantiatePlacement(i, parent));
    for (size_t i = 0; i < placements.size(); ++i)
        if (built[i]) Wire(placements[i], built[i], built);
    return built;
}

GameObject* SceneFile::InstantiatePlacement(size_t index, Transform* parent) const {
    const ScenePlacement& p = placements[index];
    // Works on a copy: the name and position are added for the builder while the placement's own
    // values stay as the file gave them.
    json values = p.values;
    values["name"] = p.name;
    values["position"] = {p.position.x, p.position.y, p.position.z};
    const Template prefab = Template::FromRegistry(p.prefab, std::move(values));
    // The placements are a public list that need not come from Parse, so the prefab name is tested
    // again. The null that is returned fills the placement's slot in the built list.
    if (!prefab.valid()) {
        Log::Error(file, ": ", Where(index, p.name), ": no prefab is called \"", p.prefab, "\"; left out");
        return nullptr;
    }
    GameObject* go = prefab.Instantiate(p.position, Transform::EulerToQuat({0.f, p.rotation, 0.f}), parent);
    if (go) {
        go->name = p.name;
        // Multiplies the scale the prefab gave its root instead of replacing it: a root at 2 with
        // a placement scale of 1.5 ends at 3.
        go->transform()->SetLocalScale(go->transform()->localScale() * p.scale);
    }
    return go;
}

// Acts on plots and on the game manager, recognised by their components, and leaves other objects
// alone. all must be the full list from Instantiate, since Find's index is looked up in it.
void SceneFile::Wire(const ScenePlacement& placement, GameObject* built,
                     const std::vector<GameObject*>& all) const {
    // Gives null for a value that is not a text, for an unknown name and for a placement that
    // built nothing.
    auto object = [&](const json& ref) -> GameObject* {
        const int i = ref.is_string() ? Find(ref.get<std::string>()) : -1;
        return i >= 0 ? all[size_t(i)] : nullptr;
    };
    auto transform = [&](const json& ref) -> Ref<Transform> {
        GameObject* go = object(ref);
        return go ? Ref<Transform>(go->transform()) : Ref<Transform>();
    };
    const json& v = placement.values;
    if (UnlockItem* plot = built->GetComponent<UnlockItem>()) {
        if (v.contains(kRevealed)) plot->objUnlock = object(v[kRevealed]);
        // What a plot reveals pops up when it is bought, not each time the farm is shown.
        if (GameObject* revealed = plot->objUnlock.Get()) {
            TreeGrowUp* grow = revealed->GetComponent<TreeGrowUp>();
            // A component the prefab already brought is reused, so the flag below is set on it and
            // no second one is added.
            if (!grow) grow = revealed->AddComponent<TreeGrowUp>();
            grow->isNeedCallFunction = true;
        }
        return;
    }
    GameManager* manager = built->GetComponent<GameManager>();
    if (!manager) return;
    // A key that is absent leaves the manager's single reference as its prefab set it, while the
    // two lists below are cleared in either case.
    if (v.contains("player")) manager->player = transform(v["player"]);
    if (v.contains("objArrow")) manager->objArrow = object(v["objArrow"]);
    if (v.contains("objUnlockLevel4")) manager->objUnlockLevel4 = object(v["objUnlockLevel4"]);
    for (const auto& [key, list] : {std::pair{kMissionTargets, &manager->targetMissionLookat},
                                    std::pair{kMarkerTargets, &manager->targetArrowLookat}}) {
        list->clear();
        if (!v.contains(key) || !v[key].is_array()) continue;
        // An entry that cannot be resolved is added as an empty reference, not skipped, so that
        // the position in the list stays the mission's number: for ["A", null, "B"], B remains at
        // 2.
        for (const json& ref : v[key]) list->push_back(transform(ref));
    }
}

std::shared_ptr<const SceneFile> SceneFile::LoadForPlay(const std::string& contentDir,
                                                        const std::string& name, const GameData* tables,
                                                        std::vector<std::string>& errors) {
    // The caller's list may already hold problems of other files, so success means that the count
    // has not grown, not that the list is empty.
    const size_t before = errors.size();
    auto scene = std::make_shared<SceneFile>(Load(contentDir, name, errors));
    scene->CheckReferences(tables, errors);
    if (name == "farm") scene->CheckFarm(tables, errors);
    return errors.size() == before ? scene : nullptr;
}

// Problems found here are logged and the scene stays built. The check needs the live objects,
// because saved keys and field cells are read from components.
void SceneFile::Build(const GameData* tables) const {
    std::vector<std::string> errors;
    CheckBuilt(Instantiate(), tables, errors);
    for (const std::string& e : errors) Log::Error(e);
}

}  // namespace hm
