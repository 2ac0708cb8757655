// A countdown kept in its object's name, so other parts of a scene can read what is left:
// complete() counts one down and, when the count reaches exactly 0, sends "onComplete" to the
// main camera's object. Names are read as signed decimal integers; one that is not leaves the
// count as it was and is logged.
#pragma once

#include <string>

#include "platform/core/Component.h"

namespace cw {

class CheckLevelCompletion : public engine::Cloneable<CheckLevelCompletion> {
public:
    int numberofchild = 0;

    void onStart() override;
    void setName(const std::string& name);
    void complete();
    const engine::MethodTableBase* methods() const override;
};

}  // namespace cw
