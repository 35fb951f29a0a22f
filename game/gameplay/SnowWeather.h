#pragma once
// Shows the snow effect in the snow season (2); in the others it is left as the
// template has it.
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

class SnowWeather : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "SnowWeather";
    static constexpr int SNOW_SEASON = 2;

    engine::Ref<engine::GameObject> snowTexture;

    void Start() override;
};
