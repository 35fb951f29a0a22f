#include "engine/anim/AnimatorController.h"

namespace engine {

bool TransitionCondition::Holds(float current) const {
    switch (op) {
        case Op::GREATER:
            return current > value;
        case Op::LESS:
            return current < value;
        case Op::EQUALS:
            return current == value;
        case Op::NOT_EQUALS:
            return current != value;
    }
    return false;
}

int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

}  // namespace engine
