#pragma once
// The tween engine: the Engine's TweenSystem. Game code uses Tween (Tween.h); this
// is the storage and the per-frame step behind it.
//
// Tweens live in pooled slots, in chunks that never move, so a callback may start
// new tweens (or kill others) while the engine is stepping. A slot that dies is only
// freed (its callbacks dropped) and reused after the tween phase has ended. With a steady set of live tweens
// a frame allocates nothing.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/time/Engine.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenRecord.h"

namespace engine {

class TweenEngine : public TweenSystem {
public:
    TweenEngine();
    ~TweenEngine() override;

    // The tween engine of `engine`, installed there if it has none yet.
    static TweenEngine& Of(Engine& engine);
    // The current engine's tween engine, or nullptr (never installs one).
    static TweenEngine* Find();

    void Advance(float scaledDt, float realDt) override;

    Ease defaultEase = Ease::OUT_QUAD;

    // Live (delayed or running) tweens, in all / of one target.
    int ActiveCount() const { return live_; }
    int CountOf(const void* id) const;
    int Kill(const void* id);
    int KillAll();

    // Used by Tween: a fresh record (state RUNNING, default ease) and its handle.
    Tween Create(const TweenTarget& target, tween::Kind kind, float duration);
    // The record behind a handle, or nullptr once it is over.
    tween::Hot* Resolve(const Tween& t, tween::Cold** cold = nullptr);
    // Ends the tween behind slot `index` without completion.
    void MarkDead(uint32_t index);
    uint32_t serial() const { return serial_; }

private:
    static constexpr uint32_t CHUNK_BITS = 8;
    static constexpr uint32_t CHUNK = 1u << CHUNK_BITS;
    struct Chunk {
        tween::Hot hot[CHUNK];
        tween::Cold cold[CHUNK];
    };
    tween::Hot& hot(uint32_t i) { return chunks_[i >> CHUNK_BITS]->hot[i & (CHUNK - 1)]; }
    tween::Cold& cold(uint32_t i) { return chunks_[i >> CHUNK_BITS]->cold[i & (CHUNK - 1)]; }
    const tween::Hot& hot(uint32_t i) const { return chunks_[i >> CHUNK_BITS]->hot[i & (CHUNK - 1)]; }
    void Step(uint32_t index, tween::Hot& h, tween::Cold& c, float dt);
    void ReleaseDead();

    std::vector<std::unique_ptr<Chunk>> chunks_;
    uint32_t used_ = 0;  // slots [0, used_) have been handed out at least once
    std::vector<uint32_t> free_;
    std::vector<uint32_t> dead_;
    std::vector<uint32_t> order_;  // slots of live and just-dead tweens, in creation order
    int live_ = 0;
    uint32_t serial_;
};

}  // namespace engine
