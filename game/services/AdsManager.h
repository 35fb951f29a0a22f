#pragma once
// Starts the social SDK and answers the advertising calls. Its bridge comes with
// the services.
#include "game/core/SingletonComponent.h"

class AdsManager : public SingletonComponent<AdsManager> {
public:
    static constexpr const char* TYPE_NAME = "AdsManager";
};
