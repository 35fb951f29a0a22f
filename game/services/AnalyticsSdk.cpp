#include "game/services/AnalyticsSdk.h"

#include <utility>

#include "game/core/DevLog.h"

namespace {
std::unique_ptr<AnalyticsSdk>& Slot() {
    static std::unique_ptr<AnalyticsSdk> sdk;
    return sdk;
}
}  // namespace

AnalyticsSdk& AnalyticsSdk::Current() {
    auto& sdk = Slot();
    if (!sdk) sdk = std::make_unique<LocalAnalyticsSdk>();
    return *sdk;
}

void AnalyticsSdk::Install(std::unique_ptr<AnalyticsSdk> sdk) {
    Slot() = std::move(sdk);
}

void LocalAnalyticsSdk::Initialize() {
    if (initialized_) return;
    initialized_ = true;
    DevLog::Log("Analytics SDK initialised");
}
