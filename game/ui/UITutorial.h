#pragma once
// The tutorial pages shown before play while a tutorial is due: one picture and
// one sentence a page, with next and previous. The first tutorial (pages 0 and
// 1) comes the first two times play starts, the later one (page 2) once from
// level 15; leaving the last page starts play directly.
//
// The methods the screen manager calls are virtual so the flow's tests can watch them.
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class Button;
class Sprite;
class Text;
class UIImage;
}  // namespace engine

class UITutorial : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "UITutorial";

    engine::Ref<engine::Button> next;
    engine::Ref<engine::Button> prev;
    engine::Ref<engine::Text> desc;
    engine::Ref<engine::UIImage> tutorialImg;
    std::vector<engine::Sprite*> tutorialSpr;  // pages 0 and 1: the first tutorial; 2: the later one
    std::vector<std::string> descStr;          // indexed like tutorialSpr

    // Each time the tutorial is shown: its first page (and the saved progress counts it).
    virtual void EnableUI();
    void Next();
    void Prev();

    int page() const { return page_; }

    void Start() override;

private:
    void ShowPage(int index);
    void SetShown(engine::Button* button, bool shown);
    // Play starts: the same steps as the menu's play button, in this screen's order.
    void EndTutorial();

    int page_ = 0;
};
