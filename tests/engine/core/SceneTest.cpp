/*
 * Follows two small scenes through loading, activation, unloading and loading again. Scenes are
 * registered with a build function under an index; load and unload requests return a handle whose
 * isDone turns true once the world has been stepped. Marker counts starts and destructions to show
 * which scene's objects were affected.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "tests/support/WorldTest.h"

namespace hm {
namespace {

class Marker : public Component {
public:
    void Start() override { ++starts; }
    void OnDestroy() override { ++destroyed; }
    // Static, because the counts must outlive the instances that unloading destroys. SetUp resets
    // them for each test.
    static inline int starts = 0;
    static inline int destroyed = 0;
};

class SceneTest : public test::WorldTest {
protected:
    void SetUp() override {
        Marker::starts = Marker::destroyed = 0;
        world->RegisterScene(0, "boot", [](Scene&) { GameObject::Create("manager"); });
        world->RegisterScene(1, "farm", [](Scene&) {
            GameObject* g = GameObject::Create("ground");
            g->AddComponent<Marker>();
            GameObject::Create("fence", g->transform());
        });
    }
};

TEST_F(SceneTest, AdditiveLoadCompletesOnALaterFrameAndUnloadDestroysOnlyThatScene) {
    auto boot = world->LoadSceneAsync(0);
    EXPECT_FALSE(boot->isDone);
    Step();
    ASSERT_TRUE(boot->isDone);
    auto farm = world->LoadSceneAsync(1, LoadSceneMode::Additive);
    EXPECT_FALSE(farm->isDone);
    Step();
    EXPECT_TRUE(farm->isDone);
    EXPECT_EQ(world->LoadedScenes().size(), 2u);
    Scene* farmScene = world->GetSceneByBuildIndex(1);
    ASSERT_NE(farmScene, nullptr);
    // Objects made by a build function belong to the scene being loaded, even while another scene
    // is the active one.
    EXPECT_EQ(GameObject::Find("fence")->scene(), farmScene);
    EXPECT_EQ(Marker::starts, 1);
    // The first scene stays active until told otherwise; new objects go there.
    EXPECT_EQ(world->GetActiveScene()->buildIndex(), 0);
    EXPECT_TRUE(world->SetActiveScene(farmScene));
    Ref<GameObject> made(GameObject::Create("made"));
    EXPECT_EQ(made->scene(), farmScene);

    auto unload = world->UnloadSceneAsync(1);
    Step();
    EXPECT_TRUE(unload->isDone);
    // It was created at run time, not by the build function, yet goes with the scene that owned
    // it.
    EXPECT_FALSE(made);
    EXPECT_EQ(Marker::destroyed, 1);
    EXPECT_EQ(GameObject::Find("ground"), nullptr);
    EXPECT_NE(GameObject::Find("manager"), nullptr);
    EXPECT_EQ(world->GetActiveScene()->buildIndex(), 0);

    // Loading again builds a fresh copy.
    world->LoadSceneAsync(1);
    Step(2);
    EXPECT_EQ(Marker::starts, 2);
}

}  // namespace
}  // namespace hm
