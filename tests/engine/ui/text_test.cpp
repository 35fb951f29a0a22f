#include <gtest/gtest.h>

#include "UIFixture.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

using namespace engine;
using namespace uitest;

namespace {

std::u32string Codes(const std::vector<RichChar>& cs) {
    std::u32string s;
    for (auto& c : cs) s.push_back(c.sprite >= 0 ? U'\u25A0' : c.codePoint);
    return s;
}

TEST(RichTextParse, TagsBecomeStylesAndUnknownTagsStayText) {
    struct Case {
        const char* in;
        std::u32string shown;  // U+25A0 marks an inline sprite
    };
    const Case cases[] = {
        {"Reward <sprite=2> 250", U"Reward \u25A0 250"},
        {"<b>Bold</b> plain", U"Bold plain"},
        {"<color=#FF0000>red</color>", U"red"},
        {"a <wave>b</wave>", U"a <wave>b</wave>"},
        {"1 < 2 > 0", U"1 < 2 > 0"},
        {"<sprite=x>", U"<sprite=x>"},
        {"<color=#GG0000>x", U"<color=#GG0000>x"},
        {"unclosed <b", U"unclosed <b"},
        {"<<b>>", U"<>"},
        {"line<br>break", U"line\nbreak"},
        {"caf\xC3\xA9 \xE2\x82\xAC", U"caf\u00E9 \u20AC"},
        {"bad \xFF\xC3 byte", U"bad \uFFFD\uFFFD byte"},
        {"", U""},
    };
    std::vector<RichChar> out;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        ParseRichText(c.in, true, Color::White(), false, out);
        EXPECT_EQ(Codes(out), c.shown);
    }
}

TEST(RichTextParse, StylesNestAndUnwind) {
    std::vector<RichChar> out;
    ParseRichText("<color=#00FF00>g<color=red>r</color>g</color>w <b>b<b>b</b>b</b>n", true, Color::White(),
                  false, out);
    ASSERT_EQ(out.size(), 9u);
    EXPECT_EQ(out[0].color, Color(0, 1, 0, 1));
    EXPECT_EQ(out[1].color, Color(1, 0, 0, 1));
    EXPECT_EQ(out[2].color, Color(0, 1, 0, 1));
    EXPECT_EQ(out[3].color, Color::White());
    EXPECT_TRUE(out[5].bold && out[6].bold && out[7].bold);
    EXPECT_FALSE(out[8].bold);  // "n"
    // With rich text off every tag is text.
    ParseRichText("<b>x</b>", false, Color::White(), false, out);
    EXPECT_EQ(Codes(out), U"<b>x</b>");
    // Sprites by index or by name.
    ParseRichText("<sprite index=4><sprite name=\"coin\"><sprite name=nope>", true, Color::White(), false,
                  out, [](std::string_view n) { return n == "coin" ? 2 : -1; });
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].sprite, 4);
    EXPECT_EQ(out[1].sprite, 2);
    EXPECT_GT(out[2].sprite, 1000);  // shown as the missing-sprite mark
}

class TextLayout : public UITest {
protected:
    Text* MakeText(const char* s, Vec2 size = {600, 200}) {
        Text* t = Rect("Text", nullptr, size)->AddComponent<Text>();
        t->SetText(s);
        return t;
    }
};

