#include <gtest/gtest.h>

#include "engine/assets/AssetStore.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/render/Camera.h"
#include "game/core/CoreFixture.h"
#include "game/flow/GameManager.h"
#include "game/flow/UIManager.h"
#include "game/gameplay/CameraMovement.h"
#include "game/gameplay/IslandRotation.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsSdk.h"
#include "game/services/AudioManager.h"
#include "game/services/ParticleManager.h"
#include "game/services/ResourceManager.h"
#include "game/ui/SkinPreview.h"

using namespace engine;

namespace {

class MainSceneTest : public coretest::CoreTest {
protected:
    std::filesystem::path previousRoot;
    void SetUp() override {
        previousRoot = AssetStore::Root();
        AssetStore::ClearCache();
        AssetStore::SetRoot(std::filesystem::path(TIPTOE_SOURCE_DIR) / "assets");
    }
    void TearDown() override {
        scene().Clear();
        AssetStore::ClearCache();
        AssetStore::SetRoot(previousRoot);
        CoreTest::TearDown();
    }
};

}  // namespace

TEST_F(MainSceneTest, TheSceneHoldsTheManagersAndWiresThemUp) {
    AnalyticsSdk::Install(nullptr);  // a fresh one, not yet started
    const auto* t = AssetStore::Load<ObjectTemplate>("Scenes/Main");
    ASSERT_NE(t, nullptr);
    ASSERT_NE(Instantiate(*t), nullptr);
    GameManager* gm = GameManager::Instance();
    UIManager* ui = UIManager::Instance();
    ASSERT_NE(gm, nullptr);
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(gm->gameObject().Path(), "Main/GameManager");  // found in the scene, not made
    EXPECT_TRUE(AnalyticsSdk::Current().IsInitialized());    // by the game manager's creation
    for (bool found : {AudioManager::Instance()->gameObject().Path() == "Main/AudioManager",
                       ParticleManager::Instance()->gameObject().Path() == "Main/ParticleManager",
                       ResourceManager::Instance()->gameObject().Path() == "Main/ResourceManager",
                       AdsManager::Instance()->gameObject().Path() == "Main/AdsManager"})
        EXPECT_TRUE(found);

    ASSERT_TRUE(gm->cam);
    EXPECT_EQ(gm->cam->gameObject().tag, "MainCamera");
    EXPECT_EQ(Camera::main(), gm->cam.get());
    ASSERT_TRUE(gm->camMovement);
    EXPECT_EQ(gm->cam->transform().parent(), &gm->camMovement->transform());
    ASSERT_TRUE(gm->islandRotation);
    ASSERT_TRUE(gm->objectParent);
    EXPECT_EQ(gm->objectParent->transform().parent(), &gm->islandRotation->transform());
    EXPECT_EQ(gm->height, 40);
    EXPECT_EQ(gm->skybox.size(), 3u);

    ASSERT_TRUE(ui->canvas);
    EXPECT_EQ(ui->canvas->Path(), "Main/Canvas");
    EXPECT_FALSE(ui->loadingScreen);
    EXPECT_TRUE(ui->skinPreview && ui->winPreview && ui->losePreview);
    EXPECT_NE(ui->skinPreview.get(), ui->winPreview.get());
    EXPECT_NE(ui->winPreview.get(), ui->losePreview.get());
}
