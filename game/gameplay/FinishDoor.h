#pragma once
// The stage's exit, in three states. Before play (as the stage template sets it
// up): the fake door shows, the real door is hidden, the block stands in front
// and the finish trigger is hidden. Playing and locked: the real door replaces
// the fake one 0.2 s of real time after play starts (paused or not). Open (all
// keys held): the block goes, the finish trigger shows and the door swings 20
// degrees ajar.
//
// The block's collider carries the tag "DoorBlock" (the player hears a refusal),
// the finish trigger's "Finish" (the player walks in to `finishDestination` and
// wins).
//
// The methods the game's flow calls are virtual so the flow's tests can watch them.
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

class FinishDoor : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "FinishDoor";

    // Real seconds between the start of play and the real door showing.
    static constexpr float ACTIVATE_DELAY = 0.2f;
    // The swing when the exit opens: degrees about the door's own vertical, seconds.
    static constexpr float AJAR_DEGREES = -20.f;
    static constexpr float AJAR_SECONDS = 0.5f;

    engine::Ref<engine::GameObject> doorBlock;          // shown until the exit opens
    engine::Ref<engine::GameObject> doorFinish;         // hidden until the exit opens
    engine::Ref<engine::GameObject> door;               // the hinged door, hidden until play starts
    engine::Ref<engine::GameObject> fakeDoor;           // shown before play starts
    engine::Ref<engine::GameObject> finishDestination;  // where the winner walks to

    // Play starts: the real door replaces the fake one 0.2 s of real time later.
    virtual void ActivateDoor();
    // The last key is held: the exit opens.
    virtual void SlightlyOpenDoor();
};