TEST_F(TextLayout, SpriteTagBecomesOneQuadOfTheCoin) {
    Text* t = MakeText("Reward <sprite=2> 250");
    UI::Overlay();
    int sprites = 0;
    const Text::Quad* coin = nullptr;
    for (auto& q : t->quads())
        if (q.sprite >= 0) ++sprites, coin = &q;
    ASSERT_EQ(sprites, 1);
    EXPECT_EQ(coin->sprite, 2);
    const Sprite* expected = Sprite::Load("Sprites/UI#coin");
    ASSERT_FALSE(expected->placeholder);
    Vec4 uv = expected->uv();
    EXPECT_FLOAT_EQ(coin->uvMin.x, uv.x);
    EXPECT_FLOAT_EQ(coin->uvMax.y, uv.w);
    // The coin sits between "Reward" and "250", about one em tall.
    float rewardEnd = 0, digitsStart = 1e9f;
    for (auto& q : t->quads()) {
        if (q.codePoint == 'd') rewardEnd = q.max.x;
        if (q.codePoint == '2' && q.sprite < 0) digitsStart = std::min(digitsStart, q.min.x);
    }
    EXPECT_GT(coin->min.x, rewardEnd);
    EXPECT_LT(coin->max.x, digitsStart);
    EXPECT_NEAR(coin->max.y - coin->min.y, t->fontSize(), 0.01f);
    // Drawn from the sprite atlas in a batch of its own, after the glyphs' distance-field batch.
    const OverlayList& ol = UI::Overlay();
    ASSERT_EQ(ol.batches.size(), 2u);
    EXPECT_TRUE(ol.batches[0].distanceField);
    EXPECT_FALSE(ol.batches[1].distanceField);
    EXPECT_EQ(ol.batches[1].texture, expected->texture);
    EXPECT_EQ(ol.batches[1].indexCount, 6u);
}

TEST_F(TextLayout, WrapsAtSpacesAndAligns) {
    Text* t = MakeText("one two three four five six seven", {300, 400});
    t->SetAlignment(TextAnchor::UPPER_CENTER);
    UI::Overlay();
    EXPECT_GT(t->lineCount(), 1);
    for (auto& q : t->quads()) {
        EXPECT_GE(q.min.x, -150.5f);
        EXPECT_LE(q.max.x, 150.5f);
    }
    // "three" stays whole: its letters run left to right on one line.
    const auto& qs = t->quads();
    bool found = false;
    for (size_t i = 0; i + 4 < qs.size(); ++i)
        if (qs[i].codePoint == 't' && qs[i + 1].codePoint == 'h' && qs[i + 2].codePoint == 'r') {
            found = true;
            for (size_t k = 1; k < 5; ++k) EXPECT_GT(qs[i + k].min.x, qs[i + k - 1].min.x);
        }
    EXPECT_TRUE(found);
    t->SetWordWrap(false);
    UI::Overlay();
    EXPECT_EQ(t->lineCount(), 1);
    // Lower right puts the last glyph at the rect's right edge and bottom.
    t->SetAlignment(TextAnchor::LOWER_RIGHT);
    t->SetText("end");
    UI::Overlay();
    float right = -1e9f, bottom = 1e9f;
    for (auto& q : t->quads()) right = std::max(right, q.max.x), bottom = std::min(bottom, q.min.y);
    EXPECT_NEAR(right, 150, 6);
    EXPECT_GT(bottom, -200 - 1);
    EXPECT_LT(bottom, -200 + 30);
}

TEST_F(TextLayout, ColourTagsOverrideAndFadesKeepThem) {
    Text* t = MakeText("a<color=#FF0000>b</color>");
    t->SetColor({0, 0, 1, 1});
    UI::Overlay();
    ASSERT_EQ(t->quads().size(), 2u);
    EXPECT_EQ(t->quads()[0].color, Color(0, 0, 1, 1));
    EXPECT_EQ(t->quads()[1].color, Color(0, 0, 0, 1));  // tag colour times the text colour
    t->SetColor({1, 1, 1, 1});
    UI::Overlay();
    EXPECT_EQ(t->quads()[1].color, Color(1, 0, 0, 1));
    t->SetAlpha(0.5f);
    UI::Overlay();
    EXPECT_FLOAT_EQ(t->quads()[1].color.a, 0.5f);
}

TEST_F(TextLayout, AutoSizeShrinksToFit) {
    Text* t = MakeText("a long caption that does not fit", {300, 60});
    t->SetWordWrap(false);
    t->SetFontSize(60);
    t->SetAutoSize(true);
    UI::Overlay();
    EXPECT_LT(t->usedFontSize(), 60);
    float right = 0;
    for (auto& q : t->quads()) right = std::max(right, q.max.x);
    EXPECT_LE(right, 150 + 2);
}

