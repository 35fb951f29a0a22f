#pragma once
// A fresh engine and a fresh memory-only preference store per test.
#include "engine/EngineFixture.h"
#include "engine/prefs/Prefs.h"
#include "game/core/DevLog.h"

namespace coretest {

class CoreTest : public enginetest::EngineTest {
protected:
    engine::PrefsScope prefsScope;
    engine::Prefs& prefs() { return engine::Prefs::Current(); }
    void TearDown() override { DevLog::isDebugBuild = true; }
};

}  // namespace coretest
