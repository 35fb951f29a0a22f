#include <gtest/gtest.h>

#include "engine/platform/script/TraceMatch.h"

using nlohmann::ordered_json;

TEST(TraceMatch, WaitUntilFields) {
    ordered_json e = {
        {"frame", 3},   {"t", 0.05}, {"rt", 0.05}, {"ev", "active"}, {"path", "Canvas/MainMenu"},
        {"value", true}};
    ordered_json log = {{"ev", "log"}, {"level", "warning"}, {"text", "no template Prefabs/UI/Shop"}};
    ordered_json scale = {{"ev", "timescale"}, {"value", 0.5}};
    ordered_json clip = {{"ev", "sfx"}, {"clip", "123"}};
    using F = std::vector<std::pair<std::string, std::string>>;
    EXPECT_TRUE(engine::EventMatches(e, "active", {}));
    EXPECT_FALSE(engine::EventMatches(e, "activ", {}));
    EXPECT_TRUE(engine::EventMatches(e, "active", F{{"path", "Canvas/MainMenu"}, {"value", "true"}}));
    EXPECT_FALSE(engine::EventMatches(e, "active", F{{"value", "false"}}));
    EXPECT_FALSE(engine::EventMatches(e, "active", F{{"value", "True"}}));  // not JSON
    EXPECT_FALSE(engine::EventMatches(e, "active", F{{"missing", "1"}}));
    EXPECT_TRUE(engine::EventMatches(e, "active", F{{"frame", "3"}}));
    EXPECT_TRUE(engine::EventMatches(log, "log", F{{"text~", "Prefabs/UI"}, {"level", "warning"}}));
    EXPECT_FALSE(engine::EventMatches(log, "log", F{{"text~", "Prefabs/Stage"}}));
    EXPECT_TRUE(engine::EventMatches(scale, "timescale", F{{"value", "0.5"}}));
    EXPECT_TRUE(engine::EventMatches(clip, "sfx", F{{"clip", "123"}}));  // a string field compares as written
    EXPECT_FALSE(engine::EventMatches(ordered_json{{"ev", 3}}, "3", {}));
}

TEST(TraceMatch, JsonExcerpts) {
    ordered_json e = ordered_json::parse(
        R"({"frame":9,"t":1.5,"ev":"vibrate","ms":25,"pattern":[0,25,50],"extra":{"a":1,"b":2}})");
    struct Case {
        const char* pattern;
        bool match;
    };
    const Case cases[] = {
        {R"({})", true},
        {R"({"ev":"vibrate"})", true},
        {R"({"ev":"vibrate","ms":25.0})", true},
        {R"({"ev":"vibrate","ms":26})", false},
        {R"({"ev":"sfx"})", false},
        {R"({"pattern":[0,25,50]})", true},
        {R"({"pattern":[0,25]})", false},
        {R"({"extra":{"b":2}})", true},
        {R"({"extra":{"c":2}})", false},
        {R"({"nope":null})", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(engine::JsonContains(e, ordered_json::parse(c.pattern)), c.match) << c.pattern;
}