TEST_F(TextLayout, BadInputDrawsNothingOrAPlaceholderWithOneWarning) {
    Text* empty = MakeText("");
    Text* huge = MakeText("");
    huge->SetText(std::string(Text::MAX_CHARACTERS * 3, 'x'));
    Text* zero = MakeText("zero width", {0, 0});
    Text* missing = MakeText("<sprite=99>");
    for (int i = 0; i < 3; ++i) {
        UI::Overlay();
        huge->SetColor({1, 1, 1, 0.5f + i * 0.1f});
        zero->SetColor({1, 1, 1, 0.5f + i * 0.1f});
        missing->SetColor({1, 1, 1, 0.5f + i * 0.1f});
    }
    EXPECT_TRUE(empty->quads().empty());
    EXPECT_EQ(huge->quads().size(), Text::MAX_CHARACTERS);
    EXPECT_FALSE(zero->quads().empty());
    ASSERT_EQ(missing->quads().size(), 1u);
    EXPECT_EQ(log.Count(LogLevel::WARNING, "cut to"), 1);
    EXPECT_EQ(log.Count(LogLevel::WARNING, "zero-width"), 1);
    EXPECT_EQ(log.Count(LogLevel::WARNING, "sprite 99"), 1);
}

TEST_F(TextLayout, MissingGlyphsComeFromTheFallbackFont) {
    Font* font = Font::Default();
    ASSERT_NE(font, nullptr);
    EXPECT_FALSE(font->HasGlyph(U'\u2605'));  // the rounded font has no stars
    Text* t = MakeText("\u2605");
    UI::Overlay();
    ASSERT_EQ(t->quads().size(), 1u);
    EXPECT_GT(t->quads()[0].max.x - t->quads()[0].min.x, 5);
}

TEST_F(TextLayout, GlyphAtlasHoldsDistanceFieldsAndGrows) {
    // A font of its own, so the atlas starts small whatever other tests drew.
    std::unique_ptr<Font> font = Font::FromFile(TIPTOE_BINARY_DIR "/assets/Fonts/Quicksand-Bold.ttf");
    ASSERT_NE(font, nullptr);
    Font::Glyph o = font->GetGlyph('O', false);
    ASSERT_GT(o.w, 0);
    // Inside the ring's stroke the field is above the outline level, at the hole's centre below it.
    const Image& a = font->atlas();
    int cx = o.x + o.w / 2, cy = o.y + o.h / 2;
    EXPECT_LT(a.Pixel(cx, cy)[3], 128);
    int maxAlpha = 0;
    for (int x = o.x; x < o.x + o.w; ++x) maxAlpha = std::max<int>(maxAlpha, a.Pixel(x, cy)[3]);
    EXPECT_GT(maxAlpha, 160);

    // Many glyphs: the atlas grows, and a text built before is rebuilt with fresh uvs.
    Text* t = MakeText("O");
    t->SetFont(font.get());
    UI::Overlay();
    int startWidth = font->atlas().width();
    uint64_t gen = Font::generation();
    std::string many;
    for (unsigned c = 0x21; c < 0x17F; ++c) {
        if (c == '<' || c == '>' || (c >= 0x7F && c < 0xA1)) continue;
        if (c < 0x80) {
            many.push_back(static_cast<char>(c));
        } else {
            many.push_back(static_cast<char>(0xC0 | (c >> 6)));
            many.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    for (bool bold : {false, true}) {
        Text* big = MakeText("", {1000, 1000});
        big->SetFont(font.get());
        big->SetBold(bold);
        big->SetText(many);
    }
    UI::Overlay();
    EXPECT_GT(Font::generation(), gen);
    EXPECT_GT(font->atlas().width(), startWidth);
    Font::Glyph o2 = font->GetGlyph('O', false);
    ASSERT_EQ(t->quads().size(), 1u);
    EXPECT_FLOAT_EQ(t->quads()[0].uvMin.x, o2.x / static_cast<float>(font->atlas().width()));
    // Destroy the texts before the font goes.
    scene().Clear();
}

}  // namespace
