#include <gtest/gtest.h>

#include "engine/platform/script/Script.h"

using engine::ParseScript;
using engine::Script;
using engine::ScriptCommand;
using engine::ScriptError;
using T = ScriptCommand::Type;

namespace {

Script MustParse(std::string_view text) {
    Script s;
    ScriptError e;
    EXPECT_TRUE(ParseScript(text, s, e)) << "line " << e.line << ": " << e.message;
    return s;
}

}  // namespace

TEST(ScriptParse, EveryCommandWithItsArguments) {
    Script s = MustParse(
        "# a comment line\n"
        "\n"
        "wait 1.5\n"
        "wait-until active path=Canvas/MainMenu value=true timeout 3   # trailing comment\n"
        "wait-until bgm\n"
        "tap Canvas/MainMenu/Play\n"
        "tap \"Canvas/Main Menu/Play \\\"x\\\"\"\n"
        "tap 540 -20.5\n"
        "drag 100 1500 300 1500 0.5\n"
        "stick -1 0.25\n"
        "key back\n"
        "key f12\n"
        "screenshot out/menu.png\n"
        "window hide\n"
        "window show\n"
        "quit\n");
    ASSERT_EQ(s.commands.size(), 14u);
    const auto& c = s.commands;
    EXPECT_EQ(c[0].type, T::WAIT);
    EXPECT_EQ(c[0].line, 3);
    EXPECT_DOUBLE_EQ(c[0].seconds, 1.5);
    EXPECT_EQ(c[1].type, T::WAIT_UNTIL);
    EXPECT_EQ(c[1].arg, "active");
    EXPECT_DOUBLE_EQ(c[1].seconds, 3);
    ASSERT_EQ(c[1].fields.size(), 2u);
    EXPECT_EQ(c[1].fields[0], std::make_pair(std::string("path"), std::string("Canvas/MainMenu")));
    EXPECT_EQ(c[1].fields[1], std::make_pair(std::string("value"), std::string("true")));
    EXPECT_EQ(c[1].source, "wait-until active path=Canvas/MainMenu value=true timeout 3");
    EXPECT_DOUBLE_EQ(c[2].seconds, engine::DEFAULT_WAIT_UNTIL_TIMEOUT);
    EXPECT_EQ(c[3].type, T::TAP_PATH);
    EXPECT_EQ(c[4].arg, "Canvas/Main Menu/Play \"x\"");
    EXPECT_EQ(c[4].source, "tap \"Canvas/Main Menu/Play \\\"x\\\"\"");
    EXPECT_EQ(c[5].type, T::TAP_POINT);
    EXPECT_EQ(c[5].from, engine::Vec2(540, -20.5f));
    EXPECT_EQ(c[6].type, T::DRAG);
    EXPECT_EQ(c[6].to, engine::Vec2(300, 1500));
    EXPECT_DOUBLE_EQ(c[6].seconds, 0.5);
    EXPECT_EQ(c[7].from, engine::Vec2(-1, 0.25f));
    EXPECT_EQ(c[8].arg, "back");
    EXPECT_EQ(c[10].arg, "out/menu.png");
    EXPECT_FALSE(c[11].show);
    EXPECT_TRUE(c[12].show);
    EXPECT_EQ(c[13].type, T::QUIT);
}

TEST(ScriptParse, CrLfLinesAndNoFinalNewline) {
    Script s = MustParse("wait 1\r\nquit");
    ASSERT_EQ(s.commands.size(), 2u);
    EXPECT_EQ(s.commands[1].line, 2);
}

TEST(ScriptParse, BadLinesNameTheirLine) {
    struct Case {
        const char* line;
        const char* message;  // a part of the error
    };
    const Case cases[] = {
        {"jump 3", "unknown command `jump`"},
        {"wait", "takes 1 argument"},
        {"wait soon", "must be a number"},
        {"wait -1", "between 0 and 86400"},
        {"wait nan", "must be a number"},
        {"wait 1e9", "between 0 and 86400"},
        {"wait 1 2", "takes 1 argument"},
        {"wait-until", "needs an event name"},
        {"wait-until sfx clip", "expected FIELD=VALUE"},
        {"wait-until sfx =x", "expected FIELD=VALUE"},
        {"wait-until sfx timeout", "`timeout` needs a number"},
        {"wait-until sfx timeout 2 clip=A", "`timeout` needs a number"},
        {"wait-until sfx timeout x", "must be a number"},
        {"tap", "takes 1 to 2 arguments"},
        {"tap 1 y", "must be a number"},
        {"drag 1 2 3 4", "takes 5 arguments"},
        {"stick 2 0", "between -1 and 1"},
        {"key hyper", "unknown key `hyper`"},
        {"key f13", "unknown key"},
        {"key f01", "unknown key"},
        {"window close", "hide or show"},
        {"quit now", "takes 0 arguments"},
        {"tap \"Canvas/Play", "unclosed quote"},
    };
    for (const auto& c : cases) {
        Script s;
        ScriptError e;
        std::string text = std::string("wait 0\n# two\n") + c.line + "\nwait 1\n";
        EXPECT_FALSE(ParseScript(text, s, e)) << c.line;
        EXPECT_EQ(e.line, 3) << c.line;
        EXPECT_NE(e.message.find(c.message), std::string::npos) << c.line << " -> " << e.message;
    }
}

// A huge bad word is shown by its first 80 characters and its length.
TEST(ScriptParse, ErrorsQuoteAtMostEightyCharactersOfAWord) {
    const std::string huge(1 << 20, 'z');
    const std::string shown = std::string(80, 'z') + "... (1048576 characters)";
    for (std::string line : {huge, "wait " + huge, "key " + huge, "window " + huge, "stick " + huge + " 0",
                             "wait-until sfx " + huge}) {
        Script s;
        ScriptError e;
        EXPECT_FALSE(ParseScript(line, s, e));
        EXPECT_LT(e.message.size(), 200u) << e.message.substr(0, 200);
        EXPECT_NE(e.message.find(shown), std::string::npos) << e.message.substr(0, 200);
    }
}

TEST(ScriptParse, KeyNames) {
    for (const char* k : {"back", "escape", "return", "space", "tab", "backspace", "up", "down", "left",
                          "right", "a", "z", "0", "9", "f1", "f12"})
        EXPECT_TRUE(engine::IsScriptKeyName(k)) << k;
    for (const char* k : {"", "A", "f0", "f1x", "ctrl", "aa", "-"})
        EXPECT_FALSE(engine::IsScriptKeyName(k)) << k;
}
