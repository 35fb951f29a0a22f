#include "game/ui/SaveNotice.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/Feedback.h"

ENGINE_REGISTER_COMPONENT(SaveNotice, r) {
    r.Field("pill", &SaveNotice::pill)
        .Field("label", &SaveNotice::label)
        .Field("button", &SaveNotice::button);
}

std::string SaveNotice::TextFor(const engine::PrefsHealth& health) {
    if (!health.cannotSave.empty()) return "Progress can't be saved: " + health.cannotSave;
    if (health.keptAside.empty()) return {};
    return health.recovered ? "A damaged save was repaired; the old file is kept aside"
                            : "A damaged save was found and kept aside";
}

void SaveNotice::Start() {
    if (button) button->onClick.AddListener([this] { Dismiss(); });
    if (pill) pill->SetActive(false);
}

void SaveNotice::Update() {
    std::string text = TextFor(engine::Prefs::Current().Health());
    if (text == dismissed_) text.clear();
    if (text == shown_) return;
    shown_ = text;
    if (label && !text.empty()) label->SetText(text);
    if (pill) pill->SetActive(!text.empty());
}

void SaveNotice::Dismiss() {
    feedback::Sound(SFX::DECLINE);
    feedback::Pulse();
    dismissed_ = shown_;
    shown_.clear();
    if (pill) pill->SetActive(false);
}
