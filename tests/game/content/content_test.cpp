// The game's real content, loaded through the real loader: a fault in a template,
// a material or a controller fails here (and so in CI), not on a player's phone.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "ContentFixture.h"
#include "engine/anim/Animator.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/ProjectSettings.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/Const.h"
#include "game/flow/LevelController.h"
#include "game/gameplay/EnemyMovement.h"
#include "game/gameplay/EscapeButton.h"
#include "game/gameplay/FieldOfView.h"
#include "game/gameplay/FinishDoor.h"
#include "game/gameplay/InvisibleRoof.h"
#include "game/gameplay/PlayerController.h"
#include "game/gameplay/SnowWeather.h"
#include "game/gameplay/WallColorChange.h"
#include "game/gameplay/WindFan.h"
#include "game/services/PlayerParticles.h"
#include "game/stage/WallRect.h"

using namespace engine;

namespace {

// Adds ways of copying templates to the shared fixture. It hides the base class of the same name,
// so the TEST_F lines below use this one.
class ContentTest : public contenttest::ContentTest {
protected:
    // A copy of `path` under an inactive holder: every field is read, every asset
    // loaded and every reference bound, but nothing wakes.
    GameObject* CopyAsleep(const std::string& path) {
        const auto* t = AssetStore::Load<ObjectTemplate>(path);
        if (!t) return nullptr;
        // The holder is made inactive before the copy goes under it, since a copy placed under an
        // active parent would wake at once. The copy keeps its own active flags, which is why
        // tests on sleeping copies ask activeSelf(). Holders stay in the scene until TearDown
        // clears it.
        GameObject* holder = GameObject::Create("Holder");
        holder->SetActive(false);
        return Instantiate(*t, &holder->transform());
    }
    // A copy that wakes, for the tests that tick the engine and watch what happens. Null when the
    // template doesn't load, as with CopyAsleep.
    GameObject* Copy(const std::string& path) {
        const auto* t = AssetStore::Load<ObjectTemplate>(path);
        return t ? Instantiate(*t) : nullptr;
    }
    template <class T>
    std::vector<T*> All(const GameObject& root) {
        // The `true` takes in inactive objects. Without it a sleeping copy would give an empty
        // list, and the loops over it would check nothing.
        std::vector<T*> out;
        root.GetComponentsInChildren<T>(out, true);
        return out;
    }
};

TEST_F(ContentTest, EveryTemplateAndMaterialLoadsAndCopiesWithoutAComplaint) {
    std::vector<std::string> templates = SourcePaths("Prefabs");
    for (const std::string& p : SourcePaths("Scenes")) templates.push_back(p);
    // SourcePaths gives an empty list when the folder can't be read, and the loop would then pass
    // without loading anything. The lower bound rules that out.
    ASSERT_GT(templates.size(), 40u);
    for (const std::string& path : templates) {
        SCOPED_TRACE(path);
        // EXPECT and not ASSERT, so one run reports every broken template instead of stopping at
        // the first.
        EXPECT_NE(CopyAsleep(path), nullptr);
    }
    std::vector<std::string> materials = SourcePaths("Materials");
    ASSERT_FALSE(materials.empty());
    for (const std::string& path : materials) {
        SCOPED_TRACE(path);
        EXPECT_NE(AssetStore::Load<Material>(path), nullptr);
    }
    // A template can load and still log a warning, for instance over a reference it couldn't bind,
    // so a non-null copy isn't enough.
    EXPECT_EQ(ComplaintCount(), 0) << Complaints();
}

// What a level needs to be playable, for every stage there is.
TEST_F(ContentTest, EveryStageHasAPlayerAnExitAndTheKeysItAsksFor) {
    std::vector<std::string> stages = SourcePaths("Prefabs/Stages");
    ASSERT_GE(stages.size(), 3u);
    for (int n = 1; n <= 3; ++n)
        EXPECT_NE(std::find(stages.begin(), stages.end(), Const::STAGE_PATH + std::to_string(n)),
                  stages.end())
            << "missing Stage" << n;
    // Layer numbers are looked up by name, so renumbering the layers doesn't break the checks
    // below.
    const int playerLayer = Layers::NameToLayer("Player");
    const int obstacleLayer = Layers::NameToLayer("Obstacle");
    for (const std::string& path : stages) {
        SCOPED_TRACE(path);
        GameObject* root = CopyAsleep(path);
        ASSERT_NE(root, nullptr);
        EXPECT_NE(root->GetComponent<LevelController>(), nullptr) << "no LevelController at the root";

        auto players = All<PlayerController>(*root);
        // An ASSERT, because the next line takes players[0]. It ends the whole test, so the stages
        // after a failing one go unchecked in that run.
        ASSERT_EQ(players.size(), 1u);
        PlayerController& player = *players[0];
        EXPECT_EQ(player.gameObject().tag, "Player");
        EXPECT_EQ(player.gameObject().layer, playerLayer);
        EXPECT_TRUE(player.rb && player.playerAnimator && player.finishArrow);
        // One slot for each skin, all of them filled.
        ASSERT_EQ(player.playerSkins.size(), static_cast<size_t>(Const::TOTAL_SKIN));
        for (const auto* skin : player.playerSkins) EXPECT_NE(skin, nullptr);
        EXPECT_GT(player.speed, 0);

        auto doors = All<FinishDoor>(*root);
        ASSERT_GE(doors.size(), 1u) << "no exit";
        for (FinishDoor* door : doors) {
            // All five references are followed below, so a missing one has to stop the test here.
            ASSERT_TRUE(door->doorBlock && door->doorFinish && door->door && door->fakeDoor &&
                        door->finishDestination);
            EXPECT_EQ(door->doorBlock->tag, "DoorBlock");
            EXPECT_EQ(door->doorFinish->tag, "Finish");
            // A level starts with its exit shut: the block is on and the finish off, and the fake
            // door stands in for the real one.
            EXPECT_TRUE(door->doorBlock->activeSelf() && !door->doorFinish->activeSelf());
            EXPECT_TRUE(door->fakeDoor->activeSelf() && !door->door->activeSelf());
        }

        // Keys that can be had: every key pick-up and every key button not already down.
        int keys = 0;
        // A Key collider counts only if it is a trigger. With two such keys and one unpressed key
        // button the stage offers 3, enough for a player who needs 3 but not for one who needs 4.
        for (Collider* c : All<Collider>(*root))
            if (c->gameObject().CompareTag("Key") && c->isTrigger) ++keys;
        for (EscapeButton* b : All<EscapeButton>(*root)) {
            // Trap buttons give no key, and a button that starts out pressed can't be pressed for
            // one.
            if (!b->isTrapButton && !b->isPressed) ++keys;
            if (b->isTrapButton) {
                EXPECT_TRUE(b->trap && b->trap->CompareTag("Trap")) << "trap button without a trap";
            }
        }
        EXPECT_GE(player.totalNumberOfKeys, 1);
        EXPECT_GE(keys, player.totalNumberOfKeys) << "the exit can never open";

        for (FieldOfView* fov : All<FieldOfView>(*root)) {
            // A mask has one bit per layer, so layer 3 would be 1 << 3 = 8. Testing for equality
            // also fails a mask that holds any further layer.
            EXPECT_EQ(fov->targetMask, 1 << playerLayer);
            EXPECT_EQ(fov->obstacleMask, 1 << obstacleLayer);
            // The product counts, not either factor: at a resolution of 0.01 an angle of 90 gives
            // 0.9 and passes, while 40 gives 0.4 and fails.
            EXPECT_GE(fov->viewAngle * fov->meshResolution, 0.5f);
        }
        for (EnemyMovement* guard : All<EnemyMovement>(*root)) {
            // A guard may have no route at all, but a route of a single point leads nowhere. Turn
            // angles are looked at only for guards without a route, and there too one alone is
            // refused.
            bool patrols = !guard->destinationPoints.empty();
            if (patrols) {
                EXPECT_GE(guard->destinationPoints.size(), 2u) << guard->gameObject().name;
            }
            for (const auto& w : guard->destinationPoints) EXPECT_TRUE(w) << guard->gameObject().name;
            if (!patrols && !guard->turnAngles.empty()) {
                EXPECT_GE(guard->turnAngles.size(), 2u);
            }
            EXPECT_GT(guard->speedMultiplier, 0);
        }

        // A portrait phone at the play camera shows about 9.5 units across.
        for (WallRect* floor : All<WallRect>(*root))
            if (floor->gameObject().CompareTag("Ground")) {
                // The limit is for the width of ground pieces only; their length and the walls are
                // left free.
                EXPECT_LE(floor->Size().x, 9.5f);
            }
    }
    EXPECT_EQ(ComplaintCount(), 0) << Complaints();
}

TEST_F(ContentTest, PiecesCarryTheTagsAndLayersTheGameReactsTo) {
    struct Case {
        const char* piece;
        const char* child;  // "" for the piece's top object
        const char* tag;
        const char* layer;
    };
    const Case cases[] = {
        {"Prefabs/Pieces/Player", "", "Player", "Player"},
        {"Prefabs/Pieces/Key", "", "Key", "Default"},
        {"Prefabs/Pieces/Coin", "", "Collectible", "Default"},
        {"Prefabs/Pieces/Exit", "Block", "DoorBlock", "Obstacle"},
        {"Prefabs/Pieces/Exit", "Finish", "Finish", "Default"},
        {"Prefabs/Pieces/Trap", "Cage", "Trap", "Default"},
        {"Prefabs/Pieces/WindFan", "Zone", "Wind", "Default"},
        {"Prefabs/Pieces/Crate", "", "Obstacle", "Obstacle"},
        {"Prefabs/Pieces/Wall", "", "Untagged", "Obstacle"},
        {"Prefabs/Pieces/Floor", "", "Ground", "Ground"},
        {"Prefabs/Pieces/Guard", "", "Enemy", "Enemy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.piece) + " " + c.child);
        GameObject* root = CopyAsleep(c.piece);
        ASSERT_NE(root, nullptr);
        // An empty child name starts with the terminating zero, so the test is false and the
        // piece's top object is taken.
        Transform* t = *c.child ? root->transform().Find(c.child) : &root->transform();
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->gameObject().tag, c.tag);
        EXPECT_EQ(t->gameObject().layer, Layers::NameToLayer(c.layer));
        std::vector<Collider*> colliders;
        // This looks at the one object and not its children: the tag and the collider have to be
        // on the same object for a touch to report that tag.
        t->gameObject().GetComponents<Collider>(colliders);
        EXPECT_FALSE(colliders.empty()) << "nothing to touch";
    }
    // The player's one capsule is what the triggers report: a second collider
    // on it would make every key count twice.
    GameObject* player = CopyAsleep("Prefabs/Pieces/Player");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(All<Collider>(*player).size(), 1u);
    // A wind zone's fan is found on the zone itself.
    GameObject* fan = CopyAsleep("Prefabs/Pieces/WindFan");
    ASSERT_NE(fan, nullptr);
    // Find's result is used unchecked because the WindFan row of the table has already asserted
    // that Zone is there.
    EXPECT_NE(fan->transform().Find("Zone")->gameObject().GetComponent<WindFan>(), nullptr);
}

TEST_F(ContentTest, SeasonPiecesHoldOneMaterialPerSeason) {
    for (const char* piece : {"Prefabs/Pieces/Wall", "Prefabs/Pieces/Floor", "Prefabs/Pieces/Roof"}) {
        SCOPED_TRACE(piece);
        GameObject* root = CopyAsleep(piece);
        ASSERT_NE(root, nullptr);
        for (WallColorChange* w : All<WallColorChange>(*root)) {
            ASSERT_EQ(w->baseMaterial.size(), 3u);
            // The set drops repeated pointers, so a material used for two seasons leaves 2 entries
            // and fails.
            std::set<Material*> distinct(w->baseMaterial.begin(), w->baseMaterial.end());
            EXPECT_EQ(distinct.size(), 3u) << "seasons look alike";
        }
        for (InvisibleRoof* r : All<InvisibleRoof>(*root)) {
            EXPECT_TRUE(r->roofMeshRenderer);
            // The lists are visited by pointer to avoid copying them. Their sizes and entries are
            // asserted first because the loops below dereference every material.
            for (const auto* list : {&r->firstMaterial, &r->secondMaterial, &r->baseMaterial}) {
                ASSERT_EQ(list->size(), 3u);
                for (Material* m : *list) ASSERT_NE(m, nullptr);
            }
            // The roof fades through these, so they must blend.
            for (Material* m : r->firstMaterial) EXPECT_NE(m->blend, BlendMode::OPAQUE);
            for (Material* m : r->secondMaterial) EXPECT_TRUE(m->IsTransparent());
        }
    }
    // The season number is the last part of both paths, so seasons 0 to 2 need a sky material and
    // a scenery template each. They match the three entries that the season pieces hold.
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE(s);
        EXPECT_NE(AssetStore::Load<Material>("Materials/Sky/Season" + std::to_string(s)), nullptr);
        GameObject* scenery = CopyAsleep(Const::ENVIRONMENT_PATH + std::to_string(s));
        ASSERT_NE(scenery, nullptr);
        EXPECT_TRUE(All<Collider>(*scenery).empty()) << "scenery is for looking at";
    }
    // Season 2 is the one with snow. The explicit std::string makes the + join text whatever
    // string type the constant has.
    GameObject* winter = CopyAsleep(std::string(Const::ENVIRONMENT_PATH) + "2");
    ASSERT_NE(winter, nullptr);
    auto* snow = winter->GetComponent<SnowWeather>();
    ASSERT_NE(snow, nullptr);
    ASSERT_TRUE(snow->snowTexture);
    // The object's own flag is asked, since under the sleeping holder nothing is active in the
    // hierarchy anyway.
    EXPECT_FALSE(snow->snowTexture->activeSelf()) << "snow shows only when the season says so";
    EXPECT_NE(snow->snowTexture->GetComponent<ParticleSystem>(), nullptr);
}

