#pragma once
// A text graphic with rich-text markup (see RichText.h): font, size in canvas
// units, colour, alignment inside the rect, word wrapping, line spacing, and
// inline sprites from its sprite sheet ("Reward <sprite=2> 250": sprite 2 of
// the game's sheet is the coin). Optional auto-size shrinks the size between
// fontSizeMin and fontSize until the text fits its rect.
//
// Without a font it uses the default font; an empty text draws nothing; a text
// longer than MAX_CHARACTERS is cut there, with one warning.
#include <string>
#include <vector>

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"
#include "engine/ui/SpriteSheet.h"

namespace engine {

enum class TextAnchor {
    UPPER_LEFT,
    UPPER_CENTER,
    UPPER_RIGHT,
    MIDDLE_LEFT,
    MIDDLE_CENTER,
    MIDDLE_RIGHT,
    LOWER_LEFT,
    LOWER_CENTER,
    LOWER_RIGHT
};

class Text : public Graphic {
public:
    static constexpr const char* TYPE_NAME = "Text";
    static constexpr size_t MAX_CHARACTERS = 20000;

    const std::string& text() const { return text_; }
    void SetText(std::string_view t);
    void SetTextString(const std::string& t) { SetText(t); }
    Font* font() const { return font_; }
    void SetFont(Font* f);
    float fontSize() const { return fontSize_; }
    void SetFontSize(float s);
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a);
    bool wordWrap() const { return wordWrap_; }
    void SetWordWrap(bool on);
    bool richText() const { return richText_; }
    void SetRichText(bool on);
    bool bold() const { return bold_; }
    void SetBold(bool on);
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float s);
    bool autoSize() const { return autoSize_; }
    void SetAutoSize(bool on);
    float fontSizeMin() const { return fontSizeMin_; }
    void SetFontSizeMin(float s);
    SpriteSheet* spriteSheet() const { return spriteSheet_; }
    void SetSpriteSheet(SpriteSheet* s);

    // The laid-out text as of the last rebuild, in the rect's local space.
    struct Quad {
        Vec2 min, max;      // corners
        Vec2 uvMin, uvMax;  // v up
        Color color;
        int sprite = -1;  // sprite sheet index, -1 for a glyph
        char32_t codePoint = 0;
    };
    const std::vector<Quad>& quads() const { return quads_; }
    int lineCount() const { return lineCount_; }
    // Size used by the last layout (auto-size may have shrunk it).
    float usedFontSize() const { return usedSize_; }
    // Width of the longest line without wrapping, and the height of all lines, at fontSize.
    Vec2 PreferredSize();

    const Image* mainTexture() const override;
    bool distanceField() const override { return true; }
    bool IsStale() const override;

protected:
    void OnPopulateMesh(VertexHelper& vh, const UIRect& rect) override;

private:
    struct Placed {
        int ch;
        float x, advance;
        int line;
    };
    Font* ResolvedFont() const;
    void Parse();
    // Lays the parsed characters out at `size` in a box `width` wide; returns the block's size.
    Vec2 Arrange(Font& font, float size, float width, bool wrap);
    float Advance(Font& font, const RichChar& c, float size) const;

    std::string text_;
    Font* font_ = nullptr;
    Font* drawnFont_ = nullptr;
    SpriteSheet* spriteSheet_ = nullptr;
    float fontSize_ = 36;
    float fontSizeMin_ = 12;
    float lineSpacing_ = 1;
    TextAnchor alignment_ = TextAnchor::UPPER_LEFT;
    bool wordWrap_ = true;
    bool richText_ = true;
    bool bold_ = false;
    bool autoSize_ = false;

    bool parsed_ = false;
    uint64_t builtGeneration_ = 0;
    std::vector<RichChar> chars_;
    std::vector<Placed> placed_;
    std::vector<float> lineWidths_;
    std::vector<Quad> quads_;
    int lineCount_ = 0;
    float usedSize_ = 0;
};

}  // namespace engine
