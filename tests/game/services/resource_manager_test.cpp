#include <gtest/gtest.h>

#include "engine/assets/AssetStore.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/object/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "game/gameplay/PiecesFixture.h"
#include "game/services/ResourceManager.h"

using namespace engine;

namespace {

using ResourceManagerTest = piecestest::PiecesTest;

TEST_F(ResourceManagerTest, TablesComeFromTheTemplateAndNamesAreCopiedInOrder) {
    Write("Prefabs/Managers.json", R"({"components": [{"type": "ResourceManager",
        "color": ["#FF0000", [0, 1, 0]], "names": ["Ann", "Bo", "Cy"],
        "CharacterMeshRender": ["Body", "Hat"]}],
        "children": [{"name": "Body", "components": ["MeshRenderer"]}, {"name": "Hat", "components": ["MeshRenderer"]}]})");
    const auto* t = AssetStore::Load<ObjectTemplate>("Prefabs/Managers");
    ASSERT_NE(t, nullptr);
    GameObject* go = Instantiate(*t);
    auto* rm = go->GetComponent<ResourceManager>();
    ASSERT_EQ(ResourceManager::Instance(), rm);
    ASSERT_EQ(rm->color.size(), 2u);
    EXPECT_EQ(rm->color[1], Color(0, 1, 0));
    ASSERT_EQ(rm->CharacterMeshRender.size(), 2u);
    EXPECT_EQ(&rm->CharacterMeshRender[1]->gameObject(), &go->transform().Find("Hat")->gameObject());
    EXPECT_EQ(rm->maxColor(), 5);

    EXPECT_TRUE(rm->usedName().empty());
    rm->ReloadName();
    rm->names.push_back("Dee");  // a copy, not the same list
    EXPECT_EQ(rm->usedName(), (std::vector<std::string>{"Ann", "Bo", "Cy"}));

    rm->ChangeBackground(nullptr);
    rm->ChangeBackground(nullptr);
    EXPECT_EQ(rm->counter(), 2);
}

}  // namespace