TEST_F(ContentTest, SkinsAreSixDifferentCharactersWithTheirAnimations) {
    // One entry per distinct look. Two skins that look the same share an entry, and the count at
    // the end then falls short of TOTAL_SKIN.
    std::set<std::string> looks;
    for (int i = 0; i < Const::TOTAL_SKIN; ++i) {
        SCOPED_TRACE(i);
        GameObject* skin = Copy("Prefabs/Skins/Skin" + std::to_string(i));
        ASSERT_NE(skin, nullptr);
        auto* anim = skin->GetComponent<Animator>();
        ASSERT_NE(anim, nullptr) << "ChangeSkin takes the animator on the copy's root";
        EXPECT_NE(skin->GetComponent<PlayerParticles>(), nullptr);
        const AnimatorController* c = anim->controller();
        ASSERT_NE(c, nullptr);
        // The Find calls return an index, and 0 is a valid one, so the test is for 0 or more and
        // not for non-zero.
        EXPECT_GE(c->FindParameter("WalkSpeed"), 0);
        for (const char* state : {"Walk", "Win", "Lose"}) EXPECT_GE(c->FindState(state), 0) << state;

        // One accessory each, and a colour scheme of its own.
        int accessories = 0;
        std::string look;
        // Under the head, a part counts as an accessory only if it is switched on and has children
        // of its own. Hidden parts and childless ones are passed over.
        for (Transform* part : skin->transform().Find("Rig/Head")->children())
            if (part->gameObject().activeSelf() && part->childCount() > 0) {
                ++accessories;
                look += part->gameObject().name;
            }
        EXPECT_EQ(accessories, 1);
        // The look is the accessory's name followed by the torso material's name, so two skins may
        // share an accessory as long as their torso materials have different names.
        look += skin->transform()
                    .Find("Rig/Torso")
                    ->gameObject()
                    .GetComponent<MeshRenderer>()
                    ->sharedMaterial()
                    ->name;
        looks.insert(look);
    }
    EXPECT_EQ(looks.size(), static_cast<size_t>(Const::TOTAL_SKIN));
}

