#pragma once
// Fetching the objects of one entity of a model: the rows its qualifier
// lets through, each row once (by primary key, also when a key path joins a
// to-many relationship), in primary key order. An object answers its
// attributes' values and, for a relationship, the related objects (fetched
// when asked, by the join's keys).
//
// A data source keeps its adaptor connected from the first fetch on; when
// the model's connection dictionary does not connect, the login panel is
// asked once.

#include "platform/db/Adaptor.h"
#include "platform/db/Model.h"
#include "platform/db/Qualifier.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

class DatabaseDataSource;

struct FetchSpecification {
    std::unique_ptr<Qualifier> qualifier;
    bool isDeep = true;
    bool usesDistinct = false;
    // At most this many objects (0: no limit); rows past it are not read.
    std::size_t fetchLimit = 0;
};

class FetchedObject {
public:
    const ModelEntity& entity() const { return *entity_; }
    // The value of a column attribute; null for an unknown name.
    const DbValue* attributeValue(const std::string& name) const;
    // The objects a relationship leads to (none for an unknown name).
    std::vector<FetchedObject> relatedObjects(const std::string& relationshipName) const;

private:
    friend class DatabaseDataSource;
    DatabaseDataSource* source_ = nullptr;
    const ModelEntity* entity_ = nullptr;
    std::vector<DbValue> values_;  // by attribute index; derived ones null
};

class DatabaseDataSource {
public:
    // Raises DbError kModelError when the model has no such entity.
    DatabaseDataSource(std::shared_ptr<const Model> model, const std::string& entityName);
    ~DatabaseDataSource();

    const Model& model() const { return *model_; }
    FetchSpecification& fetchSpecification() { return spec_; }
    // Raises DbError (connection, SQL, unknown keys of the qualifier).
    std::vector<FetchedObject> fetchObjects();

private:
    friend class FetchedObject;
    void connect();
    std::vector<FetchedObject> readObjects(const ModelEntity& entity, const SqlStatement& statement,
                                           std::size_t limit);

    std::shared_ptr<const Model> model_;
    const ModelEntity* entity_;
    FetchSpecification spec_;
    std::unique_ptr<Adaptor> adaptor_;
    std::unique_ptr<AdaptorContext> context_;
    std::unique_ptr<AdaptorChannel> channel_;
};

}  // namespace vorn
