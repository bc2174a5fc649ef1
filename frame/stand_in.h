// A placeholder screen showing its caption, for screens that are not built yet.
#pragma once

#include <string>

#include "engine/node.h"

class StandInScene : public eng::Layer {
public:
    ENG_CLASS(StandInScene)
    static eng::Scene* createScene(const std::string& caption);
    static StandInScene* create(const std::string& caption);
    bool initWith(const std::string& caption);
    const std::string& caption() const { return caption_; }

private:
    std::string caption_;
};