// Every state of every character, played for a while: a track whose part is
// misnamed or an event nobody receives is a warning here.
TEST_F(ContentTest, EveryAnimationStatePlaysWithoutAComplaint) {
    // Each state with the parameters that keep it playing.
    struct Step {
        // `moving` is the value the case's move parameter holds while this state plays.
        const char* state;
        bool moving;
    };
    struct Case {
        std::string model;
        // The name also settles the type: "Walk" is set as a bool, anything else as a float of 0
        // or 1.
        const char* moveParameter;
        std::vector<Step> steps;
    };
    std::vector<Case> cases;
    for (int i = 0; i < Const::TOTAL_SKIN; ++i)
        cases.push_back({"Prefabs/Skins/Skin" + std::to_string(i),
                         "WalkSpeed",
                         {{"Idle", false}, {"Walk", true}, {"Win", true}, {"Lose", false}}});
    // The guard has its own states and a bool in place of the skins' speed.
    cases.push_back({"Prefabs/Pieces/Guard", "Walk", {{"Idle", false}, {"Walk", true}, {"Catch", false}}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        GameObject* model = Copy(c.model);
        ASSERT_NE(model, nullptr);
        // Searches the children too, so the model's animator may sit below its root.
        auto* anim = model->GetComponentInChildren<Animator>();
        ASSERT_NE(anim, nullptr);
        // Made into a std::string because == on two char pointers would compare addresses and not
        // text.
        bool walkIsBool = std::string(c.moveParameter) == "Walk";
        for (const Step& step : c.steps) {
            if (walkIsBool) {
                anim->SetBool(c.moveParameter, step.moving);
            } else {
                anim->SetFloat(c.moveParameter, step.moving ? 1.f : 0.f);
            }
            // Play comes after the parameter is set. The other way round, a value left from the
            // previous step could lead the animator straight out of the new state.
            anim->Play(step.state);
            Tick(50);
            // After 50 ticks the state must still be current, which shows that the chosen
            // parameter does hold it there.
            EXPECT_TRUE(anim->IsInState(step.state)) << step.state << " left for " << anim->currentState();
        }
        // The tick lets the removal go through before the next model is made.
        Destroy(model);
        Tick();
    }
    EXPECT_EQ(ComplaintCount(), 0) << Complaints();
}

TEST_F(ContentTest, ParametersLeadToTheStatesTheGameAsksFor) {
    GameObject* skin = Copy("Prefabs/Skins/Skin0");
    ASSERT_NE(skin, nullptr);
    auto* anim = skin->GetComponent<Animator>();
    // States are reached here through parameters alone, with no call to Play, so this tests the
    // controller's transitions.
    anim->SetFloat("WalkSpeed", 1);
    Tick(2);
    EXPECT_TRUE(anim->IsInState("Walk"));
    anim->SetFloat("WalkSpeed", 0);
    Tick(2);
    // Only leaving Walk is checked; the state it goes to is left open.
    EXPECT_FALSE(anim->IsInState("Walk"));

    // The walk asks for one smoke puff per stride (one loop of its clip).
    const AnimatorController* c = anim->controller();
    // A state refers to its clip by index into the controller's clips. A negative index would mean
    // no clip, so it is checked before it is used.
    const AnimatorState& walk = c->states[static_cast<size_t>(c->FindState("Walk"))];
    ASSERT_GE(walk.clip, 0);
    const AnimationClip& clip = c->clips[static_cast<size_t>(walk.clip)];
    EXPECT_TRUE(clip.loop);
    // The clip loops, so its events come round once per loop; a second event here would double the
    // puffs.
    ASSERT_EQ(clip.events.size(), 1u);
    EXPECT_EQ(clip.events[0].method, "PlayParticleSmoke");

    GameObject* guard = Copy("Prefabs/Pieces/Guard");
    ASSERT_NE(guard, nullptr);
    auto* g = guard->GetComponentInChildren<Animator>();
    g->SetBool("Walk", true);
    Tick(2);
    EXPECT_TRUE(g->IsInState("Walk"));
    // Walk is still true at this point, so Catch has to win over it. Clearing Walk afterwards must
    // not take the guard out of Catch.
    g->SetBool("Catch", true);
    Tick(2);
    EXPECT_TRUE(g->IsInState("Catch"));
    g->SetBool("Walk", false);
    Tick(2);
    EXPECT_TRUE(g->IsInState("Catch")) << "a guard that caught someone keeps pointing";
}

// Effects are spawned with time 0 (never removed by the manager), so each must
// end by itself.
TEST_F(ContentTest, EffectsPlayOnceAndRemoveThemselves) {
    for (const char* name : {"CheckpointBlue", "CheckpointPink", "BeamupCloudYellow", "SmokeCircleBright"}) {
        SCOPED_TRACE(name);
        GameObject* effect = Copy(std::string(Const::PARTICLE_PATH) + name);
        ASSERT_NE(effect, nullptr);
        // The Ref turns false once the object is destroyed. The raw pointer can't tell, so
        // `effect` is used only before the 3 s run.
        Ref<GameObject> alive(effect);
        // A few ticks give the system time to emit. Without the particle count below, an effect
        // that showed nothing and then vanished would pass.
        Tick(6);
        auto* ps = effect->GetComponent<ParticleSystem>();
        ASSERT_NE(ps, nullptr);
        EXPECT_GT(ps->particleCount(), 0) << "shows nothing";
        RunFor(3);
        EXPECT_FALSE(alive) << "still there after 3 s";
    }
    EXPECT_EQ(ComplaintCount(), 0) << Complaints();
}

}  // namespace
