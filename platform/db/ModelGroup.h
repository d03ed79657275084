#pragma once
// The models loaded so far, keyed by the full path of their file, so that
// two models of one base name in different folders are two models, each
// reaching its own database. A model once added stays for the program's
// life (tests may empty the group).

#include "platform/db/Model.h"

#include <memory>
#include <string>
#include <vector>

namespace vorn {

class ModelGroup {
public:
    static ModelGroup& defaultGroup();

    // The full form of a path as the group keys it: absolute, normalised,
    // symbolic links resolved where the file exists.
    static std::string keyForPath(const std::string& path);

    // The model loaded from that file, or null.
    std::shared_ptr<const Model> modelAtPath(const std::string& path) const;
    // Adds a model under its path; a model already there for the path stays.
    void addModel(std::shared_ptr<const Model> model);
    std::size_t count() const { return models_.size(); }
    void removeAllModels() { models_.clear(); }

private:
    std::vector<std::pair<std::string, std::shared_ptr<const Model>>> models_;
};

}  // namespace vorn
