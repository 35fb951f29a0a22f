#pragma once
// Owns the run: the saved player record and the owned skins (GameManagerData.cpp),
// the stage that is loaded and the per-level counters (GameManager.cpp).
//
// Every saved-property setter stores the value and saves the whole record at
// once, so it is on disk when the setter returns. Reached through Instance().
//
// A level load (LoadLevel) spans four physics steps: the old stage goes, the
// stage of the saved level comes under `objectParent`, the season's scenery and
// sky are set and the stage set up, and the camera is placed. FinishGame ends the
// level being played once: a win adds the bonus, tells the level it is finished 3 s
// later (levelFinished, on which the screen manager shows WIN) and raises
// the saved level; a loss shows LOSE at once.
#include <optional>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"
#include "game/core/SingletonComponent.h"
#include "game/core/UserData.h"

class CameraMovement;
class IslandRotation;
class LevelController;
struct LevelEvents;
namespace engine {
class Camera;
class Material;
}  // namespace engine

class GameManager : public SingletonComponent<GameManager> {
public:
    static constexpr const char* TYPE_NAME = "GameManager";

    // Horizontal field of view the camera keeps on every screen shape, degrees.
    static constexpr float DEFAULT_HEIGHT = 40;
    // Seconds of game time between reaching the exit and the win screen.
    static constexpr float WIN_SCREEN_DELAY = 3;
    static constexpr int WIN_BONUS_MIN = 200;  // inclusive
    static constexpr int WIN_BONUS_MAX = 299;  // inclusive

    // ---- Set on the scene object ----
    engine::Ref<engine::Camera> cam;  // its field of view is set on the first frame
    engine::Ref<CameraMovement> camMovement;
    engine::Ref<IslandRotation> islandRotation;
    engine::Ref<engine::GameObject> objectParent;  // stages are created under it
    bool isTesting = false;                        // nothing reads it
    int testStage = 0;                             // nothing reads it
    float height = DEFAULT_HEIGHT;
    // One sky per season index (at least 3).
    std::vector<engine::Material*> skybox;

    // ---- The level, in memory only ----
    ::LevelController* LevelController() const;
    void SetLevelController(::LevelController* controller);
    // The player character of the loaded stage, or none.
    engine::Transform* Player() const;
    void SetPlayer(engine::Transform* player);
    int Keycount() const { return keycount; }
    void SetKeycount(int value) { keycount = value; }
    // Coins earned in this level, paid out by the result screens. A change is
    // told to the level's listeners (coinsChanged).
    int TempMoney() const { return tempMoney; }
    void SetTempMoney(int value);
    // The level is being played: the player may move and the level may be finished.
    bool IsGameplay() const { return isGameplay; }
    // Play begins (true) or ends; 2 s into each play, what the process takes is logged.
    void SetIsGameplay(bool value);

    // The season of a level: 0, 1 or 2 for five levels each, over and over (2 is snow).
    static int SeasonIndex(int level);

    // The device set-up, the saved data and the first load (which it starts and
    // does not wait for). Run by the boot sequence.
    engine::Routine Preload();
    // Replaces the stage by the stage of the saved level (a random one past the
    // last). `next` true: the camera goes back to its start pose first (the load
    // ends at the menu); false: it is placed behind the player at the end (play
    // follows at once).
    engine::Routine LoadLevel(bool next);
    engine::Routine ReportMemoryInPlay();  // "memory in play: ..."
    // Ends the level being played; ignored unless IsGameplay (a level ends once).
    void FinishGame(bool win);

    // Starts the analytics SDK (on creation).
    void Awake() override;
    void Start() override;

    // Owned skins, one entry per skin (Const::TOTAL_SKIN once loaded). The shop sets
    // an entry and then calls SaveSkinBought.
    std::vector<bool> skinBought;

    // ---- Saved record (GameManagerData.cpp) ----
    bool Sound() { return Record().sound; }
    void SetSound(bool value);
    bool Vibrate() { return Record().vibrate; }
    void SetVibrate(bool value);
    bool BGM() { return Record().BGM; }
    void SetBGM(bool value);
    int Money() { return Record().money; }
    void SetMoney(int value);
    int Level() { return Record().level; }
    void SetLevel(int value);
    int TutorialCount() { return Record().tutorialCount; }
    void SetTutorialCount(int value);
    bool Tutorial() { return Record().tutorial; }
    void SetTutorial(bool value);
    // The equipped skin: the record's usedSkin (its skinUsed is a leftover, never written).
    int SkinUsed() { return Record().usedSkin; }
    void SetSkinUsed(int value);
    int TotalSkin() { return Record().totalSkin; }
    void SetTotalSkin(int value);

    // Level + 1, saved. Nothing caps it: past the last stage a random one is played.
    void AddLatestLevel();
    // Writes "SaveSkinBought" + i for every entry (1 owned, 0 not), without a flush:
    // the entries reach the disk with the next record save or at shutdown.
    void SaveSkinBought();
    // Entry i becomes "SaveSkinBought" + i == 1 where that key exists; others keep their value.
    void LoadSkinBought();
    // The start-up steps of the saved data, run by Preload before the first level:
    // the record, six skin entries loaded from the store, skin 0 always owned and
    // written back.
    void LoadSavedProgress();

private:
    friend struct GameManagerProbe;  // tests

    // Vertical field of view, degrees, that shows `hFOVInDeg` horizontally at `aspectRatio`.
    static float CalcVertivalFOV(float hFOVInDeg, float aspectRatio);
    engine::Routine FinishGameRoutine(bool win);
    // The notifications of this scene's level (the screens and effects listen there).
    LevelEvents& Events();

    engine::Ref<::LevelController> levelController;
    engine::Ref<engine::GameObject> player;
    int keycount = 0;
    int tempMoney = 0;
    bool isGameplay = false;
    engine::Ref<engine::GameObject> environment;            // the loaded stage
    engine::Ref<engine::GameObject> environmentBackGround;  // its season scenery
    engine::RoutineHandle IFinishGame;

    // The record, read from the store on first use (Preload normally) and never again.
    UserData& Record();
    // Stores one field and saves the whole record.
    template <class T>
    void Write(T UserData::*field, T value);

    std::optional<UserData> userData;
};
