#include "game/gameplay/SnowWeather.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "game/gameplay/StageSeason.h"

ENGINE_REGISTER_COMPONENT(SnowWeather, r) {
    r.Field("snowTexture", &SnowWeather::snowTexture);
}

void SnowWeather::Start() {
    if (StageSeason::Current() == SNOW_SEASON && snowTexture) snowTexture->SetActive(true);
}
