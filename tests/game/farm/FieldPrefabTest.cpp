/*
 * Builds fields and single cells from placement values through the prefab registry and checks the
 * resulting objects: hierarchy, cell grid, trigger boxes, plant meshes and the timer ring. Each
 * test passes its JSON values to a template, instantiates it and then reads the components. Bad
 * values are part of the contract too: they must leave a working field with defaults and a log
 * line naming the object and the key.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/data/ItemProduct.h"
#include "game/farm/FieldController.h"
#include "game/farm/ItemOnField.h"
#include "game/farm/RadialFill.h"
#include "game/prefabs/FieldPrefab.h"
#include "game/prefabs/PrefabCatalogue.h"
#include "tests/game/farm/FarmFixture.h"

namespace hm {
namespace {

class FieldPrefabTest : public test::FarmTest {
protected:
    // Registration comes first because FromRegistry finds the prefab by name. The step after
    // Instantiate gives the new components a frame before a test reads them.
    GameObject* Build(nlohmann::json values) {
        RegisterScenePrefabs();
        Template placement = Template::FromRegistry(FieldPrefab::kField, std::move(values));
        EXPECT_TRUE(placement.valid());
        GameObject* go = placement.Instantiate();
        Step();
        return go;
    }
    // The object must carry a MeshRenderer with a mesh set; neither is checked here. Returning a
    // reference lets a test compare addresses to see whether two objects share one mesh.
    static const Mesh& MeshOf(GameObject* go) { return *go->GetComponent<MeshRenderer>()->mesh; }
    // One matching vertex is enough. The comparison is exact on packed colours, so the tests write
    // expected colours as byte / 255 rather than as rounded decimals.
    static bool HasColor(const Mesh& mesh, glm::vec4 color) {
        return std::any_of(mesh.vertices.begin(), mesh.vertices.end(),
                           [&](const Vertex& v) { return v.color == PackedColor(color); });
    }
};

TEST_F(FieldPrefabTest, ThePlacementValuesMakeTheFieldAndItsCells) {
    GameObject* go = Build({{"name", "CarrotField"},
                            {"position", {-6, 0, 12.5}},
                            {"idProduct", 1},
                            {"columns", 4},
                            {"rows", 3},
                            {"isTut", true}});
    auto* field = go->GetComponent<FieldController>();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(go->name, "CarrotField");
    EXPECT_EQ(go->transform()->position(), glm::vec3(-6.f, 0.f, 12.5f));
    EXPECT_EQ(field->idProduct, 1);
    EXPECT_TRUE(field->isTut);
    EXPECT_EQ(field->currentStatus, StatusField::havest);  // the tutorial field on a first start

    // The order of the children is fixed: plot, timer, then the parent of the cells. The cells are
    // counted below that third child, 4 columns × 3 rows = 12.
    ASSERT_EQ(go->transform()->childCount(), 3);
    EXPECT_EQ(go->transform()->GetChild(0)->name(), "Plot");
    EXPECT_EQ(go->transform()->GetChild(1)->gameObject(), field->objTimer.Get());
    Transform* cells = go->transform()->GetChild(2);
    ASSERT_EQ(cells->childCount(), 12);
    ASSERT_EQ(field->ListItemOnField.size(), 12u);

    const BoxCollider* zone = go->GetComponent<BoxCollider>();
    ASSERT_NE(zone, nullptr);
    EXPECT_TRUE(zone->isTrigger);
    for (int i = 0; i < 12; ++i) {
        ItemOnField* cell = field->ListItemOnField[size_t(i)].Get();
        // The list follows the children, row by row along x.
        EXPECT_EQ(cell->transform(), cells->GetChild(i));
        EXPECT_EQ(cell->fieldController.Get(), field);
        EXPECT_TRUE(cell->isTut);
        EXPECT_TRUE(cell->onTree);
        const BoxCollider* trigger = cell->GetComponent<BoxCollider>();
        ASSERT_NE(trigger, nullptr);
        EXPECT_TRUE(trigger->isTrigger);
        // Each cell lies inside the field's zone, and no two cells touch.
        EXPECT_TRUE(glm::all(glm::greaterThanEqual(trigger->bounds().min, zone->bounds().min)));
        EXPECT_TRUE(glm::all(glm::lessThanEqual(trigger->bounds().max, zone->bounds().max)));
        // Skips the last cell of each row (3, 7 and 11): the next index starts a new row, and
        // after 11 there is none. The gap is therefore checked between neighbours along x.
        if (i % 4 != 3) {
            const BoxCollider* next = field->ListItemOnField[size_t(i + 1)]->GetComponent<BoxCollider>();
            EXPECT_LT(trigger->bounds().max.x, next->bounds().min.x);
        }
        EXPECT_EQ(cell->objStatus[0]->transform()->parent(), cell->transform());
        EXPECT_EQ(cell->objStatus[1]->transform()->parent(), cell->transform());
    }
    const glm::vec3 first = field->ListItemOnField[0]->transform()->position();
    const glm::vec3 second = field->ListItemOnField[1]->transform()->position();
    // With 4 columns, index 4 is the first cell of the second row, so it differs from cell 0 by
    // one pitch in z.
    const glm::vec3 nextRow = field->ListItemOnField[4]->transform()->position();
    EXPECT_NEAR(second.x - first.x, FieldPrefab::kCellPitch, 1e-4f);
    EXPECT_NEAR(nextRow.z - first.z, FieldPrefab::kCellPitch, 1e-4f);
    // The row is centred on the field: 4 cells span 3 pitches, so the first stands 1.5 pitches
    // left of x = -6.
    EXPECT_NEAR(first.x, -6.f - 1.5f * FieldPrefab::kCellPitch, 1e-4f);
}

TEST_F(FieldPrefabTest, TheSproutIsSmallAndGreenTheGrownCropTallInTheCropsColour) {
    GameObject* go = Build({{"idProduct", 1}, {"columns", 2}, {"rows", 1}});
    ItemOnField* cell = go->GetComponent<FieldController>()->ListItemOnField[0].Get();
    const Mesh& young = MeshOf(cell->objStatus[0].Get());
    const Mesh& grown = MeshOf(cell->objStatus[1].Get());
    ASSERT_FALSE(young.vertices.empty());
    ASSERT_FALSE(grown.vertices.empty());
    // Tops are compared in mesh space, so the check does not depend on where the cell stands or on
    // whether the plant is active.
    EXPECT_GT(grown.boundsMax().y, 2.f * young.boundsMax().y);
    // Carrot orange (0xED7D31) from the product table is on the grown crop, not on the sprout.
    const glm::vec4 orange(0xED / 255.f, 0x7D / 255.f, 0x31 / 255.f, 1.f);
    EXPECT_TRUE(HasColor(grown, orange));
    EXPECT_FALSE(HasColor(young, orange));
    // Both cells share the meshes.
    ItemOnField* other = go->GetComponent<FieldController>()->ListItemOnField[1].Get();
    // Compares addresses, not contents: equal but separate copies of the mesh would fail.
    EXPECT_EQ(&MeshOf(other->objStatus[1].Get()), &grown);

    // A free field shows no plant; the timer ring waits hidden.
    EXPECT_FALSE(cell->objStatus[0]->activeSelf());
    EXPECT_FALSE(cell->objStatus[1]->activeSelf());
    EXPECT_FALSE(go->GetComponent<FieldController>()->objTimer->activeSelf());
}

TEST_F(FieldPrefabTest, TheTimerRingGrowsWithItsFillOverItsBackRing) {
    GameObject* go = Build(nlohmann::json::object());
    RadialFill* ring = go->GetComponent<FieldController>()->imgTime.Get();
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->gameObject(), go->GetComponent<FieldController>()->objTimer.Get());
    // Sets the fill, rebuilds the mesh and counts the triangles whose first vertex has the fill
    // colour. The back ring has to use another colour, or its triangles would be counted too.
    auto fillTriangles = [&](float fill) {
        ring->fillAmount = fill;
        ring->Rebuild();
        size_t n = 0;
        for (size_t i = 0; i < ring->mesh()->indices.size(); i += 3)
            if (ring->mesh()->vertices[ring->mesh()->indices[i]].color == ring->fillColor) ++n;
        return n;
    };
    EXPECT_EQ(fillTriangles(0.f), 0u);
    EXPECT_FALSE(ring->mesh()->indices.empty());  // the back ring
    const size_t quarter = fillTriangles(0.25f);
    EXPECT_GT(quarter, 0u);
    // The full ring should have about four times the triangles of a quarter. The margin of 0.5
    // allows for a fill that is cut into whole segments.
    EXPECT_NEAR(float(fillTriangles(1.f)) / float(quarter), 4.f, 0.5f);
    // A quarter from the top, clockwise as the camera sees it: the upper right.
    fillTriangles(0.25f);
    // The ring was rebuilt at a quarter just before, since the ratio check left it full. The small
    // negative limit lets vertices on the two axes pass despite rounding.
    for (const Vertex& v : ring->mesh()->vertices) {
        if (v.color != ring->fillColor) continue;
        EXPECT_GE(v.position.x, -1e-4f);
        EXPECT_GE(v.position.y, -1e-4f);
    }
}

// The values fail in different ways: wrong types, numbers out of range, an unknown state and a
// position with two numbers instead of three. The name is usable and must be kept, as the log
// lines are searched for it.
TEST_F(FieldPrefabTest, UnusableValuesAreNamedAndTakeTheirDefaults) {
    GameObject* go = Build({{"name", "Broken"},
                            {"idProduct", "wheat"},
                            {"columns", 0},
                            {"rows", 40},
                            {"isTut", "yes"},
                            {"currentStatus", "ripe"},
                            {"position", {1, 2}}});
    auto* field = go->GetComponent<FieldController>();
    EXPECT_EQ(field->idProduct, 0);
    // Six cells show that both counts fell back: had the 40 rows been kept, the total would be a
    // multiple of 40.
    EXPECT_EQ(field->ListItemOnField.size(), 6u);
    EXPECT_FALSE(field->isTut);
    EXPECT_EQ(field->currentStatus, StatusField::free);
    EXPECT_EQ(go->transform()->position(), glm::vec3(0.f));
    for (const char* key :
         {"\"idProduct\"", "\"columns\"", "\"rows\"", "\"isTut\"", "currentStatus", "\"position\""}) {
        // Name and key must occur in the same log line, so a warning about one value cannot stand
        // in for another.
        const bool named = std::any_of(logged.begin(), logged.end(), [&](const std::string& m) {
            return m.find("Broken") != std::string::npos && m.find(key) != std::string::npos;
        });
        EXPECT_TRUE(named) << key;
    }
}

TEST_F(FieldPrefabTest, AFieldOfACropTheTableLacksIsReportedAndStillWorks) {
    GameObject* go = Build({{"name", "Nowhere"}, {"idProduct", 99}});
    auto* field = go->GetComponent<FieldController>();
    // A product outside the table reads as one with zero growing time, so the lookup of 99 still
    // gives a usable value.
    EXPECT_FLOAT_EQ(field->Product().timeProduce, 0.f);
    EXPECT_TRUE(std::any_of(logged.begin(), logged.end(), [](const std::string& m) {
        return m.find("Nowhere") != std::string::npos && m.find("99") != std::string::npos;
    }));
}

// A cell can be built without a field around it. Its mesh and colour then come from its own
// placement values, and the colour shows on the grown plant, objStatus[1].
TEST_F(FieldPrefabTest, ACellPlacedOnItsOwnTakesItsLook) {
    RegisterScenePrefabs();
    GameObject* go = Template::FromRegistry(FieldPrefab::kCell,
                                            {{"position", {2, 0, 3}}, {"mesh", "cube"}, {"color", "#8E44AD"}})
                         .Instantiate();
    auto* cell = go->GetComponent<ItemOnField>();
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(go->transform()->position(), glm::vec3(2.f, 0.f, 3.f));
    const glm::vec4 purple(0x8E / 255.f, 0x44 / 255.f, 0xAD / 255.f, 1.f);
    EXPECT_TRUE(HasColor(MeshOf(cell->objStatus[1].Get()), purple));
}

}  // namespace
}  // namespace hm
