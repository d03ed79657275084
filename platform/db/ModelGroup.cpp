/*
 * Keeps one shared model per file, comparing normalised paths so that different spellings of a
 * path find the same model.
 */
#include "platform/db/ModelGroup.h"

#include <filesystem>

namespace vorn {

ModelGroup& ModelGroup::defaultGroup() {
    static ModelGroup group;
    return group;
}

std::string ModelGroup::keyForPath(const std::string& path) {
    std::error_code ec;
    std::filesystem::path full = std::filesystem::weakly_canonical(std::filesystem::absolute(path, ec), ec);
    // Falls back to a purely textual form when links cannot be resolved.
    if (ec) full = std::filesystem::absolute(path, ec).lexically_normal();
    // A folder named with and without a trailing slash gets one key.
    std::string key = full.string();
    while (key.size() > 1 && key.back() == '/') key.pop_back();
    return key;
}

std::shared_ptr<const Model> ModelGroup::modelAtPath(const std::string& path) const {
    const std::string key = keyForPath(path);
    for (const auto& [k, m] : models_)
        if (k == key) return m;
    return nullptr;
}

void ModelGroup::addModel(std::shared_ptr<const Model> model) {
    if (!model || modelAtPath(model->path())) return;
    models_.emplace_back(keyForPath(model->path()), std::move(model));
}

}  // namespace vorn
