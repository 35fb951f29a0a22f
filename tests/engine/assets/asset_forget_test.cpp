#include "TemplateFixture.h"
#include "engine/assets/ObjectTemplate.h"

using namespace engine;

namespace {

class AssetForgetTest : public enginetest::TemplateTest {};

TEST_F(AssetForgetTest, ForgottenPathsAreReadAgainWhileOldCopiesStayValid) {
    Write("Prefabs/Stages/Stage1.json", R"({"children": [{"template": "Prefabs/Pieces/Box"}]})");
    Write("Prefabs/Pieces/Box.json", R"({"name": "Box", "position": [1, 0, 0]})");
    Write("Prefabs/UI/Menu.json", R"({"name": "Menu"})");
    const auto* stage = AssetStore::Load<ObjectTemplate>("Prefabs/Stages/Stage1");
    const auto* menu = AssetStore::Load<ObjectTemplate>("Prefabs/UI/Menu");
    ASSERT_TRUE(stage && menu);
    EXPECT_EQ(AssetStore::Load<ObjectTemplate>("Prefabs/Pieces/Missing"), nullptr);  // a miss is cached too

    Write("Prefabs/Pieces/Box.json", R"({"name": "Box", "position": [2, 0, 0]})");
    Write("Prefabs/Pieces/Missing.json", R"({"name": "Found"})");
    // A stage holds its pieces expanded, so the stage must go as well as the piece.
    EXPECT_EQ(AssetStore::Forget("Prefabs/Stages/"), 1);
    EXPECT_EQ(AssetStore::Forget("Prefabs/Pieces/"), 2);

    const auto* again = AssetStore::Load<ObjectTemplate>("Prefabs/Stages/Stage1");
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, stage);
    EXPECT_EQ(again->nodes()[1].position.x, 2);
    EXPECT_EQ(stage->nodes()[1].position.x, 1);  // still there for whoever holds it
    EXPECT_NE(AssetStore::Load<ObjectTemplate>("Prefabs/Pieces/Missing"), nullptr);
    EXPECT_EQ(AssetStore::Load<ObjectTemplate>("Prefabs/UI/Menu"), menu);  // other folders untouched
    EXPECT_EQ(AssetStore::Forget("Prefabs/Stages/Nothing"), 0);
}

}  // namespace
